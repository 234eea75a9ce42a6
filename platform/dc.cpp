#include "platform/dc.h"

#include <QCoreApplication>
#include <QFont>
#include <QGlyphRun>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QRawFont>
#include <QRegion>
#include <QTextLayout>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/text.h"

namespace Platform {

uint32_t ToQRgb(ColourRef c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }
ColourRef FromQRgb(uint32_t rgb) { return Rgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

QImage MakeIndexedImage(int width, int height, const Palette& palette) {
  if (width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (size_t i = 0; i < palette.size() && i < 256; ++i) table.push_back(ToQRgb(palette[i]));
  if (table.isEmpty()) table.push_back(qRgb(0, 0, 0));
  image.setColorTable(table);
  image.fill(0);
  return image;
}

void BrushFromFillStyle(int fillStyle, BrushStyle& style, Hatch& hatch) {
  // 2 horizontal, 3 vertical, 4 upward diagonal (/), 5 downward diagonal (\), 6 cross, 7 diagonal cross.
  static const Hatch hatches[] = {Hatch::Horizontal, Hatch::Vertical, Hatch::BDiagonal,
                                  Hatch::FDiagonal, Hatch::Cross, Hatch::DiagCross};
  hatch = Hatch::Horizontal;
  if (fillStyle == 0) {
    style = BrushStyle::Solid;
  } else if (fillStyle >= 2 && fillStyle <= 7) {
    style = BrushStyle::Hatched;
    hatch = hatches[fillStyle - 2];
  } else {
    style = BrushStyle::Null;
  }
}

struct Dc::SavedState {
  ColourRef penColour;
  int penWidth;
  PenStyle penStyle;
  DrawMode drawMode;
  ColourRef brushColour;
  BrushStyle brushStyle;
  Hatch hatch;
  FillMode fillMode;
  Palette palette;
  ColourRef textColour, backColour;
  BackMode backMode;
  int textAlign;
  FontChoice font;
  Point current;
  TextEncoding textEncoding;

  static SavedState Of(const Dc& dc) {
    return {dc.m_penColour,  dc.m_penWidth,   dc.m_penStyle, dc.m_drawMode,
            dc.m_brushColour, dc.m_brushStyle, dc.m_hatch,    dc.m_fillMode,
            dc.m_palette,    dc.m_textColour, dc.m_backColour, dc.m_backMode,
            dc.m_textAlign,  dc.m_font,       dc.m_current,  dc.m_textEncoding};
  }
  void ApplyTo(Dc& dc) const {
    dc.m_textEncoding = textEncoding;
    dc.m_penColour = penColour;
    dc.m_penWidth = penWidth;
    dc.m_penStyle = penStyle;
    dc.m_drawMode = drawMode;
    dc.m_brushColour = brushColour;
    dc.m_brushStyle = brushStyle;
    dc.m_hatch = hatch;
    dc.m_fillMode = fillMode;
    dc.m_palette = palette;
    dc.m_textColour = textColour;
    dc.m_backColour = backColour;
    dc.m_backMode = backMode;
    dc.m_textAlign = textAlign;
    dc.m_font = font;
    dc.m_current = current;
  }
};

Dc::Dc(QImage* image) : m_device(image), m_image(image) { Begin(); }

Dc::Dc(QPixmap* pixmap) : m_device(pixmap) { Begin(); }

Dc::Dc(QPaintDevice* device, QPainter* activePainter) : m_device(device) {
  if (device && device->devType() == QInternal::Image) m_image = static_cast<QImage*>(device);
  if (activePainter && activePainter->isActive()) {
    m_painter = activePainter;
    m_painter->save();  // what we change is put back when the Dc ends
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::LosslessImageRendering, true);
  } else {
    Begin();
  }
}

Dc::~Dc() {
  if (!m_painter) return;
  if (m_ownPainter) {
    m_ownPainter->end();
  } else {
    while (!m_saved.empty()) {
      m_saved.pop_back();
      m_painter->restore();
    }
    m_painter->restore();
  }
}

void Dc::Begin() {
  if (!m_device) return;
  if (m_image && (m_image->isNull() || m_image->format() == QImage::Format_Indexed8 ||
                  m_image->format() == QImage::Format_Mono ||
                  m_image->format() == QImage::Format_MonoLSB))
    return;
  if (m_device->devType() == QInternal::Pixmap && static_cast<QPixmap*>(m_device)->isNull()) return;
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(m_device)) return;
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Pictures keep their exact colours in a PDF (no JPEG).
  painter->setRenderHint(QPainter::LosslessImageRendering, true);
  m_ownPainter = std::move(painter);
  m_painter = m_ownPainter.get();
}

bool Dc::IsValid() const { return m_painter != nullptr && m_painter->isActive(); }

bool Dc::IsRaster() const {
  return IsValid() && m_painter->paintEngine() &&
         m_painter->paintEngine()->type() == QPaintEngine::Raster;
}

int Dc::Width() const { return m_device ? m_device->width() : 0; }
int Dc::Height() const { return m_device ? m_device->height() : 0; }
int Dc::DpiX() const { return m_device ? m_device->logicalDpiX() : 0; }
int Dc::DpiY() const { return m_device ? m_device->logicalDpiY() : 0; }

void Dc::CopyStateFrom(const Dc& other) { SavedState::Of(other).ApplyTo(*this); }

int Dc::Save() {
  if (!IsValid()) return 0;
  m_saved.push_back(SavedState::Of(*this));
  m_painter->save();
  return static_cast<int>(m_saved.size());
}

bool Dc::Restore(int level) {
  const int depth = static_cast<int>(m_saved.size());
  const int target = level < 0 ? depth + level : level - 1;  // depth to keep
  if (!IsValid() || level == 0 || target < 0 || target >= depth) return false;
  m_held.known = false;
  while (static_cast<int>(m_saved.size()) > target) {
    m_saved.back().ApplyTo(*this);
    m_saved.pop_back();
    m_painter->restore();
  }
  return true;
}

void Dc::SetForeColour(ColourRef colour) { m_penColour = colour; }
void Dc::SetDrawWidth(int width) { m_penWidth = std::max(1, width); }
void Dc::SetDrawStyle(PenStyle style) { m_penStyle = style; }
void Dc::SetDrawMode(DrawMode mode) { m_drawMode = mode; }
void Dc::SetFillColour(ColourRef colour) { m_brushColour = colour; }
void Dc::SetFillStyle(BrushStyle style, Hatch hatch) {
  m_brushStyle = style;
  const int h = static_cast<int>(hatch);
  m_hatch = (h >= 0 && h <= 5) ? hatch : Hatch::Horizontal;
}
void Dc::SelectPalette(const Palette& palette) { m_palette = palette; }
void Dc::SetFont(const FontChoice& font) { m_font = font; }

uint32_t Dc::Resolve(ColourRef colour) const {
  if ((colour & 0xFF000000u) == 0x01000000u) {
    const size_t index = colour & 0xFFFF;
    return index < m_palette.size() ? ToQRgb(m_palette[index]) : qRgb(0, 0, 0);
  }
  return ToQRgb(colour & 0x00FFFFFFu);
}

// The colour a pen or brush draws with in a draw mode: Black and White draw
// their own colour, Not draws white (which the mode's xor makes an inversion).
static QColor ModeColour(uint32_t rgb, DrawMode mode) {
  if (mode == DrawMode::Black) return Qt::black;
  if (mode == DrawMode::White || mode == DrawMode::Not) return Qt::white;
  return QColor::fromRgb(rgb);
}

void Dc::ApplyPen() {
  const QColor colour = ModeColour(Resolve(m_penColour), m_drawMode);
  // The pen built last time, while the painter still holds it.
  if (m_pen && m_penKey.rgb == colour.rgb() && m_penKey.width == m_penWidth && m_penKey.style == m_penStyle &&
      m_painter->pen() == *m_pen)
    return;
  if (!m_pen) m_pen = std::make_unique<QPen>();
  m_penKey = {colour.rgb(), m_penWidth, m_penStyle};
  if (m_penStyle == PenStyle::Null) {
    *m_pen = QPen(Qt::NoPen);
    m_painter->setPen(*m_pen);
    return;
  }
  QPen pen(colour);
  pen.setWidth(m_penWidth);
  static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                        Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                        Qt::SolidLine};
  const int s = static_cast<int>(m_penStyle);
  pen.setStyle(s >= 0 && s <= 6 ? styles[s] : Qt::SolidLine);
  // One-pixel lines leave out their end point; wide lines have round ends.
  pen.setCapStyle(m_penWidth <= 1 ? Qt::FlatCap : Qt::RoundCap);
  pen.setJoinStyle(m_penWidth <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
  *m_pen = pen;
  m_painter->setPen(*m_pen);
}

void Dc::ApplyBrush() {
  const QColor colour = ModeColour(Resolve(m_brushColour), m_drawMode);
  // A transparent hatch leaves the picture alone in its gaps. Under a raster
  // operation Qt would combine the gaps' empty pixels (black) with the
  // picture, so the hatch becomes a tile whose gaps hold the colour that the
  // operation leaves the picture unchanged with.
  std::optional<QRgb> neutral;
  if (m_brushStyle == BrushStyle::Hatched && m_backMode != BackMode::Opaque && IsRaster()) {
    switch (m_drawMode) {
      case DrawMode::Mask:
      case DrawMode::NotXor: neutral = qRgb(255, 255, 255); break;
      case DrawMode::Xor:
      case DrawMode::Merge:
      case DrawMode::Not: neutral = qRgb(0, 0, 0); break;
      default: break;
    }
  }
  switch (m_brushStyle) {
    case BrushStyle::Solid:
      m_painter->setBrush(colour);
      break;
    case BrushStyle::Hatched: {
      static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                               Qt::FDiagPattern, Qt::BDiagPattern,
                                               Qt::CrossPattern, Qt::DiagCrossPattern};
      const QBrush hatch(colour, hatches[static_cast<int>(m_hatch)]);
      if (neutral) {
        QImage tile(8, 8, QImage::Format_RGB32);
        tile.fill(*neutral);
        QPainter tilePainter(&tile);
        tilePainter.fillRect(tile.rect(), hatch);
        tilePainter.end();
        m_painter->setBrush(QBrush(tile));
      } else {
        m_painter->setBrush(hatch);
      }
      break;
    }
    default:
      m_painter->setBrush(Qt::NoBrush);
  }
  // Hatches are laid on the background colour in opaque mode.
  m_painter->setBackground(QColor::fromRgb(Resolve(m_backColour)));
  m_painter->setBackgroundMode(m_backMode == BackMode::Opaque ? Qt::OpaqueMode
                                                              : Qt::TransparentMode);
}

void Dc::ApplyMode() {
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  if (IsRaster()) {
    switch (m_drawMode) {
      case DrawMode::Xor: mode = QPainter::RasterOp_SourceXorDestination; break;
      case DrawMode::NotXor: mode = QPainter::RasterOp_NotSourceXorDestination; break;
      case DrawMode::Mask: mode = QPainter::RasterOp_SourceAndDestination; break;
      case DrawMode::Merge: mode = QPainter::RasterOp_SourceOrDestination; break;
      // Not: white xor destination inverts it.
      case DrawMode::Not: mode = QPainter::RasterOp_SourceXorDestination; break;
      default: break;
    }
  }
  m_painter->setCompositionMode(mode);
}

int Dc::IntersectClip(const Rect& rect) {
  if (!IsValid()) return RegionError;
  m_held.known = false;
  const QRect r(rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
  m_painter->setClipRect(r, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  const QRegion region = m_painter->clipRegion().intersected(QRect(0, 0, Width(), Height()));
  if (region.isEmpty()) return NullRegion;
  return region.rectCount() == 1 ? SimpleRegion : ComplexRegion;
}

void Dc::ClearClip() {
  m_held.known = false;
  if (IsValid()) m_painter->setClipping(false);
}

void Dc::HoldPainterState(bool hold) {
  m_hold = hold;
  m_held.known = false;
}

void Dc::MoveTo(int x, int y) { m_current = {x, y}; }

void Dc::LineTo(int x, int y) {
  if (IsValid() && m_drawMode != DrawMode::Nop && !DirectLine(m_current.x, m_current.y, x, y)) {
    ApplyPen();
    ApplyMode();
    m_painter->drawLine(m_current.x, m_current.y, x, y);
  }
  m_current = {x, y};
}

static QPolygon ToPolygon(const std::vector<Point>& points) {
  QPolygon polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const Point& p : points) polygon << QPoint(p.x, p.y);
  return polygon;
}

void Dc::Polyline(const std::vector<Point>& points) {
  if (!IsValid() || points.size() < 2 || m_drawMode == DrawMode::Nop) return;
  ApplyPen();
  ApplyMode();
  m_painter->drawPolyline(ToPolygon(points));
}

void Dc::Polygon(const std::vector<Point>& points) {
  if (!IsValid() || points.size() < 2 || m_drawMode == DrawMode::Nop) return;
  ApplyPen();
  ApplyBrush();
  ApplyMode();
  m_painter->drawPolygon(ToPolygon(points),
                         m_fillMode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
}

void Dc::Rectangle(const Rect& rect) {
  if (!IsValid() || rect.Width() < 1 || rect.Height() < 1 || m_drawMode == DrawMode::Nop) return;
  ApplyPen();
  ApplyBrush();
  ApplyMode();
  m_painter->drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
}

void Dc::Ellipse(const Rect& rect) {
  if (!IsValid() || rect.Width() < 1 || rect.Height() < 1 || m_drawMode == DrawMode::Nop) return;
  ApplyPen();
  ApplyBrush();
  ApplyMode();
  m_painter->drawEllipse(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
}

void Dc::FillRect(const Rect& rect, ColourRef colour) {
  if (!IsValid() || rect.Width() < 1 || rect.Height() < 1) return;
  // An opaque colour written straight into the pixels where that is exact.
  if (m_painter->opacity() == 1.0) {
    if (const std::optional<QRect> area = DirectArea(QRect(rect.left, rect.top, rect.Width(), rect.Height()))) {
      const uint32_t pixel = Resolve(colour) | 0xFF000000u;
      auto* bits = m_image->bits();
      const qsizetype stride = m_image->bytesPerLine();
      for (int row = area->top(); row <= area->bottom(); ++row) {
        auto* line = reinterpret_cast<uint32_t*>(bits + row * stride) + area->left();
        std::fill(line, line + area->width(), pixel);
      }
      return;
    }
  }
  m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  m_painter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                      QColor::fromRgb(Resolve(colour)));
}

void Dc::SetPixel(int x, int y, ColourRef colour) {
  if (!IsValid()) return;
  m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  FillRect({x, y, x + 1, y + 1}, colour);
}

ColourRef Dc::GetPixel(int x, int y) const {
  if (!m_image || !IsRaster() || !m_image->valid(x, y)) return InvalidColour;
  return FromQRgb(m_image->pixel(x, y));
}

static QFont MakeFont(const FontChoice& wanted, const QPaintDevice* device) {
  QFont font(QString::fromStdString(wanted.face.empty() ? "Arial" : wanted.face));
  int pixels = std::abs(wanted.height);
  if (pixels == 0) pixels = 13;
  font.setPixelSize(pixels);
  const int weight = wanted.weight <= 0 ? 400 : std::clamp(wanted.weight, 100, 900);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(wanted.italic);
  font.setUnderline(wanted.underline);
  font.setStrikeOut(wanted.strikeOut);
  if (wanted.height > 0 && device) {
    // A positive height is the cell height: scale the character size to fit it.
    const QFontMetrics metrics(font, device);
    if (metrics.height() > 0 && metrics.height() != pixels)
      font.setPixelSize(std::max(1, pixels * pixels / metrics.height()));
  }
  return font;
}

// A font as built for a device, with its metrics and the texts measured
// and shaped in it. Building a font and shaping a text cost far more than
// drawing it, and the same labels come back on every redraw.
struct Dc::FontEntry {
  struct Shaped {
    int width = 0;
    bool shaped = false;
    QList<QGlyphRun> runs;  // the baseline at y = 0
    QRectF box;              // what the painter's opaque background fills (one run)
    // The text's ink in one colour, premultiplied, and where its top left
    // lies from the left end of the baseline.
    struct Kept {
      QRgb colour = 0;
      QImage image;
      QPoint offset;
    };
    std::vector<Kept> kept;  // a few colours at most
  };
  // Enough for every name of a full route database (10,000 points named).
  static constexpr std::size_t kMaxTexts = 16384;

  FontEntry(const FontChoice& wanted, const QPaintDevice* device)
      : chosen(wanted), dpiX(device->logicalDpiX()), dpiY(device->logicalDpiY()),
        font(MakeFont(wanted, device)), metrics(font, device) {}
  bool Fits(const FontChoice& wanted, const QPaintDevice* device) const {
    return chosen == wanted && dpiX == device->logicalDpiX() && dpiY == device->logicalDpiY();
  }

  // The texts are kept by their bytes; a UTF-8 text's bytes follow a 0x01,
  // which no Windows-1252 text drawn from glyphs holds (KeyOf).
  static QString DecodeKey(std::string_view key) {
    if (!key.empty() && key.front() == kUtf8Key) return QString::fromUtf8(key.data() + 1, static_cast<qsizetype>(key.size() - 1));
    return Text::FromCp1252(key);
  }
  static constexpr char kUtf8Key = '\x01';

  Shaped& Measured(const std::string& text) {
    // A text is mostly measured and then drawn.
    if (last != nullptr && last->first == text) return last->second;
    auto found = texts.find(text);
    if (found == texts.end()) {
      if (texts.size() >= kMaxTexts) texts.clear();
      found = texts.emplace(text, Shaped{}).first;
      found->second.width = metrics.horizontalAdvance(DecodeKey(text));
    }
    last = &*found;
    return found->second;
  }
  // The text's glyphs as one line from the left end of its baseline.
  const QList<QGlyphRun>& Runs(const std::string& text, Shaped& entry, const QPaintDevice* device) {
    if (entry.shaped) return entry.runs;
    QTextLayout layout(DecodeKey(text), font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
      entry.runs = layout.glyphRuns();
      for (QGlyphRun& run : entry.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions) p.ry() -= line.y() + line.ascent();
        run.setPositions(positions);
      }
      if (entry.runs.size() == 1) {
        const QRawFont raw = entry.runs.front().rawFont();
        entry.box = QRectF(0, -raw.ascent(), line.horizontalAdvance(), raw.ascent() + raw.descent());
      }
    }
    entry.shaped = true;
    return entry.runs;
  }

  // The shaped text's ink in `colour` as an image, kept for the next time.
  static const Shaped::Kept* KeptImage(Shaped& entry, QRgb colour) {
    for (const Shaped::Kept& k : entry.kept)
      if (k.colour == colour) return &k;
    if (entry.runs.empty()) return nullptr;
    // The glyphs' own boxes (the runs' boxes still lie where the layout put them).
    QRectF ink;
    for (const QGlyphRun& run : entry.runs) {
      const QRawFont raw = run.rawFont();
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        ink |= raw.boundingRect(glyphs[i]).translated(positions[i]);
    }
    if (ink.isEmpty()) return nullptr;
    // A pixel all round keeps every touched pixel inside the image.
    const QRect box = ink.toAlignedRect().adjusted(-1, -1, 1, 1);
    Shaped::Kept k;
    k.colour = colour;
    k.offset = box.topLeft();
    k.image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (k.image.isNull()) return nullptr;
    k.image.fill(Qt::transparent);
    {
      QPainter painter(&k.image);
      painter.setPen(QColor::fromRgb(colour));
      for (const QGlyphRun& run : entry.runs) painter.drawGlyphRun(-QPointF(k.offset), run);
    }
    if (entry.kept.size() >= 4) entry.kept.erase(entry.kept.begin());
    entry.kept.push_back(std::move(k));
    return &entry.kept.back();
  }

  FontChoice chosen;
  int dpiX, dpiY;
  QFont font;
  QFontMetrics metrics;
  std::unordered_map<std::string, Shaped> texts;
  std::pair<const std::string, Shaped>* last = nullptr;  // the text measured last
};

namespace {

// The fonts kept on the application's thread, most recently used first;
// let go when the application ends, while the font system still stands.
struct FontCache {
  static constexpr std::size_t kMaxFonts = 8;
  std::vector<std::unique_ptr<Dc::FontEntry>> fonts;
  bool clearsAtExit = false;
};

FontCache& TheFontCache() {
  static FontCache cache;
  return cache;
}

bool OnApplicationThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && !QCoreApplication::closingDown() && QThread::currentThread() == app->thread();
}

}  // namespace

Dc::FontEntry& Dc::CurrentFont(std::unique_ptr<FontEntry>& local) const {
  if (!OnApplicationThread()) {
    local = std::make_unique<FontEntry>(m_font, m_device);
    return *local;
  }
  FontCache& cache = TheFontCache();
  if (!cache.clearsAtExit) {
    qAddPostRoutine([] {
      TheFontCache().fonts.clear();
      TheFontCache().clearsAtExit = false;
    });
    cache.clearsAtExit = true;
  }
  auto& fonts = cache.fonts;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    if (!fonts[i]->Fits(m_font, m_device)) continue;
    std::rotate(fonts.begin(), fonts.begin() + static_cast<std::ptrdiff_t>(i),
                fonts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return *fonts.front();
  }
  if (fonts.size() >= FontCache::kMaxFonts) fonts.pop_back();
  fonts.insert(fonts.begin(), std::make_unique<FontEntry>(m_font, m_device));
  return *fonts.front();
}

void Dc::ApplyFont() {
  std::unique_ptr<FontEntry> local;
  m_painter->setFont(CurrentFont(local).font);
}

Size Dc::TextExtent(const std::string& text) const {
  if (!m_device) return {};
  std::unique_ptr<FontEntry> local;
  FontEntry& font = CurrentFont(local);
  return {font.Measured(KeyOf(text)).width, font.metrics.height()};
}

int Dc::TextAscent() const {
  if (!m_device) return 0;
  std::unique_ptr<FontEntry> local;
  return CurrentFont(local).metrics.ascent();
}

// Texts drawn from their kept glyphs: plain horizontal text in a plain font
// on an image or pixmap, which draws exactly as the painter draws the text.
static bool DrawsFromGlyphs(const std::string& text, const FontChoice& font, const QPaintDevice* device) {
  if (font.escapement != 0 || font.underline || font.strikeOut) return false;
  if (device->devType() != QInternal::Image && device->devType() != QInternal::Pixmap) return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

QString Dc::Decode(std::string_view text) const {
  return m_textEncoding == TextEncoding::Utf8 ? QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                                              : Text::FromCp1252(text);
}

std::string Dc::KeyOf(const std::string& text) const {
  return m_textEncoding == TextEncoding::Utf8 ? FontEntry::kUtf8Key + text : text;
}

void Dc::TextOut(int x, int y, const std::string& text) {
  if ((m_textAlign & Ta::UpdateCp) != 0) {
    x = m_current.x;
    y = m_current.y;
  }
  if (!IsValid()) return;
  std::unique_ptr<FontEntry> local;
  FontEntry& font = CurrentFont(local);
  const bool fromGlyphs = IsRaster() && DrawsFromGlyphs(text, m_font, m_device);
  const std::string key = KeyOf(text);
  QString qtext;
  QFontMetrics metrics = font.metrics;
  FontEntry::Shaped* shaped = nullptr;
  int width = 0;
  if (fromGlyphs) {
    if (!(m_painter->font() == font.font)) m_painter->setFont(font.font);
    shaped = &font.Measured(key);
    width = shaped->width;
  } else {
    qtext = Decode(text);
    m_painter->setFont(font.font);
    metrics = QFontMetrics(m_painter->font(), m_device);
    width = metrics.horizontalAdvance(qtext);
  }
  const int horizontal = m_textAlign & 6;
  const int vertical = m_textAlign & 24;
  const int left = horizontal == Ta::Center ? x - width / 2 : horizontal == Ta::Right ? x - width : x;
  const int baseline = vertical == Ta::Baseline ? y
                       : vertical == Ta::Bottom ? y - metrics.descent()
                                                : y + metrics.ascent();
  if (shaped && m_keepTextImages && m_backMode == BackMode::Transparent &&
      m_painter->backgroundMode() == Qt::TransparentMode && m_font.escapement == 0 &&
      m_painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
      m_painter->worldTransform().type() == QTransform::TxNone) {
    font.Runs(key, *shaped, m_device);
    if (const FontEntry::Shaped::Kept* kept = FontEntry::KeptImage(*shaped, Resolve(m_textColour))) {
      m_painter->drawImage(QPoint(left, baseline) + kept->offset, kept->image);
      if ((m_textAlign & Ta::UpdateCp) != 0 && horizontal == Ta::Left) m_current.x = x + width;
      return;
    }
  }
  m_painter->save();
  m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  m_painter->translate(left, baseline);
  if (m_font.escapement != 0) m_painter->rotate(-m_font.escapement / 10.0);
  if (m_backMode == BackMode::Opaque)
    m_painter->fillRect(QRect(0, -metrics.ascent(), width, metrics.height()),
                        QColor::fromRgb(Resolve(m_backColour)));
  m_painter->setPen(QColor::fromRgb(Resolve(m_textColour)));
  const QList<QGlyphRun>* runs = shaped ? &font.Runs(key, *shaped, m_device) : nullptr;
  if (runs && m_painter->backgroundMode() == Qt::OpaqueMode) {
    // The painter's own background mode (left by a brush) fills the text's
    // box as drawText does; text of several runs is left to drawText.
    if (runs->size() == 1) {
      m_painter->fillRect(shaped->box, m_painter->background());
      m_painter->setBackgroundMode(Qt::TransparentMode);
    } else {
      runs = nullptr;
      qtext = Decode(text);
    }
  }
  if (runs) {
    for (const QGlyphRun& run : *runs) m_painter->drawGlyphRun(QPointF(0, 0), run);
  } else {
    m_painter->drawText(0, 0, qtext);
  }
  m_painter->restore();
  if ((m_textAlign & Ta::UpdateCp) != 0 && horizontal == Ta::Left) m_current.x = x + width;
}

int Dc::DrawText(const std::string& text, Rect& rect, int flags) {
  if (!m_device) return 0;
  QString qtext = Decode(text);
  qtext.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  qtext.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if ((flags & Dt::SingleLine) != 0) qtext.replace(QLatin1Char('\n'), QLatin1Char(' '));
  int qflags = (flags & Dt::Center) ? Qt::AlignHCenter : (flags & Dt::Right) ? Qt::AlignRight
                                                                             : Qt::AlignLeft;
  qflags |= (flags & Dt::VCenter) ? Qt::AlignVCenter : (flags & Dt::Bottom) ? Qt::AlignBottom
                                                                           : Qt::AlignTop;
  if (flags & Dt::WordBreak) qflags |= Qt::TextWordWrap;
  std::unique_ptr<FontEntry> local;
  const FontEntry& entry = CurrentFont(local);
  const QFont& font = entry.font;
  const QFontMetrics& metrics = entry.metrics;
  if (flags & Dt::CalcRect) {
    const int width = (flags & Dt::WordBreak) ? std::max(1, rect.Width()) : 1 << 24;
    const QRect bounds = metrics.boundingRect(QRect(rect.left, rect.top, width, 1 << 24),
                                              (qflags & ~Qt::AlignVertical_Mask & ~Qt::AlignHorizontal_Mask) |
                                                  Qt::AlignLeft | Qt::AlignTop,
                                              qtext);
    rect.right = rect.left + bounds.width();
    rect.bottom = rect.top + bounds.height();
    return bounds.height();
  }
  if (!IsValid()) return 0;
  const QRect box(rect.left, rect.top, rect.Width(), rect.Height());
  m_painter->save();
  m_painter->setFont(font);
  m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  m_painter->setPen(QColor::fromRgb(Resolve(m_textColour)));
  if (!(flags & Dt::NoClip)) m_painter->setClipRect(box, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  QRect drawn = metrics.boundingRect(box, qflags, qtext);
  if (m_backMode == BackMode::Opaque)
    m_painter->fillRect(drawn, QColor::fromRgb(Resolve(m_backColour)));
  m_painter->drawText(box, qflags, qtext, &drawn);
  m_painter->restore();
  return drawn.height();
}

void Dc::BitBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                RasterOp op) {
  // Only the part of the source that exists is copied, at its own place.
  QRect src(sx, sy, width, height);
  const QRect inside = src.intersected(source.rect());
  if (inside.isEmpty()) return;
  const int dx = x + (inside.left() - sx);
  const int dy = y + (inside.top() - sy);
  Blit({dx, dy, dx + inside.width(), dy + inside.height()}, source,
       {inside.left(), inside.top(), inside.right() + 1, inside.bottom() + 1}, op);
}

void Dc::BitBlt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                RasterOp op) {
  if (source.m_image) {
    BitBlt(x, y, width, height, *source.m_image, sx, sy, op);
  } else if (source.m_device && source.m_device->devType() == QInternal::Pixmap) {
    BitBlt(x, y, width, height, static_cast<QPixmap*>(source.m_device)->toImage(), sx, sy, op);
  }
}

void Dc::MaskedBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy, int maskX,
                   int maskY) {
  const QRect cell(sx, sy, width, height), mask(maskX, maskY, width, height);
  std::optional<QRect> direct =
      IsValid() && width > 0 && height > 0 && source.format() == QImage::Format_RGB32 &&
              source.rect().contains(cell) && source.rect().contains(mask)
          ? DirectArea(QRect(x, y, width, height))
          : std::nullopt;
  // A picture read from the image it is drawn on is read as it was before.
  if (direct && source.constBits() < m_image->constBits() + m_image->sizeInBytes() &&
      m_image->constBits() < source.constBits() + source.sizeInBytes()) {
    const QImage before = source.copy();
    MaskedBlt(x, y, width, height, before, sx, sy, maskX, maskY);
    return;
  }
  if (!direct) {
    BitBlt(x, y, width, height, source, sx, sy, SRCINVERT);
    BitBlt(x, y, width, height, source, maskX, maskY, SRCAND);
    BitBlt(x, y, width, height, source, sx, sy, SRCINVERT);
    return;
  }
  const QRect area = *direct;
  if (area.isEmpty()) return;
  constexpr uint32_t opaque = 0xFF000000u;
  uchar* const bits = m_image->bits();
  const qsizetype stride = m_image->bytesPerLine();
  const uchar* const from = source.constBits();
  const qsizetype fromStride = source.bytesPerLine();
  const int dx = area.left() - x, dy = area.top() - y, n = area.width();
  for (int row = 0; row < area.height(); ++row) {
    auto* __restrict d = reinterpret_cast<uint32_t*>(bits + (area.top() + row) * stride) + area.left();
    const auto* __restrict s = reinterpret_cast<const uint32_t*>(from + (sy + dy + row) * fromStride) + sx + dx;
    const auto* __restrict m = reinterpret_cast<const uint32_t*>(from + (maskY + dy + row) * fromStride) + maskX + dx;
    for (int i = 0; i < n; ++i) d[i] = (s[i] ^ ((m[i] & ((s[i] ^ d[i]) | opaque)) | opaque)) | opaque;
  }
}

void Dc::StretchBlt(const Rect& dest, const QImage& source, const Rect& src, RasterOp op) {
  Blit(dest, source, src, op);
}

// The raster operations as Qt's raster engine applies them to 32-bit
// pixels (its results are always opaque; OR keeps the two alphas, which are
// opaque on these formats).
template <RasterOp op>
static void CombineRow(uint32_t* d, const uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) {
    if constexpr (op == SRCAND)
      d[i] = (s[i] & d[i]) | 0xFF000000u;
    else if constexpr (op == SRCPAINT)
      d[i] |= s[i];
    else if constexpr (op == SRCINVERT)
      d[i] = (s[i] ^ d[i]) | 0xFF000000u;
    else
      d[i] = ~s[i] | 0xFF000000u;
  }
}

// The part of `wanted` that may be written straight into `image`: the
// painter's own raster 32-bit image, untransformed and clipped at most to one
// rectangle, where that gives what the painter would draw, pixel for pixel.
static std::optional<QRect> WritableArea(const QPainter& painter, QImage* image, const QRect& wanted) {
  if (!image || !painter.isActive() || painter.device() != image || !painter.paintEngine() ||
      painter.paintEngine()->type() != QPaintEngine::Raster || !image->isDetached())
    return std::nullopt;
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
    return std::nullopt;
  if (image->devicePixelRatio() != 1.0 || painter.viewTransformEnabled() ||
      (painter.worldMatrixEnabled() && painter.worldTransform().type() != QTransform::TxNone))
    return std::nullopt;
  QRect area = wanted & image->rect();
  if (painter.hasClipping()) {
    const QRegion clip = painter.clipRegion();
    if (clip.rectCount() > 1) return std::nullopt;
    area &= clip.boundingRect();
  }
  return area;
}

namespace {

// Cuts the line (u1, v1)-(u2, v2) to lo <= u <= hi, moving each cut end
// along it; false when the line lies wholly outside.
bool CutAxis(double& u1, double& v1, double& u2, double& v2, double lo, double hi) {
  if (u1 < lo) {
    if (u2 <= lo) return false;
    v1 += (v2 - v1) / (u2 - u1) * (lo - u1);
    u1 = lo;
  } else if (u1 > hi) {
    if (u2 >= hi) return false;
    v1 += (v2 - v1) / (u2 - u1) * (hi - u1);
    u1 = hi;
  }
  if (u2 < lo) {
    v2 += (v2 - v1) / (u2 - u1) * (lo - u2);
    u2 = lo;
  } else if (u2 > hi) {
    v2 += (v2 - v1) / (u2 - u1) * (hi - u2);
    u2 = hi;
  }
  return true;
}

// The pixels of the raster painter's aliased one-pixel stroke of the line
// (x1, y1)-(x2, y2), for distinct ends, as `plot(x, y)` calls; `width` and
// `height` are the device's. The line is first cut to the device widened by
// a pixel on each side (in floating point, as the painter does, so a far
// end lands where the painter's lands), then stepped in 26.6 fixed point
// along its longer axis with a 16.16 fraction for the other: the pixel of
// each whole step from the first end's, the last end's own left out.
template <class Plot>
void StrokePixels(double x1, double y1, double x2, double y2, int width, int height, Plot&& plot) {
  if (!CutAxis(x1, y1, x2, y2, -1.0, width + 1.0) || !CutAxis(y1, x1, y2, x2, -1.0, height + 1.0)) return;
  // 26.6 fixed point, cut toward zero.
  int64_t ax = static_cast<int>(x1 * 64.0), ay = static_cast<int>(y1 * 64.0);
  int64_t bx = static_cast<int>(x2 * 64.0), by = static_cast<int>(y2 * 64.0);
  // Steps along the major axis (u) with the minor one (v) following.
  const auto step = [&](int64_t u1, int64_t v1, int64_t u2, int64_t v2, auto&& put) {
    if (u1 > u2) {
      std::swap(u1, u2);
      std::swap(v1, v2);
    }
    const int64_t increment = (v2 - v1) * 65536 / (u2 - u1);  // 16.16, cut toward zero
    int64_t u = (u1 + 32) >> 6;
    const int64_t end = (u2 + 32) >> 6;
    if (u == end) return;
    const int64_t round = increment > 0 ? 32 : 0;
    int64_t v = v1 * 1024 + (((u * 64) + round - u1) * increment >> 6);
    for (; u < end; ++u, v += increment) put(u, v >> 16);
  };
  if (std::abs(bx - ax) < std::abs(by - ay))
    step(ay, ax, by, bx, [&](int64_t y, int64_t x) { plot(x, y); });
  else if (bx != ax)
    step(ax, ay, bx, by, [&](int64_t x, int64_t y) { plot(x, y); });
}

}  // namespace

std::optional<QRect> Dc::DirectLineArea() const {
  if (m_penWidth > 1 || (m_penStyle != PenStyle::Solid && m_penStyle != PenStyle::InsideFrame)) return std::nullopt;
  // The modes the painter draws in plain source-over (ApplyMode).
  if (m_drawMode != DrawMode::Copy && m_drawMode != DrawMode::Black && m_drawMode != DrawMode::White)
    return std::nullopt;
  const HeldState& state = PainterState();
  if (!state.writable || !state.plain || !m_image->isDetached()) return std::nullopt;
  return QRect(state.area.left, state.area.top, state.area.Width(), state.area.Height());
}

bool Dc::DirectLine(int x1, int y1, int x2, int y2) {
  const std::optional<QRect> clip = DirectLineArea();
  if (!clip) return false;
  WriteLine(x1, y1, x2, y2, ModeColour(Resolve(m_penColour), m_drawMode).rgb() | 0xFF000000u, *clip);
  return true;
}

void Dc::WriteLine(int x1, int y1, int x2, int y2, uint32_t pixel, const QRect& clip) {
  auto* bits = m_image->bits();
  const qsizetype stride = m_image->bytesPerLine();
  const auto plot = [&](int64_t x, int64_t y) {
    if (x < clip.left() || x > clip.right() || y < clip.top() || y > clip.bottom()) return;
    reinterpret_cast<uint32_t*>(bits + y * stride)[x] = pixel;
  };
  // A line of no length is its one pixel.
  if (x1 == x2 && y1 == y2)
    plot(x1, y1);
  else
    StrokePixels(x1, y1, x2, y2, m_image->width(), m_image->height(), plot);
}

const Dc::HeldState& Dc::PainterState() const {
  if (m_held.known && m_hold) return m_held;
  m_held = {};
  if (IsValid()) {
    if (const std::optional<QRect> area = WritableArea(*m_painter, m_image, QRect(0, 0, Width(), Height()))) {
      m_held.writable = true;
      m_held.area = {area->left(), area->top(), area->left() + area->width(), area->top() + area->height()};
    }
    m_held.plain = m_painter->opacity() == 1.0 && !m_painter->testRenderHint(QPainter::Antialiasing);
  }
  m_held.known = true;
  return m_held;
}

std::optional<QRect> Dc::DirectArea(const QRect& wanted) const {
  const HeldState& state = PainterState();
  // The image may have been shared since: writing would part it from the painter's.
  if (!state.writable || !m_image->isDetached()) return std::nullopt;
  return wanted & QRect(state.area.left, state.area.top, state.area.Width(), state.area.Height());
}

bool Dc::MayShow(const Rect& rect) const {
  if (!IsValid()) return false;
  // A transformed painter may bring the rectangle onto the device.
  if (m_painter->combinedTransform().type() != QTransform::TxNone) return true;
  return rect.right > 0 && rect.bottom > 0 && rect.left < Width() && rect.top < Height();
}

bool Dc::WholeImageWritable() const {
  if (!m_image) return false;
  const QRect whole = m_image->rect();
  const std::optional<QRect> area = DirectArea(whole);
  return area && *area == whole;
}

bool Dc::DirectBlit(const Rect& dest, const QImage& source, const Rect& src, RasterOp op) {
  // Only an unscaled transfer of an opaque picture.
  if (op != SRCAND && op != SRCPAINT && op != SRCINVERT && op != NOTSRCCOPY) return false;
  if (source.format() != QImage::Format_RGB32 || dest.Width() != src.Width() || dest.Height() != src.Height())
    return false;
  const std::optional<QRect> direct = DirectArea(QRect(dest.left, dest.top, dest.Width(), dest.Height()));
  if (!direct) return false;
  const QRect area = *direct;
  if (area.isEmpty()) return true;
  const int sx = src.left + (area.left() - dest.left), sy = src.top + (area.top() - dest.top);
  if (!source.rect().contains(QRect(sx, sy, area.width(), area.height()))) return false;
  auto* bits = m_image->bits();
  const qsizetype stride = m_image->bytesPerLine();
  for (int row = 0; row < area.height(); ++row) {
    auto* d = reinterpret_cast<uint32_t*>(bits + (area.top() + row) * stride) + area.left();
    const auto* s = reinterpret_cast<const uint32_t*>(source.constScanLine(sy + row)) + sx;
    switch (op) {
      case SRCAND: CombineRow<SRCAND>(d, s, area.width()); break;
      case SRCPAINT: CombineRow<SRCPAINT>(d, s, area.width()); break;
      case SRCINVERT: CombineRow<SRCINVERT>(d, s, area.width()); break;
      default: CombineRow<NOTSRCCOPY>(d, s, area.width()); break;
    }
  }
  return true;
}

void Dc::Blit(const Rect& dest, const QImage& source, const Rect& src, RasterOp op) {
  if (!IsValid() || source.isNull() || dest.Width() == 0 || dest.Height() == 0 ||
      src.Width() <= 0 || src.Height() <= 0)
    return;
  if (DirectBlit(dest, source, src, op)) return;
  QImage part = source.copy(QRect(src.left, src.top, src.Width(), src.Height()));
  if (part.isNull()) return;
  // A negative destination size mirrors the picture, as it does on Windows.
  QRect target(dest.left, dest.top, dest.Width(), dest.Height());
  if (dest.Width() < 0 || dest.Height() < 0) {
    part = part.mirrored(dest.Width() < 0, dest.Height() < 0);
    target = target.normalized();
  }
  QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
  if (IsRaster()) {
    switch (op) {
      case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
      case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
      case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
      case NOTSRCCOPY: mode = QPainter::RasterOp_NotSource; break;
      default: break;
    }
    if (part.format() != QImage::Format_RGB32) part = part.convertToFormat(QImage::Format_RGB32);
  } else {
    // The page cannot be read back: white leaves the page alone under AND,
    // black under OR and XOR.
    part = part.convertToFormat(QImage::Format_ARGB32);
    if (op == NOTSRCCOPY) {
      part.invertPixels(QImage::InvertRgb);
    } else if (op == SRCAND || op == SRCPAINT || op == SRCINVERT) {
      const QRgb clear = op == SRCAND ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
      for (int row = 0; row < part.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(row));
        for (int col = 0; col < part.width(); ++col)
          if ((line[col] | 0xFF000000u) == clear) line[col] = 0;
      }
    }
    mode = QPainter::CompositionMode_SourceOver;
  }
  m_painter->save();
  m_painter->setCompositionMode(mode);
  m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  m_painter->drawImage(target, part);
  m_painter->restore();
}

}  // namespace Platform
