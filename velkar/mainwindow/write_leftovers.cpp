// The start-up's sweep of what interrupted saves left behind: the temporary
// files of temp-and-rename writes beside the files the program keeps.
#include <filesystem>
#include <system_error>

#include "platform/fs.h"
#include "platform/write_leftovers.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace QuorvelMain {

void RemoveWriteLeftovers() {
  namespace stdfs = std::filesystem;
  using Platform::Fs::LeftoverShapes;
  const Globals::State& g = Globals::S();
  auto sweep = [](const stdfs::path& folder, const LeftoverShapes& shapes) {
    if (!folder.empty()) Platform::Fs::RemoveWriteLeftovers(folder, shapes);
  };
  auto below = [](const stdfs::path& folder, const std::string& name) {
    return folder.empty() ? stdfs::path() : Platform::Fs::Resolve(folder, name);
  };
  // The user's databases, logs and tracks.
  stdfs::path user = g.UserDataFolder;
  const std::string setting = Registry::ReadSetting(Registry::Setting::UserDataPath);
  if (!setting.empty()) user = Globals::PathFromSetting(setting);
  sweep(below(user, "Waypoint"), {{"way"}, false, {}});
  sweep(below(user, "Routes"), {{"rte"}, false, {}});
  sweep(below(user, "Boundaries"), {{"bdy"}, false, {}});
  sweep(below(user, "Logs"), {{"log"}, false, {}});
  sweep(below(user, "Tracks"), {{"trk"}, false, {}});
  // The chart library's lists and the tidal regions' staged copies; the
  // deviation table.
  sweep(g.ChartDatFolder, {{"dat", "hdr", "hrm"}, true, {}});
  sweep(g.ProgramDatFolder, {{"dat"}, false, {}});
  // The settled marks of installs staged in the chart data folder itself.
  sweep(g.ChartFolder, {{"done"}, false, {}});
  // Updated charts: the files copied over their namesakes and the engine's
  // merged raster and index.
  const stdfs::path charts = below(g.ChartFolder, "raschts");
  std::error_code ec;
  if (!charts.empty() && stdfs::is_directory(charts, ec)) {
    const LeftoverShapes chartShapes{{}, false, {"chr", "chi"}};
    sweep(charts, chartShapes);
    for (stdfs::recursive_directory_iterator it(charts, ec), end; !ec && it != end; it.increment(ec))
      if (it.depth() < 3 && it->is_directory(ec) && !it->is_symlink(ec)) sweep(it->path(), chartShapes);
  }
  // The settings, under the lock the other programs take too.
  Platform::Registry::RemoveWriteLeftovers(Registry::StorePath(Registry::Setting::UserDataPath));
}

}  // namespace QuorvelMain
