// Leg stepping through the streams of the recording fake library on the
// demo chart: the case tables of the small tests, still water against
// RhumbSolve, tenth stepping, failing and held legs, trials, a long leg
// against the vector triangle, and the passage track drawn and printed.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QPainter>
#include <QTimeZone>

#include <cmath>
#include <fstream>

#include "passage_env.h"
#include "platform/clock.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/passage/passage_planning.h"
#include "velkar/passage/tide_stream.h"

namespace {

using PassageTest::kPi;
using PassageTest::PassageLegs;
using PassageTest::StreamAnswer;
using PassageTest::StreamRequest;
namespace PP = PassagePlanning;

TEST(PassageTests, IsPassedDestination) {
  struct Case {
    double toEnd, leg;
    bool passed;
  } cases[] = {{350, 80, true}, {350, 79, false}, {80, 350, true}, {0, 90, true},
               {10, 99.9, false}, {180, 0, true}, {270, 0, true}, {271, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(PP::IsPassedDestination(c.toEnd, c.leg), c.passed) << c.toEnd << " " << c.leg;
}

TEST(PassageTests, NormaliseBearing) {
  struct Case {
    double in, out;
  } cases[] = {{-90, 270}, {360, 0}, {540, 180}, {0, 0}, {359.5, 359.5}, {-360, 0}};
  for (const Case& c : cases) EXPECT_NEAR(PP::NormaliseBearing(c.in), c.out, 1e-9) << c.in;
}

TEST(PassageTests, CalcLegCourseToSteer) {
  struct Case {
    const char* what;
    double course;
    float distanceRun, set, drift;
    bool ok;
  } cases[] = {
      {"no distance run", 90, 0.0f, 0, 0, false},
      {"ratio 1", 0, 2.0f, 90, 2.0f, false},
      {"ratio -1", 0, 2.0f, 270, 2.0f, false},
      {"ratio just below 1", 0, 2.0f, 90, 1.99f, true},
      {"head stream, drift equal to D", 90, 5.0f, 270, 5.0f, false},
      {"head stream, drift just below D", 90, 5.0f, 270, 4.99f, true},
      {"head stream the other way round", 270, 5.0f, 90, 4.99f, true},
      {"e + c reaching 180", 0, 1.0f, 170, 1.01f, false},
      {"e + c short of 180", 0, 1.0f, 170, 0.99f, true},
      {"e over 180 folded", 10, 1.0f, 200, 1.01f, false},
      {"following stream", 45, 3.0f, 45, 2.0f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PP::CalcLegCourseToSteer(c.course, c.distanceRun, c.set, c.drift), c.ok) << c.what;
}

TEST_F(PassageLegs, WithoutTidesTheLegIsTheRhumbLineAtTheSpeedThroughTheWater) {
  PP::Panel().useTides = false;
  Uniform(2000, 900);  // a stream there that must not be asked
  Leg leg = MakeLeg(At(-3.5, 0.9), At(-0.6, 0.2), 5.0f);
  PP::S().PassageLegIndex = 2;
  Calc(leg);
  EXPECT_EQ(PP::GetPassagePlanState(), PP::kPassagePlan);
  EXPECT_TRUE(fake->requests.empty());
  EXPECT_NEAR((leg.arrival - leg.departure) * 24, leg.distance / 5.0, 1e-9);
  EXPECT_EQ(leg.set, 0);
  EXPECT_EQ(leg.drift, 0.0f);
  const auto peer = Rhumb(leg.start, leg.end);
  if (peer.empty()) GTEST_SKIP() << "RhumbSolve is not installed";
  EXPECT_NEAR(leg.courseToSteer, peer[0], 1e-4);
  EXPECT_NEAR(leg.distance, peer[1], 1e-6);
  ASSERT_EQ(PP::S().PassageTracks.size(), 3u);
  const auto& track = PP::S().PassageTracks[2];
  ASSERT_EQ(track.size(), 2u);
  EXPECT_EQ(track[0].wgs84.lat, leg.start.wgs84.lat);
  EXPECT_EQ(track[1].wgs84.lon, leg.end.wgs84.lon);
  // The entries before it keep their one empty position.
  EXPECT_EQ(PP::S().PassageTracks[0].size(), 1u);
}

TEST_F(PassageLegs, AShortLegIsSteppedInTenthsOnly) {
  Uniform(500, 2000);
  Leg leg = MakeLeg(At(-2, 0.5), At(-2 + 1.5 * std::sin(0.3), 0.5 + 1.5 * std::cos(0.3)), 6.0f);
  ASSERT_NEAR(leg.distance, 1.5, 0.01);
  Calc(leg);
  ASSERT_EQ(PP::GetPassagePlanState(), PP::kPassagePlan);
  // Every request a tenth step (a minute at 6 knots) after the one before.
  ASSERT_GE(fake->requests.size(), 15u);
  for (std::size_t i = 1; i < fake->requests.size(); ++i)
    EXPECT_NEAR((Hours(fake->requests[i]) - Hours(fake->requests[i - 1])) * 60, 1.0, 1.0 / 60) << i;
}

TEST_F(PassageLegs, ALegEndingBetweenTenthStepsCountsThreeAndMovesTheTimeFour) {
  // 0.25 NM north at 6 knots (a minute a tenth) in a half-knot stream setting east.
  Uniform(257, 900);
  Leg leg = MakeLeg(At(-2, 0.5), At(-2, 0.75), 6.0f);
  leg.course = 0;
  Calc(leg);
  ASSERT_EQ(PP::GetPassagePlanState(), PP::kPassagePlan);
  ASSERT_EQ(fake->requests.size(), 4u);
  EXPECT_NEAR((TideStream::TideStreamTime() - leg.departure) * 86400, 240, 1e-3);
  EXPECT_NEAR((leg.arrival - leg.departure) * 86400, 240, 1e-3);
  // Tenths 1 to 3: three minutes of half a knot.
  const float rate = static_cast<float>(257 / 1e6 * 3600 * 0.54);
  EXPECT_NEAR(leg.drift, 3 * rate / 60, 1e-6);
  EXPECT_EQ(leg.set, 90);
  ASSERT_EQ(PP::S().PassageTracks.size(), 1u);
  const auto& track = PP::S().PassageTracks[0];
  ASSERT_EQ(track.size(), 4u);  // start, tenth points 1 and 2, end
  EXPECT_NEAR((track[1].wgs84.lat - leg.start.wgs84.lat) / 60, 0.1, 0.002);
  EXPECT_NEAR((track[2].wgs84.lat - leg.start.wgs84.lat) / 60, 0.2, 0.002);
  EXPECT_EQ(track[3].wgs84.lat, leg.end.wgs84.lat);
  EXPECT_EQ(track[3].wgs84.lon, leg.end.wgs84.lon);
}

TEST_F(PassageLegs, AStreamThatCannotBeOvercomeFailsTheLegButWritesTheCourseToSteer) {
  // Six knots across a five-knot leg: the drift beats the run through the water.
  Uniform(3086, 900);
  Leg leg = MakeLeg(At(-2, -1), At(-2, 1), 5.0f);
  leg.course = 0;
  PP::SetPassagePlanState(PP::kPassagePlan);
  Calc(leg);
  EXPECT_EQ(PP::GetPassagePlanState(), PP::kNoPlan);
  EXPECT_EQ(leg.arrival, -1);
  EXPECT_EQ(leg.set, -1);
  EXPECT_EQ(leg.drift, -1.0f);
  EXPECT_TRUE(PP::S().PassageTracks.empty());
  // Steered well up into the stream.
  EXPECT_GT(leg.courseToSteer, 270.0f);
  EXPECT_LT(leg.courseToSteer, 340.0f);
}

TEST_F(PassageLegs, ALegTheStreamHoldsEndsFailedWithinTheBound) {
  // Seven knots straight against a five-knot leg: it never gets there.
  Uniform(3600, 2700);
  Leg leg = MakeLeg(At(-3, 0), At(-1, 0), 5.0f);
  leg.course = 90;
  Calc(leg);
  EXPECT_EQ(PP::GetPassagePlanState(), PP::kNoPlan);
  EXPECT_EQ(leg.arrival, -1);
  EXPECT_GE(leg.courseToSteer, 0.0f);
  // Stopped two tidal cycles past its still-water time.
  const double hours = (TideStream::TideStreamTime() - leg.departure) * 24;
  EXPECT_GT(hours, leg.distance / 5 + PP::kHeldLegHours);
  EXPECT_LT(hours, leg.distance / 5 + PP::kHeldLegHours + 0.5);

  // A tenths-only leg is held as well.
  leg = MakeLeg(At(-3, 0), At(-2, 0), 5.0f);
  leg.course = 90;
  Calc(leg);
  EXPECT_EQ(PP::GetPassagePlanState(), PP::kNoPlan);
  EXPECT_LT((TideStream::TideStreamTime() - leg.departure) * 24, leg.distance / 5 + PP::kHeldLegHours + 0.1);
}

TEST_F(PassageLegs, ATrialLeavesStateThreeAndNoTrack) {
  Uniform(800, 450);
  Leg leg = MakeLeg(At(-3.5, 0.9), At(-0.6, 0.2), 5.0f);
  leg.trial = -1;
  Calc(leg);
  EXPECT_EQ(PP::GetPassagePlanState(), PP::kTrialUnderWay);
  EXPECT_GT(leg.arrival, leg.departure);
  EXPECT_TRUE(PP::S().PassageTracks.empty());
}

TEST_F(PassageLegs, ALongLegAgreesWithTheVectorTriangle) {
  // 20 NM on about 110 degrees at 5 knots; a 1.944-knot stream on 130.
  Uniform(1000, 1300);
  const double east = 20 * std::sin(110 * kPi / 180), north = 20 * std::cos(110 * kPi / 180);
  Leg leg = MakeLeg(At(-3, 1), At(-3 + east, 1 + north), 5.0f);
  const auto peer = Rhumb(leg.start, leg.end);
  if (peer.empty()) GTEST_SKIP() << "RhumbSolve is not installed";
  Calc(leg);
  ASSERT_EQ(PP::GetPassagePlanState(), PP::kPassagePlan);
  const double course = peer[0] * kPi / 180, set = 130 * kPi / 180, rate = 1.944, speed = 5;
  const double heading = course - std::asin(rate * std::sin(set - course) / speed);
  const double groundSpeed = speed * std::cos(heading - course) + rate * std::cos(set - course);
  const double hours = peer[1] / groundSpeed;
  const double tenthStep = 0.1 / speed;
  EXPECT_NEAR((leg.arrival - leg.departure) * 24, hours, 2 * tenthStep);
  EXPECT_NEAR(leg.courseToSteer, heading * 180 / kPi, 0.5);
  EXPECT_EQ(leg.set, 130);
  // The track ends exactly on the leg's end.
  const auto& track = PP::S().PassageTracks[0];
  ASSERT_GT(track.size(), 20u);
  EXPECT_EQ(track.back().wgs84.lat, leg.end.wgs84.lat);
}

// ---- the track on the chart

class PassageDrawing : public PassageLegs {
 protected:
  // Three legs through the channel in a stream that changes with the tide.
  void PlanThreeLegs() {
    fake->field = [](const StreamRequest& r) {
      const double h = Hours(r);
      const double v = 900 * std::sin(2 * kPi * h / 12.42);
      return StreamAnswer{0, static_cast<int32_t>(std::lround(std::fabs(v))), v >= 0 ? 600 : 2400};
    };
    PlanChannel(5.0f);
  }
  // Three legs through the channel, each departing on the last one's
  // arrival; the drift over them.
  float PlanChannel(float speed) {
    const PositionRecord points[] = {At(-3.7, 0.95), At(-2.6, 0.55), At(-0.6, 0.28), At(0.8, 0.3)};
    PP::S().PassageTracks.assign(3, std::vector<PositionRecord>(1));
    double departure = 46100.25;
    float drift = 0;
    for (int i = 0; i < 3; ++i) {
      Leg leg = MakeLeg(points[i], points[i + 1], speed);
      leg.departure = departure;
      PP::S().PassageLegIndex = i;
      Calc(leg);
      EXPECT_EQ(PP::GetPassagePlanState(), PP::kPassagePlan) << i;
      departure = leg.arrival;
      drift += leg.drift;
    }
    return drift;
  }
  static bool Blue(const QImage& image, const ChartPixelPoint& p) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if ((image.pixel(p.x + dx, p.y + dy) & 0xffffff) == 0x0000ff) return true;
    return false;
  }
  int BluePixels() const {
    int n = 0;
    for (int y = 0; y < m_image.height(); ++y)
      for (int x = 0; x < m_image.width(); ++x) n += (m_image.pixel(x, y) & 0xffffff) == 0x0000ff;
    return n;
  }
};

TEST_F(PassageDrawing, TheTrackIsABluePolylineThroughTheSteppedPoints) {
  PlanThreeLegs();
  Chart::CentreHiResChart({1265 - 300, 885 - 200});
  m_image.fill(Qt::white);
  QPainter painter(&m_image);
  OravelDc dc{&m_image, &painter};
  PP::DrawPassage(&dc);
  painter.end();
  int points = 0;
  for (const auto& track : PP::S().PassageTracks) {
    ASSERT_GE(track.size(), 2u);
    for (const PositionRecord& p : track) {
      ASSERT_FALSE(p.pixels.empty());
      const ChartPixelPoint screen = GenFuncs::ChartPixelToScreen(p.pixels[0]);
      if (!m_image.rect().adjusted(1, 1, -1, -1).contains(screen.x, screen.y)) continue;
      EXPECT_TRUE(Blue(m_image, screen)) << screen.x << "," << screen.y;
      ++points;
    }
  }
  EXPECT_GT(points, 8);
  // One pixel wide: no more blue than a few lines' worth.
  const int blue = BluePixels();
  EXPECT_GT(blue, 100);
  EXPECT_LT(blue, 4 * (m_image.width() + m_image.height()));

  // The pen afterwards: width 1, solid, the palette's text colour.
  QPainter again(&m_image);
  OravelDc dc2{&m_image, &again};
  PP::DrawPassage(&dc2);
  const QPen pen = again.pen();
  EXPECT_EQ(pen.width(), 1);
  EXPECT_EQ(pen.style(), Qt::SolidLine);
  const Platform::ColourRef text = NavLines::GetPaletteColour(0);
  EXPECT_EQ(pen.color(), QColor(Platform::RedOf(text), Platform::GreenOf(text), Platform::BlueOf(text)));
}

TEST_F(PassageDrawing, NothingIsDrawnOutsideAHeldPlan) {
  PlanThreeLegs();
  for (int16_t state : {PP::kNoPlan, PP::kBestDepartureTable, PP::kTrialUnderWay}) {
    PP::S().PassagePlanState = state;
    m_image.fill(Qt::white);
    PP::DrawPassage(&m_dc);
    EXPECT_EQ(BluePixels(), 0) << state;
  }
  // Empty leg entries, and a state restored before any calculation.
  PP::S().PassagePlanState = PP::kPassagePlan;
  PP::S().PassageTracks.assign(3, std::vector<PositionRecord>(1));
  PP::DrawPassage(&m_dc);
  PP::S().PassageTracks.clear();
  PP::DrawPassage(&m_dc);
  EXPECT_EQ(BluePixels(), 0);
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(PassageDrawing, TheTrackPrintsBlueInStyle4608) {
  PlanThreeLegs();
  std::size_t segments = 0;
  for (const auto& track : PP::S().PassageTracks) segments += track.size() - 1;
  PP::PrintChartPassage();
  ASSERT_EQ(prints.size(), segments);
  for (const PrintCall& call : prints) {
    EXPECT_EQ(call.name, "Line");
    EXPECT_EQ(call.numbers[0], 0x1200);
    EXPECT_EQ(call.numbers[5], 0x00FF0000);  // blue as 0x00BBGGRR
  }
  for (int16_t state : {PP::kNoPlan, PP::kBestDepartureTable, PP::kTrialUnderWay}) {
    prints.clear();
    PP::S().PassagePlanState = state;
    PP::PrintChartPassage();
    EXPECT_TRUE(prints.empty()) << state;
  }
}

// The demo chart with a three-leg passage in the demo tidal region through
// the real library, drawn by the full redraw, saved for people to look at.
TEST_F(PassageDrawing, ThePassageOnTheDemoChartThroughTheRealLibrary) {
  ChartKit::WriteTidalRegion(Root() + "/Dat", 1, ChartKit::DemoTidalGrid());
  Globals::S().ChartDatFolder = std::filesystem::path(Root()) / "Dat";
  TideStream::SetLibrary(nullptr);
  TideStream::InitTideStream();
  ASSERT_EQ(TideStream::GetTideStreamRegionCount(), 1);
  const float drift = PlanChannel(4.0f);
  EXPECT_GT(drift, 0.1f);
  PassageServices::H().DrawPassage = [](OravelDc* dc) { PP::DrawPassage(dc); };
  Chart::CentreHiResChart({1265 - 400, 885 - 150});
  ChartDisplay::RedrawChartView();
  EXPECT_GT(BluePixels(), 100);
  m_image.save(QString(TEST_BINARY_DIR) + "/passage_demo.png");
}

}  // namespace
