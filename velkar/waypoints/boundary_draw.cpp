#include "velkar/waypoints/boundary_draw.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <QImage>
#include <QPainter>

#include "oravel/binding/oravel_binding.h"
#include "oravel/draw_target.h"
#include "platform/dc_outline.h"
#include "platform/error_once.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/line_support.h"

namespace Boundaries {

namespace {

constexpr int32_t kPrintFilled = 320;  // pen of the 0x100 width, hatch brush
constexpr int32_t kPrintHollow = 272;  // pen of the 0x100 width, no fill

Platform::ErrorOnce& DrawErrors() {
  static Platform::ErrorOnce errors("DrawBoundaries");
  return errors;
}
Platform::ErrorOnce& PrintErrors() {
  static Platform::ErrorOnce errors("PrintChartBoundaries");
  return errors;
}

bool Nothing() {
  const State& s = S();
  return Chart::IsNoChart() || s.BoundaryDBName.empty() || s.BoundaryCount == 0;
}

bool IsDrawn(const BoundaryRecord& b) { return b.Number > 0 && b.Displayed == -1; }

std::size_t MarksHeld(const BoundaryRecord& b) {
  return std::min(static_cast<std::size_t>(std::max<int16_t>(b.PointCount, 0)), b.Marks.size());
}

const ChartPixelPoint* PixelOnPlan(const PositionRecord& position, int16_t plan) {
  if (plan < 0) return nullptr;
  const auto k = static_cast<std::size_t>(plan);
  if (k >= position.inside.size() || k >= position.pixels.size() || !position.inside[k]) return nullptr;
  return &position.pixels[k];
}

int16_t DatumMode() { return Globals::S().ForceWGS84Display != 0 ? int16_t{1} : int16_t{0}; }

Platform::ColourRef Colour(const BoundaryRecord& b) { return BoundaryColour(b.Colour); }

struct XY {
  double x, y;
};

double Cross(const XY& o, const XY& a, const XY& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull, counter-clockwise in (x right, y down) terms of the sign
// used below; a plan border is a rectangle or another convex outline, and a
// concave one is taken as its hull.
std::vector<XY> ConvexHull(std::vector<XY> p) {
  std::sort(p.begin(), p.end(), [](const XY& a, const XY& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end(), [](const XY& a, const XY& b) { return a.x == b.x && a.y == b.y; }), p.end());
  if (p.size() < 3) return p;
  std::vector<XY> h(2 * p.size());
  std::size_t k = 0;
  for (const XY& q : p) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], q) <= 0) --k;
    h[k++] = q;
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k - 1);
  return h;
}

// Sutherland-Hodgman: the subject (any simple or crossing polygon) cut by a
// convex clip polygon whose turns are all positive.
std::vector<XY> ClipToConvex(std::vector<XY> subject, const std::vector<XY>& clip) {
  for (std::size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
    const XY& a = clip[i];
    const XY& b = clip[(i + 1) % clip.size()];
    std::vector<XY> out;
    out.reserve(subject.size() + 4);
    for (std::size_t j = 0; j < subject.size(); ++j) {
      const XY& p = subject[j];
      const XY& q = subject[(j + 1) % subject.size()];
      const double dp = Cross(a, b, p), dq = Cross(a, b, q);
      if (dp >= 0) out.push_back(p);
      if ((dp >= 0) != (dq >= 0)) {
        const double t = dp / (dp - dq);
        out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
      }
    }
    subject = std::move(out);
  }
  return subject;
}

ChartPixelPoint PixelIn(const PositionRecord& p, int16_t plan) {
  if (const ChartPixelPoint* on = PixelOnPlan(p, plan)) return *on;
  OravelChartPixelPoint pixel{};
  Oravel::GetPixelPt(1, plan, OravelGeoPosition{p.wgs84.lon, p.wgs84.lat}, pixel);
  return {pixel.x, pixel.y};
}

// The box of a boundary's vertices in latitude and longitude.
struct GeoBox {
  double lonMin = 1e30, lonMax = -1e30, latMin = 1e30, latMax = -1e30;
  explicit GeoBox(const std::vector<const PositionRecord*>& vertices) {
    for (const PositionRecord* v : vertices) {
      lonMin = std::min(lonMin, v->wgs84.lon), lonMax = std::max(lonMax, v->wgs84.lon);
      latMin = std::min(latMin, v->wgs84.lat), latMax = std::max(latMax, v->wgs84.lat);
    }
  }
};

// A quick answer for the plans a boundary cannot reach: their boxes in
// latitude and longitude (with a margin for the datum shift) do not meet.
// A border without a box (see RLGC::OutlineBoxOf) gets no quick answer.
bool Apart(const GeoBox& box, const std::optional<RLGC::OutlineBox>& border) {
  constexpr double kMargin = 600.0;  // arc-seconds
  if (box.lonMax - box.lonMin > 180 * 3600.0 || !border) return false;  // across 180: no quick answer
  return box.lonMax + kMargin < border->lonMin || box.lonMin - kMargin > border->lonMax ||
         box.latMax + kMargin < border->latMin || box.latMin - kMargin > border->latMax;
}

// The boundary's vertices: its marks, then the pointer's end while it is entered.
std::vector<const PositionRecord*> Vertices(const BoundaryRecord& b, const PositionRecord* openEnd) {
  std::vector<const PositionRecord*> vertices;
  const std::size_t n = MarksHeld(b);
  vertices.reserve(n + 1);
  for (std::size_t m = 0; m < n; ++m) vertices.push_back(&b.Marks[m].Position);
  if (openEnd) vertices.push_back(openEnd);
  return vertices;
}

// The area in one plan of vertices known to reach it.
std::vector<ChartPixelPoint> AreaInPlan(const std::vector<const PositionRecord*>& vertices, int16_t plan,
                                        const std::vector<OutlinePoint>& border) {
  std::vector<XY> clip;
  clip.reserve(border.size());
  for (const OutlinePoint& o : border) clip.push_back({static_cast<double>(o.pixel.x), static_cast<double>(o.pixel.y)});
  clip = ConvexHull(std::move(clip));
  if (clip.size() < 3) return {};
  std::vector<XY> subject;
  subject.reserve(vertices.size());
  for (const PositionRecord* v : vertices) {
    const ChartPixelPoint p = PixelIn(*v, plan);
    subject.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  }
  const std::vector<XY> cut = ClipToConvex(std::move(subject), clip);
  std::vector<ChartPixelPoint> out;
  out.reserve(cut.size());
  for (const XY& p : cut) out.push_back({static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))});
  return out;
}

// Mode 11 on this slot: the outline stays open towards the pointer.
const PositionRecord* OpenEnd(int16_t slot) {
  const State& s = S();
  if (slot != s.NewBoundaryIndex || ChartMouse::GetMouseMode() != ChartMouse::kModeBoundaryEntry) return nullptr;
  return &s.NewMarkTemplate.Position;
}

// The mark being dragged in mode 13, 0 for none.
int16_t MovingMark(int16_t slot) {
  const State& s = S();
  if (ChartMouse::GetMouseMode() != ChartMouse::kModeDropBoundaryMark || slot != s.SelectedBoundary) return 0;
  return s.SelectedMark;
}

void CentredText(Platform::Dc& dc, int x, int y, const std::string& text) {
  const int16_t w = Vb::CInt(dc.TextExtent(text).cx);
  dc.TextOut(Vb::CLng(x - w / 2.0), y, text);
}

void PositionTexts(Platform::Dc& dc, const ChartPixelPoint& at, const PositionRecord& position, int16_t shiftKnown) {
  std::string lat, lon;
  GenFuncs::FormatLatLong(lat, lon, position, DatumMode(), shiftKnown);
  CentredText(dc, at.x, at.y - 32, lat);
  CentredText(dc, at.x, at.y - 18, lon);
}

// A hatched area on a raster picture is laid out in a layer first: the hatch
// on white in the polygon's box, since a raster operation takes a hatch's
// clear gaps as black. The layer is ANDed with the picture, its gaps
// leaving the picture as it was, then the outline is drawn with the pen.
//
// An area that lies well inside the picture, drawn with a one-pixel solid
// pen, gets the outline ANDed into its layer as well (the same pixels, the
// painter drawing each line alike wherever it lies, and the AND alike in
// either order), so that the layer is the area's whole picture: it is kept
// for the next redraw, which transfers it in one step while everything it
// was drawn from is the same.
struct AreaPicture {
  std::vector<Platform::Point> points;  // in picture pixels
  Platform::ColourRef fill = 0, pen = 0;
  Platform::Hatch hatch = Platform::Hatch::Horizontal;
  int penWidth = 0;           // of a solid pen: no other pen's picture is kept
  Platform::Palette palette;  // the pen's palette, when the pen names an entry of it
  int left = 0, top = 0;
  QImage layer;

  bool Shows(const std::vector<Platform::Point>& p, Platform::ColourRef f, Platform::Hatch h,
             const Platform::Dc& dc) const {
    return !layer.isNull() && f == fill && h == hatch && dc.ForeColour() == pen && dc.DrawWidth() == penWidth &&
           PenPalette(dc) == palette && p.size() == points.size() &&
           std::equal(p.begin(), p.end(), points.begin(),
                      [](const Platform::Point& a, const Platform::Point& b) { return a.x == b.x && a.y == b.y; });
  }
  static Platform::Palette PenPalette(const Platform::Dc& dc) {
    return (dc.ForeColour() & 0x01000000u) != 0 ? dc.GetPalette() : Platform::Palette{};
  }
};

// A plan's area kept with what it was cut from: each vertex's pixel in the
// plan or, for a vertex outside it, its position (which the engine converts
// to the same pixel while the chart stays the same), under the chart
// generation that also stands for the plan's border.
struct AreaShape {
  struct Vertex {
    bool on = false;
    ChartPixelPoint pixel;
    GeoPosition wgs84;
  };
  uint64_t chart = 0;  // none yet: the generation starts at 1
  std::vector<Vertex> vertices;
  std::vector<ChartPixelPoint> area;

  const std::vector<ChartPixelPoint>& Cut(const std::vector<const PositionRecord*>& from, int16_t plan,
                                          const std::vector<OutlinePoint>& outline) {
    if (!Holds(from, plan)) {
      area = AreaInPlan(from, plan, outline);
      chart = Oravel::ChartGeneration();
      vertices.clear();
      for (const PositionRecord* v : from) {
        const ChartPixelPoint* on = PixelOnPlan(*v, plan);
        vertices.push_back(on ? Vertex{true, *on, {}} : Vertex{false, {}, v->wgs84});
      }
    }
    return area;
  }
  bool Holds(const std::vector<const PositionRecord*>& from, int16_t plan) const {
    if (chart != Oravel::ChartGeneration() || from.size() != vertices.size()) return false;
    for (std::size_t i = 0; i < from.size(); ++i) {
      const ChartPixelPoint* on = PixelOnPlan(*from[i], plan);
      const Vertex& v = vertices[i];
      if (on ? !v.on || *on != v.pixel : v.on || from[i]->wgs84 != v.wgs84) return false;
    }
    return true;
  }
};

// What the redraw keeps of each area by slot and plan; those a redraw does
// not reach are dropped at its end, and no more pictures are kept than a
// few pictures' worth of pixels.
struct KeptArea {
  AreaShape shape;
  AreaPicture picture;
  bool used = false;  // reached in the redraw under way
};
struct AreaPictures {
  std::map<std::pair<int16_t, int16_t>, KeptArea> byArea;
  bool redrawing = false;
  qsizetype pixels = 0;

  KeptArea* For(int16_t slot, int16_t plan) {
    if (!redrawing) return nullptr;
    KeptArea& kept = byArea[{slot, plan}];
    kept.used = true;
    return &kept;
  }
  void Begin() {
    redrawing = true;
    for (auto& [area, kept] : byArea) kept.used = false;
  }
  void End() {
    redrawing = false;
    pixels = 0;
    for (auto it = byArea.begin(); it != byArea.end();) {
      if (it->second.used) {
        pixels += it->second.picture.layer.width() * it->second.picture.layer.height();
        ++it;
      } else {
        it = byArea.erase(it);
      }
    }
  }
};
AreaPictures& KeptAreas() {
  static AreaPictures kept;
  return kept;
}

// Lines reach a pixel beyond their ends where the painter fills a gap at a
// corner: the layer reaches this far past the points.
constexpr int kOutlineMargin = 2;

void HatchLayer(QImage& layer, int left, int top, const std::vector<Platform::Point>& points,
                Platform::ColourRef colour, Platform::Hatch hatch, const Platform::Dc* outlinePen) {
  layer.fill(Qt::white);
  Platform::Dc paint(&layer);
  paint.SetDrawStyle(Platform::PenStyle::Null);
  paint.SetFillColour(colour);
  paint.SetFillStyle(Platform::BrushStyle::Hatched, hatch);
  paint.SetBackMode(Platform::BackMode::Transparent);
  paint.SetPolyFillMode(Platform::FillMode::Alternate);
  // The hatch keeps its phase on the picture, not on the layer.
  paint.Painter()->setBrushOrigin(-left, -top);
  std::vector<Platform::Point> shifted;
  shifted.reserve(points.size());
  for (const Platform::Point& p : points) shifted.push_back({p.x - left, p.y - top});
  paint.Polygon(shifted);
  if (!outlinePen) return;
  paint.SelectPalette(outlinePen->GetPalette());
  paint.SetForeColour(outlinePen->ForeColour());
  paint.SetDrawWidth(outlinePen->DrawWidth());
  paint.SetDrawStyle(outlinePen->DrawStyle());
  paint.SetDrawMode(Platform::DrawMode::Mask);
  paint.SetFillStyle(Platform::BrushStyle::Null);
  paint.Polygon(Platform::WithoutRepeatedPoints(shifted));
}

void MaskedHatch(Platform::Dc& dc, const std::vector<Platform::Point>& points, Platform::ColourRef colour,
                 Platform::Hatch hatch, AreaPicture* kept) {
  if (!dc.IsRaster()) {
    dc.Polygon(points);
    return;
  }
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const Platform::Point& p : points) {
    left = std::min(left, p.x), top = std::min(top, p.y);
    right = std::max(right, p.x), bottom = std::max(bottom, p.y);
  }
  const bool whole = kept && dc.Image() && dc.Image()->format() == QImage::Format_RGB32 &&
                     dc.GetDrawMode() == Platform::DrawMode::Mask && dc.DrawWidth() <= 1 &&
                     dc.DrawStyle() == Platform::PenStyle::Solid && left >= kOutlineMargin &&
                     top >= kOutlineMargin && right < dc.Width() - kOutlineMargin &&
                     bottom < dc.Height() - kOutlineMargin;
  if (whole) {
    if (!kept->Shows(points, colour, hatch, dc)) {
      const int x0 = left - kOutlineMargin, y0 = top - kOutlineMargin;
      QImage layer(right - left + 1 + 2 * kOutlineMargin, bottom - top + 1 + 2 * kOutlineMargin,
                   QImage::Format_RGB32);
      HatchLayer(layer, x0, y0, points, colour, hatch, &dc);
      AreaPictures& all = KeptAreas();
      // Beyond a few pictures' worth the area is drawn each time.
      if (all.pixels + layer.width() * layer.height() > 4 * static_cast<qsizetype>(dc.Width()) * dc.Height()) {
        dc.BitBlt(x0, y0, layer.width(), layer.height(), layer, 0, 0, Platform::SRCAND);
        return;
      }
      all.pixels += layer.width() * layer.height();
      *kept = AreaPicture{points, colour, dc.ForeColour(), hatch, dc.DrawWidth(), AreaPicture::PenPalette(dc),
                          x0, y0, std::move(layer)};
    }
    dc.BitBlt(kept->left, kept->top, kept->layer.width(), kept->layer.height(), kept->layer, 0, 0,
              Platform::SRCAND);
    return;
  }
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, dc.Width() - 1), bottom = std::min(bottom, dc.Height() - 1);
  if (left <= right && top <= bottom) {
    QImage layer(right - left + 1, bottom - top + 1, QImage::Format_RGB32);
    HatchLayer(layer, left, top, points, colour, hatch, nullptr);
    dc.BitBlt(left, top, layer.width(), layer.height(), layer, 0, 0, Platform::SRCAND);
  }
  const Platform::BrushStyle style = dc.FillStyle();
  const Platform::Hatch keptHatch = dc.FillHatch();
  dc.SetFillStyle(Platform::BrushStyle::Null);
  dc.Polygon(Platform::WithoutRepeatedPoints(points));
  dc.SetFillStyle(style, keptHatch);
}

// Filled and outlined in the boundary colour: the 6 x 6 pixels an outlined
// rectangle from (x - 3, y - 3) to (x + 3, y + 3) covers.
void Square(Platform::Dc& dc, const ChartPixelPoint& at, Platform::ColourRef colour) {
  dc.FillRect(Platform::Rect{at.x - 3, at.y - 3, at.x + 3, at.y + 3}, colour);
}

// What one drawing of a boundary takes once: its vertices, the plans they
// can reach and those plans' borders, and the chart-to-picture mapping.
struct Reach {
  Reach(const BoundaryRecord& b, const PositionRecord* openEnd)
      : first(Chart::GetFirstPlan()), last(Chart::GetLastPlan()), vertices(Vertices(b, openEnd)),
        screen(GenFuncs::CurrentScreenMapping()) {
    const GeoBox box(vertices);
    plans = last >= 0 ? static_cast<std::size_t>(last) + 1 : 0;
    reached.assign(plans, 1);
    borders.resize(plans);
    borderBoxes.resize(plans);
    for (int plan = std::max<int16_t>(first, 0); plan <= last; ++plan) {
      const auto k = static_cast<std::size_t>(plan);
      borders[k] = Chart::GetPlanOutline(plan);
      borderBoxes[k] = RLGC::OutlineBoxOf(borders[k]);
      reached[k] = !vertices.empty() && !borders[k].empty() && !Apart(box, borderBoxes[k]);
    }
    on.resize(vertices.size() * plans);
    for (std::size_t v = 0; v < vertices.size(); ++v)
      for (std::size_t k = 0; k < plans; ++k) on[v * plans + k] = PixelOnPlan(*vertices[v], static_cast<int16_t>(k));
    shown.resize(on.size());
    mapped.assign(on.size(), 0);
  }
  bool Reaches(int16_t plan) const { return plan >= 0 && reached[static_cast<std::size_t>(plan)]; }
  // Vertex v's pixel in `plan` (null off it) and that pixel in the picture,
  // each looked up and mapped once for the whole drawing of the boundary.
  const ChartPixelPoint* On(std::size_t v, int16_t plan) const {
    return plan < 0 ? nullptr : on[v * plans + static_cast<std::size_t>(plan)];
  }
  ChartPixelPoint Shown(std::size_t v, int16_t plan) const {
    const std::size_t k = v * plans + static_cast<std::size_t>(plan);
    if (!mapped[k]) {
      shown[k] = screen(*on[k]);
      mapped[k] = 1;
    }
    return shown[k];
  }
  // True when an edge with both ends outside `plan` certainly has no piece
  // in it: the line drawer's own quick answer, taken from the border kept
  // here rather than from a fresh copy of it for every edge.
  bool EdgeMisses(int16_t plan, const GeoPosition& a, const GeoPosition& b) const {
    const std::optional<RLGC::OutlineBox>& box = borderBoxes[static_cast<std::size_t>(plan)];
    return box && RLGC::ApartFromBox(*box, a, b);
  }

  int16_t first, last;
  std::vector<const PositionRecord*> vertices;
  std::vector<char> reached;
  std::vector<std::vector<OutlinePoint>> borders;
  std::vector<std::optional<RLGC::OutlineBox>> borderBoxes;
  GenFuncs::ScreenMapping screen;
  std::size_t plans = 0;
  std::vector<const ChartPixelPoint*> on;  // by vertex, then plan
  mutable std::vector<ChartPixelPoint> shown;
  mutable std::vector<char> mapped;
};

// One outline edge. Without a label, an edge whose two ends lie in the same
// plans is its pieces in those plans (and in any plan it crosses with both
// ends outside), which needs neither the drawing angle nor the course; any
// other edge goes to the line drawer whole.
void Edge(Platform::Dc& dc, std::size_t fromVertex, std::size_t toVertex, bool labelled, const Reach& reach) {
  const PositionRecord& from = *reach.vertices[fromVertex];
  const PositionRecord& to = *reach.vertices[toVertex];
  bool same = !labelled;
  for (int plan = reach.first; plan <= reach.last && same; ++plan)
    same = (reach.On(fromVertex, plan) != nullptr) == (reach.On(toVertex, plan) != nullptr);
  if (!same) {
    RLGC::DrawRhumbLine(dc, from, to, false, 0, 0.0);
    return;
  }
  // A copied one-pixel line that starts at the mark and ends within two
  // pixels of it lies under the mark's square, drawn over it later.
  const bool squareCovers = dc.GetDrawMode() == Platform::DrawMode::Copy && dc.DrawWidth() == 1 &&
                            dc.DrawStyle() == Platform::PenStyle::Solid;
  for (int plan = reach.first; plan <= reach.last; ++plan) {
    if (!reach.Reaches(plan)) continue;
    ChartPixelPoint a, b;
    const bool inPlan = reach.On(fromVertex, plan) != nullptr;
    if (inPlan) {
      // Both ends in the plan: the piece runs from pixel to pixel.
      a = reach.Shown(fromVertex, plan);
      b = reach.Shown(toVertex, plan);
    } else {
      if (reach.EdgeMisses(plan, from.wgs84, to.wgs84)) continue;
      const auto piece = RLGC::SegmentInPlan(plan, from, to, RLGC::ClipMethod::DrawingAngle, 0, 0);
      if (!piece) continue;
      a = reach.screen(piece->start);
      b = reach.screen(piece->end);
    }
    if (squareCovers && inPlan && std::abs(b.x - a.x) <= 2 && std::abs(b.y - a.y) <= 2) continue;
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
  }
}

void DrawArea(Platform::Dc& dc, int16_t slot, const BoundaryRecord& b, const Reach& reach) {
  dc.SetFillStyle(Platform::BrushStyle::Hatched, BoundaryHatch(b.Pattern));
  dc.SetDrawMode(Platform::DrawMode::Mask);
  dc.SetFillColour(Colour(b));
  dc.SetPolyFillMode(Platform::FillMode::Alternate);
  NavLines::SkippableStep([&] {
    if (reach.vertices.size() < 3) return;
    for (int plan = reach.first; plan <= reach.last; ++plan) {
      if (!reach.Reaches(plan) || reach.borders[static_cast<std::size_t>(plan)].size() < 3) continue;
      const std::vector<OutlinePoint>& border = reach.borders[static_cast<std::size_t>(plan)];
      KeptArea* kept = KeptAreas().For(slot, plan);
      const std::vector<ChartPixelPoint> cut = kept ? std::vector<ChartPixelPoint>{} : AreaInPlan(reach.vertices, plan, border);
      const std::vector<ChartPixelPoint>& area = kept ? kept->shape.Cut(reach.vertices, plan, border) : cut;
      if (area.size() <= 2) continue;
      std::vector<Platform::Point> points;
      points.reserve(area.size());
      for (const ChartPixelPoint& p : area) {
        const ChartPixelPoint at = reach.screen(p);
        points.push_back({at.x, at.y});
      }
      MaskedHatch(dc, points, Colour(b), BoundaryHatch(b.Pattern), kept ? &kept->picture : nullptr);
    }
  });
  dc.SetFillStyle(Platform::BrushStyle::Null);
  dc.SetDrawMode(Platform::DrawMode::Copy);
  dc.SetFillColour(NavLines::GetPaletteColour(1));
}

void DrawOne(Platform::Dc& dc, int16_t slot, const BoundaryRecord& b) {
  const Platform::ColourRef colour = Colour(b);
  const Platform::ColourRef text = NavLines::GetPaletteColour(0);
  const int16_t labels = NavLines::LabelOverride();
  const bool livePosition = NavLines::IsActivePositionDisplay();
  const PositionRecord* openEnd = OpenEnd(slot);
  const std::size_t n = MarksHeld(b);
  dc.SetFillStyle(Platform::BrushStyle::Solid);
  dc.SetFillColour(colour);
  dc.SetForeColour(colour);
  const Reach reach(b, openEnd);
  const int16_t first = reach.first, last = reach.last;
  for (std::size_t m = 0; m < n; ++m) {
    // The next mark, the pointer's end after the last while it is entered, else the first.
    const std::size_t end = m + 1 < n ? m + 1 : (openEnd ? n : 0);
    // The line drawer leaves its own pen behind.
    dc.SetForeColour(colour);
    NavLines::SkippableStep([&] { Edge(dc, m, end, labels == 1, reach); });
  }
  dc.SetForeColour(colour);
  const int16_t moving = MovingMark(slot);
  if (last >= 0) {
    // Marks closer than a pixel share their square: one drawn over the
    // square just drawn at the same place, with nothing between, changes
    // nothing and is left out.
    bool squareLast = false;  // the last thing drawn is the square at lastSquare
    ChartPixelPoint lastSquare{};
    for (std::size_t m = 0; m < n; ++m) {
      const PointRecord& mark = b.Marks[m];
      const bool isMoving = moving == static_cast<int16_t>(m + 1);
      for (int plan = first; plan <= last; ++plan) {
        if (!reach.On(m, plan)) continue;
        NavLines::SkippableStep([&] {
          const ChartPixelPoint at = reach.Shown(m, plan);
          if (!squareLast || lastSquare.x != at.x || lastSquare.y != at.y) Square(dc, at, colour);
          squareLast = true;
          lastSquare = at;
          if (labels == 2 && !isMoving) return;
          dc.SetForeColour(text);
          dc.SetTextColour(text);
          if ((((mark.LabelMode & 1) != 0) || labels == 1) && !isMoving) {
            squareLast = false;
            CentredText(dc, at.x, at.y + 6, mark.Name);
          }
          if ((((mark.LabelMode & 2) != 0) || labels == 1 || isMoving) && (livePosition || !isMoving)) {
            squareLast = false;
            PositionTexts(dc, at, mark.Position, mark.HasShiftData);
          }
          dc.SetForeColour(colour);
        });
      }
    }
  }
  if (openEnd) {
    for (int plan = first; plan <= last; ++plan) {
      const ChartPixelPoint* on = PixelOnPlan(*openEnd, plan);
      if (!on) continue;
      NavLines::SkippableStep([&] {
        const ChartPixelPoint at = reach.screen(*on);
        Square(dc, at, colour);
        if (!livePosition) return;
        dc.SetForeColour(text);
        dc.SetTextColour(text);
        PositionTexts(dc, at, *openEnd, S().NewMarkTemplate.HasShiftData);
        dc.SetForeColour(colour);
      });
    }
  }
  if (b.Filled != 0) DrawArea(dc, slot, b, reach);
}

}  // namespace

uint32_t BoundaryColour(int16_t index) {
  static constexpr std::array<std::array<uint8_t, 3>, 16> kPalette = {{{0, 0, 0},
                                                                       {0, 0, 128},
                                                                       {0, 128, 0},
                                                                       {0, 128, 128},
                                                                       {128, 0, 0},
                                                                       {128, 0, 128},
                                                                       {128, 128, 0},
                                                                       {192, 192, 192},
                                                                       {128, 128, 128},
                                                                       {0, 0, 255},
                                                                       {0, 255, 0},
                                                                       {0, 255, 255},
                                                                       {255, 0, 0},
                                                                       {255, 0, 255},
                                                                       {255, 255, 0},
                                                                       {255, 255, 255}}};
  if (index < 0 || index > 15) return 0;
  const auto& c = kPalette[static_cast<std::size_t>(index)];
  return Platform::Rgb(c[0], c[1], c[2]);
}

Platform::Hatch BoundaryHatch(int16_t pattern) {
  switch (std::clamp<int16_t>(pattern, 0, 5)) {
    case 0: return Platform::Hatch::Horizontal;
    case 1: return Platform::Hatch::Vertical;
    case 2: return Platform::Hatch::BDiagonal;  // "/": rises left to right
    case 3: return Platform::Hatch::FDiagonal;  // "\"
    case 4: return Platform::Hatch::Cross;
    default: return Platform::Hatch::DiagCross;
  }
}

int16_t EngineHatch(int16_t pattern) {
  // The engine's 2 is the falling hatch and its 3 the rising one.
  switch (std::clamp<int16_t>(pattern, 0, 5)) {
    case 2: return 3;
    case 3: return 2;
    default: return std::clamp<int16_t>(pattern, 0, 5);
  }
}

std::vector<ChartPixelPoint> BoundaryAreaInPlan(const BoundaryRecord& b, int16_t plan, const PositionRecord* openEnd) {
  const std::vector<const PositionRecord*> vertices = Vertices(b, openEnd);
  if (vertices.size() < 3) return {};
  const std::vector<OutlinePoint> border = Chart::GetPlanOutline(plan);
  if (border.size() < 3 || Apart(GeoBox(vertices), RLGC::OutlineBoxOf(border))) return {};
  return AreaInPlan(vertices, plan, border);
}

void DrawBoundaries(OravelDc* target) {
  if (Nothing()) return ForgetKeptAreas();
  if (target == nullptr || target->device == nullptr) return;
  Platform::Dc dc(target->device, target->painter);
  if (dc.IsValid()) DrawBoundaries(dc);
}

void DrawBoundaries(Platform::Dc& dc) {
  // Nothing to draw (no chart, no database): nothing kept either.
  if (Nothing()) return ForgetKeptAreas();
  KeptAreas().Begin();
  DrawErrors().Run([&] {
    const State& s = S();
    dc.SetBackMode(Platform::BackMode::Transparent);
    dc.SetTextAlign(Platform::Ta::Left | Platform::Ta::Top);
    for (int slot = 1; slot <= s.BoundaryCount && static_cast<std::size_t>(slot) <= s.BoundaryTable.size(); ++slot) {
      const BoundaryRecord& b = s.BoundaryTable[static_cast<std::size_t>(slot - 1)];
      if (IsDrawn(b)) DrawOne(dc, slot, b);
    }
    dc.SetForeColour(NavLines::GetPaletteColour(0));
    dc.SetFillColour(NavLines::GetPaletteColour(1));
    dc.SetFillStyle(Platform::BrushStyle::Null);
  });
  KeptAreas().End();
}

void ForgetKeptAreas() { KeptAreas() = AreaPictures{}; }

void DrawBoundaryArea(Platform::Dc& dc, int16_t slot) {
  if (slot < 1 || static_cast<std::size_t>(slot) > S().BoundaryTable.size()) return;
  const BoundaryRecord& b = Slot(slot);
  DrawArea(dc, slot, b, Reach(b, OpenEnd(slot)));
}

void PrintChartBoundaries() {
  if (Nothing()) return;
  PrintErrors().Run([&] {
    auto& print = NavLines::Print();
    const State& s = S();
    const int16_t labels = NavLines::LabelOverride();
    const int16_t first = Chart::GetFirstPlan(), last = Chart::GetLastPlan();
    for (int slot = 1; slot <= s.BoundaryCount && static_cast<std::size_t>(slot) <= s.BoundaryTable.size(); ++slot) {
      const BoundaryRecord& b = s.BoundaryTable[static_cast<std::size_t>(slot - 1)];
      if (!IsDrawn(b)) continue;
      const auto colour = static_cast<int32_t>(BoundaryColour(b.Colour));
      for (int plan = first; plan <= last; ++plan) {
        NavLines::SkippableStep([&] {
          std::vector<ChartPixelPoint> area = BoundaryAreaInPlan(b, plan);
          if (area.size() <= 1 || area.size() > static_cast<std::size_t>(INT16_MAX)) return;
          print.PrintBoundaryAreaOnChart(b.Filled != 0 ? kPrintFilled : kPrintHollow,
                                         b.Filled != 0 ? EngineHatch(b.Pattern) : int16_t{0},
                                         static_cast<int16_t>(area.size()), area.data(), colour);
        });
      }
      if (last < 0) continue;
      const std::size_t n = MarksHeld(b);
      for (std::size_t m = 0; m < n; ++m) {
        const PointRecord& mark = b.Marks[m];
        for (int plan = first; plan <= last; ++plan) {
          const ChartPixelPoint* on = PixelOnPlan(mark.Position, plan);
          if (!on) continue;
          NavLines::SkippableStep([&] {
            std::string name, lat, lon;
            if (labels != 2) {
              if ((mark.LabelMode & 1) != 0 || labels == 1) name = mark.Name;
              if ((mark.LabelMode & 2) != 0 || labels == 1)
                GenFuncs::FormatLatLong(lat, lon, mark.Position, DatumMode(), mark.HasShiftData);
            }
            print.PrintBoundaryPointOnChart(on->x, on->y, name, lat, lon, colour);
          });
        }
      }
    }
  });
}

void ResetDrawErrors() {
  DrawErrors().Clear();
  PrintErrors().Clear();
}

}  // namespace Boundaries
