/*
 * Draws own-ship, target, circle and square symbols on a screen, and prints boat and target
 * symbols onto the chart. A figure starts as points around the vessel's position with y up, is
 * turned by the heading, and only then becomes device or raster pixels. The boat's outline and
 * fill live in one shared object that ReadBoatOutline fills and the boat calls read, so a new file
 * shows from the next drawing on. Screen polygons pass through DrawShape, which copies a kept
 * image where the painter allows it and draws directly otherwise. Printing hands its points to the
 * chart's area and line calls instead.
 */
#include "oravel/symbols/vessel_symbols.h"

#include <QBrush>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QPolygon>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "oravel/draw_target.h"
#include "oravel/file_set.h"
#include "oravel/oravel.h"
#include "platform/errors.h"
#include "platform/fs.h"

namespace Oravel::Symbols {

namespace {

constexpr float kDegreesToRadians = 0.017453294f;
// Colour words hold red in the lowest byte, as ColourOf unpacks them, so this is red 255, green
// 255, blue 0.
constexpr uint32_t kYellow = 0x00FFFF;

// Truncates toward zero, keeping absurd values (a huge outline, a tiny
// scale) within reach of the drawing arithmetic.
int Truncate(float v) {
  // std::clamp lets a NaN through, and converting a NaN to int is undefined, so the test has to
  // come first. Infinities become 0 too, not the limit.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v, -1.0e7f, 1.0e7f));
}

// Rounds to the nearest whole number with halves going away from zero: 2.5 gives 3 and -2.5 gives
// -3. Mirrored points therefore stay mirrored after rounding. NaN and infinity give 0.
int RoundAway(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -1.0e9f, 1.0e9f)));
}

const char* SkipSpace(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
    ++p;
  return p;
}

// A "%f" field: optional blanks, optional sign, a number; finite only.
const char* ReadFloat(const char* p, const char* end, float& value) {
  p = SkipSpace(p, end);
  bool negative = false;
  // std::from_chars takes no leading plus, so the sign is read here. A second sign is refused,
  // because from_chars would accept "-5" after a plus already consumed.
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
    if (p < end && (*p == '+' || *p == '-')) return nullptr;
  }
  // The general format also accepts "inf" and "nan", which the finite test turns away. A number
  // out of float range arrives as an error code.
  auto [next, ec] = std::from_chars(p, end, value, std::chars_format::general);
  if (ec != std::errc() || !std::isfinite(value)) return nullptr;
  if (negative) value = -value;
  return next;
}

// The comma must follow the first number directly, while blanks after it are skipped and text
// after the second number is ignored: "12.5, -3 bow" gives (12.5, -3). The point is written only
// once both numbers have been read.
bool ReadPointPiece(const std::string& piece, OutlinePoint& point) {
  const char* p = piece.data();
  const char* end = p + piece.size();
  float x = 0, y = 0;
  p = ReadFloat(p, end, x);
  if (!p || p >= end || *p != ',') return false;
  p = ReadFloat(p + 1, end, y);
  if (!p) return false;
  point = {x, y};
  return true;
}

// A "%d" field at the start of a line.
bool ReadWhole(const std::string& line, long long& value) {
  const char* p = SkipSpace(line.data(), line.data() + line.size());
  const char* end = line.data() + line.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // Parsing stops at the first character that is not a digit, so "2 hatched" reads as 2. A line
  // with no number fails.
  auto [next, ec] = std::from_chars(p, end, value);
  if (ec != std::errc()) return false;
  if (negative) value = -value;
  return true;
}

// The painter of a screen drawing target, with the state it had kept.
class ScreenPainter {
 public:
  // Borrows the target's painter if it is already active, otherwise opens one of its own on the
  // device. With neither, or if begin fails, the object tests false and must not be used further,
  // since the other methods dereference the painter unchecked.
  explicit ScreenPainter(OravelDc* dc) {
    if (!dc) return;
    if (dc->painter && dc->painter->isActive()) {
      m_painter = dc->painter;
    } else if (dc->device) {
      m_own = std::make_unique<QPainter>();
      if (!m_own->begin(dc->device)) {
        m_own.reset();
        return;
      }
      m_painter = m_own.get();
    }
    // The symbols change the brush alone: it goes back as it was, without
    // the cost of saving the painter's whole state for every symbol.
    if (m_painter) m_brush = m_painter->brush();
  }
  ~ScreenPainter() {
    // The brush goes back before an own painter is ended, because a painter accepts state changes
    // only while active. A borrowed painter is left running for its owner.
    if (m_painter) m_painter->setBrush(m_brush);
    if (m_own) m_own->end();
  }
  ScreenPainter(const ScreenPainter&) = delete;
  ScreenPainter& operator=(const ScreenPainter&) = delete;
  QPainter* operator->() const { return m_painter; }
  explicit operator bool() const { return m_painter != nullptr; }

  // Hundredths of an inch, y up, around the position, to device pixels.
  void SetPosition(const OravelDisplayPoint* point) {
    // A null point means the origin. The resolution is read here as well, so this has to run
    // before Device, Polygon or Cross.
    m_x = point ? point->x : 0;
    m_y = point ? point->y : 0;
    const QPaintDevice* device = m_painter->device();
    m_dpiX = device && device->logicalDpiX() > 0 ? device->logicalDpiX() : 96;
    m_dpiY = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
  }
  // The y offset is subtracted because device rows grow downwards. At 96 dots per inch, (8, 8)
  // becomes 7.68 rounded to 8, giving 8 pixels right of the position and 8 above it.
  QPoint Device(int x, int y) const {
    return {m_x + static_cast<int>(std::lround(x * m_dpiX / 100.0)),
            m_y - static_cast<int>(std::lround(y * m_dpiY / 100.0))};
  }
  QPolygon Polygon(const std::vector<SymbolPoint>& points) const {
    QPolygon polygon;
    for (const SymbolPoint& p : points) polygon << Device(p.x, p.y);
    return polygon;
  }
  // Marks the position itself and is not turned with the heading. It leaves the painter with no
  // brush, so a figure's fill must be drawn before it.
  void Cross() {
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawLine(Device(-1, 0), Device(2, 0));
    m_painter->drawLine(Device(0, -1), Device(0, 2));
  }

 private:
  QPainter* m_painter = nullptr;
  std::unique_ptr<QPainter> m_own;
  QBrush m_brush;
  int m_x = 0, m_y = 0, m_dpiX = 96, m_dpiY = 96;
};

QColor ColourOf(uint32_t colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// A colour of 0 means yellow here, so a caller cannot get a pure black fill by passing 0.
QBrush SolidBrush(int32_t colour) {
  return QBrush(ColourOf(colour == 0 ? kYellow : static_cast<uint32_t>(colour)));
}

QBrush FillBrush(const BoatFill& fill) {
  static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                           Qt::FDiagPattern, Qt::BDiagPattern,
                                           Qt::CrossPattern, Qt::DiagCrossPattern};
  switch (fill.style) {
    case kFillHollow: return QBrush(Qt::NoBrush);
    // The clamp keeps the index inside the six patterns, whatever the hatch field holds.
    case kFillHatched: return QBrush(ColourOf(fill.colour), hatches[std::clamp(fill.hatch, 0, 5)]);
    default: return QBrush(ColourOf(fill.colour));
  }
}

std::vector<SymbolPoint> Rotated(const std::vector<SymbolPoint>& shape, float heading) {
  std::vector<SymbolPoint> out;
  out.reserve(shape.size());
  for (const SymbolPoint& p : shape) out.push_back(RotateForScreen(p, heading));
  return out;
}

// A traffic picture draws the same few shapes in the same colours again and
// again (a thousand targets on every redraw): each is drawn once into an image
// and then copied. The shapes are not antialiased, so every pixel of the image
// is either the shape's or clear, and the copy is exactly the drawing.
class KeptShapes {
 public:
  struct Kept {
    QImage image;
    QPoint offset;  // of the image's top left from the symbol's position
  };
  static constexpr std::size_t kMaxShapes = 2048;

  // Nothing when the painter draws in a way a copy would not repeat.
  static bool Suits(const QPainter& painter, const QBrush& brush) {
    // The kept image is rendered untransformed and without smoothing, so a painter with either
    // would give a different result. Hatched brushes are excluded because their pattern is
    // anchored to the painter's brush origin and would shift with a copied image.
    return painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           !painter.testRenderHint(QPainter::Antialiasing) &&
           painter.worldTransform().type() == QTransform::TxNone &&
           (brush.style() == Qt::SolidPattern || brush.style() == Qt::NoBrush) &&
           painter.pen().style() == Qt::SolidLine && painter.pen().brush().style() == Qt::SolidPattern &&
           painter.device() && painter.device()->devType() == QInternal::Image;
  }

  // Returns the image for this figure, drawing it on first use, or null if it is too large or
  // cannot be allocated; the caller then draws directly. The pointer stays good while other shapes
  // are added, but Clear ends it, and a later Find may call Clear. Use it at once and do not store
  // it.
  const Kept* Find(QPainter& painter, const QPolygon& polygon, const QPolygon& cross,
                   const QBrush& brush) {
    std::string key;
    auto add = [&key](int v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    // The key is made of raw integers: brush, pen, then points. The points are already in device
    // pixels, so resolution and heading are covered by them and need no entries of their own.
    add(static_cast<int>(brush.style()));
    add(static_cast<int>(brush.color().rgba()));
    add(static_cast<int>(painter.pen().color().rgba()));
    add(painter.pen().width());
    add(painter.pen().isCosmetic() ? 1 : 0);
    for (const QPoint& p : polygon) add(p.x()), add(p.y());
    // Separates the two point lists, so that a polygon's last points cannot be taken for the
    // cross's first.
    add(0x7FFFFFFF);
    for (const QPoint& p : cross) add(p.x()), add(p.y());
    auto found = m_shapes.find(key);
    if (found != m_shapes.end()) return &found->second;

    // Room for the pen all round the figure and the cross.
    const int margin = std::max(2, painter.pen().width() + 2);
    // A square spanning -8 to 8 pixels with a pen of width 1 gets a margin of 3, so the box runs
    // from -11 to 11. That makes an image of 23 by 23 pixels with offset (-11, -11).
    const QRect box = (polygon.boundingRect() | cross.boundingRect()).adjusted(-margin, -margin, margin, margin);
    // A shape too large to keep (a hull at a close zoom) is drawn afresh;
    // the others are kept until their count or their pixels reach the
    // limit, when all go and the next drawings keep theirs anew.
    const int64_t pixels = static_cast<int64_t>(box.width()) * box.height();
    if (pixels > kMaxKeptShapePixels) return nullptr;
    // Clearing must come before the new image is counted and stored, or the new entry would be
    // dropped with the rest.
    if (m_shapes.size() >= kMaxShapes || m_pixels + pixels > kMaxKeptShapesPixels) Clear();
    Kept kept;
    kept.offset = box.topLeft();
    kept.image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (kept.image.isNull()) return nullptr;
    kept.image.fill(Qt::transparent);
    {
      // The translation moves the box's top left to pixel (0, 0), since the points are relative to
      // the symbol's position and may be negative. The inner scope ends this painter before the
      // image is moved into the map.
      QPainter shape(&kept.image);
      shape.setPen(painter.pen());
      shape.translate(-kept.offset);
      shape.setBrush(brush);
      shape.drawPolygon(polygon);
      shape.setBrush(Qt::NoBrush);
      shape.drawLine(cross[0], cross[1]);
      shape.drawLine(cross[2], cross[3]);
    }
    m_pixels += pixels;
    // An unordered_map keeps its elements in place when it rehashes, so the address returned
    // survives later insertions.
    return &m_shapes.emplace(std::move(key), std::move(kept)).first->second;
  }

  int64_t Pixels() const { return m_pixels; }
  void Clear() {
    m_shapes.clear();
    m_pixels = 0;
  }

 private:
  std::unordered_map<std::string, Kept> m_shapes;
  int64_t m_pixels = 0;  // of every kept image together
};

KeptShapes& TheKeptShapes() {
  static KeptShapes shapes;
  return shapes;
}

}  // namespace

int64_t KeptShapePixels() { return TheKeptShapes().Pixels(); }
void ClearKeptShapes() { TheKeptShapes().Clear(); }

namespace {

// 1 once the shape is drawn (the painter's state goes back as it leaves),
// 0 when there is nothing to draw on.
int32_t DrawShape(OravelDc* dc, const OravelDisplayPoint* point,
                  const std::vector<SymbolPoint>& shape, const QBrush& brush) {
  ScreenPainter painter(dc);
  if (!painter) return 0;
  painter.SetPosition(point);
  if (KeptShapes::Suits(*painter.operator->(), brush)) {
    // Shapes and cross relative to the position, so one image serves everywhere.
    const OravelDisplayPoint origin{0, 0};
    painter.SetPosition(&origin);
    const QPolygon polygon = painter.Polygon(shape);
    const QPolygon cross{painter.Device(-1, 0), painter.Device(2, 0), painter.Device(0, -1),
                         painter.Device(0, 2)};
    if (const KeptShapes::Kept* kept = TheKeptShapes().Find(*painter.operator->(), polygon, cross, brush)) {
      const QPoint at(point ? point->x : 0, point ? point->y : 0);
      painter->drawImage(at + kept->offset, kept->image);
      return 1;
    }
    // Find returned nothing, so the real position is put back; without this the direct drawing
    // below would land at the device's origin.
    painter.SetPosition(point);
  }
  painter->setBrush(brush);
  painter->drawPolygon(painter.Polygon(shape));
  painter.Cross();
  return 1;
}

// All four limits start at 0, so the box always takes in the vessel's position as well as the
// points. An outline lying wholly to one side of the position measures wider than its own points.
struct Extent {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  void Add(const SymbolPoint& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  int Width() const { return maxX - minX; }
  int Height() const { return maxY - minY; }
};

}  // namespace

BoatSymbol& TheBoatSymbol() {
  static BoatSymbol symbol;
  return symbol;
}

// Line one is the colour, line two the style and line three the hatch, each judged on its own. A
// missing, unreadable or out-of-range line leaves that field as it was and does not stop the later
// ones.
void ApplyBoatFill(const std::vector<std::string>& lines, BoatFill& fill) {
  long long value = 0;
  if (lines.size() > 0 && ReadWhole(lines[0], value) && value >= 0 && value <= 0xFFFFFFFFLL)
    fill.colour = static_cast<uint32_t>(value);
  if (lines.size() > 1 && ReadWhole(lines[1], value) &&
      (value == kFillSolid || value == kFillHollow || value == kFillHatched))
    fill.style = static_cast<int>(value);
  if (lines.size() > 2 && ReadWhole(lines[2], value) && value >= 0 && value <= 5)
    fill.hatch = static_cast<int>(value);
}

// Bow towards positive y: 8 units wide and 22 long, with the position 12 units ahead of the stern.
// On screen a unit is a hundredth of an inch; PrintedBoatShape scales it to raster pixels.
const std::vector<SymbolPoint>& BuiltInBoat() {
  static const std::vector<SymbolPoint> shape{{-4, -12}, {-4, 0}, {0, 10}, {4, 0}, {4, -12}};
  return shape;
}

const std::vector<SymbolPoint>& TargetTriangle() {
  static const std::vector<SymbolPoint> shape{{-6, -10}, {0, 10}, {6, -10}};
  return shape;
}

// Converts pixels per nautical mile to pixels per metre; the factor is 1/1852, so 1852 pixels per
// mile give about 1.
float PixelsPerMetre(int plan) {
  return static_cast<float>(GetPixelsPerNM(static_cast<int16_t>(plan)) * 0.0005399568);
}

std::vector<SymbolPoint> ScreenBoatShape(const std::vector<OutlinePoint>& outline, float k,
                                         float scale) {
  // Written as a negation so that a NaN scale is refused along with zero and negative ones before
  // the division below.
  if (outline.empty() || !(scale > 0)) return BuiltInBoat();
  std::vector<SymbolPoint> shape;
  Extent extent;
  for (const OutlinePoint& p : outline) {
    shape.push_back({Truncate(k * p.x / scale), Truncate(k * p.y / scale)});
    extent.Add(shape.back());
  }
  // Under 4 units wide or 16 high the real outline would be too small to make out, so the built-in
  // boat stands in. The test runs on the unturned shape, so a change of heading cannot switch
  // between the two.
  if (extent.Width() >= 4 && extent.Height() >= 16) return shape;
  return BuiltInBoat();
}

std::vector<SymbolPoint> AisShape(int toBow, int toStern, int toPort, int toStarboard, float k,
                                  float scale) {
  if (!(scale > 0)) return TargetTriangle();
  const int beam = toPort + toStarboard;
  const int length = toBow + toStern;
  const float f = k / scale;
  // Catches ships too small at this scale as well as those whose dimensions are all zero. With a
  // beam of 20, a length of 100 and f at 0.05, the beam comes to about 1 unit, so the triangle is
  // drawn.
  if (Truncate(beam * f) < 2 || Truncate(length * f) < 4) return TargetTriangle();
  // Half the beam sets both the bow's taper and its centre line. For 80 to bow, 20 to stern, 5 to
  // port and 15 to starboard it is 10: the sides run from y -20 to 70 at x -5 and 15, and the bow
  // tip is at (5, 80), midway between them.
  const int half = beam / 2;
  auto at = [&](int x, int y) { return SymbolPoint{Truncate(x * f), Truncate(y * f)}; };
  return {at(-toPort, -toStern), at(-toPort, toBow - half), at(half - toPort, toBow),
          at(toStarboard, toBow - half), at(toStarboard, -toStern)};
}

// Unlike on screen, the scale does not touch the outline, which is sized by k alone; it only
// enlarges the built-in boat.
std::vector<SymbolPoint> PrintedBoatShape(const std::vector<OutlinePoint>& outline, float k,
                                          float scale, int halfWidth, int halfHeight) {
  if (!outline.empty()) {
    std::vector<SymbolPoint> shape;
    Extent extent;
    for (const OutlinePoint& p : outline) {
      shape.push_back({Truncate(k * p.x), Truncate(k * p.y)});
      extent.Add(shape.back());
    }
    // The hull must outgrow the position cross to be worth printing. With half sizes of 15 and 20
    // it needs at least 30 by 60 pixels.
    if (extent.Width() >= 2 * halfWidth && extent.Height() >= 3 * halfHeight) return shape;
  }
  std::vector<SymbolPoint> shape;
  for (const SymbolPoint& p : BuiltInBoat())
    shape.push_back({Truncate(p.x * scale), Truncate(p.y * scale)});
  return shape;
}

// Turns clockwise from up with y still pointing up: at heading 90 the bow point (0, 10) becomes
// (10, 0), to the right.
SymbolPoint RotateForScreen(SymbolPoint p, float heading) {
  const float angle = heading * kDegreesToRadians;
  const float c = std::cos(angle), s = std::sin(angle);
  return {RoundAway(p.x * c + p.y * s), RoundAway(-p.x * s + p.y * c)};
}

// Around (100, 200), the point (0, 10) lands at (100, 190) for heading 0 and at (110, 200) for
// heading 90.
SymbolPoint RotateOntoRaster(SymbolPoint p, float heading, int x, int y) {
  // The screen's turn with y pointing down: the same symbol, not its mirror image.
  const float angle = heading * kDegreesToRadians;
  const float c = std::cos(angle), s = std::sin(angle);
  return {x + RoundAway(p.x * c + p.y * s), y + RoundAway(p.x * s - p.y * c)};
}

}  // namespace Oravel::Symbols

using namespace Oravel::Symbols;

// Loads the outline from the ".csv" file and the fill from the ".cfg" file into the shared boat
// symbol. The two are independent: failing to read one does not keep the other from being applied.
// A null folder or name counts as empty text.
extern "C" ORAVEL_API void ReadBoatOutline(const char* folder, const char* name) {
  const std::string base = std::string(folder ? folder : "") + (name ? name : "");
  BoatSymbol& symbol = TheBoatSymbol();
  {
    QFile file(QString::fromStdString(Oravel::ChartFilePath(base + ".csv").string()));
    if (file.open(QIODevice::ReadOnly)) {
      // Each line, read in pieces of at most 39 characters, that reads as two
      // numbers "x,y" is a point; at most 60.
      std::vector<OutlinePoint> points;
      char piece[40];
      while (points.size() < static_cast<size_t>(kMaxOutlinePoints)) {
        // A line longer than 39 characters comes back in several pieces, and each is tried as a
        // point of its own. Pieces that do not parse, such as headings, are skipped without
        // counting towards the limit.
        const qint64 got = file.readLine(piece, sizeof piece);  // up to 39 characters
        if (got <= 0) break;
        OutlinePoint point;
        if (ReadPointPiece(std::string(piece, static_cast<size_t>(got)), point))
          points.push_back(point);
      }
      // The old outline is replaced only when at least one point was read, so a missing or
      // unusable file does not wipe the boat already loaded.
      if (!points.empty()) symbol.outline = std::move(points);
    }
  }
  try {
    ApplyBoatFill(Platform::Fs::ReadLines(Oravel::ChartFilePath(base + ".cfg")), symbol.fill);
  } catch (const std::exception&) {
    // No fill file: the fill stays.
  }
}

extern "C" ORAVEL_API int32_t DrawBoat(OravelDc* dc, const OravelDisplayPoint* point,
                                       float heading, int16_t plan, float scale) {
  const BoatSymbol& symbol = TheBoatSymbol();
  const std::vector<SymbolPoint> shape =
      ScreenBoatShape(symbol.outline, PixelsPerMetre(plan), scale);
  return DrawShape(dc, point, Rotated(shape, heading), FillBrush(symbol.fill));
}

extern "C" ORAVEL_API int32_t DrawTarget(OravelDc* dc, const OravelDisplayPoint* point,
                                         float heading, int32_t colour) {
  return DrawShape(dc, point, Rotated(TargetTriangle(), heading), SolidBrush(colour));
}

extern "C" ORAVEL_API int32_t DrawAisTarget(OravelDc* dc, const OravelDisplayPoint* point,
                                            float heading, int16_t toBow, int16_t toStern,
                                         int16_t toPort, int16_t toStarboard, int32_t colour,
                                         int16_t plan, float scale) {
  const std::vector<SymbolPoint> shape =
      AisShape(toBow, toStern, toPort, toStarboard, PixelsPerMetre(plan), scale);
  return DrawShape(dc, point, Rotated(shape, heading), SolidBrush(colour));
}

extern "C" ORAVEL_API int32_t DrawCircle(OravelDc* dc, const OravelDisplayPoint* point,
                                         int32_t colour) {
  ScreenPainter painter(dc);
  if (!painter) return 0;
  painter.SetPosition(point);
  painter->setBrush(SolidBrush(colour));
  const QPoint topLeft = painter.Device(-8, 8), bottomRight = painter.Device(8, -8);
  // A QRect made from two corners includes the second one, so it is pulled in by a pixel. At 96
  // dots per inch the corners (-8, -8) and (8, 8) then give a circle 16 pixels across, not 17.
  painter->drawEllipse(QRect(topLeft, bottomRight - QPoint(1, 1)));
  painter.Cross();
  return 1;
}

extern "C" ORAVEL_API int32_t DrawSquare(OravelDc* dc, const OravelDisplayPoint* point,
                                         int32_t colour) {
  return DrawShape(dc, point, {{-8, -8}, {-8, 8}, {8, 8}, {8, -8}}, SolidBrush(colour));
}

// Fills the turned hull first and then prints an upright cross over it, so the position stays
// visible. The result is that of the last line alone; the area's and first line's results are
// dropped.
extern "C" ORAVEL_API int32_t PrintChartBoat(int32_t x, int32_t y, float heading, int16_t plan,
                                             float scale, int32_t colour, int32_t halfWidth,
                                          int32_t halfHeight) {
  const std::vector<SymbolPoint> shape = PrintedBoatShape(
      TheBoatSymbol().outline, PixelsPerMetre(plan), scale, halfWidth, halfHeight);
  std::vector<OravelChartPixelPoint> points;
  for (const SymbolPoint& p : shape) {
    const SymbolPoint q = RotateOntoRaster(p, heading, x, y);
    points.push_back({q.x, q.y});
  }
  // In the OverlayStyle bits, 0x180 is kBlackOutline with kPenThin, and the 0x1100 of the cross is
  // kLineSolid with kPenThin.
  PrintBoundaryAreaOnChart(0x180, 0, static_cast<int16_t>(points.size()), points.data(), colour);
  PrintLineOnChart(0x1100, x - halfWidth, y, x + halfWidth, y, 0);
  return PrintLineOnChart(0x1100, x, y - halfHeight, x, y + halfHeight, 0);
}

extern "C" ORAVEL_API int32_t PrintChartTarget(int32_t x, int32_t y, float heading,
                                               int32_t colour, int32_t halfWidth,
                                               int32_t halfHeight) {
  // One and a half times the half width in whole numbers: 10 gives 15, and 5 gives 7 because the
  // half is cut first. The triangle is thus wider than the cross and three times as high, keeping
  // the cross near its middle.
  const int across = halfWidth / 2 + halfWidth;
  const std::vector<SymbolPoint> shape{
      {-across, -3 * halfHeight}, {0, 3 * halfHeight}, {across, -3 * halfHeight}};
  std::vector<OravelChartPixelPoint> points;
  for (const SymbolPoint& p : shape) {
    const SymbolPoint q = RotateOntoRaster(p, heading, x, y);
    points.push_back({q.x, q.y});
  }
  PrintBoundaryAreaOnChart(0x180, 0, 3, points.data(), colour);
  PrintLineOnChart(0x1100, x - halfWidth, y, x + halfWidth, y, 0);
  return PrintLineOnChart(0x1100, x, y - halfHeight, x, y + halfHeight, 0);
}
