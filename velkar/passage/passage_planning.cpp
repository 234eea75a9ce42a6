/*
 * Works out single legs of a passage through the tidal streams and draws the resulting tracks.
 * CalcPassageLeg walks a leg in steps, moving the shared stream time on with the position, sums
 * the streams met, and from that sum finds the course to steer. It answers through its reference
 * parameters and the plan state, and for a plan it stores a track of positions in the shared
 * State. DrawPassage and PrintChartPassage later walk those tracks, while the state is
 * kPassagePlan.
 */
#include "velkar/passage/passage_planning.h"

#include <QPainter>
#include <QPen>

#include <cmath>

#include "oravel/draw_target.h"
#include "platform/dc.h"
#include "platform/errors.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/navcalc/tides.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/line_support.h"
#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/passage/passage_plan.h"
#include "velkar/passage/tide_stream.h"

namespace PassagePlanning {

namespace {

State g_state;

constexpr Platform::ColourRef kTrackColour = Platform::Rgb(0, 0, 255);
constexpr int16_t kTrackPrintStyle = 4608;  // 0x1200: solid, 1/100 inch

// The stream taken at the start of a step: set (degrees true), rate (knots).
struct StepStream {
  float set = 0.0f;
  float rate = 0.0f;
};

StepStream TakeStream(bool useTides, const GeoPosition& at) {
  StepStream s;
  float rate = 0.0f, set = 0.0f;
  // No time is passed here: the query goes by the stream time, so callers must have moved that on
  // first. Without an answer, or with tides off, the zeros stand for still water.
  if (useTides && TideStream::GetTideStream(at, rate, set)) {
    s.set = set;
    s.rate = rate;
  }
  return s;
}

// One step: the run through the water on `course`, then the stream's drift
// over the same time.
GeoPosition Step(const GeoPosition& from, double course, float speed, const StepStream& stream, float seconds) {
  const GeoPosition run = RLGC::DeadReckon(from, course, speed, seconds);
  return RLGC::DeadReckon(run, stream.set, stream.rate, seconds);
}

double RhumbCourse(const GeoPosition& from, const GeoPosition& to) {
  double course = 0.0, distance = 0.0;
  RLGC::CourseDistance(false, from, to, course, distance);
  return course;
}

void AdvanceStreamTime(double seconds) { TideStream::SetTideStreamTime(TideStream::TideStreamTime() + seconds / 86400.0); }

// The totals of the first `count` entries, each over `hours`.
void SumStreams(const std::vector<StepStream>& entries, int count, float hours, float& set, float& drift) {
  set = 0.0f;
  drift = 0.0f;
  if (count < 1) return;
  set = entries[0].set;
  drift = hours * entries[0].rate;
  for (int i = 1; i < count; ++i) Tides::AddTideVector(set, drift, entries[static_cast<std::size_t>(i)].set,
                                                       hours * entries[static_cast<std::size_t>(i)].rate);
}

PositionRecord Placed(const GeoPosition& at) {
  PositionRecord record;
  record.wgs84 = at;
  PositionServices::PlaceWGS84Position(record);
  return record;
}

// Walks the held tracks segment by segment, each end placed afresh; false
// when the store does not hold what it should (nothing to report).
template <class Segment>
void WalkTracks(Segment&& segment) {
  for (std::vector<PositionRecord>& entry : S().PassageTracks) {
    if (entry.size() < 2) continue;  // a leg never stepped keeps its one empty position
    PositionServices::PlaceWGS84Position(entry[0]);
    for (std::size_t j = 1; j < entry.size(); ++j) {
      PositionServices::PlaceWGS84Position(entry[j]);
      segment(entry[j - 1], entry[j]);
    }
  }
}

}  // namespace

State& S() { return g_state; }
Routes::RouteWindowPanel& Panel() { return Routes::Panel(); }
void Reset() {
  g_state = State();
  Routes::Panel() = Routes::RouteWindowPanel();
  ResetResults();
  Common::cListBox& grid = PassageGrid();
  grid.ClearRows();
  grid.ClearColumns();
  grid.Selected(0);
}

int16_t GetPassagePlanState() { return S().PassagePlanState; }

void SetPassagePlanState(int16_t state) {
  S().PassagePlanState = state;
  if (state == kNoPlan) FillPassageGrid(kNoPlan);
}

// The end counts as passed once it bears 90 degrees or more off the leg's course. Differences go
// the short way round: 350 and 010 give 340, hence 20, not passed; 200 and 010 give 190, hence
// 170, passed.
bool IsPassedDestination(double courseToEnd, double legCourse) {
  double difference = std::max(courseToEnd, legCourse) - std::min(courseToEnd, legCourse);
  if (difference > 180.0) difference = 360.0 - difference;
  return difference >= 90.0;
}

// Wraps an angle into 0 up to but not including 360: 400 gives 760 / 360 = 2.11, whose fraction is
// 40 degrees; -90 gives 0.75, so 270.
double NormaliseBearing(const double& angle) {
  const double x = (angle + 360.0) / 360.0;
  return (x - std::floor(x)) * 360.0;
}

// Tells whether a heading exists that holds the course, without returning it. The ratio is the
// sine of the angle to lay off against the cross drift. Course 0, set 90, drift 3 and run 6 give
// 0.5, so 30 degrees, and 90 + 30 is below 180: true. Set 150 with drift 8 gives about 42 degrees,
// and 150 + 42 is over 180: the stream wins, so false.
bool CalcLegCourseToSteer(double course, float distanceRun, float set, float drift) {
  if (distanceRun == 0.0f) return false;
  const auto sine = static_cast<float>(std::sin((set - course) * 0.017453292519944444));
  const float ratio = sine * drift / distanceRun;
  if (ratio >= 1.0f || ratio <= -1.0f) return false;
  const auto correction =
      static_cast<float>(std::fabs(std::atan(ratio / std::sqrt(1.0f - ratio * ratio)) * 57.29577951307855));
  const auto d = static_cast<float>(std::fabs(set - course));
  if (d == 180.0f) return !(drift >= distanceRun);
  const float e = d > 180.0f ? 360.0f - d : d;
  return !(e + correction >= 180.0f);
}

// On failure the state becomes kNoPlan, and arrival, set and drift stay as they came in, while
// courseToSteer has already been written. The stream time is left moved on.
void CalcPassageLeg(const PositionRecord& start, const PositionRecord& end, const double& distance,
                    const double& course, const float& speed, const double& departure, double& arrival,
                    float& courseToSteer, const int16_t& trial, int16_t& set, float& drift) {
  const bool useTides = Panel().useTides;
  TideStream::SetTideStreamTime(departure);
  GeoPosition at = start.wgs84;
  // At 6 knots a mile takes 10 minutes, so a whole step is 600 seconds and a tenth 60.
  const float minutesPerMile = 1.0f / speed * 60.0f;
  const float wholeSeconds = minutesPerMile * 60.0f;
  const float tenthSeconds = minutesPerMile * 60.0f / 10.0f;
  // A leg the stream holds short of its end stops here and fails.
  const double giveUpAt = departure + (distance / speed + kHeldLegHours) / 24.0;
  // The step count starts again for the tenths; the time limit spans the whole leg.
  const auto held = [&](int steps) { return steps >= kMaxLegSteps || TideStream::TideStreamTime() > giveUpAt; };
  std::vector<StepStream> whole, tenth;
  bool holding = false;  // the bound was reached: the leg fails on the steps made

  // Whole miles, the last step (the one that passed the end) undone.
  int w = 0;
  if (distance >= 2.0) {
    double toEnd = RhumbCourse(at, end.wgs84);
    int steps = 0;
    GeoPosition before = at;
    double timeBefore = TideStream::TideStreamTime();
    while (!IsPassedDestination(toEnd, course)) {
      if (held(steps)) {
        holding = true;
        break;
      }
      whole.push_back(TakeStream(useTides, at));
      before = at;
      timeBefore = TideStream::TideStreamTime();
      at = Step(at, course, speed, whole.back(), wholeSeconds);
      ++steps;
      toEnd = RhumbCourse(at, end.wgs84);
      AdvanceStreamTime(static_cast<double>(minutesPerMile) * 60.0);
    }
    if (holding) {
      w = steps;
    } else if (steps > 0) {
      // Position and time go back together, and w leaves the undone step's stream out of the sums,
      // though its entry stays in whole. After 5 steps with the fifth passing the end, w is 4.
      at = before;
      TideStream::SetTideStreamTime(timeBefore);
      w = steps - 1;
    }
  }

  // Tenths, each test looking at the position the previous step began from.
  int steps = 0;
  double toEnd = RhumbCourse(at, end.wgs84);
  while (!holding && !IsPassedDestination(toEnd, course)) {
    if (held(steps)) {
      holding = true;
      break;
    }
    tenth.push_back(TakeStream(useTides, at));
    toEnd = RhumbCourse(at, end.wgs84);
    at = Step(at, course, speed, tenth.back(), tenthSeconds);
    AdvanceStreamTime(static_cast<double>(minutesPerMile) / 10.0 * 60.0);
    ++steps;
  }
  // The late test makes one step more than it takes to pass the end: if the tenth step passes it,
  // the loop makes 11 and q is 10.
  const int q = holding ? steps : std::max(steps - 1, 0);

  // The stream over the leg.
  float totalSet = 0.0f, totalDrift = 0.0f, tenthSet = 0.0f, tenthDrift = 0.0f;
  // Hours per step turn knots into miles: at 6 knots a whole step is 10 / 60 hour, so a 3 knot
  // stream adds 0.5 mile, and a tenth step is 10 / 600 hour, adding 0.05.
  SumStreams(whole, w, minutesPerMile / 60.0f, totalSet, totalDrift);
  SumStreams(tenth, q, minutesPerMile / 600.0f, tenthSet, tenthDrift);
  Tides::AddTideVector(totalSet, totalDrift, tenthSet, tenthDrift);

  // The course to steer: towards the end moved back against the drift.
  const GeoPosition aim = RLGC::DeadReckon(end.wgs84, NormaliseBearing(static_cast<double>(totalSet) + 180.0),
                                           totalDrift, 3600.0f);
  // Running the drift as a speed for 3600 seconds has moved the aim by the drift's own miles, so a
  // vessel steering for it is carried by the stream to the end.
  courseToSteer = static_cast<float>(RhumbCourse(start.wgs84, aim));
  const float distanceRun = static_cast<float>(w) + static_cast<float>(q) / 10.0f;
  if (holding || !CalcLegCourseToSteer(course, distanceRun, totalSet, totalDrift))
    return SetPassagePlanState(kNoPlan);

  set = static_cast<int16_t>(std::nearbyint(totalSet));
  drift = totalDrift;
  arrival = TideStream::TideStreamTime();
  // A trial needs no track, so the held tracks and the chart are left as they are.
  if (trial) return SetPassagePlanState(kTrialUnderWay);

  State& s = S();
  const auto leg = static_cast<std::size_t>(std::max<int16_t>(s.PassageLegIndex, 0));
  if (s.PassageTracks.size() <= leg) s.PassageTracks.resize(leg + 1, std::vector<PositionRecord>(1));
  std::vector<PositionRecord>& track = s.PassageTracks[leg];
  track.clear();
  if (totalDrift != 0.0f) {
    GeoPosition point = start.wgs84;
    track.push_back(Placed(point));
    for (int i = 0; i < w; ++i) {
      // The streams of the first walk are used again, not asked for afresh, so the track rests on
      // the same streams as the summed drift.
      point = Step(point, courseToSteer, speed, whole[static_cast<std::size_t>(i)], wholeSeconds);
      track.push_back(Placed(point));
    }
    // The last tenth is left out and the end itself closes the track, so it meets the next leg
    // without a gap.
    for (int k = 0; k < q - 1; ++k) {
      point = Step(point, courseToSteer, speed, tenth[static_cast<std::size_t>(k)], tenthSeconds);
      track.push_back(Placed(point));
    }
    track.push_back(end);
  } else {
    track.push_back(start);
    track.push_back(end);
    // Without drift the time needs no steps: 12 miles at 6 knots are 7200 seconds, 0.0833 of a
    // day. This replaces the stepped arrival.
    arrival = departure + distance / speed * 3600.0 / 86400.0;
  }
  SetPassagePlanState(kPassagePlan);
  ChartDisplay::RedrawChartView();
}

void DrawPassage(OravelDc* target) {
  if (S().PassagePlanState != kPassagePlan) return;
  if (!target || !target->device) return;
  Platform::ErrorTail("DrawPassage", [&] {
    Platform::Dc dc(target->device, target->painter);
    if (!dc.IsValid()) return;
    WalkTracks([&](const PositionRecord& from, const PositionRecord& to) {
      // Set for every segment: the line drawer leaves its label pen behind.
      dc.SetDrawWidth(1);
      dc.SetDrawStyle(Platform::PenStyle::Solid);
      dc.SetForeColour(kTrackColour);
      RLGC::DrawRhumbLine(dc, from, to, false, 0, 0.0);
    });
    // The picture's pen back to the palette's text colour.
    dc.SetForeColour(NavLines::GetPaletteColour(0));
    dc.SetDrawWidth(1);
    dc.SetDrawStyle(Platform::PenStyle::Solid);
    if (QPainter* painter = dc.Painter()) {
      const Platform::ColourRef text = NavLines::GetPaletteColour(0);
      painter->setPen(QPen(QColor(Platform::RedOf(text), Platform::GreenOf(text), Platform::BlueOf(text)), 1,
                           Qt::SolidLine));
    }
  });
}

// Takes the same tracks as DrawPassage, under the same state test, so paper and screen show the
// same segments.
void PrintChartPassage() {
  if (S().PassagePlanState != kPassagePlan) return;
  Platform::ErrorTail("PrintChartPassage", [&] {
    WalkTracks([](const PositionRecord& from, const PositionRecord& to) {
      RLGC::PrintRhumbLine(kTrackPrintStyle, from, to, false, 0, 0.0, static_cast<int32_t>(kTrackColour));
    });
  });
}

}  // namespace PassagePlanning
