// The traffic layers: generic targets and the intended location, AIS
// targets as triangles along their heading or circles, ARPA targets as
// circles, and the framed labels below them.
#include <cmath>

#include "plenara/grid_view.h"
#include "plenara/layers/targets.h"

namespace {

constexpr double kDegrees = M_PI / 180;

// A heading or course in degrees that says where the target points: not
// the -1 of a missing value, nor the largest double of one not available.
bool IsKnownAngle(double degrees) { return std::isfinite(degrees) && degrees >= 0 && degrees < kTargetNotAvailable; }

// A filled circle of radius 5 pixels outlined in black.
void DrawDot(Platform::Dc* dc, int x, int y, COLORREF colour) {
  // Save and Restore bracket the pen and brush changes, so the next symbol or label does not
  // inherit them.
  dc->Save();
  dc->SetDrawStyle(Platform::PenStyle::Solid);
  dc->SetDrawWidth(1);
  dc->SetForeColour(GetPaletteAdjustedColour(0));
  dc->SetFillStyle(Platform::BrushStyle::Solid);
  dc->SetFillColour(GetPaletteAdjustedColour(colour));
  dc->Ellipse({x - 5, y - 5, x + 5, y + 5});
  dc->Restore(-1);
}

}  // namespace

// Gives the turn in radians, relative to the view's orientation when it is rotated. Adding 360
// before fmod keeps the result from going negative, since fmod takes the sign of its first
// argument: a heading of 30 in a view turned by 90 gives 30 - 90 + 360 = 300 degrees, and 100 in a
// view turned by 60 gives 400, hence 40.
double CGridView::TargetTurn(double gridHeading) const {
  if (IsRotated()) return std::fmod(gridHeading - m_OrientationAngle + 360, 360) * kDegrees;
  return gridHeading * kDegrees;
}

namespace {

// The target's symbol at (x, y): its outline, or the shape of the set in
// use turned by the heading; the circle of its size when it has no heading.
void DrawTargetSymbol(const CGridView& view, Platform::Dc* dc, const CTarget& target, int x, int y) {
  const tagTargetSymbol& set = target.GetSymbol();
  // A shape number outside 1 to 6 draws nothing, even for a target without a heading.
  if (set.shape < 1 || set.shape > 6) return;
  const double scale = view.GetScaleFactor();
  if (!IsKnownAngle(target.m_Heading.Heading())) {
    DrawTargetShape(dc, 5, x, y, 0, set.penStyle, set.penWidth, set.colour, set.brush, set.size);
    return;
  }
  const double turn = view.TargetTurn(target.m_Heading.GridHeading());
  // Shapes 1 and 6 are drawn to scale from an outline, the hull of SetDimensions or the free one.
  // If the vertices or a positive scale are lacking, the pointer stays null and the symbol falls
  // back to DrawTargetShape at the fixed size of the set.
  const std::vector<tagOutlineVertex>* outline = nullptr;
  if (set.shape == 1 && target.GetLength() > 0 && target.GetBeam() > 0 && scale > 0 && !target.m_Outline.empty())
    outline = &target.m_Outline;
  else if (set.shape == 6 && target.m_FreeOutline.size() >= 3 && scale > 0)
    outline = &target.m_FreeOutline;
  if (outline)
    DrawOutlineShape(dc, outline->data(), static_cast<int>(outline->size()), set.penStyle, set.penWidth, set.colour,
                     set.brush, turn, x, y, scale);
  else
    DrawTargetShape(dc, set.shape, x, y, turn, set.penStyle, set.penWidth, set.colour, set.brush, set.size);
}

}  // namespace

namespace {

// A target drawn at a grid position: the generic target at its own, the
// intended location at the intended one.
void DrawTargetAt(const CGridView& view, Platform::Dc* dc, const CTarget& target, double easting,
                  double northing) {
  // No clip test is made here, unlike in the AIS and ARPA loops: the symbol is drawn wherever Gxy
  // puts the position.
  long x = 0, y = 0;
  view.Gxy(easting, northing, x, y);
  dc->Save();
  dc->SetBackMode(Platform::BackMode::Transparent);
  DrawTargetSymbol(view, dc, target, static_cast<int>(x), static_cast<int>(y));
  dc->Restore(-1);
}

}  // namespace

void CGridView::DrawTarget(Platform::Dc* dc, const CTarget* target) const {
  if (dc && target && target->m_Shown) DrawTargetAt(*this, dc, *target, target->m_Easting, target->m_Northing);
}

void CGridView::DrawIntendedLocation(Platform::Dc* dc, const CIntendedLocation* location) const {
  if (dc && location && location->m_Shown)
    DrawTargetAt(*this, dc, *location, location->m_IntendedEasting, location->m_IntendedNorthing);
}

// Takes the list as non-const because the colour is written into each visible target's symbol,
// where DrawAisTarget reads it back.
void CGridView::DrawAIS(Platform::Dc* dc, CAis* ais) const {
  if (!dc || !ais || !ais->m_Shown) return;
  // Compared by address below, so the list must not be resized during the loop. A null selection
  // matches no target.
  const CAisTarget* selected = ais->GetSelected();
  for (int i = 0; i < ais->GetCount(); ++i) {
    CAisTarget* target = ais->GetTarget(i);
    if (!target || !target->m_Shown || ClipGxy(target->m_Easting, target->m_Northing, nullptr, nullptr)) continue;
    // Selection comes before the alert: a selected target with an alert shows the selection
    // colour.
    target->GetSymbol().colour = target == selected ? 65535 : (target->m_Alert ? 255 : 16776960);
    DrawAisTarget(dc, target, ais->m_Labels, ais->m_LabelMode, ais->m_LabelColour);
  }
}

void CGridView::DrawAisTarget(Platform::Dc* dc, const CAisTarget* target, bool labels, AisLabelMode mode,
                              COLORREF colour) const {
  if (!dc || !target || !target->m_Shown || target->m_Latitude == kTargetNotAvailable ||
      target->m_Longitude == kTargetNotAvailable)
    return;
  const COLORREF fill = target->GetSymbol().colour;
  const double speed = target->m_Speed.Value();
  Platform::Point pixel, corners[3];
  // Only a moving target gets a triangle; the test for more than 0 also drops the -1 of a missing
  // speed. ComputeAisTriangle stands last so that it runs only for such targets, and on success it
  // has filled both the pixel and the corners.
  if (speed > 0 && speed != kTargetNotAvailable && ComputeAisTriangle(target, &pixel, corners) == 1) {
    dc->Save();
    dc->SetDrawStyle(Platform::PenStyle::Solid);
    dc->SetDrawWidth(1);
    dc->SetForeColour(GetPaletteAdjustedColour(0));
    dc->SetFillStyle(Platform::BrushStyle::Solid);
    dc->SetFillColour(GetPaletteAdjustedColour(fill));
    dc->SetPolyFillMode(Platform::FillMode::Winding);
    dc->Polygon({corners[0], corners[1], corners[2]});
    dc->Restore(-1);
  } else {
    long x = 0, y = 0;
    // Reached for a target at rest, without a direction or outside the view. The position is
    // converted again because ComputeAisTriangle may not have run, and a target outside leaves
    // before its label is drawn.
    if (ClipGxy(target->m_Easting, target->m_Northing, &x, &y)) return;
    pixel = {static_cast<int>(x), static_cast<int>(y)};
    DrawDot(dc, pixel.x, pixel.y, fill);
  }
  if (labels) DrawAISLabel(dc, target, pixel, mode, colour);
}

// Returns 1 with the three corners, or 0 when the target has no position, lies outside the view or
// has no direction. Either output may be null. The pixel is written even for a target outside, so
// the return value decides whether the results count.
int CGridView::ComputeAisTriangle(const CAisTarget* target, Platform::Point* pixel, Platform::Point* points) const {
  if (!target || target->m_Latitude == kTargetNotAvailable || target->m_Longitude == kTargetNotAvailable) return 0;
  long x = 0, y = 0;
  const bool outside = ClipGxy(target->m_Easting, target->m_Northing, &x, &y);
  if (pixel) *pixel = {static_cast<int>(x), static_cast<int>(y)};
  if (outside) return 0;
  // The apex along the heading; without a heading along the course; with
  // neither the target has no direction to show.
  double angle = 0;
  // Half a turn is added because the apex in kCorners lies at (0, 9), below the point. At heading
  // 0 in an unrotated view the angle is pi, sine 0 and cosine -1, which takes the apex to (0, -9),
  // pointing up.
  if (IsKnownAngle(target->m_Heading.Heading()))
    angle = target->m_Heading.Heading() * kDegrees + M_PI;
  else if (IsKnownAngle(target->m_Course.Heading()))
    angle = target->m_Course.Heading() * kDegrees + M_PI;
  else
    return 0;
  // No wrap to 0 to 360 is needed, as only the sine and cosine of the angle are used.
  if (IsRotated()) angle -= m_OrientationAngle * kDegrees;
  const double sine = std::sin(angle), cosine = std::cos(angle);
  static const Platform::Point kCorners[3] = {{-5, -9}, {0, 9}, {5, -9}};
  if (points) {
    for (int i = 0; i < 3; ++i) {
      // The corners turn about the target's own pixel and are rounded to the nearest pixel; a
      // plain cast would cut every fraction towards zero and distort so small a triangle.
      double px = static_cast<double>(x + kCorners[i].x), py = static_cast<double>(y + kCorners[i].y);
      RotatePoint(px, py, static_cast<double>(x), static_cast<double>(y), sine, cosine);
      points[i] = {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }
  }
  return 1;
}

void CGridView::DrawAISLabel(Platform::Dc* dc, const CAisTarget* target, Platform::Point pixel, AisLabelMode mode,
                             COLORREF colour) const {
  if (!dc || !target) return;
  DrawLabel(dc, target->GetLabelText(mode), pixel, colour);
}

// All ARPA dots share the layer's symbol colour, and the targets' own symbols are not used. A
// target must be both valid and shown, and ClipGxy returning true means it lies outside the view.
void CGridView::DrawARPA(Platform::Dc* dc, const CARPA* arpa) const {
  if (!dc || !arpa || !arpa->m_Shown) return;
  for (int i = 0; i < arpa->GetCount(); ++i) {
    const CARPATarget* target = arpa->GetTarget(i);
    if (!target || !target->m_Valid || !target->m_Shown) continue;
    long x = 0, y = 0;
    if (ClipGxy(target->m_Easting, target->m_Northing, &x, &y)) continue;
    const Platform::Point pixel{static_cast<int>(x), static_cast<int>(y)};
    DrawDot(dc, pixel.x, pixel.y, arpa->m_SymbolColour);
    if (arpa->m_Labels) DrawARPALabel(dc, target, pixel, arpa->m_LabelColour);
  }
}

void CGridView::DrawARPALabel(Platform::Dc* dc, const CTarget* target, Platform::Point pixel,
                              COLORREF colour) const {
  if (!dc || !target) return;
  DrawLabel(dc, target->m_Name, pixel, colour);
}

// Draws a framed text box below the given pixel. Text and frame colours pass through
// GetPaletteAdjustedColour like those of the symbols.
void CGridView::DrawLabel(Platform::Dc* dc, const std::string& text, Platform::Point pixel, COLORREF colour) const {
  if (!dc) return;
  dc->Save();
  Platform::FontChoice font;
  font.face = "Arial";
  font.height = PointsToLogicalHeight(dc, 10);
  // The font must be set before TextExtent, since the box is sized from the text measured in it.
  dc->SetFont(font);
  const Platform::Size size = dc->TextExtent(text);
  const int w = size.cx, h = size.cy;
  const int left = pixel.x - w / 2 - 5, right = left + w + 5;
  // For a pixel at y = 50 and text 14 high the box runs from 59 to 74. Starting 9 below the point
  // clears the dot, whose radius is 5.
  const int top = pixel.y + 9, bottom = pixel.y + h + 10;
  // The background is inset by one pixel on each side, and the four black strips that follow fill
  // that border. Right and bottom edges are exclusive, so a strip from top to top + 1 is one pixel
  // high.
  dc->FillRect({left + 1, top + 1, right - 1, bottom - 1}, GetPaletteAdjustedColour(15204351));
  const COLORREF black = GetPaletteAdjustedColour(0);
  dc->FillRect({left, top, right, top + 1}, black);
  dc->FillRect({left, bottom - 1, right, bottom}, black);
  dc->FillRect({left, top, left + 1, bottom}, black);
  dc->FillRect({right - 1, top, right, bottom}, black);
  // Transparent mode keeps the text from painting its own background over the fill.
  dc->SetBackMode(Platform::BackMode::Transparent);
  dc->SetTextColour(GetPaletteAdjustedColour(colour));
  Platform::Rect box{left, top, right, bottom};
  // Vertical centring works only together with the single-line flag.
  dc->DrawText(text, box, Platform::Dt::Center | Platform::Dt::VCenter | Platform::Dt::SingleLine);
  dc->Restore(-1);
}
