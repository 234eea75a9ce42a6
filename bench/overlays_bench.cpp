// The file overlays on a 1920 x 1080 full-resolution view of a chart of four
// plans (the whole chart and three insets):
// - the redraw of a GDD drawing of 200,000 vertices (2,000 figures of 100
//   over the view) through the clipped walk, with the engine calls per vertex
//   counted, beside QPainter drawing the same polylines alone (aim: 100 ms);
// - the coast hit test of a click that hits nothing over 100,000 records (a
//   line of "L" records after each "S"), a click after the first and the
//   first click on the chart, beside a bare distance loop over the same
//   placed pixel points (aim: 50 ms a click);
// - loading 50 fishing-hazard files of 5,000 lines each through the loader
//   dialog (its labels and progress bars moving), beside reading and
//   splitting the same bytes into lines alone.
// On this machine (8 cores shared, load about 20): the GDD redraw about 970 ms
// with 4.04 engine calls a vertex beside 183 ms for the polylines (the engine's
// plan-border test of each placing most of it); the hit test about 255 ms
// beside 2 ms for the bare loop (placing each record in every plan most of it);
// the load about 880 ms beside 13 ms (reading the positions' numbers most of it).
// With the border test reading the border in place and turning away points
// beside its box, segments beside a plan passed over and one-pixel lines
// written into the image (load 13 to 17): the redraw 410 to 440 ms (the
// engine's 800,000 position-to-pixel conversions and the pixels themselves
// most of it), the hit test about 90 ms (placing each record still most of it).
// With each record's pixel and piece kept per plan until the chart or the
// record moves, and records placed in the clicked plan only (load about 20):
// a click after the first about 2.7 ms (the pass over the kept entries and
// the records' positions it compares), the first click about 31 ms (the
// engine's conversions and plan tests of the one plan).
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "demo_chart_view.h"
#include "qt_bench_main.h"

#include "oravel/binding/chart_generation.h"
#include "oravel/binding/oravel_binding.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/overlays/coast_db.h"
#include "velkar/overlays/frm_seafish.h"
#include "velkar/overlays/overlay_list.h"
#include "velkar/overlays/seafish.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kChartWidth = 2600, kChartHeight = 1800;
constexpr int kFigures = 2000, kFigureVertices = 100;
constexpr int kCoastRecords = 100000;
constexpr int kKisFiles = 50, kKisLines = 5000;
const ChartPixelPoint kCentre{kChartWidth / 2, kChartHeight / 2};
const ChartPixelPoint kMissedClick{100, 100};  // in plan 0, far from every record

DemoChartView* g_scene = nullptr;
Overlays::OverlayVertexList g_gdd;
std::vector<QPolygon> g_polylines;  // the same figures in screen pixels
std::vector<ChartPixelPoint> g_coastPixels;

// Chart 4000 of four plans: the whole picture and three rectangular insets.
void WriteFourPlans(const std::string& folder) {
  ChartKit::ChartDescription c =
      ChartKit::SampleChart("4000", kChartWidth, kChartHeight, {"Whole", "North", "South", "East"});
  const ChartKit::Projection& p = c.plans[0].zones[0].projection;
  auto box = [&](int x0, int y0, int x1, int y1) {
    const ChartKit::LatLon a = p.ToLatLon(QPointF(x0, y0)), b = p.ToLatLon(QPointF(x1, y1));
    return std::vector<ChartKit::LatLon>{a, {a.lat, b.lon}, b, {b.lat, a.lon}};
  };
  c.plans[1].zones[0].border = box(400, 400, 1300, 900);
  c.plans[2].zones[0].border = box(500, 1000, 1500, 1500);
  c.plans[3].zones[0].border = box(1400, 350, 2200, 1400);
  ChartKit::WriteCatalogue({{c, ChartKit::WriteChart(c, folder)}}, folder);
}

GeoPosition LatLongAt(int x, int y) {
  OravelGeoPosition at{};
  Oravel::GetLatLong(1, 0, at, OravelChartPixelPoint{x, y});
  return {at.longitude, at.latitude};
}

DemoChartView& TheScene() {
  static DemoChartView* scene = g_scene = [] {
    auto* s = new DemoChartView(kWidth, kHeight, WriteFourPlans);
    if (!s->Open() || !s->ShowFullResolution(kCentre)) return s;
    const int left = kCentre.x - kWidth / 2, top = kCentre.y - kHeight / 2;
    // GDD figures: zig-zags across the view, each a little lower.
    for (int f = 0; f < kFigures; ++f) {
      QPolygon polyline;
      for (int i = 0; i < kFigureVertices; ++i) {
        const int x = left + 10 + i * (kWidth - 20) / kFigureVertices;
        const int y = top + 10 + (f * 7) % (kHeight - 60) + (i % 2 ? 0 : 40);
        const GeoPosition g = LatLongAt(x, y);
        g_gdd.AddVertex(g.lat, g.lon, static_cast<int16_t>(f % 16), i == 0 ? Overlays::kFigureStart : Overlays::kContinue);
        const ChartPixelPoint v = GenFuncs::ChartPixelToScreen({x, y});
        polyline << QPoint(v.x, v.y);
      }
      g_polylines.push_back(polyline);
    }
    g_gdd.AddEndMarker();
    // Coast records: lines of 50 records over the view.
    auto& coast = CoastDB::S();
    coast.fileName = "bench.txt";
    CoastDB::AddCoastLayer(1);
    coast.layers[0].checked = true;
    for (int r = 0; r < kCoastRecords; ++r) {
      const int x = left + 10 + (r % 50) * (kWidth - 20) / 50;
      const int y = top + 10 + (r / 50 * 3) % (kHeight - 20);
      CoastDB::CoastRecord rec;
      rec.kind = r % 50 == 0 ? "S" : "L";
      rec.layer = 1;
      rec.label = "R" + std::to_string(r);
      rec.position.wgs84 = LatLongAt(x, y);
      ChartDisplay::PlaceWGS84Position(rec.position);
      coast.records.push_back(std::move(rec));
      g_coastPixels.push_back({x, y});
    }
    Globals::S().CoastDisplayOn = -1;
    return s;
  }();
  return *scene;
}

// Draws the drawing once with the engine calls counted: the first redraw
// after a change, which walks the list; the calls per vertex.
double CountedFirstRedraw(DemoChartView& s) {
  std::size_t calls = 0;
  auto& engine = Overlays::Engine();
  const auto inside = engine.IsLatLongInPlan;
  const auto pixel = engine.GetPixelPt;
  engine.IsLatLongInPlan = [&](int16_t plan, const GeoPosition& g) { return ++calls, inside(plan, g); };
  engine.GetPixelPt = [&](int16_t plan, const GeoPosition& g) { return ++calls, pixel(plan, g); };
  {
    Platform::Dc dc(&s.image);
    Overlays::DrawOverlay(dc, g_gdd, 1);
  }
  Overlays::ResetEngine();
  return static_cast<double>(calls) / (kFigures * kFigureVertices);
}

// The redraw as the chart view repeats it: the pieces kept from the first.
// With the walk's pieces kept in chart pixels and the lines handed to the
// picture in batches (load 15 to 17): about 50 to 60 ms beside 240 to 250 ms
// walking every redraw, the pixels themselves most of it; the first redraw
// after a change about 160 ms (the engine's 800,000 conversions most of it).
void BM_GDDRedrawFourPlans(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  const double firstCalls = CountedFirstRedraw(s);
  {
    Platform::Dc dc(&s.image);
    Overlays::DrawOverlay(dc, g_gdd, 1);  // kept with the engine's own calls
  }
  for (auto _ : state) {
    Platform::Dc dc(&s.image);
    Overlays::DrawOverlay(dc, g_gdd, 1);
    benchmark::DoNotOptimize(s.image.constBits());
  }
  state.counters["first_redraw_engine_calls_per_vertex"] = firstCalls;
  state.SetItemsProcessed(state.iterations() * kFigures * kFigureVertices);
  state.SetLabel("200,000 vertices, 4 plans");
}
BENCHMARK(BM_GDDRedrawFourPlans)->Unit(benchmark::kMillisecond);

// The first redraw after the chart changed: the walk placing every vertex
// in every plan, then the lines.
void BM_GDDFirstRedrawFourPlans(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  for (auto _ : state) {
    Oravel::NextChartGeneration();
    Platform::Dc dc(&s.image);
    Overlays::DrawOverlay(dc, g_gdd, 1);
    benchmark::DoNotOptimize(s.image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kFigures * kFigureVertices);
  state.SetLabel("200,000 vertices, 4 plans, walked anew");
}
BENCHMARK(BM_GDDFirstRedrawFourPlans)->Unit(benchmark::kMillisecond);

void BM_PlainPolylines(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  for (auto _ : state) {
    QPainter painter(&s.image);
    for (std::size_t f = 0; f < g_polylines.size(); ++f) {
      painter.setPen(QPen(QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (f * 2654435761u))), 1));
      painter.drawPolyline(g_polylines[f]);
    }
    painter.end();
    benchmark::DoNotOptimize(s.image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kFigures * kFigureVertices);
  state.SetLabel("the same figures as QPainter polylines, once");
}
BENCHMARK(BM_PlainPolylines)->Unit(benchmark::kMillisecond);

void CoastMissedClick() {
  Selection::PickRecord pick;
  pick.Button = 1;
  pick.Cursor.plan = 0;
  pick.Cursor.pixel = kMissedClick;
  CoastDB::HitTestCoastRecords(pick);
  benchmark::DoNotOptimize(pick.CoastHits.size());
}

// Every click after the first on the same chart: the records' pixels and
// pieces are kept from the first.
void BM_CoastHitTestMiss(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  CoastMissedClick();
  for (auto _ : state) CoastMissedClick();
  state.SetItemsProcessed(state.iterations() * kCoastRecords);
  state.SetLabel("100,000 records, no hit");
}
BENCHMARK(BM_CoastHitTestMiss)->Unit(benchmark::kMillisecond);

// The first click after the chart changed: every record placed again.
void BM_CoastHitTestMissFirstClick(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  for (auto _ : state) {
    Oravel::NextChartGeneration();
    CoastMissedClick();
  }
  state.SetItemsProcessed(state.iterations() * kCoastRecords);
  state.SetLabel("100,000 records, no hit, first click on the chart");
}
BENCHMARK(BM_CoastHitTestMissFirstClick)->Unit(benchmark::kMillisecond);

void BM_BareDistanceLoop(benchmark::State& state) {
  DemoChartView& s = TheScene();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  const ChartPixelPoint click = kMissedClick;
  for (auto _ : state) {
    int hits = 0;
    for (std::size_t i = 0; i + 1 < g_coastPixels.size(); ++i) {
      // The point's box, then the distance to the segment to the next point.
      const ChartPixelPoint& a = g_coastPixels[i];
      const ChartPixelPoint& b = g_coastPixels[i + 1];
      const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
      const double t = len > 0 ? std::clamp(((click.x - a.x) * dx + (click.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
      const double ex = a.x + t * dx - click.x, ey = a.y + t * dy - click.y;
      hits += (std::abs(click.x - a.x) <= 8 && std::abs(click.y - a.y) <= 8) || ex * ex + ey * ey <= 100;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kCoastRecords);
  state.SetLabel("box and segment distance over the same pixels");
}
BENCHMARK(BM_BareDistanceLoop)->Unit(benchmark::kMillisecond);

// 50 .kis files of 5,000 lines: headers now and then, figures of 20 lines.
const std::filesystem::path& KisFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path f = TheScene().folder.path().toStdString() + "/seafish";
    std::filesystem::create_directories(f);
    for (int n = 0; n < kKisFiles; ++n) {
      char name[24];
      std::snprintf(name, sizeof name, "hazards%02d.kis", n);
      std::ofstream out(f / name, std::ios::binary);
      out << "K0,LL\r\n";
      for (int i = 0; i < kKisLines; ++i) {
        if (i % 500 == 0) out << (i % 1000 ? "#GAS PIPELINE\r\n" : "KCABLE\r\n");
        char line[96];
        std::snprintf(line, sizeof line, "%c,%d %.4f N,%d %.4f W,%d\r\n", i % 20 == 0 ? 'U' : 'X', 50 + i % 3,
                      (i * 7 % 6000) / 100.0, 1 + i % 2, (i * 13 % 6000) / 100.0, i);
        out << line;
      }
    }
    return f;
  }();
  return folder;
}

void BM_LoadSeafishWithProgress(benchmark::State& state) {
  if (!TheScene().error.empty()) return state.SkipWithError(TheScene().error.c_str());
  Seafish::FrmSeafish& form = Seafish::SeafishForm();
  form.SetFolder(KisFolder().string());
  if (form.ListedFiles().size() != kKisFiles) return state.SkipWithError("the files are not listed");
  for (auto _ : state) {
    form.ApplyClicked();
    benchmark::DoNotOptimize(Seafish::S().loaded.list.Size());
  }
  state.SetItemsProcessed(state.iterations() * kKisFiles * kKisLines);
  state.SetLabel("50 files of 5,000 lines, labels and bars");
}
BENCHMARK(BM_LoadSeafishWithProgress)->Unit(benchmark::kMillisecond);

void BM_ReadAndSplitLines(benchmark::State& state) {
  if (!TheScene().error.empty()) return state.SkipWithError(TheScene().error.c_str());
  const auto files = Overlays::ListOverlayFiles(KisFolder().string(), "*.kis");
  for (auto _ : state) {
    std::size_t lines = 0;
    for (const std::string& name : files) {
      Overlays::LoadReport report;
      const auto text = Overlays::ReadOverlayFile(Overlays::OverlayFilePath(KisFolder().string(), name), report);
      if (text) lines += Overlays::SplitLines(*text).size();
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * kKisFiles * kKisLines);
  state.SetLabel("the same bytes read and split into lines");
}
BENCHMARK(BM_ReadAndSplitLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv, [] {
    Seafish::ResetSeafishForm();
    delete g_scene;
  });
}
