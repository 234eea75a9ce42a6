// Single waypoints of the open database on the chart: the pick, adding with
// the mouse, by keyboard or at the vessel, moving, editing, deleting,
// centring, attachments, and activation as the vessel's steering target.
// Works on the slot table of the waypoint database.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "velkar/chartdisplay/cursor.h"
#include "velkar/waypoints/point_record.h"

namespace Selection {
struct PickRecord;
}

namespace Waypoints {

void HitTestWaypoints(Selection::PickRecord& pick);
void SetSelectedWaypoint(int16_t index);
bool IsSelectedWaypointActive();
void AddWaypointByMouse();
void MoveWaypointWithMouse(const CursorRecord& cursor);
void PlaceWaypointAtClick(const CursorRecord& cursor);
void CancelNewWaypoint();
// Escape (or a menu) during a move: the waypoint goes back where the move
// started, variation and shift flag included; the database never sees it.
void CancelMoveWaypoint();
void AddWaypointByKeyboardOrGPS(int16_t mode);  // 1 keyboard, 2 at the vessel
void StartMoveWaypoint();
void EditWaypoint();
void DeleteWaypoint(int16_t fromList);
void ActivateWaypoint();
void DeactivateWaypoint(int16_t noRedraw);
void ToggleActiveWaypointFlash();
void ZoomToWaypoint(int16_t fromPopup);
void CentreOnWaypoint();
void SetWaypointAttachment();
void ViewWaypointAttachment();

// Lists `entries` (each starting with its slot's number) under `caption` and
// centres on the chosen slot's position: on the first plan that holds it,
// else through the charts that hold it. Nothing happens for an empty list.
void CentreOnListedSlot(const std::string& caption, const std::vector<std::string>& entries,
                        const std::function<const PositionRecord*(int16_t slot)>& positionOf);

// The slot rules: the lowest free slot, else one appended (1-based); a slot
// removed shrinks the table when last, else is cleared.
int16_t NewWaypointSlot();
void RemoveWaypointSlot(int16_t index);
// "WP" and the slot with at least three digits.
std::string NewWaypointName(int16_t index);

}  // namespace Waypoints
