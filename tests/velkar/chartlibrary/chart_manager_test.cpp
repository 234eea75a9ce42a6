// The chart manager and the zoom-to-chart window over a kit chart folder:
// the list options and their setting, the list orders and the selected row,
// the whole-catalogue question, the position filter with its dialog and
// Reset, removal on real chart folders, and opening a chart.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../chartdisplay/chartdisplay_env.h"
#include "../foundation_ui/ui_test_env.h"
#include "platform/fs.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/chartlibrary/pub_date.h"
#include "velkar/foundation/ui/picture_box.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;
using ChartManager::FrmChartManager;
using ChartManager::FrmGetLL;

// Asked counts the prompts equal to this text, so it must match the program's wording exactly,
// line end included.
const std::string kQuestion =
    "Creating a list of all the charts in the catalogue may take a little time.\r\nDo you wish to continue";

// 50N 1W, where the kit charts lie, and a position far from every chart.
const GeoPosition kCentre{-3600.0, 50.0 * 3600.0};

// The chart manager runs here against real files in a temporary chart folder. Its dialogs and
// message boxes are answered from queues filled beforehand, so a test queues what should happen
// and then calls the function that opens the window.
class ChartManagerTest : public ChartDisplayEnv {
 protected:
  void SetUp() override {
    ChartDisplayEnv::SetUp();
    // The base class has set up its environment by now; what an earlier test left in the list
    // modules is cleared before they are pointed at this test's folders.
    Reset();
    Globals::S().ChartDataFolder = Globals::S().ChartFolder;
    Globals::S().ChartDatFolder = MakeDir("charts/Dat");
    ChartSet::Install();
    auto& w = MainWindowServices::H();
    // A fixed picture size keeps results that depend on it the same on every machine.
    w.ChartPictureSize = [](int& width, int& height) { width = 800, height = 600; };
    w.SetStatusPanel = [this](int, const std::string& text) { status.push_back(text); };
    ChartManager::InitChartSet();
  }
  void TearDown() override {
    Reset();
    ChartDisplayEnv::TearDown();
  }
  // These modules hold their state outside the fixture, so it has to be cleared on both sides of a
  // test, or lists, filter and hooks would carry over.
  static void Reset() {
    ChartManager::Reset();
    ChartManagerCommands::Reset();
    ChartSet::Reset();
    PubDate::Reset();
    Zooming::Reset();
  }

  // The kit set: 4200 and 4100 cover 50N 1W (4200 an inset of 4100), 4300
  // comes from another CD and covers it too, 4000 lies at 55N and is not
  // installed. charts.dat lists 4300, 4100, 4200.
  void WriteKitSet() {
    // The pairs keep each description with what was written for it, because the catalogue is made
    // from both once all the charts exist.
    std::vector<std::pair<ChartKit::ChartDescription, ChartKit::WrittenChart>> set;
    for (const auto& [number, scale] : std::vector<std::pair<std::string, int>>{
             {"4000", 0}, {"4100", 50000}, {"4200", 10000}, {"4300", 25000}}) {
      // 4100 is twice as wide as the others.
      ChartKit::ChartDescription c = ChartKit::SampleChart(number, number == "4100" ? 256 : 128, 128);
      c.title = "Kit chart " + number;
      c.plans[0].scale = scale;
      if (number == "4300") c.cdIdentifier = "RC2";
      // Moving the outline to 55N keeps 4000 out of a filter at 50N while it stays in the
      // catalogue.
      if (number == "4000") c.outline = {{55.1, -1.0}, {55.1, -0.9}, {55.0, -0.9}, {55.0, -1.0}};
      set.emplace_back(c, Write(c));
    }
    ChartKit::WriteCatalogue(set, Root());
    // This comes after the catalogue is written, so 4000 is listed there but has no files. Its
    // group folder 040 holds no other chart of the set.
    fs::remove_all(Globals::S().ChartFolder / "raschts" / "040");  // 4000 is not installed
    // The lines are deliberately out of number order: a list in file order (4300, 4100, 4200) can
    // then be told from the sorted list of the whole catalogue.
    Platform::Fs::AtomicWrite(Dat("charts.dat"),
                              "\"GB\",\"4300    \",\"Kit chart 4300\",\"1:25000\",-1\r\n"
                              "\"GB\",\"4100    \",\"Kit chart 4100\",\"1:50000\",-1\r\n"
                              "\"GB\",\"4200    \",\"Kit chart 4200\",\"1:10000\",-1\r\n");
  }
  fs::path Dat(const std::string& name) const { return Globals::S().ChartFolder / "Dat" / name; }
  // Charts lie in group folders named 0 and the first two digits, so 4200 is in raschts/042/4200.
  // This holds for the four-digit numbers used here.
  fs::path ChartFolder(const std::string& number) const {
    return Globals::S().ChartFolder / "raschts" / ("0" + number.substr(0, 2)) / number;
  }

  // The grid counts rows and columns from 1, and column 1 holds the padded chart number. The grid
  // is module state and not part of the window, so it can also be read after the window has
  // closed.
  static std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    const Common::cListBox& g = ChartManager::S().grid;
    for (int r = 1; r <= g.Rows(); ++r) rows.push_back(ChartFields::Trim(g.Item(1, r)));
    return rows;
  }
  // Gives an empty string when the selection lies outside the rows, as on an empty list, instead
  // of reading a row that is not there.
  static std::string SelectedNumber() {
    const Common::cListBox& g = ChartManager::S().grid;
    return g.Selected() >= 1 && g.Selected() <= g.Rows() ? ChartFields::Trim(g.Item(1, g.Selected())) : "";
  }
  // Other kinds of record are left out, so opening a window does not upset the counts and
  // positions of the messages.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") out.push_back(r.text);
    return out;
  }
  // Counts over everything recorded since the last Clear, so a test with several steps has to take
  // the difference between two calls.
  long Asked() {
    const auto shown = Shown();
    return std::count(shown.begin(), shown.end(), kQuestion);
  }
  // The next chart manager gets `action`; it then stays open unless the
  // action closed it.
  void OnManager(const std::function<void(FrmChartManager&)>& action) {
    Prompter().QueueForm([action](QDialog* d) {
      auto* form = dynamic_cast<FrmChartManager*>(d);
      EXPECT_NE(form, nullptr);
      if (form) action(*form);
      return 0;
    });
  }
  // The next position dialog: each text pair typed and OK pressed in turn;
  // an empty pair closes it by the close box.
  void OnPositionDialog(const std::vector<std::pair<std::string, std::string>>& entries) {
    Prompter().QueueForm([entries](QDialog* d) {
      auto* form = dynamic_cast<FrmGetLL*>(d);
      EXPECT_NE(form, nullptr);
      if (!form) return 0;
      for (const auto& [lat, lon] : entries) {
        if (lat.empty()) {
          form->close();
          continue;
        }
        form->TxtLat()->setText(QString::fromStdString(lat));
        form->TxtLong()->setText(QString::fromStdString(lon));
        form->ComOK()->click();
      }
      return 0;
    });
  }
  // Buttons are looked up by object name, so renaming one in the form means changing the tests
  // too.
  static void Click(FrmChartManager& form, const char* button) {
    form.findChild<QPushButton*>(QString::fromLatin1(button))->click();
  }

  std::vector<std::string> status;
};

TEST_F(ChartManagerTest, OpensOnTheStoredListOptionInListOrderWithTheLastChartSelected) {
  WriteKitSet();
  // The last chart number matches with or without its padding, as the first two cases show. An
  // empty or unknown stored option falls back to the installed charts.
  struct Case {
    const char* stored;
    const char* last;
    const char* option;
    std::vector<std::string> rows;
    const char* selected;
  } cases[] = {
      {"Installed Charts", "4100", "Installed Charts", {"4300", "4100", "4200"}, "4100"},
      {"", "4200    ", "Installed Charts", {"4300", "4100", "4200"}, "4200"},
      {"Charts of last week", "4000", "Installed Charts", {"4300", "4100", "4200"}, "4300"},  // not listed: row 1
      {"Whole Catalogue", "4000", "Whole Catalogue", {"4000", "4100", "4200", "4300"}, "4000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Registry::WriteSetting(Registry::Setting::ChartManList, c.stored);
    Registry::WriteSetting(Registry::Setting::LastChartNumber, c.last);
    std::string option;
    std::vector<std::string> rows;
    std::string selected;
    // The answer is queued for the last case alone. chartcat.dat does not exist until then, and
    // the Yes builds it.
    if (std::string(c.stored) == "Whole Catalogue") Prompter().QueueMsgBox(Mb::Yes);  // the question
    OnManager([&](FrmChartManager& form) {
      option = form.ComboList()->currentText().toStdString();
      rows = Rows();
      selected = SelectedNumber();
      EXPECT_EQ(form.ComboActions()->currentText().toStdString(), "Single Chart");
      UiTest::SaveRendered(&form, std::string("chart_manager_") + (rows.size() == 4 ? "whole" : "installed"));
      // Leaving by Escape must store the option as well, which is checked after the window has
      // closed.
      form.reject();  // Escape
    });
    ChartManager::ShowChartManager();
    EXPECT_EQ(option, c.option);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(selected, c.selected);
    // The caption actually shown is stored, so the empty and the unknown values are replaced by
    // "Installed Charts".
    EXPECT_EQ(Registry::ReadSetting(Registry::Setting::ChartManList), c.option) << "stored on closing";
  }
  // The question was asked once and the list built from the catalogue.
  EXPECT_EQ(Asked(), 1);
  EXPECT_TRUE(fs::exists(Dat("chartcat.dat")));
}

TEST_F(ChartManagerTest, TheLastChartIsScrolledIntoViewOnALongList) {
  std::string lines;
  // Numbers 1001 to 1040 in rows 1 to 40, so chart 1030 is row 30, far enough down to need
  // scrolling.
  for (int k = 1; k <= 40; ++k) lines += "\"GB\",\"" + ChartFields::Fixed(std::to_string(1000 + k), 8) + "\",\"T\",\"1:1\",-1\r\n";
  Platform::Fs::AtomicWrite(Dat("charts.dat"), lines);
  Registry::WriteSetting(Registry::Setting::LastChartNumber, "1030");
  int top = 0, visible = 0;
  OnManager([&](FrmChartManager& form) {
    top = form.VScroll1()->value();
    // Taken from the picture's height while the window exists, because the number of rows that fit
    // depends on its layout.
    visible = Common::cListBox::VisibleRows(form.PicChartSet()->ScaleHeight());
  });
  ChartManager::ShowChartManager();
  ASSERT_GT(visible, 1);
  EXPECT_EQ(ChartManager::S().grid.Selected(), 30);
  EXPECT_GT(top, 1);
  EXPECT_LE(top, 30);
  // The last visible row is top + visible - 1: with 10 rows visible and 21 at the top it is 30,
  // which just passes.
  EXPECT_GE(top + visible - 1, 30) << "row 30 is among the rows shown";
}

TEST_F(ChartManagerTest, WholeCatalogueWithoutItsFileAsksBeforeShowingAndBuildsTheListOnce) {
  WriteKitSet();
  Registry::WriteSetting(Registry::Setting::ChartManList, "Whole Catalogue");
  Prompter().QueueMsgBox(Mb::No);
  size_t askedBefore = 0;
  // The placeholder row makes the later check for an empty list fail if the action never ran.
  std::vector<std::string> rows{"x"};
  std::vector<std::string> afterRebuild;
  OnManager([&](FrmChartManager& form) {
    // Counting inside the window shows that the question had already been answered when the window
    // opened.
    askedBefore = Shown().size();
    rows = Rows();
    // Chosen in the open window: rebuilt at once.
    form.ComboList()->setCurrentIndex(0);
    afterRebuild = Rows();
  });
  ChartManager::ShowChartManager();
  EXPECT_EQ(askedBefore, 1u) << "the question comes before the window shows";
  EXPECT_EQ(Shown(), std::vector<std::string>{kQuestion}) << "one question: the list was built once";
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(afterRebuild, (std::vector<std::string>{"4300", "4100", "4200"}));
}

TEST_F(ChartManagerTest, ThePositionFilterNarrowsTheListAndResetBringsBackTheSavedOptions) {
  WriteKitSet();
  Registry::WriteSetting(Registry::Setting::ChartManList, "Whole Catalogue");
  WriteFile("charts/Dat/chartcat.dat", "");
  // Building the list directly means that no question comes up, and the messages counted below are
  // those of the position dialog.
  ChartSet::NewMiniChartCat();
  std::vector<std::string> filtered, installedFiltered, afterReset, nowhere;
  std::string caption, resetCaption, listAfterReset, actionAfterReset;
  size_t messagesAfterBadText = 0;
  OnManager([&](FrmChartManager& form) {
    // Chosen before the filter is set, so that Reset has an action other than the first to bring
    // back.
    form.ComboActions()->setCurrentIndex(ChartManager::kAllCharts);
    // Invalid text keeps the dialog open with the parse message; the valid
    // entry then closes it.
    OnPositionDialog({{"fifty north", "1 W"}, {"50 00.0 N", "1 00.0 W"}});
    form.ComSelectFromLL()->click();
    messagesAfterBadText = Shown().size();
    filtered = Rows();
    caption = form.ComSelectFromLL()->text().toStdString();
    // The list option can be changed while the filter is on. All three installed charts cover the
    // position, so all of them stay, now in file order.
    form.ComboList()->setCurrentIndex(0);
    installedFiltered = Rows();
    // Both options now differ from those in force when the filter was set. Reset must bring back
    // the earlier pair, Whole Catalogue and All Charts, and not keep these.
    form.ComboActions()->setCurrentIndex(ChartManager::kSingleChart);
    form.ComSelectFromLL()->click();  // Reset
    afterReset = Rows();
    resetCaption = form.ComSelectFromLL()->text().toStdString();
    listAfterReset = form.ComboList()->currentText().toStdString();
    actionAfterReset = form.ComboActions()->currentText().toStdString();
    // The close box acts as Cancel: nothing changes.
    OnPositionDialog({{"", ""}});
    form.ComSelectFromLL()->click();
    EXPECT_EQ(form.ComSelectFromLL()->text().toStdString(), "Chart from Lat/Long");
    EXPECT_FALSE(ChartManager::S().positionFilter);
    // A position covered by no chart lists nothing.
    OnPositionDialog({{"10 00.0 S", "30 00.0 W"}});
    form.ComSelectFromLL()->click();
    nowhere = Rows();
  });
  ChartManager::ShowChartManager();
  EXPECT_EQ(messagesAfterBadText, 1u);
  // 4000 is missing because it lies at 55N, five degrees from the position entered.
  EXPECT_EQ(filtered, (std::vector<std::string>{"4100", "4200", "4300"}));
  EXPECT_EQ(caption, "Reset");
  EXPECT_EQ(installedFiltered, (std::vector<std::string>{"4300", "4100", "4200"}));
  EXPECT_EQ(afterReset, (std::vector<std::string>{"4000", "4100", "4200", "4300"}));
  EXPECT_EQ(resetCaption, "Chart from Lat/Long");
  EXPECT_EQ(listAfterReset, "Whole Catalogue");
  EXPECT_EQ(actionAfterReset, "All Charts");
  EXPECT_TRUE(nowhere.empty());
  EXPECT_FALSE(ChartManager::S().positionFilter) << "cleared when the window closes";
}

TEST_F(ChartManagerTest, AskChartPositionGivesSecondsOfArcOrNothing) {
  // Longitude comes first in the initialiser, so p.lon is 1. The value must survive a cancelled
  // dialog unchanged.
  GeoPosition p{1, 2};
  OnPositionDialog({{"", ""}});
  EXPECT_FALSE(ChartManager::AskChartPosition(p));
  EXPECT_EQ(p.lon, 1);
  OnPositionDialog({{"50 30.0 N", "1 15.0 W"}});
  ASSERT_TRUE(ChartManager::AskChartPosition(p));
  // 50 degrees 30 minutes is 50.5 degrees, or 181800 seconds; 1 degree 15 minutes west gives
  // -4500, since west is negative.
  EXPECT_DOUBLE_EQ(p.lat, 50.5 * 3600);
  EXPECT_DOUBLE_EQ(p.lon, -1.25 * 3600);
}

// Removal on real chart folders: each case sets the option and the answer
// and looks at the folders, charts.dat and what was shown.
TEST_F(ChartManagerTest, RemoveDeletesTheChosenChartsAfterAskingAndMarksThem) {
  // A single chart is removed with no closing message, so the question stays last. Removing
  // several ends with a summary. The single CD case expects all three charts gone, including 4300
  // with its own CD identifier.
  struct Case {
    const char* name;
    int option;
    std::string select;  // the row chosen for Single Chart
    int answer;          // to the question, 0: none asked
    std::vector<std::string> gone, kept;
    std::string lastMessage;
  } cases[] = {
      {"single", 0, "4200", Mb::Yes, {"4200"}, {"4100", "4300"}, "Remove chart 4200 from your hard drive?"},
      {"no", 0, "4200", Mb::No, {}, {"4100", "4200", "4300"}, "Remove chart 4200 from your hard drive?"},
      {"single cd", 1, "", Mb::Yes, {"4100", "4200", "4300"}, {}, "All specified charts removed."},
      {"all", 2, "", Mb::Yes, {"4100", "4200", "4300"}, {}, "All specified charts removed."},
      {"all, no", 2, "", Mb::No, {}, {"4100", "4200", "4300"}, "Remove the 3 installed charts of this list from your hard drive?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case removes files, so state, messages and the whole chart folder are made anew. Dat
    // lies inside that folder and has to be created again before WriteKitSet writes charts.dat
    // there.
    ChartManager::Reset();
    ChartSet::Reset();
    Prompter().Clear();
    fs::remove_all(Globals::S().ChartFolder);
    Globals::S().ChartDatFolder = MakeDir("charts/Dat");
    WriteKitSet();
    // A file beside 4300's chart folder keeps its group folder.
    WriteFile("charts/raschts/043/keep.txt", "x");
    int optionAfter = -1;
    OnManager([&](FrmChartManager& form) {
      form.ComboActions()->setCurrentIndex(c.option);
      if (!c.select.empty()) {
        const auto rows = Rows();
        // The position found counts from 0 and the grid from 1: 4200 is at index 2 of 4300, 4100,
        // 4200 and so in row 3.
        ChartManager::S().grid.Selected(int(std::find(rows.begin(), rows.end(), c.select) - rows.begin()) + 1);
      }
      // Queued just before the click, so the answer is there for the removal question and nothing
      // during opening can take it.
      Prompter().QueueMsgBox(c.answer);
      Click(form, "ComRemove");
      optionAfter = form.ComboActions()->currentIndex();
    });
    ChartManager::ShowChartManager();
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), c.lastMessage);
    for (const std::string& n : c.gone) EXPECT_FALSE(fs::exists(ChartFolder(n))) << n;
    for (const std::string& n : c.kept) EXPECT_TRUE(fs::exists(ChartFolder(n) / (n + ".HDR"))) << n;
    // 4100 is the sole chart in group 041, so that folder must exist exactly when the chart was
    // kept.
    EXPECT_EQ(fs::exists(Globals::S().ChartFolder / "raschts" / "041"),
              std::count(c.kept.begin(), c.kept.end(), "4100") > 0)
        << "the group folder goes with its last chart";
    EXPECT_TRUE(fs::exists(Globals::S().ChartFolder / "raschts" / "043" / "keep.txt"));
    const std::string dat = Platform::Fs::ReadAll(Dat("charts.dat"));
    // The opening quote and the padding space tie the search to the number field; the title "Kit
    // chart 4200" would otherwise match as well.
    for (const std::string& n : c.gone) EXPECT_EQ(dat.find("\"" + n + " "), std::string::npos) << n;
    for (const std::string& n : c.kept) EXPECT_NE(dat.find("\"" + n + " "), std::string::npos) << n;
    if (c.option != 0 && c.answer == Mb::Yes) {
      EXPECT_EQ(Prompter().Last().title, "Remove");
      EXPECT_EQ(optionAfter, 0) << "back to Single Chart";
    }
  }
}

TEST_F(ChartManagerTest, RemoveSparesForeignFilesTheOpenChartAndPathsOutsideTheFolder) {
  WriteKitSet();
  // 4200: a foreign file keeps its folder; 4100's folder is missing; a
  // crafted number from charts.dat must not reach outside the chart folder.
  WriteFile("charts/raschts/042/4200/notes.txt", "keep");
  WriteFile("charts/raschts/042/4200/4200.P00", "x");
  WriteFile("charts/raschts/042/4200/ReadMe.CDV", "x");
  fs::remove_all(ChartFolder("4100"));
  // This folder lies beside the chart folder, where the relative number added to charts.dat would
  // lead. Its file must come through unchanged.
  const fs::path outside = MakeDir("ab");
  WriteFile("ab/ab.HDR", "precious");
  // The number is exactly eight characters long, so it fills the field like a proper one and the
  // line itself reads without error.
  Platform::Fs::AtomicWrite(Dat("charts.dat"), Platform::Fs::ReadAll(Dat("charts.dat")) +
                                                   "\"GB\",\"..\\..\\ab\",\"Crafted\",\"1:1\",-1\r\n");
  // 4300 is open in the main window.
  Chart::NewChart("4300    ");
  ASSERT_EQ(Chart::GetChartNumber(), "4300");

  OnManager([&](FrmChartManager& form) {
    form.ComboActions()->setCurrentIndex(ChartManager::kAllCharts);
    Prompter().QueueMsgBox(Mb::Yes);
    Click(form, "ComRemove");
  });
  ChartManager::ShowChartManager();
  EXPECT_TRUE(fs::exists(ChartFolder("4200") / "notes.txt"));
  EXPECT_FALSE(fs::exists(ChartFolder("4200") / "4200.HDR"));
  EXPECT_FALSE(fs::exists(ChartFolder("4200") / "4200.P00"));
  EXPECT_FALSE(fs::exists(ChartFolder("4200") / "ReadMe.CDV"));
  EXPECT_TRUE(fs::exists(ChartFolder("4300") / "4300.HDR")) << "the open chart stays";
  EXPECT_EQ(Platform::Fs::ReadAll(outside / "ab.HDR"), "precious");
  const auto shown = Shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Chart 4300 is open in the chart window and has not been removed."),
            shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "\"..\\..\\ab\" is not a valid chart number: nothing has been removed for it."),
            shown.end());
  // 4200 leaves the list too, although its folder stays on account of the foreign file. The two
  // charts that were refused keep their lines.
  EXPECT_EQ(Platform::Fs::ReadAll(Dat("charts.dat")),
            "\"GB\",\"4300    \",\"Kit chart 4300\",\"1:25000\",-1\r\n"
            "\"GB\",\"..\\..\\ab\",\"Crafted\",\"1:1\",-1\r\n")
      << "4100 is marked although its folder was missing";
}

TEST_F(ChartManagerTest, RemoveAndOpenOnAnEmptyListSayNoChartIsSelected) {
  // No charts.dat is written here, so the list is empty and both buttons must stop at the same
  // message.
  for (const char* button : {"ComRemove", "ComOpen"}) {
    Prompter().Clear();
    OnManager([&](FrmChartManager& form) { Click(form, button); });
    ChartManager::ShowChartManager();
    EXPECT_EQ(Shown(), std::vector<std::string>{"There is no chart selected"}) << button;
    EXPECT_EQ(Prompter().Last().flags, Mb::Exclamation);
  }
}

TEST_F(ChartManagerTest, OpenRefusesSeveralChartsAndChartsNotInstalledAndOpensAnInstalledOne) {
  WriteKitSet();
  Registry::WriteSetting(Registry::Setting::ChartManList, "Whole Catalogue");
  Prompter().QueueMsgBox(Mb::Yes);
  int optionAfter = -1;
  // Starts as true, so the false expected at the end can only come from the action having run
  // through to the last click.
  bool filterAfterOpen = true;
  OnManager([&](FrmChartManager& form) {
    // With an action for several charts chosen, Open refuses and sets the option back to Single
    // Chart; the next click can then concern one row.
    form.ComboActions()->setCurrentIndex(ChartManager::kSingleCd);
    Click(form, "ComOpen");
    optionAfter = form.ComboActions()->currentIndex();
    ChartManager::S().grid.Selected(1);  // 4000
    Click(form, "ComOpen");
    OnPositionDialog({{"50 00.0 N", "1 00.0 W"}});
    form.ComSelectFromLL()->click();
    // The filter has dropped 4000, so the rows are now 4100, 4200, 4300 and row 2 is 4200. Without
    // the filter the same row would be 4100.
    ChartManager::S().grid.Selected(2);  // 4200
    Click(form, "ComOpen");
    // Read inside the action, straight after the click: opening the chart has already cleared the
    // filter.
    filterAfterOpen = ChartManager::S().positionFilter;
  });
  ChartManager::ShowChartManager();
  const auto shown = Shown();
  // The catalogue question and the two refusals; opening 4200 adds no message.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1], "It is not possible to open multiple charts.");
  EXPECT_EQ(optionAfter, 0);
  EXPECT_EQ(shown[2], "Chart 4000 is not installed on your system.");
  EXPECT_EQ(Chart::GetChartNumber(), "4200");
  EXPECT_FALSE(filterAfterOpen);
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::ChartManList), "Whole Catalogue");
}

TEST_F(ChartManagerTest, NewUpdateCdRebuildsTheListOnlyWhenInformationWasInstalled) {
  WriteKitSet();
  int16_t answer = 0;
  int calls = 0;
  // The answer is captured by reference, so the test can change it between the two menu clicks: 0
  // means nothing was installed, -1 that something was.
  ChartManagerCommands::H().InstallUpdateInfo = [&] {
    ++calls;
    // The update information installed adds 4000 to the installed charts.
    if (answer == -1) ChartSet::S().ChartSetList.push_back({"GB", "4000    ", "", "", -1});
    return answer;
  };
  std::vector<std::vector<std::string>> seen;
  OnManager([&](FrmChartManager& form) {
    form.MUpdate()->trigger();
    seen.push_back(Rows());
    answer = -1;
    form.MUpdate()->trigger();
    seen.push_back(Rows());
  });
  ChartManager::ShowChartManager();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seen[0], (std::vector<std::string>{"4300", "4100", "4200"}));
  // The new entry was added at the end, so its place at the top shows that the list was rebuilt
  // and sorted. After the 0 the rows had kept their file order.
  EXPECT_EQ(seen[1], (std::vector<std::string>{"4000", "4100", "4200", "4300"})) << "charts.dat rebuilt, sorted";
}

// The zoom-to-chart window on the real chart lists: its option follows the
// manager's, an unknown caption chooses the installed charts, its choice is
// stored by every way of closing, and "Whole Catalogue" asks once.
TEST_F(ChartManagerTest, TheZoomWindowSharesTheListOptionWithTheManager) {
  WriteKitSet();
  PositionRecord where;
  where.wgs84 = kCentre;
  // Between them the cases close the window by Cancel, Escape, the close box and Open, since each
  // way has to store the choice.
  struct Case {
    const char* stored;
    const char* choose;  // nullptr: keep
    const char* closeBy;
    const char* option;
    const char* storedAfter;
  } cases[] = {
      {"Charts of last week", nullptr, "ComCancel", "Installed Charts", "Installed Charts"},
      {"Installed Charts", "Whole Catalogue", "Escape", "Installed Charts", "Whole Catalogue"},
      {"Whole Catalogue", "Installed Charts", "close", "Whole Catalogue", "Installed Charts"},
      {"Installed Charts", "Whole Catalogue", "ComOpen", "Installed Charts", "Whole Catalogue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closeBy);
    Registry::WriteSetting(Registry::Setting::ChartManList, c.stored);
    const bool storedWhole = std::string(c.stored) == "Whole Catalogue";
    const bool whole = storedWhole || (c.choose && std::string(c.choose) == "Whole Catalogue");
    if (storedWhole) Prompter().QueueMsgBox(Mb::No);  // asked while the window is prepared
    // Taken before the window opens, because earlier cases and the manager at the end of each case
    // have asked as well.
    const auto asked = Asked();
    std::string option;
    std::vector<std::string> rows;
    Prompter().QueueForm([&](QDialog* d) {
      auto* form = dynamic_cast<Zooming::FrmZoomToChart*>(d);
      option = form->ComboList()->currentText().toStdString();
      for (int r = 1; r <= Zooming::S().grid.Rows(); ++r) rows.push_back(ChartFields::Trim(Zooming::S().grid.Item(1, r)));
      if (c.choose) {
        const int k = form->ComboList()->findText(QString::fromLatin1(c.choose));
        form->ComboList()->setCurrentIndex(k);
        // Qt sends activated for a choice made by the user and not for setCurrentIndex, so it is
        // sent by hand.
        emit form->ComboList()->activated(k);
      }
      const std::string by = c.closeBy;
      if (by == "Escape") form->reject();
      else if (by == "close") form->close();
      else form->findChild<QPushButton*>(QString::fromStdString(by))->click();
      return 0;
    });
    if (whole && !storedWhole) Prompter().QueueMsgBox(Mb::No);  // asked in the window
    Zooming::ZoomToChart(where);
    // One question is expected whether the whole catalogue was stored beforehand or chosen in the
    // window, and none when it was not involved.
    EXPECT_EQ(Asked() - asked, whole ? 1 : 0)
        << "declined once, no chart is asked for again";
    EXPECT_EQ(option, c.option);
    if (option == "Installed Charts") {
      EXPECT_EQ(rows.size(), 3u);
    }
    EXPECT_EQ(Registry::ReadSetting(Registry::Setting::ChartManList), c.storedAfter);
    // The manager opens on what the zoom window stored.
    if (std::string(c.storedAfter) == "Whole Catalogue") Prompter().QueueMsgBox(Mb::No);
    OnManager([&](FrmChartManager& form) { option = form.ComboList()->currentText().toStdString(); });
    ChartManager::ShowChartManager();
    EXPECT_EQ(option, c.storedAfter);
  }
}

TEST_F(ChartManagerTest, TheZoomWindowsScrollBarDrawsNothingWhileHidden) {
  // The list is prepared before the window is created, and the rows are filled in below so that
  // there is something to draw.
  Zooming::InitZoomToChartList();
  Zooming::FrmZoomToChart form;
  Common::cListBox& grid = Zooming::S().grid;
  for (int r = 1; r <= 30; ++r) grid.Item(1, r, std::to_string(r));
  form.VScroll1()->setMaximum(30);
  QImage& image = form.PicZoomToChart()->Image();
  // The fill serves as a marker: a pixel that is no longer magenta shows that the list has been
  // drawn over it.
  image.fill(Qt::magenta);
  form.VScroll1()->setValue(5);
  EXPECT_EQ(form.PicZoomToChart()->Image().pixelColor(40, 40), QColor(Qt::magenta)) << "hidden: not drawn";
  form.SetShown(true);
  // The value must differ from the 5 set before, because a scroll bar sends no change signal when
  // its value stays the same.
  form.VScroll1()->setValue(6);
  EXPECT_NE(form.PicZoomToChart()->Image().pixelColor(40, 40), QColor(Qt::magenta)) << "shown: drawn";
}

}  // namespace
