/*
 * Places a window on the zoomed chart, paints it and tells whether a point in it is sea.
 * SetPixelSize stores the zoom and client size; RedrawChart turns a centre into a view origin,
 * finds the matching raster rectangle, paints white and has StretchRaster scale the colour indexes
 * into 32-bit pixels. IsPointSea reads the same origin and zoom, so its answer follows the last
 * redraw. A raster must have been read first, or nothing is painted. One process-wide flag selects
 * drawing in bands; a failed whole stretch turns it on for later redraws too.
 */
#include "oravel/chart_view.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "oravel/engine_error.h"

namespace Oravel {

namespace {

// Stays set once a whole stretch has failed, until SetBandedDrawing(false) clears it.
bool g_bandedDrawing = false;

constexpr QRgb kWhite = 0xFFFFFFFFu;

// These formats hold a pixel as one QRgb. The pixels written here are fully opaque, so
// premultiplied and plain alpha have the same bits.
bool IsDirectFormat(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
         f == QImage::Format_ARGB32_Premultiplied;
}

// Where RedrawChart paints: straight into a 32-bit QImage, or through a
// painter (the caller's, or one of our own on the device).
class ViewTarget {
 public:
  bool Begin(OravelDc* dc) {
    if (dc == nullptr || (dc->device == nullptr && dc->painter == nullptr)) return false;
    // A caller's painter takes precedence over the device and must already be active, as it is
    // neither begun nor ended here.
    if (dc->painter != nullptr) {
      if (!dc->painter->isActive()) return false;
      m_painter = dc->painter;
      m_device = m_painter->device();
      return m_device != nullptr;
    }
    m_device = dc->device;
    if (m_device->devType() == QInternal::Image) {
      auto* image = static_cast<QImage*>(m_device);
      if (IsDirectFormat(image->format())) {
        m_image = image;
        return !image->isNull();
      }
    }
    // Devices that are not images, and images in other formats, are painted through a painter of
    // our own. It is held as a member, so it stays active until this target is destroyed.
    m_own = std::make_unique<QPainter>();
    if (!m_own->begin(m_device)) return false;
    m_painter = m_own.get();
    return true;
  }

  // Requires a successful Begin(), which is what sets the device.
  int Depth() const { return m_device->depth(); }

  // Fills (0, 0, w, h) with white; on an image painted directly the part
  // (0, 0, skipW, skipH), which the stretch paints whole, is left out.
  void FillWhite(int w, int h, int skipW = 0, int skipH = 0) {
    if (m_image) {
      int width = std::min(w, m_image->width());
      int height = std::min(h, m_image->height());
      for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(m_image->scanLine(y));
        // With skipW 100 on a 300-pixel line, lines above skipH are filled from 100 to 300 and the
        // lines below them from 0.
        int from = y < skipH ? std::clamp(skipW, 0, width) : 0;
        std::fill(line + from, line + width, kWhite);
      }
    } else {
      m_painter->fillRect(QRect(0, 0, w, h), Qt::white);
    }
  }
  bool Direct() const { return m_image != nullptr; }

  // Stretches the source rectangle (picture lines) onto (dx, dy, dw, dh).
  bool Stretch(const QImage& raster, const std::array<QRgb, 256>& lut, int sx, int sy, int sw,
               int sh, int mode, int dx, int dy, int dw, int dh) {
    // An empty rectangle counts as success, because false tells DrawChartView to fall back to
    // bands or report an error.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return true;
    int width = m_image ? m_image->width() : m_device->width();
    int height = m_image ? m_image->height() : m_device->height();
    if (dx < 0 || dy < 0) return false;
    // Only the part on the device is produced, but dw and dh are passed on unchanged: they set the
    // scale, and clipping must not alter it.
    int visibleW = std::min(dw, width - dx);
    int visibleH = std::min(dh, height - dy);
    if (visibleW <= 0 || visibleH <= 0) return true;
    if (m_image) {
      // The stride is turned from bytes into 32-bit pixels, the unit of `dest`.
      const qsizetype stride = m_image->bytesPerLine() / 4;
      QRgb* dest = reinterpret_cast<QRgb*>(m_image->bits()) + dy * stride + dx;
      StretchRaster(raster, lut, sx, sy, sw, sh, mode, dest, stride, dw, dh, visibleW, visibleH,
                    true);
      return true;
    }
    QImage part(visibleW, visibleH, QImage::Format_RGB32);
    if (part.isNull()) return false;
    // A new QImage has undefined contents, and target pixels whose source lies outside the picture
    // need a colour.
    part.fill(kWhite);
    StretchRaster(raster, lut, sx, sy, sw, sh, mode, reinterpret_cast<QRgb*>(part.bits()),
                  part.bytesPerLine() / 4, dw, dh, visibleW, visibleH);
    m_painter->drawImage(dx, dy, part);
    return true;
  }

 private:
  QPaintDevice* m_device = nullptr;
  QImage* m_image = nullptr;
  QPainter* m_painter = nullptr;
  std::unique_ptr<QPainter> m_own;
};

// Source start of each target position along one axis: start + i * span / count.
std::vector<int> AxisMap(int start, int span, int count) {
  // One entry more than there are targets, so that entry i + 1 closes the span of target i. A span
  // of 10 over 4 targets starting at 0 gives 0, 2, 5, 7, 10. The product is formed in 64 bits to
  // avoid overflow.
  std::vector<int> map(static_cast<size_t>(count) + 1);
  for (int i = 0; i <= count; ++i)
    map[static_cast<size_t>(i)] =
        start + static_cast<int>(static_cast<int64_t>(i) * span / count);
  return map;
}

}  // namespace

// 1 settles a point as sea and -1 settles it as not sea; 0 leaves the decision to the neighbouring
// pixels in PointIsSea.
int ColourClass(int colourIndex) {
  switch (colourIndex) {
    case 1:
    case 4:
    case 5:
    case 6:
      return 1;
    case 7:
    case 8:
      return -1;
    default:
      return 0;
  }
}

bool PointIsSea(const ChartObject& chart, int32_t x, int32_t y) {
  if (!chart.IsOpen() || !chart.HasRaster() || chart.m_pixelSize <= 0) return false;
  const int64_t qx = static_cast<int64_t>(chart.m_view.originX) + x;
  const int64_t qy = static_cast<int64_t>(chart.m_view.originY) + y;
  const int64_t s = chart.m_pixelSize;
  // The raster pixel is truncated toward zero first; only a pixel that is
  // then negative lies outside (zoomed in, display -1 is still raster 0).
  auto classAt = [&](int64_t px, int64_t py) {
    int64_t rx = px * 128 / s;
    int64_t ry = py * 128 / s;
    if (rx < 0 || ry < 0 || rx >= chart.m_raster.width() || ry >= chart.m_raster.height())
      return -1;
    return ColourClass(chart.m_raster.constScanLine(static_cast<int>(ry))[rx]);
  };
  int own = classAt(qx, qy);
  if (own == 1) return true;
  if (own == -1) return false;
  int sum = 0;
  // An undecided point is put to a vote of 36 samples, from 3 display pixels before it to 2 after
  // it on both axes. Samples outside the raster count as -1, and a sum of 0 is not sea. The steps
  // are display pixels, so when zoomed in several samples fall on the same raster pixel.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) sum += classAt(qx - 3 + i, qy - 3 + j);
  return sum > 0;
}

std::array<QRgb, 256> RasterLookup(const QImage& raster) {
  std::array<QRgb, 256> lut;
  // A full 256 entries let any byte of the raster be looked up without a range check; indexes
  // beyond the colour table become opaque black.
  lut.fill(0xFF000000u);
  const QList<QRgb> table = raster.colorTable();
  for (int i = 0; i < table.size() && i < 256; ++i) lut[static_cast<size_t>(i)] = table[i] | 0xFF000000u;
  return lut;
}

// Scales by nearest source start, and when an axis shrinks in mode 1 or 2 it combines the pixels
// that would be dropped, with AND or OR on the colours. The source rectangle may reach outside the
// picture. A negative visible size means the full target; otherwise `dest` needs room for the
// visible part only, with lines `destStride` pixels apart.
void StretchRaster(const QImage& raster, const std::array<QRgb, 256>& lut, int sx, int sy, int sw,
                   int sh, int mode, QRgb* dest, qsizetype destStride, int dw, int dh,
                   int visibleWidth, int visibleHeight, bool fillOutside) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const int outW = visibleWidth < 0 ? dw : std::min(dw, visibleWidth);
  const int outH = visibleHeight < 0 ? dh : std::min(dh, visibleHeight);
  auto fill = [&](QRgb* line, int from, int to) {
    if (fillOutside && from < to) std::fill(line + from, line + to, kWhite);
  };
  const int rasterW = raster.width();
  const int rasterH = raster.height();
  const uchar* base = raster.constBits();
  const qsizetype stride = raster.bytesPerLine();
  const std::vector<int> xs = AxisMap(sx, sw, dw);
  const std::vector<int> ys = AxisMap(sy, sh, dh);
  const bool combineX = (mode == 1 || mode == 2) && sw > dw;
  const bool combineY = (mode == 1 || mode == 2) && sh > dh;
  const bool useAnd = mode == 1;

  // Source span of target column i and line j, clipped to the picture
  // (empty when it lies outside).
  auto spanX = [&](int i, int& x0, int& x1) {
    x0 = xs[static_cast<size_t>(i)];
    x1 = combineX ? std::max(xs[static_cast<size_t>(i + 1)], x0 + 1) : x0 + 1;
    // Clipping comes after both ends are known, so a span outside the picture turns out empty:
    // start -5 and end -4 become 0 and -4, and x0 < x1 fails.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, rasterW);
  };
  auto spanY = [&](int j, int& y0, int& y1) {
    y0 = ys[static_cast<size_t>(j)];
    y1 = combineY ? std::max(ys[static_cast<size_t>(j + 1)], y0 + 1) : y0 + 1;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, rasterH);
  };
  // One target pixel from its source block, dropped pixels combined.
  auto combine = [&](int x0, int x1, int y0, int y1) {
    // Combining a colour with itself changes nothing, so no pixel is skipped
    // (no branch on the data).
    const uchar* top = base + y0 * stride;
    // The start value reads the block's first pixel, so callers must pass spans that are not empty
    // in either direction.
    QRgb acc = lut[top[x0]];
    if (useAnd) {
      for (int y = y0; y < y1; ++y, top += stride)
        for (int x = x0; x < x1; ++x) acc &= lut[top[x]];
    } else {
      for (int y = y0; y < y1; ++y, top += stride)
        for (int x = x0; x < x1; ++x) acc |= lut[top[x]];
    }
    return acc | 0xFF000000u;
  };

  // The same for a 4 x 4 block at `p`, unrolled.
  auto combine4 = [&](const uchar* p) {
    QRgb acc = lut[p[0]];
    for (int r = 0; r < 4; ++r, p += stride) {
      const QRgb row = useAnd ? (lut[p[0]] & lut[p[1]] & lut[p[2]] & lut[p[3]])
                              : (lut[p[0]] | lut[p[1]] | lut[p[2]] | lut[p[3]]);
      acc = useAnd ? (acc & row) : (acc | row);
    }
    return acc | 0xFF000000u;
  };

  // Target columns whose source lies (at least partly) inside the picture form one run.
  int first = 0;
  while (first < outW) {
    int x0, x1;
    spanX(first, x0, x1);
    if (x0 < x1) break;
    // Source positions do not decrease from left to right, so once a start is past the right edge
    // no later column can be inside.
    if (xs[static_cast<size_t>(first)] >= rasterW) {
      first = outW;
      break;
    }
    ++first;
  }
  int last = outW;  // exclusive
  while (last > first) {
    int x0, x1;
    spanX(last - 1, x0, x1);
    if (x0 < x1) break;
    --last;
  }
  // A reduction by exactly four each way (pixel size 32): the columns whose
  // block lies wholly inside the picture are read four pixels a load.
  const bool byFour = combineX && combineY && sw == 4 * dw && sh == 4 * dh;
  // Both bounds stay at `last` unless the reduction is exactly four, which leaves the fast range
  // empty.
  int innerFirst = last, innerLast = last;
  if (byFour) {
    innerFirst = first;
    while (innerFirst < last && xs[static_cast<size_t>(innerFirst)] < 0) ++innerFirst;
    innerLast = innerFirst;
    while (innerLast < last && xs[static_cast<size_t>(innerLast)] + 4 <= rasterW) ++innerLast;
  }

  const QRgb* previous = nullptr;
  int previousY0 = -1, previousY1 = -1;
  for (int j = 0; j < outH; ++j) {
    int y0, y1;
    spanY(j, y0, y1);
    QRgb* out = dest + j * destStride;
    // A line with no source row is white at most. It is not remembered as `previous`, as it holds
    // no picture pixels to copy.
    if (y0 >= y1) {
      fill(out, 0, outW);
      continue;
    }
    fill(out, 0, first);
    fill(out, last, outW);
    // When enlarging, neighbouring target lines share a source row: at pixel size 256 every raster
    // line serves two. The repeat is copied from the finished line instead of being looked up
    // again.
    if (previous != nullptr && y0 == previousY0 && y1 == previousY1) {
      std::memcpy(out + first, previous + first, static_cast<size_t>(last - first) * sizeof(QRgb));
      continue;
    }
    if (!combineX && !combineY) {
      // Neither axis combines pixels, so one lookup per target pixel is enough.
      const uchar* row = base + y0 * stride;
      for (int i = first; i < last; ++i) out[i] = lut[row[xs[static_cast<size_t>(i)]]];
    } else if (byFour && y1 - y0 == 4) {
      // Blocks cut by the picture's left edge have fewer than four columns, so they take the
      // general path. Lines cut at the top or bottom do not get here, as they span fewer than four
      // rows.
      for (int i = first; i < innerFirst; ++i) {
        int x0, x1;
        spanX(i, x0, x1);
        out[i] = combine(x0, x1, y0, y1);
      }
      const uchar* r0 = base + y0 * stride;
      int i = innerFirst;
#if defined(__SSE2__)
      // Four target pixels at a time: sixteen source pixels of each of the
      // four lines, all one colour per block in the common case.
      for (; i + 4 <= innerLast; i += 4) {
        // The reduction is exactly four, so columns i to i + 3 cover the 16 adjacent pixels from
        // x. The bound `innerLast` keeps x + 16 within the raster width, so the loads stay inside
        // the line.
        const int x = xs[static_cast<size_t>(i)];
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + stride + x));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 2 * stride + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 3 * stride + x));
        // A byte is 0xFF where all four lines hold the same index in that column.
        const __m128i rows = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(a, b), _mm_cmpeq_epi8(a, c)),
                                           _mm_cmpeq_epi8(a, d));
        const uchar firstIndex = r0[x];
        // All 16 bits are set only if the lines agree and each index equals the first one. AND or
        // OR of a colour with itself is that colour, so no combining is needed in either mode.
        if (_mm_movemask_epi8(_mm_and_si128(
                rows, _mm_cmpeq_epi8(a, _mm_set1_epi8(static_cast<char>(firstIndex))))) == 0xFFFF) {
          const QRgb colour = lut[firstIndex];  // four blocks of one colour
          out[i] = out[i + 1] = out[i + 2] = out[i + 3] = colour;
          continue;
        }
        // Keeps the first index of each group of four; the shifts below repeat it over the group,
        // so 0x05 becomes 0x05050505 and can be compared with the whole block.
        const __m128i low = _mm_and_si128(a, _mm_set1_epi32(0xFF));
        const __m128i spread = _mm_or_si128(_mm_or_si128(low, _mm_slli_epi32(low, 8)),
                                            _mm_or_si128(_mm_slli_epi32(low, 16), _mm_slli_epi32(low, 24)));
        const __m128i same = _mm_and_si128(rows, _mm_cmpeq_epi8(a, spread));
        const int mask = _mm_movemask_epi8(same);
        // Each block owns four mask bits: block 2 has bits 8 to 11. A block with all four set is
        // one colour; the others are combined pixel by pixel.
        for (int k = 0; k < 4; ++k) {
          if (((mask >> (4 * k)) & 0xF) == 0xF)
            out[i + k] = lut[r0[x + 4 * k]];
          else
            out[i + k] = combine4(r0 + x + 4 * k);
        }
      }
#endif
      // Finishes the columns left over from the groups of four, or does all of them when SSE2 is
      // not available.
      for (; i < innerLast; ++i) {
        const int x = xs[static_cast<size_t>(i)];
        uint32_t a, b, c, d;
        // memcpy reads four pixels from an address that need not be aligned for a 32-bit load.
        std::memcpy(&a, r0 + x, 4);
        std::memcpy(&b, r0 + stride + x, 4);
        std::memcpy(&c, r0 + 2 * stride + x, 4);
        std::memcpy(&d, r0 + 3 * stride + x, 4);
        const uint32_t firstIndex = a & 0xFF;
        // Each XOR is zero only for equal words, so the OR of them is zero only when the four
        // lines match and the line is one index repeated four times.
        if (((a ^ b) | (a ^ c) | (a ^ d) | (a ^ (firstIndex * 0x01010101u))) == 0)
          out[i] = lut[firstIndex];
        else
          out[i] = combine4(r0 + x);
      }
      // Columns whose block crosses the right edge are clipped by spanX and combined in the
      // general way.
      for (int i = innerLast; i < last; ++i) {
        int x0, x1;
        spanX(i, x0, x1);
        out[i] = combine(x0, x1, y0, y1);
      }
    } else {
      for (int i = first; i < last; ++i) {
        int x0, x1;
        spanX(i, x0, x1);
        out[i] = combine(x0, x1, y0, y1);
      }
    }
    previous = out;
    previousY0 = y0;
    previousY1 = y1;
  }
}

bool BandedDrawing() { return g_bandedDrawing; }
void SetBandedDrawing(bool on) { g_bandedDrawing = on; }

int64_t BandLineBytes(int bitsPerPixel, int width) {
  // Rounds a line up to whole 32-bit words: 24 bits at width 101 are 2,424 bits, which give 76
  // words or 304 bytes.
  return (static_cast<int64_t>(bitsPerPixel) * width + 31) / 32 * 4;
}

int BandHeight(int bitsPerPixel, int width) {
  int64_t lineBytes = BandLineBytes(bitsPerPixel, width);
  if (lineBytes <= 0) return 1;
  // As many lines as fit in 65,536 bytes, but at least one: 32 bits at width 1,000 take 4,000
  // bytes a line, so a band has 16 lines.
  return static_cast<int>(std::max<int64_t>(1, 65536 / lineBytes));
}

void DrawChartView(ChartObject& chart, OravelDc* dc, int32_t centreX, int32_t centreY,
                   int stretchMode) {
  if (!chart.HasRaster() || chart.m_pixelSize <= 0) return;
  ChartView& view = chart.m_view;
  // The origin is stored before the target is tested, so IsPointSea follows the new centre even
  // when painting fails.
  view.originX = int64_t{centreX} - view.clientWidth / 2;
  view.originY = int64_t{centreY} - view.clientHeight / 2;

  ViewTarget target;
  if (!target.Begin(dc)) {
    ShowEngineError("ERROR Redraw Blit White", EINVAL);
    return;
  }
  // Source rectangle in raster pixels; the picture is held top line first,
  // so the lower edge of the bottom-up bitmap is counted from the bottom.
  const int64_t s = chart.m_pixelSize;
  const int64_t rasterH = chart.m_raster.height();
  // Client size in raster pixels: 800 display pixels at pixel size 64 show 1,600.
  int64_t sw = int64_t{view.clientWidth} * 128 / s;
  int64_t sh = int64_t{view.clientHeight} * 128 / s;
  // A source wholly left of or above the raster shows nothing of it wherever
  // it lies: it is held next to the raster, so that it fits the stretch.
  const int64_t sx = std::clamp<int64_t>(view.originX * 128 / s, -sw, chart.m_chartWidth);
  const int64_t top = std::clamp<int64_t>(view.originY * 128 / s, -sh, rasterH);
  // Turns the top line into a row counted from the bottom: with rasterH 1,280, top 100 and sh 600
  // the rectangle starts at row 580.
  int64_t sy = rasterH - top - sh;
  int64_t dw = view.clientWidth;
  int64_t dh = view.clientHeight;
  // The part beyond the chart's right extent is removed from source and target alike, so the scale
  // holds. At pixel size 64, extent 1,000, sx 900 and a 200-pixel client, sw is 400 and 300 of it
  // overhangs: dw becomes 50 and sw 100.
  if (sx + sw > chart.m_chartWidth) {
    dw = view.clientWidth - (sx + sw - chart.m_chartWidth) * s / 128;
    sw = chart.m_chartWidth - sx;
  }
  // The blank lines at the raster's foot are the lowest bottom-up rows, so rows below `margin` are
  // cut off and the target is shortened to match.
  const int64_t margin = rasterH - chart.m_chartHeight;
  if (sy < margin) {
    sh = sh - (margin - sy);
    dh = view.clientHeight - (margin - sy) * s / 128;
    sy = margin;
  }

  // The white background; a direct image skips the area the stretch paints whole.
  const bool drawable = sw > 0 && sh > 0 && dw > 0 && dh > 0;
  // White may be left out only when one direct stretch covers the area. Bands need it underneath,
  // because a band with no source rows is passed over.
  const bool paintedWhole = drawable && target.Direct() && !g_bandedDrawing;
  target.FillWhite(view.clientWidth + 1, view.clientHeight + 1,
                   paintedWhole ? static_cast<int>(dw) : 0, paintedWhole ? static_cast<int>(dh) : 0);

  int mode = stretchMode;
  if (mode < 1 || mode > 4) {
    ShowEngineError("ERROR Redraw Stretch Mode", EINVAL);
    mode = 1;  // the mode a fresh device context has
  }

  // Comes after the white fill, so a view that misses the chart still shows a clean background.
  if (!drawable) return;

  const std::array<QRgb, 256> lut = RasterLookup(chart.m_raster);
  // Bottom-up rows [a, a + rows) are picture lines [H - a - rows, H - a).
  auto stretchRows = [&](int64_t a, int64_t rows, int64_t destY, int64_t destH) {
    return target.Stretch(chart.m_raster, lut, static_cast<int>(sx),
                          static_cast<int>(rasterH - a - rows), static_cast<int>(sw),
                          static_cast<int>(rows), mode, 0, static_cast<int>(destY),
                          static_cast<int>(dw), static_cast<int>(destH));
  };

  if (!g_bandedDrawing) {
    if (stretchRows(sy, sh, 0, dh)) return;
    // The same call goes on below and draws the picture again in bands.
    g_bandedDrawing = true;
  }

  const int bh = BandHeight(target.Depth(), static_cast<int>(dw));
  const int64_t n = dh / bh;
  const double perBand = n > 0 ? static_cast<double>(sh) / (static_cast<double>(dh) / bh) : 0.0;
  // Bands run down the screen, while rows are counted from the bottom, so the first band takes the
  // highest rows and bandTop moves down towards sy.
  int64_t bandTop = sy + sh;
  int64_t drawn = 0;
  char caption[64];
  for (int64_t k = 1; k <= n; ++k) {
    // The running total is rounded, not the single band, so rounding errors do not add up: 2.4
    // rows a band gives totals 2, 5, 7, 10 and bands of 2, 3, 2, 3 rows.
    int64_t rows = static_cast<int64_t>(std::floor(k * perBand + 0.5)) - drawn;
    drawn += rows;
    bandTop -= rows;
    if (rows <= 0) continue;
    if (!stretchRows(bandTop, rows, (k - 1) * bh, bh)) {
      std::snprintf(caption, sizeof caption, "ERROR Redraw Stretch Blit (%d/%d)",
                    static_cast<int>(k - 1), static_cast<int>(n));
      ShowEngineError(caption, ENOMEM);
      return;
    }
  }
  // The lines left after the whole bands take the source rows still undrawn: a height of 100 in
  // bands of 16 leaves 4 lines after 6 bands.
  if (n * bh < dh && bandTop > sy) {
    if (!stretchRows(sy, bandTop - sy, n * bh, dh - n * bh)) {
      std::snprintf(caption, sizeof caption, "ERROR Redraw Stretch Blit (%d/%d)",
                    static_cast<int>(n), static_cast<int>(n));
      ShowEngineError(caption, ENOMEM);
    }
  }
}

}  // namespace Oravel

extern "C" ORAVEL_API void SetPixelSize(OravelWindow window, OravelSize* size, int16_t pixelSize) {
  Oravel::ChartObject& chart = Oravel::TheChart();
  if (pixelSize > 0) chart.m_pixelSize = pixelSize;
  // Without a window the client size from ReadChart or an earlier call remains in use.
  if (window) {
    chart.m_view.clientWidth = window->width();
    chart.m_view.clientHeight = window->height();
  }
  if (size) {
    // Uses the extent without the blank margins, and multiplies in 64 bits before dividing so that
    // a large zoom does not overflow on the way.
    size->width = static_cast<int32_t>(static_cast<int64_t>(chart.m_chartWidth) * chart.m_pixelSize / 128);
    size->height =
        static_cast<int32_t>(static_cast<int64_t>(chart.m_chartHeight) * chart.m_pixelSize / 128);
  }
}

extern "C" ORAVEL_API void RedrawChart(OravelDc* dc, const OravelDisplayPoint* centre,
                                       int16_t stretchMode) {
  if (centre == nullptr) return;
  Oravel::DrawChartView(Oravel::TheChart(), dc, centre->x, centre->y, stretchMode);
}

extern "C" ORAVEL_API int32_t RefreshChart(OravelDc* dc) {
  const Oravel::ChartObject& chart = Oravel::TheChart();
  if (!chart.HasRaster() || dc == nullptr || dc->device == nullptr) return 0;
  // An 8-bit target takes the chart's colours; other targets show them as they are.
  if (dc->device->devType() == QInternal::Image) {
    auto* image = static_cast<QImage*>(dc->device);
    // Only the colour table is replaced; the target's pixel indexes stay as they are and take on
    // the chart's colours.
    if (image->format() == QImage::Format_Indexed8) image->setColorTable(chart.m_raster.colorTable());
  }
  return static_cast<int32_t>(chart.m_raster.colorTable().size());
}

extern "C" ORAVEL_API int32_t IsPointSea(const OravelDisplayPoint* point) {
  if (point == nullptr) return 0;
  return Oravel::PointIsSea(Oravel::TheChart(), point->x, point->y) ? 1 : 0;
}
