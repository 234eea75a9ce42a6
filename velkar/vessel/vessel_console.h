// The own vessel's two panels of the data console: "Vessel" (position,
// water and ground track, heading, with the fix time and date in the status
// line) and the active waypoint (range and bearing by great circle or rhumb
// line, leg course, cross-track error and the side to steer, velocity made
// good, time to go and arrival). The active-waypoint panel is where the
// steering values are worked out; it keeps them as numbers in
// Vessel::State::steering beside the ActiveWaypointRecord, and the labels
// only show them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "velkar/vessel/vessel_records.h"

namespace Vessel {

// What the panels take from the waypoints, routes and man-overboard modules:
// the blink of the active target's symbol on every refresh.
struct ConsoleHooks {
  std::function<void()> ToggleActiveWaypointFlash;
  std::function<void()> ToggleActiveRoutePointFlash;
  std::function<void()> FlashManOverboard;  // a beep and the mark's flash flips
};
ConsoleHooks& CH();
void ResetConsoleHooks();

// The texts of the vessel frame's value labels LabVessel(0..6) for the
// present record and mode (modes 1, 2, 4 and 5).
struct VesselPanelTexts {
  std::string label[7];
};
VesselPanelTexts ComposeVesselPanel();

void ShowVesselConsole();
void ShowActiveWaypointConsole();
// Cross-track error and side of a rhumb-line leg: bearing and range to the target.
void ShowRhumbLineXTE(float bearing, float range);
// Cross-track error and side of a great-circle leg: leg start, target and
// vessel, each longitude then latitude in seconds of arc.
void ShowGreatCircleXTE(double startLon, double startLat, double targetLon, double targetLat, double vesselLon,
                        double vesselLat);
void ShowWaypointVMG();
void ShowWaypointTTG();

// The texts of the bearing and range labels LabWP(3) and LabWP(4) for the
// kept steering values.
std::string BearingLabelText(double bearing, VbBool greatCircle);
std::string RangeLabelText(double range, VbBool greatCircle);

// A log entry's fields that the vessel fills (all texts).
struct LogEntryRecord {
  std::string Time, Latitude, Longitude, Course, Speed, Waypoint, Range, Bearing;
};
void FillLogEntryFromVessel(LogEntryRecord& entry);

// Connects the vessel's label hooks to the main window's console and status
// line (the console's labels exist once the main window is made).
void InstallConsoleLabels();

}  // namespace Vessel
