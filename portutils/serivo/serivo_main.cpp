/*
 * Runs the set-up window in a modal loop and returns 1 when a requested screenshot cannot be
 * saved.
 */
#include "portutils/serivo/serivo_main.h"

#include <QApplication>
#include <QDialog>

#include "portutils/common/screen_shot.h"
#include "portutils/serivo/serivo_app.h"

int SerivoMain() {
  QApplication::setApplicationName("Serivo");

  CSerivoApp serivo;
  QDialog* window = serivo.InitInstance();
  if (!window) return 0;
  int status = 0;
  const QString shotFile = qEnvironmentVariable("SERIVO_SCREENSHOT");
  if (!shotFile.isEmpty()) {
    const int after = qEnvironmentVariableIntValue("SERIVO_SCREENSHOT_AFTER");
    // An unset, zero or negative delay becomes 4 seconds, passed on as 4000.
    PortUtils::WhenSettled(window, (after > 0 ? after : 4) * 1000, [&] {
      if (!PortUtils::SaveScreen(shotFile)) status = 1;
      window->accept();
    });
  }
  window->exec();
  return status;
}
