// The records of the seven NP159 yearly data files, decoded field by field
// from their little-endian bytes. Each file is a run of fixed-size records
// without a header; a short last record is ignored. Inverted texts (every
// byte stored as 255 - b) are restored and end at their NUL or field width.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One day's tidal angles (degrees) and factors: M2, S2, K1 and O1 in turn.
struct TidalFactorDef {
  double m2Angle = 0, m2Factor = 0;
  double s2Angle = 0, s2Factor = 0;
  double k1Angle = 0, k1Factor = 0;
  double o1Angle = 0, o1Factor = 0;
};

// One lunation: new moon, first quarter, full moon, last quarter.
struct MoonPhaseDef {
  struct Phase {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
  };
  std::array<Phase, 4> phases{};
};

namespace Np159Records {

inline constexpr size_t kTafSize = 64;
inline constexpr size_t kMoonSize = 80;
inline constexpr size_t kPortSize = 224;
inline constexpr size_t kTableViSize = 88;
inline constexpr size_t kSeasonalSize = 128;
inline constexpr size_t kMonthlySize = 128;  // the M2 and S2 files

struct Port {
  std::string number, name, country;
  double longitude = 0, latitude = 0;  // degrees
  std::array<double, 13> constants{};  // Z0, M2 g H, S2 g H, K1 g H, O1 g H, f4 F4, f6 F6
  int32_t zone = 0;                    // signed hhmm
};

struct TableVi {
  std::string number;
  int32_t springsLag = 0;
  double averageMeanLevel = 0;
  std::array<double, 8> correctedLevels{};
};

struct Seasonal {
  std::string first, last;
  std::array<double, 13> values{};
};

struct Monthly {
  std::string number, kind;
  std::array<double, 13> values{};
};

std::vector<TidalFactorDef> ReadTaf(std::string_view bytes);
std::vector<MoonPhaseDef> ReadMoon(std::string_view bytes);
std::vector<Port> ReadPorts(std::string_view bytes);
std::vector<TableVi> ReadTableVi(std::string_view bytes);
std::vector<Seasonal> ReadSeasonal(std::string_view bytes);
std::vector<Monthly> ReadMonthly(std::string_view bytes);

// Why the bytes of a yearly file of `kind` ("TAF", "MOON", "Part3",
// "TableVI", "Seasonal", "M2", "S2") cannot be tidal data of `year`; ""
// when they can. Every number must be finite and plausible: tidal angles
// 0-360 and factors 0-2, phases 0-360 (the monthly ones within a turn of
// that), levels and amplitudes within 100 m, latitudes within 90 and
// longitudes within 180 degrees, zones within 14 hours; texts printable,
// port numbers not empty; MOON dates real dates within two months of the
// year (lunations across its ends). A trailing partial record is ignored,
// as the readers ignore it. The answer names the record ("record 3: ...").
std::string RecordsProblem(std::string_view kind, std::string_view bytes, int year);
// The full year a yearly file's two-digit name stands for, read from its
// MOON rows: the year ending in `yy` nearest their first new moon; `yy`
// itself (in this century) when there are none.
int CenturyYear(int yy, std::string_view moonBytes);

// An inverted text field of `width` bytes: each byte restored, cut at the first NUL.
std::string RestoreText(std::string_view field);
// The zone field (signed hhmm) as seconds, UTC minus the port's zone time;
// the division truncates toward zero, so -130 is -5400.
double ZoneSeconds(int32_t hhmm);

}  // namespace Np159Records
