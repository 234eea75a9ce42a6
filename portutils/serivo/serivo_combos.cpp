/*
 * Fills the setting boxes so that an item's position stands for its value, which lets the Select
 * and Value methods in the header work by index arithmetic. The order of the items is therefore a
 * rule: moving one changes the value read back. The baud box differs, as it searches kRates and
 * reads the rate from the item's text.
 */
#include "portutils/serivo/serivo_combos.h"

#include <QKeyEvent>
#include <QPainter>

#include "common/controls/control_support.h"

namespace {

// The two 16 x 16 pictures of an off/on box: a grey and a green lamp, drawn
// here unless the program registered bitmaps of its own.
QIcon Lamp(int bitmapId, int index) {
  const QImage strip = Controls::LoadResourceBitmap(bitmapId);
  // The pictures lie side by side, so index 1 copies columns 16 to 31. A strip narrower than 32
  // cannot hold both, and the lamp is drawn.
  if (!strip.isNull() && strip.width() >= 32) return QIcon(QPixmap::fromImage(strip.copy(index * 16, 0, 16, 16)));
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(index == 0 ? QColor(150, 150, 150) : QColor(0, 170, 0));
  painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
  return QIcon(picture);
}

}  // namespace

CStatusComboEx::CStatusComboEx(QWidget* parent, int bitmapId) : QComboBox(parent) {
  addItem(Lamp(bitmapId, 0), "Off");
  addItem(Lamp(bitmapId, 1), "On");
}

CBaudRateCombo::CBaudRateCombo(QWidget* parent) : QComboBox(parent) {
  for (int rate : kRates) addItem(QString::number(rate));
}

void CBaudRateCombo::Select(int baud) {
  // An unknown rate leaves index 0, so the box shows 300; 9600 is found at index 4.
  int index = 0;
  for (int i = 0; i < count(); ++i)
    if (kRates[i] == baud) index = i;
  setCurrentIndex(index);
}

int CBaudRateCombo::Value() const { return itemText(currentIndex()).toInt(); }

CDataBitsCombo::CDataBitsCombo(QWidget* parent) : QComboBox(parent) {
  for (const char* text : {"5", "6", "7", "8"}) addItem(text);
}

CParityCombo::CParityCombo(QWidget* parent) : QComboBox(parent) {
  for (const char* text : {"NONE", "ODD", "EVEN", "MARK", "SPACE"}) addItem(text);
}

CStopBitsCombo::CStopBitsCombo(QWidget* parent) : QComboBox(parent) {
  for (const char* text : {"1", "2"}) addItem(text);
}

CTermCharCombo::CTermCharCombo(QWidget* parent) : QComboBox(parent) {
  static constexpr const char* kNames[33] = {
      "NULL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BELL", "BS",  "TAB", "LF",
      "VT",   "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2",  "DC3", "DC4", "NAK",
      "SYN",  "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",   "RS",  "US",  "Space"};
  for (int code = 0; code <= 126; ++code)
    addItem(code <= 32 ? QString::fromLatin1(kNames[code]) : QString(QChar(code)));
}

void CTermCharCombo::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() == 1 && text[0].unicode() <= 126) {
    const int code = text[0].unicode();
    if (code != currentIndex()) {
      setCurrentIndex(code);
      // Qt does not emit activated for setCurrentIndex, so it is sent here to make typing count as
      // a user's choice.
      emit activated(code);
    }
    return;
  }
  // Keys without text, such as the arrows, keep their usual behaviour.
  QComboBox::keyPressEvent(event);
}
