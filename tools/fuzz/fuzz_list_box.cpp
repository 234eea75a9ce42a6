// The main program's column list box under random sequences of calls and of
// the mouse, key and scroll events its owner forwards. Input: a byte stream
// read as operations (see Step); each input starts with a fresh list.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <memory>
#include <string>

#include "platform/errors.h"
#include "tools/fuzz/fuzz_support.h"
#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/ui/picture_box.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool More() const { return m_pos < m_size; }
  int Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  // A number from lo to hi.
  int Int(int lo, int hi) {
    const int raw = Byte() << 8 | Byte();
    return lo + raw % (hi - lo + 1);
  }
  std::string Text() {
    std::string s(static_cast<size_t>(Byte() % 24), ' ');
    for (char& c : s) c = static_cast<char>(Byte());
    return s;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

constexpr int kMaxRows = 60;  // rows enough to scroll, few enough to stay fast

void SendMouse(Common::PictureBox& canvas, int kind, int x, int y) {
  static const QEvent::Type types[] = {QEvent::MouseButtonPress, QEvent::MouseMove,
                                       QEvent::MouseButtonRelease};
  const QPointF at(x, y);
  QMouseEvent e(types[kind], at, canvas.mapToGlobal(at), Qt::LeftButton,
                kind == 2 ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&canvas, &e);
}

void SendKey(Common::PictureBox& canvas, int which) {
  static const Qt::Key keys[] = {Qt::Key_Home, Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown,
                                 Qt::Key_Up,   Qt::Key_Down, Qt::Key_A,      Qt::Key_Return};
  QKeyEvent e(QEvent::KeyPress, keys[which % 8], Qt::NoModifier);
  QApplication::sendEvent(&canvas, &e);
}

void Step(Input& in, Common::cListBox& list, Common::PictureBox& canvas, QScrollBar& bar) {
  switch (in.Byte() % 16) {
    case 0: {
      // Each argument read in its turn: the order a call's arguments are
      // worked out in is the compiler's, and a seed means the same to every build.
      const std::string title = in.Text();
      list.AddColumn(title, in.Int(-20, 400));
      break;
    }
    case 1: list.ClearColumns(); break;
    case 2: {
      const int column = in.Int(-1, Common::cListBox::MaxCellColumns + 2);
      const int row = in.Int(-1, kMaxRows);
      list.Item(column, row, in.Text());
      Fuzz::Reached("a cell written");
      break;
    }
    case 3: {
      const int column = in.Int(-1, Common::cListBox::MaxCellColumns + 2);
      (void)list.Item(column, in.Int(-1, kMaxRows + 2));
      break;
    }
    case 4: list.Rows(in.Int(-2, kMaxRows)); break;
    case 5: list.ClearRows(); break;
    case 6: {
      const int kind = in.Int(0, 2);
      const int x = in.Int(-20, 420);
      SendMouse(canvas, kind, x, in.Int(-20, 320));
      break;
    }
    case 7: SendKey(canvas, in.Byte()); break;
    case 8: list.Draw(); break;
    case 9: list.Selected(in.Int(-2, kMaxRows + 2)); break;
    case 10: list.ColumnLines(in.Byte() & 1); break;
    case 11: list.RowLines(in.Byte() & 1); break;
    case 12: {
      const int w = in.Int(0, 400);
      canvas.resize(w, in.Int(0, 300));
      break;
    }
    case 13: bar.setValue(in.Int(-2, kMaxRows + 2)); break;
    case 14: (void)list.ColumnWidth(in.Int(-1, 16)); break;
    default: (void)list.ColumnTitle(in.Int(-1, 16)); break;
  }
}

void MakeApplication(int& argc, char** argv) { new QApplication(argc, argv); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv, &MakeApplication);  // widgets need the full application
  Fuzz::Expect({"a cell written"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::ClearPrompts();
  Input in(data, size);
  auto canvas = std::make_unique<Common::PictureBox>();
  canvas->resize(300, 124);
  auto* bar = new QScrollBar();  // the canvas takes it
  Common::cListBox list;
  Common::AttachListBox(list, canvas.get(), bar);
  for (int steps = 0; in.More() && steps < 400; ++steps) {
    try {
      Step(in, list, *canvas, *bar);
    } catch (const Platform::VbError&) {
      // Subscript errors (9) and the like are the list's answer to bad calls.
    }
  }
  canvas.reset();  // before the list the canvas's handlers refer to
  return 0;
}
