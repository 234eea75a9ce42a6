// The chart lists and the publication date: golden files byte for byte,
// malformed lines, the look-up's case table, the mini catalogue built from a
// kit catalogue, and PubDate.dat.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "testenv/test_env.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/chartlibrary/pub_date.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

// The tests compare this with the whole recorded text, so a change to the message's wording or
// line end has to be made here as well.
const std::string kQuestion =
    "Creating a list of all the charts in the catalogue may take a little time.\r\nDo you wish to continue";

// Days counted from 30 December 1899, which is itself day 0; 18 March 2004 gives 38064, the number
// that the setting may also hold as text.
double Serial(int y, int m, int d) { return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

// The modules under test keep their state in statics, which would carry over from one test to the
// next. The fixture therefore resets them before and after each test and points them at a chart
// folder of its own.
class ChartListEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    // This has to come before the assignments below, because it also resets Globals and would undo
    // them.
    ResetModules();
    // The date tests expect the day before the month, as in 18/03/2004. The default locale belongs
    // to the whole process, so TearDown sets it back.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Globals::S().ProgramTitle = "Quorvel";
    charts = MakeDir("charts");
    Globals::S().ChartDataFolder = Globals::S().ChartFolder = charts;
    Globals::S().ChartDatFolder = MakeDir("charts/Dat");
    ErrorReport::Install();
  }
  void TearDown() override {
    ResetModules();
    QLocale::setDefault(QLocale::c());
    TestEnv::TearDown();
  }
  static void ResetModules() {
    ChartSet::Reset();
    PubDate::Reset();
    ChartCat::Reset();
    Registry::Reset();
    Globals::Reset();
  }
  fs::path Dat(const std::string& name) const { return charts / "Dat" / name; }
  // The bytes go in as given, so a test can write a lone LF, a NUL or a broken line and control
  // exactly what the reader meets.
  void WriteDat(const std::string& name, const std::string& bytes) const {
    Platform::Fs::AtomicWrite(Dat(name), bytes);
  }
  static std::string Read(const fs::path& file) { return Platform::Fs::ReadAll(file); }
  // A kit catalogue of charts by number and first-plan scale (0: no scale).
  void WriteKitCatalogue(const std::vector<std::pair<std::string, int>>& numbers) const {
    std::vector<std::pair<ChartKit::ChartDescription, ChartKit::WrittenChart>> list;
    for (size_t k = 0; k < numbers.size(); ++k) {
      ChartKit::ChartDescription d;
      d.number = numbers[k].first;
      // Positions count from 0, even ones East and odd ones West, so a title still tells which
      // half of the input a record came from after the list has been sorted.
      d.title = "Chart " + d.number + (k % 2 ? " West" : " East");
      ChartKit::PlanDescription plan;
      plan.scale = numbers[k].second;
      const double lat = 50.0 + 0.1 * static_cast<double>(k);
      plan.outline = {{lat + 0.1, -1.0}, {lat + 0.1, -0.9}, {lat, -0.9}, {lat, -1.0}};
      d.plans.push_back(plan);
      // The second half of the pair stays empty because no chart files are written here; these
      // tests need the catalogue alone.
      list.emplace_back(d, ChartKit::WrittenChart{});
    }
    ChartKit::WriteCatalogue(list, charts.string());
  }
  // Texts of all recorded prompts in the order they appeared, since the last reset or Clear.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records()) out.push_back(r.text);
    return out;
  }

  fs::path charts;
};

// Nothing is padded or converted here: the number must already be eight characters wide, as it is
// in the files, and installed is -1 for yes and 0 for no.
ChartListRecord Entry(const std::string& prefix, const std::string& number, const std::string& title,
                      const std::string& text, int16_t installed) {
  return {prefix, number, title, text, installed};
}

TEST_F(ChartListEnv, ListFilesAreWrittenByteForByteAndReadBackUnchanged) {
  ChartSet::State& s = ChartSet::S();
  s.ChartSetList = {Entry("GB", "4000    ", "Kit chart", "1:25000", -1),
                    Entry("GB", "2B      ", "Caf\xE9 \"Point\"", "SoP", -1),
                    Entry("", "A1      ", "", "", -1),           // no catalogue information
                    Entry("GB", "9       ", "Removed", "1:50000", 0)};  // not written
  ChartSet::SaveChartsDat();
  // A double quote inside a title becomes a single one, since double quotes enclose the fields. An
  // empty prefix is written as two spaces, and the accented letter stays the single byte E9.
  const std::string chartsDat =
      "\"GB\",\"4000    \",\"Kit chart\",\"1:25000\",-1\r\n"
      "\"GB\",\"2B      \",\"Caf\xE9 'Point'\",\"SoP\",-1\r\n"
      "\"  \",\"A1      \",\"\",\"\",-1\r\n";
  EXPECT_EQ(Read(Dat("charts.dat")), chartsDat);

  // Entries with installed 0 are written to this file all the same, and its lines have no
  // installed field. CR and LF each become one space, hence the two spaces in "Line  break", so a
  // title cannot split its line.
  s.MiniChartCat = {Entry("GB", "10      ", "Caf\xE9 approaches", "1:50000", 0),
                    Entry("FR", "A1      ", "Line\r\nbreak", "SoP", 0)};
  ChartSet::SaveMiniChartCat();
  const std::string chartcatDat =
      "\"GB\",\"10      \",\"Caf\xE9 approaches\",\"1:50000\"\r\n"
      "\"FR\",\"A1      \",\"Line  break\",\"SoP\"\r\n";
  EXPECT_EQ(Read(Dat("chartcat.dat")), chartcatDat);

  // Emptying the lists first makes sure that what is compared below came from the files and not
  // from the entries set above.
  ChartSet::Reset();
  ChartSet::ReadChartsDat();
  ChartSet::ReadMiniChartCat();
  // Turning the entries back into lines and comparing them with the file checks every field at
  // once. The flag chooses the layout: true adds the installed field of charts.dat, false leaves
  // it out as chartcat.dat does.
  std::string again;
  for (const auto& e : ChartSet::S().ChartSetList) again += ChartSet::ChartListLine(e, true);
  EXPECT_EQ(again, chartsDat);
  again.clear();
  for (const auto& e : ChartSet::S().MiniChartCat) again += ChartSet::ChartListLine(e, false);
  EXPECT_EQ(again, chartcatDat);
  EXPECT_TRUE(Prompter().Records().empty());
}

// A line that cannot be read is reported by its number and left out; the
// lines around it are kept, and the next save loses only it.
TEST_F(ChartListEnv, MalformedLinesAreReportedAndSkipped) {
  WriteDat("charts.dat",
           std::string("\"") + '\0' + '\0' + "\",\"1000    \",\"First\",\"1:10000\",-1\r\n" +
               "\"GB\",\"1500    \"\r\n"
               "\"GB\",\"        \",\"Blank number\",\"\",-1\n"
               "\"GB\",\"2000    \",\"Second\",\"1:20000\",-1\r\n"
               "\"GB\",\"3000    \",\"Third\",\"1:30000\",often\r\n");
  ChartSet::ReadChartsDat();
  const auto& list = ChartSet::S().ChartSetList;
  ASSERT_EQ(list.size(), 2U);
  // The two NULs of the prefix are read as two spaces, and the save below writes them as such.
  EXPECT_EQ(list[0].prefix, "  ");
  EXPECT_EQ(list[0].chartNumber, "1000    ");
  EXPECT_EQ(list[1].chartNumber, "2000    ");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Error in 'ReadChartsDat'\r\nThese lines of charts.dat cannot be "
                                              "read and are left out: 2, 5"});
  ChartSet::SaveChartsDat();
  EXPECT_EQ(Read(Dat("charts.dat")),
            "\"  \",\"1000    \",\"First\",\"1:10000\",-1\r\n\"GB\",\"2000    \",\"Second\",\"1:20000\",-1\r\n");
}

TEST_F(ChartListEnv, TheLookUpFollowsItsFilters) {
  ChartListRecord found;
  // No charts.dat: nothing, and the file is tried again at the next look-up.
  EXPECT_EQ(ChartSet::FindChartInSet("4000    ", found, 1), 0);
  // The number stands twice, first as not installed, so a look-up that stopped at the first match
  // would give the wrong entry.
  WriteDat("charts.dat",
           "\"GB\",\"4000    \",\"Not installed\",\"1:1\",0\r\n\"GB\",\"4000    \",\"Kit chart\",\"1:25000\",-1\r\n");
  // An empty list is not read by IsChartInstalled.
  EXPECT_EQ(ChartSet::IsChartInstalled("4000    "), 0);

  // Numbers are compared at their full width, so "4000" without its four spaces finds nothing. Of
  // the filters tried here, 1 alone finds the installed chart.
  struct Case {
    const char* number;
    int16_t filter;
    int16_t result;
    const char* title;
  } cases[] = {
      {"4000    ", 1, -1, "Kit chart"},  // the entry not installed is passed over
      {"4000", 1, 0, ""},               {"4000    ", 2, 0, ""}, {"4000    ", 3, 0, ""},
      {"4000    ", 5, 0, ""},           {"4001    ", 1, 0, ""},
  };
  for (const Case& c : cases) {
    // A fresh entry for each case, so the empty title expected of a failed look-up shows that
    // nothing was filled in.
    ChartListRecord entry;
    EXPECT_EQ(ChartSet::FindChartInSet(c.number, entry, c.filter), c.result) << c.number << " " << c.filter;
    EXPECT_EQ(entry.title, c.title);
  }
  EXPECT_EQ(ChartSet::IsChartInstalled("4000    "), -1);
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(ChartListEnv, TheWholeCatalogueIsReadOrBuiltOnlyWhenAskedFor) {
  ChartListRecord entry;
  // chartcat.dat present: read without a question.
  WriteDat("chartcat.dat", "\"GB\",\"10      \",\"Ten\",\"1:50000\"\r\n");
  // Filter 4 looks in the whole catalogue and not in the installed charts; -1 means found here
  // too.
  EXPECT_EQ(ChartSet::FindChartInSet("10      ", entry, 4), -1);
  EXPECT_EQ(entry.title, "Ten");
  EXPECT_TRUE(Prompter().Records().empty());

  // Without it the question, once per look-up with an empty list: No gives 1.
  ChartSet::Reset();
  // The file has to go as well as the state, or the next look-up would read it and never ask.
  fs::remove(Dat("chartcat.dat"));
  WriteKitCatalogue({{"10", 50000}, {"2", 0}});
  Prompter().QueueMsgBox(Mb::No);
  // The result 1 keeps a declined question apart from 0, a chart that is not in the list.
  EXPECT_EQ(ChartSet::FindChartInSet("10      ", entry, 4), 1);
  ASSERT_EQ(Shown(), std::vector<std::string>{kQuestion});
  EXPECT_EQ(Prompter().Last().flags, Mb::YesNo | Mb::Question);
  EXPECT_EQ(Prompter().Last().title, "Quorvel");
  // Yes builds the list (and its file): -1 for a chart in it, 0 for another.
  Prompter().QueueMsgBox(Mb::Yes);
  EXPECT_EQ(ChartSet::FindChartInSet("2       ", entry, 4), -1);
  EXPECT_EQ(entry.scaleText, "SoP");
  // No answer is queued for this look-up: the list is filled by now, so the count of questions
  // stays at two, the No and the Yes.
  EXPECT_EQ(ChartSet::FindChartInSet("11      ", entry, 4), 0);
  EXPECT_EQ(Shown().size(), 2U);
  EXPECT_TRUE(fs::exists(Dat("chartcat.dat")));

  // Without a catalogue: the catalogue check's message, the list empty, and
  // the question again next time.
  ChartSet::Reset();
  fs::remove(Dat("chartcat.dat"));
  fs::remove_all(charts / "ChartCat");
  Prompter().Clear();
  for (int k = 0; k < 2; ++k) {
    Prompter().QueueMsgBox(Mb::Yes);
    // The answer was Yes, so the result is 0 and not 1, although no list could be built.
    EXPECT_EQ(ChartSet::FindChartInSet("10      ", entry, 4), 0);
  }
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 4U);
  EXPECT_EQ(shown[0], kQuestion);
  // The message ends in a path that differs from run to run, so its beginning alone is compared;
  // rfind from position 0 matches nowhere else.
  EXPECT_EQ(shown[1].rfind("Could not find directory: ", 0), 0U) << shown[1];
  EXPECT_EQ(shown[2], kQuestion);
  EXPECT_TRUE(ChartSet::S().MiniChartCat.empty());
}

TEST_F(ChartListEnv, TheMiniCatalogueIsSortedByChartNumber) {
  // The order expected below goes by numeric value and then by letter, with numbers that begin
  // with a letter last: 2, 2A, 2B, 9, 10, A1. Sorting as plain text would put 10 before 2. The two
  // records for 9 differ in scale, which shows whose data is used.
  WriteKitCatalogue({{"10", 50000}, {"A1", 0}, {"2B", 25000}, {"2", 50000}, {"9", 12500}, {"2A", 0}, {"9", 7500}});
  ChartSet::NewMiniChartCat();
  std::vector<std::string> got;
  for (const auto& e : ChartSet::S().MiniChartCat) got.push_back(e.chartNumber + "|" + e.scaleText + "|" + e.title);
  // The number found twice gives two entries equal to its first record.
  EXPECT_EQ(got, (std::vector<std::string>{"2       |1:50000|Chart 2 West", "2A      |SoP|Chart 2A West",
                                           "2B      |1:25000|Chart 2B East", "9       |1:12500|Chart 9 East",
                                           "9       |1:12500|Chart 9 East", "10      |1:50000|Chart 10 East",
                                           "A1      |SoP|Chart A1 West"}));
  // 42 characters are exactly the first line with its CRLF.
  EXPECT_EQ(Read(Dat("chartcat.dat")).substr(0, 42), "\"GB\",\"2       \",\"Chart 2 West\",\"1:50000\"\r\n");
}

TEST_F(ChartListEnv, TheChartSetIsRebuiltWithCatalogueTextsOnlyWithUpdateInformation) {
  WriteKitCatalogue({{"4000", 25000}, {"10", 50000}});
  // Update information counts as installed when there is both a publication date and a catalogue
  // folder, whose name may be in upper or lower case. The first two cases each lack one of them.
  struct Case {
    double pubDate;
    const char* folder;  // the catalogue folder's spelling, "" none
    int16_t installed;
  } cases[] = {{0, "ChartCat", 0}, {Serial(2004, 3, 18), "", 0}, {Serial(2004, 3, 18), "CHARTCAT", -1},
               {Serial(2004, 3, 18), "chartcat", -1}};
  // The catalogue is kept aside and put back under each case's spelling.
  fs::rename(charts / "ChartCat", charts / "kept");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    if (*c.folder) fs::rename(charts / "kept", charts / c.folder);
    Registry::WriteSetting(Registry::Setting::PublicationDate, std::to_string(static_cast<long>(c.pubDate)));
    // An existing file takes precedence over the setting, so the date of the previous case would
    // otherwise be read again.
    fs::remove(Dat("PubDate.dat"));
    PubDate::ReadPubDate();
    EXPECT_EQ(ChartSet::IsUpdateInfoInstalled(), c.installed);

    // The entries carry no texts, so a title found after the rebuild must come from the catalogue.
    // 9 is not installed and drops out, and 10 moves ahead of 4000.
    ChartSet::S().ChartSetList = {Entry("", "4000    ", "", "", -1), Entry("", "9       ", "", "", 0),
                                  Entry("", "10      ", "", "", -1)};
    ChartSet::NewChartsDat();
    const auto& list = ChartSet::S().ChartSetList;
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].chartNumber, "10      ");
    EXPECT_EQ(list[1].chartNumber, "4000    ");
    EXPECT_EQ(list[1].title, c.installed ? "Chart 4000 East" : "");
    EXPECT_EQ(list[1].scaleText, c.installed ? "1:25000" : "");
    // The prefix comes from the catalogue as well; without update information it stays blank,
    // written as two spaces.
    EXPECT_EQ(Read(Dat("charts.dat")).substr(0, 12), c.installed ? "\"GB\",\"10    " : "\"  \",\"10    ");
    if (*c.folder) fs::rename(charts / c.folder, charts / "kept");
  }
}

TEST_F(ChartListEnv, ThePublicationDateComesFromItsFileOrTheSetting) {
  // No file, setting 60 at "0": the file written with the empty date.
  PubDate::ReadPubDate();
  // Day 0 is the empty date, so the file holds 1899-12-30 while the text shown is "Not available".
  EXPECT_EQ(Read(Dat("PubDate.dat")), "#1899-12-30#\r\n");
  EXPECT_EQ(PubDate::GetPubDate(), 0);
  EXPECT_EQ(PubDate::GetPubDateText(), "Not available");
  PubDate::Reset();
  PubDate::ReadPubDate();
  EXPECT_EQ(PubDate::GetPubDate(), 0);

  // No reset is needed before this read: each call of ReadPubDate looks at the file again.
  WriteDat("PubDate.dat", "#2004-03-18#\r\n");
  PubDate::ReadPubDate();
  EXPECT_EQ(PubDate::GetPubDate(), Serial(2004, 3, 18));
  EXPECT_EQ(PubDate::GetPubDateText(), "18/03/2004");

  // The setting may hold an ISO date, a day/month/year date or a day number. Text that is no date,
  // or a day that does not exist such as 31 February, gives 0 without a message.
  struct Case {
    const char* setting;
    double date;
  } cases[] = {{"0", 0}, {"2004-03-18", Serial(2004, 3, 18)}, {"18/03/2004", Serial(2004, 3, 18)},
               {"38064", Serial(2004, 3, 18)}, {"soon", 0}, {"31/02/2004", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    fs::remove(Dat("PubDate.dat"));
    PubDate::Reset();
    Registry::WriteSetting(Registry::Setting::PublicationDate, c.setting);
    PubDate::ReadPubDate();
    EXPECT_EQ(PubDate::GetPubDate(), c.date);
    PubDate::Reset();
    PubDate::ReadPubDate();  // from the file now
    EXPECT_EQ(PubDate::GetPubDate(), c.date);
  }
  EXPECT_TRUE(Prompter().Records().empty());

  // An unreadable file is reported and left as it was; the setter rewrites it.
  WriteDat("PubDate.dat", "18 March\r\n");
  PubDate::ReadPubDate();
  EXPECT_EQ(Shown().size(), 1U);
  EXPECT_EQ(Read(Dat("PubDate.dat")), "18 March\r\n");
  // Half a day is added to show that the time of day does not reach the file or the text.
  PubDate::SetPubDate(Serial(2026, 1, 7) + 0.5);
  EXPECT_EQ(Read(Dat("PubDate.dat")), "#2026-01-07#\r\n");
  EXPECT_EQ(PubDate::GetPubDateText(), "07/01/2026");
}

}  // namespace
