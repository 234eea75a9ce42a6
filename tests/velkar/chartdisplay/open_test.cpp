// Opening a chart: the demo chart through every step, the weekly catalogue
// of ReadMe.CDV, and the state each failure leaves.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <map>

#include "chartdisplay_env.h"
#include "oravel/binding/oravel_binding.h"
#include "platform/vbnum.h"
#include "velkar/foundation/tables.h"

namespace {

// Records what the chart opening asks of the main window and the vessel.
struct RecordingMainWindow {
  std::vector<std::string> caption;
  // Looking up a panel that was never set gives an empty string and adds the entry, so a missing
  // call shows up as a wrong text and not as a crash.
  std::map<int, std::string> panels;
  std::vector<int16_t> warnings;
  // Scrolling, reloading, reprojecting and the toolbar share this one list, so a test can check
  // their order against each other. Captions, panels and warnings have their own records, and
  // their place in that order is not kept.
  std::vector<std::string> calls;
  // The demo chart test expects the reload at 400,300, which is half of this picture size.
  int width = 800, height = 600;
  // The hooks capture this object, so it must outlive any call made through them. Installing does
  // not empty the records: a test that sets up again within its body has to clear what it
  // compares.
  void Install() {
    auto& h = MainWindowServices::H();
    h.SetCaption = [this](const std::string& t) { caption.push_back(t); };
    h.SetStatusPanel = [this](int p, const std::string& t) { panels[p] = t; };
    h.ShowChartWarning = [this](int16_t c) { warnings.push_back(c); };
    h.ChartPictureSize = [this](int& w, int& ht) { w = width, ht = height; };
    h.SetScrollValues = [this](int x, int y) { calls.push_back("scroll " + std::to_string(x) + "," + std::to_string(y)); };
    h.ReloadChart = [this](int32_t x, int32_t y) {
      calls.push_back("reload " + std::to_string(x) + "," + std::to_string(y));
    };
    h.ReprojectAllObjects = [this] { calls.push_back("reproject"); };
    h.EnableToolbarButtons = [this] { calls.push_back("toolbar"); };
  }
};

class OpenTest : public ChartDisplayEnv {
 protected:
  // The recording hooks go in after the base set-up, so they are the ones in force when a test
  // opens a chart.
  void SetUp() override {
    ChartDisplayEnv::SetUp();
    m_window.Install();
  }
  // Charts 4000 (three plans) and 4100 (plan 0 a frame) with their catalogue.
  void WriteTwoCharts(const std::function<void(ChartKit::ChartDescription&)>& changeSecond = nullptr,
                      const std::string& subFolder = "") {
    ChartKit::ChartDescription a = ThreePlanChart("4000");
    // Only chart 4000 gets a notice. Finding it in the header after opening shows that the chart's
    // catalogue entry was read.
    a.notices = {"202600101"};
    ChartKit::ChartDescription b = ThreePlanChart("4100");
    b.firstPlanIsFrame = true;
    // The change has to come before both Write and WriteCatalogue, because it may concern the
    // files on disk (a fault) or the catalogue entry (a raster check value).
    if (changeSecond) changeSecond(b);
    m_a = Write(a);
    m_b = Write(b);
    ChartKit::CatalogueOptions options;
    // Empty puts the catalogue in its installed place; a name such as "26_50" puts it in a weekly
    // sub-folder.
    options.subFolder = subFolder;
    ChartKit::WriteCatalogue({{a, m_a}, {b, m_b}}, Root(), options);
  }
  RecordingMainWindow m_window;
  // Filled by WriteTwoCharts, so a weekly marker can be written to m_a.folder only after that
  // call.
  ChartKit::WrittenChart m_a, m_b;
};

TEST_F(OpenTest, OpensTheDemoChart) {
  ChartKit::WriteDemo(Root());
  const ChartKit::ChartDescription demo = ChartKit::DemoChart();
  // The number is passed padded to eight characters. GetChartNumber answers it trimmed, while the
  // caption and the stored setting keep the padding.
  Chart::NewChart("4000    ");
  ASSERT_FALSE(Chart::IsNoChart()) << (Prompter().Records().empty() ? "" : Prompter().Last().text);
  EXPECT_TRUE(Chart::IsLoResChart());
  EXPECT_EQ(Chart::GetChartNumber(), "4000");
  EXPECT_EQ(Chart::GetChartCountry(), "GB");
  EXPECT_EQ(Chart::GetChartIssueDate(), demo.fileIssueDate);
  EXPECT_EQ(Chart::GetPixelSize(), 128);
  EXPECT_EQ(Chart::GetLastPlan(), static_cast<int16_t>(demo.plans.size() - 1));
  // At pixel size 128 the zoom factor is 1, so the low-resolution raster's scale is the multiplier
  // over the divisor alone.
  EXPECT_FLOAT_EQ(Chart::GetChartPixelScale(),
                  static_cast<float>(demo.lowResMultiplier) / static_cast<float>(demo.lowResDivisor));
  EXPECT_EQ(ChartCat::GetChartCatSubFolder(), "");  // the chart CD's marker is no weekly issue

  const ChartKit::PlanDescription& main = demo.plans[0];
  // The padded number and the single blank after it leave five blanks between "4000" and the
  // title.
  std::string expected = "Kestavo " + Globals::S().ProgramTitle + std::string(10, ' ') + "GB" + "4000    " +
                         " " + main.title + "    Scale 1:" + std::to_string(main.scale) + "    Datum: " +
                         Tables::HorizontalDatumName(main.horizontalDatum);
  ASSERT_EQ(m_window.caption.size(), 1u);
  EXPECT_EQ(m_window.caption[0], expected);
  EXPECT_EQ(m_window.panels[4], Tables::DepthUnitsName(main.depthUnits));
  EXPECT_EQ(m_window.warnings.front(), 0);
  // Comparing the whole list fixes the order and also shows that none of these calls is made
  // twice.
  EXPECT_EQ(m_window.calls, (std::vector<std::string>{"reproject", "scroll 0,0", "reload 400,300", "toolbar"}));
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::LastChartNumber), "4000    ");

  // Every plan's outline is placed on the chart by the engine.
  const auto outline = Chart::GetPlanOutline(1);
  // The first corner is used below, so an empty outline has to end the test here.
  ASSERT_FALSE(outline.empty());
  OravelChartPixelPoint pixel{};
  // The leading 0 asks for chart datum and the 1 is the plan. The engine's position is filled with
  // longitude first.
  Oravel::GetPixelPt(0, 1, OravelGeoPosition{outline[0].pos.lon, outline[0].pos.lat}, pixel);
  EXPECT_EQ(outline[0].pixel.x, pixel.x);
  EXPECT_EQ(outline[0].pixel.y, pixel.y);
  // Five pixels right of and below the corner some plan must be found; -1 would mean none. Which
  // plan it is does not matter here.
  EXPECT_EQ(Chart::FindPlanAtChartPt({outline[0].pixel.x + 5, outline[0].pixel.y + 5}) >= 0, true);
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(OpenTest, PixelScaleFollowsTheLoadedRaster) {
  // No chart is opened: the test writes the state the scale is computed from. 8 over 2 gives a
  // low-resolution ratio of 4.
  Chart::S().header.lowResMultiplier = 8;
  Chart::S().header.lowResDivisor = 2;
  struct Case {
    const char* raster;
    int16_t pixelSize;
    float scale;
  } cases[] = {{"a.CHR", 128, 1.0F}, {"a.CHR", 256, 0.5F}, {"a.CHR", 32, 4.0F},
               {"a.LOR", 128, 4.0F}, {"a.lor", 64, 8.0F},  {"a.LOR", 512, 1.0F}};
  // The scale is 128 over the pixel size, times the ratio 4 for a low-resolution raster. "a.CHR"
  // at 32 gives 128 / 32 = 4, and "a.LOR" at 512 gives 0.25 * 4 = 1. The lower-case "a.lor" counts
  // as low resolution too: 2 * 4 = 8.
  for (const Case& c : cases) {
    Chart::S().rasterPath = c.raster;
    Chart::S().pixelSize = c.pixelSize;
    EXPECT_FLOAT_EQ(Chart::GetChartPixelScale(), c.scale) << c.raster << " " << c.pixelSize;
  }
  // The ratio does not follow the zoom: it is still 4 with the pixel size left at 512.
  EXPECT_FLOAT_EQ(Chart::GetLowResRatio(), 4.0F);
}

TEST_F(OpenTest, FramePlanCarriesTheTitleWithoutTheWgs84Warning) {
  WriteTwoCharts();
  Chart::NewChart("4100");
  ASSERT_FALSE(Chart::IsNoChart());
  EXPECT_EQ(Chart::GetFirstPlan(), 1);
  // at(0) throws if no caption was set, so the test fails instead of reading past the end.
  EXPECT_NE(m_window.caption.at(0).find(" Kit chart of three plans"), std::string::npos);
  EXPECT_EQ(m_window.warnings, std::vector<int16_t>{0});
  // The plan already shown: nothing changes, not even the banners.
  Chart::SetCaptionPlan(-1);
  EXPECT_EQ(m_window.warnings.size(), 1u);
  // Plan 2 of the kit chart has no shift: the WGS84 warning.
  Chart::SetCaptionPlan(2);
  // The first 0 comes from the opening, then the change to plan 2 gives 0 again followed by 1.
  EXPECT_EQ(m_window.warnings, (std::vector<int16_t>{0, 0, 1}));
  EXPECT_EQ(Chart::GetCaptionPlan(), 2);
  EXPECT_EQ(Chart::S().header.notices.size(), 0u);
}

TEST_F(OpenTest, QuickCheckFailureOpensOutOfDate) {
  // The value set here disagrees with the raster, yet the mismatch does not refuse the chart: it
  // opens, is marked out of date and shows warning 5 after the 0.
  WriteTwoCharts([](auto& b) { b.catalogueRasterCheck = "12345678"; });
  Chart::NewChart("4100");
  ASSERT_FALSE(Chart::IsNoChart());
  EXPECT_TRUE(Chart::S().header.outOfDate);
  EXPECT_EQ(m_window.warnings, (std::vector<int16_t>{0, 5}));
}

TEST_F(OpenTest, WeeklyIssueChoosesTheCatalogueSubFolder) {
  WriteTwoCharts(nullptr, "26_50");
  // The marker takes the week before the year, while the folder name has the year first: week 50
  // of 26 becomes "26_50".
  ChartKit::WriteWeeklyMarker(m_a.folder, 50, 26, "20261210");
  Chart::NewChart("4000");
  ASSERT_FALSE(Chart::IsNoChart());
  EXPECT_EQ(ChartCat::GetChartCatSubFolder(), "26_50\\");
  EXPECT_EQ(Chart::S().header.notices, std::vector<std::string>{"202600101"});
}

// A chart updated from a weekly CD whose catalogue replaced the installed
// one (no weekly sub-folder) is found in that catalogue.
TEST_F(OpenTest, WeeklyIssueWithoutItsSubFolderUsesTheInstalledCatalogue) {
  WriteTwoCharts();
  // The marker is the same as for a weekly sub-folder, but no folder "26_50" exists, so the
  // sub-folder name must come out empty again.
  ChartKit::WriteWeeklyMarker(m_a.folder, 50, 26, "20261210");
  Chart::NewChart("4000");
  ASSERT_FALSE(Chart::IsNoChart()) << (Prompter().Records().empty() ? "" : Prompter().Last().text);
  EXPECT_EQ(ChartCat::GetChartCatSubFolder(), "");
  EXPECT_EQ(Chart::S().header.notices, std::vector<std::string>{"202600101"});
}

TEST_F(OpenTest, VesselInAPlanCentresTheFirstView) {
  WriteTwoCharts();
  VesselServices::H().IsVesselActive = [] { return true; };
  // Plans 1 and 2 both hold the vessel and the lower one decides the view. Plan 2's pixel would
  // have given 400 / 4 = 100 and 300 / 4 = 75.
  VesselServices::H().GetVesselPosition = [] {
    PositionRecord r;
    r.inside = {false, true, true};
    r.pixels = {{0, 0}, {100, 60}, {400, 300}};
    return r;
  };
  // The reload is the third call, after the reprojection and the scroll values.
  Chart::NewChart("4000");
  // Plan 1 holds it: its pixel over the overview's scale of 4.
  EXPECT_EQ(m_window.calls.at(2), "reload 25,15");
}

// Each case opens chart 4000 successfully and then fails to open another, so what is checked is
// how much of the first chart survives.
TEST_F(OpenTest, FailuresLeaveTheDefinedState) {
  struct Case {
    const char* name;
    std::function<void(ChartKit::ChartDescription&)> change;
    std::string number;
    // Replies queued for the message boxes, used in the case where the user is asked about a wrong
    // date.
    std::vector<int> answers;
    // Empty leaves the text unchecked, but a message must still have been shown.
    std::string message;  // the start of the last message
    bool stillOpen;       // the previous chart stays the open chart
  };
  const std::vector<Case> cases = {
      {"no header", [](auto&) {}, "4300", {}, "Cannot find ", true},
      {"invalid number", [](auto&) {}, "../4000", {}, "Cannot find ", true},
      {"header file missing", [](auto& b) { b.faults.push_back(ChartKit::FileFault::Remove("HDR")); },
       "4100", {}, "Cannot find ", true},
      {"not in the catalogue", [](auto&) {}, "4200", {}, "There is no record of chart 4200", true},
      {"file missing", [](auto& b) { b.faults.push_back(ChartKit::FileFault::Remove("P02")); }, "4100", {},
       "", true},
      {"wrong date refused", [](auto& b) { b.issueDateOverride = {{"N01", "20250101"}}; }, "4100",
       {Platform::Mb::No}, "", true},
      {"plan file unreadable", [](auto& b) { b.faults.push_back(ChartKit::FileFault::Corrupt("P01", 40, false, 0x11)); },
       "4100", {}, "Error in 'ReadPlanFiles'", true},
      {"engine refuses", [](auto& b) { b.faults.push_back(ChartKit::FileFault::Truncate("LOI", 4)); }, "4100",
       {}, "Chart 4100 could not be opened.", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The framework has already set the fixture up once, so each round tears down first. The last
    // round stays set up for the framework's own tear-down.
    TearDown();
    SetUp();
    WriteTwoCharts(k.change);
    if (k.number == "4200") Write(ThreePlanChart("4200"));  // on disk, not in the catalogue
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
    // Counted while 4000 is open, to show later that a failed opening left its notes alone.
    const size_t notes = ChartNotes::S().notes.size();
    // From here on the records hold only what the failing opening does.
    Prompter().Clear();
    m_window.calls.clear();
    for (int a : k.answers) Prompter().QueueMsgBox(a);
    Chart::NewChart(k.number);
    ASSERT_FALSE(Prompter().Records().empty());
    if (!k.message.empty()) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(Prompter().Last().text.rfind(k.message, 0), 0u) << Prompter().Last().text;
    }
    // A failed opening must stop before the view is touched: no reprojection, scrolling, reload or
    // toolbar call.
    EXPECT_TRUE(m_window.calls.empty());
    // The setting still names the last chart that opened, even in the case where that chart is no
    // longer open.
    EXPECT_EQ(Registry::ReadSetting(Registry::Setting::LastChartNumber), "4000");
    if (k.stillOpen) {
      EXPECT_EQ(Chart::GetChartNumber(), "4000");
      EXPECT_EQ(ChartNotes::S().notes.size(), notes);
    } else {
      // The engine has let go of 4000: the program no longer names it.
      EXPECT_TRUE(Chart::IsNoChart());
      EXPECT_TRUE(ChartNotes::S().notes.empty());
      EXPECT_EQ(Chart::GetChartNumber(), "");
    }
    // A wait cursor left behind by an early exit would show here.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

}  // namespace
