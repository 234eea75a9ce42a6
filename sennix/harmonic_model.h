// The library's process-wide state: the model's files and header, the site
// constants of the last lookup, the request and the day's constituent table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sennix/constituents.h"

namespace Sennix {

// Result codes of the exported functions.
enum Code : int {
  kOk = 0,
  kFileMissing = 1,
  kBadSelector = 2,
  kBadArgument = 2,  // a null pointer, a level or pressure that is not a finite number, or no real date and time
  kLongitudeOutside = 3,
  kLatitudeOutside = 4,
  kSeekFailed = 5,
  kShortRecord = 6,
  kWrongRecord = 7,
  kLand = 8,
  kQuantityMissing = 9,
  kBadPath = 10,
  kNoModel = 11,
  kNearestNodeDry = 12,
  kBadWeights = 13,
  kNoExtraData = 17,
};

// Quantities a request asks for (the selector's bits).
enum Quantity : int { kHeight = 1, kStream = 2 };

constexpr std::size_t kMaxPathLength = 99;

struct HarmonicsHeader {
  int32_t rows = 0;
  int32_t cols = 0;
  double northLatitude = 0;
  double westLongitude = 0;
  double latitudeSpacing = 0;
  double longitudeSpacing = 0;
  int32_t n = 0;                  // constituents carried, 1 to 115
  std::vector<int32_t> numbers;   // their table numbers, header order
  int64_t headerSize = 0;         // 44 + 4 n
  int64_t recordSize = 0;         // 16 + 48 n

  double EastLongitude() const { return westLongitude + (cols - 1) * longitudeSpacing; }
  double SouthLatitude() const { return northLatitude - (rows - 1) * latitudeSpacing; }
};

// One constituent at a site: amplitude and phase (degrees) of the height and
// of the east and north stream components.
struct ConstituentConstants {
  std::array<double, 6> v{};  // height A, g, east A, g, north A, g
};

struct SiteConstants {
  std::vector<ConstituentConstants> constituents;  // header order
  double meanLevel = 0;
  double meanEast = 0;
  double meanNorth = 0;
  double nodeLatitude = 0;
  double nodeLongitude = 0;
  int missingData = 0;  // 1 no height, 2 no stream; only without interpolation
};

struct Request {
  int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
  double latitude = 0, longitude = 0;
  double levelOffset = 0;
  int interpolate = 0;
  int stepCount = 0, stepMinutes = 0;
};

struct HarmonicModel {
  bool modelLoaded = false;
  bool extraData = false;
  std::string harmonicsPath;
  std::string extraDataPath;
  HarmonicsHeader header;
  SiteConstants site;
  int interpolationCode = 0;
  Request request;
  // The day (of the year) and year the constituent table was computed for; 0 = none.
  int cacheDay = 0;
  int cacheYear = 0;
  ConstituentTable table;
  double height = 0, east = 0, north = 0;
};

HarmonicModel& Model();

// Makes the harmonics file at `path` the process's model, as SetHarmonicsFile
// does but for a path of any length (a caller that links the library's core
// reaches folders deeper than the C export's 99 characters). 0, 1, 6 or 10.
int LoadHarmonicsFile(const std::string& path);

}  // namespace Sennix
