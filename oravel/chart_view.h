// The chart view: the zoomed, window-sized part of the chart raster painted
// into a drawing target, and the sea test under a point of the view.
#pragma once

#include <QImage>
#include <QRgb>
#include <array>
#include <cstdint>

#include "oravel/chart_object.h"
#include "oravel/draw_target.h"

namespace Oravel {

// Classes of chart colour indexes: 1 sea (1, 4, 5, 6), -1 land (7, 8), 0 others.
int ColourClass(int colourIndex);

// IsPointSea on `chart` for a point relative to the view's top-left corner.
bool PointIsSea(const ChartObject& chart, int32_t x, int32_t y);

// Copies the source rectangle of the chart picture (picture lines, top
// first) onto a `dw` x `dh` area of 32-bit pixels at `dest` (a line every
// `destStride` pixels). A reduction with mode 1 combines the dropped pixels
// by AND (dark lines survive), with mode 2 by OR; otherwise, and when
// enlarging, each target pixel takes the nearest source pixel. Target
// pixels whose source lies outside the picture are left as they are. Only
// the first `visibleWidth` columns and `visibleHeight` lines of the area
// are written (-1: all), the mapping staying that of the whole area. With
// `fillOutside`, target pixels whose source lies outside the picture are
// made white instead of being left alone.
void StretchRaster(const QImage& raster, const std::array<QRgb, 256>& colours, int sx, int sy,
                   int sw, int sh, int mode, QRgb* dest, qsizetype destStride, int dw, int dh,
                   int visibleWidth = -1, int visibleHeight = -1, bool fillOutside = false);

// The picture's colour table as 256 opaque colours (entries it lacks black).
std::array<QRgb, 256> RasterLookup(const QImage& raster);

// RedrawChart on `chart`.
void DrawChartView(ChartObject& chart, OravelDc* dc, int32_t centreX, int32_t centreY,
                   int stretchMode);

// Banded drawing: switched on for good when a drawing target refuses one
// large stretch; tests switch it by hand.
bool BandedDrawing();
void SetBandedDrawing(bool on);

// Bytes of one destination line for banded drawing, and the band height
// (at least one line).
int64_t BandLineBytes(int bitsPerPixel, int width);
int BandHeight(int bitsPerPixel, int width);

}  // namespace Oravel
