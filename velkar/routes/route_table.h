// The open route database in memory: the route table with every route's
// points and legs, the 16-colour table, and the module state every route
// operation shares (selection, the active route, the route being entered).
// Every array is used from 1: element 0 exists and never holds data, and 0
// means "none" for every index.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "velkar/chartdisplay/chart_records.h"
#include "velkar/waypoints/point_record.h"

class QImage;
namespace Platform {
class Dc;
}

// One leg of a route, from point i to point i + 1. The route code writes
// only these fields; the passage planner keeps its own beside them.
struct PassageLegRecord {
  double Distance = 0.0;  // nautical miles
  double Course = 0.0;    // degrees true; the initial course of a great circle
  int16_t LegType = 0;    // 0 rhumb line, any other value great circle (-1 written here)
  bool operator==(const PassageLegRecord&) const = default;
};

// One route slot.
struct RouteRecord {
  std::string Name;
  int16_t Number = 0;  // > 0 in use; 0 a free slot
  std::string Description;
  int16_t PointCount = 0;
  int16_t Displayed = 0;  // non-zero: shown on the chart
  int16_t Colour = 0;     // 0..15 into the colour table
  bool ShowLegText = false;
  std::vector<PointRecord> Points;     // 0..PointCount
  // 0..PointCount; Legs[i] goes from point i to i + 1. Empty for a route
  // without points read from an older layout.
  std::vector<PassageLegRecord> Legs;
  bool operator==(const RouteRecord&) const = default;
};

struct RouteColour {
  const char* Name;
  uint8_t Red, Green, Blue;
};
extern const std::array<RouteColour, 16> kRouteColours;
// 0x00BBGGRR of a colour index; an index outside 0..15 gives black.
uint32_t RouteColourValue(int16_t index);

namespace Routes {

namespace stdfs = std::filesystem;

struct State {
  std::vector<RouteRecord> RouteTable = std::vector<RouteRecord>(1);  // 0..RouteCount
  int16_t RouteCount = 0;
  std::string RouteDBName;  // "" when no database is open
  std::string RouteDBFile;  // "" until the database is first saved
  stdfs::path RoutesFolder;
  stdfs::path RouteIndexPath;
  int16_t SelectedRoute = 0;
  int16_t SelectedRoutePoint = 0;
  int16_t SelectedLeg = 0;
  int16_t ActiveRoute = 0;
  int16_t ActiveRoutePoint = 0;
  int16_t FlashState = 0;  // -1 while the active point is shown inverted
  int16_t RouteBeingEntered = 0;
  PositionRecord RubberBandEnd;
  PositionRecord PopupPosition;
  // Where the point being dragged (mouse mode 7) was when the drag began;
  // route 0 when no drag is under way.
  struct MovedPoint {
    int16_t route = 0, point = 0;
    PositionRecord position;
    float magVar = 0;
    int16_t hasShiftData = 0;
  } MoveStart;
  // The open database's file could not be read whole: a save asks first and
  // keeps the original beside it as <file>.bak.
  bool ReadWithErrors = false;
};
State& S();
// The start-up state, hooks emptied.
void Reset();

// What the routes take from the modules they do not link: the passage
// planner (its state and its best-departure trial tables live with it), and
// seams for the course computation and the variation that tests replace.
struct Hooks {
  std::function<void(int16_t state)> SetPassagePlanState;
  // Empties the planner's trial tables (departure times, durations, success
  // flags) to element 0.
  std::function<void()> ClearPassageTrials;
  // Course and distance by great circle or rhumb line; the chart engine's
  // own when empty.
  std::function<void(bool greatCircle, const GeoPosition& from, const GeoPosition& to, double& course,
                     double& distance)>
      CourseDistance;
  // The variation at a WGS84 position; the magnetic model's when empty.
  std::function<bool(const GeoPosition& position, float& variation)> GetMagVar;
  // The planner's planned route (0 none) and best-departure index (0 or
  // less: no best-departure table).
  std::function<int16_t()> GetPlannedRoute;
  std::function<int16_t()> GetBestDepartureIndex;
  // The pick's leg test on a plan by great circle or rhumb line; the chart
  // lines' own when empty.
  std::function<bool(bool greatCircle, int16_t plan, const PositionRecord& from, const PositionRecord& to,
                     const ChartPixelPoint& click, float tolerance)>
      HitTestLeg;
  // The route window's lists: refilled after an edit; after a deletion from
  // the window, its point list's selection moves up a row when asked and
  // the point number in the selected row is read back (0 when empty).
  std::function<void()> FillRoutePointList;
  std::function<void()> FillLegList;
  std::function<int16_t(bool rowUp)> RoutePointListSelection;
  // The route list window: filled from the table, shown modally; after a
  // deletion from it, its selection moves up a row (not above the first)
  // and the route number that row shows is read back (0 when none); when
  // no route remains the list is emptied and the route window hidden.
  std::function<void()> FillRouteList;
  std::function<void()> ShowRouteListWindow;
  std::function<int16_t()> RouteListRowAbove;
  std::function<void()> ClearRouteList;
  std::function<void()> HideRouteWindow;
  // The two windows shown modally; each call returns when its window is
  // hidden. The route window is set up first (its panel and lists).
  std::function<void()> ShowRouteWindow;
  // The passage planner behind the route window: it reads its inputs from
  // the window's panel and writes its totals and passage list back there.
  // The state is 0 without a plan, 1 a passage plan, 2 a best-departure
  // table; the speed is that of the last calculation (0 before one).
  std::function<void()> CalcRoute;
  // A double click on a best-departure row: the planner puts that trial's
  // departure into the window and plans the passage from it.
  std::function<void()> PassageGridDoubleClick;
  std::function<void(int16_t state)> FillPassageGrid;
  std::function<void()> PrintPassagePlan;
  std::function<void()> PrintBestDeparture;
  std::function<int16_t()> GetPassagePlanState;
  std::function<float()> GetPassageSpeed;
  std::function<int16_t()> GetTideStreamRegionCount;
  // The planned passage track on the chart printout, printed with the
  // selected route (nothing without a passage plan).
  std::function<void()> PrintChartPassage;
  // The from/to listing of the selected route; the GPS upload of the
  // selected route and of the selected route point.
  std::function<void()> PrintSelectedRouteListing;
  std::function<void()> ExportRouteToGPS;
  std::function<void()> ExportRoutePointToGPS;
  // The route window's "Zoom" moves that window out of the chart's way (to
  // the main window's left + 10 and top + 80 pixels).
  std::function<void()> MoveRouteWindow;
  // The drawing's line drawers and its text output; the chart lines' own
  // and the picture's TextOut when empty.
  std::function<void(Platform::Dc& dc, const PositionRecord& from, const PositionRecord& to, bool showLabel,
                     int16_t bearingUnit, double variation)>
      DrawRhumbLine;
  std::function<void(Platform::Dc& dc, const PositionRecord& from, const PositionRecord& to, double course,
                     double distance, const std::string& label)>
      DrawGreatCircle;
  std::function<void(Platform::Dc& dc, int x, int y, const std::string& text)> TextOut;
  // The point-symbol strip (pictures by palette in rows 0, 16, 32, masks in
  // row 48); the program's waypoint icon strip when empty.
  std::function<const QImage&()> SymbolStrip;
};
Hooks& H();

// ---- queries
bool IsRouteDBOpen();
std::string GetRouteDBName();
bool IsSelectedRouteActive();
bool IsSelectedRoutePointActive();
bool IsLastRoutePointSelected();
bool IsSelectedLegGreatCircle();
bool HasNextRoutePoint();
// The position of the last point of the route being entered; an empty
// record when it has none.
PositionRecord GetLastNewRoutePoint();
void ToggleActiveRoutePointFlash();

// Places every point of every route in use on the open chart's plans.
void ProjectRoutePoints();
// Empties the table and the selection, activity and entry state.
void ClearRouteTable();

// The slot, or nullptr outside 1..RouteCount (slot 0 is never data).
RouteRecord* Route(int16_t slot);
// The slot a new route takes: the first free one, else one past the end.
int16_t NewRouteSlot();
// Slot n, the table grown to it when it lies past the end.
RouteRecord& UseRouteSlot(int16_t n);
// Gives a slot up: the last one shrinks the table, another becomes free.
void ReleaseRouteSlot(int16_t n);

// Course and distance by the leg type: any non-zero type a great circle.
void CourseDistance(int16_t legType, const PositionRecord& from, const PositionRecord& to, double& course,
                    double& distance);
// Recomputes leg i (1..PointCount-1) of a route from its two points.
void ComputeLeg(RouteRecord& route, int16_t leg);
// The present year's variation at the point, into its MagVar.
void SetMagVar(PointRecord& point);
// The present year's variation at a WGS84 position (0 when unknown).
float VariationAt(const GeoPosition& position);

}  // namespace Routes
