// Random points of an area and their grid co-ordinates through a projection,
// kept in memory and written as text files for PROJ's tools to read.
#pragma once

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "geodetic/projection.h"

struct ProjectedPoints {
  std::vector<double> lat, lon, E, N;
  std::string geographicFile, gridFile;

  // `count` points in the box (degrees), drawn with `seed`, written to
  // <stem>-geographic.txt ("lon lat") and <stem>-grid.txt ("E N").
  void Make(const CProjection& projection, unsigned seed, int count, double west, double east, double south,
            double north, const std::string& stem) {
    constexpr double kToRad = 0.017453292519943295;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> lonD(west, east), latD(south, north);
    geographicFile = stem + "-geographic.txt";
    gridFile = stem + "-grid.txt";
    FILE* g = std::fopen(geographicFile.c_str(), "w");
    FILE* p = std::fopen(gridFile.c_str(), "w");
    for (int i = 0; i < count; ++i) {
      lat.push_back(latD(random));
      lon.push_back(lonD(random));
      double e = 0, n = 0;
      projection.GeographicalsToGridSimple(lat.back() * kToRad, lon.back() * kToRad, &e, &n, nullptr, nullptr);
      E.push_back(e);
      N.push_back(n);
      if (g) std::fprintf(g, "%.10f %.10f\n", lon.back(), lat.back());
      if (p) std::fprintf(p, "%.4f %.4f\n", e, n);
    }
    if (g) std::fclose(g);
    if (p) std::fclose(p);
  }
};
