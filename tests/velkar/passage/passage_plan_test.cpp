// The passage plan of a route in the recording fake's streams: the plan with
// its totals as shown, the best-departure search and its table, plans from
// the vessel, the refusals that end in no error report, and the grid.
#include <gtest/gtest.h>

#include <QLocale>

#include <cstdio>

#include "passage_env.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/passage/passage_install.h"
#include "velkar/passage/passage_plan.h"
#include "velkar/routes/route_picking.h"
#include "velkar/routes/route_table.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_records.h"

namespace {

using PassageTest::kPi;
using PassageTest::StreamAnswer;
using PassageTest::StreamRequest;
namespace PP = PassagePlanning;

// Adds to the base fixture a typed departure, a speed of five knots and helpers that build a route
// and read back the grid and the message boxes.
class PassagePlans : public PassageTest::PassageLegs {
 protected:
  void SetUp() override {
    PassageLegs::SetUp();
    // The default locale belongs to the whole process, so the one in force is kept here for
    // TearDown. The British one makes the panel's dates day first.
    m_locale = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    PP::Panel().setSpeed = "5";
    PP::Panel().calcBasis = 1;
    PP::Panel().startDate = "14/03/2026";
    PP::Panel().startTime = "08:30";
  }
  void TearDown() override {
    QLocale::setDefault(m_locale);
    Routes::Reset();
    Vessel::Reset();
    Units::Reset();
    Deviation::Reset();
    PassageLegs::TearDown();
  }
  // Slot 1, selected: a route through points (x, y) nm about the chart centre.
  RouteRecord& MakeRoute(const std::vector<std::pair<double, double>>& points) {
    auto& s = Routes::S();
    // Slot 0 stays empty because routes, points and legs count from 1. Assigning the table again
    // ends the life of references returned by earlier calls.
    s.RouteTable.assign(2, RouteRecord());
    RouteRecord& r = s.RouteTable[1];
    r.Name = "Passage";
    r.Number = 1;
    r.PointCount = static_cast<int16_t>(points.size());
    r.Points.resize(points.size() + 1);
    r.Legs.resize(points.size() + 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
      r.Points[i + 1].Name = "P" + std::to_string(i + 1);
      r.Points[i + 1].Position = At(points[i].first, points[i].second);
    }
    // Leg i runs from point i to point i + 1, so all positions are placed before the first leg is
    // computed. Four points give three legs, one point gives none.
    for (int i = 1; i < r.PointCount; ++i) Routes::ComputeLeg(r, i);
    s.RouteCount = 1;
    s.SelectedRoute = 1;
    return r;
  }
  // A tide of 12.42 hours peaking at 1100 mm/s, about 2.1 knots. The speed must not be negative,
  // so the sign goes into the direction: v = -550 becomes 550 mm/s setting 250.0 degrees, the
  // reverse of 070.0.
  void Sinusoid() {
    fake->field = [](const StreamRequest& r) {
      const double v = 1100 * std::sin(2 * kPi * Hours(r) / 12.42);
      return StreamAnswer{0, static_cast<int32_t>(std::lround(std::fabs(v))), v >= 0 ? 700 : 2500};
    };
  }
  // The instant of the panel's startDate and startTime as a serial date. The two must be changed
  // together.
  static double Departure() {
    return Platform::ToSerialDate(QDateTime(QDate(2026, 3, 14), QTime(8, 30), QTimeZone::utc()));
  }
  // Whole days count from 30 December 1899 and the fraction is rounded to the nearest second.
  // 46095.354167 gives 14 March 2026 and 30600 seconds, 08:30:00. A fraction that rounds to 86400
  // carries into the next day.
  static QDateTime ToTime(double serial) {
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(serial))), QTime(0, 0), QTimeZone::utc())
        .addSecs(std::llround((serial - std::floor(serial)) * 86400));
  }
  // The cells of one column from row 1 down; an empty grid gives an empty list.
  std::vector<std::string> Column(int column) {
    std::vector<std::string> cells;
    for (int row = 1; row <= PP::PassageGrid().Rows(); ++row) cells.push_back(PP::PassageGrid().Item(column, row));
    return cells;
  }
  // The texts of the message boxes since the prompter was last cleared; other kinds of record are
  // passed over.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") out.push_back(r.text);
    return out;
  }
  QLocale m_locale;
};

// Three legs heading roughly east, about 4.59 nm together, or 55 minutes at five knots in still
// water. A stream setting 070 helps along them and one setting 250 hinders.
const std::vector<std::pair<double, double>> kChannel = {{-3.7, 0.95}, {-2.6, 0.55}, {-0.6, 0.28}, {0.8, 0.3}};

TEST(PassageTimes, WholeMinutesAndDurations) {
  struct Case {
    int minutes;
    const char* text;
  } durations[] = {{1500, "01, 01, 00"}, {1505, "01, 01, 05"}, {0, "00, 00, 00"}, {67, "00, 01, 07"},
                   {1440 + 5 * 60 + 7, "01, 05, 07"}};
  // The text is days, hours, minutes: 1505 = 1440 + 60 + 5 gives "01, 01, 05".
  for (const Case& c : durations) EXPECT_EQ(PP::DurationText(c.minutes), c.text) << c.minutes;
  // 10:00:00 held a hair below its minute still counts from 10:00.
  const double ten = 10.0 / 24 - 1e-12, tenOhOne = 10.0 / 24 + 1.0 / 1440;
  // 1e-12 of a day is less than a microsecond. Cutting straight to the minute would read 09:59 and
  // count 2, so the time has to be rounded before it is cut.
  EXPECT_EQ(PP::WholeMinutes(ten, tenOhOne), 1);
  // Minute marks are counted, not elapsed time: from 10:00:59 to 10:01:00 is one second, yet one
  // minute.
  EXPECT_EQ(PP::WholeMinutes(10.0 / 24 + 59.0 / 86400, tenOhOne), 1);
  EXPECT_EQ(PP::WholeSeconds(ten, tenOhOne), 60.0);
}

TEST_F(PassagePlans, AThreeLegPlanInATidalStreamShowsItsTotals) {
  RouteRecord& route = MakeRoute(kChannel);
  Sinusoid();
  PP::CalcRoute();
  // The streamed text is evaluated only when the assertion fails, and then the list has a first
  // element.
  ASSERT_TRUE(Messages().empty()) << Messages()[0];
  ASSERT_EQ(PP::GetPassagePlanState(), PP::kPassagePlan);
  const PP::PlanResults& r = PP::Results();
  EXPECT_EQ(r.PassageRouteIndex, 1);
  EXPECT_FLOAT_EQ(r.PassageSpeed, 5.0f);
  EXPECT_NEAR(r.PassageDeparture, Departure(), 1e-9);
  EXPECT_EQ(r.BestDepartureIndex, 0);
  // Legs are chained: the first departs at the typed time and each later one at the arrival of the
  // leg before.
  double departure = Departure();
  for (int i = 1; i <= 3; ++i) {
    const PP::PassageLegResult& leg = r.Legs[static_cast<std::size_t>(i)];
    EXPECT_NEAR(leg.Departure, departure, 1e-9) << i;
    EXPECT_GT(leg.Arrival, leg.Departure) << i;
    EXPECT_GE(leg.TideSet, 0);
    EXPECT_LT(leg.TideSet, 360);
    EXPECT_GT(leg.TideDrift, 0.0f) << i;
    departure = leg.Arrival;
  }
  // As shown: the arrival, "dd, hh, mm", the gain against still water.
  const QDateTime start = ToTime(Departure()), end = ToTime(r.Legs[3].Arrival);
  // Even against the full 2.1 knots the route takes well under two hours from 08:30, so the date
  // does not change.
  EXPECT_EQ(PP::Panel().arrDate, "14/03/2026");
  EXPECT_EQ(PP::Panel().arrTime, end.time().toString("hh:mm:ss").toStdString());
  // Both ends are cut to the minute before subtracting, as the panel counts: 08:30:00 to 09:25:40
  // is 55, shown as "00, 00, 55".
  const long minutes = end.toSecsSinceEpoch() / 60 - start.toSecsSinceEpoch() / 60;
  char total[32];
  std::snprintf(total, sizeof total, "%02ld, %02ld, %02ld", minutes / 1440, minutes % 1440 / 60, minutes % 60);
  EXPECT_EQ(PP::Panel().totTime, total);
  const double distance = route.Legs[1].Distance + route.Legs[2].Distance + route.Legs[3].Distance;
  // The share of the still-water time saved, in percent. Ten miles at 5 knots are 7200 seconds;
  // done in 6480 they give 10, and a slower passage gives a negative number.
  const double gain = (1 - start.secsTo(end) / (distance / 5 * 3600)) * 100;
  EXPECT_EQ(PP::Panel().tidalGain, std::to_string(std::lround(gain)));
  // Without this the test would also pass if the stream had no effect on the plan.
  EXPECT_NE(std::lround(gain), 0);
  EXPECT_EQ(PP::Panel().totalDistance,
            Units::FormatInUnits(0, static_cast<float>(distance), ChartDisplay::GetRangeFormat()));
  // The grid lists the three legs.
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(PassagePlans, WithoutTidesCoursesAndDistancesAreTheRhumbLinesAndTheGainIsNothing) {
  MakeRoute(kChannel);
  PP::Panel().useTides = false;
  PP::CalcRoute();
  ASSERT_EQ(PP::GetPassagePlanState(), PP::kPassagePlan);
  const RouteRecord& route = Routes::S().RouteTable[1];
  double total = 0;
  for (int i = 1; i <= 3; ++i) {
    // With no stream the course to steer is the course of the leg itself, so the peer's azimuth
    // from point i to point i + 1 must match it.
    const auto peer = Rhumb(route.Points[static_cast<std::size_t>(i)].Position,
                            route.Points[static_cast<std::size_t>(i + 1)].Position);
    if (peer.empty()) GTEST_SKIP() << "RhumbSolve is not installed";
    EXPECT_NEAR(PP::Results().Legs[static_cast<std::size_t>(i)].CourseToSteer, peer[0], 1e-4) << i;
    EXPECT_NEAR(route.Legs[static_cast<std::size_t>(i)].Distance, peer[1], 1e-6) << i;
    EXPECT_EQ(PP::Results().Legs[static_cast<std::size_t>(i)].TideDrift, 0.0f);
    total += peer[1];
  }
  EXPECT_EQ(PP::Panel().tidalGain, "0");
  EXPECT_EQ(PP::Panel().totalDistance,
            Units::FormatInUnits(0, static_cast<float>(total), ChartDisplay::GetRangeFormat()));
}

TEST_F(PassagePlans, ShortAndEmptyRoutesShowNotAvailableWithoutAnErrorReport) {
  // A leg inside one minute: a stream over it, but no drift rate.
  MakeRoute({{-2, 0.5}, {-2, 0.55}});
  // 0.05 nm at 20 knots takes about 9 seconds, so departure and arrival fall in the same minute
  // and there is no time to divide the drift by, although the stream runs at 1000 mm/s.
  PP::Panel().setSpeed = "20";
  Uniform(1000, 900);
  PP::CalcRoute();
  ASSERT_EQ(PP::GetPassagePlanState(), PP::kPassagePlan);
  EXPECT_EQ(PP::WholeMinutes(PP::Results().Legs[1].Departure, PP::Results().Legs[1].Arrival), 0);
  EXPECT_EQ(PP::Results().Legs[1].TideDrift, 0.0f);

  // Zero total distance: no gain can be divided out.
  MakeRoute({{-2, 0.5}, {-2, 0.5}});
  PP::CalcRoute();
  EXPECT_EQ(PP::Panel().tidalGain, "N/A");
  // One point: no leg at all.
  MakeRoute({{-2, 0.5}});
  PP::CalcRoute();
  EXPECT_EQ(PP::Panel().arrDate, "N/A");
  EXPECT_EQ(PP::Panel().totalDistance, "N/A");
  // The prompter is not cleared between the three runs, so this one check covers them all.
  EXPECT_TRUE(Messages().empty()) << Messages()[0];
}

TEST_F(PassagePlans, BestDepartureSearchesTwentyFourHoursAndPlansTheRowChosen) {
  MakeRoute(kChannel);
  Sinusoid();
  PP::Panel().bestDepTime = true;
  // A marker value: the search must leave the departure of an earlier plan alone, which is checked
  // below.
  PP::Results().PassageDeparture = 123.0;
  PP::CalcRoute();
  const PP::PlanResults& r = PP::Results();
  ASSERT_EQ(PP::GetPassagePlanState(), PP::kBestDepartureTable);
  // Trial 13 is the typed departure. Trial 1 lies 12 hours before it, at 20:30 the evening before,
  // and trial 24 lies 11 hours after it, at 19:30.
  for (int n = 1; n <= 24; ++n) EXPECT_NEAR(r.TrialDepartures[static_cast<std::size_t>(n)], Departure() + (n - 13) / 24.0, 1e-9);
  // The quickest, the earliest among equals.
  int best = 1;
  // The strict comparison keeps the lower trial number when two take the same time.
  for (int n = 2; n <= 24; ++n)
    if (r.TrialMinutes[static_cast<std::size_t>(n)] < r.TrialMinutes[static_cast<std::size_t>(best)]) best = n;
  EXPECT_EQ(r.BestDepartureIndex, best);
  // Slot 0 repeats the minutes of the best trial.
  EXPECT_EQ(r.TrialMinutes[0], r.TrialMinutes[static_cast<std::size_t>(best)]);
  EXPECT_EQ(r.PassageDeparture, 123.0);
  EXPECT_EQ(PP::Panel().progress, 24);
  EXPECT_FALSE(PP::Panel().progressVisible);
  // These boxes describe a single plan, and a table of trials has none to show.
  for (const std::string* box : {&PP::Panel().arrDate, &PP::Panel().arrTime, &PP::Panel().totTime,
                                 &PP::Panel().tidalGain})
    EXPECT_EQ(*box, "N/A");
  EXPECT_EQ(PP::PassageGrid().Rows(), 24);
  EXPECT_EQ(PP::PassageGrid().Selected(), best);
  // The row above the best one is put at the top: best row 7 scrolls to 6, and best row 1 stays at
  // 1.
  EXPECT_EQ(PP::Panel().passageScroll, std::min(std::max(best - 1, 1), 24));
  EXPECT_EQ(PP::Panel().tab, 4);
  EXPECT_EQ(PP::PassageGrid().Item(1, 13), PP::GridDateTime(Departure()));

  // A double click on row 5 plans that departure.
  PP::PassageGrid().Selected(5);
  // Copied first, because `r` refers to the live results, which the double click calculates anew.
  // Trial 5 is 8 hours before the typed time, 00:30.
  const double fifth = r.TrialDepartures[5];
  PP::PassageGridDoubleClick();
  EXPECT_EQ(PP::GetPassagePlanState(), PP::kPassagePlan);
  EXPECT_NEAR(r.PassageDeparture, fifth, 1e-9);
  EXPECT_EQ(PP::Panel().tab, 0);
  // The double click also clears the search box, so the calculation makes one plan rather than
  // another table.
  EXPECT_FALSE(PP::Panel().bestDepTime);
  EXPECT_EQ(r.BestDepartureIndex, 0);
  EXPECT_NE(PP::Panel().arrDate, "N/A");
}

TEST_F(PassagePlans, EqualTrialsKeepTheEarlierAndAFailedFirstTrialLetsTheSecondSeed) {
  MakeRoute(kChannel);
  PP::Panel().bestDepTime = true;
  PP::Panel().useTides = false;
  PP::CalcRoute();
  // Without a stream all 24 trials take equally long, so the first wins.
  EXPECT_EQ(PP::Results().BestDepartureIndex, 1);

  // Ten knots across the route while trial 1 is under way.
  PP::Panel().useTides = true;
  // Trial 2's departure in hours, the unit of Hours(). Trial 1 starts an hour earlier.
  const double trialTwo = (Departure() - 11.0 / 24) * 24;
  fake->field = [trialTwo](const StreamRequest& q) {
    // The 5144 mm/s, ten knots, cannot be overcome at 5 knots. The margin of 1e-6 hours, 3.6 ms,
    // keeps a request made right at trial 2's departure out of the strong stream despite rounding.
    return Hours(q) < trialTwo - 1e-6 ? StreamAnswer{0, 5144, 0} : StreamAnswer{0, 0, 0};
  };
  PP::CalcRoute();
  EXPECT_TRUE(PP::Results().TrialFailed[1]);
  EXPECT_FALSE(PP::Results().TrialFailed[2]);
  // Trials 2 to 24 meet no stream and tie, so the earliest that succeeded is named.
  EXPECT_EQ(PP::Results().BestDepartureIndex, 2);
  EXPECT_EQ(PP::PassageGrid().Item(2, 1), "N/A");
  EXPECT_EQ(PP::PassageGrid().Item(3, 1), "N/A");
  // A failed trial still shows when it would have departed.
  EXPECT_EQ(PP::PassageGrid().Item(1, 1), PP::GridDateTime(Departure() - 12.0 / 24));
}

TEST_F(PassagePlans, WhenEveryTrialFailsNoRowIsNamed) {
  MakeRoute(kChannel);
  PP::Panel().bestDepTime = true;
  Uniform(5144, 0);  // ten knots across: no leg can be made good
  Passage::Install();
  PP::CalcRoute();
  ASSERT_EQ(PP::GetPassagePlanState(), PP::kBestDepartureTable);
  EXPECT_EQ(Column(2), std::vector<std::string>(24, "N/A"));
  // Row 0 means no selection, and the scroll position stays at the first row.
  EXPECT_EQ(PP::PassageGrid().Selected(), 0);
  EXPECT_EQ(PP::Panel().passageScroll, 1);
  // Selected again, the route shows that table, still with no row named.
  Routes::SetSelectedRoute(1, 0, 0);
  EXPECT_EQ(PP::GetPassagePlanState(), PP::kBestDepartureTable);
  PP::FillPassageGrid(PP::GetPassagePlanState());
  EXPECT_EQ(Column(3), std::vector<std::string>(24, "N/A"));
  EXPECT_EQ(PP::PassageGrid().Selected(), 0);
}

// A route of six points and five legs with the vessel lying off it, in a uniform stream of 400
// mm/s setting 045. No point is active until a test calls ActivatePoint.
class FromTheVessel : public PassagePlans {
 protected:
  void SetUp() override {
    PassagePlans::SetUp();
    MakeRoute({{-3.8, 1.5}, {-3.0, 1.0}, {-2.2, 0.5}, {-1.4, 0.3}, {-0.6, 0.3}, {0.2, 0.3}});
    Vessel::S().vessel.Position = At(-2.0, 0.0);
    Uniform(400, 450);
  }
  // Sets the route's active point and the active waypoint record together, so that they agree.
  // Bearing and range are taken from the vessel's present position, so place the vessel before
  // calling this.
  void ActivatePoint(int16_t point) {
    Routes::S().ActiveRoutePoint = point;
    Vessel::ActiveWaypointRecord target;
    target.Kind = 2;
    target.Position = Routes::S().RouteTable[1].Points[static_cast<std::size_t>(point)].Position;
    RLGC::CourseDistance(false, Vessel::S().vessel.Position.wgs84, target.Position.wgs84, target.Bearing,
                         target.Range);
    Vessel::SetActiveWaypoint(target);
  }
};

TEST_F(FromTheVessel, ThePlanRunsFromTheVesselToTheActivePointAndOn) {
  ActivatePoint(4);
  PP::Panel().useCurrVesPos = true;
  PP::CalcRoute();
  ASSERT_EQ(PP::GetPassagePlanState(), PP::kPassagePlan);
  const PP::PlanResults& r = PP::Results();
  // The vessel makes for point 4, so the legs before leg 3 are not planned and keep the mark -1,
  // as does the unused slot 0.
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(r.Legs[static_cast<std::size_t>(i)].CourseToSteer, -1.0) << i;
  ASSERT_TRUE(r.HasVesselLeg);
  EXPECT_NEAR(r.FromVessel.Distance, Vessel::GetActiveWaypoint().Range, 1e-9);
  // Leg 3 ends at the active point, so its slot holds the vessel's track to that point instead of
  // the track from point 3.
  const auto& track = PP::S().PassageTracks[3];
  EXPECT_EQ(track.front().wgs84.lat, Vessel::S().vessel.Position.wgs84.lat);
  EXPECT_EQ(track.back().wgs84.lat, Routes::S().RouteTable[1].Points[4].Position.wgs84.lat);
  EXPECT_EQ(track.back().wgs84.lon, Routes::S().RouteTable[1].Points[4].Position.wgs84.lon);
  EXPECT_NEAR(r.Legs[4].Departure, r.Legs[3].Arrival, 1e-12);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"3", "4", "5"}));
  // The route de-activated: the grid starts at leg 1 and skips the legs not planned.
  Routes::S().ActiveRoutePoint = 0;
  // Listing now begins at leg 1, and the mark -1 alone keeps legs 1 and 2 out.
  PP::FillPassageGrid(PP::kPassagePlan);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"3", "4", "5"}));
  // The route's own leg 3 is kept as the route holds it.
  const RouteRecord& route = Routes::S().RouteTable[1];
  double course = 0, distance = 0;
  RLGC::CourseDistance(false, route.Points[3].Position.wgs84, route.Points[4].Position.wgs84, course, distance);
  // From point 3 to point 4 is about 0.82 nm, from the vessel about 0.67, so a vessel leg written
  // into the route would show here.
  EXPECT_NEAR(route.Legs[3].Distance, distance, 1e-9);
}

TEST_F(FromTheVessel, APlanFromThePointsListsFromTheActivePoint) {
  ActivatePoint(3);
  PP::CalcRoute();
  ASSERT_EQ(PP::GetPassagePlanState(), PP::kPassagePlan);
  // All legs are planned from the points. The active point only decides where the grid begins,
  // here with the leg that starts at point 3.
  EXPECT_NE(PP::Results().Legs[1].CourseToSteer, -1.0);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"3", "4", "5"}));
}

TEST_F(FromTheVessel, RefusalsAndABestDepartureBoxThatIsDisabled) {
  PP::Panel().useCurrVesPos = true;
  // No point has been activated yet, so the plan is refused and the focus goes to the box that
  // asked for it.
  PP::CalcRoute();
  ASSERT_EQ(Messages(), std::vector<std::string>{"Cannot Calculate From Vessel Without an Active Route Point."});
  EXPECT_EQ(PP::Panel().focus, "ChkUseCurrVesPos");
  EXPECT_EQ(PP::Results().PassageRouteIndex, 0);
  EXPECT_EQ(PP::GetPassagePlanState(), PP::kNoPlan);

  // Another route's point 9 is active: refused with a message, not an error.
  Prompter().Clear();
  ActivatePoint(4);
  // The route has six points, so index 9 lies outside its arrays, while the waypoint record still
  // holds point 4.
  Routes::S().ActiveRoutePoint = 9;
  PP::CalcRoute();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].find("Error in"), std::string::npos) << Messages()[0];
  EXPECT_EQ(PP::GetPassagePlanState(), PP::kNoPlan);

  // Checked but disabled: a passage plan.
  Prompter().Clear();
  PP::Panel().useCurrVesPos = false;
  PP::Panel().bestDepTime = true;
  // The search box counts only while it is enabled; its tick alone must not start the 24 trials.
  PP::Panel().bestDepTimeEnabled = false;
  PP::CalcRoute();
  EXPECT_EQ(PP::GetPassagePlanState(), PP::kPassagePlan);
  EXPECT_NE(PP::Panel().totTime, "N/A");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PassagePlans, TheGridShowsTheLegsAndTheTrialsAsTheUserReadsThem) {
  RouteRecord& route = MakeRoute(kChannel);
  PP::Panel().useTides = false;
  PP::CalcRoute();
  Common::cListBox& grid = PP::PassageGrid();
  ASSERT_EQ(grid.Cols(), 5);
  const std::vector<std::pair<std::string, int>> columns = {
      {"Leg", 44}, {"CTS  (\xB0T)", 74}, {"Arrival", 110}, {"Tide Set  (\xB0T)", 84}, {"Tide Drift  (Kts)", 80}};
  for (int c = 1; c <= 5; ++c) {
    EXPECT_EQ(grid.ColumnTitle(c), columns[static_cast<std::size_t>(c - 1)].first);
    EXPECT_EQ(grid.ColumnWidth(c), columns[static_cast<std::size_t>(c - 1)].second);
  }
  // Courses to steer in magnetic and compass bearings.
  struct Case {
    int16_t bearings;
    double courseToSteer;
    float variation, deviation;
    const char* shown;
  } cases[] = {{1, 10, -5, 0, "015"}, {1, 10, 20, 0, "350"}, {2, 359, 0, 2, "001"}, {0, 10, 20, 2, "010"}};
  // Variation is subtracted for bearings 1: 10 + 5 gives 015, and 10 - 20 = -10 wraps to 350. For
  // bearings 2 the deviation is added: 359 + 2 = 361 wraps to 001. With bearings 0 neither changes
  // the 010.
  for (const Case& c : cases) {
    Units::SetUnits({0, 0, c.bearings});
    // The same deviation in all 36 entries makes the result independent of which entry is looked
    // up; entry 36 holds the magnitude.
    for (std::size_t i = 0; i < 36; ++i) Deviation::S().DeviationTable[i] = c.deviation;
    Deviation::S().DeviationTable[36] = std::fabs(c.deviation);
    // Written straight into the stored results: filling the grid formats what is there without
    // calculating the route again. Leg 1 takes its variation from point 1, where it starts.
    PP::Results().Legs[1].CourseToSteer = c.courseToSteer;
    route.Points[1].MagVar = c.variation;
    PP::FillPassageGrid(PP::kPassagePlan);
    EXPECT_EQ(grid.Item(2, 1), c.shown) << c.courseToSteer << " " << c.variation;
  }
  // A selection beyond a shorter plan moves to its last row; an empty grid to 0.
  grid.Selected(30);
  PP::FillPassageGrid(PP::kPassagePlan);
  EXPECT_EQ(grid.Selected(), 3);
  PP::FillPassageGrid(PP::kNoPlan);
  EXPECT_EQ(grid.Selected(), 0);
  EXPECT_EQ(grid.Cols(), 0);

  // The trial table: a failed trial and a trial of 1,505 minutes.
  PP::PlanResults& r = PP::Results();
  // 25 entries, because trials count from 1 and slot 0 is not a row.
  r.TrialDepartures.assign(25, Departure());
  r.TrialArrivals.assign(25, Departure() + 1505.0 / 1440);
  r.TrialMinutes.assign(25, 1505.0f);
  r.TrialFailed.assign(25, false);
  // Its arrival and minutes stay filled in, so the "N/A" cells below come from this flag alone.
  r.TrialFailed[4] = true;
  // Set to another tab first, so that the 4 checked at the end must come from filling the trial
  // table.
  PP::Panel().tab = 0;
  PP::FillPassageGrid(PP::kBestDepartureTable);
  EXPECT_EQ(grid.Rows(), 24);
  EXPECT_EQ(grid.ColumnTitle(3), "Duration (dd,hh,mm)");
  EXPECT_EQ(grid.Item(3, 1), "01, 01, 05");
  EXPECT_EQ(grid.Item(1, 4), PP::GridDateTime(Departure()));
  EXPECT_EQ(grid.Item(2, 4), "N/A");
  EXPECT_EQ(grid.Item(3, 4), "N/A");
  EXPECT_EQ(PP::Panel().tab, 4);
}

}  // namespace
