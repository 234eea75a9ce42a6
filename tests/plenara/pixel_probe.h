// Reading a drawing test's picture in the library's colour words
// (0x00BBGGRR): a pixel, and how many pixels differ from the background
// within a rectangle (right and bottom outside, clipped to the picture).
#pragma once

#include <QImage>
#include <algorithm>

#include "plenara/render.h"

namespace PixelProbe {

inline QRgb Rgb(COLORREF c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

inline COLORREF At(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return static_cast<COLORREF>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

inline int ChangedIn(const QImage& image, COLORREF background, int left, int top, int right,
                     int bottom) {
  int n = 0;
  for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
    for (int x = std::max(0, left); x < std::min(image.width(), right); ++x)
      n += At(image, x, y) != background;
  return n;
}

}  // namespace PixelProbe
