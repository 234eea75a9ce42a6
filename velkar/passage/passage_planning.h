// Passage leg stepping through the tidal streams, the passage-plan state
// and the expected ground track of each leg, drawn on and printed with the
// chart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkar/chartdisplay/chart_records.h"
#include "velkar/routes/route_window.h"

struct OravelDc;

namespace PassagePlanning {

// The passage controls are the route window's own panel: the planner reads
// its inputs there and writes its totals, progress and grid scroll back.
Routes::RouteWindowPanel& Panel();

// PassagePlanState values.
constexpr int16_t kNoPlan = 0, kPassagePlan = 1, kBestDepartureTable = 2, kTrialUnderWay = 3;

// The step bound of a leg the vessel cannot finish: the stepping ends once
// it has run this many hours beyond the leg's still-water time (two tidal
// cycles), and a stage never makes more than kMaxLegSteps steps.
constexpr double kHeldLegHours = 2 * 12.42;
constexpr int kMaxLegSteps = 32767;

struct State {
  int16_t PassagePlanState = kNoPlan;
  // One entry per leg of the planned route: its expected ground track.
  std::vector<std::vector<PositionRecord>> PassageTracks;
  int16_t PassageLegIndex = 0;  // the entry the next CalcPassageLeg fills
};
State& S();
void Reset();  // the panel too

int16_t GetPassagePlanState();
// Stores the state; 0 also empties the passage grid.
void SetPassagePlanState(int16_t state);
// Rebuilds the passage grid for a state: the leg table (1), the trial
// table (2, on tab 4), else empty; the selection kept within the rows.
void FillPassageGrid(int16_t state);

// True when the course to the leg's end lies 90 degrees or more off the
// leg's course.
bool IsPassedDestination(double courseToEnd, double legCourse);
// The angle reduced to 0 <= angle < 360.
double NormaliseBearing(const double& angle);
// Whether a course to steer makes good `course` over `distanceRun` NM
// through the water against the total set (degrees) and drift (NM).
bool CalcLegCourseToSteer(double course, float distanceRun, float set, float drift);

// Steps one leg through the streams (see the module's notes): writes the
// course to steer, and on success the arrival, the whole-degree set and the
// drift over the leg; the outcome is the passage-plan state (1, 3 in a
// trial, 0 when the leg cannot be made good). Outside a trial the track goes
// into PassageTracks[PassageLegIndex] and the chart is redrawn.
void CalcPassageLeg(const PositionRecord& start, const PositionRecord& end, const double& distance,
                    const double& course, const float& speed, const double& departure, double& arrival,
                    float& courseToSteer, const int16_t& trial, int16_t& set, float& drift);

// The held passage's tracks as blue lines over the chart picture, in state 1.
void DrawPassage(OravelDc* target);
// The same on the chart printout under way (style 4608, blue, no label).
void PrintChartPassage();

}  // namespace PassagePlanning
