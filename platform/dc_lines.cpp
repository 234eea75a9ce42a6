// Many one-pixel lines with their end pixels in one call: the overlays'
// redraw draws hundreds of thousands of them, and the checks of the path
// that writes straight into the image cost more than the pixels when each
// line makes them anew.
#include <QImage>
#include <QRect>

#include <optional>

#include "platform/dc.h"

namespace Platform {

void Dc::LineSteps(const std::vector<LineStep>& steps) {
  if (steps.empty()) return;
  // The copy mode's solid one-pixel pen on an image the painter leaves to
  // us, as each LineTo asks.
  std::optional<QRect> area;
  if (IsValid() && m_drawMode == DrawMode::Copy) area = DirectLineArea();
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
  // The pen and position as the calls one by one leave them.
  if (lastLine) {
    SetForeColour(lastLine->colour);
    MoveTo(lastLine->x2, lastLine->y2);
  }
}

}  // namespace Platform
