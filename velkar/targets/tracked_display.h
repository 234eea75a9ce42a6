// Tracked vessels on the chart view after each full redraw (the symbol, the
// name, the predictor and, in DR mode, the last report joined to the
// dead-reckoned position), in the console panel "Tracking - Active Target",
// picked by a right click, centred on from a list and printed on the chart
// printout.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "oravel/draw_target.h"
#include "velkar/targets/tracked_vessels.h"

namespace Selection {
struct PickRecord;
}

namespace Targets {

// What the tracking drawer and console take from the main window. The
// install binds them to the console's labels and the event loop; tests put
// recording fakes there.
struct TrackedHooks {
  // The console's value label LabTarget(index), 0 to 11.
  std::function<void(int index, const std::string& text)> SetLabTarget;
  // Lets pending window events run (the main timer may read the file meanwhile).
  std::function<void()> ProcessEvents;
};
TrackedHooks& TrackedH();

// The report time's date ("Medium Date") and time ("Long Time") as the
// console shows them: "15-Nov-04" and "10:20:30".
std::string ReportDateText(double reportTime);
std::string ReportTimeText(double reportTime);

// The own vessel's predictor settings, the range and bearing from the own
// vessel, the positions placed on the open chart and the colour.
void PrepareTargetForDrawing(int16_t index);
// One vessel on the chart view.
void DrawTarget(int16_t index, OravelDc* dc);
// Every vessel up to the highest index, then the console; window events run
// after each index.
void DrawAllTargets(OravelDc* dc);
// The twelve labels of the console panel.
void ShowTrackingConsole();
// Adds the first vessel within 8 view pixels of a right click to the pick.
void HitTestTargets(Selection::PickRecord& pick);
// "Select Target To Centre On": the own vessel or a tracked vessel, which
// becomes the active one.
void CentreOnTarget();
// Every vessel on the current print page; unitX and unitY are the page's
// symbol units in full-resolution chart pixels.
void PrintChartAllTargets(int32_t unitX, int32_t unitY);
// Where the predictor of a vessel ends: dead reckoning from its position on
// its course and speed made good for the predictor's minutes, placed.
PositionRecord TrackedPredictorEnd(const TrackedVesselRecord& v);

// Fills the main loop's, the redraw's, the pick's, the popup's, the centring
// menu's and the print job's hooks with the tracked vessels' operations.
void InstallTracking();

}  // namespace Targets
