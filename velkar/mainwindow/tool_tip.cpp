/*
 * Shows one small tip at a time in a picture box that the caller lends through Attach.
 * StatusBarKind and PositionKind turn a pointer position or a label into a kind number, and
 * ShowToolTip turns that number into text, size, place and painting. The box, the info line and
 * the kind on show are kept in one shared state. Attach has to come first, as nothing is painted
 * without a box, and Detach is needed before the borrowed widgets are destroyed.
 */
#include "velkar/mainwindow/tool_tip.h"

#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <algorithm>

#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/foundation/ui/picture_box.h"

namespace ToolTips {
namespace {

struct ModuleState {
  Common::PictureBox* box = nullptr;
  QWidget* infoLine = nullptr;
  // The kind now on show; 0 means none.
  int16_t shown = 0;
};
ModuleState& M() {
  static ModuleState s;
  return s;
}

QColor TipBack() { return QPalette().color(QPalette::ToolTipBase); }
// The colour, not to be confused with TipText(kind) below, which gives the words.
QColor TipText() { return QPalette().color(QPalette::ToolTipText); }

}  // namespace

std::string TipText(int16_t kind) {
  switch (kind) {
    case 1: return "Position is referenced to\r\nthe local chart datum";
    case 2: return "Depth Units";
    case 3: return "System Time";
    case 4: return "System Date";
    case 5: return "UTC Time from GPS";
    case 6: return "UTC Date from GPS";
    case 8: return "Position is referenced to\r\nWgs84 datum";
    default: return "";
  }
}

// Hides the box so that it agrees with shown = 0.
void Attach(Common::PictureBox* box, QWidget* infoLine) {
  M().box = box;
  M().infoLine = infoLine;
  M().shown = 0;
  if (box) box->hide();
}

void Detach() { M() = ModuleState{}; }

Common::PictureBox* Box() { return M().box; }

// Forgets the kind without hiding the box, so the next ShowToolTip of the same kind paints again.
void Reset() { M().shown = 0; }

int16_t ShownToolTip() { return M().shown; }

void InitToolTips() {
  if (!M().box) return;
  M().box->SetForeColor(TipText());
}

// Gives the pointer in the coordinates of the box's parent, which is what setGeometry expects.
QPoint PointerInClient() {
  QWidget* client = M().box ? M().box->parentWidget() : nullptr;
  return client ? client->mapFromGlobal(QCursor::pos()) : QCursor::pos();
}

// The widest line and the sum of the line heights, each plus 3 pixels for border and margin: two
// lines of height 13, the longer 100 wide, give 103 x 29.
QSize TipBoxSize(const QString& text) {
  const QFontMetrics fm(M().box ? M().box->font() : QFont());
  const QStringList lines = text.split("\r\n");
  int width = 0;
  for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
  const double height = static_cast<double>(fm.height()) * static_cast<double>(lines.size());
  return QSize(Vb::CInt(width + 3), Vb::CInt(height + 3));
}

void PaintTip(const QString& text, QPoint at, QSize size) {
  Common::PictureBox* box = M().box;
  if (!box) return;
  box->setGeometry(QRect(at, size));
  box->raise();
  QImage& image = box->Image();
  QPainter p(&image);
  p.fillRect(image.rect(), TipBack());
  p.setPen(box->ForeColor().isValid() ? box->ForeColor() : TipText());
  // A one pixel pen draws one past the given width and height, hence the - 1.
  p.drawRect(0, 0, size.width() - 1, size.height() - 1);
  p.setFont(box->font());
  const QFontMetrics fm(box->font());
  int y = 1;
  for (const QString& line : text.split("\r\n")) {
    // drawText takes the baseline, so the ascent is added to the top of the line.
    p.drawText(1, y + fm.ascent(), line);
    y += fm.height();
  }
  // The painter must let go of the image before the box shows it.
  p.end();
  box->show();
  box->Refresh();
}

void HideBox() {
  if (M().box) M().box->hide();
}

// A kind already on show returns early, so the tip stays put while the pointer moves within the
// same area.
void ShowToolTip(int16_t kind) {
  ModuleState& m = M();
  if (kind == 0) {
    if (m.shown != 0) HideBox();
    m.shown = 0;
    return;
  }
  if (kind == m.shown) return;
  const QString text = Platform::Text::FromCp1252(TipText(kind));
  const QSize size = TipBoxSize(text);
  const QPoint p = PointerInClient();
  const int w = size.width(), h = size.height();
  int x = 0, y = 0;
  if (kind == 1) {
    x = std::max(3, p.x() - 3);
    // Keeps the tip clear of the edges: with h = 29 and the pointer at 200,100 it goes to 197,71,
    // and near the top y is never below 32.
    y = std::max(h + 3, p.y() - h);
  } else {
    x = Vb::CInt(p.x() - w / 2.0);
    const int infoTop = m.infoLine ? m.infoLine->y() : p.y();
    y = std::min(p.y() - h, infoTop - h);
  }
  PaintTip(text, QPoint(x, y), size);
  m.shown = kind;
}

// A '*' at the end of the caption marks a Wgs84 position.
int16_t PositionKind(const std::string& labelCaption, bool forceWgs84) {
  if (forceWgs84) return 8;
  return !labelCaption.empty() && labelCaption.back() == '*' ? 8 : 1;
}

int16_t StatusBarKind(int x, const int* lefts, const int* widths, int panelCount,
                      bool buttonHeld) {
  static constexpr int16_t kinds[] = {0, 0, 5, 6, 2, 3, 4};
  if (buttonHeld) return 0;
  // Panels count from 1 and the arrays from 0; panel 1 has no tip. Both edges are excluded: with
  // panel 2 at left 100 and 80 wide, x = 150 gives kind 5 and x = 100 gives 0.
  for (int panel = 2; panel <= std::min(panelCount, 6); ++panel) {
    const int left = lefts[panel - 1], width = widths[panel - 1];
    if (left < x && x < left + width) return kinds[panel];
  }
  return 0;
}

}  // namespace ToolTips
