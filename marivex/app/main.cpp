// Marivex, the tide program: the tide curve of a standard port over the
// year's tidal data, the port and tide bars, import of tide data archives
// and export to CSV. It takes no arguments of its own; whatever the command
// line holds (the main program passes "/NOSPLASH"), it starts the same way.
#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "common/controls/my_button.h"
#include "marivex/main_frame.h"
#include "marivex/marivex_app.h"
#include "platform/application.h"
#include "platform/display.h"
#include "portutils/common/screen_shot.h"
#include "tide/tide_disclaimer.h"
#include "tide/tide_view.h"

namespace {

constexpr const char* kUsage =
    "usage: marivex [--help]\n"
    "Shows the tide curve of a standard port from the year's tidal data files in\n"
    "the tide data folder (the suite's data folder + \"Tides/\"), after the tidal\n"
    "data disclaimer has been accepted. Import (the first button of the second\n"
    "tool bar) installs tide data archives (*.tdz) from removable media or a chosen\n"
    "file; Export writes heights and high and low waters as CSV files. Any other\n"
    "argument (the main program passes /NOSPLASH) changes nothing. The settings are\n"
    "kept under Software\\Kestavo Lumbrine Limited\\marivex.\n"
    "\n"
    "MARIVEX_SCREENSHOT=FILE accepts the disclaimer as a user would, saves a PNG of\n"
    "the screen two seconds after the main window shows, and ends.\n";

// The screenshot mode: the disclaimer ticked and accepted when it comes up.
void AcceptDisclaimerWhenShown() {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer] {
    auto* disclaimer = qobject_cast<CTideDisclaimer*>(QApplication::activeModalWidget());
    if (!disclaimer) return;
    if (!disclaimer->AcceptBox()->isChecked()) disclaimer->AcceptBox()->click();
    disclaimer->OkButton()->click();
    timer->deleteLater();
  });
  timer->start(300);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  if (!Platform::HasDisplay()) {
    std::fputs(
        "marivex: no display (DISPLAY and WAYLAND_DISPLAY are not set).\n"
        "Run it on a desktop, or without one: scripts/run --screenshot shot.png marivex\n",
        stderr);
    return 2;
  }
  Platform::Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Marivex"));
  const QString shot = qEnvironmentVariable("MARIVEX_SCREENSHOT");
  if (!shot.isEmpty()) AcceptDisclaimerWhenShown();
  CMarivexApp program;
  if (!program.InitInstance()) return 0;
  return PortUtils::ExecWithScreenshot(program.MainFrame(), shot);
}
