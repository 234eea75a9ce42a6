// The grid view's polygon clipper on a 10,000-vertex concave boundary
// against the drawing rectangle (a closed ring of five corners), beside
// shapely's (GEOS) intersection of the same polygons measured by python3 in
// the same run: once on ready-made polygons, once with the polygons made
// from the co-ordinate lists as the clipper gets them. The shapely entries
// use the time python measured per intersection (manual time).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "plenara/geometry.h"

namespace {

constexpr int kVertices = 10000;

// Two boundaries of 10,000 vertices around (6000, 5000) over the view's
// right half: a jagged one (every vertex at a random radius, so most of its
// edges cross the view's edges in spikes) and a smooth one (seven lobes).
struct Polygons {
  std::vector<tagXY> boundaries[2];
  std::vector<tagXY> view = {{2000, 3000}, {2000, 7000}, {8000, 7000}, {8000, 3000}, {2000, 3000}};
  Polygons() {
    std::mt19937_64 random(92);
    std::uniform_real_distribution<double> radius(2500, 4500);
    for (int i = 0; i < kVertices; ++i) {
      const double a = 2 * M_PI * i / kVertices;
      const double jagged = radius(random), smooth = 3500 + 1000 * std::sin(7 * a);
      boundaries[0].push_back({6000 + jagged * std::cos(a), 5000 + jagged * std::sin(a)});
      boundaries[1].push_back({6000 + smooth * std::cos(a), 5000 + smooth * std::sin(a)});
    }
  }
};

const Polygons& Shapes() {
  static const Polygons shapes;
  return shapes;
}

double Area(const std::vector<tagXY>& result) {
  double total = 0, twice = 0;
  size_t start = 0;
  for (size_t i = 0; i < result.size(); ++i) {
    if (result[i].x != kPieceSeparator) continue;
    for (size_t k = start; k < i; ++k) {
      const tagXY& b = result[k + 1 < i ? k + 1 : start];
      twice += result[k].x * b.y - b.x * result[k].y;
    }
    total += std::fabs(twice) / 2;
    twice = 0;
    start = i + 1;
  }
  return total;
}

// Argument 0: the jagged boundary, 1: the smooth one.
void BM_IntersectPolygons(benchmark::State& state) {
  const Polygons& s = Shapes();
  const std::vector<tagXY>& boundary = s.boundaries[state.range(0)];
  std::vector<tagXY> result;
  for (auto _ : state) {
    IntersectPolygons(s.view.data(), 5, boundary.data(), kVertices, result, 0.001);
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["area"] = Area(result);
  state.counters["points"] = static_cast<double>(result.size());
}
BENCHMARK(BM_IntersectPolygons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Seconds per intersection as python measured them: ready-made polygons,
// polygons made from the lists each time; and shapely's area.
struct ShapelyTimes {
  double ready = 0, made = 0, area = 0;
  std::string error;
};

// python3 times shapely on the view and one boundary.
ShapelyTimes Measure(int shape) {
  ShapelyTimes t;
  const Polygons& s = Shapes();
  char path[] = "/tmp/plenara-clip-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    t.error = "no temporary file";
    return t;
  }
  close(fd);
  {
    std::ofstream out(path);
    out.precision(17);
    for (const auto* ring : {&s.view, &s.boundaries[shape]}) {
      for (const tagXY& p : *ring) out << p.x << ' ' << p.y << ' ';
      out << '\n';
    }
  }
  const std::string script =
      "import sys, timeit\n"
      "from shapely.geometry import Polygon\n"
      "rows = [list(map(float, l.split())) for l in open(sys.argv[1])]\n"
      "clip, subject = [list(zip(r[0::2], r[1::2])) for r in rows]\n"
      "c, p = Polygon(clip), Polygon(subject)\n"
      "n = 5\n"
      "ready = min(timeit.repeat(lambda: p.intersection(c), number=n, repeat=3)) / n\n"
      "made = min(timeit.repeat(lambda: Polygon(subject).intersection(Polygon(clip)), number=n, repeat=3)) / n\n"
      "print(ready, made, p.intersection(c).area)\n";
  const std::string command = "/usr/bin/python3 -c '" + script + "' " + path;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe || std::fscanf(pipe, "%lf %lf %lf", &t.ready, &t.made, &t.area) != 3) {
    t.error = "python3 with shapely failed";
  }
  if (pipe) pclose(pipe);
  std::remove(path);
  return t;
}

const ShapelyTimes& Shapely(int shape) {
  static const ShapelyTimes times[2] = {Measure(0), Measure(1)};
  return times[shape];
}

void ShapelyEntry(benchmark::State& state, double ShapelyTimes::*which) {
  const ShapelyTimes& t = Shapely(static_cast<int>(state.range(0)));
  if (!t.error.empty()) {
    state.SkipWithError(t.error.c_str());
    return;
  }
  for (auto _ : state) state.SetIterationTime(t.*which);
  state.counters["area"] = t.area;
}

void BM_ShapelyIntersection(benchmark::State& state) { ShapelyEntry(state, &ShapelyTimes::ready); }
BENCHMARK(BM_ShapelyIntersection)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ShapelyMakeAndIntersect(benchmark::State& state) { ShapelyEntry(state, &ShapelyTimes::made); }
BENCHMARK(BM_ShapelyMakeAndIntersect)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
