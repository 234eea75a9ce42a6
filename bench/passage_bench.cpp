// Passage planning's costly paths on the demo region's model:
// - one GetTideStream through the real stand-in library (region choice,
//   selection, the bound call and the harmonic sum), beside the harmonic
//   library's DoPrediction alone at the same points and moments (a
//   best-departure search makes about 10,000 such requests);
// - CalcPassageLeg over a 20 NM leg at 5 knots, with the recording fake's
//   uniform stream and with the real stand-in, reported per step;
// - a leg the stream holds short of its end, which ends failed at the bound;
// - the best-departure search (24 passages) over a 20-leg, 200 NM route at
//   5 knots, with the fake's field and through the stand-in, with the number
//   of predictions it makes (times BM_GetTideStream: the streams' share).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/scratch_folder.h"
#include "sennix/harmonic_model.h"
#include "sennix/sennix.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/navcalc/rlgc.h"
#include "tests/velkar/passage/fake_stream_library.h"
#include "velkar/foundation/globals.h"
#include "velkar/passage/passage_plan.h"
#include "velkar/passage/passage_planning.h"
#include "velkar/routes/route_table.h"
#include "velkar/passage/stream_library.h"
#include "velkar/passage/tide_stream.h"

namespace {

// The demo region, with a second region of open sea west of it (the demo's
// grid widened and its land taken away) for the long leg.
ChartKit::TidalGrid OpenSea() {
  ChartKit::TidalGrid g = ChartKit::DemoTidalGrid();
  g.west -= 1.0;
  g.cols = 160;
  g.node = [](double, double) {
    return std::optional<std::vector<ChartKit::TidalConstants>>(
        std::vector<ChartKit::TidalConstants>{{1.1, 10, 0.9, 40, 0.14, 40}, {0.35, 45, 0.3, 75, 0.05, 75}});
  };
  return g;
}

struct DemoRegion {
  BenchSupport::ScratchFolder scratch{"passage-bench"};
  std::string model;
  DemoRegion() {
    std::filesystem::create_directories(scratch.path / "dat");
    model = ChartKit::WriteTidalRegion((scratch.path / "Dat").string(), 1, ChartKit::DemoTidalGrid());
    ChartKit::WriteTidalRegion((scratch.path / "Dat").string(), 2, OpenSea());
    Globals::S().ProgramDatFolder = scratch.path / "dat";
    Globals::S().ChartDatFolder = scratch.path / "Dat";
    TideStream::InitTideStream();
  }
};

DemoRegion& Region() {
  static DemoRegion region;
  return region;
}

// Points along the demo channel (degrees) and the moment, stepping as a
// passage does: a tenth of a mile and about a minute at a time.
struct Request {
  double lat, lon, when;
};
std::vector<Request> Requests() {
  std::vector<Request> out;
  for (int i = 0; i < 100; ++i)
    out.push_back({54.849 - 0.0001 * i, 4.56 + 0.0013 * i, 46000.5 + i / 1440.0});
  return out;
}

void BM_GetTideStream(benchmark::State& state) {
  Region();
  const std::vector<Request> requests = Requests();
  if (TideStream::GetTideStreamRegionCount() != 2) state.SkipWithError("the stand-in library is not there");
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    const Request& r = requests[i++ % requests.size()];
    TideStream::SetTideStreamTime(r.when);
    float rate = 0, set = 0;
    found += TideStream::GetTideStream({r.lon * 3600, r.lat * 3600}, rate, set);
    benchmark::DoNotOptimize(rate);
  }
  if (found != static_cast<std::size_t>(state.iterations())) state.SkipWithError("a request found no stream");
}
BENCHMARK(BM_GetTideStream);

void BM_HarmonicPredictionAlone(benchmark::State& state) {
  Sennix::LoadHarmonicsFile(Region().model);
  const std::vector<Request> requests = Requests();
  std::size_t i = 0;
  for (auto _ : state) {
    const Request& r = requests[i++ % requests.size()];
    const TideStream::DateParts t = TideStream::SplitDate(r.when);
    double lat = r.lat, lon = r.lon, h = 0, e = 0, n = 0, speed = 0, direction = 0;
    benchmark::DoNotOptimize(DoPrediction(2, 1, &lat, &lon, t.day, t.month, t.year, t.hour, t.minute, t.second,
                                          0.0, 0.0, &h, &e, &n, &speed, &direction));
    benchmark::DoNotOptimize(speed);
  }
}
BENCHMARK(BM_HarmonicPredictionAlone);

// The recording fake in the library's place, its region 1 over the world
// (the demo folders give it the region files to read).
std::shared_ptr<PassageTest::FakeStreamLibrary> WorldFake() {
  Region();
  auto fake = PassageTest::InstallFakeLibrary();
  fake->domains[1] = {1800000000, -1800000000, 900000000, -900000000};
  TideStream::InitTideStream();
  return fake;
}

// Counts the requests that reach the library it forwards to.
class CountingLibrary : public TideStream::StreamLibrary {
 public:
  explicit CountingLibrary(TideStream::StreamLibrary& inner) : m_inner(inner) {}
  int32_t WrapperSetPath(char* path) override { return m_inner.WrapperSetPath(path); }
  bool WrapperSetRegionFolder(char* path) override { return m_inner.WrapperSetRegionFolder(path); }
  int32_t WrapperSetDataFileName(char* model, char* file, int16_t region) override {
    return m_inner.WrapperSetDataFileName(model, file, region);
  }
  int32_t WrapperModelDomain(int32_t& e, int32_t& w, int32_t& n, int32_t& s) override {
    return m_inner.WrapperModelDomain(e, w, n, s);
  }
  int32_t WrapperDoPrediction(int32_t first, int32_t& lat, int32_t& lon, int32_t day, int32_t month, int32_t year,
                              int32_t hour, int32_t minute, int32_t second, int32_t tenth, int32_t& o1, int32_t& o2,
                              int32_t& o3, int32_t& speed, int32_t& direction) override {
    ++requests;
    return m_inner.WrapperDoPrediction(first, lat, lon, day, month, year, hour, minute, second, tenth, o1, o2, o3,
                                       speed, direction);
  }
  long requests = 0;

 private:
  TideStream::StreamLibrary& m_inner;
};

// The real stand-in on the demo folders, its predictions counted.
std::shared_ptr<CountingLibrary> CountingRealLibrary() {
  Region();
  TideStream::SetLibrary(nullptr);
  auto counting = std::make_shared<CountingLibrary>(TideStream::Library());
  TideStream::SetLibrary(counting);
  TideStream::InitTideStream();
  return counting;
}

// A 20 NM leg on 095 in the open-sea region, west of the demo chart.
struct LegEnds {
  PositionRecord start, end;
  double distance = 0, course = 0;
};
LegEnds Leg20() {
  LegEnds leg;
  leg.start.wgs84 = {3.60 * 3600, 54.849 * 3600};
  leg.end.wgs84 = {(3.60 + 20 * std::sin(95 * M_PI / 180) / (60 * std::cos(54.85 * M_PI / 180))) * 3600,
                   (54.849 + 20 * std::cos(95 * M_PI / 180) / 60) * 3600};
  RLGC::CourseDistance(false, leg.start.wgs84, leg.end.wgs84, leg.course, leg.distance);
  return leg;
}

void RunLeg(benchmark::State& state, const LegEnds& leg, float speed, const long& requests) {
  PassagePlanning::Panel().useTides = true;
  long steps = 0;
  for (auto _ : state) {
    const long before = requests;
    double arrival = 0;
    float courseToSteer = 0, drift = 0;
    int16_t set = 0;
    const int16_t trial = -1;
    PassagePlanning::CalcPassageLeg(leg.start, leg.end, leg.distance, leg.course, speed, 46100.25, arrival,
                                    courseToSteer, trial, set, drift);
    steps += requests - before;
    benchmark::DoNotOptimize(arrival);
  }
  state.counters["steps per leg"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.counters["per step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}

void BM_CalcPassageLegFakeField(benchmark::State& state) {
  auto fake = WorldFake();
  long requests = 0;
  fake->field = [&requests](const PassageTest::StreamRequest&) {
    ++requests;
    return PassageTest::StreamAnswer{0, 800, 600};
  };
  RunLeg(state, Leg20(), 5.0f, requests);
  fake->requests.clear();
  TideStream::SetLibrary(nullptr);
}
BENCHMARK(BM_CalcPassageLegFakeField)->Unit(benchmark::kMillisecond);

void BM_CalcPassageLegRealLibrary(benchmark::State& state) {
  auto counting = CountingRealLibrary();
  RunLeg(state, Leg20(), 5.0f, counting->requests);
  TideStream::SetLibrary(nullptr);
  TideStream::InitTideStream();
}
BENCHMARK(BM_CalcPassageLegRealLibrary)->Unit(benchmark::kMillisecond);

// Seven knots straight against five: the leg ends failed at the bound.
void BM_HeldLegEndsAtTheBound(benchmark::State& state) {
  auto fake = WorldFake();
  long requests = 0;
  fake->field = [&requests](const PassageTest::StreamRequest&) {
    ++requests;
    return PassageTest::StreamAnswer{0, 3600, 2750};
  };
  RunLeg(state, Leg20(), 5.0f, requests);
  if (PassagePlanning::GetPassagePlanState() != PassagePlanning::kNoPlan) state.SkipWithError("the leg did not fail");
  TideStream::SetLibrary(nullptr);
}
BENCHMARK(BM_HeldLegEndsAtTheBound)->Unit(benchmark::kMillisecond);

// Twenty legs of 10 NM east and west across the open-sea region, each a
// third of a mile south of the one before.
void MakeZigZagRoute() {
  auto& s = Routes::S();
  s.RouteTable.assign(2, RouteRecord());
  RouteRecord& r = s.RouteTable[1];
  r.Number = 1;
  r.PointCount = 21;
  r.Points.resize(22);
  r.Legs.resize(22);
  const double span = 10.0 / (60 * std::cos(54.85 * M_PI / 180));
  for (int i = 1; i <= 21; ++i) {
    r.Points[static_cast<std::size_t>(i)].Position.wgs84 = {(3.55 + (i % 2 == 0 ? span : 0.0)) * 3600,
                                                            (54.88 - 0.005 * i) * 3600};
  }
  for (int i = 1; i < 21; ++i) Routes::ComputeLeg(r, i);
  s.RouteCount = 1;
  s.SelectedRoute = 1;
  auto& p = PassagePlanning::Panel();
  p.useTides = true;
  p.bestDepTime = true;
  p.calcBasis = 0;
  p.setSpeed.assign(1, '5');  // 5 knots
}

void RunSearch(benchmark::State& state, const long& requests) {
  MakeZigZagRoute();
  long predictions = 0;
  for (auto _ : state) {
    const long before = requests;
    PassagePlanning::CalcRoute();
    predictions += requests - before;
  }
  if (PassagePlanning::GetPassagePlanState() != PassagePlanning::kBestDepartureTable)
    state.SkipWithError("the search did not end with its table");
  state.counters["predictions per search"] =
      static_cast<double>(predictions) / static_cast<double>(state.iterations());
  Routes::Reset();
  PassagePlanning::Reset();
}

void BM_BestDepartureFakeField(benchmark::State& state) {
  auto fake = WorldFake();
  long requests = 0;
  fake->field = [&requests](const PassageTest::StreamRequest& r) {
    ++requests;
    const double v = 900 * std::sin(2 * M_PI * (r.hour + r.minute / 60.0) / 12.42);
    return PassageTest::StreamAnswer{0, static_cast<int32_t>(std::lround(std::fabs(v))), v >= 0 ? 800 : 2600};
  };
  RunSearch(state, requests);
  TideStream::SetLibrary(nullptr);
}
BENCHMARK(BM_BestDepartureFakeField)->Unit(benchmark::kMillisecond);

void BM_BestDepartureRealLibrary(benchmark::State& state) {
  auto counting = CountingRealLibrary();
  RunSearch(state, counting->requests);
  TideStream::SetLibrary(nullptr);
  TideStream::InitTideStream();
}
BENCHMARK(BM_BestDepartureRealLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
