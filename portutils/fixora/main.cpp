// Fixora, the GPS port finder: tries every serial port and line setting until
// one delivers NMEA sentences, and shows the port and setting found.
#include "platform/application.h"
#include "portutils/common/screen_shot.h"
#include "portutils/fixora/fixora_main.h"

namespace {

constexpr const char* kUsage =
    "usage: fixora [--help]\n"
    "Finds the serial port and line settings on which a GPS receiver sends NMEA\n"
    "0183 sentences: every port is tried at 12 baud rates, 5 parities, 8 to 5 data\n"
    "bits and 1 to 2 stop bits, listening a little over 5 seconds on each, until a\n"
    "GGA, GLL or RMC sentence arrives. Port numbers are those of the serial port\n"
    "setting (\"Ports\" in Software\\MarineSuite\\Serial, e.g. \"1=/dev/ttyUSB0\"),\n"
    "else the machine's serial devices in sorted order.\n"
    "\n"
    "FIXORA_SCREENSHOT=FILE saves a PNG of the screen once a result is shown\n"
    "(or after FIXORA_SCREENSHOT_LIMIT seconds, 120 by default) and ends.\n";

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = PortUtils::CheckStart(argc, argv, "fixora", kUsage)) return *status;
  Platform::Application app(argc, argv);
  return FixoraMain();
}
