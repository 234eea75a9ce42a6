// The point layers of the grid view: marks with their symbols and labels,
// waypoints with range rings, routes with exclusion zones and boundaries.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/angle.h"
#include "common/utilities.h"
#include "plenara/grid_view.h"
#include "plenara/layers/marks.h"
#include "plenara/units/plenara_units.h"
#include "symbols/chart_symbol.h"

namespace {

// Rings drawn about one waypoint at most: far more than a screen can show
// at the 2-pixel spacing below.
constexpr int kMaxRings = 4096;
// Centres beyond this many pixels from the image are left out: a pixel
// must fit the drawing's integers.
constexpr long kFarPixel = 1000000000L;
// Closer rings than this many pixels would fill the area solid.
constexpr double kMinRingSpacing = 2.0;

// The format must take exactly two doubles. A result longer than 127 characters is cut short by
// snprintf, not written past the buffer.
std::string Printf(const char* format, double a, double b) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Each byte scaled by the factor, rounded half away from zero, kept to 8 bits.
COLORREF FadeColour(COLORREF colour, double factor) {
  COLORREF out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    // With factor 0.5 the colour 0x80FF80 becomes 0x408040: 128 gives 64, and 255 gives 127.5,
    // rounded to 128. The factor must stay within 0 to 1, as a larger result would wrap in the
    // mask below.
    const long byte = std::lround(static_cast<double>((colour >> shift) & 0xFF) * factor);
    out |= (static_cast<COLORREF>(byte) & 0xFF) << shift;
  }
  return out;
}

// Draws the joined chords as one line and empties the list.
void FlushRun(Platform::Dc* dc, std::vector<Platform::Point>& run) {
  // An empty run draws nothing, so callers may flush without testing first.
  if (run.size() >= 2) dc->Polyline(run);
  run.clear();
}

}  // namespace

// Draws the symbol, then the lights over it, then the label. A mark whose position is clipped away
// loses its label too, even if part of the text would have reached into the picture.
void CGridView::DrawMark(Platform::Dc* dc, const CMark* mark) const {
  if (!dc || !mark) return;
  long px = 0, py = 0;
  if (ClipGxy(mark->m_Easting, mark->m_Northing, &px, &py)) return;
  const int x = static_cast<int>(px), y = static_cast<int>(py);
  const int size = mark->GetSizeIndex();
  const int family = mark->GetFamily();
  const CChartSymbol* symbols = m_ChartSymbol.get();
  if (family != 0) {
    // With no library or no strip for the family, only the symbol is left out; the label still
    // follows.
    const QImage* strip = symbols ? symbols->GetBitmap(static_cast<MARK_FAMILY>(family)) : nullptr;
    if (strip)
      DrawBitmapSymbol(dc, x, y, mark->GetSymbol(), *strip, size, CChartSymbol::m_Size.cx, CChartSymbol::m_Size.cy,
                       CChartSymbol::m_Offset.x, CChartSymbol::m_Offset.y, 0, 1);
  } else {
    const COLORREF table = GetTableColour(mark->GetColourIndex());
    COLORREF colour = table;
    // A highlighted mark turns white, or yellow when its table colour is white already, so that
    // the highlight stays visible.
    if (mark->m_Highlight) colour = table == 0xFFFFFF ? 0x00FFFF : 0xFFFFFF;
    DrawSymbol(dc, mark->GetSymbol(), x, y, colour, size);
  }
  if (mark->GetLights() != 0 && symbols)
    DrawBitmapSymbol(dc, x, y, mark->GetLights(), *symbols->GetLightsBitmap(), size, CChartSymbol::m_Size.cx,
                     CChartSymbol::m_Size.cy, CChartSymbol::m_Offset.x, CChartSymbol::m_Offset.y, 0, 1);

  std::string text;
  switch (mark->m_LabelMode) {
    case LABEL_NAME: text = mark->m_Name; break;
    case LABEL_LATLON:
      text = FormatAngle(mark->m_Latitude, 8200) + "\n" + FormatAngle(mark->m_Longitude, 8208);
      break;
    case LABEL_NAME_LATLON:
      text = mark->m_Name + "\n" + FormatAngle(mark->m_Latitude, 8200) + "\n" + FormatAngle(mark->m_Longitude, 8208);
      break;
    case LABEL_EASTING_NORTHING: text = Printf("%.0lfE\n%.0lfN", mark->m_Easting, mark->m_Northing); break;
    case LABEL_NAME_EASTING_NORTHING:
      text = mark->m_Name + "\n" + Printf("%.0lfE\n%.0lfN", mark->m_Easting, mark->m_Northing);
      break;
    // LABEL_NONE and unknown modes end here, with the symbol already drawn.
    default: return;
  }
  DrawSymbolLabel(dc, x, y, text, mark->m_LabelColour, mark->m_LabelPosition, mark->m_LabelHeight,
                  mark->m_LabelWeight, size, 0);
}

void CGridView::DrawWaypoints(Platform::Dc* dc, const CWaypointList* list) const {
  if (!dc || !list) return;
  // Waypoints mostly share their ring intervals: each distance text is
  // made once for the whole list, not once per waypoint.
  RangeLabels labels;
  for (const CWaypoint& waypoint : *list) {
    if (waypoint.m_Display != 1) continue;
    DrawMark(dc, &waypoint);
    if (!waypoint.m_RangeRings.m_On) continue;
    long x = 0, y = 0;
    // The centre is taken without clipping, because rings about a waypoint outside the picture can
    // still cross it. The distance test must come before the casts to int.
    Gxy(waypoint.m_Easting, waypoint.m_Northing, x, y);
    if (std::abs(x) > kFarPixel || std::abs(y) > kFarPixel) continue;
    DrawRangeRings(dc, waypoint.m_RangeRings, static_cast<int>(x), static_cast<int>(y), m_ScaleFactor, labels);
  }
}

// For a single set of rings: the distance texts are kept for this one call only.
int CGridView::DrawRangeRings(Platform::Dc* dc, const CRangeRings& rings, int x, int y,
                              double pixelsPerMetre) const {
  RangeLabels labels;
  return DrawRangeRings(dc, rings, x, y, pixelsPerMetre, labels);
}

// Ring i has the radius i times the interval. The method works out which i can touch the drawing
// rectangle, draws each as clipped chords with an optional label, and returns the number of rings
// gone through, counting one whose chords were all clipped away.
int CGridView::DrawRangeRings(Platform::Dc* dc, const CRangeRings& rings, int x, int y, double pixelsPerMetre,
                              RangeLabels& labels) const {
  const double interval = rings.m_Interval, maxRange = rings.m_MaxRange, k = pixelsPerMetre;
  // The negated comparisons also turn away NaN, which fails every comparison. A maximum range
  // below one interval leaves no ring to draw.
  if (!dc || !rings.m_On || !(interval > 0) || !(maxRange >= interval) || !(k > 0)) return 0;
  // Rings closer than two pixels are a solid disc, not rings: none drawn.
  if (interval * k < kMinRingSpacing) return 0;
  // Only rings that can cross the drawing rectangle: between the nearest
  // and the farthest point of it from the centre.
  const Platform::Rect& rect = m_DrawingRect;
  // Clamping the centre to the rectangle gives the rectangle's nearest point; for a centre inside,
  // that is the centre itself and the distance is 0.
  const double nearX = std::clamp<double>(x, rect.left, rect.right), nearY = std::clamp<double>(y, rect.top, rect.bottom);
  const double nearest = std::hypot(nearX - x, nearY - y);
  const double farX = std::max(std::abs(x - rect.left), std::abs(x - rect.right));
  const double farY = std::max(std::abs(y - rect.top), std::abs(y - rect.bottom));
  const double farthest = std::hypot(farX, farY);
  // The small factor saves the outermost ring when the division rounds down: 0.3 / 0.1 gives just
  // under 3 in doubles, and floor alone would count 2 rings.
  const long count = static_cast<long>(std::min(std::floor(maxRange / interval * (1 + 1e-12)), 1e15));
  // One pixel of slack allows for the truncated ring points. With rings 100 pixels apart and the
  // rectangle 1000 to 1500 pixels from the centre, first is floor(9.99) = 9 and last is
  // ceil(15.01) = 16, if the count reaches that far.
  const long first = std::max(1L, static_cast<long>(std::floor((nearest - 1) / (interval * k))));
  const long last = std::min(count, static_cast<long>(std::ceil((farthest + 1) / (interval * k))));
  if (first > last) return 0;

  dc->Save();
  dc->SetFillStyle(Platform::BrushStyle::Null);
  dc->SetBackMode(Platform::BackMode::Transparent);
  int placement = 0, textAngle = 0;
  if (rings.m_Labels) {
    static const int kPlacement[8] = {0, 45, 90, 135, 180, 225, 270, 315};
    // The text's own angle equals the placement angle except at 135, 180 and 225 degrees, where it
    // is half a turn away (315, 0 and 45) so the text does not stand on its head.
    static const int kText[8] = {0, 45, 90, 315, 0, 45, 270, 315};
    if (rings.m_LabelPosition >= 0 && rings.m_LabelPosition < 8) {
      placement = kPlacement[rings.m_LabelPosition];
      textAngle = kText[rings.m_LabelPosition];
    }
    Platform::FontChoice font;
    font.face = rings.m_Font.face;
    font.weight = rings.m_Font.weight;
    // The height is fixed here; from the rings' stored font only face and weight are used.
    font.height = PointsToLogicalHeight(dc, 12);
    font.escapement = -10 * textAngle;
    dc->SetFont(font);
    dc->SetTextAlign(Platform::Ta::Top | Platform::Ta::Left);
  }
  const double placementSine = std::sin(placement * M_PI / 180), placementCosine = std::cos(placement * M_PI / 180);
  double start = rings.m_StartAngle, end = rings.m_EndAngle;
  // A sector across north has its end below its start: 350 to 10 degrees becomes 350 to 370, a
  // sweep of 20 degrees rather than 340 backwards.
  if (end < start) end += 2 * M_PI;
  const double step = (end - start) / 72;
  int drawn = 0;
  std::vector<Platform::Point> run;
  for (long i = first; i <= last && drawn < kMaxRings; ++i) {
    const double r = static_cast<double>(i) * interval;
    COLORREF colour = rings.m_Colour;
    // With a maximum of 18520 and an interval of 1852, fading from outside scales the first ring
    // by 0.9 and the tenth by 0, which is black. The other way round they get 0.1 and 1.
    if (rings.m_Fade) colour = FadeColour(colour, (rings.m_FadeFromOutside ? maxRange - r : r) / maxRange);
    dc->SetDrawStyle(static_cast<Platform::PenStyle>(std::clamp(rings.m_PenStyle, 0, 6)));
    dc->SetDrawWidth(std::max(1, static_cast<int>(rings.m_PenWidth)));
    dc->SetForeColour(colour);
    const double rk = r * k;
    const double v = std::trunc(rk);
    // The chords of the arc, each clipped to the drawing rectangle; chords
    // that join go out as one line so the dots run on round the ring.
    double previousX = 0, previousY = 0;
    run.clear();
    for (int j = 0; j <= 72; ++j) {
      const double a = start + j * step;
      // Angles run clockwise from north while pixel y grows downwards, hence plus sine and minus
      // cosine. The points stay doubles until clipped, since a large ring's points may not fit an
      // int.
      const double px = x + std::trunc(rk * std::sin(a)), py = y - std::trunc(rk * std::cos(a));
      if (j > 0) {
        double x1 = previousX, y1 = previousY, x2 = px, y2 = py;
        // A result of 1 marks a chord with no part inside; it ends the current run.
        if (ClipSegment(x1, y1, x2, y2, rect.left, rect.top, rect.right, rect.bottom) != 1) {
          const Platform::Point from{static_cast<int>(x1), static_cast<int>(y1)};
          // Where clipping moved the start of this chord, it no longer meets the end of the last
          // one, and a new line must begin or a false edge would join them.
          if (!run.empty() && (run.back().x != from.x || run.back().y != from.y)) FlushRun(dc, run);
          if (run.empty()) run.push_back(from);
          run.push_back({static_cast<int>(x2), static_cast<int>(y2)});
        } else {
          FlushRun(dc, run);
        }
      }
      previousX = px;
      previousY = py;
    }
    FlushRun(dc, run);
    ++drawn;
    if (!rings.m_Labels) continue;
    // The radius itself is the key. An exact match on a double works because the same ring number
    // and interval always give the same product.
    auto known = labels.find(r);
    if (known == labels.end()) known = labels.emplace(r, PlenaraUnits::FormatRange(r, true)).first;
    const std::string& text = known->second;
    const Platform::Size size = dc->TextExtent(text);
    const int w = size.cx, h = size.cy;
    // The text is first placed at the top of the ring and then turned about the centre to its
    // position. Position 4 goes straight to the bottom, inside the ring, without a turn. Positions
    // 3 and 5 start from the other side of the centre line, as their text runs the opposite way. A
    // position outside 0 to 7 leaves the label at the centre.
    double tx = x, ty = y;
    switch (rings.m_LabelPosition) {
      case 0: tx = x - w / 2; ty = y - v; break;
      case 4: tx = x - w / 2; ty = y + v - h; break;
      case 3: case 5: tx = x + w / 2; ty = y - v; break;
      case 1: case 2: case 6: case 7: tx = x - w / 2; ty = y - v; break;
      default: break;
    }
    const bool turned = rings.m_LabelPosition >= 1 && rings.m_LabelPosition <= 7 && rings.m_LabelPosition != 4;
    if (turned) RotatePoint(tx, ty, x, y, placementSine, placementCosine);
    // Tested before the rounding and the casts to int; only the label is dropped, as its ring is
    // already drawn and counted.
    if (std::abs(tx) > 1e8 || std::abs(ty) > 1e8) continue;
    if (turned) {
      tx = static_cast<double>(std::lround(tx));
      ty = static_cast<double>(std::lround(ty));
    }
    dc->SetTextColour(colour);
    dc->TextOut(static_cast<int>(tx), static_cast<int>(ty), text);
  }
  dc->Restore(-1);
  return drawn;
}

// Finds the zone's two corners at the current point by shifting both legs sideways and
// intersecting the shifted lines. For legs from (0, 0) to (0, 100) to (100, 100) and widths of 10,
// the starboard lines x = 10 and y = 90 meet at (10, 90), and the port lines x = -10 and y = 110
// at (-10, 110).
void CGridView::GetExclusionLineCoords(double wp, double ws, double prevE, double prevN, double curE, double curN,
                                       double nextE, double nextN, double& starE, double& starN, double& portE,
                                       double& portN) {
  double t1 = 0, t2 = 0;
  GetRangeBearing(prevE, prevN, curE, curN, &t1, nullptr);
  GetRangeBearing(curE, curN, nextE, nextN, &t2, nullptr);
  const double d1x = std::sin(t1 + M_PI / 2), d1y = std::cos(t1 + M_PI / 2);
  const double d2x = std::sin(t2 + M_PI / 2), d2y = std::cos(t2 + M_PI / 2);
  // The offset points at the current point: the corners of a straight
  // track, and of legs that turn right back, whose offset lines never meet.
  starE = curE + ws * d1x;
  starN = curN + ws * d1y;
  portE = curE - wp * d1x;
  portN = curN - wp * d1y;
  // Equal bearings make the shifted lines coincide, so there is no single crossing and the square
  // offsets stand.
  if (t1 == t2) return;
  double x = 0, y = 0;
  if (IntersectLines(prevE + ws * d1x, prevN + ws * d1y, curE + ws * d1x, curN + ws * d1y, curE + ws * d2x,
                     curN + ws * d2y, nextE + ws * d2x, nextN + ws * d2y, x, y) != 0) {
    starE = x;
    starN = y;
  }
  if (IntersectLines(prevE - wp * d1x, prevN - wp * d1y, curE - wp * d1x, curN - wp * d1y, curE - wp * d2x,
                     curN - wp * d2y, nextE - wp * d2x, nextN - wp * d2y, x, y) != 0) {
    portE = x;
    portN = y;
  }
}

void CGridView::DrawRoutes(Platform::Dc* dc, const CRouteList* list) const {
  if (!dc || !list) return;
  for (const CRoute& route : *list) {
    if (route.m_Status != 1) continue;
    const int n = route.m_Points.GetSize();
    const double wp = route.m_PortWidth, ws = route.m_StarboardWidth;
    tagXY S{0, 0}, Q{0, 0};
    if (route.m_ExclusionZone && n > 0) {
      const CRoutePoint& p = route.m_Points[0];
      // (cosine, -sine) is the unit vector to the right of the leg. For a leg due east, sine 1 and
      // cosine 0, a starboard width of 20 moves the point 20 metres south.
      S = {p.m_Easting + ws * p.m_Cosine, p.m_Northing - ws * p.m_Sine};
      Q = {p.m_Easting - wp * p.m_Cosine, p.m_Northing + wp * p.m_Sine};
    }
    for (int j = 1; j < n; ++j) {
      const CRoutePoint& a = route.m_Points[j - 1];
      const CRoutePoint& b = route.m_Points[j];
      if (route.m_ExclusionZone) {
        tagXY S2{0, 0}, Q2{0, 0};
        // The last point has no outgoing leg, so the zone ends square to the leg that arrives
        // there.
        if (j == n - 1) {
          S2 = {b.m_Easting + ws * a.m_Cosine, b.m_Northing - ws * a.m_Sine};
          Q2 = {b.m_Easting - wp * a.m_Cosine, b.m_Northing + wp * a.m_Sine};
        } else {
          const CRoutePoint& c = route.m_Points[j + 1];
          GetExclusionLineCoords(wp, ws, a.m_Easting, a.m_Northing, b.m_Easting, b.m_Northing, c.m_Easting,
                                 c.m_Northing, S2.x, S2.y, Q2.x, Q2.y);
        }
        // Runs out along the starboard side and back along the port side, passing through both
        // route points, and closes on its first point.
        const tagXY ring[7] = {{a.m_Easting, a.m_Northing}, S, S2, {b.m_Easting, b.m_Northing}, Q2, Q,
                               {a.m_Easting, a.m_Northing}};
        DrawPolygon(dc, ring, 7, route.m_ZonePen);
        dc->Save();
        dc->SetDrawStyle(static_cast<Platform::PenStyle>(std::clamp(route.m_ZonePen.style, 0, 6)));
        dc->SetDrawWidth(1);
        dc->SetForeColour(GetPaletteAdjustedColour(route.m_ZonePen.colour));
        DrawLine(dc, S.x, S.y, S2.x, S2.y);
        DrawLine(dc, Q.x, Q.y, Q2.x, Q2.y);
        dc->Restore(-1);
        // The far corners become the near corners of the next leg, so neighbouring zones share an
        // edge without gap or overlap at the bend.
        S = S2;
        Q = Q2;
      }
      dc->Save();
      dc->SetDrawStyle(Platform::PenStyle::Solid);
      dc->SetDrawWidth(1);
      // A leg takes its colour from the point it leads to: highlighting a point marks the leg
      // arriving there as active.
      dc->SetForeColour(GetPaletteAdjustedColour(b.m_Highlight == 1 ? route.m_ActiveColour : route.m_Colour));
      DrawLine(dc, a.m_Easting, a.m_Northing, b.m_Easting, b.m_Northing);
      dc->Restore(-1);
    }
    // A separate pass after the legs, so that no line or zone of this route covers its marks.
    for (const CRoutePoint& point : route.m_Points)
      if (point.m_Display == 1) DrawMark(dc, &point);
  }
}

void CGridView::DrawBoundary(Platform::Dc* dc, const CBoundaryList* list) const {
  if (!dc || !list) return;
  std::vector<tagXY> polygon;
  for (const CBoundary& boundary : *list) {
    if (boundary.m_Status != 1) continue;
    const int n = boundary.m_Marks.GetSize();
    if (n > 0) {
      polygon.clear();
      // Hidden marks still shape the polygon; m_Display only decides below whether their symbol is
      // drawn.
      for (const CMark& mark : boundary.m_Marks) polygon.push_back({mark.m_Easting, mark.m_Northing});
      DrawPolygon(dc, polygon.data(), n, tagPen{0, 1, boundary.m_Colour, boundary.m_FillStyle});
    }
    const uint32_t code = MarkCode::Make(0, GetTableColourIndex(boundary.m_Colour), 1, boundary.m_Symbol, 0);
    for (const CMark& mark : boundary.m_Marks) {
      if (mark.m_Display != 1) continue;
      // The list is const, so the boundary's symbol code is set on a copy. Label settings and
      // highlight come from the mark itself; its own symbol, colour, size and lights are replaced.
      CMark drawn(mark);
      drawn.m_SymbolCode = code;
      DrawMark(dc, &drawn);
    }
  }
}
