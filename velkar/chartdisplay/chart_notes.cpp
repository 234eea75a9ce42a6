/*
 * Reads the note areas of a chart's plans into one shared list and lets the user step through
 * them. NewChart calls ReadNotesFile to fill the list while it opens a chart; ShowChartNotes then
 * shows one row per note and centres the chart on each note chosen. Rows and notes keep the same
 * order, so a row number is also the index of its note.
 */
#include "velkar/chartdisplay/chart_notes.h"

#include <QListWidget>

#include <filesystem>
#include <map>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/foundation/ui/win_help.h"

namespace ChartNotes {

using ChartFields::Fixed;
using ChartFields::Mid;
using ChartFields::Number;

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

std::string NoteCategoryName(const std::string& code) {
  static const std::map<std::string, std::string> names = {
      {"B1", "Navaids"}, {"B2", "IALA Region"}, {"B3", "Buoyage Changes"},
      {"B4", "Lights / Beacons"}, {"D1", "Depths"}, {"D2", "Dredged Areas"},
      {"D3", "Shoal Depths"}, {"D4", "Depths Table"}, {"F1", "Port Facilities"},
      {"F2", "Quays / Wharves"}, {"F3", "Anchorages"}, {"F4", "Mooring Buoys"},
      {"G1", "Views / Diagrams"}, {"G2", "Chart Index"}, {"G3", "View"},
      {"H1", "Positions"}, {"H2", " WGS Shifts"}, {"H3", "Non-WGS Shifts"},
      {"H4", "Other Charts"}, {"H5", "Grid Information"}, {"I1", "Seabed Installations"},
      {"I2", "CABLES"}, {"I3", "Pipelines"}, {"I4", "Oil/Gas Fields"}, {"I5", "Mines"},
      {"L1", " Language"}, {"L2", " Glossary"}, {"L3", "Language Translation"},
      {"L4", "Transliteration"}, {"M1", "Magnetics"}, {"M2", "Magnetic Anomaly"},
      {"M3", "Magnetic Variation"}, {"P1", "Regulations"}, {"P2", "Entry Prohibited"},
      {"P3", "Entry Restricted"}, {"P4", "Anchoring Regulations"},
      {"P5", "Oil/Gas Regulations"}, {"P6", "Fishing Regulations"},
      {"P7", "Military Areas"}, {"R1", "Routeing"}, {"R2", "Traffic Separation"},
      {"R3", "Deep Water Routes"}, {"R4", "Vessel Traffic Services"},
      {"R5", "Radio Reporting"}, {"R6", "Recommended Tracks"},
      {"R7", "Charts And Publications"}, {"S1", "Sources"}, {"S2", "Sources"},
      {"S3", "Source Diagram"}, {"S4", "Unsurveyed Areas"}, {"T1", "Tides / Currents"},
      {"T2", "Tidal Streams Note"}, {"T3", "Currents"}, {"T4", "Tidal Streams Table Key"},
      {"T5", "Tidal Streams Reference Port"}, {"T6", "Tidal Streams Table Footnote"},
      {"V1", "Vertical Datums"}, {"V2", "Tidal Levels"}, {"V3", "River Datums"},
      {"W1", "Wrecks / Obstructions / Fouls"}, {"W2", "Historic Wrecks"},
      {"X1", "Small Craft"}, {"X2", "Marina Facilities"}, {"X3", "Small Craft Symbols"},
      {"YY", "Miscellaneous"}, {"ZZ", "(do not display)"},
  };
  // "T" with a capital letter names a station, so "TC" gives "Tidal Streams Station C". Codes with
  // a digit, such as "T1", go on to the table.
  if (code.size() == 2 && code[0] == 'T' && code[1] >= 'A' && code[1] <= 'Z')
    return std::string("Tidal Streams Station ") + code[1];
  const auto it = names.find(code);
  return it == names.end() ? std::string() : it->second;
}

bool ReadNotesFile(const std::string& headerPath, int16_t planCount) {
  // The old list goes before any file is read, and a failure part way leaves the notes read so
  // far. A caller that wants the earlier list back has to keep a copy, as NewChart does.
  S().notes.clear();
  return Platform::ErrorTail("ReadNotesFile", [&] {
    // The count is inclusive and plan 0 has a file too: a chart with 2 plans needs three files,
    // with the extensions N00, N01 and N02.
    for (int plan = 0; plan <= planCount; ++plan) {
      ChartFields::LineFile file{
          std::filesystem::path(Chart::ChartFilePath(headerPath, "N" + Vb::Format(plan, "00")))};
      const std::string line1 = file.ReadLine();
      // Columns 37 and 38 of the first line tell how many note lines follow; with 0 the plan adds
      // nothing.
      const int count = ChartFields::IntField(Mid(line1, 37, 2));
      for (int n = 0; n < count; ++n) {
        const std::string line = file.ReadLine();
        const std::string category = Fixed(Mid(line, 21, 2), 2);
        // The line has been read by now, so skipping it keeps the file in step with the count.
        if (category == "ZZ") continue;
        const double left = Number(Mid(line, 1, 5));
        const double top = Number(Mid(line, 6, 5));
        const double right = Number(Mid(line, 11, 5));
        const double bottom = Number(Mid(line, 16, 5));
        // Only the middle of the area is kept: left 1000, right 1400, top 200 and bottom 600 are
        // stored as 1200, 400.
        S().notes.push_back(ChartNoteRecord{static_cast<int16_t>(plan), category,
                                            Vb::CLng((left + right) / 2),
                                            Vb::CLng((top + bottom) / 2)});
      }
    }
  });
}

void ShowChartNotes() {
  if (Chart::IsNoChart()) return;
  // Works on a copy, so the row numbers stay valid while the modal loop runs, even if the shared
  // list is replaced meanwhile.
  const std::vector<ChartNoteRecord> notes = S().notes;
  if (notes.empty()) {
    Platform::GetPrompter().MsgBox("There are no notes for this chart.",
                                   Platform::Mb::OKOnly | Platform::Mb::Information,
                                   Globals::S().ProgramTitle);
    return;
  }
  std::vector<std::string> entries;
  entries.reserve(notes.size());
  for (const ChartNoteRecord& note : notes)
    entries.push_back("Plan " + Vb::Format(note.plan, "00") + ":\t" +
                      NoteCategoryName(note.category));

  Common::FrmList form;
  form.setWindowTitle(QStringLiteral("Notes"));
  WINHELP::SetHelpContext(&form, 84);
  form.Fill(entries);
  form.SelectionList()->setCurrentRow(0);
  MainWindowServices::SetMouseMode(1);
  for (;;) {
    Platform::GetPrompter().ShowModal(&form, "FrmList");
    const int chosen = form.ListIndex();
    // A row outside the list ends the loop, which has no other exit; the same test keeps the index
    // below in range.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= notes.size()) break;
    MainWindowServices::RefreshMainWindow();
    const ChartNoteRecord& note = notes[static_cast<std::size_t>(chosen)];
    MainWindowServices::CentreHiResChart(ChartPixelPoint{note.centreX, note.centreY});
    int left = 0, top = 0;
    MainWindowServices::MainWindowOrigin(left, top);
    // The same form is shown again on the next pass, moved near the main window's upper left
    // corner and so away from the middle, where the note is.
    form.move(left + 10, top + 80);
  }
}

}  // namespace ChartNotes
