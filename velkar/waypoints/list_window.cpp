/*
 * Connects a list box to its canvas and scroll bar and turns mouse and key events into a selected
 * row. Bind stores the pointer position and calls the window's own callback, which is expected to
 * pass its list to Mouse or KeyDown; these move the highlight first and then call the window's
 * take function.
 */
#include "velkar/waypoints/list_window.h"

#include <QFontMetrics>
#include <QPoint>
#include <QScrollBar>

#include <algorithm>

#include "platform/errors.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/foundation/ui/picture_box.h"

namespace ListWindow {

namespace {

QPoint& Pointer() {  // of the last mouse event on any list
  static QPoint at;
  return at;
}

bool IsNavigationKey(int key) { return key == 36 || key == 35 || key == 33 || key == 34 || key == 38 || key == 40; }

}  // namespace

// Rows count from 1, so the row 0 that SelectRowAbove can produce gives 0, the number of a free
// slot.
int16_t RowNumber(const Common::cListBox& list, int row) {
  if (row < 1 || row > list.Rows()) return 0;
  return static_cast<int16_t>(Vb::Val(list.Item(1, row)));
}

void Bind(Common::cListBox& list, Common::PictureBox* canvas, QScrollBar* bar, void (*mouse)(int),
          void (*keys)(int), void (*scroll)()) {
  Common::AttachListBox(list, canvas, bar);
  canvas->SetMouseHandler([mouse](int kind, QPoint at, Qt::MouseButton) {
    Pointer() = at;
    Platform::ErrorTail("ListMouse", [&] { mouse(kind); });
  });
  canvas->SetKeyDownHandler([keys](int key, Qt::KeyboardModifiers) { Platform::ErrorTail("ListKeyDown", [&] { keys(key); }); });
  // Drops every earlier connection of this signal, including one AttachListBox may have made, so
  // it must follow that call; binding again does not run scroll twice.
  QObject::disconnect(bar, &QScrollBar::valueChanged, nullptr, nullptr);
  QObject::connect(bar, &QScrollBar::valueChanged, canvas, [scroll, canvas] {
    Platform::ErrorTail("ScrollList", scroll);
    canvas->setFocus();
  });
}

void Mouse(Common::cListBox& list, int kind, void (*take)()) {
  if (list.Rows() == 0) return;
  list.MouseEvent(kind, Pointer().x(), Pointer().y());
  if (kind == 2) take();
}

void KeyDown(Common::cListBox& list, int key, void (*take)()) {
  if (list.Rows() == 0 || !IsNavigationKey(key)) return;
  list.KeyScroll(key);
  take();
}

int16_t SelectRowAbove(Common::cListBox& list) {
  const int row = std::max(list.Selected() - 1, 0);
  list.Selected(row);
  return RowNumber(list, row);
}

void AddPointColumns(Common::cListBox& list) {
  const QFontMetrics metrics(list.Canvas()->font());
  // 4 pixels before the text as the list draws it, 4 after it.
  auto need = [&](const char* widest) {
    return std::max(90, metrics.horizontalAdvance(Platform::Text::FromCp1252(widest)) + 8);
  };
  // The literal is split after the degree sign because a hex escape would otherwise take in the
  // digits 59 as well.
  const int latitude = need("89\xB0" "59.999\xB4S");
  const int longitude = need("179\xB0" "59.999\xB4W");
  // The columns end before the scroll bar, which lies inside the canvas.
  const int room = list.VScrollBar() ? list.VScrollBar()->geometry().left() : 44 + 120 + 90 + 90;
  list.AddColumn("No.", 44);
  // With room 344 and position columns of 100 and 110 pixels, the name gets 344 - 44 - 100 - 110 =
  // 90; it stays between 60 and 120.
  list.AddColumn("Name", std::max(60, std::min(120, room - 44 - latitude - longitude)));
  list.AddColumn("Latitude", latitude);
  list.AddColumn("Longitude", longitude);
}

}  // namespace ListWindow
