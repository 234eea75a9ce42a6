// The vessel layer of the grid view: the hull, offsets, clump weights,
// tracking points, tugs, trails and the fixes of the vessel's log file.
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "plenara/grid_view.h"
#include "plenara/layer_pixel.h"

using LayerPixel::Inside;
using LayerPixel::StateGuard;

namespace {

// Symbol and name have separate switches, so a name can stand without its symbol. The caller has
// already tested the pixel with Inside.
void DrawOffsetMark(Platform::Dc* dc, const COffset& offset, int x, int y) {
  if (offset.m_SymbolDisplay == 1) DrawSymbol(dc, offset.m_SymbolNumber, x, y, offset.m_Colour, offset.m_SymbolSize);
  if (offset.m_NameDisplay == 1)
    DrawSymbolLabel(dc, x, y, offset.m_Name, offset.m_Colour, 1, offset.m_TextSize, offset.m_FontWeight,
                    offset.m_SymbolSize, 0);
}

}  // namespace

// Later calls paint over earlier ones, so the hull comes first and the marks lie on top of it.
// Clump weights are left out of the kinds listed here because their marks may move to a computed
// position, which DrawClumpWeights handles.
void CGridView::DrawVessel(Platform::Dc* dc, const CVessel* vessel) const {
  if (!dc || !vessel) return;
  DrawTarget(dc, vessel);
  for (int kind : {OFFSET_ANTENNA, OFFSET_OFFSET, OFFSET_CRANE, OFFSET_LEG, OFFSET_LASER, OFFSET_TRANSDUCER,
                   OFFSET_SONAR})
    DrawOffsets(dc, vessel->GetOffsets(kind));
  DrawEBL(dc, &vessel->m_EBL);
  DrawClumpWeights(dc, vessel);
  DrawAnchors(dc, &vessel->m_AnchorPattern);
}

void CGridView::DrawOffsets(Platform::Dc* dc, const COffsetArray* offsets) const {
  if (!dc || !offsets) return;
  for (const COffset& offset : *offsets) {
    if (offset.m_Use != 1) continue;
    // The circle does not wait for the Inside test below: a crane whose centre is outside the view
    // can still have part of its circle in it.
    if (offsets->m_Kind == OFFSET_CRANE && offset.GetCraneRadius() > 0 &&
        LayerPixel::Usable(offset.m_ComputedEasting, offset.m_ComputedNorthing)) {
      StateGuard guard(dc);
      LayerPixel::SelectPen(dc, 0, 1, offset.m_Colour);
      DrawCircle(dc, offset.m_ComputedEasting, offset.m_ComputedNorthing, offset.GetCraneRadius());
    }
    long x = 0, y = 0;
    if (Inside(*this, offset.m_ComputedEasting, offset.m_ComputedNorthing, x, y))
      DrawOffsetMark(dc, offset, static_cast<int>(x), static_cast<int>(y));
  }
}

void CGridView::DrawClumpWeights(Platform::Dc* dc, const CVessel* vessel) const {
  if (!dc || !vessel) return;
  // The kind is within 1 to 8, so the array is not null.
  const COffsetArray* weights = vessel->GetOffsets(OFFSET_CLUMP_WEIGHT);
  for (int i = 0; i < weights->GetSize(); ++i) {
    const COffset& offset = (*weights)[i];
    if (offset.m_Use != 1) continue;
    // Offset and record are paired by index. If the computed array is shorter, the record comes
    // back with valid 0 and the weight is drawn at its offset.
    const tagClumpWeight record = vessel->GetClumpWeight(i);
    double e = offset.m_ComputedEasting, n = offset.m_ComputedNorthing;
    // With a computed position, a line runs from the offset to the weight and the mark moves to
    // the weight's end.
    if (record.valid) {
      if (LayerPixel::Usable(e, n) && LayerPixel::Usable(record.easting, record.northing)) {
        StateGuard guard(dc);
        LayerPixel::SelectPen(dc, 0, 1, offset.m_Colour);
        DrawLine(dc, e, n, record.easting, record.northing);
      }
      e = record.easting;
      n = record.northing;
    }
    long x = 0, y = 0;
    if (Inside(*this, e, n, x, y)) DrawOffsetMark(dc, offset, static_cast<int>(x), static_cast<int>(y));
  }
}

// Tracking points carry no use flag and get no name; the position alone decides whether one is
// drawn.
void CGridView::DrawTrackingPoints(Platform::Dc* dc, const std::vector<TrackingPointDef>* points) const {
  if (!dc || !points) return;
  for (const TrackingPointDef& point : *points) {
    long x = 0, y = 0;
    if (Inside(*this, point.easting, point.northing, x, y))
      DrawSymbol(dc, point.symbolNumber, static_cast<int>(x), static_cast<int>(y), point.colour, point.symbolSize);
  }
}

// Returns 1 only when all five corners are filled in. The pixel is set before the tests, so
// DrawTug can still use it for a circle when the heading is out of range.
int CGridView::ComputeTugSymbol(double easting, double northing, double heading, Platform::Point* pixel,
                                Platform::Point* points) const {
  long x = 0, y = 0;
  const bool inside = Inside(*this, easting, northing, x, y);
  if (pixel) *pixel = {static_cast<int>(x), static_cast<int>(y)};
  // Written as a negated range so that a NaN heading, which fails both comparisons, is refused
  // too.
  if (!inside || !(heading >= 0 && heading <= 360) || !points) return 0;
  // The hull's corners in pixels about its centre, with the bow at (0, 12). As pixel y grows
  // downward this points down, hence the added 180 degrees: heading 0 puts the bow at (0, -12),
  // above the centre.
  static const int shape[5][2] = {{-6, -12}, {-6, 6}, {0, 12}, {6, 6}, {6, -12}};
  const double turn = (heading + 180) * M_PI / 180;
  const double sine = std::sin(turn), cosine = std::cos(turn);
  for (int i = 0; i < 5; ++i) {
    double px = static_cast<double>(x + shape[i][0]), py = static_cast<double>(y + shape[i][1]);
    RotatePoint(px, py, static_cast<double>(x), static_cast<double>(y), sine, cosine);
    points[i] = {static_cast<int>(RoundHalfAway(px)), static_cast<int>(RoundHalfAway(py))};
  }
  return 1;
}

void CGridView::DrawTug(Platform::Dc* dc, const CTugs* tugs) const {
  if (!dc || !tugs) return;
  for (const CTug& tug : *tugs) {
    if (tug.m_Use != 1) continue;
    if (tug.m_SymbolDisplay == 1) {
      Platform::Point pixel, points[5];
      bool drawn = false;
      StateGuard guard(dc);
      // The tug's own colour, as the host chose it for every palette.
      dc->SetDrawStyle(Platform::PenStyle::Solid);
      dc->SetDrawWidth(1);
      dc->SetForeColour(0);
      dc->SetFillColour(tug.m_Colour);
      dc->SetFillStyle(Platform::BrushStyle::Solid);
      // A result of 0 means either a position outside the view or an unusable heading. The second
      // Inside test below tells them apart: only a tug in view gets the circle.
      if (ComputeTugSymbol(tug.m_X, tug.m_Y, tug.m_Heading, &pixel, points) == 1) {
        dc->SetPolyFillMode(Platform::FillMode::Winding);
        dc->Polygon({points[0], points[1], points[2], points[3], points[4]});
        drawn = true;
      } else {
        long x = 0, y = 0;
        if (Inside(*this, tug.m_X, tug.m_Y, x, y)) {
          // A circle of radius 6 about the pixel: 13 pixels across.
          dc->Ellipse({pixel.x - 6, pixel.y - 6, pixel.x + 7, pixel.y + 7});
          drawn = true;
        }
      }
      // The name belongs to the symbol: it is drawn only after a hull or circle was, so switching
      // the symbol off hides the name too.
      if (drawn && tug.m_NameDisplay == 1) DrawLabel(dc, tug.m_Name, pixel, 0);
    }
    // Outside the symbol's block, so the trail shows even when the symbol is off or the tug has
    // left the view. A tug not in use loses both.
    DrawTrail(dc, &tug.m_Trail);
  }
}

void CGridView::DrawTrail(Platform::Dc* dc, const CTrail* trail) const {
  if (!dc || !trail || trail->m_Enable != 1 || trail->m_Show == 0) return;
  StateGuard guard(dc);
  LayerPixel::SelectPen(dc, 0, 1, trail->m_Colour);
  for (const tagXY& point : trail->m_Points) {
    long x = 0, y = 0;
    if (!Inside(*this, point.x, point.y, x, y)) continue;
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    // Each position is a separate dot, not joined to the next. The right and bottom edges are
    // excluded, so -2 to +3 gives 5 pixels across.
    dc->Ellipse({px - 2, py - 2, px + 3, py + 3});
  }
}

void CGridView::DrawLog(Platform::Dc* dc, const CVesselLog* log) const {
  if (!dc || !log || log->m_Enabled == 0) return;
  // The fixes belong to the log's cache and hold until its next ReadFixes, so nothing in the loop
  // may read this log again.
  const std::vector<tagLogFix>* fixes = log->ReadFixes();
  if (!fixes) return;
  // Two blanks, at most 11 characters of a 32-bit number and the terminator need 14 bytes.
  char label[32];
  for (const tagLogFix& fix : *fixes) {
    long x = 0, y = 0;
    if (!Inside(*this, fix.easting, fix.northing, x, y)) continue;
    DrawSymbol(dc, log->m_FixSymbol, static_cast<int>(x), static_cast<int>(y), log->m_FixColour, 1);
    // A fix numbered -1 keeps its symbol but gets no label.
    if (log->m_LabelFixes == 0 || fix.number == -1) continue;
    double angle = 0;
    // A fix without heading (or whose heading could not be read) is upright.
    if (fix.heading != -1 && std::isfinite(fix.heading) && std::fabs(fix.heading) < 1e6) {
      // The label's angle runs opposite to the heading: 90 becomes 270. One turn is then added or
      // taken off, so 450 gives -90 and then 270, while -10 gives 370 and then 10.
      angle = static_cast<double>(360 - RoundHalfAway(fix.heading));
      if (angle > 360) angle -= 360;
      if (angle < 0) angle += 360;
    }
    std::snprintf(label, sizeof label, "  %d", fix.number);
    DrawSymbolLabel(dc, static_cast<int>(x), static_cast<int>(y), label, log->m_FixColour, 1, log->m_TextSize,
                    log->m_FontWeight, log->m_SymbolSize, angle);
  }
}
