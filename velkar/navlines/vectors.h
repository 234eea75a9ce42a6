// Range/bearing lines: lines from the own vessel to points the user places
// on the chart, labelled with range and bearing from the vessel and, when
// asked, with the position of the far end. Rhumb lines, or great circles
// with the range/bearing great-circle option (setting 29).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "oravel/oravel.h"
#include "velkar/chartdisplay/chart_records.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/navlines/selection.h"

namespace Vectors {

struct VectorRecord {
  PositionRecord end;
  bool label = false;
};

struct State {
  std::vector<VectorRecord> lines = std::vector<VectorRecord>(1);  // element 0 unused
  int16_t count = 0;
  int16_t selected = 0;
  // The end of the line being dragged as it was when the drag began.
  std::optional<PositionRecord> dragOrigin;
  int16_t dragIndex = 0;
};
State& S();
void Reset();

// Mouse modes of the chart: placing a new line, dragging a line's end.
constexpr int16_t kModePlace = 14;
constexpr int16_t kModeDrag = 16;

// General menu "&RBL": a new line whose end follows the mouse (mode 14);
// needs a chart and an active vessel.
void AddVector();
void TrackVectorEnd(const CursorRecord& cursor);
void DropVectorEnd(const CursorRecord& cursor);
// Escape: removes the line being placed (mode 14), or puts a dragged end
// back where the drag began (mode 16).
void CancelVector();
void SelectVector(int16_t index);
bool IsVectorLabelOn();
void ToggleVectorLabel();
void DeleteVector();
void ClearVectors();
void ProjectVectors();
void HitTestVectors(SelectionRecord& selection);
void DrawVectors(OravelDc* dc, const PositionRecord& vessel);
void PrintChartVectors(const PositionRecord& vessel, float symbolSize);

// The range-and-bearing label of a line from the vessel to `end`.
std::string VectorLabel(const PositionRecord& vessel, const PositionRecord& end, bool greatCircle,
                        double& course, double& distance);

}  // namespace Vectors
