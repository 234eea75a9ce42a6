// Centring on the vessel and autoscroll on the demo chart in an offscreen main
// window: the look-ahead check with its messages, the menu check mark and the
// toolbar pair, the re-centring along the course, the next chart and the
// chart picker shown after the main loop's tick.
#include <QImage>

#include <cmath>

#include "platform/prompter.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/navcalc/rlgc.h"
#include "vessel_view_env.h"

namespace {

using namespace VesselViewTest;
namespace Mb = Platform::Mb;

const std::string kTooLarge =
    "The current Autoscroll time is too large for\nyour current chart scale & vessel speed\n"
    "(The display would redraw too frequently)!\n\n";
const std::string kTurnedOff = kTooLarge +
                               "The Autoscroll option has been turned off,\nbecause you are moving too fast for the\n"
                               "current chart scale for it to be of any use!\n";

class AutoscrollTest : public VesselViewEnv {
 protected:
  void SetUp() override {
    VesselViewEnv::SetUp();
    if (HasFatalFailure()) return;
    // A picture 1000 wide, so that 0.666 of it is a whole 666 pixels.
    window->resize(window->width() + 1000 - W, window->height());
    QApplication::processEvents();
    MainWindowServices::ChartPictureSize(W, H);
    HiResAt({1265, 885});
  }
  // The look-ahead's run east in picture pixels from the view centre.
  static int RunEast(double sog, double minutes) {
    const ChartPixelPoint c = Centre();
    OravelGeoPosition g{};
    Oravel::GetLatLong(1, 0, g, OravelChartPixelPoint{c.x, c.y});
    const GeoPosition ahead = RLGC::DeadReckon({g.longitude, g.latitude}, 90, sog, static_cast<float>(minutes * 60));
    OravelChartPixelPoint a{};
    Oravel::GetPixelPt(1, 0, OravelGeoPosition{ahead.lon, ahead.lat}, a);
    return std::abs(a.x - c.x);
  }
  // Turns autoscroll on from the toolbar; gives the toolbar flag afterwards.
  static bool ToolbarOn() {
    bool fromToolbar = true;
    MainWindowLinks::H().SetAutoscroll(true, fromToolbar);
    return fromToolbar;
  }
};

TEST_F(AutoscrollTest, TheLookAheadCheckPassesShortensOrRefuses) {
  // The slowest speed whose 10-minute run reaches the first whole pixel not
  // below 0.666 of the width, and the fastest one that stays short of it.
  const int limit = static_cast<int>(std::ceil(0.666 * W));
  double lo = 0, hi = 400;
  for (int i = 0; i < 80; ++i) {
    const double mid = (lo + hi) / 2;
    (RunEast(mid, 10) >= limit ? hi : lo) = mid;
  }
  ASSERT_EQ(RunEast(hi, 10), limit);
  ASSERT_EQ(RunEast(lo, 10), limit - 1);
  if (W == 1000) {
    EXPECT_EQ(limit, 666);  // exactly 0.666 of the width
  }

  struct Case {
    const char* name;
    float minutes;
    double sog;
    bool on;
    std::string message;  // "" none
    float minutesAfter;
  };
  const Case cases[] = {
      {"no look-ahead", 0, 300, true, "", 0},
      {"at rest", 60, 0, true, "", 60},
      {"just short of 0.666", 10, lo, true, "", 10},
      {"0.666 of the view", 10, hi, true, "*", -1},
      {"optimum 1 minute", 5, 80, true,
       kTooLarge + "The Autoscroll time has been changed to\nthe current optimum setting of  1 minutes.", 1},
      {"optimum 0 minutes", 1, 200, false, kTurnedOff, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prompter().Clear();
    Vessel::SetAutoscrollTime(c.minutes);
    Vessel::S().vessel.CourseOverGround = 90;
    Vessel::S().vessel.SpeedOverGround = c.sog;
    Vessel::S().AutoscrollOn = Vessel::kFalse;
    const bool buttonsKept = ToolbarOn();
    EXPECT_EQ(AutoscrollOn(), c.on);
    EXPECT_EQ(MainMenus::IsChecked("MVessel", 2), c.on);
    const auto messages = Messages();
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty());
      EXPECT_TRUE(buttonsKept);
      EXPECT_EQ(Vessel::GetAutoscrollTime(), c.minutesAfter);
      continue;
    }
    // Shortened or refused: the toolbar flag is cleared and the pair shows the outcome.
    EXPECT_FALSE(buttonsKept);
    EXPECT_TRUE(c.on ? ToolbarShowsOn() : ToolbarShowsOff());
    ASSERT_EQ(messages.size(), 1u);
    if (c.message != "*") {
      EXPECT_EQ(messages[0], c.message);
      EXPECT_EQ(Vessel::GetAutoscrollTime(), c.minutesAfter);
    } else {
      EXPECT_LT(Vessel::GetAutoscrollTime(), 10);
    }
    const auto& record = Prompter().Records().back();
    EXPECT_EQ(record.title, Globals::S().ProgramTitle);
    EXPECT_EQ(Mb::IconOf(record.flags), c.on ? Mb::Information : Mb::Exclamation);
  }
  // The shortened time is stored, with its leading blank.
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::AutoscrollTime), " 1");
}

// The menu item flips its check mark through the same check; the toolbar
// follows. Any view move not made by the vessel's own commands turns it off.
TEST_F(AutoscrollTest, TheMenuTogglesAndForeignViewMovesTurnItOff) {
  Vessel::SetAutoscrollTime(0);
  MainMenus::ItemClick("MVessel", 2);
  EXPECT_TRUE(AutoscrollOn());
  EXPECT_TRUE(MainMenus::IsChecked("MVessel", 2));
  EXPECT_TRUE(ToolbarShowsOn());
  MainMenus::ItemClick("MVessel", 2);
  EXPECT_FALSE(AutoscrollOn());
  EXPECT_TRUE(ToolbarShowsOff());

  PlaceVessel(Vessel::kDeadReckoning, {1100, 800}, 90, 6);
  MainMenus::ItemClick("MVessel", 2);
  ASSERT_TRUE(AutoscrollOn());
  Vessel::CentreOnVessel();
  EXPECT_EQ(Centre().x, 1100);
  EXPECT_TRUE(AutoscrollOn()) << "centring on the vessel keeps autoscroll";
  Chart::PixelZoomOut();
  EXPECT_FALSE(AutoscrollOn()) << "a zoom turns autoscroll off";
  EXPECT_FALSE(MainMenus::IsChecked("MVessel", 2));
  EXPECT_TRUE(ToolbarShowsOff());
}

TEST_F(AutoscrollTest, ReCentresBehindTheCentreAlongTheCourse) {
  // Heading north-east at 6 knots, 5 minutes ahead: the look-ahead point is
  // in view while the vessel sits at the centre.
  PlaceVessel(Vessel::kDeadReckoning, {1265, 885}, 45, 6);
  Vessel::SetAutoscrollTime(5);
  ASSERT_TRUE(ToolbarOn());
  Clock().AdvanceSeconds(60);
  Vessel::CheckAutoscroll();
  EXPECT_EQ(Centre().x, 1265);
  EXPECT_EQ(Centre().y, 885);
  EXPECT_EQ(Vessel::S().LastRecentreTime, 0);

  // Heading north-west near the view's left edge (away from the harbour the
  // inset shows too): its look-ahead leaves the view.
  const QImage before = window->PicMain()->Image().copy();
  PlaceVessel(Vessel::kDeadReckoning, {1265 - W / 2 + 30, 785}, 315, 6);
  const ChartPixelPoint v = VesselPixel();
  MainWindowServices::ChartPictureSize(W, H);  // the picture as it is now
  Vessel::CheckAutoscroll();
  const double a = 135 * 0.017453292519944444;  // the angle (from east, anticlockwise) of a bearing of 315
  ChartPixelPoint expected{static_cast<int32_t>(std::lround(W * 0.3 * std::cos(a) + v.x)),
                           static_cast<int32_t>(std::lround(v.y - H * 0.3 * std::sin(a)))};
  Chart::ClampChartCentre(expected.x, expected.y);
  EXPECT_EQ(Centre().x, expected.x);
  EXPECT_EQ(Centre().y, expected.y);
  EXPECT_TRUE(AutoscrollOn());
  EXPECT_EQ(Vessel::S().LastRecentreTime, Clock().Now());
  EXPECT_EQ(Vessel::S().VesselCentring, Vessel::kFalse);
  // The pictures before and after, with the vessel and its predictor.
  Vessel::S().vessel.Predictor.Enabled = Vessel::kTrue;
  Vessel::S().vessel.Predictor.Minutes = 10;
  ChartDisplay::RedrawChartView();
  const QImage after = window->PicMain()->Image().copy();
  before.save(QString(TEST_BINARY_DIR) + "/vessel_autoscroll_before.png");
  after.save(QString(TEST_BINARY_DIR) + "/vessel_autoscroll_after.png");
  EXPECT_NE(before, after);
}

// A second re-centre within 8.64 s checks the look-ahead again (here the
// speed has grown so that the check shortens the time); 10 s later it does not.
TEST_F(AutoscrollTest, ReCentringsTooCloseTogetherCheckTheLookAheadAgain) {
  for (const int gap : {5, 10}) {
    SCOPED_TRACE(gap);
    Vessel::S().LastRecentreTime = 0;
    Prompter().Clear();
    HiResAt({1265, 885});
    Vessel::SetAutoscrollTime(5);
    PlaceVessel(Vessel::kDeadReckoning, {1265 + W / 2 - 20, 885}, 90, 6);
    ASSERT_TRUE(ToolbarOn());
    Vessel::CheckAutoscroll();
    ASSERT_NE(Vessel::S().LastRecentreTime, 0);
    Clock().AdvanceSeconds(gap);
    HiResAt({1265, 885});  // back, by hand
    Vessel::S().AutoscrollOn = Vessel::kTrue;  // without its check
    PlaceVessel(Vessel::kDeadReckoning, {1265, 885}, 90, 40);
    Vessel::CheckAutoscroll();
    EXPECT_EQ(Messages().size(), gap == 5 ? 1u : 0u);
    EXPECT_EQ(Vessel::GetAutoscrollTime() < 5, gap == 5);
  }
}

// The nearest scale among the installed charts covering the point 30 s ahead,
// never the open chart, of equal differences the earlier, never one whose
// scale has no ":".
TEST_F(AutoscrollTest, TheNextChartIsTheNearestInScale) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> listed;  // number, scale text
    std::string chosen;
  };
  const Case cases[] = {
      {{{"4000", "1:60000"}, {"A1", "1:25000"}, {"A2", "1:50000"}}, "A2"},
      {{{"B1", "1:70000"}, {"B2", "1:50000"}}, "B1"},
      {{{"C1", "SoP"}, {"C2", "1:90000"}}, "C2"},
      {{{"D1", "SoP"}}, ""},
      {{{"4000", "1:60000"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed.front().first);
    MainModules::H().ChartSelectFromLL = [&](const GeoPosition&) {
      std::vector<std::string> numbers;
      for (const auto& l : c.listed) numbers.push_back(l.first);
      return numbers;
    };
    ChartLibraryServices::H().FindChartInSet = [&](const std::string& number, ChartListRecord& r, int16_t) {
      for (const auto& l : c.listed)
        if (l.first == number) {
          r.chartNumber = number + std::string(8 - number.size(), ' ');
          r.scaleText = l.second;
          return int16_t{-1};
        }
      return int16_t{0};
    };
    std::string opened;
    bool picker = false;
    VesselUpdate::H().NewChart = [&](const std::string& number) { opened = number; };
    VesselUpdate::H().ShowHiResAtPosition = [](const PositionRecord&) {};
    VesselUpdate::H().ZoomToChart = [&](const PositionRecord&) { picker = true; };
    VesselUpdate::H().ScheduleAfterTick = nullptr;
    // The vessel at the chart's eastern edge, its look-ahead off the chart.
    PlaceVessel(Vessel::kDeadReckoning, {2470, 885}, 90, 12);
    Vessel::SetAutoscrollTime(10);
    Vessel::S().AutoscrollOn = Vessel::kTrue;
    Vessel::CheckAutoscroll();
    VesselUpdate::RunAfterTick();
    EXPECT_EQ(opened, c.chosen.empty() ? "" : c.chosen + std::string(8 - c.chosen.size(), ' '));
    EXPECT_EQ(picker, c.chosen.empty());
  }
}

// On the real catalogue: leaving the demo chart eastward opens the 1:50000
// chart (nearer to 1:60000 than 1:25000), centred on the vessel.
TEST_F(AutoscrollTest, LeavingTheChartOpensTheNextOneOnTheVessel) {
  PlaceVessel(Vessel::kDeadReckoning, {2470, 885}, 90, 12);
  const GeoPosition at = Vessel::S().vessel.Position.wgs84;
  Vessel::SetAutoscrollTime(10);
  ASSERT_TRUE(ToolbarOn());
  Vessel::CheckAutoscroll();
  EXPECT_EQ(Chart::GetChartNumber(), "4002");
  EXPECT_TRUE(AutoscrollOn());
  const Vessel::OwnVesselRecord& v = Vessel::S().vessel;
  EXPECT_EQ(v.Position.wgs84.lon, at.lon);
  ASSERT_TRUE(v.Position.inside.at(0));
  // Centred on the vessel, as far as the new chart's edges allow.
  ASSERT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);
  ChartPixelPoint expected = v.Position.pixels[0];
  Chart::ClampChartCentre(expected.x, expected.y);
  EXPECT_EQ(Centre().x, expected.x);
  EXPECT_EQ(Centre().y, expected.y);
}

// Leaving westward no chart covers the point 30 s ahead: the picker opens
// after the tick, the updates go on while it is up, and cancelling it turns
// autoscroll off without a word.
TEST_F(AutoscrollTest, ThePickerOpensAfterTheTickAndCancelTurnsAutoscrollOff) {
  VesselUpdate::H().ScheduleAfterTick = [] {};  // run by hand below
  PlaceVessel(Vessel::kDeadReckoning, {60, 885}, 270, 12);
  Vessel::SetAutoscrollTime(10);
  ASSERT_TRUE(ToolbarOn());
  Clock().AdvanceSeconds(10);
  MainLoop::MainTimerTick();  // the vessel update and the look-ahead
  ASSERT_TRUE(Vessel::S().autoscrollPickerPending);
  EXPECT_EQ(Prompter().Records().size(), 0u) << "nothing modal inside the tick";

  std::vector<double> longitudes;
  Prompter().QueueForm([&](QDialog*) {
    // The main loop ticks on while the picker is up: the vessel moves west.
    for (int i = 0; i < 3; ++i) {
      Clock().AdvanceSeconds(1.5);
      MainLoop::MainTimerTick();
      longitudes.push_back(Vessel::S().vessel.Position.wgs84.lon);
    }
    return 0;  // cancelled
  });
  VesselUpdate::RunAfterTick();
  ASSERT_EQ(longitudes.size(), 3u);
  EXPECT_GT(longitudes[0], longitudes[1]);
  EXPECT_GT(longitudes[1], longitudes[2]);
  EXPECT_EQ(Prompter().Unanswered(), 0);
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(AutoscrollOn());
  EXPECT_FALSE(Vessel::S().autoscrollPickerPending);
  EXPECT_EQ(Chart::GetChartNumber(), "4000");
}

TEST_F(AutoscrollTest, CentreOnVesselCentresOffersChartsOrOffersToPlaceOne) {
  // In the harbour, which both plans show (the inset on its own panel): the
  // main plan's point is centred.
  PlaceVessel(Vessel::kDeadReckoning, {2100, 1400}, 90, 0, 1);
  ASSERT_TRUE(Vessel::S().vessel.Position.inside.at(0));
  ASSERT_TRUE(Vessel::S().vessel.Position.inside.at(1));
  HiResAt({1265, 885});
  Toolbars::ToolbarButtonClick("CentreOnVessel");
  ChartPixelPoint expected = VesselPixel(0);
  Chart::ClampChartCentre(expected.x, expected.y);
  EXPECT_NE(expected.x, VesselPixel(1).x);
  EXPECT_EQ(Centre().x, expected.x);
  EXPECT_EQ(Centre().y, expected.y);

  // Off every plan: the charts that cover it are offered.
  Vessel::S().vessel.Position.inside.assign(Vessel::S().vessel.Position.inside.size(), false);
  Prompter().QueueForm([](QDialog*) { return 0; });
  Vessel::CentreOnVessel();
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Records()[0].kind, "Form");

  // No vessel: the question; No does nothing, Yes starts placing one.
  Prompter().Clear();
  ChartMouse::SetMouseMode(0);
  Vessel::S().vessel.Mode = Vessel::kOffLine;
  Prompter().QueueMsgBox(Mb::No);
  Prompter().QueueMsgBox(Mb::Yes);
  Vessel::CentreOnVessel();
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  Vessel::CentreOnVessel();
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModePlaceVessel);
  ASSERT_EQ(Prompter().Records().size(), 2u);
  for (const auto& r : Prompter().Records()) {
    EXPECT_EQ(r.text, "There is no active vessel. Do you wish to place one");
    EXPECT_EQ(r.flags, Mb::YesNo | Mb::Question);
    EXPECT_EQ(r.title, "");
  }
}

}  // namespace
