// Rhumb lines and great circles on the open chart: each line is cut into at
// most one segment per plan (clipped at the plan's border), then drawn on the
// chart picture, printed through the engine's overlay calls or hit-tested.
// Great circles are chains of short rhumb-line steps. A line can carry a
// label: course and distance, or a text given by the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "velkar/chartdisplay/chart_records.h"
#include "velkar/chartdisplay/cursor.h"

namespace RLGC {

// One piece of a line inside one plan, in full-resolution chart pixels.
struct PlanSegment {
  int16_t plan = 0;
  ChartPixelPoint start;
  ChartPixelPoint end;
};

// How an end inside a plan is joined to the plan's border when the other end
// lies outside it: along the line's drawing angle on the chart (and the
// whole-degree reverse angle from the far end), or along the rhumb course
// between the two ends.
enum class ClipMethod { DrawingAngle, RhumbCourse };

// The end of the line drawn from `start` at the drawing angle (degrees
// anticlockwise from east) for `range` NM, cut at the first outline edge of
// `plan` that it crosses. False (end untouched) when no edge is crossed.
bool ClipLineToPlanBorder(int16_t plan, const ChartPixelPoint& start, double angle, double range,
                          ChartPixelPoint& end);
// The same along the rhumb course from `from` to `to`.
bool ClipRhumbLineToPlanBorder(int16_t plan, const ChartPixelPoint& start,
                               const PositionRecord& from, const PositionRecord& to,
                               ChartPixelPoint& end);
// The first outline edge of `plan` (skipping edge `edge`, 0 for none) that
// the straight line first-second crosses in latitude and longitude; `edge`
// becomes its number.
bool FindPlanBorderCrossing(int16_t plan, int16_t& edge, const PositionRecord& first,
                            const PositionRecord& second, GeoPosition& crossing);

// The drawing angle from the far end: the reverse of `angle` in whole
// degrees (halves to even), 0 to 359.
double ReverseDrawingAngle(double angle);

// The box in latitude and longitude around a plan's outline, taken once
// for many lines: a line with both ends outside the plan whose own box
// misses it cannot cross the outline (its crossings are taken on straight
// lines in latitude and longitude). Nothing for an empty outline or one
// spanning half the world, and no line spanning half the world is apart.
struct OutlineBox {
  double lonMin = 0, lonMax = 0, latMin = 0, latMax = 0;
};
std::optional<OutlineBox> PlanOutlineBox(int16_t plan);
// The same for an outline already at hand.
std::optional<OutlineBox> OutlineBoxOf(const std::vector<OutlinePoint>& outline);
bool ApartFromBox(const OutlineBox& box, const GeoPosition& a, const GeoPosition& b);

// The piece of the line from-to in `plan`, if it has one. `angle` and
// `range` serve the drawing-angle method only.
std::optional<PlanSegment> SegmentInPlan(int16_t plan, const PositionRecord& from,
                                         const PositionRecord& to, ClipMethod method,
                                         double angle, double range);
// The pieces in every plan of the open chart, in plan order.
std::vector<PlanSegment> LineSegments(const PositionRecord& from, const PositionRecord& to,
                                      ClipMethod method, double angle, double range);

// The drawing angle of a rhumb line and the course its label shows: taken
// on the chart in the first plan that holds both ends, else from the course.
struct RhumbGeometry {
  double course = 0, distance = 0, angle = 0;
};
RhumbGeometry RhumbLineGeometry(const PositionRecord& from, const PositionRecord& to);

// Steps of a great circle of `distance` NM: at least 10, one per 60 NM
// beyond 540 NM.
int16_t GreatCircleStepCount(double distance);
// The step list from `from` to `to` (count + 1 records, both ends whole,
// the points between on the great circle that leaves `from` on `course`, at
// i x distance / count from it, each placed on the chart); empty when the
// two ends are the same position. Drawing, printing and hit tests all use it.
std::vector<PositionRecord> GreatCircleSteps(const PositionRecord& from, const PositionRecord& to,
                                             double course, double distance);

// The course shown in a label for the bearing unit (0 true, 1 magnetic,
// 2 compass) and its unit text.
double LabelCourse(double courseTrue, int16_t bearingUnit, double variation, std::string& unit);
// "12.350 NM 047 °T RL": distance in the user's unit, course, unit, suffix.
std::string CourseDistanceLabel(double course, double distance, int16_t bearingUnit,
                                double variation);
// The distance part of a label: "12.350 NM".
std::string DistanceText(double distance);

// ---- the chart picture
void DrawRhumbLine(Platform::Dc& dc, const PositionRecord& from, const PositionRecord& to,
                   bool showLabel, int16_t bearingUnit, double variation);
void DrawLabelledRhumbLine(Platform::Dc& dc, const PositionRecord& from, const PositionRecord& to,
                           const std::string& label);
void DrawGreatCircle(Platform::Dc& dc, const PositionRecord& from, const PositionRecord& to,
                     double course, double distance, const std::string& label);
void DrawGreatCirclePath(Platform::Dc& dc, const std::vector<PositionRecord>& steps,
                         const std::string& label);

// Many rhumb lines without their labels (a track, the legs of routes) with
// the plans, their outline boxes and the picture's scale and scroll position
// taken once. Draw gives the pixels DrawRhumbLine gives with the label off
// for a line whose two ends lie in the same plans: its pieces there, and in
// any plan it crosses with both ends outside, need neither its course nor
// its drawing angle. For any other line it draws nothing and returns false.
// It leaves the pen as it finds it (DrawRhumbLine ends with the label pen).
class UnlabelledRhumbLines {
 public:
  UnlabelledRhumbLines();
  bool Draw(Platform::Dc& dc, const PositionRecord& from, const PositionRecord& to) const;

 private:
  int16_t m_firstPlan = 0, m_lastPlan = -1;
  std::vector<std::optional<OutlineBox>> m_outlineBoxes;
  GenFuncs::ScreenMapping m_screen;
};

// ---- hit tests, full-resolution pixels of `plan`
// The piece of the rhumb line from-to in `plan` that its hit test measures
// the click against (both ends placed), if it has one there.
std::optional<PlanSegment> RhumbLineHitPiece(int16_t plan, const PositionRecord& from,
                                             const PositionRecord& to);
// True when the pixel lies within `tolerance` of the piece.
bool IsNearPiece(const PlanSegment& piece, const ChartPixelPoint& pixel, float tolerance);
bool HitTestRhumbLine(int16_t plan, const PositionRecord& from, const PositionRecord& to,
                      const ChartPixelPoint& pixel, float tolerance);
bool HitTestGreatCircle(int16_t plan, const PositionRecord& from, const PositionRecord& to,
                        const ChartPixelPoint& pixel, float tolerance);
bool HitTestGreatCirclePath(int16_t plan, const std::vector<PositionRecord>& steps,
                            const ChartPixelPoint& pixel, float tolerance);

// ---- the chart printout (engine overlay calls)
void PrintRhumbLine(int16_t style, const PositionRecord& from, const PositionRecord& to,
                    bool showLabel, int16_t bearingUnit, double variation, int32_t colour);
void PrintLabelledRhumbLine(int16_t style, const PositionRecord& from, const PositionRecord& to,
                            const std::string& label, int32_t colour);
void PrintGreatCircle(int16_t style, const PositionRecord& from, const PositionRecord& to,
                      double course, double distance, const std::string& label, int32_t colour);

}  // namespace RLGC
