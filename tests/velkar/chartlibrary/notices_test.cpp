// Notices to mariners: the index files rebuilt from a notice tree, read back,
// the rows listed for a chart's notice codes, the notice shown from a row,
// and the double clicks of the chart information window's two lists.
#include <gtest/gtest.h>

#include <QListWidget>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../chartdisplay/chartdisplay_env.h"
#include "library_test_support.h"
#include "velkar/chartdisplay/chart_info.h"
#include "velkar/chartlibrary/tpnm.h"

namespace {

namespace fs = std::filesystem;

using LibraryTest::Bytes;

class NoticesTest : public ChartDisplayEnv {
 protected:
  void SetUp() override {
    ChartDisplayEnv::SetUp();
    TPNM::Reset();
    Globals::S().ChartDataFolder = Globals::S().ChartFolder;
    Globals::S().ChartDatFolder = MakeDir("charts/Dat");
  }
  void TearDown() override {
    TPNM::Reset();
    ChartDisplayEnv::TearDown();
  }
  static void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  fs::path Notices() const { return Globals::S().ChartFolder / "Temp_nm"; }
  fs::path Dat(const char* name) const { return Globals::S().ChartDatFolder / name; }
  // The text FrmTPNM showed for each opening, in order.
  std::vector<std::string> shown;
  void RecordNoticeWindows(int count) {
    for (int k = 0; k < count; ++k)
      Prompter().QueueForm([this](QDialog* d) {
        auto* form = dynamic_cast<TPNM::FrmTPNM*>(d);
        EXPECT_NE(form, nullptr);
        if (form) {
          EXPECT_EQ(form->windowTitle(), QStringLiteral("Temporary & Preliminary Notices to Mariners"));
          shown.push_back(form->TxtTPNM()->toPlainText().toStdString());
        }
        return 0;
      });
  }
  int FormsShown(const std::string& name) {
    int n = 0;
    for (const auto& r : Prompter().Records())
      if (r.kind == "Form" && r.text == name) ++n;
    return n;
  }
};

// The index lines follow the sorted listing, take the year and number from
// the file name, turn quotes into apostrophes and leave empty files out; a
// line whose number is not numeric is written but not read back.
TEST_F(NoticesTest, CreateTPNMDatWritesBothIndexesFromTheNoticeTree) {
  Write(Notices() / "05_00123.txt", "Wreck \"Mary\" off Kit Head\r\nLat 50 01N\r\n");
  Write(Notices() / "05_00124.txt", "\r\nThe title line is empty\r\n");
  Write(Notices() / "05_00125.txt", "");
  Write(Notices() / "05_ABCDE.txt", "Name without a number\r\n");
  Write(Notices() / "04_00007.TXT", "Earlier, with a comma\r\n");
  Write(Notices() / "5_00001.txt", "Not a notice name\r\n");
  Write(Notices() / "notes.txt", "Not a notice name\r\n");
  Write(Notices() / "General" / "26_00002.txt", "Second general\r\n");
  Write(Notices() / "General" / "26_00001.txt", "First general\n");
  Write(Dat("tpnmc.dat"), "\"99\",\"00001\",\"stale\"\r\n");

  TPNM::CreateTPNMDat();
  EXPECT_EQ(Bytes(Dat("tpnmc.dat")),
            "\"04\",\"00007\",\"Earlier, with a comma\"\r\n"
            "\"05\",\"00123\",\"Wreck 'Mary' off Kit Head\"\r\n"
            "\"05\",\"00124\",\"\"\r\n"
            "\"05\",\"ABCDE\",\"Name without a number\"\r\n");
  EXPECT_EQ(Bytes(Dat("tpnmg.dat")),
            "\"26\",\"00001\",\"First general\"\r\n"
            "\"26\",\"00002\",\"Second general\"\r\n");

  const auto& chart = TPNM::S().chartIndex;
  ASSERT_EQ(chart.size(), 4u) << "entry 0 and three read lines";
  EXPECT_EQ(chart[0].Title, "");
  EXPECT_EQ(chart[1].Year, 4);
  EXPECT_EQ(chart[1].Number, 7);
  EXPECT_EQ(chart[1].Title, "Earlier, with a comma");
  EXPECT_EQ(chart[2].Title, "Wreck 'Mary' off Kit Head");
  EXPECT_EQ(chart[3].Number, 124);
  EXPECT_EQ(chart[3].Title, "");
  ASSERT_EQ(TPNM::S().generalIndex.size(), 3u);
  EXPECT_EQ(TPNM::S().generalIndex[2].Title, "Second general");

  // A tree without notices (the folders gone too) writes two empty files.
  fs::remove_all(Notices());
  TPNM::CreateTPNMDat();
  EXPECT_EQ(Bytes(Dat("tpnmc.dat")), "");
  EXPECT_EQ(Bytes(Dat("tpnmg.dat")), "");
  EXPECT_EQ(TPNM::S().chartIndex.size(), 1u);
  EXPECT_EQ(TPNM::S().generalIndex.size(), 1u);
}

TEST_F(NoticesTest, InitTPNMReadsTheIndexesOrStartsEmpty) {
  TPNM::S().chartIndex.push_back({5, 1, "left from before"});
  TPNM::InitTPNM();
  EXPECT_EQ(TPNM::S().chartIndex.size(), 1u);
  EXPECT_EQ(TPNM::S().generalIndex.size(), 1u);

  Write(Dat("tpnmg.dat"), "\"26\",\"00001\",\"General\"\r\n\"2x\",\"00002\",\"bad year\"\r\n\r\n");
  TPNM::InitTPNM();
  EXPECT_EQ(TPNM::S().chartIndex.size(), 1u);
  ASSERT_EQ(TPNM::S().generalIndex.size(), 2u);
  EXPECT_EQ(TPNM::S().generalIndex[1].Year, 26);
}

// An index with a duplicate entry and notices without a title, and the rows
// each list of codes gives; the first row of each list opens its notice.
TEST_F(NoticesTest, ListTPNMMatchesCodesByYearAndNumberAndRowsOpenTheirNotices) {
  Write(Dat("tpnmc.dat"),
        "\"05\",\"00123\",\"Wreck A\"\r\n"
        "\"05\",\"00124\",\"Buoy B\"\r\n"
        "\"05\",\"00123\",\"Second entry of A\"\r\n"
        "\"26\",\"00009\",\"\"\r\n"
        "\"26\",\"00009\",\"Light C\"\r\n");
  Write(Dat("tpnmg.dat"),
        "\"26\",\"00001\",\"G one\"\r\n"
        "\"26\",\"00002\",\"\"\r\n"
        "\"26\",\"00003\",\"G three\"\r\n");
  Write(Notices() / "05_00123.txt", "Wreck A\r\nfull text of A#");
  Write(Notices() / "05_00124.txt", "Buoy B\r\nfull text of B#");
  Write(Notices() / "26_00009.txt", "Light C\r\nfull text of C\r\n");
  Write(Notices() / "General" / "26_00001.txt", "G one\r\ntext 1\r\n");
  Write(Notices() / "General" / "26_00002.txt", "\r\ntext 2\r\n");
  Write(Notices() / "General" / "26_00003.txt", "G three\r\ntext 3\r\n");
  TPNM::ReadTPNMDat();

  struct Case {
    const char* name;
    std::vector<std::string> codes;
    std::vector<std::string> rows;
    std::string firstRowText;  // "" when the first row opens nothing
  } cases[] = {
      {"no codes", {}, {"None"}, ""},
      {"codes matching nothing", {"GB2600077", "GB9900001"}, {}, ""},
      {"leading zeros do not matter", {"GB0500123"}, {"Wreck A"}, "Wreck A\nfull text of A"},
      {"second and third code match", {"GB9900001", "GB0500124", "GB2600009"}, {"Buoy B", "Light C"},
       "Buoy B\nfull text of B"},
      {"a code twice", {"GB0500123", "GB0500123"}, {"Wreck A", "Wreck A"}, "Wreck A\nfull text of A"},
      {"characters that are no number", {"GBx500123", "GB05001 3", "GB05"}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPNM::NoticeRows rows = TPNM::ListTPNM(c.codes);
    EXPECT_EQ(rows.chart, c.rows);
    EXPECT_EQ(rows.general, (std::vector<std::string>{"G one", "G three"}));
    shown.clear();
    Prompter().Clear();
    if (!c.firstRowText.empty()) RecordNoticeWindows(1);
    TPNM::ShowTPNM("Chart", 1);
    EXPECT_EQ(FormsShown("FrmTPNM"), c.firstRowText.empty() ? 0 : 1);
    if (!c.firstRowText.empty()) {
      ASSERT_EQ(shown.size(), 1u);
      // The text box holds the file less its last byte (its last character,
      // here a "#"); CR LF shows as one line end.
      EXPECT_EQ(QString::fromStdString(shown[0]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString(),
                c.firstRowText);
    }
  }

  // General rows count only notices with a title: row 2 is the third file.
  shown.clear();
  RecordNoticeWindows(2);
  TPNM::ShowTPNM("General", 2);
  TPNM::ShowTPNM("General", 1);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("text 3"), std::string::npos);
  EXPECT_NE(shown[1].find("text 1"), std::string::npos);
  Prompter().Clear();
  for (const auto& [kind, row] : std::vector<std::pair<std::string, int16_t>>{
           {"General", 3}, {"General", 0}, {"Chart", 9}, {"Other", 1}})
    TPNM::ShowTPNM(kind, row);
  EXPECT_TRUE(Prompter().Records().empty()) << "rows without a notice open nothing";
}

TEST_F(NoticesTest, AnEmptyOrVanishedNoticeIsReportedAndNoWindowOpens) {
  Write(Dat("tpnmc.dat"), "\"05\",\"00001\",\"Emptied since\"\r\n\"05\",\"00002\",\"Gone since\"\r\n");
  Write(Notices() / "05_00001.txt", "");
  TPNM::ReadTPNMDat();
  ASSERT_EQ(TPNM::ListTPNM({"GB0500001", "GB0500002"}).chart.size(), 2u);
  for (int16_t row : {1, 2}) {
    Prompter().Clear();
    TPNM::ShowTPNM("Chart", row);
    EXPECT_TRUE(ReportedUnder("ShowTPNM")) << row;
    EXPECT_EQ(FormsShown("FrmTPNM"), 0) << row;
  }
}

// The chart information window: the hook fills both lists from the open
// chart's codes; a double click opens the selected row's notice, nothing
// on "None" or without a selection.
TEST_F(NoticesTest, TheChartInformationListsOpenTheirNoticesOnADoubleClick) {
  Write(Dat("tpnmc.dat"), "\"26\",\"01234\",\"Chart notice\"\r\n");
  Write(Dat("tpnmg.dat"), "\"26\",\"00001\",\"General notice\"\r\n");
  Write(Notices() / "26_01234.txt", "Chart notice\r\nchart text\r\n");
  Write(Notices() / "General" / "26_00001.txt", "General notice\r\ngeneral text\r\n");
  TPNM::InitTPNM();
  TPNM::Install();

  auto fill = [](const std::vector<std::string>& codes, ChartInfo::FrmChartInfo& form) {
    Chart::S().header.notices = codes;
    ChartInfo::S().form = &form;
    ChartLibraryServices::ListTPNM();
    ChartInfo::S().form = nullptr;
  };
  auto doubleClick = [](QListWidget* list, int row) {
    list->setCurrentRow(row);
    emit list->itemDoubleClicked(list->item(std::max(row, 0)));
  };

  ChartInfo::FrmChartInfo form;
  fill({"GB2601234"}, form);
  ASSERT_EQ(form.ListChartNM()->count(), 1);
  EXPECT_EQ(form.ListChartNM()->item(0)->text(), QStringLiteral("Chart notice"));
  ASSERT_EQ(form.ListGeneralNM()->count(), 1);
  RecordNoticeWindows(2);
  doubleClick(form.ListChartNM(), 0);
  doubleClick(form.ListGeneralNM(), 0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("chart text"), std::string::npos);
  EXPECT_NE(shown[1].find("general text"), std::string::npos);

  Prompter().Clear();
  form.ListChartNM()->clearSelection();
  form.ListChartNM()->setCurrentRow(-1);
  emit form.ListChartNM()->itemDoubleClicked(form.ListChartNM()->item(0));
  ChartInfo::FrmChartInfo none;
  fill({}, none);
  ASSERT_EQ(none.ListChartNM()->count(), 1);
  EXPECT_EQ(none.ListChartNM()->item(0)->text(), QStringLiteral("None"));
  doubleClick(none.ListChartNM(), 0);
  EXPECT_EQ(FormsShown("FrmTPNM"), 0);
}

}  // namespace
