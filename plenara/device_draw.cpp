// The survey device layers of the grid view: laser stations, transponders,
// the sector sonar's beams, the traffic-light zone and bearing lines.
#include <cmath>
#include <cstdio>

#include "plenara/grid_view.h"
#include "plenara/layer_pixel.h"

using LayerPixel::Inside;
using LayerPixel::StateGuard;

namespace {

constexpr double kHeadStep = 0.0009817477042467937;  // 2 pi / 6400

// The circle of radius r about (e, n) as 37 points, every 10 degrees from
// 0 to 360, appended in the order asked for.
void AppendCircle(std::vector<tagXY>& points, double e, double n, double r, bool clockwise) {
  // The first and last points coincide, which closes the outline without an extra point.
  for (int k = 0; k <= 36; ++k) {
    const double a = (clockwise ? k : 36 - k) * 10 * M_PI / 180;
    // Angles count clockwise from north, so 90 degrees lies at e + r, n.
    points.push_back({e + r * std::sin(a), n + r * std::cos(a)});
  }
}

}  // namespace

void CGridView::DrawLaser(Platform::Dc* dc, const CLaser* laser, bool laserMode) const {
  if (!dc || !laser || !laser->m_Shown) return;
  for (const tagLaserStation& station : laser->m_Stations) {
    if (!CLaser::StationCounts(station, laserMode)) continue;
    double e = 0, n = 0;
    std::string label;
    CLaser::StationPlace(station, laserMode, e, n, label);
    long x = 0, y = 0;
    // A station outside the view loses its label along with its symbol.
    if (!Inside(*this, e, n, x, y)) continue;
    DrawSymbol(dc, laser->m_SymbolNumber, static_cast<int>(x), static_cast<int>(y), laser->m_Colour,
               laser->m_SymbolSize);
    if (laser->m_Labels) DrawLabel(dc, label, {static_cast<int>(x), static_cast<int>(y)}, 0);
  }
}

void CGridView::DrawUsbl(Platform::Dc* dc, CUsbl* usbl) const {
  if (!dc || !usbl) return;
  for (CTransponder& transponder : usbl->m_Transponders) {
    // A silent transponder stays hidden, trail and all, until the host resets it.
    if (transponder.IsTimedOut()) continue;
    long x = 0, y = 0;
    // Only the symbol and label depend on the position being in view. The trail is drawn either
    // way, as older points may still be visible.
    if (Inside(*this, transponder.m_Easting, transponder.m_Northing, x, y)) {
      const int px = static_cast<int>(x), py = static_cast<int>(y);
      if (transponder.m_ShowSymbol)
        DrawSymbol(dc, transponder.m_SymbolNumber, px, py, transponder.m_Colour, transponder.m_SymbolSize);
      if (transponder.m_ShowLabel)
        DrawSymbolLabel(dc, px, py, transponder.GetDisplayName(), transponder.m_Colour, 1, transponder.m_TextSize,
                        transponder.m_FontWeight, transponder.m_SymbolSize, 0);
    }
    DrawTrail(dc, &transponder.m_Trail);
  }
}

void CGridView::DrawSectorScan(Platform::Dc* dc, const CSeaNet* sonar, double easting, double northing,
                               double heading) const {
  // A step of zero would never advance the beam loop below.
  if (!dc || !sonar || !sonar->m_Shown || sonar->m_StepSize == 0 || !LayerPixel::Usable(easting, northing)) return;
  const double base = (sonar->m_AngleOffset + heading) * M_PI / 180;
  if (!std::isfinite(base)) return;
  // The left limit is included and the right one is not: limits 0 and 64 with a step of 16 draw
  // beams at 0, 16, 32 and 48.
  for (int p = sonar->m_LeftLimit; p < sonar->m_RightLimit; p += sonar->m_StepSize) {
    double a = p * kHeadStep + base;
    // Mirrors the complete angle, offset and heading included: 30 degrees becomes 330.
    if (sonar->m_Invert) a = 2 * M_PI - a;
    // Positions and bin counts beyond the stored tables draw nothing.
    const uint8_t* bins = nullptr;
    const int count = sonar->GetBins(p, &bins);
    if (count <= 0) continue;
    // The range is held in tenths: 500 means 50 grid units, and 100 bins then take 0.5 each.
    const double length = sonar->m_Range * 0.1 / count;
    const double sine = std::sin(a), cosine = std::cos(a);
    StateGuard guard(dc);
    for (int i = 0; i < count; ++i) {
      // The bin's value is itself the index of its pen, so m_Pens needs an entry for each value a
      // bin can hold.
      const tagPen& pen = sonar->m_Pens[bins[i]];
      LayerPixel::SelectPen(dc, pen.style, pen.width, pen.colour);
      long x = 0, y = 0;
      Gxy(easting + i * length * sine, northing + i * length * cosine, x, y);
      // Bin 0 only sets the starting point. Each later bin draws the segment that ends at its own
      // distance, in its own pen.
      if (i == 0)
        dc->MoveTo(static_cast<int>(x), static_cast<int>(y));
      else
        dc->LineTo(static_cast<int>(x), static_cast<int>(y));
    }
  }
}

void CGridView::DrawTrafficLight(Platform::Dc* dc, const CTrafficLight* light) const {
  if (!dc || !light || !light->m_Shown || !LayerPixel::Usable(light->m_Easting, light->m_Northing)) return;
  const double e = light->m_Easting, n = light->m_Northing;
  const double r1 = light->m_InnerRadius, r2 = light->m_OuterRadius;
  if (light->m_Filled) {
    // Written as a negated test so that a radius that is not a number is refused too.
    if (!(r1 > 0)) return;
    std::vector<tagXY> disc;
    AppendCircle(disc, e, n, r1, true);
    DrawPolygon(dc, disc.data(), static_cast<int>(disc.size()), {0, 1, 65280, light->m_Brush});
    if (!(r1 < r2)) return;
    // Each ring: its inner circle one way, its outer circle back, closed at
    // the inner circle's start.
    const double rings[2][2] = {{r1, r2}, {r2, 2 * r2 - r1}};
    // A COLORREF holds red in its lowest byte, so these are yellow for the inner ring and red for
    // the outer.
    const COLORREF colours[2] = {65535, 255};
    for (int k = 0; k < 2; ++k) {
      // Running the second circle backwards makes one polygon with a hole, so the inner disc is
      // not painted over.
      std::vector<tagXY> ring;
      AppendCircle(ring, e, n, rings[k][0], true);
      AppendCircle(ring, e, n, rings[k][1], false);
      ring.push_back(ring.front());
      DrawPolygon(dc, ring.data(), static_cast<int>(ring.size()), {0, 1, colours[k], light->m_Brush});
    }
    return;
  }
  StateGuard guard(dc);
  if (r1 > 0) {
    LayerPixel::SelectPen(dc, 0, 2, 65280);
    DrawCircle(dc, e, n, r1);
  }
  // Tested apart from the inner circle, so an inner radius of zero still leaves the outer circle
  // drawn. Outline mode has no third circle.
  if (r1 < r2) {
    LayerPixel::SelectPen(dc, 0, 2, 255);
    DrawCircle(dc, e, n, r2);
  }
}

void CGridView::DrawEBL(Platform::Dc* dc, const CEBL* ebl) const {
  if (!dc || !ebl) return;
  for (const tagBearingLine& line : ebl->m_Lines) {
    if (!LayerPixel::Usable(line.startEasting, line.startNorthing) ||
        !LayerPixel::Usable(line.endEasting, line.endNorthing))
      continue;
    long sx = 0, sy = 0, ex = 0, ey = 0;
    const bool startInside = Inside(*this, line.startEasting, line.startNorthing, sx, sy);
    // A line without length has no direction for an arrowhead, so it becomes a single symbol in
    // either mode.
    if (line.startEasting == line.endEasting && line.startNorthing == line.endNorthing) {
      if (startInside) DrawSymbol(dc, line.symbolNumber, static_cast<int>(sx), static_cast<int>(sy), line.colour, 1);
      continue;
    }
    StateGuard guard(dc);
    LayerPixel::SelectPen(dc, line.penStyle, line.penWidth, line.colour);
    dc->SetBackMode(Platform::BackMode::Transparent);
    // Drawn whether or not its ends are in view, because a long line can cross the view with both
    // ends outside.
    DrawLine(dc, line.startEasting, line.startNorthing, line.endEasting, line.endNorthing);
    const bool endInside = Inside(*this, line.endEasting, line.endNorthing, ex, ey);
    char text[512];
    // Name and text are cut off together at 511 characters.
    std::snprintf(text, sizeof text, "%s\n%s", line.name.c_str(),
                  (line.displayForward ? line.forwardText : line.reverseText).c_str());
    dc->SetTextColour(0);
    // Mode 1 marks just the end of the line. The other modes put an arrowhead at each visible end
    // and the text at the middle.
    if (ebl->m_Mode == 1) {
      if (!endInside) continue;
      const Platform::Point end{static_cast<int>(ex), static_cast<int>(ey)};
      if (line.arrow)
        DrawSolidArrowHead(dc, end.x, end.y, line.bearing, line.colour, 24);
      else
        DrawSymbol(dc, line.symbolNumber, end.x, end.y, line.colour, 1);
      if (line.displayText) {
        const double b = line.bearing;
        // One text box code for each quarter turn of the bearing in radians: 2.0 lies between pi /
        // 2 and pi and gives 258. The bearing is expected from 0 up to 2 pi, as a negative one
        // would take the first code.
        const int code = b < M_PI / 2 ? 770 : b < M_PI ? 258 : b < 3 * M_PI / 2 ? 256 : 768;
        DrawTextBox(dc, end, text, code);
      }
      continue;
    }
    if (startInside)
      DrawSolidArrowHead(dc, static_cast<int>(sx), static_cast<int>(sy), line.bearing + M_PI, line.colour, 24);
    if (endInside) DrawSolidArrowHead(dc, static_cast<int>(ex), static_cast<int>(ey), line.bearing, line.colour, 24);
    long mx = 0, my = 0;
    // The text depends on the midpoint alone, so it can vanish while an arrowhead is still in
    // view.
    if (line.displayText && Inside(*this, (line.startEasting + line.endEasting) / 2,
                                   (line.startNorthing + line.endNorthing) / 2, mx, my))
      DrawTextBox(dc, {static_cast<int>(mx), static_cast<int>(my)}, text, 513);
  }
}
