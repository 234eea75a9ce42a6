#include "tide/yearcheck/taf_year.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/clock_functions.h"
#include "sennix/constituents.h"
#include "tide/engine/np159_records.h"

namespace {

// The harmonic core's numbers of M2, S2, K1 and O1, in the order of a TAF record.
const std::array<int32_t, 4>& ConstituentNumbers() {
  static const std::array<int32_t, 4> numbers = [] {
    std::array<int32_t, 4> n{};
    const std::array<std::string_view, 4> names = {"M2", "S2", "K1", "O1"};
    for (int j = 1; j <= Sennix::kConstituentCount; ++j)
      for (size_t c = 0; c < names.size(); ++c)
        if (names[c] == Sennix::Constituent(j).name) n[c] = j;
    return n;
  }();
  return numbers;
}

}  // namespace

std::string TafYearProblem(std::string_view bytes, int year) {
  constexpr double kTolerance = 0.5;  // degrees
  const std::vector<TidalFactorDef> days = Np159Records::ReadTaf(bytes);
  const int inYear = DayOfYear(31, 12, year);
  const auto& numbers = ConstituentNumbers();
  Sennix::ConstituentTable table;
  for (size_t i = 0; i < days.size(); ++i) {
    const TidalFactorDef& f = days[i];
    if (f.m2Factor == 0 || f.s2Factor == 0 || f.k1Factor == 0 || f.o1Factor == 0) continue;
    const int day = static_cast<int>(i) + 1;
    if (day > inYear + 1) break;  // beyond the next 1 January: read by no day of the year
    if (day <= inYear)
      Sennix::PrepareDay(day, year, table, numbers);
    else
      Sennix::PrepareDay(1, year + 1, table, numbers);
    const std::array<double, 4> angles = {f.m2Angle, f.s2Angle, f.k1Angle, f.o1Angle};
    for (size_t c = 0; c < angles.size(); ++c) {
      const int j = numbers[c];
      double diff = std::fabs(angles[c] - Sennix::Normalise360(-(table.V0[j] + table.u[j])));
      diff = std::min(diff, 360 - diff);
      if (!(diff <= kTolerance))
        return "record " + std::to_string(i + 1) + ": tidal angles of another year than " + std::to_string(year);
    }
  }
  return {};
}
