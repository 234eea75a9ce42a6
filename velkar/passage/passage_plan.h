// The passage plan of the route shown in the route window: one passage from
// a departure, or 24 trial passages an hour apart for the best departure,
// leg by leg through the streams; the results and the passage grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkar/chartdisplay/chart_records.h"

namespace Common {
class cListBox;
}

namespace PassagePlanning {

// The passage values of one leg of the planned route (fields 4 to 8 of its
// leg record), kept beside the route's own legs, indexed like them.
struct PassageLegResult {
  double CourseToSteer = 0.0;  // degrees true; exactly -1: not part of the plan
  double Departure = 0.0;
  double Arrival = 0.0;
  int16_t TideSet = 0;    // whole degrees true
  float TideDrift = 0.0f;  // knots: drift over the leg / its whole-minute hours
};

// The leg from the vessel to the active route point of a plan from the
// vessel (the printouts' "Vessel" row).
struct VesselLeg {
  int16_t Leg = 0;  // the leg's index: the active route point less one
  double Distance = 0.0;
  double Course = 0.0;
  int16_t LegType = 0;  // -1 great circle, 0 rhumb line
  PassageLegResult Result;
};

// BestDepartureIndex after a search whose 24 trials all failed: a table is
// held (above 0) but names no row.
constexpr int16_t kNoBestTrial = 25;

struct PlanResults {
  std::vector<PassageLegResult> Legs;  // 0..point count
  bool HasVesselLeg = false;
  VesselLeg FromVessel;
  int16_t PassageRouteIndex = 0;
  float PassageSpeed = 0.0f;  // knots
  double PassageDeparture = 0.0;
  PositionRecord PassageStartPosition;
  std::vector<float> TidalGain;
  int16_t BestDepartureIndex = 0;
  std::vector<double> TrialDepartures;
  std::vector<float> TrialMinutes;
  std::vector<double> TrialArrivals;
  std::vector<bool> TrialFailed;
};
PlanResults& Results();
void ResetResults();
// Empties the trial tables to element 0 (the route table does when emptied).
void ClearPassageTrials();

// The passage grid of the route window (on its PicPassage with
// VscrollPassage once the window binds them).
Common::cListBox& PassageGrid();

// Computes the passage plan or the best-departure table of the selected
// route from the panel's settings; errors go to the error report as "CalcRoute".
void CalcRoute();

// The route window's double click on the passage grid: with a best-departure
// table held, plans the selected row's departure (tab 0 shown, best
// departure unchecked, the typed departure chosen).
void PassageGridDoubleClick();

// Minute and second boundaries passed from one date-time to another, on the
// whole seconds of each (10:00:00 held as 0.41666... is 10:00).
int32_t WholeMinutes(double from, double to);
double WholeSeconds(double from, double to);
// "dd, hh, mm" of whole minutes.
std::string DurationText(int32_t minutes);
// A date-time as the grid shows it: short date, two spaces, short time.
std::string GridDateTime(double when);

}  // namespace PassagePlanning
