// dravlo-export: runs one of Dravlo's exports on drawings from the command
// line, with Dravlo's geodetic set-up and folders read from its settings.
//   dravlo-export [--settings-home DIR] gdd|routes|shift FILE.dxf...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/settings.h"
#include "dravlo/gdd_export.h"
#include "dravlo/geodetic_setup.h"
#include "dravlo/grid_shift.h"
#include "dravlo/route_export.h"
#include "dravlo/tool_options.h"
#include "outside/database/dxf_reader.h"

namespace {

void Usage(FILE* to) {
  std::fputs(
      "usage: dravlo-export [--settings-home DIR] gdd|routes|shift FILE.dxf...\n"
      "  gdd    writes each drawing as a GDD overlay under the main program's \"AutoCAD\" folder\n"
      "  routes writes each drawing as a route database in the main program's routes folder\n"
      "  shift  writes the grid-shift copy \"_name.DXF\" beside each drawing\n"
      "  --settings-home DIR  reads the settings kept under DIR instead of $XDG_CONFIG_HOME\n",
      to);
}

}  // namespace

// Exits with 2 for wrong usage, 1 when at least one drawing failed or was written incomplete, and
// 0 otherwise. A drawing that fails is reported and the loop goes on to the next.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  size_t at = 0;
  if (const auto status = Dravlo::ReadToolOptions(args, at, Usage)) return *status;
  // A command and at least one file must remain: "gdd" alone gives 2 > 1 and the usage text. The
  // size test comes first so that args[at] is not read past the end.
  if (at + 2 > args.size() || (args[at] != "gdd" && args[at] != "routes" && args[at] != "shift")) {
    Usage(stderr);
    return 2;
  }
  const std::string command = args[at++];
  Dravlo::UseDravloSettings();
  Dravlo::CGeodeticSetup setup;
  // Loaded once for all files. This only starts the grid loaders; each export waits for its grid
  // in CheckSetup.
  setup.Load();
  int failures = 0;
  for (; at < args.size(); ++at) {
    DataBase::CDxf dxf;
    dxf.SetPath(args[at]);
    const DataBase::DxfReadResult read = DataBase::ReadDxfFile(dxf);
    if (!read.ok) {
      std::fprintf(stderr, "%s: %s\n", args[at].c_str(), read.error.c_str());
      ++failures;
      continue;
    }
    if (!read.warning.empty()) std::fprintf(stderr, "%s: %s\n", args[at].c_str(), read.warning.c_str());
    const Dravlo::ExportSetup target{&dxf, &setup.Datum(), &setup.ToProjection()};
    const Dravlo::ExportResult result = command == "gdd"      ? Dravlo::ExportGdd(target)
                                        : command == "routes" ? Dravlo::ExportRoutes(target)
                                                              : Dravlo::ExportGridShiftCopy(target);
    if (!result.ok) {
      std::fprintf(stderr, "%s: %s\n", args[at].c_str(), result.message.c_str());
      ++failures;
      continue;
    }
    if (!result.message.empty()) std::fprintf(stderr, "%s: %s\n", args[at].c_str(), result.message.c_str());
    // Standard output carries only the paths of files written; warnings and errors go to stderr,
    // so a script can read the list.
    std::printf("%s\n", result.file.string().c_str());
    // The file exists and is listed, but the exit status still reports the shortfall.
    if (result.Incomplete()) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
