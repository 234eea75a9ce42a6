// OpenChart and ReadChart on a small valid chart set of the chart kit with
// one of its files replaced by the input. Input: first byte chooses the file
// (0 .PAL, 1 .LOI, 2 .CHI, 3 .CHR, 4 .LOR, 5 .P00), the rest is its content.
// With FUZZ_WRITE_SEEDS=<folder> the valid files are written there as seeds.
#include <QPainter>
#include <array>
#include <cstdlib>
#include <fstream>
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
std::string g_header;
OravelChartTileLayout g_layout{};
int g_lineLength = 0;
std::map<int, std::string> g_original;

std::string SetFile(int which) { return g_header.substr(0, g_header.size() - 3) + kSuffixes[which]; }

void WriteKitChart() {
  const int width = 256, height = 256;
  ChartKit::ChartDescription recipe;
  recipe.number = "4321";
  recipe.image = ChartKit::MakeChartImage(width, height);
  ChartKit::PaintIndexed(recipe.image, [&](QPainter& p) {
    p.fillRect(0, 0, width, height, ChartKit::Ink(ChartKit::SeaDeep));
    p.fillRect(0, 0, width / 3, height, ChartKit::Ink(ChartKit::Land));
    p.fillRect(width / 2, height / 2, width / 8, height / 4, ChartKit::Ink(ChartKit::SeaShallow));
  });
  ChartKit::PlanDescription plan;
  plan.title = "Fuzz";
  plan.scale = 25000;
  ChartKit::ZoneDescription zone;
  zone.projection.reference = {50.0, -1.0};
  zone.projection.referencePixel = QPointF(width / 2.0, height / 2.0);
  zone.projection.pixelsPerNm = 200;
  ChartKit::LatLon nw = zone.projection.ToLatLon(QPointF(0, 0));
  ChartKit::LatLon se = zone.projection.ToLatLon(QPointF(width - 1, height - 1));
  zone.border = {nw, {nw.lat, se.lon}, se, {se.lat, nw.lon}};
  plan.zones.push_back(zone);
  recipe.plans.push_back(plan);
  const ChartKit::WrittenChart written = ChartKit::WriteChart(recipe, (Fuzz::Folder() / "kit").string());
  g_header = written.headerPath;
  g_layout = {0, static_cast<int16_t>(written.fullColumns), static_cast<int16_t>(written.fullRows),
              static_cast<int16_t>(written.lowColumns), static_cast<int16_t>(written.lowRows)};
  g_lineLength = written.headerLineLength;
  for (int i = 0; i < static_cast<int>(kSuffixes.size()); ++i)
    g_original[i] = Platform::Fs::ReadAll(SetFile(i));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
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
  if (OpenChart(g_header.c_str(), &g_layout, static_cast<int16_t>(g_lineLength)) == 1) {
    Oravel::ChartObject& chart = Oravel::TheChart();
    const std::string raster = SetFile(which == 4 ? 4 : 3);
    Oravel::ReadChartRaster(chart, 200, 150, raster, 0);
  }
  CloseChart();
  return 0;
}
