// Routes made and changed on the chart: a new route named and its points
// entered with the mouse, points appended by mouse or typed in, a point
// inserted into a leg, dragged, deleted or edited. Every change is in memory;
// the database is written whole when it is saved or closed.
#pragma once

#include <cstdint>

#include <string>

#include "velkar/chartdisplay/chart_records.h"
#include "velkar/chartdisplay/cursor.h"

namespace Routes {

// Names a new route in the first free slot and starts entering its points
// (mouse mode 3); asks to open or create a database when none is open.
void CreateNewRoute();
// Appends a point at the pointer to the route being entered (modes 3, 18).
void AddRoutePointAtClick(const CursorRecord& cursor);
// The rubber band's end (modes 3, 18) or the point being dragged (mode 7)
// follows the pointer.
void MoveRoutePointWithMouse(const CursorRecord& cursor);
// Ends entering or appending, selects that route and opens its window.
void FinishRouteEntry();
// Escape in mode 3: the route being entered is discarded.
void CancelNewRoute();
// Appends to the selected route by mouse (mode 18).
void StartAppendToRoute();
// Escape in mode 18: the points appended so far stay.
void CancelAppendToRoute();
// Appends a point typed into the point properties dialog; it starts at the
// route's last point.
void AddRoutePointByKeyboard();
// Where the route popup opened on a leg (WGS84, seconds of arc).
void SetRoutePopupPosition(const GeoPosition& wgs84);
// Inserts a point at the popup position after the selected route point,
// splitting that leg into two of its type.
void InsertRoutePoint();
// Starts dragging the selected route point (mode 7) once the user agrees.
void StartMoveRoutePoint();
// Drops the dragged point at the pointer (a click in mode 7).
void DropRoutePoint(const CursorRecord& cursor);
// Puts the dragged point back where the drag began (Escape in mode 7).
void CancelMoveRoutePoint();
// Deletes the selected route point; `fromRouteWindow` non-zero when the
// route window asks.
void DeleteRoutePoint(int16_t fromRouteWindow);
// Edits the selected route point in the point properties dialog.
void EditRoutePointProperties();

// The name of point `point` of route `route`: "R3.WP7".
std::string RoutePointName(int16_t route, int16_t point);

}  // namespace Routes
