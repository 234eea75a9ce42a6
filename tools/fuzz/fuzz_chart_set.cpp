// OpenChart and ReadChart on a small valid chart set of the chart kit with
// one of its files replaced by the input. Input: first byte chooses the file
// (0 .PAL, 1 .LOI, 2 .CHI, 3 .CHR, 4 .LOR, 5 .P00), the rest is its content.
// With FUZZ_WRITE_SEEDS=<folder> the valid files are written there as seeds.
#include <array>
#include <cstdlib>
#include <map>
#include <string>

#include "oravel/chart_object.h"
#include "oravel/chart_raster.h"
#include "oravel/oravel.h"
#include "platform/fs.h"
#include "tools/chartkit/chartkit.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

const std::array<const char*, 6> kSuffixes = {"PAL", "LOI", "CHI", "CHR", "LOR", "P00"};
ChartKit::WrittenChart g_written;
OravelChartTileLayout g_layout{};
std::map<int, std::string> g_original;

std::string SetFile(int which) { return g_written.File(kSuffixes[which]); }

void WriteKitChart() {
  const ChartKit::ChartDescription recipe = ChartKit::SampleChart("4321", 256, 256, {"Fuzz"});
  g_written = ChartKit::WriteChart(recipe, (Fuzz::Folder() / "kit").string());
  g_layout = {0, static_cast<int16_t>(g_written.fullColumns), static_cast<int16_t>(g_written.fullRows),
              static_cast<int16_t>(g_written.lowColumns), static_cast<int16_t>(g_written.lowRows)};
  for (int i = 0; i < static_cast<int>(kSuffixes.size()); ++i)
    g_original[i] = Platform::Fs::ReadAll(SetFile(i));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a chart opened", "a raster read"});
  WriteKitChart();
  if (const char* seeds = std::getenv("FUZZ_WRITE_SEEDS")) {
    std::filesystem::create_directories(seeds);
    for (const auto& [which, bytes] : g_original)
      Fuzz::WriteFile(std::filesystem::path(seeds) / (std::string("seed_") + kSuffixes[which]),
                      std::string(1, static_cast<char>(which)) + bytes);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static int changed = -1;
  const int which = data[0] % static_cast<int>(kSuffixes.size());
  if (changed >= 0 && changed != which) Fuzz::WriteFile(SetFile(changed), g_original[changed]);
  Fuzz::WriteFile(SetFile(which), Fuzz::Bytes(data + 1, size - 1));
  changed = which;
  Fuzz::ClearPrompts();
  const int16_t lineLength = static_cast<int16_t>(g_written.headerLineLength);
  if (OpenChart(g_written.headerPath.c_str(), &g_layout, lineLength) == 1) {
    Oravel::ChartObject& chart = Oravel::TheChart();
    const std::string raster = SetFile(which == 4 ? 4 : 3);
    Fuzz::Reached("a chart opened");
    if (Oravel::ReadChartRaster(chart, 200, 150, raster, 0)) Fuzz::Reached("a raster read");
  }
  CloseChart();
  return 0;
}
