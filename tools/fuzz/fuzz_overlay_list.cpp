// The file overlays' vertex list on an open chart kit chart of three plans:
// a list made from the input walked over every plan, drawn (and drawn again
// from the kept pieces), segments clipped to an outline from the input, and
// a folder of overlay files loaded. Input: first byte chooses (0 the rest
// is vertices of 12 bytes each: latitude and longitude as little-endian
// 32-bit hundredths of a second of arc, colour and flag as 16-bit numbers,
// the list closed with an end marker wherever a colour is -1, positions off
// the globe left out as the readers leave them out; 1 the rest is an outline
// of such records, their two numbers taken as pixels, and one segment
// clipped to it; 2 the rest is
// GDD files separated by "#--#", loaded as a folder and walked).
#include <QApplication>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/fs.h"
#include "tools/chartkit/chartkit.h"
#include "tools/fuzz/fuzz_support.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/overlays/dxf.h"
#include "velkar/overlays/overlay_files.h"
#include "velkar/overlays/overlay_list.h"

namespace {

namespace fs = std::filesystem;

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

struct Counted : Overlays::WalkSink {
  size_t pieces = 0, vertices = 0;
  void Piece(int16_t, const ChartPixelPoint&, const ChartPixelPoint&, int16_t) override { ++pieces; }
  void Vertex(int16_t, const ChartPixelPoint&, int16_t, int16_t) override { ++vertices; }
};

struct Vertex {
  double lat = 0, lon = 0;
  int16_t colour = 0, flag = 0;
};

std::vector<Vertex> Vertices(std::string_view bytes) {
  std::vector<Vertex> out;
  for (size_t at = 0; at + 12 <= bytes.size(); at += 12) {
    int32_t lat = 0, lon = 0;
    int16_t colour = 0, flag = 0;
    std::memcpy(&lat, bytes.data() + at, 4);
    std::memcpy(&lon, bytes.data() + at + 4, 4);
    std::memcpy(&colour, bytes.data() + at + 8, 2);
    std::memcpy(&flag, bytes.data() + at + 10, 2);
    out.push_back({lat / 100.0, lon / 100.0, colour, flag});
  }
  return out;
}

void Walk(const Overlays::OverlayVertexList& list) {
  Counted counted;
  (void)Overlays::WalkOverlay(list, counted);
  static QImage image(400, 300, QImage::Format_RGB32);
  Platform::Dc dc(&image);
  Overlays::DrawOverlay(dc, list, 1);
  Overlays::DrawOverlay(dc, list, 2);  // from the kept pieces
  if (list.Size() > 1) Fuzz::Reached("vertices walked and drawn");
}

void ListInput(std::string_view bytes) {
  Overlays::OverlayVertexList list;
  for (const Vertex& v : Vertices(bytes)) {
    // The readers keep real positions alone.
    if (std::fabs(v.lat) > 90 * 3600 || std::fabs(v.lon) > 180 * 3600) continue;
    if (v.colour == Overlays::kEndMarker)
      list.AddEndMarker();
    else
      list.AddVertex(v.lat, v.lon, v.colour, v.flag);
  }
  Walk(list);
}

void OutlineInput(std::string_view bytes) {
  std::vector<ChartPixelPoint> outline;
  // Pixels over the whole 32-bit range, as the engine gives them far off a
  // chart of a large scale.
  for (const Vertex& v : Vertices(bytes))
    outline.push_back(
        {static_cast<int32_t>(std::lround(v.lon * 100)), static_cast<int32_t>(std::lround(v.lat * 100))});
  if (outline.size() < 2) return;
  const ChartPixelPoint b = outline.back();
  outline.pop_back();
  const ChartPixelPoint a = outline.back();
  outline.pop_back();
  (void)Overlays::ClipToOutline(outline, a, b);
}

void FolderInput(std::string_view bytes) {
  static const fs::path folder = Fuzz::Folder() / "overlays";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  std::vector<std::string> names;
  for (std::string_view file : Fuzz::Fields(bytes, "#--#", 4)) {
    names.push_back("f" + std::to_string(names.size()) + ".gdd");
    Fuzz::WriteFile(folder / names.back(), file);
  }
  Overlays::OverlayFileSet set;
  const Overlays::FileReader read = [](std::string_view text, const std::string&, Overlays::OverlayVertexList& list,
                                       const std::function<void(std::size_t)>&) {
    // The GDD reader fills a list of its own (it starts by clearing it);
    // a folder's files add up, as the folder readers add their vertices.
    Overlays::OverlayVertexList one;
    Overlays::LoadReport report;
    Dxf::ReadGDDText(text, one, report);
    for (std::size_t k = 1; k < one.Size(); ++k)
      if (one.colour[k] != Overlays::kEndMarker) list.AddVertex(one.latitude[k], one.longitude[k], one.colour[k], one.flag[k]);
  };
  Overlays::LoadOverlayFiles(set, folder.string(), Overlays::ListOverlayFiles(folder.string(), "*.GDD"), read, {});
  Require(set.fileStart.size() <= set.files.size());
  for (size_t i = 0; i <= set.files.size(); ++i) Require(set.FirstVertexOf(i) < std::max<size_t>(set.list.Size(), 1));
  if (!set.files.empty() && set.list.Size() > 1) Fuzz::Reached("overlay files loaded");
  Walk(set.list);
}

void MakeApplication(int& argc, char** argv) { new QApplication(argc, argv); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv, &MakeApplication);
  Fuzz::Expect({"vertices walked and drawn", "overlay files loaded"});
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Globals::S().ProgramTitle = "Fuzz";
  fs::create_directories(Fuzz::Folder() / "charts");
  Globals::SetChartDataFolder(Fuzz::Folder() / "charts");
  ErrorReport::Install();
  ChartKit::ChartDescription c = ChartKit::SampleChart("4000", 256, 192, {"Whole", "Upper", "Lower"});
  const ChartKit::WrittenChart written = ChartKit::WriteChart(c, Globals::S().ChartFolder.string());
  ChartKit::WriteCatalogue({{c, written}}, Globals::S().ChartFolder.string());
  Chart::NewChart("4000");
  if (const char* seeds = std::getenv("FUZZ_WRITE_SEEDS")) {
    // Two figures across the chart and a point, in the list's binary form.
    std::string bytes(1, '\0');
    auto add = [&](double x, double y, int16_t colour, int16_t flag) {
      const ChartKit::LatLon p = c.plans[0].zones[0].projection.ToLatLon(QPointF(x, y));
      const auto lat = static_cast<int32_t>(std::lround(p.lat * 360000));
      const auto lon = static_cast<int32_t>(std::lround(p.lon * 360000));
      bytes.append(reinterpret_cast<const char*>(&lat), 4).append(reinterpret_cast<const char*>(&lon), 4);
      bytes.append(reinterpret_cast<const char*>(&colour), 2).append(reinterpret_cast<const char*>(&flag), 2);
    };
    add(-20, 50, 12, Overlays::kFigureStart);
    add(120, 90, 12, Overlays::kContinue);
    add(300, 150, 12, Overlays::kContinue);
    add(30, 30, 4, Overlays::kFigureStart);
    add(60, 170, 4, Overlays::kContinue);
    add(100, 100, 9, Overlays::kPointVertex);
    add(0, 0, Overlays::kEndMarker, 0);
    fs::create_directories(seeds);
    Fuzz::WriteFile(fs::path(seeds) / "seed_vertices", bytes);
    bytes[0] = '\1';
    Fuzz::WriteFile(fs::path(seeds) / "seed_outline", bytes);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes = Fuzz::Bytes(data + 1, size - 1);
  Fuzz::ClearPrompts();
  switch (data[0] % 3) {
    case 0: ListInput(bytes); break;
    case 1: OutlineInput(bytes); break;
    default: FolderInput(bytes); break;
  }
  return 0;
}
