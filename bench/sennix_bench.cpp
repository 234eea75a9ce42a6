// The harmonic prediction library's costly paths, each next to the plain
// harmonic sum of the same constituents measured in the same run:
// - a year of 10-minute heights (52,560 instants) at one point, as one series
//   (the constituents stepped on from each day's start), as the sum of
//   cosines at each instant that the series replaced, and as single
//   predictions;
// - 10,000 interpolated look-ups (with their prediction) over a 500 x 500 grid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/scratch_folder.h"
#include "sennix/constituents.h"
#include "sennix/prediction.h"
#include "sennix/sennix.h"
#include "tests/sennix/model_writer.h"

namespace {

using SennixTest::Constants;
using SennixTest::GridModel;

constexpr int kInstants = 365 * 24 * 6;
constexpr int kLookUps = 10000;
constexpr int kGrid = 500;

BenchSupport::ScratchFolder& Scratch() {
  static BenchSupport::ScratchFolder folder("sennix-bench");
  return folder;
}

// The 26 constituents of a typical coastal station.
const std::vector<int32_t> kStation = {21, 17, 38, 34, 31, 43, 48, 28, 26, 10, 23, 15, 8,
                                       6,  37, 16, 36, 35, 33, 27, 29, 9,  41, 5,  1,  2};

void WriteModel(const GridModel& model, const std::string& name) {
  std::ofstream(Scratch().path / name, std::ios::binary) << model.HarmonicsBytes();
}

GridModel Station() {
  GridModel m(1, 1, 34.4, -119.7, 0.01, 0.01, kStation, {});
  auto& node = m.Node(1, 1).constituents;
  for (std::size_t k = 0; k < node.size(); ++k) {
    node[k] = {0.5 / (k + 1), 10.0 * k, 0.3 / (k + 1), 20.0 * k, 0.2 / (k + 1), 30.0 * k};
  }
  return m;
}

void LoadStation() {
  static const bool written = (WriteModel(Station(), "station.hcf"), true);
  (void)written;
  SetHarmonicsFile((Scratch().path / "station.hcf").c_str());
}

void BM_YearSeries(benchmark::State& state) {
  LoadStation();
  std::vector<double> h(kInstants), e(kInstants), n(kInstants);
  for (auto _ : state) {
    double lat = 34.4, lon = -119.7;
    DoSeriesPrediction(1, 1, &lat, &lon, 1, 1, 2024, 0, 0, 0, 0, 0, kInstants, 10, h.data(),
                       e.data(), n.data(), nullptr, nullptr);
    benchmark::DoNotOptimize(h.data());
  }
  state.SetItemsProcessed(state.iterations() * kInstants);
}
BENCHMARK(BM_YearSeries)->Unit(benchmark::kMillisecond);

// The same year as the series was computed before: the day's table when the
// date changes, the sum of cosines at each instant, the date stepped on.
void BM_YearSeriesDirectSum(benchmark::State& state) {
  LoadStation();
  double lat = 34.4, lon = -119.7, first = 0, e, n;
  DoPrediction(1, 1, &lat, &lon, 1, 1, 2024, 0, 0, 0, 0, 0, &first, &e, &n, nullptr, nullptr);
  Sennix::HarmonicModel& model = Sennix::Model();
  std::vector<double> h(kInstants);
  for (auto _ : state) {
    Sennix::Request& r = model.request;
    r.year = 2024, r.month = 1, r.day = 1, r.hour = 0, r.minute = 0;
    for (int i = 0; i < kInstants; ++i) {
      h[i] = Sennix::PredictHeight(model) + Sennix::InverseBarometer(0);
      Sennix::AdvanceTime(r.year, r.month, r.day, r.hour, r.minute, 10);
    }
    benchmark::DoNotOptimize(h.data());
  }
  state.SetItemsProcessed(state.iterations() * kInstants);
}
BENCHMARK(BM_YearSeriesDirectSum)->Unit(benchmark::kMillisecond);

// One DoPrediction per instant: each opens the file and looks up the site.
void BM_YearSinglePredictions(benchmark::State& state) {
  LoadStation();
  struct Instant {
    int y, mo, d, h, mi;
  };
  std::vector<Instant> instants;
  Instant at{2024, 1, 1, 0, 0};
  for (int i = 0; i < kInstants; ++i) {
    instants.push_back(at);
    Sennix::AdvanceTime(at.y, at.mo, at.d, at.h, at.mi, 10);
  }
  for (auto _ : state) {
    double sum = 0;
    for (const Instant& t : instants) {
      double lat = 34.4, lon = -119.7, h = 0, e, n;
      DoPrediction(1, 1, &lat, &lon, t.d, t.mo, t.y, t.h, t.mi, 0, 0, 0, &h, &e, &n, nullptr,
                   nullptr);
      sum += h;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kInstants);
}
BENCHMARK(BM_YearSinglePredictions)->Unit(benchmark::kMillisecond);

// The same sum written out: amplitude, phase and speed already known, one
// constituent table for the whole year (what the series cannot beat).
void BM_PlainHarmonicSum(benchmark::State& state) {
  const GridModel m = Station();
  Sennix::ConstituentTable t;
  Sennix::PrepareDay(1, 2024, t);
  std::vector<double> amplitude, phase, speed;
  for (std::size_t k = 0; k < kStation.size(); ++k) {
    const int j = kStation[k];
    const Constants& c = m.Node(1, 1).constituents[k];
    amplitude.push_back(c[0] * t.f[j]);
    phase.push_back((t.V0[j] - c[1] + t.u[j]) * M_PI / 180);
    speed.push_back(t.speed[j]);
  }
  std::vector<double> h(kInstants);
  for (auto _ : state) {
    for (int i = 0; i < kInstants; ++i) {
      const double hours = i / 6.0;
      double sum = 0;
      for (std::size_t k = 0; k < amplitude.size(); ++k) {
        sum += amplitude[k] * std::cos(speed[k] * hours + phase[k]);
      }
      h[i] = sum;
    }
    benchmark::DoNotOptimize(h.data());
  }
  state.SetItemsProcessed(state.iterations() * kInstants);
}
BENCHMARK(BM_PlainHarmonicSum)->Unit(benchmark::kMillisecond);

// 500 x 500 nodes, M2 S2 O1 K1 (records of 208 bytes: a 52 MB file).
void LoadGrid() {
  static const bool written = [] {
    GridModel m(kGrid, kGrid, 60.0, -10.0, 0.01, 0.01, {31, 36, 10, 17},
                {1.2, 100, 0.4, 40, 0.3, 130});
    for (int r = 1; r <= kGrid; r += 7) {
      for (int c = 1; c <= kGrid; c += 11) m.MakeDry(r, c);
    }
    WriteModel(m, "grid.hcf");
    return true;
  }();
  (void)written;
  SetHarmonicsFile((Scratch().path / "grid.hcf").c_str());
}

std::vector<std::pair<double, double>> RandomPoints() {
  std::mt19937 random(29);
  std::uniform_real_distribution<double> lat(55.01, 59.99), lon(-9.99, -5.01);
  std::vector<std::pair<double, double>> points(kLookUps);
  for (auto& p : points) p = {lat(random), lon(random)};
  return points;
}

void BM_InterpolatedLookUps(benchmark::State& state) {
  LoadGrid();
  const auto points = RandomPoints();
  for (auto _ : state) {
    double sum = 0;
    for (const auto& p : points) {
      double lat = p.first, lon = p.second, h = 0, e = 0, n = 0, speed = 0, dir = 0;
      DoPrediction(3, 1, &lat, &lon, 15, 6, 2024, 12, 0, 0, 0, 0, &h, &e, &n, &speed, &dir);
      sum += h + speed;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kLookUps);
}
BENCHMARK(BM_InterpolatedLookUps)->Unit(benchmark::kMillisecond);

void BM_NearestNodeLookUps(benchmark::State& state) {
  LoadGrid();
  const auto points = RandomPoints();
  for (auto _ : state) {
    double sum = 0;
    for (const auto& p : points) {
      double lat = p.first, lon = p.second, h = 0, e = 0, n = 0;
      DoPrediction(1, 0, &lat, &lon, 15, 6, 2024, 12, 0, 0, 0, 0, &h, &e, &n, nullptr, nullptr);
      sum += h;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kLookUps);
}
BENCHMARK(BM_NearestNodeLookUps)->Unit(benchmark::kMillisecond);

// The plain sum for the same 10,000 points (4 constituents, height and stream).
void BM_PlainSumForLookUps(benchmark::State& state) {
  Sennix::ConstituentTable t;
  Sennix::PrepareDay(167, 2024, t);
  const int numbers[4] = {31, 36, 10, 17};
  const auto points = RandomPoints();
  for (auto _ : state) {
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      for (int q = 0; q < 3; ++q) {
        for (int j : numbers) sum += 1.2 * t.f[j] * std::cos(t.speed[j] * 12 + t.V0[j] + q);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kLookUps);
}
BENCHMARK(BM_PlainSumForLookUps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
