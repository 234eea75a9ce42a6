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
  // A height at any instant of a day is taken between that day's record and
  // the next: a shorter table leaves the rest of the year without tides.
  if (days.size() < static_cast<size_t>(inYear) + 1)
    return std::to_string(days.size()) + " records, not the " + std::to_string(inYear + 1) + " that " +
           std::to_string(year) + " and the next 1 January need";
  const auto& numbers = ConstituentNumbers();
  Sennix::ConstituentTable table;
  int judged = 0;
  for (int day = 1; day <= inYear + 1; ++day) {  // beyond the next 1 January: read by no day of the year
    const TidalFactorDef& f = days[static_cast<size_t>(day) - 1];
    if (day <= inYear)
      Sennix::PrepareDay(day, year, table, numbers);
    else
      Sennix::PrepareDay(1, year + 1, table, numbers);
    const std::array<double, 4> angles = {f.m2Angle, f.s2Angle, f.k1Angle, f.o1Angle};
    const std::array<double, 4> factors = {f.m2Factor, f.s2Factor, f.k1Factor, f.o1Factor};
    for (size_t c = 0; c < angles.size(); ++c) {
      if (factors[c] == 0) continue;  // no data for this constituent on this day
      const int j = numbers[c];
      double diff = std::fabs(angles[c] - Sennix::Normalise360(-(table.V0[j] + table.u[j])));
      diff = std::min(diff, 360 - diff);
      if (!(diff <= kTolerance))
        return "record " + std::to_string(day) + ": tidal angles of another year than " + std::to_string(year);
      ++judged;
    }
  }
  if (judged == 0) return "no tidal angle to tell its year by (every factor is nought)";
  return {};
}
