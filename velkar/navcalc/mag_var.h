// Magnetic variation from the spherical-harmonic main-field models (DGRF and
// IGRF coefficient files in the program's "dat" folder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "velkar/navcalc/nav_types.h"

namespace MagVar {

using NavCalc::GeoPosition;

// Terms of a model: g(1,0), g(1,1), h(1,1), g(2,0), ... at indices 1 to
// N(N+2); index 0 is unused.
using CoefficientTable = std::vector<float>;

// Highest degree a coefficient file may declare (published models stop at 13).
constexpr int kMaxDegree = 60;

struct State {
  int16_t FieldModelDegree = 0;
  // Scaled synthesis coefficients, indices 1 to N(N+2)+1.
  std::vector<float> FieldModelCoefficients;
  // The combined model (nT) before scaling, as interpolated or extrapolated.
  CoefficientTable CombinedModel;
  // Loaded model kept for the year and the files it came from.
  int cachedYear = 0;
  std::string cachedKey;
  bool cacheValid = false;
  // The missing-model message has been shown in this session.
  bool failureReported = false;
};
State& S();
void Reset();

// Variation (degrees, east positive, -180..180) at a WGS84 position for the
// present year. False when no model could be loaded; `variation` is then
// left as it was. The failure is told to the user once a session.
bool GetMagVar(const GeoPosition& position, float& variation);

// Loads, combines and scales the model for `year` into the module state.
bool LoadFieldModel(int16_t year);

// 0 read, -1 unreadable (missing file, bad number, early end, unreasonable
// degree), -2 a term's n or m out of order.
int ReadCoefficientFile(const std::filesystem::path& file, int& degree, CoefficientTable& table);

// gh = model 1 + t (model 2 - model 1), t = (year - epoch1) / 5; terms of one
// model only fade out (model 1) or in (model 2).
void InterpolateFieldModel(int year, int epoch1, int degree1, const CoefficientTable& table1,
                           int epoch2, int degree2, const CoefficientTable& table2, int& degree,
                           CoefficientTable& table);

// gh = model + t rates, t = year - epoch.
void ExtrapolateFieldModel(int year, int epoch, int degree1, const CoefficientTable& table1,
                           int degree2, const CoefficientTable& rates, int& degree,
                           CoefficientTable& table);

// Scales a combined model (nT, Schmidt quasi-normalised) into the synthesis
// coefficients.
std::vector<float> ScaleFieldModel(int degree, const CoefficientTable& gh);

struct FieldComponents {
  double north = 0;  // X
  double east = 0;   // Y
  double down = 0;   // Z
  double total = 0;
};

// Field direction at a geodetic latitude and longitude (degrees) and height
// (km) from the loaded model. The components share one positive factor
// (they are not in nT). Needs a loaded model of degree 2 or more.
FieldComponents CalcFieldComponents(double latitude, double longitude, double height);

// "DGRF" / "IGRF" + two-digit year + ".DAT".
std::string ModelFileName(const char* kind, int epoch);

}  // namespace MagVar
