// A chart plan's georeferencing as read from its plan file: up to six zones,
// each with polynomial transforms between positions and chart pixels (chart
// datum and, where the plan has a datum shift, WGS84), its border and its
// check points. Positions are seconds of arc (east and north positive),
// pixels are full-resolution raster pixels (x right, y down).
//
// For the chart object: each of the 12 plan slots owns one ChartPlan
// (std::unique_ptr<Oravel::ChartPlan>). OpenChart loads a slot with
// LoadPlanFile(), which parses the file and tells the user about check
// points that disagree; a false result fails OpenChart.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Oravel {

constexpr int kPlanMaxZones = 6;
constexpr int kPlanMaxBorderPoints = 30;
constexpr int kPlanMaxCheckPoints = 10;
constexpr int kPlanCoefficients = 22;  // 10 for the first output, 12 for the second

// A number of the plan file, kept as the two parts it is written in.
struct PlanNumber {
  double high = 0.0;
  double low = 0.0;
  double Value() const { return high + low; }
};

// Which coefficient set of a zone converts what.
enum PlanSetIndex : int {
  kSetGeoToPixelChartDatum = 0,  // longitude, latitude (chart datum) -> pixel x, y
  kSetPixelToGeoChartDatum = 1,  // pixel x, y -> longitude, latitude (chart datum)
  kSetGeoToPixelWgs84 = 2,       // longitude, latitude (WGS84) -> pixel x, y
  kSetPixelToGeoWgs84 = 3,       // pixel x, y -> longitude, latitude (WGS84)
};

struct PlanCoefficientSet {
  PlanNumber firstInputOffset;
  PlanNumber secondInputOffset;
  PlanNumber firstOutputOffset;
  PlanNumber secondOutputOffset;
  std::array<double, kPlanCoefficients> high{};  // 0..9 first output, 10..21 second output
  std::array<double, kPlanCoefficients> low{};
};

struct PlanBorderPoint {
  double lon = 0.0;  // seconds of arc, chart datum
  double lat = 0.0;
  int32_t x = 0;     // its pixel through the zone's chart-datum set
  int32_t y = 0;
};

struct PlanCheckPoint {
  double lon = 0.0;
  double lat = 0.0;
  int32_t x = 0;
  int32_t y = 0;
};

// A check point whose stored pixel and position disagree with the zone's
// transforms: what the file says and what the transforms give.
struct PlanCheckFailure {
  int zone = 0;   // 0-based
  int point = 0;  // 0-based, file order
  PlanCheckPoint stored;
  double computedLon = 0.0;  // position of the stored pixel
  double computedLat = 0.0;
  int32_t computedX = 0;     // pixel of the stored position
  int32_t computedY = 0;
};

struct PlanZone {
  bool hasShift = false;   // the zone carries a shift to WGS84 (sets 2 and 3 apply)
  double latShift = 0.0;   // seconds of arc
  double lonShift = 0.0;
  std::array<PlanCoefficientSet, 4> sets{};
  std::vector<PlanBorderPoint> border;      // at most kPlanMaxBorderPoints
  float latScale = 0.0f;                    // seconds of latitude per pixel row
  std::vector<PlanCheckPoint> checkPoints;  // at most kPlanMaxCheckPoints
};

struct ChartPlan {
  int zoneCount = 0;  // 0: the plan has no georeferencing
  std::array<PlanZone, kPlanMaxZones> zones{};
  std::vector<PlanCheckFailure> checkFailures;  // filled by the parser
};
using Plan = ChartPlan;

// Reads a plan file into `plan` (which it resets first). The header line is
// measured from the file's own first line end; `headerLineLength` is used
// only when the file holds no line end. Fails (false, `error` says why) on
// an unreadable or malformed file; a plan that fails is not to be used.
bool ParsePlanFile(const std::filesystem::path& file, int headerLineLength, ChartPlan& plan,
                   std::string* error = nullptr);
// The same on bytes already read (the whole file, header line included).
bool ParsePlanData(std::string_view data, int headerLineLength, ChartPlan& plan,
                   std::string* error = nullptr);

// One 23-character number field: sign, 9 characters of leading mantissa, 9
// further mantissa digits, 4 characters of exponent ("E+02").
PlanNumber ParsePlanNumber(std::string_view field);

// ParsePlanFile, then tells the user through the prompter when check points
// of the plan disagree (the plan is still used); once a session for each
// plan file, as charts are opened again and again. What OpenChart calls.
bool LoadPlanFile(const std::filesystem::path& file, int headerLineLength, int planIndex,
                  ChartPlan& plan);
// The message LoadPlanFile shows; empty when every check point agreed.
std::string CheckFailureMessage(const ChartPlan& plan, int planIndex, const std::string& fileName);

// --- conversions --------------------------------------------------------

constexpr int kAnyZone = -1;

// `datum`: 0 chart datum, any other value WGS84 (used only by zones with a shift).
void PixelToGeo(const ChartPlan& plan, int datum, int zone, double px, double py, double& lon,
                double& lat);
void GeoToPixel(const ChartPlan& plan, int datum, int zone, double lon, double lat, int32_t& x,
                int32_t& y);
// Raster pixels per nautical mile; 1.0 for a plan without zones or scale.
double PixelsPerNM(const ChartPlan& plan);
// Index of the zone whose border box holds the point (first one, bounds
// included), else 0.
int ChooseZoneForGeo(const ChartPlan& plan, double lon, double lat);
int ChooseZoneForPixel(const ChartPlan& plan, double px, double py);
// One coefficient set applied to (u, v).
void ApplyCoefficientSet(const PlanCoefficientSet& set, double u, double v, double& first,
                         double& second);
// Halves away from zero; clamped to the 32-bit range (NaN gives 0).
int32_t RoundPixel(double value);
// Toward zero; clamped to the 32-bit range (NaN gives 0).
int32_t TruncatePixel(double value);

}  // namespace Oravel
