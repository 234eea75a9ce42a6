// Velkar, the chart plotter: runs the start-up sequence and then the event
// loop until the main window closes.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/display.h"
#include "platform/text.h"
#include "velkar/app/app_install.h"
#include "velkar/app/screenshot.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/quorvel_main.h"

int main(int argc, char** argv) {
  if (!Platform::HasDisplay()) {
    std::fprintf(stderr,
                 "velkar: no display (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                 "Run it on a desktop, or without one: scripts/run --screenshot shot.png\n");
    return 2;
  }
  // Its event dispatch catches what an event handler let through.
  Platform::Application app(argc, argv);
  QApplication::setApplicationName("Velkar");
  AppInstall::InstallModules();
  QuorvelMain::S().Features.Edition = VELKAR_EDITION;

  // The command line as one text, as the start-up reads it.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += Platform::Text::ToCp1252(QString::fromLocal8Bit(argv[i]));
  }

  std::unique_ptr<ScreenshotDriver> screenshot;
  if (const QString file = qEnvironmentVariable("VELKAR_SCREENSHOT"); !file.isEmpty())
    screenshot = std::make_unique<ScreenshotDriver>(file, 90, qEnvironmentVariableIntValue("VELKAR_SCREENSHOT_WAIT"),
                                                    qEnvironmentVariableIntValue("VELKAR_SCREENSHOT_AUTOSCROLL") == 1);

  int status = 0;
  if (QuorvelMain::Main(commandLine)) status = QApplication::exec();
  if (screenshot && screenshot->Failed()) status = 1;
  screenshot.reset();
  QuorvelMain::Reset();
  return status;
}
