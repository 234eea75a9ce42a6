// The full redraw with recording drawers: the fixed order, the switches and
// menu items that gate drawers, the stretch mode, re-entry and failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <algorithm>

#include "chartdisplay_env.h"
#include "oravel/draw_target.h"
#include "platform/errors.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"

namespace {

// Every drawer is replaced by one that adds its name to a single list, so a test compares a whole
// redraw with the expected sequence. No chart files and no real drawing are involved.
class RedrawTest : public ChartDisplayEnv {
 protected:
  void SetUp() override {
    ChartDisplayEnv::SetUp();
    // Both resets come before Install, since resetting the services afterwards would take the
    // recording hooks out again.
    ResetDisplayServices();
    ChartDisplay::Reset();
    // An open chart as the redraw sees it; the raster drawer records too.
    Chart::S().rasterPath = "chart.LOR";
    Chart::S().pixelSize = 128;
    // Two different numbers, so that swapped coordinates would show in the recorded "chart
    // 321,123".
    Chart::S().centreX = 321;
    Chart::S().centreY = 123;
    Install();
  }
  void TearDown() override {
    // The hooks capture this fixture, so they must be gone before it is destroyed.
    ResetDisplayServices();
    ChartDisplay::Reset();
    ChartDisplayEnv::TearDown();
  }

  // The name is recorded before the action runs, so a drawer that throws still appears in the
  // list. A drawer handed another device context than the fixture's gets a marked name and fails
  // the comparison.
  DrawHook Rec(const std::string& name) {
    return [this, name](OravelDc* dc) {
      calls.push_back(dc == &m_dc ? name : name + " (other dc)");
      if (name == m_inside) m_action();
    };
  }
  void Install() {
    auto& v = ChartViewServices::H();
    v.PictureDc = [this] {
      ++dcReads;
      return &m_dc;
    };
    v.RefreshPicture = [this] { calls.push_back("refresh"); };
    // The raster drawer and the refresh do not go through Rec, so During cannot act inside them.
    v.RedrawChart = [this](OravelDc*, const OravelDisplayPoint& c, int16_t mode) {
      calls.push_back("chart " + std::to_string(c.x) + "," + std::to_string(c.y) + " mode " +
                      std::to_string(mode));
    };
    // The switches are read at the time of the call, so a test can change them between redraws
    // without installing again.
    v.GetFeatureSwitches = [this] { return switches; };
    WaypointServices::H().DrawWayPoints = Rec("waypoints");
    WaypointServices::H().DrawBoundaries = Rec("boundaries");
    RouteServices::H().DrawRoutes = Rec("routes");
    FileOverlayServices::H().DrawSeafishData = Rec("seafish");
    FileOverlayServices::H().DrawGDD = Rec("gdd");
    FileOverlayServices::H().DrawCoastData = Rec("coast");
    FileOverlayServices::H().DrawTervikData = Rec("tervik");
    FileOverlayServices::H().IsSeafishDisplayChecked = [this] { return seafish; };
    FileOverlayServices::H().IsTervikDisplayChecked = [this] { return tervik; };
    DividerServices::H().DrawDividers = Rec("dividers");
    VesselViewServices::H().DrawAnchorAlarm = Rec("anchor");
    VesselViewServices::H().DrawVessel = Rec("vessel");
    VesselViewServices::H().DrawManOverboard = Rec("mob");
    VesselViewServices::H().GetTrackDisplay = [this] { return trackDisplay; };
    LogbookServices::H().DrawTracks = Rec("tracks");
    TargetServices::H().DrawAllARPATargets = Rec("arpa");
    TargetServices::H().DrawAllAisTargets = Rec("ais");
    TargetServices::H().DrawAllTargets = Rec("tracked");
    TargetServices::H().DrawAllDDETargets = Rec("dde");
    PassageServices::H().DrawTideStreams = Rec("streams");
    PassageServices::H().DrawPassage = Rec("passage");
  }

 public:
  // Runs `action` from inside the named drawer.
  void During(const std::string& drawer, std::function<void()> action) {
    m_inside = drawer;
    m_action = std::move(action);
  }

  // Only its address matters: the recording drawers compare the pointer and never draw.
  OravelDc m_dc{};
  std::vector<std::string> calls;
  int dcReads = 0;
  ChartViewServices::FeatureSwitches switches{true, true, true, true};
  bool seafish = true, tervik = true;
  // -1 is the Visual Basic True. The tracks are drawn for this value, but not for 0 or 1.
  int16_t trackDisplay = -1;
  std::string m_inside;
  std::function<void()> m_action;
};

// The picture is refreshed twice, once after the GDD layer and once at the end. Switching a drawer
// off removes only its own entry, never a refresh.
const std::vector<std::string> kEverything = {
    "chart 321,123 mode 3", "waypoints", "routes", "boundaries", "seafish", "gdd", "refresh",
    "dividers", "anchor", "tracks", "vessel", "mob", "arpa", "ais", "tracked", "dde",
    "coast", "streams", "passage", "tervik", "refresh"};

// The list is taken by value, so the shared expected sequence stays whole for the next case.
std::vector<std::string> Without(std::vector<std::string> names, const std::vector<std::string>& gone) {
  for (const std::string& g : gone) std::erase(names, g);
  return names;
}

TEST_F(RedrawTest, DrawsEveryLayerInItsOrder) {
  ChartDisplay::RedrawChartView();
  EXPECT_EQ(calls, kEverything);
  // The dc is read at the start and again for Seafish, GDD and Tervik.
  EXPECT_EQ(dcReads, 4);
  EXPECT_FALSE(ChartDisplay::IsRedrawing());
}

TEST_F(RedrawTest, SwitchesAndMenuItemsGateTheirDrawers) {
  struct Case {
    const char* name;
    std::function<void(RedrawTest&)> set;
    std::vector<std::string> gone;
  };
  const std::vector<Case> cases = {
      {"ARPA off, AIS on", [](RedrawTest& t) { t.switches.arpa = false; }, {"arpa"}},
      {"AIS off", [](RedrawTest& t) { t.switches.ais = false; }, {"ais"}},
      {"tracking and DDE off",
       [](RedrawTest& t) {
         t.switches.tracking = false;
         t.switches.dde = false;
       },
       {"tracked", "dde"}},
      {"track display 0", [](RedrawTest& t) { t.trackDisplay = 0; }, {"tracks"}},
      {"track display 1 is not true", [](RedrawTest& t) { t.trackDisplay = 1; }, {"tracks"}},
      {"Seafish unchecked", [](RedrawTest& t) { t.seafish = false; }, {"seafish"}},
      {"Tervik unchecked", [](RedrawTest& t) { t.tervik = false; }, {"tervik"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    calls.clear();
    // Each case only switches things off, so everything is switched on again first and no case
    // inherits from the one before.
    switches = {true, true, true, true};
    seafish = tervik = true;
    trackDisplay = -1;
    k.set(*this);
    ChartDisplay::RedrawChartView();
    EXPECT_EQ(calls, Without(kEverything, k.gone));
  }
}

TEST_F(RedrawTest, StretchModeFollowsThePixelSize) {
  // Of these sizes only 32 gives mode 1; the other four give mode 3.
  for (int16_t size : {32, 64, 128, 256, 512}) {
    calls.clear();
    Chart::S().pixelSize = size;
    ChartDisplay::RedrawChartView();
    // An empty list would make front() undefined, so the test stops here if nothing was drawn.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), std::string("chart 321,123 mode ") + (size == 32 ? "1" : "3")) << size;
  }
}

TEST_F(RedrawTest, NothingWithoutAChart) {
  Chart::S().rasterPath.clear();
  ChartDisplay::RedrawChartView();
  EXPECT_TRUE(calls.empty());
  // The check for a chart comes before anything else: not even the device context is asked for.
  EXPECT_EQ(dcReads, 0);
}

TEST_F(RedrawTest, RedrawAskedForDuringARedrawIsDropped) {
  During("vessel", [this] {
    EXPECT_TRUE(ChartDisplay::IsRedrawing());
    calls.push_back("asked again");
    // The inner request returns without drawing and is not kept for later, so no second sequence
    // follows the first.
    ChartDisplay::RedrawChartView();
  });
  ChartDisplay::RedrawChartView();
  std::vector<std::string> expected = kEverything;
  // The vessel's name is recorded before its action, so the extra entry stands between "vessel"
  // and "mob", and the outer redraw then carries on to its end.
  expected.insert(std::find(expected.begin(), expected.end(), "mob"), "asked again");
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(ChartDisplay::IsRedrawing());
}

TEST_F(RedrawTest, FailingDrawerNeverFreezesTheView) {
  // The error is caught and reported inside the redraw. The layers after the tracks and the final
  // refresh are skipped, which is why "tracks" is the last entry.
  During("tracks", [] { Platform::Raise(9); });
  ChartDisplay::RedrawChartView();
  EXPECT_FALSE(ChartDisplay::IsRedrawing());
  EXPECT_TRUE(ReportedUnder("RedrawChartView"));
  EXPECT_EQ(calls.back(), "tracks");
  // A failure of another kind too; then the next redraw draws everything.
  During("ais", [] { throw std::runtime_error("drawer failed"); });
  ChartDisplay::RedrawChartView();
  EXPECT_FALSE(ChartDisplay::IsRedrawing());
  // No drawer has an empty name, so the empty action is never called.
  During("", nullptr);
  // The two failed redraws left partial sequences behind, which must not mix with the complete
  // one.
  calls.clear();
  ChartDisplay::RedrawChartView();
  EXPECT_EQ(calls, kEverything);
}

}  // namespace
