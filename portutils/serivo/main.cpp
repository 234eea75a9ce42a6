// Serivo, the serial port set-up and monitor program: one page per serial
// port with its line settings, and the lines arriving on it.
#include <QApplication>
#include <QTimer>

#include "platform/application.h"
#include "portutils/common/screen_shot.h"
#include "portutils/serivo/serivo_app.h"

namespace {

constexpr const char* kUsage =
    "usage: serivo [--help]\n"
    "Sets up the serial ports and shows what arrives on them: one page per port\n"
    "with its status (on opens the port), baud rate, data bits, parity and stop\n"
    "bits, each saved at once in the port's section \"COM%02d\", and the lines\n"
    "received in a list (right button: copy, and the Normal, ASCII, Decimal and\n"
    "HEX views). Port numbers are those of the serial port setting (\"Ports\" in\n"
    "Software\\MarineSuite\\Serial, e.g. \"1=/dev/ttyUSB0\"), else the machine's\n"
    "serial devices in sorted order.\n"
    "\n"
    "SERIVO_SCREENSHOT=FILE saves a PNG of the screen SERIVO_SCREENSHOT_AFTER\n"
    "seconds (4 by default) after the window shows, and ends.\n";

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = PortUtils::CheckStart(argc, argv, "serivo", kUsage)) return *status;
  Platform::Application app(argc, argv);
  QApplication::setApplicationName("Serivo");

  CSerivoApp serivo;
  QDialog* window = serivo.InitInstance();
  if (!window) return 0;
  int status = 0;
  const QString shotFile = qEnvironmentVariable("SERIVO_SCREENSHOT");
  if (!shotFile.isEmpty()) {
    const int after = qEnvironmentVariableIntValue("SERIVO_SCREENSHOT_AFTER");
    PortUtils::WhenSettled(window, (after > 0 ? after : 4) * 1000, [&] {
      if (!PortUtils::SaveScreen(shotFile)) status = 1;
      window->accept();
    });
  }
  window->exec();
  return status;
}
