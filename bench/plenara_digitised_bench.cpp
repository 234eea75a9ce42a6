// Background rebuilds of the grid view at 1920 x 1080 with the digitised
// layers: a 100,000-entity drawing (lines, polylines, circles, arcs) spread
// over 1.5 times the view, and a 1000 x 1000 terrain model of 1 m cells at
// 1:1000 (cells of 3.2 pixels, about 200,000 in view) and at 1:10,000
// (every third cell of the whole model, a pixel each). plenara_grid_bench's
// BM_QPainterSegments is the plain QPainter figure to set them beside.
#include <benchmark/benchmark.h>

#include <QImage>
#include <random>

#include "bench/qt_bench_main.h"
#include "outside/database/records.h"
#include "platform/dc.h"
#include "plenara/grid_view.h"

namespace {

// Builds a drawing and a terrain model in memory, hands each to a grid view and times its Draw
// into an off-screen image. Both benchmarks end in Rebuild, which calls SetRedraw before each Draw
// so that a pass times a new background and not a cached one. The device metrics are static in
// CGridView and so shared by both: each benchmark sets them before it makes its view and zeroes
// them at the end.
constexpr int kEntities = 100000;

// Borrows its record and ignores the index, as there is only one. The record must outlive the set;
// BM_DxfBackground declares drawing, set and view in that order, so they are destroyed in reverse.
class OneRecord : public CDigitizedSet {
 public:
  explicit OneRecord(DataBase::CDigitisedRecord* record) : m_record(record) {}
  size_t Count() const override { return 1; }
  DataBase::CDigitisedRecord* Item(size_t) const override { return m_record; }

 private:
  DataBase::CDigitisedRecord* m_record;
};

void FillDrawing(DataBase::CDxf& dxf) {
  std::mt19937 random(23);
  std::uniform_real_distribution<double> e(-450, 450), n(-255, 255), d(-20, 20), r(1, 15), a(0, 360);
  dxf.m_layers.push_back({"Survey", 3, false, false, 1});
  for (int i = 0; i < kEntities; ++i) {
    DataBase::CDxfEntity entity;
    entity.layer = 0;
    // In DXF 256 means the layer's own colour. The other entities get 1 to 255, such as 5 for i =
    // 4.
    entity.colour = i % 3 == 0 ? 256 : 1 + i % 255;
    const double x = e(random), y = n(random);
    entity.p[0] = {x, y, 0};
    switch (i % 4) {
      case 0:
        entity.type = DataBase::kDxfLine;
        entity.p[1] = {x + d(random), y + d(random), 0};
        break;
      case 1:
        entity.type = DataBase::kDxfLwPolyline;
        // Of the polylines (i = 1, 5, 9, 13) every second one has i % 8 == 1 and gets flag 1,
        // which closes it in DXF.
        entity.flags = i % 8 == 1 ? 1 : 0;
        for (int v = 0; v < 5; ++v) entity.vertices.push_back({{x + d(random), y + d(random), 0}, false});
        break;
      case 2:
        entity.type = DataBase::kDxfCircle;
        entity.radius = r(random);
        break;
      default:
        entity.type = DataBase::kDxfArc;
        entity.radius = r(random);
        entity.startAngle = a(random);
        entity.endAngle = a(random);
        break;
    }
    dxf.m_entities.push_back(std::move(entity));
  }
}

void Rebuild(benchmark::State& state, CGridView& view) {
  QImage window(1920, 1080, QImage::Format_RGB32);
  Platform::Dc dc(&window);
  for (auto _ : state) {
    view.SetRedraw();
    view.Draw(&dc, {0, 0, 1920, 1080});
  }
}

void BM_DxfBackground(benchmark::State& state) {
  CGridView::SetDeviceMetrics(1024, 320);
  DataBase::CDxf dxf;
  FillDrawing(dxf);
  OneRecord set(&dxf);
  CGridView view;
  view.SetTrackMode(3);
  view.SetCentreScreen(0.5, 0.5);
  view.SetDigitized(&set);
  Rebuild(state, view);
  state.SetItemsProcessed(state.iterations() * kEntities);
  CGridView::SetDeviceMetrics(0, 0);
}
BENCHMARK(BM_DxfBackground)->Unit(benchmark::kMillisecond);

void BM_DtmBackground(benchmark::State& state) {
  CGridView::SetDeviceMetrics(1024, 320);
  DataBase::CDtm dtm;
  dtm.m_originEasting = -500;
  dtm.m_originNorthing = -500;
  dtm.m_cell = 1;
  dtm.m_columns = 1000;
  dtm.m_rows = 1000;
  dtm.m_heights.resize(1000 * 1000);
  // Heights are stored row by row: column 2 of row 3 is element 3002 and gets 50.
  for (int r = 0; r < 1000; ++r)
    for (int c = 0; c < 1000; ++c) dtm.m_heights[static_cast<size_t>(c + r * 1000)] = (c + r) * 10;
  for (int b = 0; b < 20; ++b) dtm.m_bandColours.push_back(Platform::Rgb(b * 12, 255 - b * 12, 80));
  dtm.m_bandStart = 0;
  dtm.m_bandHeight = 10;
  CGridView view;
  view.SetTrackMode(3);
  view.SetScaleIndex(static_cast<unsigned>(state.range(0)));
  view.SetCentreScreen(0.5, 0.5);
  view.SetDtm(&dtm);
  Rebuild(state, view);
  CGridView::SetDeviceMetrics(0, 0);
}
// At 1:10,000 a cell is 0.32 pixels wide, so three of them make about one pixel.
BENCHMARK(BM_DtmBackground)->Arg(7)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
