// Magnetic variation from the spherical-harmonic main-field models (DGRF and
// IGRF coefficient files in the program's "dat" folder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <QDate>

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
  double cachedYear = 0;
  std::string cachedKey;
  bool cacheValid = false;
  // The missing-model message has been shown in this session.
  bool failureReported = false;
};
State& S();
void Reset();

// Years between two model epochs; the yearly rates after an epoch hold for
// as long (the published models' own rule), and no further.
constexpr int kEpochStep = 5;

// Variation (degrees, east positive, -180..180) at a WGS84 position on
// today's date (the live display). False when no model covers the date or it
// could not be loaded; `variation` is then left as it was. The failure is
// told to the user once a session.
bool GetMagVar(const GeoPosition& position, float& variation);
// The same on a date the caller gives.
bool GetMagVar(const GeoPosition& position, const QDate& date, float& variation);

// The year and the part of it gone before `date`: 1 January is the whole
// year, 2 July of 2027 is 2027.4959. NaN for an invalid date.
double DecimalYear(const QDate& date);

// Loads, combines and scales the model for the decimal `year` into the
// module state: the model of the epoch E at or below it and that of E + 5,
// or the rates from E for at most kEpochStep years. Each file must name its
// epoch (the third number of its header): a two-digit file name is not
// taken for another century.
bool LoadFieldModel(double year);

// The years the model files in the program's "dat" folder cover: from the
// first main-field epoch to the last, or kEpochStep years past it when its
// rates are there. `first` > `last` when there is none.
struct ModelYears {
  int first = 1;
  int last = 0;
};
ModelYears CoveredYears();

// 0 read, -1 unreadable (missing file, bad number, early end, unreasonable
// degree), -2 a term's n or m out of order. `epoch` receives the third number
// of the header (the model's epoch).
int ReadCoefficientFile(const std::filesystem::path& file, int& degree, CoefficientTable& table);
int ReadCoefficientFile(const std::filesystem::path& file, int& degree, CoefficientTable& table,
                        double& epoch);

// gh = model 1 + t (model 2 - model 1), t = (year - epoch1) / (epoch2 -
// epoch1); terms of one model only fade out (model 1) or in (model 2).
void InterpolateFieldModel(double year, int epoch1, int degree1, const CoefficientTable& table1,
                           int epoch2, int degree2, const CoefficientTable& table2, int& degree,
                           CoefficientTable& table);

// gh = model + t rates, t = year - epoch.
void ExtrapolateFieldModel(double year, int epoch, int degree1, const CoefficientTable& table1,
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
