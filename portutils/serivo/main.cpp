// Serivo, the serial port set-up and monitor program: one page per serial
// port with its line settings, and the lines arriving on it.
#include "platform/application.h"
#include "portutils/common/screen_shot.h"
#include "portutils/serivo/serivo_main.h"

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
  return SerivoMain();
}
