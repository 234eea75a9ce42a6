// Many one-pixel lines with their end pixels in one call: the overlays'
// redraw draws hundreds of thousands of them, and the checks of the path
// that writes straight into the image cost more than the pixels when each
// line makes them anew.
#include <QPainter>

#include "platform/dc.h"

namespace Platform {

void Dc::LineSteps(const std::vector<LineStep>& steps) {
  if (steps.empty()) return;
  // The copy mode's solid one-pixel pen on an image the painter leaves to
  // us, as DirectLine and FillRect ask each time.
  std::optional<QRect> area;
  if (IsValid() && m_drawMode == DrawMode::Copy && m_penWidth <= 1 &&
      (m_penStyle == PenStyle::Solid || m_penStyle == PenStyle::InsideFrame)) {
    ApplyMode();
    if (m_painter->compositionMode() == QPainter::CompositionMode_SourceOver && m_painter->opacity() == 1.0 &&
        !m_painter->testRenderHint(QPainter::Antialiasing))
      area = DirectArea(QRect(0, 0, Width(), Height()));
  }
  if (!area) {
    for (const LineStep& s : steps) {
      if (s.line) {
        SetForeColour(s.colour);
        MoveTo(s.x1, s.y1);
        LineTo(s.x2, s.y2);
      }
      SetPixel(s.x2, s.y2, s.colour);
    }
    return;
  }
  const LineStep* lastLine = nullptr;
  auto* bits = m_image->bits();
  const qsizetype stride = m_image->bytesPerLine();
  for (const LineStep& s : steps) {
    const uint32_t pixel = Resolve(s.colour) | 0xFF000000u;
    if (s.line) {
      WriteLine(s.x1, s.y1, s.x2, s.y2, pixel, *area);
      lastLine = &s;
    }
    if (area->contains(s.x2, s.y2)) reinterpret_cast<uint32_t*>(bits + s.y2 * stride)[s.x2] = pixel;
  }
  // The pen, position and painter as the calls one by one leave them.
  if (lastLine) {
    SetForeColour(lastLine->colour);
    MoveTo(lastLine->x2, lastLine->y2);
    ApplyPen();
  }
}

}  // namespace Platform
