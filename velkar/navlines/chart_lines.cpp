/*
 * Turns a line between two placed positions into straight pieces, one per chart plan it touches,
 * and passes them to the screen, the printer or a click test. SegmentInPlan is the core: it reads
 * the inside flags and pixels of both ends and finds border cuts where an end lies outside. Great
 * circles first become a list of steps, and each pair of neighbouring steps then goes through the
 * same clipping. Labels are placed after the lines, from what was gathered while drawing them.
 * Both ends must already be placed on the open chart, because the clipping trusts their flags and
 * pixels.
 */
#include "velkar/navlines/chart_lines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

#include "oravel/binding/oravel_binding.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/navcalc/geometry.h"
#include "velkar/navcalc/nav_types.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/navlines/line_support.h"

namespace RLGC {

namespace {

// Tests both arrays, so that a true result also guarantees a pixel for PixelIn to read. A negative
// plan turns into a huge index in the cast, but the sign test rejects it before the index is used.
bool InsidePlan(const PositionRecord& r, int16_t plan) {
  const auto p = static_cast<std::size_t>(plan);
  return plan >= 0 && p < r.inside.size() && r.inside[p] && p < r.pixels.size();
}

// Indexes without a check, so call it only after InsidePlan has returned true for the same record
// and plan.
ChartPixelPoint PixelIn(const PositionRecord& r, int16_t plan) {
  return r.pixels[static_cast<std::size_t>(plan)];
}

// Compares exactly, without a tolerance. Two records at a pole with different longitudes therefore
// count as different positions.
bool SamePosition(const PositionRecord& a, const PositionRecord& b) {
  return a.wgs84.lon == b.wgs84.lon && a.wgs84.lat == b.wgs84.lat;
}

// Where a far end that the border does not cut off lies in `plan`: its own
// pixel there, from its WGS84 position.
ChartPixelPoint EnginePixel(int16_t datum, int16_t plan, const GeoPosition& position) {
  OravelChartPixelPoint p{};
  Oravel::GetPixelPt(datum, plan, OravelGeoPosition{position.lon, position.lat}, p);
  return ChartPixelPoint{p.x, p.y};
}
// Passes 1 as the datum, to go with a WGS84 position. The border crossings in SegmentInPlan pass 0
// instead, so the two calls are not interchangeable.
ChartPixelPoint FarEndPixel(int16_t plan, const PositionRecord& far) {
  return EnginePixel(1, plan, far.wgs84);
}

int32_t Round32(double v) { return Vb::CLng(v); }

// The label point of a segment: its midpoint, unrounded (64-bit sums).
struct Mid {
  double x = 0, y = 0;
};
// Each sum is widened to double before the addition, so large pixel values cannot overflow 32
// bits. Halves survive: 3 and 4 give 3.5.
Mid MidPoint(const ChartPixelPoint& a, const ChartPixelPoint& b) {
  return Mid{(static_cast<double>(a.x) + b.x) / 2.0, (static_cast<double>(a.y) + b.y) / 2.0};
}

// The longest candidate segment for a label; a later one wins only when
// strictly longer.
struct LabelChoice {
  bool found = false;
  int64_t length = 0;
  Mid centre;
  // Pieces shorter than one pixel never take the label. Offered lengths of 0, 40, 40 and 55 select
  // the first 40, keep it against the second, then move to 55.
  void Offer(int64_t len, const Mid& at) {
    if (len >= 1 && (!found || len > length)) {
      found = true;
      length = len;
      centre = at;
    }
  }
};

// An override of 2 suppresses the label and 1 forces it; any other value leaves the choice to the
// line's own setting.
bool LabelWanted(bool own) {
  const int16_t o = NavLines::LabelOverride();
  return o != 2 && (own || o == 1);
}

// The boxed label centred on a picture point.
void DrawLabelBox(Platform::Dc& dc, double cx, double cy, const std::string& text) {
  const Platform::Size size = dc.TextExtent(text);
  // The extra 4 leaves 2 pixels on each side of the text.
  const double w = size.cx + 4, h = size.cy + 4;
  Platform::Rect box;
  box.left = Round32(cx - w / 2.0);
  box.top = Round32(cy - h / 2.0);
  // The right and bottom edges are measured from the rounded left and top, so the box keeps its
  // size wherever the centre falls. With a width of 35 and a centre at 100.5, left is 83 and right
  // is 118.
  box.right = Round32(w + box.left);
  box.bottom = Round32(h + box.top);
  dc.Rectangle(box);
  dc.DrawText(text, box, Platform::Dt::Center | Platform::Dt::VCenter | Platform::Dt::SingleLine);
}

// Picture size for the visibility of a label candidate.
struct Picture {
  int width = 0, height = 0;
  // The comparisons are strict, so a point on the picture's edge is outside and a picture of size
  // 0 holds nothing.
  bool Holds(const Mid& m) const { return m.x > 0 && m.x < width && m.y > 0 && m.y < height; }
};
Picture PictureSize() {
  Picture p;
  MainWindowServices::ChartPictureSize(p.width, p.height);
  return p;
}

// Changes the width and colour of the device context and does not restore them; a caller that
// draws more lines afterwards must set its own pen again.
void SetLabelPen(Platform::Dc& dc) {
  dc.SetDrawWidth(1);
  dc.SetForeColour(NavLines::GetPaletteColour(0));
}

// Draws the pieces with the caller's pen; the longest visible one gets the
// label when one is given, in the palette's text colour when asked.
void DrawSegments(Platform::Dc& dc, const std::vector<PlanSegment>& segments,
                  const std::string* label, bool textPen) {
  const Picture picture = PictureSize();
  LabelChoice choice;
  for (const PlanSegment& s : segments) {
    const ChartPixelPoint a = GenFuncs::ChartPixelToScreen(s.start);
    const ChartPixelPoint b = GenFuncs::ChartPixelToScreen(s.end);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    if (label) {
      const Mid m = MidPoint(a, b);
      // Only the midpoint decides visibility. A long piece that crosses the picture with its
      // midpoint outside is drawn but cannot carry the label. Lengths are compared in screen
      // pixels.
      if (picture.Holds(m)) choice.Offer(Geometry::PixelDistance(a, b), m);
    }
  }
  // Must come after the loop, or the lines would lose the caller's pen. It runs even when no label
  // is drawn.
  if (textPen) SetLabelPen(dc);
  if (label && choice.found) DrawLabelBox(dc, choice.centre.x, choice.centre.y, *label);
}

// The printed counterpart of DrawSegments. It stays in full-resolution chart pixels and has no
// picture test, so the longest piece on any plan takes the label.
void PrintSegments(int16_t style, const std::vector<PlanSegment>& segments,
                   const std::string* label, int32_t colour, int32_t labelColour) {
  LabelChoice choice;
  for (const PlanSegment& s : segments) {
    NavLines::Print().PrintLineOnChart(style, s.start.x, s.start.y, s.end.x, s.end.y, colour);
    if (label) choice.Offer(Geometry::PixelDistance(s.start, s.end), MidPoint(s.start, s.end));
  }
  if (label && choice.found)
    NavLines::Print().PrintTextOnChart(0x101, Round32(choice.centre.x), Round32(choice.centre.y),
                                       *label, 0x22, labelColour);
}

// The per-plan label points of a great circle: the mean of every segment
// end in each plan.
struct PlanSums {
  double x = 0, y = 0;
  int count = 0;
};
using LabelPoints = std::map<int16_t, PlanSums>;
// A joint between two steps is counted once for each step that meets there. Steps from x 0 to 10
// and 10 to 20 add up to 40 over a count of 4, a mean of 10.
void AddToLabelPoints(LabelPoints& points, const PlanSegment& s) {
  PlanSums& p = points[s.plan];
  p.x += static_cast<double>(s.start.x) + s.end.x;
  p.y += static_cast<double>(s.start.y) + s.end.y;
  p.count += 2;
}
// The count cannot be zero here, because AddToLabelPoints is what creates an entry and it adds 2
// straight away.
ChartPixelPoint LabelPoint(const PlanSums& p) {
  return ChartPixelPoint{Round32(p.x / p.count), Round32(p.y / p.count)};
}

// The pieces of every step of a great circle, step by step.
template <class F>
void ForEachStepSegment(const std::vector<PositionRecord>& steps, F&& use) {
  // Written as k + 1 < size because size() - 1 would wrap round to a huge number for an empty
  // list.
  for (std::size_t k = 0; k + 1 < steps.size(); ++k)
    for (const PlanSegment& s : LineSegments(steps[k], steps[k + 1], ClipMethod::RhumbCourse, 0, 0))
      use(s);
}

}  // namespace

bool ClipLineToPlanBorder(int16_t plan, const ChartPixelPoint& start, double angle, double range,
                          ChartPixelPoint& end) {
  // Converts nautical miles to pixels at this plan's scale: at 50 pixels per NM, a range of 3 NM
  // reaches 150 pixels from the start.
  const double length = static_cast<float>(Oravel::GetPixelsPerNM(plan)) * range;
  const std::vector<OutlinePoint> outline = Chart::GetPlanOutline(plan);
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const ChartPixelPoint& p = outline[i].pixel;
    // The modulo joins the last outline point back to the first, closing the border.
    const ChartPixelPoint& q = outline[(i + 1) % n].pixel;
    ChartPixelPoint crossing;
    if (Geometry::IntersectPixelSegments(start, angle, length, Geometry::PixelEdge{p.x, p.y, q.x, q.y},
                                         crossing)) {
      // The search stops at the first crossed edge in outline order, not by distance from the
      // start. The result goes through a local, so the caller's value changes only on a hit.
      end = crossing;
      return true;
    }
  }
  return false;
}

bool ClipRhumbLineToPlanBorder(int16_t plan, const ChartPixelPoint& start,
                               const PositionRecord& from, const PositionRecord& to,
                               ChartPixelPoint& end) {
  double course = 0, distance = 0;
  CourseDistance(false, from.wgs84, to.wgs84, course, distance);
  return ClipLineToPlanBorder(plan, start, GenFuncs::BearingToAngle(course), distance, end);
}

std::optional<OutlineBox> PlanOutlineBox(int16_t plan) { return OutlineBoxOf(Chart::GetPlanOutline(plan)); }

std::optional<OutlineBox> OutlineBoxOf(const std::vector<OutlinePoint>& outline) {
  // Positions are held in seconds of arc, so half a turn is 648000.
  constexpr double kHalfTurn = 180.0 * 3600.0;
  if (outline.empty()) return std::nullopt;
  OutlineBox box{outline[0].pos.lon, outline[0].pos.lon, outline[0].pos.lat, outline[0].pos.lat};
  for (const OutlinePoint& o : outline) {
    box.lonMin = std::min(box.lonMin, o.pos.lon), box.lonMax = std::max(box.lonMax, o.pos.lon);
    box.latMin = std::min(box.latMin, o.pos.lat), box.latMax = std::max(box.latMax, o.pos.lat);
  }
  // An outline that straddles the 180 degree meridian, with longitudes of 644400 and -644400 (179
  // degrees either side), would seem to span 358 degrees. Its box would be meaningless, so none is
  // given and callers do the full crossing search.
  if (box.lonMax - box.lonMin > kHalfTurn) return std::nullopt;
  return box;
}

// True proves that the line misses the box; false proves nothing, and the caller must go on to
// look for crossings. Touching the box's edge does not count as apart.
bool ApartFromBox(const OutlineBox& box, const GeoPosition& a, const GeoPosition& b) {
  constexpr double kHalfTurn = 180.0 * 3600.0;
  if (std::fabs(a.lon - b.lon) > kHalfTurn) return false;
  return std::max(a.lon, b.lon) < box.lonMin || std::min(a.lon, b.lon) > box.lonMax ||
         std::max(a.lat, b.lat) < box.latMin || std::min(a.lat, b.lat) > box.latMax;
}

bool FindPlanBorderCrossing(int16_t plan, int16_t& edge, const PositionRecord& first,
                            const PositionRecord& second, GeoPosition& crossing) {
  const std::vector<OutlinePoint> outline = Chart::GetPlanOutline(plan);
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Edges are numbered from 1, which leaves 0 free to mean that no edge is skipped.
    const auto number = static_cast<int16_t>(i + 1);
    if (number == edge) continue;
    const GeoPosition& p = outline[i].pos;
    const GeoPosition& q = outline[(i + 1) % n].pos;
    GeoPosition at;
    if (Geometry::IntersectLatLongSegments(first.wgs84, second.wgs84,
                                           Geometry::LatLongEdge{p.lon, p.lat, q.lon, q.lat}, at)) {
      crossing = at;
      // Handing the number back lets the caller pass it in again to find the next crossing. If
      // edges 2 and 4 are crossed, a call with 0 returns 2, and a call with 2 skips that edge and
      // returns 4.
      edge = number;
      return true;
    }
  }
  return false;
}

double ReverseDrawingAngle(double angle) {
  // Rounding comes before the modulo so that 360 cannot be returned: 179.8 becomes 359.8, then
  // 360, then 0. An angle of 250.5 becomes 430.5, rounds to the even 430 and gives 70.
  return std::fmod(Vb::RoundEven(angle + 180.0), 360.0);
}

// Handles three cases: both ends inside, one end inside, and both outside with the line possibly
// passing through. In the last two the border supplies the missing ends.
std::optional<PlanSegment> SegmentInPlan(int16_t plan, const PositionRecord& from,
                                         const PositionRecord& to, ClipMethod method,
                                         double angle, double range) {
  const bool aIn = InsidePlan(from, plan), bIn = InsidePlan(to, plan);
  PlanSegment s;
  s.plan = plan;
  // With both ends inside, the pixels are joined directly; the border, method, angle and range are
  // not consulted.
  if (aIn && bIn) {
    s.start = PixelIn(from, plan);
    s.end = PixelIn(to, plan);
    return s;
  }
  if (aIn || bIn) {
    // Clipping runs outwards from the end that has a pixel in this plan. When that is the line's
    // second end, the drawing angle has to be reversed.
    const PositionRecord& near = aIn ? from : to;
    const PositionRecord& far = aIn ? to : from;
    const ChartPixelPoint origin = PixelIn(near, plan);
    ChartPixelPoint cut;
    const bool crossed = method == ClipMethod::DrawingAngle
                             ? ClipLineToPlanBorder(plan, origin, aIn ? angle : ReverseDrawingAngle(angle),
                                                    range, cut)
                             : ClipRhumbLineToPlanBorder(plan, origin, near, far, cut);
    // A far end that the border does not cut off (it lies within this
    // plan's border, flagged in a later plan) ends the piece itself.
    if (!crossed) cut = FarEndPixel(plan, far);
    // Puts the piece back in the line's own direction, whichever end the clipping started from.
    s.start = aIn ? origin : cut;
    s.end = aIn ? cut : origin;
    return s;
  }
  // A cheap rejection before the two edge searches; a plan without a box goes straight on to them.
  if (const std::optional<OutlineBox> box = PlanOutlineBox(plan); box && ApartFromBox(*box, from.wgs84, to.wgs84))
    return std::nullopt;
  int16_t edge = 0;
  GeoPosition first, second;
  if (!FindPlanBorderCrossing(plan, edge, from, to, first)) return std::nullopt;
  // The edge number left by the first search makes this one look for a different edge. A line that
  // crosses a single edge gives no piece.
  if (!FindPlanBorderCrossing(plan, edge, from, to, second)) return std::nullopt;
  // The two crossings come in outline order, so this piece may run against the direction from
  // first end to second.
  s.start = EnginePixel(0, plan, first);
  s.end = EnginePixel(0, plan, second);
  return s;
}

std::vector<PlanSegment> LineSegments(const PositionRecord& from, const PositionRecord& to,
                                      ClipMethod method, double angle, double range) {
  std::vector<PlanSegment> segments;
  // The counter is a plain int, so stepping past the last plan cannot overflow int16_t. If the
  // last plan is below the first, the result is empty.
  for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k)
    if (auto s = SegmentInPlan(static_cast<int16_t>(k), from, to, method, angle, range))
      segments.push_back(*s);
  return segments;
}

RhumbGeometry RhumbLineGeometry(const PositionRecord& from, const PositionRecord& to) {
  RhumbGeometry g;
  CourseDistance(false, from.wgs84, to.wgs84, g.course, g.distance);
  for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
    const auto plan = static_cast<int16_t>(k);
    if (!InsidePlan(from, plan) || !InsidePlan(to, plan)) continue;
    const ChartPixelPoint a = PixelIn(from, plan), b = PixelIn(to, plan);
    const double dx = static_cast<double>(b.x) - a.x;
    // Pixel y grows downwards while drawing angles turn anticlockwise, hence the sign change.
    const double dy = -(static_cast<double>(b.y) - a.y);
    if (dx != 0) {
      // atan covers only -90 to 90 degrees, so the quadrant is restored from the sign of dx. With
      // dx -10 and dy 10 it gives -45, corrected to 135; with dx 10 and dy -10 it gives -45,
      // corrected to 315.
      g.angle = std::atan(dy / dx) * NavCalc::kRadToDeg;
      if (dx < 0)
        g.angle += 180.0;
      else if (g.angle < 0)
        g.angle += 360.0;
    } else {
      // Avoids dividing by zero on a vertical line. Two ends on the same pixel also land here and
      // get 90.
      g.angle = dy >= 0 ? 90.0 : 270.0;
    }
    // Replaces the calculated course by the one measured on the chart, so the label agrees with
    // the line as drawn. The distance stays as calculated.
    g.course = GenFuncs::AngleToBearing(g.angle);
    return g;
  }
  g.angle = GenFuncs::BearingToAngle(g.course);
  return g;
}

int16_t GreatCircleStepCount(double distance) {
  // For 540 NM this gives 9 + 1 = 10 steps and for 3000 NM it gives 51. A line of 100 NM gives 3,
  // which the minimum raises to 10.
  const int16_t count = static_cast<int16_t>(Vb::CInt(Vb::RoundEven(distance / 60.0) + 1));
  return count < 10 ? 10 : count;
}

std::vector<PositionRecord> GreatCircleSteps(const PositionRecord& from, const PositionRecord& to,
                                             double course, double distance) {
  if (SamePosition(from, to)) return {};
  const int16_t count = GreatCircleStepCount(distance);
  const double step = distance / count;
  std::vector<PositionRecord> steps(static_cast<std::size_t>(count) + 1);
  // The ends are copied as complete records, so they keep the flags and pixels they came with and
  // the path meets them exactly.
  steps.front() = from;
  steps.back() = to;
  // Each step's point lies on the great circle itself, i x step from the
  // start; dead reckoning from step to step at each step's course would
  // wander off it by tens of miles on an ocean crossing. From a pole, the
  // great circle to the far end runs down the far end's meridian, whatever
  // longitude the start carries.
  GeoPosition start = from.wgs84;
  // The cosine of the latitude is practically zero only at a pole, north or south. The change is
  // made to a copy, so the first step keeps its original longitude.
  if (std::cos(start.lat / 3600.0 * NavCalc::kDegToRad) < 1e-10) start.lon = to.wgs84.lon;
  for (int i = 1; i <= count - 1; ++i) {
    PositionRecord& next = steps[static_cast<std::size_t>(i)];
    next.wgs84 = GreatCirclePosition(start, course, i * step);
    // Each new point has to be placed before use, since the clipping reads a record's flags and
    // pixels and not just its position.
    ChartDisplay::PlaceWGS84Position(next);
  }
  return steps;
}

double LabelCourse(double courseTrue, int16_t bearingUnit, double variation, std::string& unit) {
  if (bearingUnit == 1 || bearingUnit == 2) {
    // Adding 360 keeps the sum positive when the variation exceeds the course: 5 true with a
    // variation of 10 gives 355.
    const double m = NavCalc::WholeDegrees360(courseTrue - variation + 360.0);
    if (bearingUnit == 1) {
      unit = "\xB0M";
      return m;
    }
    // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
    // the escape. M and T are not, so the other two units need no split.
    unit = "\xB0" "C";
    // Deviation is looked up for the whole-degree magnetic course and added to it, so the magnetic
    // step must come first.
    return NavCalc::WholeDegrees360(m + Deviation::GetDeviation(static_cast<float>(m)) + 360.0);
  }
  unit = "\xB0T";
  // Unlike the other two units, the true course is returned unrounded; the label's number format
  // does the rounding.
  return courseTrue;
}

std::string DistanceText(double distance) {
  return Units::FormatInUnits(Units::KindDistance, static_cast<float>(distance),
                              NavLines::GetRangeFormat()) +
         " " + Units::UnitsLabel(Units::KindDistance);
}

std::string CourseDistanceLabel(double course, double distance, int16_t bearingUnit,
                                double variation) {
  std::string unit;
  // Kept as a separate statement because the call fills in the unit, which must be set before the
  // text is joined.
  const double c = LabelCourse(course, bearingUnit, variation, unit);
  return DistanceText(distance) + " " + Vb::Format(c, "000") + " " + unit + " RL";
}

void DrawRhumbLine(Platform::Dc& dc, const PositionRecord& from, const PositionRecord& to,
                   bool showLabel, int16_t bearingUnit, double variation) {
  // The geometry comes first because the clipping needs its angle and distance, and the label
  // needs its course.
  const RhumbGeometry g = RhumbLineGeometry(from, to);
  const auto segments = LineSegments(from, to, ClipMethod::DrawingAngle, g.angle, g.distance);
  std::string label;
  const bool wanted = LabelWanted(showLabel);
  if (wanted) label = CourseDistanceLabel(g.course, g.distance, bearingUnit, variation);
  DrawSegments(dc, segments, wanted ? &label : nullptr, true);
}

void DrawLabelledRhumbLine(Platform::Dc& dc, const PositionRecord& from, const PositionRecord& to,
                           const std::string& label) {
  // The rhumb-course method works out its own course for each cut, so the angle and range are
  // passed as 0 and not read. The label box keeps the caller's pen.
  const auto segments = LineSegments(from, to, ClipMethod::RhumbCourse, 0, 0);
  DrawSegments(dc, segments, LabelWanted(!label.empty()) ? &label : nullptr, false);
}

void DrawGreatCircle(Platform::Dc& dc, const PositionRecord& from, const PositionRecord& to,
                     double course, double distance, const std::string& label) {
  const auto steps = GreatCircleSteps(from, to, course, distance);
  // When both ends are the same position there are no steps; nothing is drawn and the pen stays as
  // it was.
  if (!steps.empty()) DrawGreatCirclePath(dc, steps, label);
}

void DrawGreatCirclePath(Platform::Dc& dc, const std::vector<PositionRecord>& steps,
                         const std::string& label) {
  // Here an override of 1 has no effect: an empty label stays undrawn.
  const bool wanted = NavLines::LabelOverride() != 2 && !label.empty();
  LabelPoints points;
  ForEachStepSegment(steps, [&](const PlanSegment& s) {
    const ChartPixelPoint a = GenFuncs::ChartPixelToScreen(s.start);
    const ChartPixelPoint b = GenFuncs::ChartPixelToScreen(s.end);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    // The sums are kept in chart pixels and converted to the screen only after averaging.
    if (wanted) AddToLabelPoints(points, s);
  });
  SetLabelPen(dc);
  // Each plan the path touches gets its own copy of the label, drawn after all the lines so that
  // no later step crosses it.
  for (const auto& [plan, sums] : points) {
    const ChartPixelPoint at = GenFuncs::ChartPixelToScreen(LabelPoint(sums));
    DrawLabelBox(dc, at.x, at.y, label);
  }
}

// Takes a snapshot of the plans, boxes and screen mapping. Build a new object after the chart,
// scale or scroll position changes, or lines will be drawn with old values.
UnlabelledRhumbLines::UnlabelledRhumbLines()
    : m_firstPlan(Chart::GetFirstPlan()), m_lastPlan(Chart::GetLastPlan()),
      m_screen(GenFuncs::CurrentScreenMapping()) {
  for (int k = m_firstPlan; k <= m_lastPlan; ++k) m_outlineBoxes.push_back(PlanOutlineBox(static_cast<int16_t>(k)));
}

bool UnlabelledRhumbLines::Draw(Platform::Dc& dc, const PositionRecord& from, const PositionRecord& to) const {
  // All plans are checked before anything is drawn, so a false result leaves the picture untouched
  // and the caller can draw the whole line another way.
  for (int k = m_firstPlan; k <= m_lastPlan; ++k)
    if (InsidePlan(from, static_cast<int16_t>(k)) != InsidePlan(to, static_cast<int16_t>(k))) return false;
  for (int k = m_firstPlan; k <= m_lastPlan; ++k) {
    const auto plan = static_cast<int16_t>(k);
    // Most lines lie far from most plans they are outside of.
    const std::optional<OutlineBox>& box = m_outlineBoxes[static_cast<std::size_t>(k - m_firstPlan)];
    // Both ends agree on every plan by now, so testing one is enough. The stored box saves
    // SegmentInPlan from fetching the outline again.
    if (!InsidePlan(from, plan) && box && ApartFromBox(*box, from.wgs84, to.wgs84)) continue;
    // The zero angle and range are never read, because no plan holds exactly one of the ends.
    const std::optional<PlanSegment> piece = SegmentInPlan(plan, from, to, ClipMethod::DrawingAngle, 0, 0);
    if (!piece) continue;
    const ChartPixelPoint a = m_screen(piece->start);
    const ChartPixelPoint b = m_screen(piece->end);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
  }
  return true;
}

// Takes the angle from the calculated course, not from chart pixels as RhumbLineGeometry does.
// This matters only when one end is outside the plan.
std::optional<PlanSegment> RhumbLineHitPiece(int16_t plan, const PositionRecord& from,
                                             const PositionRecord& to) {
  double course = 0, distance = 0;
  CourseDistance(false, from.wgs84, to.wgs84, course, distance);
  return SegmentInPlan(plan, from, to, ClipMethod::DrawingAngle, GenFuncs::BearingToAngle(course),
                       distance);
}

bool IsNearPiece(const PlanSegment& piece, const ChartPixelPoint& pixel, float tolerance) {
  // The tolerance is rounded to whole pixels before the comparison.
  return Geometry::IsPointNearSegment(piece.start, piece.end, pixel, Vb::CLng(tolerance));
}

bool HitTestRhumbLine(int16_t plan, const PositionRecord& from, const PositionRecord& to,
                      const ChartPixelPoint& pixel, float tolerance) {
  const auto s = RhumbLineHitPiece(plan, from, to);
  return s && IsNearPiece(*s, pixel, tolerance);
}

// Rebuilds the step list on each call; a caller that tests many clicks can keep the list and use
// HitTestGreatCirclePath.
bool HitTestGreatCircle(int16_t plan, const PositionRecord& from, const PositionRecord& to,
                        const ChartPixelPoint& pixel, float tolerance) {
  double course = 0, distance = 0;
  CourseDistance(true, from.wgs84, to.wgs84, course, distance);
  const auto steps = GreatCircleSteps(from, to, course, distance);
  return !steps.empty() && HitTestGreatCirclePath(plan, steps, pixel, tolerance);
}

bool HitTestGreatCirclePath(int16_t plan, const std::vector<PositionRecord>& steps,
                            const ChartPixelPoint& pixel, float tolerance) {
  for (std::size_t k = 0; k + 1 < steps.size(); ++k) {
    const auto s = SegmentInPlan(plan, steps[k], steps[k + 1], ClipMethod::RhumbCourse, 0, 0);
    // Stops at the first step near enough, so later steps are not clipped.
    if (s && IsNearPiece(*s, pixel, tolerance)) return true;
  }
  return false;
}

void PrintRhumbLine(int16_t style, const PositionRecord& from, const PositionRecord& to,
                    bool showLabel, int16_t bearingUnit, double variation, int32_t colour) {
  const RhumbGeometry g = RhumbLineGeometry(from, to);
  const auto segments = LineSegments(from, to, ClipMethod::DrawingAngle, g.angle, g.distance);
  std::string label;
  const bool wanted = LabelWanted(showLabel);
  if (wanted) label = CourseDistanceLabel(g.course, g.distance, bearingUnit, variation);
  // The course-and-distance label is always black.
  PrintSegments(style, segments, wanted ? &label : nullptr, colour, 0);
}

void PrintLabelledRhumbLine(int16_t style, const PositionRecord& from, const PositionRecord& to,
                            const std::string& label, int32_t colour) {
  const auto segments = LineSegments(from, to, ClipMethod::RhumbCourse, 0, 0);
  // The label is printed in the line's colour, unlike the label of PrintRhumbLine.
  PrintSegments(style, segments, LabelWanted(!label.empty()) ? &label : nullptr, colour, colour);
}

void PrintGreatCircle(int16_t style, const PositionRecord& from, const PositionRecord& to,
                      double course, double distance, const std::string& label, int32_t colour) {
  const auto steps = GreatCircleSteps(from, to, course, distance);
  if (steps.empty()) return;
  const bool wanted = NavLines::LabelOverride() != 2 && !label.empty();
  LabelPoints points;
  ForEachStepSegment(steps, [&](const PlanSegment& s) {
    NavLines::Print().PrintLineOnChart(style, s.start.x, s.start.y, s.end.x, s.end.y, colour);
    if (wanted) AddToLabelPoints(points, s);
  });
  for (const auto& [plan, sums] : points) {
    // No screen conversion here: the print calls take the same chart pixels as the segments.
    const ChartPixelPoint at = LabelPoint(sums);
    NavLines::Print().PrintTextOnChart(0x101, at.x, at.y, label, 0x22, 0);  // labels in black
  }
}

}  // namespace RLGC
