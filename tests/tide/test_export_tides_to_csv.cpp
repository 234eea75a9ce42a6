// The CSV and high/low water export over the tide kit's year: the sampled
// lines and their range, the date and time modes, the file names, the
// multiple-port run, the settings, and files that cannot be written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "common/clock_functions.h"
#include "common/common_test.h"
#include "common/controls/integer_edit.h"
#include "common/settings.h"
#include "common/string_printf.h"
#include "outside/controls/list_ctrl.h"
#include "platform/fs.h"
#include "tide/engine/np159.h"
#include "tide/export_tides_to_csv.h"
#include "tide/port_boxes.h"
#include "tools/tidekit/np159_writer.h"
#include "tools/tidekit/tidekit.h"

namespace {

namespace fs = std::filesystem;
constexpr int kYear = 2026;
const char* const kSection = CExportTidesToCsv::m_SectionTxt;

// Writes a year of kit tide data and stores an empty output folder in the settings. Tests that
// need a certain range write it with Store() before they make the dialog, which takes its opening
// choices from the settings.
class ExportTidesTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    // The clock stands inside the year whose data are written next; a test that uses another
    // year's data loads that year itself.
    Clock().Set(QDateTime(QDate(kYear, 3, 5), QTime(9, 0), QTimeZone::utc()));
    std::string error;
    ASSERT_TRUE(TideKit::WriteYear(GetTideDataPath(), kYear, &error)) << error;
    m_out = MakeDir("out");
    // The stored folder ends in a slash, and the dialog's status text shows it with that slash.
    CSettings::WriteString(kSection, "Path", (m_out.string() + "/").c_str());
  }
  // The range and choices the dialog opens with.
  static void Store(int startDay, double startSeconds, int stopDay, double stopSeconds, int interval, bool csv,
                    bool hiLow, int year = kYear) {
    CSettings::WriteInt(kSection, "Start Day", startDay);
    CSettings::WriteInt(kSection, "Start Year", year);
    CSettings::WriteDouble(kSection, "Start Seconds", startSeconds);
    CSettings::WriteInt(kSection, "Stop Day", stopDay);
    CSettings::WriteInt(kSection, "Stop Year", year);
    CSettings::WriteDouble(kSection, "Stop Seconds", stopSeconds);
    CSettings::WriteInt(kSection, "Interval", interval);
    CSettings::WriteInt(kSection, "CSV File", csv);
    CSettings::WriteInt(kSection, "Hi Low File", hiLow);
  }
  std::vector<std::string> Lines(const std::string& name) const {
    return Platform::Fs::ReadLines(m_out / name);
  }
  // Sorted, because directory_iterator promises no order and the tests compare whole lists.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_out)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Builds the line expected for the instant `t` from the engine's own height, so a comparison
  // tests the sampling and the format, not the tide computation. Day 61 at 00:15 gives "61,
  // 2026,900," and the height to two decimals.
  static std::string Expected(CNP159& engine, CTidalPort* port, double t) {
    int day = 0, year = 0;
    double seconds = 0;
    SecondsToDate(t, &day, &year, &seconds);
    return StringPrintf("%d, %d,%.0lf,%.2lf", day, year, seconds, engine.GetHeight(day, year, seconds, port));
  }
  fs::path m_out;
};

// Exports the same range without and then with the high/low file. The first pass keeps its lines
// in `plain`, and the second must give the same ones, so the turning points may not slip into the
// CSV as extra samples.
TEST_F(ExportTidesTest, CsvRunsFromTheRoundedStartToTheRoundedStopAndHiLowAddsNoLines) {
  CNP159 engine;
  CTidalPort* port = engine.SelectPort(1);  // Greyport, zone 0
  ASSERT_TRUE(port);
  const std::string stem = port->m_Number + " - " + port->m_Name;
  // 00:01:40 on day 60 to 00:10 on day 61: from 00:00 to 00:15, both included.
  Store(60, 100, 61, 600, 15, true, false);
  std::vector<std::string> plain;
  for (const bool hiLow : {false, true}) {
    CExportTidesToCsv dlg;
    dlg.SetData(&engine);
    ASSERT_TRUE(dlg.OnInitDialog());
    EXPECT_EQ(dlg.FileNameEdit()->text().toStdString(), stem);
    dlg.HiLowCheck()->setChecked(hiLow);
    dlg.OnExport();
    const auto lines = Lines(stem + " Hts UT(GMT).csv");
    // 00:00 to 00:15 on the next day is 24 * 4 + 1 = 97 steps of a quarter hour, and with the
    // first sample 98 lines.
    ASSERT_EQ(lines.size(), 24u * 4 + 2);
    const double first = DateToSeconds(60, kYear, 0);
    EXPECT_EQ(lines.front(), Expected(engine, port, first));
    EXPECT_EQ(lines[1], Expected(engine, port, first + 900));
    EXPECT_EQ(lines.back(), Expected(engine, port, first + 86400 + 900));
    EXPECT_EQ(lines.back().substr(0, 12), "61, 2026,900");
    if (!hiLow) {
      plain = lines;
      EXPECT_FALSE(fs::exists(m_out / (stem + " HiLo UT(GMT).txt")));
    } else {
      EXPECT_EQ(lines, plain);
      EXPECT_GE(Lines(stem + " HiLo UT(GMT).txt").size(), 3u);
    }
    EXPECT_EQ(dlg.PortPeak(), 10000);
    // isHidden() speaks of the bar itself, so it means something though the dialog is not shown
    // here; isVisible() would be false in either case.
    EXPECT_TRUE(dlg.PortProgress()->isHidden());
  }
}

// The seven in the title fits the 180 s that the year test below leaves out at both ends: three
// minutes before a turning point, three after it and the one between. Six samples cannot hold
// that, yet the file must still be made, with nothing in it.
TEST_F(ExportTidesTest, FewerThanSevenMinutesGiveAnEmptyHiLowFileAndARangeInsideOneStepFillsTheBar) {
  CNP159 engine;
  CTidalPort* port = engine.SelectPort(1);
  // 00:00 to 00:05: six one-minute samples.
  Store(100, 0, 100, 300, 15, false, true);
  CExportTidesToCsv dlg;
  dlg.SetData(&engine);
  dlg.OnInitDialog();
  // With the stored 15 minutes the stop would round up to 00:15, as in the test above; a step of
  // one minute keeps it at 00:05.
  dlg.IntervalEdit()->SetValue(1);
  dlg.OnExport();
  const fs::path hiLow = m_out / (port->m_Number + " - " + port->m_Name + " HiLo UT(GMT).txt");
  ASSERT_TRUE(fs::exists(hiLow));
  EXPECT_EQ(fs::file_size(hiLow), 0u);

  // Start and stop on the same instant: one sample, nothing to divide.
  Store(100, 0, 100, 0, 15, true, false);
  CExportTidesToCsv same;
  same.SetData(&engine);
  same.OnInitDialog();
  same.OnExport();
  EXPECT_EQ(Lines(port->m_Number + " - " + port->m_Name + " Hts UT(GMT).csv").size(), 1u);
  // The range is zero seconds long, so progress cannot be a share of it, and the bar must still
  // reach its full 10000.
  EXPECT_EQ(same.PortPeak(), 10000);
}

// Date mode 0 drops the date together with its comma, 1 gives numbers, 2 text and 3 the day of the
// year; time mode 0 writes seconds and 1 hours and minutes. Day 32 is 1 February, so day and month
// differ and a swapped order would show.
TEST_F(ExportTidesTest, DateAndTimeModes) {
  std::string error;
  ASSERT_TRUE(TideKit::WriteYear(GetTideDataPath(), 2001, &error)) << error;
  CNP159 engine;
  // The fixture's clock and data are for 2026, so the year written above has to be loaded before a
  // port is selected and a height computed.
  engine.LoadYear(2001);
  CTidalPort* port = engine.SelectPort(1);
  ASSERT_TRUE(port);
  const double h = engine.GetHeight(32, 2001, 0, port);
  const std::string height = StringPrintf("%.2lf", h);
  struct Case {
    int dateMode, timeMode;
    std::string first;
  } cases[] = {
      {0, 0, "0," + height},
      {1, 0, "01/02/2001,0," + height},
      {2, 0, "01 Feb 2001,0," + height},
      {3, 0, "32, 2001,0," + height},
      {3, 1, "32, 2001,00:00," + height},
      {0, 1, "00:00," + height},
  };
  for (const Case& c : cases) {
    Store(32, 0, 32, 3600, 60, true, false, 2001);
    CSettings::WriteInt(kSection, "Date Mode", c.dateMode);
    CSettings::WriteInt(kSection, "Time Mode", c.timeMode);
    CExportTidesToCsv dlg;
    dlg.SetData(&engine);
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.Radio(CExportTidesToCsv::IDC_DATE_NUMBERS)->text() == "01/02/2001");
    EXPECT_TRUE(dlg.Radio(CExportTidesToCsv::IDC_DATE_TEXT)->text() == "01 Feb 2001");
    dlg.OnExport();
    const auto lines = Lines(dlg.FileNameEdit()->text().toStdString() + " Hts UT(GMT).csv");
    // One hour in steps of 60 minutes has two samples, 00:00 and 01:00.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.first) << c.dateMode << " " << c.timeMode;
  }
}

TEST_F(ExportTidesTest, ZoneTextsAndSafeNames) {
  EXPECT_EQ(CExportTidesToCsv::ZoneText(0), "UT(GMT)");
  // Offsets are in seconds: -18000 / 3600 is -5 h and 19800 / 3600 is 5.5 h. A zone above zero
  // gets no plus sign, and zero has a text of its own.
  EXPECT_EQ(CExportTidesToCsv::ZoneText(-18000), "-05:00");
  EXPECT_EQ(CExportTidesToCsv::ZoneText(19800), "05:30");
  // The slash and the tab become underscores; the colon, which a Linux file name may hold, stays.
  EXPECT_EQ(CExportTidesToCsv::SafeStem("9001 - A/B\tC:D"), "9001 - A_B_C:D");

  // A stem typed with a folder part stays inside the output folder.
  CNP159 engine;
  engine.SelectPort(1);
  Store(100, 0, 100, 0, 15, true, false);
  CExportTidesToCsv dlg;
  dlg.SetData(&engine);
  dlg.OnInitDialog();
  dlg.FileNameEdit()->setText(QStringLiteral("../up/here"));
  dlg.OnExport();
  // The dots are kept and both slashes replaced, so the typed path turns into one plain name.
  EXPECT_EQ(Files(), std::vector<std::string>{".._up_here Hts UT(GMT).csv"});
}

// Exports twice from one dialog, first with no row ticked, which must write nothing and leave the
// overall bar at 0, then with three rows ticked.
TEST_F(ExportTidesTest, MultiplePortsExportOnlyTheTickedRows) {
  CNP159 engine;
  engine.SelectPort(0);
  Store(100, 0, 100, 3600, 60, true, false);
  CSettings::WriteInt(kSection, "Multiple Ports", 1);
  CExportTidesToCsv dlg;
  dlg.SetData(&engine);
  dlg.OnInitDialog();
  ASSERT_EQ(dlg.PortList()->GetItemCount(), static_cast<int>(engine.m_Ports.size()));
  dlg.OnExport();
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(dlg.AllPortsPeak(), 0);

  ASSERT_GE(engine.m_Ports.size(), 3u);
  for (int row = 0; row < 3; ++row) dlg.OnClickPortList(row);
  dlg.OnClickPortList(-1);  // empty space changes nothing
  dlg.OnExport();
  EXPECT_EQ(Files().size(), 3u);
  // The overall bar counts 100 for a ticked port, so three ports end at 300.
  EXPECT_EQ(dlg.AllPortsPeak(), 300);
  EXPECT_EQ(dlg.AllPortsProgress()->maximum(), 300);
  EXPECT_EQ(engine.m_PortIndex, 0);  // the current port stays
  // The box shows row 2, the last one clicked and exported, while the engine is on port 0.
  EXPECT_EQ(dlg.PortNumberBox()->currentIndex(), 2);
  dlg.show();
  EXPECT_TRUE(dlg.grab().save(QString(TEST_BINARY_DIR) + "/export_to_csv.png"));
  // Goes through the loaded ports and not just the ticked ones, so the test holds while the kit
  // has three ports: a fourth would have no file to read here.
  for (const auto& p : engine.m_Ports) {
    const std::string name = p->m_Number + " - " + p->m_Name + " Hts " +
                             CExportTidesToCsv::ZoneText(p->m_ZoneOffset) + ".csv";
    EXPECT_EQ(Lines(name).size(), 2u) << name;
  }
}

// What an export wrote is listed under the bars (and in the message after
// a stop) by name up to twenty, then as a count, so that it stays within
// the screen however many ports were ticked.
TEST_F(ExportTidesTest, TheWrittenFilesAreListedUpToTwentyThenCounted) {
  // Starts from the kit's own port list and adds ten ports numbered 9100 to 9109, enough to take
  // the summary past its limit of twenty names.
  std::string ports = TideKit::MakeYear(kYear).at("Part3");
  for (int i = 0; i < 10; ++i)
    ports += Np159Files::Port(StringPrintf("%d", 9100 + i), StringPrintf("Extra %02d", i), "Kitland", 0.5, 51.0,
                              {2.1, 95, 1.3, 140, 0.45, 200, 0.1, 25, 0.07, 0, 0, 0, 0}, 0);
  // Must come before the engine is made, so that it loads the longer list.
  Platform::Fs::AtomicWrite(fs::path(GetTideDataPath()) / "Part326.DAT", ports);
  CNP159 engine;
  engine.SelectPort(0);
  Store(100, 0, 100, 3600, 60, true, true);
  CSettings::WriteInt(kSection, "Multiple Ports", 1);
  CExportTidesToCsv dlg;
  dlg.SetData(&engine);
  dlg.OnInitDialog();
  const int rows = dlg.PortList()->GetItemCount();
  ASSERT_GE(rows, 13);  // 26 files
  for (const int ticked : {3, rows}) {
    SCOPED_TRACE(ticked);
    for (const auto& e : fs::directory_iterator(m_out)) fs::remove(e.path());
    // A click turns a tick over, so it goes just to rows whose state (image 1 is ticked) differs
    // from the wanted one. The first round wants rows 0 to 2, the second the whole list.
    for (int row = 0; row < rows; ++row)
      if ((dlg.PortList()->GetItemImage(row) == 1) != (row < ticked)) dlg.OnClickPortList(row);
    dlg.OnExport();
    const std::vector<std::string>& written = dlg.Written();
    ASSERT_EQ(written.size(), 2u * static_cast<size_t>(ticked));
    std::string expected = "Written to " + m_out.string() + "/:";
    // Two files a port: 3 ports give 6 names and no count, while 13 give 26, so 20 names and "and
    // 6 more".
    for (size_t i = 0; i < written.size() && i < 20; ++i) expected += "\n" + written[i];
    if (written.size() > 20) expected += "\nand " + std::to_string(written.size() - 20) + " more";
    EXPECT_EQ(dlg.StatusLabel()->text().toStdString(), expected);
  }
}

// The first dialog is left by reject(), the second exports and is then closed with OK; after both
// the settings are read back to see which choices were stored.
TEST_F(ExportTidesTest, SettingsAreWrittenOnOkAndExportButNotOnEscape) {
  CNP159 engine;
  engine.SelectPort(1);
  Store(100, 0, 100, 0, 15, true, false);
  CSettings::WriteInt(kSection, "Date Mode", 1);
  CSettings::WriteInt(kSection, "Multiple Ports", 0);
  {
    CExportTidesToCsv dlg;
    dlg.SetData(&engine);
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.Radio(CExportTidesToCsv::IDC_DATE_NUMBERS)->isChecked());
    dlg.OnNoDate();
    dlg.OnMultiplePorts();
    // isVisibleTo() asks whether the widget would show if the dialog did, which works without
    // opening a window.
    EXPECT_TRUE(dlg.PortList()->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.FileNameEdit()->isVisibleTo(&dlg));
    dlg.reject();
    EXPECT_EQ(CSettings::GetInt(kSection, "Date Mode", -1), 1);
    // Unlike the date mode, this choice is stored in spite of the reject: 0 was written above, 1
    // is read here, and the next dialog opens with it.
    EXPECT_EQ(CSettings::GetInt(kSection, "Multiple Ports", -1), 1);
  }
  {
    CExportTidesToCsv dlg;
    dlg.SetData(&engine);
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.Radio(CExportTidesToCsv::IDC_MULTIPLE_PORTS)->isChecked());
    dlg.OnSinglePort();
    dlg.OnTimeInHhmm();
    dlg.IntervalEdit()->SetValue(30);
    dlg.OnExport();
    // Read before OnOK(), so it shows that the export itself stores the choices.
    EXPECT_EQ(CSettings::GetInt(kSection, "Time Mode", -1), 1);
    // Changed after the export, so the values read at the end can come only from OnOK().
    dlg.m_Stop.SetDayOfYear(120);
    dlg.m_Stop.SetSecondsOfDay(7200);
    dlg.OnDateAsText();
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(CSettings::GetInt(kSection, "Date Mode", -1), 2);
    EXPECT_EQ(CSettings::GetInt(kSection, "Interval", -1), 30);  // as it stood at the export
    EXPECT_EQ(CSettings::GetInt(kSection, "Stop Day", -1), 120);
    EXPECT_EQ(CSettings::GetDouble(kSection, "Stop Seconds", -1), 7200.0);
  }
}

// For either box the index is set and its handler called; then the engine, the other box and the
// file name must agree. The steps go from port 0 to 2 and then to 1, so both are real changes.
TEST_F(ExportTidesTest, EitherComboChoosesTheCurrentPortAndTheFileName) {
  CNP159 engine;
  engine.SelectPort(0);
  CExportTidesToCsv dlg;
  dlg.SetData(&engine);
  dlg.OnInitDialog();
  dlg.PortNameBox()->setCurrentIndex(2);
  dlg.OnSelchangePortNameComboboxex();
  EXPECT_EQ(engine.m_PortIndex, 2);
  EXPECT_EQ(dlg.PortNumberBox()->currentIndex(), 2);
  EXPECT_EQ(dlg.FileNameEdit()->text().toStdString(), engine.m_Ports[2]->m_Number + " - " + engine.m_Ports[2]->m_Name);
  dlg.PortNumberBox()->setCurrentIndex(1);
  dlg.OnSelchangePortNumberComboboxex();
  EXPECT_EQ(engine.m_PortIndex, 1);
  EXPECT_EQ(dlg.PortNameBox()->currentIndex(), 1);
  EXPECT_EQ(dlg.FileNameEdit()->text().toStdString(), engine.m_Ports[1]->m_Number + " - " + engine.m_Ports[1]->m_Name);
}

TEST_F(ExportTidesTest, QuittingWithTwoTickedPortsAsksFirst) {
  CNP159 engine;
  engine.SelectPort(0);
  CExportTidesToCsv dlg;
  dlg.SetData(&engine);
  dlg.OnInitDialog();
  dlg.OnClickPortList(0);
  dlg.OnOK();  // one tick: no question
  EXPECT_TRUE(Prompter().Records().empty());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  // The first OnOK() left the result at Accepted; it is set back so that the answer No can be seen
  // to change nothing.
  dlg.setResult(QDialog::Rejected);
  dlg.OnClickPortList(1);
  // The answer is queued first, because the question is asked inside OnOK().
  Prompter().QueueMsgBox(Platform::Mb::No);
  dlg.OnOK();
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "Are you Sure you want to quit before processing files");
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  Prompter().QueueMsgBox(Platform::Mb::Yes);
  dlg.OnOK();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(ExportTidesTest, FailuresAreReported) {
  // No current port in single mode.
  CNP159 engine;
  // List and index are both emptied, so the dialog finds no port in either.
  engine.ClearPorts();
  engine.m_PortIndex = -1;
  Store(100, 0, 100, 3600, 15, true, true);
  {
    CExportTidesToCsv dlg;
    dlg.SetData(&engine);
    dlg.OnInitDialog();
    dlg.OnExport();
    ASSERT_EQ(Prompter().Records().size(), 1u);
    EXPECT_EQ(Prompter().Last().text, "There is no current port to export.");
    EXPECT_TRUE(Files().empty());
  }
  // A folder that is not there: the file is named, nothing else is tried.
  Prompter().Clear();
  CNP159 full;
  full.SelectPort(1);
  CSettings::WriteString(kSection, "Path", (m_out.string() + "/missing/").c_str());
  CExportTidesToCsv dlg;
  dlg.SetData(&full);
  dlg.OnInitDialog();
  dlg.OnExport();
  // One message, though Store() above asked for a CSV and a high/low file: the export ends at the
  // first file it cannot write.
  ASSERT_EQ(Prompter().Records().size(), 1u);
  // 9002 is the number of the port at index 1, so the message must hold the full path and not just
  // the folder.
  EXPECT_NE(Prompter().Last().text.find(m_out.string() + "/missing/9002"), std::string::npos);
  EXPECT_NE(Prompter().Last().text.find("Hts UT(GMT).csv"), std::string::npos);
}

// Days without tidal factors leave gaps: no line inside them, no turning
// point made of samples from both sides of one, and the turning points
// still alternate.
TEST_F(ExportTidesTest, GapsWriteNothingAndFindNoFalseTurningPoint) {
  const std::string taf = GetTideDataPath() + "TAF26.DAT";
  std::string bytes = Platform::Fs::ReadAll(taf);
  // Each day without factors takes the day before it too (its next day is missing).
  std::vector<int> gapDays;
  for (int day = 102; day < 200; day += 7) {
    // A day's record is 64 bytes, so day 102 starts at 101 * 64 = 6464; filling it with zeros
    // takes its factors away. Steps of seven from 102 end at 193, which makes 14 such days.
    std::fill_n(bytes.begin() + (day - 1) * 64, 64, '\0');
    gapDays.push_back(day);
  }
  Platform::Fs::AtomicWrite(taf, bytes);
  // Day 102 without factors puts days 101 and 102 in the gap.
  auto inGap = [&](int day) {
    return std::any_of(gapDays.begin(), gapDays.end(), [&](int g) { return day == g || day == g - 1; });
  };
  CNP159 engine;
  for (int index = 0; index < static_cast<int>(engine.m_Ports.size()); ++index) {
    CTidalPort* port = engine.SelectPort(index);
    // Day 99 and day 200 lie outside the gaps, so the range starts and ends on days with data.
    Store(99, 0, 200, 0, 10, true, true);
    CExportTidesToCsv dlg;
    dlg.SetData(&engine);
    dlg.OnInitDialog();
    dlg.OnExport();
    const std::string stem = port->m_Number + " - " + port->m_Name;
    const std::string zone = CExportTidesToCsv::ZoneText(port->m_ZoneOffset);
    const auto lines = Lines(stem + " Hts " + zone + ".csv");
    ASSERT_FALSE(lines.empty());
    // stoi stops at the comma after the day of the year, so a line starting "99, 2026" gives 99.
    // This needs the date mode that writes day numbers.
    for (const auto& line : lines) EXPECT_FALSE(inGap(std::stoi(line))) << line;
    const auto hiLow = Lines(stem + " HiLo " + zone + ".txt");
    // The 101 days of the range less 28 gap days leave 73; more than 100 turning points show that
    // the scan goes on after a gap.
    ASSERT_GT(hiLow.size(), 100u);
    for (size_t i = 0; i < hiLow.size(); ++i) {
      // The first 11 characters of a high/low line are its date as text, such as "05 Mar 2026".
      const QDate date = QDate::fromString(QString::fromStdString(hiLow[i].substr(0, 11)), "dd MMM yyyy");
      ASSERT_TRUE(date.isValid()) << hiLow[i];
      EXPECT_FALSE(inGap(date.dayOfYear())) << stem << ": " << hiLow[i];
    }
  }
}

// The minute scan of the export and the engine's own curve, defined apart,
// find the same high and low waters over the year.
TEST_F(ExportTidesTest, YearOfHighAndLowWatersMatchesTheEngineCurve) {
  CNP159 engine;
  CTidalPort* port = engine.SelectPort(1);
  // Fills port->m_HiLow, the list the exported file is compared with further down.
  engine.ComputeCurve(port);
  Store(1, 0, 365, 0, 60, false, true);
  CExportTidesToCsv dlg;
  dlg.SetData(&engine);
  dlg.OnInitDialog();
  dlg.OnExport();
  const auto lines = Lines(port->m_Number + " - " + port->m_Name + " HiLo UT(GMT).txt");
  // The export needs three minutes of samples on both sides of a turning point, so the engine's
  // points within 180 s of either end are left out of the comparison.
  const double first = DateToSeconds(1, kYear, 0) + 180, last = DateToSeconds(365, kYear, 0) - 180;
  std::vector<std::string> expected;
  for (const HiLowDef& hl : port->m_HiLow) {
    if (hl.time < first || hl.time > last) continue;
    int day = 0, year = 0;
    double seconds = 0;
    SecondsToDate(hl.time, &day, &year, &seconds);
    expected.push_back(StringPrintf("%s,%s,%.2lf,%c", FormatDayOfYear(day, year, 1).c_str(),
                                    FormatSecondsOfDay(seconds, 0).c_str(), hl.height, hl.kind));
  }
  // Makes sure that the comparison below does not pass on two short or empty lists.
  ASSERT_GT(expected.size(), 600u);
  EXPECT_EQ(lines, expected);
}

// Ranges against the loaded data: stored dates outside the year are pulled
// into it on opening (1 January to the next 1 January, which holds all of
// 31 December), the pickers take no others, and a range before its start
// or without data writes no file and says so.
TEST_F(ExportTidesTest, RangesOutsideTheLoadedDataWriteNoEmptyFiles) {
  const std::string taf = GetTideDataPath() + "TAF26.DAT";
  struct Case {
    const char* what;
    int startDay, startYear;
    double startSeconds;
    int stopDay, stopYear;
    double stopSeconds;
    int tafDays;             // records left in the TAF file (0: all)
    size_t lines;            // CSV lines written (0: no file at all)
    const char* said;        // the start of the message, or ""
    double pulledStart, pulledStop;  // the range after opening, seconds in 2026 (-1: as stored)
  };
  const double jan1 = DateToSeconds(1, kYear, 0), jan1Next = DateToSeconds(1, kYear + 1, 0);
  // Worked counts at 15 minutes: "1899" has both ends pulled to 1 January 00:00, which leaves one
  // sample. "From the year before" runs from 00:00 to 06:00, 6 * 4 + 1 = 25. "Across 31 December"
  // would have 97 instants, but the last falls on the next 1 January, which has no data, so 96
  // remain.
  const Case cases[] = {
      {"1899", 60, 1899, 0, 62, 1899, 0, 0, 1, "", jan1, jan1},
      {"2100", 60, 2100, 0, 62, 2100, 0, 0, 0, "There are no tidal data", jan1Next, jan1Next},
      {"from the year before", 365, 2025, 43200, 1, 2026, 21600, 0, 25, "", jan1, -1},
      {"stop before start", 100, 2026, 0, 90, 2026, 0, 0, 0, "The stop date is before the start date", -1, -1},
      {"across 31 December", 365, 2026, 0, 1, 2027, 0, 0, 96, "", -1, -1},
      {"inside a TAF gap", 150, 2026, 0, 151, 2026, 0, 120, 0, "There are no tidal data", -1, -1},
      {"into a TAF gap", 119, 2026, 0, 121, 2026, 0, 120, 96, "", -1, -1},
  };
  const std::string whole = Platform::Fs::ReadAll(taf);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(m_out)) fs::remove(e.path());
    // The file is cut or made whole again before the engine is made. With 120 records, 120 * 64
    // bytes, day 120 lacks its next day and has no heights; so days 119 to 121 give the 96 samples
    // of day 119, and days 150 to 151 give none.
    Platform::Fs::AtomicWrite(taf, c.tafDays ? whole.substr(0, 64 * c.tafDays) : whole);
    CNP159 engine;
    CTidalPort* port = engine.SelectPort(1);  // Greyport, zone 0
    ASSERT_TRUE(port);
    // Written key by key, because Store() takes one year for both ends and some cases start and
    // stop in different years.
    CSettings::WriteInt(kSection, "Start Day", c.startDay);
    CSettings::WriteInt(kSection, "Start Year", c.startYear);
    CSettings::WriteDouble(kSection, "Start Seconds", c.startSeconds);
    CSettings::WriteInt(kSection, "Stop Day", c.stopDay);
    CSettings::WriteInt(kSection, "Stop Year", c.stopYear);
    CSettings::WriteDouble(kSection, "Stop Seconds", c.stopSeconds);
    CSettings::WriteInt(kSection, "Interval", 15);
    CSettings::WriteInt(kSection, "CSV File", 1);
    CSettings::WriteInt(kSection, "Hi Low File", 1);
    Prompter().Clear();
    CExportTidesToCsv dlg;
    dlg.SetData(&engine);
    dlg.OnInitDialog();
    // Turns a date record into one number, so that dates in different years compare directly.
    const auto at = [](const ClockRecord& r) { return DateToSeconds(r.dayOfYear, r.year, r.secondsOfDay); };
    EXPECT_EQ(at(dlg.m_Start), c.pulledStart >= 0 ? c.pulledStart : DateToSeconds(c.startDay, c.startYear, c.startSeconds));
    EXPECT_EQ(at(dlg.m_Stop), c.pulledStop >= 0 ? c.pulledStop : DateToSeconds(c.stopDay, c.stopYear, c.stopSeconds));
    dlg.OnExport();
    const std::string stem = "9002 - Greyport";
    if (c.lines == 0) {
      EXPECT_TRUE(Files().empty());
    } else {
      // Both files are expected even for the single sample of "1899", whose high/low file has no
      // room for a turning point.
      EXPECT_EQ(Files(), (std::vector<std::string>{stem + " HiLo UT(GMT).txt", stem + " Hts UT(GMT).csv"}));
      EXPECT_EQ(Lines(stem + " Hts UT(GMT).csv").size(), c.lines);
    }
    if (*c.said) {
      ASSERT_EQ(Prompter().Records().size(), 1u);
      // rfind() from position 0 can match just at the start, so the rest of the message is left
      // open.
      EXPECT_EQ(Prompter().Last().text.rfind(c.said, 0), 0u) << Prompter().Last().text;
    } else {
      EXPECT_TRUE(Prompter().Records().empty()) << Prompter().Last().text;
    }
  }
  // The across-the-year-end file ends with 31 December's last step.
  EXPECT_EQ(Lines("9002 - Greyport Hts UT(GMT).csv").size(), 96u);
}

// The pickers take only the loaded year and the next 1 January.
TEST_F(ExportTidesTest, ThePickersKeepToTheLoadedData) {
  CNP159 engine;
  engine.SelectPort(1);
  CExportTidesToCsv dlg;
  dlg.SetData(&engine);
  dlg.OnInitDialog();
  // The picker's object name is its control number as text.
  auto* start = dlg.findChild<QDateTimeEdit*>(QString::number(CExportTidesToCsv::IDC_START_DATE));
  ASSERT_NE(start, nullptr);
  struct Case {
    QDate asked, taken;
  } cases[] = {{QDate(1899, 3, 1), QDate(kYear, 1, 1)},
               {QDate(2100, 3, 1), QDate(kYear + 1, 1, 1)},
               {QDate(kYear, 12, 31), QDate(kYear, 12, 31)},
               {QDate(kYear + 1, 1, 2), QDate(kYear + 1, 1, 1)}};
  for (const Case& c : cases) {
    start->setDate(c.asked);
    EXPECT_EQ(start->date(), c.taken) << c.asked.toString().toStdString();
    // The record that the export reads must follow the picker, with the pulled date and not the
    // asked one.
    EXPECT_EQ(dlg.m_Start.year, c.taken.year());
    EXPECT_EQ(dlg.m_Start.dayOfYear, c.taken.dayOfYear());
  }
}


// A port name of the data's own code page (Windows-1252) gives UTF-8 file
// names in both modes, and the summary names the files as written.
TEST_F(ExportTidesTest, PortNamesBecomeUtf8FileNamesInBothModes) {
  const std::string part3 = GetTideDataPath() + "Part326.DAT";
  std::string bytes = Platform::Fs::ReadAll(part3);
  const std::string name("M\xE1laga", 7);
  // Overwrites the first port's name, which starts at byte 9. The file holds a byte as 255 minus
  // its value, so M (77) is written as 178 and a closing zero as 255.
  for (size_t i = 0; i < name.size() + 1; ++i)
    bytes[9 + i] = static_cast<char>(255 - static_cast<unsigned char>(i < name.size() ? name[i] : '\0'));
  Platform::Fs::AtomicWrite(part3, bytes);
  // The byte E1 is U+00E1 in Windows-1252, which UTF-8 writes as C3 A1.
  const std::string file = "9001 - M\xC3\xA1laga Hts -01:00.csv";
  // Single mode takes the name from the file name box and multiple mode from the ticked port, so
  // both ways have to convert it.
  for (const int multiple : {0, 1}) {
    SCOPED_TRACE(multiple);
    // Empties the folder, so that Files() shows what this round wrote.
    fs::remove_all(m_out);
    fs::create_directories(m_out);
    CNP159 engine;
    engine.SelectPort(0);
    Store(100, 0, 100, 3600, 60, true, false);
    CSettings::WriteInt(kSection, "Multiple Ports", multiple);
    CExportTidesToCsv dlg;
    dlg.SetData(&engine);
    dlg.OnInitDialog();
    if (multiple) dlg.OnClickPortList(0);
    dlg.OnExport();
    EXPECT_EQ(Files(), std::vector<std::string>{file});
    EXPECT_NE(dlg.StatusLabel()->text().indexOf(QString::fromUtf8(file)), -1)
        << dlg.StatusLabel()->text().toStdString();
  }
}

}  // namespace
