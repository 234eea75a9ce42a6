// The anchor layer: each drawn anchor's lines, markers, symbol, name and
// circle.
#include <algorithm>

#include "plenara/grid_view.h"
#include "plenara/layers/anchors.h"

namespace {

constexpr COLORREF kRed = 0x0000FF;

// The pattern's pens are used as they are stored, without the palette.
void UsePen(Platform::Dc* dc, const tagPen& pen) {
  // A stored style outside 0 to 6 is pulled to the nearer end before the cast, so 9 is drawn as 6
  // and -1 as 0.
  dc->SetDrawStyle(static_cast<Platform::PenStyle>(std::clamp(pen.style, 0, 6)));
  dc->SetDrawWidth(std::max(1, static_cast<int>(pen.width)));
  dc->SetForeColour(pen.colour);
}

}  // namespace

// Draws symbol, name and circle within its own save and restore, so the clip set here does not
// reach the caller's later drawing.
void CGridView::DrawAnchor(Platform::Dc* dc, const tagPen* pen, ANCHOR_STATUS_OPTIONS status,
                           const std::string& name, double easting, double northing, double radius) const {
  if (!dc || !pen) return;
  dc->Save();
  ClipClientRect(dc);
  long px = 0, py = 0;
  Gxy(easting, northing, px, py);
  const int x = static_cast<int>(px), y = static_cast<int>(py);
  // Cell 0 is the first drawn status (2); the strip has no cell before it.
  const int cell = static_cast<int>(status) - ANCHOR_PLANNED;
  // Status 2 gives cell 0 and status 4 cell 2. Status 1 would give -1: the symbol is then left
  // out, but name and circle are still drawn.
  if (cell >= 0) DrawBitmapSymbol(dc, x, y, cell, m_AnchorBitmap, 3, 16, 16, 8, 8, 0, 1);
  DrawLabelBelow(dc, x, y, name, pen->colour, 1, 700, 3, 0);
  if (radius > 0) DrawGraphicsCircle(dc, x, y, radius, pen);
  dc->Restore(-1);
}

void CGridView::DrawAnchors(Platform::Dc* dc, const CAnchorPattern* pattern) const {
  if (!dc || !pattern) return;
  dc->Save();
  dc->SetBackMode(Platform::BackMode::Transparent);
  dc->SetTextAlign(Platform::Ta::Baseline | Platform::Ta::Center);
  const tagPen& linePen = pattern->m_Pens[3];
  auto line = [&](const tagPen& pen, const tagXY& a, const tagXY& b) {
    // The pen is chosen again for each line, as status lines and connecting lines alternate on the
    // same context.
    UsePen(dc, pen);
    DrawLine(dc, a.x, a.y, b.x, b.y);
  };
  for (const CAnchor& anchor : pattern->m_Anchors) {
    // Statuses without a pen (0, 1 or anything above 4) drop the whole anchor, markers included.
    const tagPen* statusPen = pattern->GetStatusPen(anchor.m_Status);
    if (!statusPen) continue;
    const tagXY current = anchor.GetCurrentPosition();
    const tagXY reference{anchor.m_Easting, anchor.m_Northing};
    if (!anchor.HasSecondPoint() || anchor.m_Status == ANCHOR_PLANNED) {
      // A reference point with either coordinate at exactly 0 counts as not set and gets no line.
      if (reference.x != 0 && reference.y != 0) line(*statusPen, current, reference);
      if (anchor.m_Status == ANCHOR_PLANNED && anchor.m_SegmentLength > 0)
        line(linePen, anchor.m_Segment[0], anchor.m_Segment[1]);
    } else {
      // Once laid or live, an anchor with a second point is joined in two parts: reference to
      // second point in the status pen, second point to anchor in the connecting pen.
      line(*statusPen, anchor.m_Second, reference);
      line(linePen, current, anchor.m_Second);
      long x = 0, y = 0;
      if (!ClipGxy(anchor.m_Second.x, anchor.m_Second.y, &x, &y))
        DrawSymbol(dc, 8, static_cast<int>(x), static_cast<int>(y), kRed, 2);
    }
    if (!anchor.m_Markers.empty()) {
      // The clip is needed for the marker symbols only; the inner restore lifts it before the next
      // anchor's lines.
      dc->Save();
      ClipClientRect(dc);
      for (const tagAnchorMarker& marker : anchor.m_Markers) {
        long x = 0, y = 0;
        Gxy(marker.point.x, marker.point.y, x, y);
        DrawBitmapSymbol(dc, static_cast<int>(x), static_cast<int>(y), 3, m_AnchorBitmap, 3, 16, 16, 8, 8, 0, 1);
        if (!marker.HasSegment()) continue;
        line(linePen, marker.segment[0], marker.segment[1]);
        for (const tagXY& end : marker.segment) {
          Gxy(end.x, end.y, x, y);
          DrawSymbol(dc, 8, static_cast<int>(x), static_cast<int>(y), kRed, 0);
        }
      }
      dc->Restore(-1);
    }
    // Comes last, so the anchor's symbol and name lie over its lines and markers.
    DrawAnchor(dc, statusPen, static_cast<ANCHOR_STATUS_OPTIONS>(anchor.m_Status), anchor.m_Name, current.x,
               current.y, anchor.m_Radius);
  }
  dc->Restore(-1);
}
