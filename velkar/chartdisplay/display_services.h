// What the chart view and its redraw take from the main window and from the
// subsystems whose objects are drawn over the chart. Each owner fills in its
// hooks at start-up; until then a hook does nothing (or answers the neutral
// value given below), and tests put recording fakes there. Drawers receive
// the device context of the chart picture.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "oravel/oravel.h"
#include "velkar/chartdisplay/chart_records.h"

using DrawHook = std::function<void(OravelDc* dc)>;

// The main window's chart picture PicMain, its scroll bars and pointer, and
// the start-up switches the view reads.
namespace ChartViewServices {

// Scroll bar limits: maximum value, large and small change, per bar.
struct ScrollRanges {
  int32_t horizontalMax = 0, horizontalLarge = 0, horizontalSmall = 0;
  int32_t verticalMax = 0, verticalLarge = 0, verticalSmall = 0;
};

// ARPA, AIS, vessel tracking and the DDE feed switched on at start-up.
struct FeatureSwitches {
  bool arpa = false, ais = false, tracking = false, dde = false;
};

struct Hooks {
  std::function<OravelWindow()> PictureWindow;   // PicMain
  std::function<OravelDc*()> PictureDc;          // its persistent back buffer
  std::function<void()> RefreshPicture;          // shows the back buffer
  std::function<void(bool enabled)> EnableScrollBars;
  std::function<void(const ScrollRanges& ranges)> SetScrollRanges;
  std::function<void(int32_t& horizontal, int32_t& vertical)> GetScrollValues;
  // The pointer in PicMain's client pixels.
  std::function<void(int32_t& x, int32_t& y)> CursorClientPosition;
  std::function<bool()> IsZoomRectVisible;
  std::function<void()> HideZoomRect;
  std::function<int16_t()> GetMouseMode;
  std::function<FeatureSwitches()> GetFeatureSwitches;
  // The chart palette of the display options: 0 Day, 1 Twilight, 2 Night.
  std::function<int16_t()> GetPaletteIndex;
  // Draws the visible raster; the engine's RedrawChart unless replaced.
  std::function<void(OravelDc* dc, const OravelDisplayPoint& centre, int16_t stretchMode)> RedrawChart;
};
Hooks& H();
void Reset();

OravelWindow PictureWindow();  // null without a hook
OravelDc* PictureDc();         // null without a hook
void RefreshPicture();
void EnableScrollBars(bool enabled);
void SetScrollRanges(const ScrollRanges& ranges);
void GetScrollValues(int32_t& horizontal, int32_t& vertical);  // 0, 0
void CursorClientPosition(int32_t& x, int32_t& y);             // 0, 0
bool IsZoomRectVisible();                                      // false
void HideZoomRect();
int16_t GetMouseMode();                                        // 0
FeatureSwitches GetFeatureSwitches();                          // all off
int16_t GetPaletteIndex();                                     // 0
void RedrawChart(OravelDc* dc, const OravelDisplayPoint& centre, int16_t stretchMode);

}  // namespace ChartViewServices

// The own vessel and its alarms.
namespace VesselViewServices {

struct Hooks {
  // True while the view change comes from centring on the vessel or autoscroll.
  std::function<bool()> IsVesselCentring;
  std::function<void(bool state, int16_t quiet)> SetAutoscroll;
  // Setting VesselTrackDisplay: tracks are drawn only while it reads -1.
  std::function<int16_t()> GetTrackDisplay;
  DrawHook DrawVessel, DrawAnchorAlarm, DrawManOverboard;
};
Hooks& H();
void Reset();

bool IsVesselCentring();  // false
void SetAutoscroll(bool state, int16_t quiet);
int16_t GetTrackDisplay();  // 0
void DrawVessel(OravelDc* dc);
void DrawAnchorAlarm(OravelDc* dc);
void DrawManOverboard(OravelDc* dc);

}  // namespace VesselViewServices

// Waypoints and boundaries.
namespace WaypointServices {

struct Hooks {
  DrawHook DrawWayPoints, DrawBoundaries;
  std::function<PositionRecord()> GetLastNewBoundaryMark;
};
Hooks& H();
void Reset();

void DrawWayPoints(OravelDc* dc);
void DrawBoundaries(OravelDc* dc);
PositionRecord GetLastNewBoundaryMark();  // an empty record

}  // namespace WaypointServices

// Routes.
namespace RouteServices {

struct Hooks {
  DrawHook DrawRoutes;
  std::function<PositionRecord()> GetLastNewRoutePoint;
};
Hooks& H();
void Reset();

void DrawRoutes(OravelDc* dc);
PositionRecord GetLastNewRoutePoint();  // an empty record

}  // namespace RouteServices

// Traffic targets: each drawer draws its kind and refreshes its console panel.
namespace TargetServices {

struct Hooks {
  DrawHook DrawAllARPATargets, DrawAllAisTargets, DrawAllTargets, DrawAllDDETargets;
};
Hooks& H();
void Reset();

void DrawAllARPATargets(OravelDc* dc);
void DrawAllAisTargets(OravelDc* dc);
void DrawAllTargets(OravelDc* dc);
void DrawAllDDETargets(OravelDc* dc);

}  // namespace TargetServices

// Passage planning and tidal streams.
namespace PassageServices {

struct Hooks {
  // The tidal-stream display flag: stream arrows shown over the chart.
  std::function<bool()> IsTideStreamDisplay;
  std::function<void(bool on)> SetTideStreamDisplay;
  // Computes and draws the stream arrows for the visible chart.
  DrawHook CalcTideStreamGrid;
  DrawHook DrawTideStreams, DrawPassage;
};
Hooks& H();
void Reset();

bool IsTideStreamDisplay();  // false
void SetTideStreamDisplay(bool on);
void CalcTideStreamGrid(OravelDc* dc);
void DrawTideStreams(OravelDc* dc);
void DrawPassage(OravelDc* dc);

}  // namespace PassageServices

// Logbook and tracks.
namespace LogbookServices {

struct Hooks {
  DrawHook DrawTracks;
};
Hooks& H();
void Reset();

void DrawTracks(OravelDc* dc);

}  // namespace LogbookServices

// Chart overlays from files. The Seafish and Tervik overlays are drawn only
// while the "&Display" items of their menus are checked.
namespace FileOverlayServices {

struct Hooks {
  DrawHook DrawCoastData, DrawSeafishData, DrawTervikData, DrawGDD;
  std::function<bool()> IsSeafishDisplayChecked, IsTervikDisplayChecked;
};
Hooks& H();
void Reset();

void DrawCoastData(OravelDc* dc);
void DrawSeafishData(OravelDc* dc);
void DrawTervikData(OravelDc* dc);
void DrawGDD(OravelDc* dc);
bool IsSeafishDisplayChecked();  // false
bool IsTervikDisplayChecked();   // false

}  // namespace FileOverlayServices

// The dividers of the navigation computations.
namespace DividerServices {

struct Hooks {
  DrawHook DrawDividers;
};
Hooks& H();
void Reset();

void DrawDividers(OravelDc* dc);

}  // namespace DividerServices

// The overlay printers of a chart printout. Each owner fills in its printer
// at start-up; the print job runs them on every printed page in the fixed
// order of the table below, each chosen by its bit of the chart print
// options (setting 12).
namespace ChartPrintServices {

// The page's scale factors, for the vessel and target printers.
struct PageScale {
  int32_t horizontal = 0, vertical = 0;
};
// The page's print area as the engine reports it, for the tidal stream arrows.
struct PageArea {
  int32_t dpiX = 0, dpiY = 0;
  int32_t regionWidth = 0, regionHeight = 0;  // printed region
  int32_t areaWidth = 0, areaHeight = 0;      // chart area
};

using PrintHook = std::function<void()>;
using ScaledPrintHook = std::function<void(int32_t horizontal, int32_t vertical)>;

struct Hooks {
  PrintHook PrintChartWaypoints;                         // 0x20
  std::function<void(bool icons)> PrintChartRoutes;      // 0x40, icons by 0x80000
  PrintHook PrintChartBoundaries;                        // 0x80
  PrintHook PrintChartDividers;                          // 0x200
  PrintHook PrintChartAnchorAlarm;                       // 0x400
  PrintHook PrintChartTracks;                            // 0x100
  ScaledPrintHook PrintChartVessel;                      // 0x800
  PrintHook PrintChartManOverboard;                      // 0x1000
  ScaledPrintHook PrintChartAllARPAObjects;              // 0x40000
  ScaledPrintHook PrintChartAllTargets;                  // 0x40000
  ScaledPrintHook PrintChartAllDDETargets;               // 0x20000
  PrintHook PrintCoastData;                              // 0x2000
  PrintHook PrintSeafishData;                            // 0x8000, while shown
  PrintHook PrintTervikData;                             // 0x100000, while shown
  std::function<void(const PageArea& area)> PrintChartTideStreams;  // 0x10000
};
Hooks& H();
void Reset();

// Runs the overlay printers chosen by `options` in their fixed order. Seafish
// and Tervik data print only while their display item is checked.
void PrintChartOverlays(int32_t options, const PageScale& scale = {}, const PageArea& area = {});

}  // namespace ChartPrintServices

// Every hook table above back to empty.
void ResetDisplayServices();
