/*
 * Reads fishing-hazard text files into one vertex list and hands that list to the shared drawing
 * and printing code. Header lines set the hazard kind, which is stored as the colour of the data
 * lines after them; each readable data line becomes one vertex. LoadSeafishData runs one reader
 * over the files in order, so their order can change the colours. The list lives in the State
 * behind S(), which load, draw and print share.
 */
#include "velkar/overlays/seafish.h"

#include "platform/prompter.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/main_menus.h"

namespace Seafish {

namespace {

struct Keyword {
  const char* word;
  int16_t kind;
};
// The first word found wins, so the order matters: "GAS PIPELINE" meets PIPELINE before GAS and
// gives 8, not 10. Words must be in upper case, because the searched text is.
constexpr Keyword kKeywords[] = {{"OIL", 8},     {"PIPELINE", 8}, {"GAS", 10},    {"UMBILICAL", 11},
                                 {"CONTROL", 11}, {"CABLE", 13},   {"TELECOM", 13}, {"WATER", 9},
                                 {"SAFETY", 12},  {"EXCLUSION", 12}};

}  // namespace

std::optional<int16_t> HazardKind(std::string_view line) {
  // The search skips the first character, so a shorter line has nothing to search.
  if (line.size() < 2) return std::nullopt;
  const std::string searched = Overlays::Upper(line.substr(1));
  for (const Keyword& k : kKeywords)
    if (searched.find(k.word) != std::string::npos) return k.kind;
  return std::nullopt;
}

void SeafishReader::ReadFile(std::string_view text, Overlays::OverlayVertexList& list, Overlays::LoadReport& report,
                             const std::function<void(std::size_t)>& position) {
  // Local to the call, so each file starts without the point setting, while `kind` belongs to the
  // reader and outlives the file.
  int16_t pointSetting = Overlays::kContinue;
  std::size_t number = 0;
  for (std::string_view line : Overlays::SplitLines(text)) {
    ++number;
    // The lines are views into `text`, so the pointer difference is the byte offset of the line's
    // start.
    if (position) position(static_cast<std::size_t>(line.data() - text.data()));
    if (line.empty()) continue;
    // Tested before the general 'K' case, so a K0 line never changes the hazard kind. Once ",P" is
    // seen, the setting holds to the end of the file.
    if (line.substr(0, 2) == "K0") {
      if (Overlays::Upper(line.substr(2)).find(",P") != std::string::npos) pointSetting = Overlays::kPointVertex;
      continue;
    }
    if (line[0] == 'K' || line[0] == '#') {
      // A header without a known word leaves the current kind in force.
      if (const auto k = HazardKind(line)) kind = *k;
      continue;
    }
    const auto fields = Overlays::SplitFields(line);
    std::string lat, lon;
    if (fields.size() >= 4) {
      lat = std::string(fields[1]);
      lon = std::string(fields[2]);
    }
    // TryParseLatLong rewrites the two strings in place, and FieldNumber then reads the results
    // from them. The field count is tested first, so short lines never reach the parser.
    const auto latValue = fields.size() >= 4 && GenFuncs::TryParseLatLong(lat, lon) ? Overlays::FieldNumber(lat)
                                                                                     : std::nullopt;
    const auto lonValue = latValue ? Overlays::FieldNumber(lon) : std::nullopt;
    // A full list counts its remaining data lines as skipped too, so they appear in the file's
    // message.
    if (!latValue || !lonValue || list.Size() >= Overlays::kMaxEntries) {
      report.Skip(number);
      continue;
    }
    // The line's own letter beats the file's setting: after "K0,P" a 'U' line still gets -1 and
    // starts a figure, while a line with neither letter gets 1.
    int16_t flag = pointSetting;
    if (line[0] == 'P') flag = Overlays::kPointVertex;
    else if (line[0] == 'U') flag = Overlays::kFigureStart;
    list.AddVertex(*latValue, *lonValue, kind, flag);
  }
}

std::string BadLinesText(const std::string& path, const Overlays::LoadReport& report) {
  return "Kis Data File " + path + " Has Errors\r\n\r\n" + std::to_string(report.skipped) +
         (report.skipped == 1 ? " line" : " lines") + " could not be read and " +
         (report.skipped == 1 ? "was" : "were") + " skipped; the first is line " +
         std::to_string(report.firstSkipped) + ".";
}

State& S() {
  static State s;
  return s;
}

void Reset() { S() = State{}; }

void LoadSeafishData(const std::string& folder, const std::vector<std::string>& files,
                     const Overlays::LoadProgress& progress) {
  SeafishReader reader;
  Overlays::LoadOverlayFiles(
      S().loaded, folder, files,
      [&](std::string_view text, const std::string& path, Overlays::OverlayVertexList& list,
          const std::function<void(std::size_t)>& position) {
        // A fresh report for each file keeps the count and the first line number relative to that
        // file.
        Overlays::LoadReport report;
        reader.ReadFile(text, list, report, position);
        if (report.skipped > 0)
          Platform::GetPrompter().MsgBox(BadLinesText(path, report), Platform::Mb::OKOnly, Globals::S().ProgramTitle);
      },
      progress);
}

bool IsBoldLines() { return MainMenus::IsChecked("mnuSeafishSetup", 4); }

void DrawSeafishData(Platform::Dc& dc) {
  Overlays::DrawOverlay(dc, S().loaded.list, IsBoldLines() ? 2 : 1, Overlays::DrawHazardSymbol);
}

void PrintSeafishData() {
  Overlays::PrintOverlay(S().loaded.list, IsBoldLines() ? Overlays::kBoldPrintStyle : Overlays::kThinPrintStyle);
}

}  // namespace Seafish
