/*
 * Helpers shared by the program's windows: placing forms, building button rows, selecting text,
 * drawing arrow heads and asking for a folder. Form placement depends on the main window given to
 * SetMainWindow and falls back to the screen while there is none or it is minimised.
 * InputFolderPath repeats its question around CheckFolder, whose error numbers decide between
 * another try and giving up.
 */
#include "velkar/foundation/ui/common.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/dialog_form.h"

namespace Common {

namespace {

// A QPointer turns null when the window is destroyed, so later placements fall back to the screen
// instead of using a dead pointer.
QPointer<QWidget> g_mainWindow;

QRect ScreenRect() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Places the form across the middle of the area and `down` of the way down
// (1/2 centres, 1/3 puts it a third of the way down).
void Place(QWidget* form, const QRect& area, double down) {
  // A form 300 wide over an area starting at 100 and 800 wide goes to 100 + 250 = 350. The form's
  // current size is used, so it should have its final size before it is placed.
  const double left = area.left() + (area.width() - form->width()) / 2.0;
  const double top = area.top() + (area.height() - form->height()) * down;
  form->move(static_cast<int>(Vb::RoundEven(left)), static_cast<int>(Vb::RoundEven(top)));
}

bool MainShown() { return g_mainWindow && !g_mainWindow->isMinimized(); }

class SelectAllFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      if (auto* box = qobject_cast<QLineEdit*>(watched)) {
        // After the focus change has run, or a mouse click would undo it.
        QPointer<QLineEdit> guard(box);
        QTimer::singleShot(0, box, [guard] {
          if (guard) SelectAllText(guard);
        });
      }
    }
    // The event is only observed. Returning true would keep the focus change from the box.
    return false;
  }
};

}  // namespace

void SetMainWindow(QWidget* mainWindow) { g_mainWindow = mainWindow; }
QWidget* MainWindow() { return g_mainWindow.data(); }
QIcon ProgramIcon() { return QApplication::windowIcon(); }

void CentreForm(QWidget* form) {
  if (!form) return;
  if (MainShown())
    Place(form, g_mainWindow->frameGeometry(), 0.5);
  else
    Place(form, ScreenRect(), 1.0 / 3.0);
}

void CentreFormWithIcon(QWidget* form) {
  if (!form) return;
  // Unlike CentreForm, this puts the form a third of the way down over the main window too.
  if (MainShown())
    Place(form, g_mainWindow->frameGeometry(), 1.0 / 3.0);
  else
    Place(form, ScreenRect(), 1.0 / 3.0);
  form->setWindowIcon(ProgramIcon());
}

// The buttons belong to the form, but the row is not yet in any layout and no clicks are
// connected. Both are left to the caller.
QHBoxLayout* OkCancelRow(QWidget* form, QPushButton*& ok, QPushButton*& cancel) {
  auto* row = new QHBoxLayout;
  ok = new QPushButton("OK", form);
  ok->setObjectName("ComOK");
  ok->setDefault(true);
  cancel = new QPushButton("Cancel", form);
  cancel->setObjectName("ComCancel");
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

void CancelForm(DialogForm* form) {
  if (!form) return;
  // The tag is set before hiding, so code that runs once the form is hidden already finds it. The
  // form is not deleted.
  form->SetTag("Cancel");
  form->hide();
}

std::string GetFolderOfPath(const std::string& path) {
  // The separator stays on the result: "a/b.txt" gives "a/", and a bare file name gives an empty
  // string.
  const size_t pos = path.find_last_of("/\\");
  return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

void SelectAllText(QLineEdit* box) {
  if (box) box->setSelection(0, static_cast<int>(box->text().length()));
}

void SelectAllOnFocus(QLineEdit* box) {
  // The filter is a child of the box and goes away with it.
  if (box) box->installEventFilter(new SelectAllFilter(box));
}

void DrawArrowHead(QPainter& dc, float heading, int x, int y, int length) {
  // Both strokes run back from the tip at (x, y), 45 degrees either side of the shaft. With
  // heading 0 and length 10 they end 7 pixels below the tip, 7 to the right and 7 to the left, so
  // the arrow points up.
  for (double turn : {135.0, 225.0}) {
    const double a =
        std::fmod(Vb::RoundEven(static_cast<double>(heading) + turn), 360.0) * GenFuncs::kDegToRad;
    const int ex = static_cast<int>(Vb::RoundEven(x + length * std::sin(a)));
    const int ey = static_cast<int>(Vb::RoundEven(y - length * std::cos(a)));
    dc.drawLine(x, y, ex, ey);
  }
}

int CheckFolder(const std::string& path) {
  // Returns 0 for a usable folder, otherwise a runtime error number. The tests on the text come
  // before the disk is asked, so "C:\data" gives 68 and not 76.
  if (path.empty() || path.find('\0') != std::string::npos) return 52;
  // A drive letter names a device this system does not have.
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
    return 68;
  const QFileInfo info(Platform::Fs::PathToQString(path));
  if (!info.exists() || !info.isDir()) return 76;
  // For a folder, the execute permission is the right to enter it.
  if (!info.isExecutable()) return 75;
  return 0;
}

std::string InputFolderPath(const std::string& prompt, const std::string& defaultText) {
  auto& prompter = Platform::GetPrompter();
  const std::string& title = Globals::S().ProgramTitle;
  // The input box holds Windows-1252 text; the paths on either side are native.
  const std::string shown = Platform::Fs::PathToCp1252(defaultText).value_or(std::string());
  // Each retry offers the original default again, not the text just typed. An empty answer ends
  // the loop with an empty result.
  for (;;) {
    std::string answer = Platform::Fs::PathFromCp1252(prompter.InputBox(prompt, "Velkar", shown)).native();
    if (answer.empty()) return {};
    const int error = CheckFolder(answer);
    if (error == 0) {
      // The result always ends in a slash, so a file name can be appended directly.
      if (answer.back() != '/') answer += '/';
      return answer;
    }
    const std::string text = Platform::ErrorDescription(error);
    // These errors may pass if the user corrects the path or the folder becomes available. Any
    // other number, such as 52, is shown once and ends the question.
    if (error == 68 || error == 71 || error == 75 || error == 76) {
      const int choice =
          prompter.MsgBox(text, Platform::Mb::RetryCancel | Platform::Mb::Exclamation, title);
      if (choice == Platform::Mb::Retry) continue;
      return {};
    }
    prompter.MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation, title);
    return {};
  }
}

}  // namespace Common
