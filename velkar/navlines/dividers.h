// Dividers: two-point measuring lines on the chart with their distance and
// bearing (true or magnetic), rhumb line or great circle, numbered end marks
// and optional end positions. They last for the run and are kept in no file.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "oravel/oravel.h"
#include "velkar/chartdisplay/chart_records.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/navlines/selection.h"

namespace Dividers {

struct DividerRecord {
  PositionRecord start;
  PositionRecord finish;
  float startVariation = 0;   // degrees east at end 1
  float finishVariation = 0;  // degrees east at end 2
  bool greatCircle = false;
  bool startLabel = false;
  bool finishLabel = false;
};

struct State {
  std::vector<DividerRecord> table = std::vector<DividerRecord>(1);  // element 0 unused
  int16_t count = 0;
  bool placing = false;
  int16_t selected = 0;
  int16_t selectedPart = 0;  // 0 the line, 1 end 1, 2 end 2
  // The divider being dragged as it was when the drag began.
  std::optional<DividerRecord> dragOrigin;
  int16_t dragIndex = 0;
};
State& S();
void Reset();

constexpr int16_t kModePlace = 15;
constexpr int16_t kModeDrag = 17;

void StartDividers();
void PlaceDividerPoint(const CursorRecord& cursor);
void TrackDividerEnd(const CursorRecord& cursor);
void DropDividerEnd(const CursorRecord& cursor);
// Escape: removes a divider still being placed (mode 15), or puts a dragged
// end back where the drag began (mode 17); the mode becomes 0.
void CancelDivider();
void HitTestDividers(SelectionRecord& selection);
void SelectDivider(int16_t index, int16_t part);
void DeleteDivider();
void ReverseDivider();
void ToggleDividerGC();
bool IsDividerGC();
bool IsDividerLabelOn();
void ToggleDividerLabel();
void ProjectDividers();
void DrawDividers(OravelDc* dc);
void PrintChartDividers();

// The label of a great-circle divider, e.g. "12.345 NM 045 °T GC".
std::string GreatCircleLabel(const DividerRecord& divider, bool magnetic, double& course,
                             double& distance);

}  // namespace Dividers
