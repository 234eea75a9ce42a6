// What the chart mouse handling, the picking and the chart context menus
// take from the subsystems that own the chart objects (own vessel,
// waypoints and boundaries, routes, range/bearing lines and dividers, traffic
// targets, file overlays) and from the parts of the chart display and the
// main window not built yet. Each owner fills its hooks when it comes into
// being; until then a hook does nothing, or gives the neutral value written
// beside it, and tests put recording fakes there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "velkar/chartdisplay/cursor.h"

namespace Selection {
struct PickRecord;
}

namespace ChartObjects {

using Action = std::function<void()>;
using CursorAction = std::function<void(const CursorRecord& cursor)>;
using HitTest = std::function<void(Selection::PickRecord& pick)>;

struct Hooks {
  // ---- chart display and main window parts
  // The pointer's record; also fills the cursor panel. Default: the pointer
  // on the open chart, with no panel.
  std::function<CursorRecord()> ShowCursorPosition;
  std::function<bool()> IsZoomRectShown;  // false (the zoom-rectangle option)
  CursorAction ShowZoomRect;              // default: sized and shown by the main window
  Action ScrollChart;                     // default: re-centre on the scroll bars
  Action ResizeChartView;                 // default: re-centre on the scroll centre
  std::function<void(int16_t show)> ShowToolTip;
  Action ShowChartInfo;
  Action ShowMagVarAtPoint;
  Action ShowTidalStreamAtPoint;
  Action ZoomToChartAtPoint;
  std::function<void(const PositionRecord& position)> ZoomToChart;
  Action ChartScaleIn;
  Action ChartScaleOut;
  CursorAction SetChartPopupPoint;
  Action ShowConsoleOptions;
  std::function<int16_t()> GetTideStreamRegionCount;  // 0
  // A message box (text, title) for the coast-data object.
  std::function<void(const std::string& text, const std::string& title)> ShowMessage;

  // ---- own vessel and alarms (IsVesselActive, GetVesselPosition and
  // SetAutoscroll are the chart display's vessel hooks)
  Action StartPlaceVessel;
  Action CancelPlaceVessel;
  CursorAction DragVessel;
  CursorAction DropVessel;
  Action StartAnchorAlarm;
  Action ClearAnchorAlarm;
  CursorAction DragAnchorRadius;
  CursorAction SetAnchorRadius;
  Action ToggleManOverboard;
  std::function<void(int16_t tab)> ShowVesselProperties;
  Action ShowCourseToSteer;
  HitTest HitTestVessel;

  // ---- waypoints and boundaries
  std::function<std::string()> GetWaypointDBName;  // "" (none open)
  Action CancelNewWaypoint;
  CursorAction MoveWaypointWithMouse;
  CursorAction PlaceWaypointAtClick;
  // Puts a waypoint being moved back where its move started (mode 9).
  Action CancelMoveWaypoint;
  std::function<void(int16_t index)> SetSelectedWaypoint;
  std::function<bool()> IsSelectedWaypointActive;  // false
  Action StartMoveWaypoint;
  Action EditWaypoint;
  Action ActivateWaypoint;
  std::function<void(int16_t noRedraw)> DeactivateWaypoint;
  std::function<void(int16_t fromPopup)> ZoomToWaypoint;
  std::function<void(int16_t fromList)> DeleteWaypoint;
  Action SetWaypointAttachment;
  Action ViewWaypointAttachment;
  Action CentreOnWaypoint;
  Action FinishNewBoundary;
  Action CancelNewBoundary;
  // Mode 11 left another way than Enter, a double click or Escape.
  Action EndBoundaryEntry;
  CursorAction AddBoundaryMark;
  CursorAction MoveBoundaryMarkWithMouse;
  CursorAction DropBoundaryMark;
  // Puts a boundary mark being moved back where its move started (mode 13).
  Action CancelMoveBoundaryMark;
  std::function<void(int16_t boundary, int16_t mark)> SetSelectedBoundaryMark;
  Action StartMoveBoundaryMark;
  std::function<void(const GeoPosition& wgs84)> SetBoundaryPopupPosition;
  Action EditBoundaryProperties;
  std::function<void(int16_t fromList)> DeleteBoundary;
  Action InsertBoundaryMark;
  Action EditBoundaryMarkProperties;
  std::function<void(int16_t fromPopup)> ZoomToBoundaryMark;
  Action DeleteBoundaryMark;
  Action CentreOnBoundary;
  HitTest HitTestWaypoints;
  HitTest HitTestBoundaryMarks;
  HitTest HitTestBoundaryLines;

  // ---- routes
  Action FinishRouteEntry;
  Action CancelNewRoute;
  Action CancelAppendToRoute;
  CursorAction MoveRoutePointWithMouse;
  CursorAction AddRoutePointAtClick;
  CursorAction DropRoutePoint;
  // Puts a route point being moved back where its move started (mode 7).
  Action CancelMoveRoutePoint;
  std::function<void(int16_t route, int16_t point, int16_t leg)> SetSelectedRoute;
  std::function<bool()> IsSelectedRouteActive;       // false
  std::function<bool()> IsSelectedRoutePointActive;  // false
  std::function<bool()> IsLastRoutePointSelected;    // false
  std::function<bool()> IsSelectedLegGreatCircle;    // false
  std::function<void(const GeoPosition& wgs84)> SetRoutePopupPosition;
  Action StartMoveRoutePoint;
  Action EditRoutePointProperties;
  Action ActivateRoute;
  std::function<void(int16_t noRedraw)> DeactivateRoute;
  std::function<void(int16_t fromPopup)> ZoomToRoutePoint;
  std::function<void(int16_t fromList)> DeleteRoutePoint;
  Action StartAppendToRoute;
  Action AddRoutePointByKeyboard;
  Action SetRoutePointAttachment;
  Action ViewRoutePointAttachment;
  Action EditRouteProperties;
  Action ToggleRouteDisplay;
  std::function<void(int16_t fromList)> DeleteRoute;
  Action ReverseRoute;
  Action ToggleLegType;
  Action InsertRoutePoint;
  Action CentreOnRoute;
  HitTest HitTestRoutePoints;
  HitTest HitTestRouteLegs;

  // ---- range/bearing lines and dividers
  Action CancelVector;
  CursorAction TrackVectorEnd;
  CursorAction DropVectorEnd;
  Action CancelDivider;
  CursorAction TrackDividerEnd;
  CursorAction PlaceDividerPoint;
  CursorAction DropDividerEnd;
  std::function<void(int16_t divider, int16_t part)> SelectDivider;
  std::function<int16_t()> IsDividerGC;        // 0
  std::function<int16_t()> IsDividerLabelOn;   // 0
  Action DeleteDivider;
  Action ReverseDivider;
  Action ToggleDividerGC;
  Action ToggleDividerLabel;
  std::function<void(int16_t line)> SelectVector;
  std::function<int16_t()> IsVectorLabelOn;    // 0
  Action DeleteVector;
  Action ToggleVectorLabel;
  HitTest HitTestDividers;
  HitTest HitTestVectors;

  // ---- traffic targets
  HitTest HitTestARPATargets;
  HitTest HitTestTargets;
  HitTest HitTestAisTargets;
  // The target's name and MMSI from the AIS decoder; false when it has none.
  std::function<bool(int16_t index, std::string& name, std::string& mmsi)> GetAisTarget;
  std::function<std::string(int16_t index)> ArpaTargetName;        // ""
  std::function<std::string(int16_t index)> TrackedVesselName;     // ""
  // The tracked vessel's dead-reckoning flag (-1 DR) and report count.
  std::function<int16_t(int16_t index)> TrackedVesselDRFlag;       // 0
  std::function<int32_t(int16_t index)> TrackedVesselReports;      // 0
  // DR flag set (-1), or cleared (0) with the shown position back at the last report.
  std::function<void(int16_t index)> SetTrackedVesselDR;
  std::function<void(int16_t index)> SetTrackedVesselLastUpdate;
  std::function<int16_t()> GetActiveARPATarget;   // -1
  std::function<void(int16_t index)> SetActiveARPATarget;
  std::function<int16_t()> GetActiveTrackedVessel;  // -1
  std::function<void(int16_t index)> SetActiveTrackedVessel;
  std::function<void(int16_t index)> SetActiveAisTarget;
  Action ShowARPAConsole;
  Action ShowTrackingConsole;
  Action CentreOnTarget;
  Action CentreOnAisTarget;
  Action CentreOnARPATarget;

  // ---- chart overlays from files
  HitTest HitTestCoastData;
};
Hooks& H();
void Reset();

// Calls a hook when it is set.
template <class... Params, class... Args>
void Call(const std::function<void(Params...)>& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}
// Asks a hook when it is set; an empty hook gives the neutral value.
template <class R, class... Params, class... Args>
R Ask(const std::function<R(Params...)>& hook, R neutral, Args&&... args) {
  return hook ? hook(std::forward<Args>(args)...) : neutral;
}

}  // namespace ChartObjects
