// Boundaries edited on the chart: a new boundary entered mark by mark
// (mouse mode 11), a mark moved (mode 13), edited, zoomed to or deleted, a
// mark inserted into an edge, a boundary deleted, centring on a boundary, and
// the two hit tests of the main window's pick. Works on the slot table of
// the open boundary database.
#pragma once

#include <cstdint>
#include <string>

#include "velkar/chartdisplay/cursor.h"
#include "velkar/waypoints/point_record.h"

namespace Selection {
struct PickRecord;
}

namespace Boundaries {

void CreateNewBoundary();
void AddBoundaryMark(const CursorRecord& cursor);
void MoveBoundaryMarkWithMouse(const CursorRecord& cursor);
void FinishNewBoundary();
void CancelNewBoundary();
// Mode 11 ended another way (a menu, another command): the boundary being
// entered is kept with 3 marks or more and dropped with fewer, so no
// half-entered boundary stays in the table. The mouse mode is left alone.
void EndBoundaryEntry();

void HitTestBoundaries(Selection::PickRecord& pick);
void HitTestBoundaryMarks(Selection::PickRecord& pick);
void HitTestBoundaryEdges(Selection::PickRecord& pick);

void SetBoundaryPopupPosition(const GeoPosition& wgs84);
void SetSelectedBoundaryMark(int16_t boundary, int16_t mark);
void StartMoveBoundaryMark();
void DropBoundaryMark(const CursorRecord& cursor);
// Escape (or a menu) during a move: the mark goes back where the move
// started, variation and shift flag included.
void CancelMoveBoundaryMark();

void DeleteBoundary(int16_t fromList);
void InsertBoundaryMark();
void EditBoundaryMarkProperties();
void ZoomToBoundaryMark();
void DeleteBoundaryMark();
void CentreOnBoundary();
PositionRecord GetLastNewBoundaryMark();

// The slot rules: the lowest free slot, else one appended (1-based); a slot
// removed shrinks the table when last, else is freed (keeping its colour and
// pattern, which the file writes for free slots too).
int16_t NewBoundarySlot();
void RemoveBoundarySlot(int16_t index);
bool IsBoundarySlot(int16_t index);

}  // namespace Boundaries
