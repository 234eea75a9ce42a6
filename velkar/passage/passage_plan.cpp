/*
 * Plans passages over the selected route and shows them in the route window. CalcRouteBody checks
 * the route and the vessel option, settles the departure and sizes the tables; RunPass then takes
 * the legs in order, each departing when the one before arrived, once for a plan or 24 times for a
 * best-departure search. Legs and trials are held in the shared Results, which FillPassageGrid and
 * ShowResults read. PassageGridDoubleClick turns a row of the search into a plan by setting the
 * panel and calculating again.
 */
#include "velkar/passage/passage_plan.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <optional>
#include <utility>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/passage/passage_planning.h"
#include "velkar/passage/typed_moment.h"
#include "velkar/routes/route_table.h"
#include "velkar/routes/route_window.h"
#include "velkar/vessel/vessel.h"

namespace PassagePlanning {

namespace {

PlanResults g_results;

constexpr double kHour = 1.0 / 24.0;
const char* const kNotAvailable = "N/A";

// Moments are days with a fraction. Rounding to the nearest second stops a value a hair below
// 36000 seconds from counting as 35999 and showing 09:59 for 10:00.
int64_t SerialSeconds(double when) { return static_cast<int64_t>(std::llround(when * 86400.0)); }

// Rounds down below zero too, where plain division rounds towards zero: -1 over 86400 gives -1,
// not 0, so the second before day 0 falls on the day before.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

QDateTime ToDateTime(double when) {
  const int64_t seconds = SerialSeconds(when);
  // Day 0 is 30 December 1899. A value of 1.5 is 129600 seconds: 1 day and 43200 seconds over, so
  // noon on 31 December. FloorDiv keeps the seconds left over between 0 and 86399.
  const int64_t days = FloorDiv(seconds, 86400);
  return QDateTime(QDate(1899, 12, 30).addDays(days), QTime(0, 0).addSecs(static_cast<int>(seconds - days * 86400)),
                   QTimeZone::utc());
}

std::string LocaleText(const QString& text) { return Platform::Text::ToCp1252(text); }


void ShowNotAvailable(Routes::RouteWindowPanel& p) {
  p.arrDate = p.arrTime = p.totTime = p.tidalGain = kNotAvailable;
}

void DrawGrid() {
  Common::cListBox& grid = PassageGrid();
  if (grid.Canvas() && grid.VScrollBar()) grid.Draw();
}

// One passage over the route from `departure`: trial `trial` of the tables.
// Returns false when a leg failed; `lastArrival` and `total` (NM) as far as it went.
struct PassOutcome {
  bool ok = true;
  double lastArrival = 0.0;
  float total = 0.0f;
};

// Works on its own copy of the departure, which each leg moves on to its arrival. The trial number
// indexes TrialFailed, so CreateTables must have run first.
PassOutcome RunPass(RouteRecord& route, double departure, int trial, bool inTrial) {
  PlanResults& r = Results();
  const Routes::RouteWindowPanel& panel = Panel();
  PassOutcome out;
  float speedText = static_cast<float>(Vb::Val(panel.setSpeed));
  r.PassageSpeed = Units::ToNauticalUnits(1, speedText);
  const int16_t count = route.PointCount;
  const int16_t trialFlag = inTrial ? int16_t{-1} : int16_t{0};
  const auto fail = [&] {
    r.TrialFailed[static_cast<std::size_t>(trial)] = true;
    out.ok = false;
    return out;
  };
  // One leg: stores the results and moves the departure on; false on failure.
  const auto leg = [&](int16_t i, const PositionRecord& start, const PositionRecord& end, double distance,
                       double course, PassageLegResult& result) {
    result.Departure = departure;
    double arrival = 0.0;
    float courseToSteer = 0.0f, drift = 0.0f;
    int16_t set = 0;
    // CalcPassageLeg files its track under this index, and reports failure through the plan state
    // instead of a return value, so the state is read straight after the call.
    S().PassageLegIndex = i;
    CalcPassageLeg(start, end, distance, course, r.PassageSpeed, departure, arrival, courseToSteer, trialFlag, set,
                   drift);
    if (GetPassagePlanState() == kNoPlan) return false;
    result.Arrival = arrival;
    result.CourseToSteer = courseToSteer;
    result.TideSet = set;
    // The drift comes back as miles over the leg: 3 miles in 90 whole minutes is 3 / 1.5 = 2
    // knots. A leg that crosses no minute boundary has no hours to divide by and gets 0.
    const double hours = WholeMinutes(result.Departure, arrival) / 60.0;
    result.TideDrift = hours != 0.0 ? static_cast<float>(drift / hours) : 0.0f;
    departure = arrival;
    out.lastArrival = arrival;
    return true;
  };

  int16_t first = 1;
  const int16_t active = Routes::S().ActiveRoutePoint;
  r.HasVesselLeg = false;
  if (panel.useCurrVesPos && active > 0) {
    // With point 3 active, legs 0 and 1 are marked -1 so that the grid passes over them, entry 2
    // takes the run from the vessel, and the route's own legs go on from 3. CalcRouteBody has
    // refused an active point beyond the route, which keeps this index inside the tables.
    const int16_t k = static_cast<int16_t>(active - 1);
    for (int i = 0; i < k; ++i) r.Legs[static_cast<std::size_t>(i)].CourseToSteer = -1.0;
    const Vessel::ActiveWaypointRecord target = Vessel::GetActiveWaypoint();
    r.PassageStartPosition = Vessel::GetVesselPosition();
    VesselLeg& v = r.FromVessel;
    v.Leg = k;
    v.Distance = target.Range;
    v.Course = target.Bearing;
    v.LegType = target.GreatCircle != 0 ? int16_t{-1} : int16_t{0};
    out.total = static_cast<float>(target.Range);
    PassageLegResult& result = r.Legs[static_cast<std::size_t>(k)];
    if (!leg(k, r.PassageStartPosition, target.Position, v.Distance, v.Course, result)) return fail();
    v.Result = result;
    r.HasVesselLeg = true;
    // In a trial the track still has its single empty position; filling it in leaves one entry,
    // too few for WalkTracks to draw.
    auto& track = S().PassageTracks[static_cast<std::size_t>(k)];
    track.back() = route.Points[static_cast<std::size_t>(active)].Position;
    first = active;
  }
  for (int i = first; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const PassageLegRecord& own = route.Legs[at];
    out.total += static_cast<float>(own.Distance);
    if (!leg(i, route.Points[at].Position, route.Points[at + 1].Position, own.Distance, own.Course, r.Legs[at]))
      return fail();
    S().PassageTracks[at].back() = route.Points[at + 1].Position;
  }
  return out;
}

void ShowResults(RouteRecord& route, bool best, const PassOutcome& pass) {
  Routes::RouteWindowPanel& p = Panel();
  PlanResults& r = Results();
  DrawGrid();
  if (best || r.TrialFailed.size() < 2 || r.TrialFailed[1]) return ShowNotAvailable(p);
  const double arrival = pass.lastArrival;
  const QDateTime a = ToDateTime(arrival);
  p.arrDate = TideStream::ShortDateText(a.date());
  p.arrTime = LocaleText(a.time().toString("hh:mm:ss"));
  const double last = r.Legs[static_cast<std::size_t>(route.PointCount - 1)].Arrival;
  const double seconds = WholeSeconds(r.PassageDeparture, last);
  p.totTime = DurationText(WholeMinutes(r.PassageDeparture, last));
  const double stillWater = static_cast<double>(pass.total) / r.PassageSpeed * 3600.0;
  if (stillWater == 0.0) {
    p.tidalGain = kNotAvailable;
  } else {
    // The percentage of the still-water time saved: 60 miles at 6 knots take 36000 seconds; done
    // in 32400, the gain is (1 - 0.9) * 100 = 10. A slower passage gives a negative figure.
    r.TidalGain[0] = static_cast<float>((1.0 - seconds / stillWater) * 100.0);
    p.tidalGain = Vb::Format(r.TidalGain[0], "##0");
  }
  p.totalDistance = Units::FormatInUnits(0, pass.total, ChartDisplay::GetRangeFormat());
}

// Trials count from 1. Entry 0 serves the search: TrialDepartures[0] is the hour before the first
// trial and TrialMinutes[0] the shortest time so far.
void CreateTables(std::size_t upper) {
  PlanResults& r = Results();
  r.TrialDepartures.assign(upper + 1, 0.0);
  r.TrialMinutes.assign(upper + 1, 0.0f);
  r.TrialArrivals.assign(upper + 1, 0.0);
  r.TrialFailed.assign(upper + 1, false);
  r.TidalGain.assign(upper + 1, 0.0f);
}

// The departure of a best-departure trial chosen in the grid, with the start
// texts it put in the window: while those texts stand, the plan starts at the
// trial's own moment, which the texts may hold only to the minute.
struct ChosenDeparture {
  double when = 0.0;
  std::string date, time;
};
std::optional<ChosenDeparture>& Chosen() {
  static std::optional<ChosenDeparture> chosen;
  return chosen;
}

void CalcRouteBody() {
  Routes::RouteWindowPanel& p = Panel();
  // The departure of a best-departure row holds while the boxes show it, so
  // Calc again plans the same passage; another entry forgets it.
  const std::optional<ChosenDeparture> chosen = Chosen();
  if (!chosen || p.calcBasis != 1 || chosen->date != p.startDate || chosen->time != p.startTime) Chosen().reset();
  PlanResults& r = Results();
  Platform::Prompter& prompter = Platform::GetPrompter();
  const std::string title = Globals::S().ProgramTitle;
  const bool best = p.bestDepTime && p.bestDepTimeEnabled;
  RouteRecord* route = Routes::Route(Routes::S().SelectedRoute);
  // A route without a leg has no passage.
  if (!route || route->PointCount < 2 || route->Legs.size() < static_cast<std::size_t>(route->PointCount) + 1 ||
      route->Points.size() < static_cast<std::size_t>(route->PointCount) + 1) {
    ShowNotAvailable(p);
    p.totalDistance = kNotAvailable;
    return;
  }
  const int16_t count = route->PointCount;
  const int16_t active = Routes::S().ActiveRoutePoint;
  if (p.useCurrVesPos) {
    if (!best && Vessel::GetActiveWaypoint().Kind == 0) {
      prompter.MsgBox("Cannot Calculate From Vessel Without an Active Route Point.", Platform::Mb::OKOnly, title);
      p.focus = "ChkUseCurrVesPos";
      return;
    }
    // The active point of another, longer route lies beyond this one.
    if (active > count) {
      prompter.MsgBox("Cannot Calculate From Vessel: the Active Route Point is not a point of this Route.",
                      Platform::Mb::OKOnly, title);
      p.focus = "ChkUseCurrVesPos";
      return;
    }
  }
  double departure = 0.0;
  if (p.calcBasis == 0) {
    departure = Platform::GetClock().Now();
  } else if (chosen && chosen->date == p.startDate && chosen->time == p.startTime) {
    departure = chosen->when;
  } else {
    const std::optional<double> typed = TideStream::ReadTypedMoment(p.startDate, p.startTime);
    if (!typed) Platform::Raise(13);
    departure = *typed;
  }

  // One empty position for each leg lets RunPass write to back() even where no track was stored,
  // and WalkTracks skips an entry this short.
  S().PassageTracks.assign(static_cast<std::size_t>(count), std::vector<PositionRecord>(1));
  r.PassageRouteIndex = Routes::S().SelectedRoute;
  if (r.Legs.size() != static_cast<std::size_t>(count) + 1) r.Legs.assign(static_cast<std::size_t>(count) + 1, {});

  if (!best) {
    CreateTables(static_cast<std::size_t>(count));
    // The tracks have just been emptied, so this redraw takes the former passage off the chart.
    ChartDisplay::RedrawChartView();
    r.PassageDeparture = departure;
    const PassOutcome pass = RunPass(*route, departure, 1, false);
    if (GetPassagePlanState() == kPassagePlan) FillPassageGrid(kPassagePlan);
    r.BestDepartureIndex = 0;
    return ShowResults(*route, false, pass);
  }

  CreateTables(24);
  p.progressVisible = true;
  ShowNotAvailable(p);
  ChartDisplay::RedrawChartView();
  // The loop adds an hour before each run, so trial 1 leaves 12 hours before the chosen departure,
  // trial 13 at it and trial 24 leaves 11 hours after.
  r.TrialDepartures[0] = departure - 13 * kHour;
  r.BestDepartureIndex = 0;
  PassOutcome pass;
  for (int n = 1; n <= 24; ++n) {
    const auto at = static_cast<std::size_t>(n);
    r.TrialDepartures[at] = r.TrialDepartures[at - 1] + kHour;
    p.progress = n;
    pass = RunPass(*route, r.TrialDepartures[at], n, true);
    if (r.TrialFailed[at]) continue;
    r.TrialMinutes[at] = static_cast<float>(WholeMinutes(r.TrialDepartures[at], pass.lastArrival));
    r.TrialArrivals[at] = pass.lastArrival;
    // Strictly less, so the earliest of equal times wins: 300, 280, 280 minutes picks the second.
    // A failed trial was skipped above and cannot be best.
    if (r.BestDepartureIndex == 0 || r.TrialMinutes[at] < r.TrialMinutes[0]) {
      r.TrialMinutes[0] = r.TrialMinutes[at];
      r.BestDepartureIndex = static_cast<int16_t>(n);
    }
  }
  p.progressVisible = false;
  // Every trial failed: a table is held, but no row is best.
  const bool none = r.BestDepartureIndex == 0;
  if (none) r.BestDepartureIndex = kNoBestTrial;
  SetPassagePlanState(kBestDepartureTable);
  FillPassageGrid(GetPassagePlanState());
  Common::cListBox& grid = PassageGrid();
  grid.Selected(none ? 0 : r.BestDepartureIndex);
  // Leaves one row in view above the best: row 10 scrolls to 9, and row 1 stays at 1.
  p.passageScroll = std::min(std::max(grid.Selected() - 1, 1), 24);  // the 24 trial rows
  ShowResults(*route, true, pass);
}

}  // namespace

PlanResults& Results() { return g_results; }
void ResetResults() { g_results = PlanResults(); }

// The one entry left makes the size 1, so a double click on a row is refused and the table loop in
// FillPassageGrid has nothing to list.
void ClearPassageTrials() {
  PlanResults& r = Results();
  r.TrialDepartures.assign(1, 0.0);
  r.TrialMinutes.assign(1, 0.0f);
  r.TrialArrivals.assign(1, 0.0);
  r.TrialFailed.assign(1, false);
}

Common::cListBox& PassageGrid() { return Routes::W().passageList; }

// Counts clock minutes, not elapsed ones: 10:00:59 to 10:01:01 is minute 601 less 600, so 1, while
// 10:00:00 to 10:00:59 is 0. The result so agrees with times shown to the minute.
int32_t WholeMinutes(double from, double to) {
  return static_cast<int32_t>(FloorDiv(SerialSeconds(to), 60) - FloorDiv(SerialSeconds(from), 60));
}

double WholeSeconds(double from, double to) { return static_cast<double>(SerialSeconds(to) - SerialSeconds(from)); }

// 1565 minutes are 1 day and 125 minutes, so 01, 02, 05. A negative span takes no days and keeps
// its sign in the rest.
std::string DurationText(int32_t minutes) {
  const int32_t days = minutes < 0 ? 0 : minutes / 1440;
  const int32_t rest = minutes - days * 1440;
  return Vb::Format(days, "00") + ", " + Vb::Format(rest / 60, "00") + ", " + Vb::Format(rest % 60, "00");
}

std::string GridDateTime(double when) {
  const QDateTime t = ToDateTime(when);
  const QLocale locale;
  return LocaleText(locale.toString(t.date(), QLocale::ShortFormat)) + "  " +
         LocaleText(locale.toString(t.time(), QLocale::ShortFormat));
}

void CalcRoute() { Platform::ErrorTail("CalcRoute", [] { CalcRouteBody(); }); }

void PassageGridDoubleClick() {
  Common::cListBox& grid = PassageGrid();
  if (grid.Rows() == 0 || GetPassagePlanState() != kBestDepartureTable) return;
  const int row = std::max(grid.Selected(), 1);
  const PlanResults& r = Results();
  if (static_cast<std::size_t>(row) >= r.TrialDepartures.size()) return;
  const double when = r.TrialDepartures[static_cast<std::size_t>(row)];
  const QDateTime departure = ToDateTime(when);
  Routes::RouteWindowPanel& p = Panel();
  p.startTime = TideStream::ShortTimeText(departure.time());
  p.startDate = TideStream::ShortDateText(departure.date());
  p.tab = 0;
  p.bestDepTime = false;
  p.calcBasis = 1;
  Routes::CalcBasisClick(1);
  // Stored last, from the texts as they now stand, because CalcRouteBody forgets the exact moment
  // unless the basis is 1 and both texts match.
  Chosen() = ChosenDeparture{when, p.startDate, p.startTime};
  CalcRoute();
}

// A state other than the two handled below leaves the grid empty, which is how kNoPlan clears it.
// The state passed in is not stored here.
void FillPassageGrid(int16_t state) {
  Common::cListBox& grid = PassageGrid();
  grid.ClearRows();
  grid.ClearColumns();
  grid.WidenToText(true);  // dates and times in the locale's forms
  PlanResults& r = Results();
  RouteRecord* route = Routes::Route(Routes::S().SelectedRoute);
  if (state == kPassagePlan && route) {
    grid.AddColumn("Leg", 44);
    grid.AddColumn("CTS  (" + Units::UnitsLabel(2) + ")", 74);
    grid.AddColumn("Arrival", 110);
    grid.AddColumn("Tide Set  (\xB0T)", 84);
    grid.AddColumn("Tide Drift  (" + Units::UnitsLabel(1) + ")", 80);
    const int16_t active = Routes::S().ActiveRoutePoint;
    int first = 1;
    if (active >= 1) first = Panel().useCurrVesPos ? active - 1 : active;
    const int16_t bearings = Units::GetBearingUnits();
    int row = 0;
    for (int i = std::max(first, 0); i < route->PointCount && static_cast<std::size_t>(i) < r.Legs.size(); ++i) {
      const PassageLegResult& leg = r.Legs[static_cast<std::size_t>(i)];
      if (leg.CourseToSteer == -1.0) continue;
      auto course = static_cast<float>(leg.CourseToSteer);
      if (bearings != 0) {
        const float variation = route->Points[static_cast<std::size_t>(i)].MagVar;
        // True to magnetic. Adding 360 keeps the value above zero: course 2 with variation 5 gives
        // 357. Rounding comes before the remainder, so 359.6 becomes 0 and not 360.
        course = static_cast<float>(std::fmod(std::nearbyint(course - variation + 360.0f), 360.0));
        if (Units::IsCompassBearings()) {
          course += Deviation::GetDeviation(course);
          if (course < 0.0f) course += 360.0f;
          if (course >= 360.0f) course -= 360.0f;
        }
      }
      // Rows are numbered apart from the legs, so skipped legs leave no gap; column 1 still shows
      // the leg's own index.
      ++row;
      grid.Item(1, row, std::to_string(i));
      grid.Item(2, row, Vb::Format(course, "000"));
      grid.Item(3, row, GridDateTime(leg.Arrival));
      grid.Item(4, row, Vb::Format(leg.TideSet, "000"));
      grid.Item(5, row, Units::FormatInUnits(1, leg.TideDrift, "##0.0"));
    }
  } else if (state == kBestDepartureTable) {
    grid.AddColumn("Departure Time", 136);
    grid.AddColumn("Arrival Time", 136);
    grid.AddColumn("Duration (dd,hh,mm)", 150);
    for (std::size_t n = 1; n < r.TrialDepartures.size(); ++n) {
      const int row = static_cast<int>(n);
      grid.Item(1, row, GridDateTime(r.TrialDepartures[n]));
      if (n < r.TrialFailed.size() && r.TrialFailed[n]) {
        grid.Item(2, row, kNotAvailable);
        grid.Item(3, row, kNotAvailable);
      } else {
        grid.Item(2, row, GridDateTime(r.TrialArrivals[n]));
        grid.Item(3, row, DurationText(static_cast<int32_t>(r.TrialMinutes[n])));
      }
    }
    Panel().tab = 4;
  }
  // A selection left from a longer table moves up to the last row, or to 0 in an empty grid.
  if (grid.Selected() > grid.Rows()) grid.Selected(grid.Rows());
  DrawGrid();
}

}  // namespace PassagePlanning
