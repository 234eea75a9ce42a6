// The Vessel module: the one own vessel of the program, its mode, its
// steering target, the track points it records and the accessors through
// which the rest of the program reads it.
#pragma once

#include <cstdint>
#include <string>

#include "velkar/vessel/vessel_records.h"

namespace Vessel {

State& S();
// Back to the state before LoadVesselSettings (mode 0, everything empty).
void Reset();

// Start-up: the vessel's settings into the record (mode 0, no heading).
void LoadVesselSettings();
// Switches the mode with its labels; 0 also releases the target, the alarms,
// the range/bearing lines and the position. Other values change nothing.
void SetVesselMode(int16_t mode, int16_t& noRedraw);

int16_t GetVesselMode();
VbBool IsVesselActive();
PositionRecord GetVesselPosition();
PredictorRecord GetVesselPredictor();
void SetVesselAngleUnit(int16_t unit);
float GetVesselVariation();
void SetAutoscrollTime(float minutes);
float GetAutoscrollTime();
VbBool IsVesselCentring();
void SetVesselCentring(VbBool centring);
void MarkVesselPositionEdited();
int16_t AcknowledgeGPSAlarm();
void SetActiveWaypoint(const ActiveWaypointRecord& target);
ActiveWaypointRecord GetActiveWaypoint();
int16_t GetActiveWaypointKind();
void SetArrivalRadius(float radius);
void ReprojectVessel();
void ResetVesselTide();

// Track points.
void CheckTrackCourseChange(float change);
// The change between two courses the short way round (359 to 1 is 2).
float CourseChange(double from, double to);
void CheckTrackTimeDistance();
VbBool StartVesselTrackSegment();
void RefreshVesselVariation();
int16_t GetTrackRecording();
int16_t GetTrackDisplay();
int16_t GetTrackColour();
int16_t GetTrackLineStyle();

// The position-file stamp: a locale-free ISO 8601 text with milliseconds.
void SetPositionFileStamp(const std::string& stamp);
std::string PositionFileStampOf(const std::string& path);  // "" when absent

// The full redraw of the chart: the vessel hooks' own when set, else the
// chart display's.
void RedrawChartView();
// The vessel console panel refreshed, through the vessel hooks.
void RefreshVesselConsole();

// Fills the main window's, the chart display's and the navigation
// computations' hooks with this module's operations.
void Install();

}  // namespace Vessel
