// What the own vessel takes from the modules around it: the main window's
// labels (the data console, the status line and the pointer), the routes,
// waypoints, alarms, range/bearing lines, the logbook's track and the vessel
// dialog. Each owner fills its hook when it comes into being; until then a
// hook does nothing (or gives the neutral value written beside it), and tests
// put recording fakes there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "velkar/chartdisplay/chart_records.h"

namespace VesselHooks {

struct Hooks {
  // ---- main window
  // A label of the main window's general label array, with a palette colour
  // index (-1 keeps the present colour).
  std::function<void(int index, const std::string& text, int colour)> SetGenLabel;
  // Value labels of the console: LabVessel, LabCursor, LabWP, LabTide.
  std::function<void(int index, const std::string& text)> SetLabVessel;
  std::function<void(int index, const std::string& text)> SetLabCursor;
  std::function<void(int index, const std::string& text)> SetLabWP;
  std::function<void(int index, const std::string& text)> SetLabTide;
  std::function<std::string(int index)> GetLabWP;  // ""
  // Caption of a console frame, and its repaint.
  std::function<void(int frame, const std::string& caption)> SetFrameCaption;
  std::function<void(int frame)> RepaintFrame;
  // The mouse pointer back to the default.
  std::function<void()> DefaultPointer;

  // ---- console panels of the vessel
  std::function<void()> ShowVesselConsole;
  std::function<void()> ShowWaypointConsole;

  // ---- routes, waypoints, alarms, range/bearing lines
  std::function<void(int16_t& noRedraw)> DeactivateRoute;
  std::function<void(int16_t& noRedraw)> DeactivateWaypoint;
  std::function<void()> ClearVesselAlarms;
  std::function<void()> ClearVectors;

  // ---- logbook and tracks
  std::function<void(const PositionRecord& position)> AddTrackPoint;
  std::function<void(const PositionRecord& position)> StartTrackSegment;

  // ---- vessel dialog: opens on a tab (1 DR, 2 GPS); true when closed with OK.
  std::function<bool(int tab)> ShowVesselProperties;  // false

  // ---- the chart: the full redraw (the chart display's own when empty).
  std::function<void()> RedrawChartView;
};
Hooks& H();
void Reset();

}  // namespace VesselHooks
