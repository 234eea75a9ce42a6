/*
 * Keeps lines that run from the own vessel to a free end and places, drags, picks, draws and
 * prints them. Only the free end is stored; the vessel's position comes in at each drawing,
 * printing or hit test, so the lines follow the vessel. AddVector appends a line and starts the
 * placing mode, TrackVectorEnd moves its end, and DropVectorEnd fixes it or CancelVector removes
 * it. A drag takes the same path with the line chosen by SelectVector.
 */
#include "velkar/navlines/vectors.h"

#include <cstdlib>

#include "oravel/draw_target.h"
#include "platform/dc.h"
#include "platform/errors.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/nav_env.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/end_marks.h"
#include "velkar/navlines/line_support.h"

namespace Vectors {

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

namespace {

// Lines are numbered from 1 and the number indexes `lines` directly, so element 0 is never treated
// as a line and 0 can mean none.
bool Valid(int16_t index) { return index >= 1 && index <= S().count; }

// The line whose end follows the mouse: the new one while placing, the
// selected one otherwise.
int16_t ActiveIndex(int16_t mode) { return mode == kModePlace ? S().count : S().selected; }

// One setting serves all the lines and is read at each drawing and hit test, so changing it alters
// existing lines too, unlike a divider's own flag.
bool UseGC() { return NavLines::UseGreatCircle(2); }
bool PositionsInWgs84() { return Registry::IsSettingOn(Registry::Setting::ForceWGS84Datum); }

void Redraw() { ChartDisplay::RedrawChartView(); }

}  // namespace

void AddVector() {
  // Without a chart there is nowhere to put the end, and without an active vessel the line has no
  // start.
  if (Chart::IsNoChart() || !VesselServices::IsVesselActive()) return;
  VectorRecord record;
  // The end has no position yet; the first TrackVectorEnd puts it under the pointer.
  ChartDisplay::InitPositionPlans(record.end);
  record.label = true;
  S().lines.push_back(record);
  ++S().count;
  MainWindowServices::SetMouseMode(kModePlace);
}

void TrackVectorEnd(const CursorRecord& cursor) {
  if (cursor.plan < 0) return;
  const int16_t mode = ChartViewServices::GetMouseMode();
  const int16_t index = ActiveIndex(mode);
  if (!Valid(index)) return;
  VectorRecord& line = S().lines[static_cast<std::size_t>(index)];
  // Only a drag keeps a copy of the end, taken before the first move overwrites it. A line being
  // placed needs none, since cancelling removes it altogether.
  if (mode == kModeDrag && (!S().dragOrigin || S().dragIndex != index)) {
    S().dragOrigin = line.end;
    S().dragIndex = index;
  }
  ChartDisplay::PlaceChartDatumPosition(line.end, cursor);
  Redraw();
}

// Ends placing and dragging alike. Even when no line is valid the mode goes back to 0, so the
// pointer is not left in a drag.
void DropVectorEnd(const CursorRecord& cursor) {
  if (cursor.plan < 0) return;
  const int16_t mode = ChartViewServices::GetMouseMode();
  const int16_t index = ActiveIndex(mode);
  if (Valid(index))
    ChartDisplay::PlaceChartDatumPosition(S().lines[static_cast<std::size_t>(index)].end, cursor);
  // Placing works on the last line, not the selected one, so an earlier selection is kept in that
  // case.
  if (mode != kModePlace) S().selected = 0;
  S().dragOrigin.reset();
  MainWindowServices::SetMouseMode(0);
  Redraw();
}

// Any other mode is left alone, so a cancel meant for another tool does not reset its mode.
void CancelVector() {
  const int16_t mode = ChartViewServices::GetMouseMode();
  if (mode != kModePlace && mode != kModeDrag) return;
  // The mode ends before the redraw, which draws the line being placed only
  // while the mode lasts.
  MainWindowServices::SetMouseMode(0);
  if (mode == kModePlace) {
    if (S().count > 0) {
      // AddVector appended the line being placed, so it is the last element and removing that is
      // enough.
      S().lines.pop_back();
      --S().count;
    }
  } else {
    // The dragged end goes back to where the drag began.
    if (S().dragOrigin && Valid(S().dragIndex))
      S().lines[static_cast<std::size_t>(S().dragIndex)].end = *S().dragOrigin;
    // Without this the next drag of the same line would keep the old copy, and cancelling it would
    // go back too far.
    S().dragOrigin.reset();
    S().selected = 0;
  }
  Redraw();
}

// A number out of range becomes 0, which Valid refuses, so the label and delete methods then do
// nothing.
void SelectVector(int16_t index) { S().selected = (index >= 0 && index <= S().count) ? index : 0; }

bool IsVectorLabelOn() {
  return Valid(S().selected) && S().lines[static_cast<std::size_t>(S().selected)].label;
}

void ToggleVectorLabel() {
  if (!Valid(S().selected)) return;
  auto& line = S().lines[static_cast<std::size_t>(S().selected)];
  line.label = !line.label;
  Redraw();
}

void DeleteVector() {
  if (!Valid(S().selected)) return;
  // Later lines move down by one: deleting 1 of 3 turns 2 and 3 into 1 and 2, so a number held
  // elsewhere may then mean another line.
  S().lines.erase(S().lines.begin() + S().selected);
  --S().count;
  Redraw();
}

// Clears the selection and any drag copy with the lines. It asks for no redraw itself, unlike
// DeleteVector.
void ClearVectors() { Reset(); }

// Only the free ends are projected, as the vessel's position is not kept in the lines.
void ProjectVectors() {
  if (Chart::IsNoChart()) return;
  for (int i = 1; i <= S().count; ++i)
    ChartDisplay::PlaceWGS84Position(S().lines[static_cast<std::size_t>(i)].end);
}

void HitTestVectors(SelectionRecord& selection) {
  // Each line starts at the vessel, so without an active one there is nothing to test against.
  if (!VesselServices::IsVesselActive()) return;
  const PositionRecord vessel = VesselServices::GetVesselPosition();
  const double scale = Chart::GetChartPixelScale();
  const int64_t endTolerance = Vb::CInt(4.0 * scale);
  const auto lineTolerance = static_cast<float>(Vb::CLng(10.0 * scale));
  const auto plan = static_cast<std::size_t>(selection.plan);
  for (int i = 1; i <= S().count; ++i) {
    const PositionRecord& end = S().lines[static_cast<std::size_t>(i)].end;
    bool hit = false;
    int16_t part = 0;
    // The plan and size tests stand first because they guard the indexing that follows. The reach
    // is a square around the end: at scale 2 it is 8 raster pixels each way.
    if (selection.plan >= 0 && plan < end.inside.size() && end.inside[plan] &&
        std::llabs(static_cast<int64_t>(selection.pixel.x) - end.pixels[plan].x) <= endTolerance &&
        std::llabs(static_cast<int64_t>(selection.pixel.y) - end.pixels[plan].y) <= endTolerance) {
      hit = true;
      part = -1;
    } else if (selection.button == 2) {
      hit = UseGC() ? RLGC::HitTestGreatCircle(selection.plan, vessel, end, selection.pixel,
                                               lineTolerance)
                    : RLGC::HitTestRhumbLine(selection.plan, vessel, end, selection.pixel,
                                             lineTolerance);
    }
    if (hit) {
      selection.vectorHits.push_back(SelectionHit{static_cast<int16_t>(i), part});
      selection.kindsFound = static_cast<int16_t>(selection.kindsFound | SelectionKind::Vector);
    }
  }
}

// Passes the course and distance back as computed, for the great-circle drawing. The conversion to
// the vessel's bearing goes into the text only.
std::string VectorLabel(const PositionRecord& vessel, const PositionRecord& end, bool greatCircle,
                        double& course, double& distance) {
  RLGC::CourseDistance(greatCircle, vessel.wgs84, end.wgs84, course, distance);
  return RLGC::DistanceText(distance) + " " +
         Vb::Format(NavCalc::ConvertVesselBearing(course), "000") + " " +
         Units::UnitsLabel(Units::KindBearing) + (greatCircle ? " GC" : " RL");
}

void DrawVectors(OravelDc* target, const PositionRecord& vessel) {
  if (S().count == 0 || !target || !target->device) return;
  Platform::ErrorTail("DrawVectors", [&] {
    Platform::Dc dc(target->device, target->painter);
    if (!dc.IsValid()) return;
    NavLines::SetMarkColours(dc);
    const bool gc = UseGC();
    const bool wgs84 = PositionsInWgs84();
    // Outside the two mouse modes this is simply the selected line, so activeMode is tested as
    // well; a line that is only selected keeps the normal label rule.
    const int16_t active = ActiveIndex(ChartViewServices::GetMouseMode());
    const bool activeMode = ChartViewServices::GetMouseMode() == kModePlace ||
                            ChartViewServices::GetMouseMode() == kModeDrag;
    // `override` is a keyword only after a member function's declarator, so it is a legal variable
    // name here.
    const int16_t override = NavLines::LabelOverride();
    for (int i = 1; i <= S().count; ++i) {
      const VectorRecord& line = S().lines[static_cast<std::size_t>(i)];
      // The label is built inside the step, so an overflow in the distance or course skips this
      // line but not its end marks or the other lines.
      NavLines::SkippableStep([&] {
        double course = 0, distance = 0;
        const std::string label = VectorLabel(vessel, line.end, gc, course, distance);
        if (gc)
          RLGC::DrawGreatCircle(dc, vessel, line.end, course, distance, label);
        else
          RLGC::DrawLabelledRhumbLine(dc, vessel, line.end, label);
      });
      // The moving end follows the active position setting. For the rest, 1 shows the position, 0
      // uses the line's own flag and any other value hides it.
      const bool isActive = activeMode && i == active;
      const bool positionLabel = isActive ? NavLines::IsActivePositionDisplay()
                                          : (override == 1 || (override == 0 && line.label));
      for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
        const auto p = static_cast<std::size_t>(k);
        if (p >= line.end.inside.size() || !line.end.inside[p]) continue;
        NavLines::SkippableStep([&] {
          const ChartPixelPoint at = GenFuncs::ChartPixelToScreen(line.end.pixels[p]);
          // The mark is 6 pixels across; the text tops at 30 and 17 lie 27 and 14 pixels above it.
          dc.Ellipse(Platform::Rect{at.x - 3, at.y - 3, at.x + 3, at.y + 3});
          if (positionLabel) NavLines::DrawEndPositionTexts(dc, at.x, line.end, wgs84, at.y - 30, at.y - 17);
        });
      }
    }
  });
}

// Prints in raster pixels, with no screen conversion and no special case for a line being moved.
void PrintChartVectors(const PositionRecord& vessel, float symbolSize) {
  if (S().count == 0) return;
  Platform::ErrorTail("DrawVectors", [&] {
    const bool gc = UseGC();
    const bool wgs84 = PositionsInWgs84();
    const int16_t override = NavLines::LabelOverride();
    // The rounded size is the circle's radius, while the text offset uses the unrounded one. For
    // size 12 and an end at y = 500, the radius is 12 and the text is placed at y = 476.
    const int32_t z = Vb::CLng(symbolSize);
    for (int i = 1; i <= S().count; ++i) {
      const VectorRecord& line = S().lines[static_cast<std::size_t>(i)];
      NavLines::SkippableStep([&] {
        double course = 0, distance = 0;
        const std::string label = VectorLabel(vessel, line.end, gc, course, distance);
        if (gc)
          RLGC::PrintGreatCircle(0x1200, vessel, line.end, course, distance, label, 0);
        else
          RLGC::PrintLabelledRhumbLine(0x1200, vessel, line.end, label, 0);
      });
      for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
        const auto p = static_cast<std::size_t>(k);
        if (p >= line.end.inside.size() || !line.end.inside[p]) continue;
        NavLines::SkippableStep([&] {
          const ChartPixelPoint at = line.end.pixels[p];
          NavLines::Print().PrintEllipseOnChart(0x210, 0, at.x, at.y, z, 0);
          if (override != 2 && (line.label || override == 1)) {
            std::string latitude, longitude;
            NavLines::EndPositionTexts(line.end, wgs84, latitude, longitude);
            // Both coordinates go out in one call, joined by a carriage return, where the screen
            // drawing places two separate texts.
            NavLines::Print().PrintTextOnChart(0x101, at.x, Vb::CLng(at.y - 2.0 * symbolSize),
                                               latitude + "\r" + longitude, 0x42, 0);
          }
        });
      }
    }
  });
}

}  // namespace Vectors
