// Module Selection: the objects under the pointer at a chart click. The hit
// tests of the owning subsystems fill one shared record, the PickRecord; the
// click handling reads it, lets the user choose in the "Selection" list when
// several objects were hit, and empties it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkar/chartdisplay/cursor.h"

namespace Selection {

// Kinds of picked objects, one bit each.
enum PickKind : int16_t {
  kPickChart = 1,
  kPickVessel = 2,
  kPickWaypoint = 4,
  kPickRoutePoint = 8,
  kPickRouteLeg = 16,
  kPickBoundaryMark = 32,
  kPickBoundaryLine = 64,
  kPickDivider = 128,
  kPickVector = 256,
  kPickAis = 512,
  kPickArpa = 1024,
  kPickTracked = 2048,
  kPickCoast = 4096,
};

struct RouteHit {
  int16_t Route = 0, Point = 0, Leg = 0;  // Point 0 for a leg, Leg 0 for a point
};
struct BoundaryHit {
  int16_t Boundary = 0, Mark = 0;  // for a line, the mark at which it starts
};
struct DividerHit {
  int16_t Divider = 0, HitPart = 0;  // 0 the line, 1 the first end, 2 the second
};
struct VectorHit {
  int16_t Vector = 0, HitPart = 0;  // -1 the end point, 0 the line
};
struct CoastHit {
  int32_t ObjectIndex = 0;  // 1-based record index; a coast file can hold more than 32,767
  std::string Label;
};

// Lists hold table indices of the owners; the first entry is acted on.
struct PickRecord {
  int16_t Kinds = 0;
  int16_t Button = 0;  // 1 left, 2 right, 0 after ClearPick
  CursorRecord Cursor;
  bool ChartHit = false;
  bool VesselHit = false;
  std::vector<int16_t> AisHits, ArpaHits, TrackedHits, WaypointHits;
  std::vector<CoastHit> CoastHits;
  std::vector<RouteHit> RouteHits;
  std::vector<BoundaryHit> BoundaryHits;
  std::vector<DividerHit> DividerHits;
  std::vector<VectorHit> VectorHits;
};

// The one record, empty between clicks.
PickRecord& Pick();

// Runs the hit tests at the cursor, in their fixed order and conditions.
void PickObjects(int16_t button, const CursorRecord& cursor);
int16_t GetPickKinds();
void ClearPick();
// The "Selection" list: the chosen row's kind bit with its hit moved to
// entry 1 of its list; 1 when no row could be listed; 0 when the user chose
// nothing.
int16_t ChoosePickedObject();
// The rows of the "Selection" list for the record as it stands.
struct SelectionRow {
  std::string Text;
  int16_t Kind = 0;
  std::size_t Entry = 0;  // index into the kind's list
};
std::vector<SelectionRow> SelectionRows();

// Tolerance in full-resolution chart pixels for a tolerance in display
// pixels; and the square test of a point about the cursor.
int32_t PickTolerance(double displayPixels);
bool IsPointHit(const ChartPixelPoint& object, const ChartPixelPoint& cursor, int32_t tolerance);

// The targets of the ARPA and tracked-vessel menus, set by a pick that hits one.
int16_t SelectedARPATarget();
int16_t SelectedTrackedVessel();

// The record emptied and both selected targets back to 0.
void Reset();

}  // namespace Selection
