// dravlo-demo: writes the two drawings of Dravlo's demo home into a folder
// and lists them in Dravlo's settings, so the program shows them at start.
//   dravlo-demo [--settings-home DIR] FOLDER
#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "dravlo/demo_drawings.h"
#include "dravlo/tool_options.h"
#include "platform/display.h"

namespace {

void Usage(FILE* to) {
  std::fputs(
      "usage: dravlo-demo [--settings-home DIR] FOLDER\n"
      "  writes Harbour.dxf and Approach.dxf into FOLDER and lists both as Dravlo's\n"
      "  digitised data files\n"
      "  --settings-home DIR  keeps the list under DIR instead of $XDG_CONFIG_HOME\n",
      to);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  size_t at = 0;
  if (const auto status = Dravlo::ReadToolOptions(args, at, Usage)) return *status;
  if (at + 1 != args.size()) {
    Usage(stderr);
    return 2;
  }
  // The file list keeps its types' icons, which need the widgets.
  Platform::UseOffscreenPlatform();
  QApplication app(argc, argv);
  Dravlo::UseDravloSettings();
  std::string error;
  const auto written = Dravlo::WriteDemoDrawings(args[at], &error);
  if (written.empty()) {
    std::fprintf(stderr, "dravlo-demo: %s\n", error.c_str());
    return 1;
  }
  for (const auto& path : written) std::printf("%s\n", path.string().c_str());
  return 0;
}
