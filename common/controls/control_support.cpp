/*
 * Supplies the controls with fonts, colours, texts, pictures and a time source. Texts come from a
 * list of lookups, while icons and bitmaps come from maps that hold both registered pictures and
 * those drawn on first request. These stores and the replaceable time source are function-local
 * statics shared by all callers, with no locking of their own.
 */
#include "common/controls/control_support.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "common/controls/control_icons.h"
#include "common/utilities.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace Controls {

QFont MakeControlFont(const std::string& faceName, int height, int width, int weight, bool italics) {
  QFont font(Platform::Text::FromCp1252(faceName));
  font.setStyleHint(QFont::SansSerif);
  // A weight of 0 or less means normal, 400; the clamp keeps the rest within the 1 to 1000 that Qt
  // accepts.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight <= 0 ? 400 : weight, 1, 1000)));
  font.setItalic(italics);
  if (height > 0) {
    // The cell height of a font is about 1.15 times its pixel size; find the
    // pixel size that gives the asked height on this face.
    font.setPixelSize(height);
    // If 20 is asked and a pixel size of 20 gives a cell of 23, the size becomes 20 * 20 / 23 =
    // 17.4, rounded to 17.
    const int cell = QFontMetrics(font).height();
    if (cell > 0 && cell != height)
      font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(height) * height / cell))));
  }
  // This follows the height, since the average width depends on the pixel size. Asking 6 where the
  // average is 8 gives a stretch of 75 percent.
  if (width > 0) {
    const int average = QFontMetrics(font).averageCharWidth();
    if (average > 0) font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * width / average)), 1, 4000));
  }
  return font;
}

std::string ControlFileTitle(const QWidget& control, const char* format, int controlId) {
  const QWidget* parent = control.parentWidget();
  char title[512];
  // The format must take two strings and then an int, in that order. A title longer than 511
  // characters is cut.
  std::snprintf(title, sizeof title, format, parent ? parent->metaObject()->className() : "",
                control.metaObject()->className(), controlId);
  return title;
}

// Red is the low byte: 0xC08040 gives red 64, green 128 and blue 192. FromQColor reverses this and
// drops the alpha.
QColor ToQColor(ColourRef colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

ColourRef FromQColor(const QColor& colour) {
  return static_cast<ColourRef>(colour.red()) | static_cast<ColourRef>(colour.green()) << 8 |
         static_cast<ColourRef>(colour.blue()) << 16;
}

namespace {

// Newest last; each library that owns texts adds its own.
std::vector<StringLookup>& Lookups() {
  // Created on first use, so a library may add its lookup even during static initialisation.
  static std::vector<StringLookup> lookups;
  return lookups;
}

std::map<int, QIcon>& Icons() {
  static std::map<int, QIcon> icons;
  return icons;
}

// The built-in tool-button icons, drawn at 32 x 32.
QIcon DrawIcon(int id) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  switch (id) {
    case 30568:  // OK: a green tick
      pen.setColor(QColor(0, 140, 0));
      p.setPen(pen);
      p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 25), QPointF(26, 7)}));
      break;
    case 30509:  // Cancel: a red cross
      pen.setColor(QColor(200, 0, 0));
      p.setPen(pen);
      p.drawLine(8, 8, 24, 24);
      p.drawLine(24, 8, 8, 24);
      break;
    case 29400:  // Add: a plus
      pen.setColor(QColor(0, 0, 160));
      p.setPen(pen);
      p.drawLine(16, 6, 16, 26);
      p.drawLine(6, 16, 26, 16);
      break;
    case 29418:  // Remove: a minus
      pen.setColor(QColor(0, 0, 160));
      p.setPen(pen);
      p.drawLine(6, 16, 26, 16);
      break;
    case 30531: {  // Edit: a pencil
      p.setPen(QPen(Qt::black, 1.5));
      p.setBrush(QColor(230, 180, 40));
      QPainterPath pencil;
      pencil.moveTo(22, 4);
      pencil.lineTo(28, 10);
      pencil.lineTo(11, 27);
      pencil.lineTo(4, 28);
      pencil.lineTo(5, 21);
      pencil.closeSubpath();
      p.drawPath(pencil);
      break;
    }
    // Ids not drawn here go to the panel icons, whose null icon for an unknown id is handed on.
    default: return DrawPanelIcon(id);
  }
  p.end();
  return QIcon(picture);
}

std::function<double()>& Elapsed() {
  static std::function<double()> source;
  return source;
}

}  // namespace

void SetStringLookup(StringLookup lookup) {
  // AddStringLookup ignores an empty function, so passing nullptr just leaves the list empty.
  Lookups().clear();
  AddStringLookup(std::move(lookup));
}

void AddStringLookup(StringLookup lookup) {
  if (lookup) Lookups().push_back(std::move(lookup));
}

std::string LoadResourceString(int id) {
  const std::vector<StringLookup>& lookups = Lookups();
  // An empty text counts as no answer and the next older lookup is asked. A lookup must not add or
  // replace lookups while it runs, as that would invalidate these iterators.
  for (auto it = lookups.rbegin(); it != lookups.rend(); ++it)
    if (std::string text = (*it)(id); !text.empty()) return text;
  return {};
}

QIcon LoadResourceIcon(int id) {
  auto& icons = Icons();
  if (const auto it = icons.find(id); it != icons.end()) return it->second;
  QIcon icon = DrawIcon(id);
  // Null icons are not stored, so an unknown id is tried afresh on each call.
  if (!icon.isNull()) icons.emplace(id, icon);
  return icon;
}
// Replaces whatever the id had, drawn or registered; icons already handed out are separate values
// and stay as they were.
void RegisterIcon(int id, const QIcon& icon) { Icons()[id] = icon; }

namespace {
std::map<int, QImage>& Bitmaps() {
  static std::map<int, QImage> bitmaps;
  return bitmaps;
}
}  // namespace

QImage LoadResourceBitmap(int id) {
  const auto it = Bitmaps().find(id);
  if (it != Bitmaps().end()) return it->second;
  QImage drawn = DrawPanelBitmap(id);
  // As with the icons, only a real picture is kept.
  if (!drawn.isNull()) Bitmaps().emplace(id, drawn);
  return drawn;
}
void RegisterBitmap(int id, const QImage& image) { Bitmaps()[id] = image; }

bool DrawWindowBitmap(QPainter& painter, const QRect& target, const std::string& fileName, int id) {
  QImage image;
  if (!fileName.empty()) {
    const auto path = Platform::Fs::Resolve(Platform::Fs::FromBackslash(fileName));
    image.load(Platform::Fs::PathToQString(path));
  }
  // A missing name or a failed load leaves the image null, and the resource is tried next; id 0
  // means there is none to fall back on.
  if (image.isNull() && id != 0) image = LoadResourceBitmap(id);
  if (image.isNull()) return false;
  painter.drawImage(target, image);
  return true;
}

// The source is checked at every call, so replacing or clearing it takes effect at once. Times
// taken from different sources should not be subtracted from each other.
double ElapsedSeconds() { return Elapsed() ? Elapsed()() : GetElapsedSeconds(); }
void SetElapsedSource(std::function<double()> source) { Elapsed() = std::move(source); }

}  // namespace Controls
