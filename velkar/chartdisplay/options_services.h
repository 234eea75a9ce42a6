// What the display options, the cursor panel and the main window layout take
// from the subsystems above the chart display: the own vessel's bearing unit,
// autoscroll time and alarm settings, the route window's planning speed, and
// the main window's console, toolbars, menus, labels and option forms. Each
// owner fills in its hooks at start-up; until then a hook does nothing (or
// answers the neutral value given below), and tests put recording fakes there.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "velkar/chartdisplay/chart_records.h"

// The alarm settings of the own vessel (settings 34 to 38).
struct AlarmSettings {
  bool waypointAlarm = false;
  float waypointRange = 0;  // nautical miles; negative while the alarm circle is shown
  bool xteAlarm = false;
  float xteRange = 0;       // nautical miles
  bool predictorAlarm = false;
};

namespace VesselOptionServices {

struct Hooks {
  // The bearing (degrees true) in the vessel's bearing unit, three digits.
  std::function<std::string(int16_t flag, float bearing)> FormatVesselBearing;
  // `count` blanks and "°T", "°M" or "°C".
  std::function<std::string(int16_t count)> VesselBearingUnit;
  std::function<void(int16_t unit)> SetVesselAngleUnit;
  std::function<float()> GetAutoscrollTime;
  std::function<void(float minutes)> SetAutoscrollTime;
  std::function<AlarmSettings()> GetAlarmSettings;
  std::function<void(const AlarmSettings& settings)> SaveAlarmSettings;
  // The chart engine's course and distance; the engine's own unless replaced.
  std::function<void(bool greatCircle, const GeoPosition& from, const GeoPosition& to,
                     double& course, double& distance)>
      CourseDistance;
};
Hooks& H();
void Reset();

// Without a hook: the bearing as true, (bearing + 360) rounded, modulo 360, "000".
std::string FormatVesselBearing(int16_t flag, float bearing);
std::string VesselBearingUnit(int16_t count);  // count blanks and "°T"
void SetVesselAngleUnit(int16_t unit);
float GetAutoscrollTime();                      // 0
void SetAutoscrollTime(float minutes);
AlarmSettings GetAlarmSettings();               // all zero
void SaveAlarmSettings(const AlarmSettings& settings);
void CourseDistance(bool greatCircle, const GeoPosition& from, const GeoPosition& to,
                    double& course, double& distance);

}  // namespace VesselOptionServices

// The route window FrmRoute: its planning speed box TxtSetSpeed.
namespace RouteWindowServices {

struct Hooks {
  std::function<std::string()> GetPlanningSpeedText;
  std::function<void(const std::string& text)> SetPlanningSpeedText;
};
Hooks& H();
void Reset();

std::string GetPlanningSpeedText();  // ""
void SetPlanningSpeedText(const std::string& text);

}  // namespace RouteWindowServices

// Every control of the options dialog's five pages, as the form shows them.
struct OptionsPages {
  // General (start-up)
  std::string autoscrollText;
  int16_t gpsStartOption = 0;
  bool autoChart = true;
  bool forceWGS84 = false;
  // Display
  std::array<bool, 2> rangeDP{true, false};
  bool showZoomRect = true;
  bool activeCoordDisplay = true;
  int16_t waypointLabel = 0, routeLabel = 0, boundaryLabel = 0;
  // Units: the option buttons of each group.
  std::array<bool, 3> speed{true, false, false};
  std::array<bool, 3> distance{true, false, false};
  std::array<bool, 3> angle{true, false, false};
  // Alarms
  bool waypointArrival = true;
  std::string waypointRangeText = "0.5";
  bool waypointAlarmDisplay = false;
  bool xte = true;
  std::string xteRangeText = "0.3";
  std::string rangeUnitsLabel = "NM";
  bool predictorTriggers = true;
  // Ranges/Bearings: button 1 ("Great Circle") of each pair.
  std::array<bool, 4> greatCircle{false, false, false, false};
};

// The main window: console, toolbars, menus, cursor labels, zoom rectangle
// and the option forms.
namespace MainLayoutServices {

// A toolbar docked on each edge.
struct DockedEdges {
  bool left = false, top = false, right = false, bottom = false;
};

struct Hooks {
  std::function<int()> GetConsoleWidth;
  std::function<DockedEdges()> GetDockedToolbarEdges;
  std::function<void(int top)> ArrangeConsole;
  std::function<void()> ArrangeToolbars;
  std::function<void()> RedrawToolbars;
  std::function<void()> ArrangeMainWindow;
  // The chart picture's background colour (0x00BBGGRR).
  std::function<void(uint32_t colour)> SetPictureBackColour;
  // A label of the cursor panel LabCursor (0 lat, 1 long, 2 bearing, 3 range).
  std::function<void(int index, const std::string& text)> SetCursorLabel;
  std::function<void()> RefreshCursorLabel;
  // The zoom rectangle inside the chart picture, in picture pixels.
  std::function<void(int left, int top, int width, int height, uint32_t fillColour)> ShowZoomRect;
  // A panel (2 to 4) of the warnings bar: its text and whether it shows.
  std::function<void(int panel, const std::string& text, bool shown)> SetWarningPanel;
  // A menu item of the main window: "MWayPts", "MRoutes", "MBoundaries", "MRun".
  std::function<void(const std::string& menu, int item, const std::string& caption)> SetMenuCaption;
  std::function<void(const std::string& menu, int item, bool visible)> SetMenuVisible;
  std::function<void(const std::string& menu, int item, bool enabled)> SetMenuEnabled;
  // Shows FrmOptions filled with the pages, modally; the pages come back as
  // the user left them and the result is the form's Tag.
  std::function<std::string(OptionsPages& pages)> ShowOptionsForm;
};
Hooks& H();
void Reset();

int GetConsoleWidth();             // 0
DockedEdges GetDockedToolbarEdges();  // none
void ArrangeConsole(int top);
void ArrangeToolbars();
void RedrawToolbars();
void ArrangeMainWindow();
void SetPictureBackColour(uint32_t colour);
void SetCursorLabel(int index, const std::string& text);
void RefreshCursorLabel();
void ShowZoomRect(int left, int top, int width, int height, uint32_t fillColour);
void SetWarningPanel(int panel, const std::string& text, bool shown);
void SetMenuCaption(const std::string& menu, int item, const std::string& caption);
void SetMenuVisible(const std::string& menu, int item, bool visible);
void SetMenuEnabled(const std::string& menu, int item, bool enabled);
std::string ShowOptionsForm(OptionsPages& pages);  // "Cancel" without a form

}  // namespace MainLayoutServices

// The three tables above back to empty.
void ResetOptionServices();
