/*
 * Predicts height and stream by adding cosine terms, one for each constituent the model carries,
 * to the site's mean values. The site constants and the request must be in the model before a
 * prediction starts. A single prediction takes its astronomical values from the model's cached day
 * table, which DayCheck renews when the date changes; a series keeps a table of its own and splits
 * its instants into blocks within one day. Dates are turned into day numbers and back, so that
 * steps can cross months and years in either direction.
 */
#include "sennix/prediction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Sennix {
namespace {

// Rounds down where C++ division rounds toward zero: -1 / 1440 gives 0, but FloorDiv gives -1, so
// the minute before the epoch falls at minute 1439 of the previous day.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 of a Gregorian date with month 1 to 12.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as the end of the previous year, which puts the leap day last in
  // the year.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  // Days since 1 March: the fraction yields the uneven month lengths, with 0 for March, 31 for
  // April and 306 for January.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 Gregorian years have 146097 days, and 719468 is the number of days from 1 March of year 0
  // to 1970-01-01, so that date gives 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, through the same years that begin in March.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // Takes out the leap days gathered within the 400 years, so that the division by 365 gives whole
  // years.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Days since 1970-01-01 of any day, month and year, carrying what is out of range.
int64_t DayNumber(int year, int month, int day) {
  // Month 14 of 2023 becomes month 2 of 2024, and month 0 becomes December of the year before.
  const int64_t y = int64_t(year) + FloorDiv(int64_t(month) - 1, 12);
  const int m = static_cast<int>(int64_t(month) - 1 - FloorDiv(int64_t(month) - 1, 12) * 12) + 1;
  // The day is counted on from the first of the month, so day 0 is the last day of the previous
  // month.
  return DaysFromCivil(y, m, 1) + int64_t(day) - 1;
}

}  // namespace

bool SeriesInTablesYears(int year, int month, int day, int hour, int minute, int stepCount, int stepMinutes) {
  // A series without instants counts as out of range, which DoSeriesPrediction reports as a bad
  // argument.
  if (stepCount <= 0) return false;
  // A series runs one way: its first and last instants bound all the others.
  const int64_t first = DayNumber(year, month, day) * 1440 + int64_t(hour) * 60 + minute;
  // Widened to 64 bits before multiplying, as count times step may exceed an int.
  const int64_t last = first + int64_t(stepCount - 1) * stepMinutes;
  const int64_t earliest = DayNumber(1700, 1, 1) * 1440;
  const int64_t latest = DayNumber(2101, 1, 1) * 1440 - 1;
  return std::min(first, last) >= earliest && std::max(first, last) <= latest;
}

namespace {

// Quantity 0, 1 or 2 picks an amplitude and phase pair from the six site values. Two indices run
// side by side: k follows the header's order in the site constants, and j is the constituent's
// number in the table. The time t is in hours from 0 h, the instant for which V0 holds.
double Sum(const HarmonicModel& model, int quantity, double t) {
  const ConstituentTable& table = model.table;
  double sum = 0;
  for (int k = 0; k < model.header.n; ++k) {
    const int j = model.header.numbers[k];
    const auto& c = model.site.constituents[k].v;
    const double amplitude = c[2 * quantity] * table.f[j];
    const double phase = (table.V0[j] - c[2 * quantity + 1] + table.u[j]) * kDegToRad;
    sum += amplitude * std::cos(table.speed[j] * t + phase);
  }
  return sum;
}

double HoursOfDay(const Request& r) { return r.hour + r.minute / 60.0 + r.second / 3600.0; }

// The hours of the day of a minute of the day, as HoursOfDay counts them.
double HoursOfDay(int64_t minuteOfDay, int second) {
  // Hours and minutes are split as in a request, so a series starts from the same double as a
  // single prediction: minute 90 gives 1 + 30 / 60.0 = 1.5.
  return static_cast<int>(minuteOfDay / 60) + static_cast<int>(minuteOfDay % 60) / 60.0 +
         second / 3600.0;
}

// Instants of one day share the day's constituent table, and from one instant
// to the next each constituent's angle grows by the same amount d, so its term
// follows A cos(a + (n+1)d) = 2 cos d * A cos(a + nd) - A cos(a + (n-1)d): a
// multiplication where the sum takes a cosine. The recurrence starts afresh
// from two cosines at each day (new V0, f and u) and after kRestartEvery
// instants, which keeps its rounding some thousand times below a micrometre.
constexpr int kRestartEvery = 256;
constexpr int kLanes = 4;  // the terms are summed four at a time

// One quantity's terms at the two latest instants.
struct TermRecurrence {
  std::vector<double> older, newer;
};

// Moves each term one instant on (the older values become the newest) and
// returns their sum.
double AdvanceTerms(int size, const double* twoCos, double* older, const double* newer) {
  // Size must be a multiple of kLanes, or the inner loop would run past the arrays; PredictSeries
  // rounds it up and fills the spare places with zeros.
  double sums[kLanes] = {0, 0, 0, 0};
  for (int k = 0; k < size; k += kLanes) {
    for (int lane = 0; lane < kLanes; ++lane) {
      older[k + lane] = twoCos[k + lane] * newer[k + lane] - older[k + lane];
      sums[lane] += older[k + lane];
    }
  }
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

double SumTerms(int size, const double* terms) {
  double sums[kLanes] = {0, 0, 0, 0};
  for (int k = 0; k < size; k += kLanes) {
    for (int lane = 0; lane < kLanes; ++lane) sums[lane] += terms[k + lane];
  }
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the array unchecked.
int MonthLength(int month, int year) {
  static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

// 1 March of a leap year gives 31 + 29 + 1 = 61.
int DayOfYear(int day, int month, int year) {
  if (month < 1 || month > 12) return 0;
  int before = 0;
  for (int m = 1; m < month; ++m) before += MonthLength(m, year);
  return day + before;
}

// A real date stays as it is; otherwise the surplus is carried, so 31 February 2023 becomes 3
// March.
void NormaliseDate(int& year, int& month, int& day) {
  if (month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(month, year)) return;
  CivilFromDays(DayNumber(year, month, day), year, month, day);
}

// Works in minutes since the epoch, so 23:50 plus 20 becomes 0:10 of the next day, and a negative
// step goes back in the same way.
void AdvanceTime(int& year, int& month, int& day, int& hour, int& minute, int stepMinutes) {
  const int64_t minutes = DayNumber(year, month, day) * 1440 + int64_t(hour) * 60 + minute +
                          stepMinutes;
  const int64_t days = FloorDiv(minutes, 1440);
  const int64_t inDay = minutes - days * 1440;
  hour = static_cast<int>(inDay / 60);
  minute = static_cast<int>(inDay % 60);
  CivilFromDays(days, year, month, day);
}

void DayCheck(HarmonicModel& model) {
  // Local copies are normalised, so the request keeps the date it was given.
  int year = model.request.year, month = model.request.month, day = model.request.day;
  NormaliseDate(year, month, day);
  const int dayOfYear = DayOfYear(day, month, year);
  if (model.cacheDay == 0 || model.cacheYear != year || model.cacheDay != dayOfYear) {
    // Fills all the constituents and not just the model's, so the cached day still serves after
    // another harmonics file is loaded.
    PrepareDay(dayOfYear, year, model.table);
    model.cacheDay = dayOfYear;
    model.cacheYear = year;
  }
}

double PredictHeight(HarmonicModel& model) {
  DayCheck(model);
  model.height = model.request.levelOffset + model.site.meanLevel +
                 Sum(model, 0, HoursOfDay(model.request));
  return model.height;
}

void PredictStream(HarmonicModel& model, double& east, double& north) {
  DayCheck(model);
  const double t = HoursOfDay(model.request);
  model.east = east = model.site.meanEast + Sum(model, 1, t);
  model.north = north = model.site.meanNorth + Sum(model, 2, t);
}

void PredictSeries(HarmonicModel& model, int selector, double airPressure, int stepCount,
                   int stepMinutes, double* heights, double* easts, double* norths,
                   double* speeds, double* directions) {
  Request& r = model.request;
  // Seconds stay out of the minute count and are added to the time of each instant instead.
  const int64_t start = DayNumber(r.year, r.month, r.day) * 1440 + int64_t(r.hour) * 60 + r.minute;
  const int64_t step = stepMinutes;
  const int n = model.header.n;
  // Rounded up to whole groups of four: 37 constituents give 40 places.
  const int size = (n + kLanes - 1) / kLanes * kLanes;
  const double stepHours = stepMinutes / 60.0;
  const double barometer = InverseBarometer(airPressure);

  // The quantities asked for: 0 height, 1 east, 2 north.
  int quantities[3];
  int quantityCount = 0;
  if (selector & kHeight) quantities[quantityCount++] = 0;
  if (selector & kStream) {
    quantities[quantityCount++] = 1;
    quantities[quantityCount++] = 2;
  }
  double* outputs[3] = {heights, easts, norths};
  const double means[3] = {r.levelOffset + model.site.meanLevel, model.site.meanEast,
                           model.site.meanNorth};

  std::vector<double> twoCos(static_cast<size_t>(size), 0.0);
  for (int k = 0; k < n; ++k) {
    const int j = model.header.numbers[static_cast<size_t>(k)];
    if (j >= 1 && j <= kConstituentCount) {
      // The cosine is even, so this factor also serves a negative step. With step 0 it is 2, and
      // the recurrence repeats the same value.
      twoCos[static_cast<size_t>(k)] = 2 * std::cos(Constituent(j).speedDegrees * kDegToRad * stepHours);
    }
  }
  TermRecurrence terms[3];
  for (TermRecurrence& t : terms) {
    t.older.assign(static_cast<size_t>(size), 0.0);
    t.newer.assign(static_cast<size_t>(size), 0.0);
  }

  // Only the model's constituents are filled in here, so a separate table is used; writing them
  // into model.table would leave its cache mixing two days.
  ConstituentTable table;
  int64_t tableDay = 0;
  bool tablePrepared = false;
  double last[3] = {0, 0, 0};
  // The index moves on by a whole block at the end of the body. With no quantity selected nothing
  // is computed, but the request's time still advances below.
  for (int i = 0; quantityCount > 0 && i < stepCount;) {
    const int64_t minutes = start + int64_t(i) * step;
    const int64_t day = FloorDiv(minutes, 1440);
    const int64_t minuteOfDay = minutes - day * 1440;
    // The block: the following instants of the same day, at most kRestartEvery.
    int64_t inDay = kRestartEvery;
    // Counts the instants left in the day, this one included: from minute 1420 with step 15 these
    // are 1420 and 1435, so (1439 - 1420) / 15 + 1 = 2. The next line does the same back toward
    // minute 0.
    if (step > 0) inDay = (1439 - minuteOfDay) / step + 1;
    if (step < 0) inDay = minuteOfDay / -step + 1;
    const int count = static_cast<int>(std::min<int64_t>({inDay, kRestartEvery, int64_t(stepCount - i)}));
    if (!tablePrepared || day != tableDay) {
      int year = 0, month = 0, dayOfMonth = 0;
      CivilFromDays(day, year, month, dayOfMonth);
      PrepareDay(DayOfYear(dayOfMonth, month, year), year, table, model.header.numbers);
      tableDay = day;
      tablePrepared = true;
    }
    const double t0 = HoursOfDay(minuteOfDay, r.second);
    // In a block of one instant the next may lie in another day, so t0 stands in; those terms are
    // then not used.
    const double t1 = count > 1 ? HoursOfDay(minuteOfDay + step, r.second) : t0;
    for (int q = 0; q < quantityCount; ++q) {
      const int quantity = quantities[q];
      TermRecurrence& t = terms[quantity];
      for (int k = 0; k < n; ++k) {
        const int j = model.header.numbers[static_cast<size_t>(k)];
        const auto& c = model.site.constituents[static_cast<size_t>(k)].v;
        const double amplitude = c[2 * quantity] * table.f[j];
        const double phase = (table.V0[j] - c[2 * quantity + 1] + table.u[j]) * kDegToRad;
        t.older[static_cast<size_t>(k)] = amplitude * std::cos(table.speed[j] * t0 + phase);
        t.newer[static_cast<size_t>(k)] = amplitude * std::cos(table.speed[j] * t1 + phase);
      }
      double* out = outputs[quantity] + i;
      const double mean = means[quantity];
      const double extra = quantity == 0 ? barometer : 0.0;
      double* older = t.older.data();
      double* newer = t.newer.data();
      double value = mean + SumTerms(size, older);
      out[0] = value + extra;
      if (count > 1) {
        value = mean + SumTerms(size, newer);
        out[1] = value + extra;
      }
      for (int m = 2; m < count; ++m) {
        // AdvanceTerms writes the new instant over the older array, and the swap below makes it
        // the newer one. For m = 2, instants 0 and 1 yield 2, leaving 1 and 2 for the next turn.
        value = mean + AdvanceTerms(size, twoCos.data(), older, newer);
        out[m] = value + extra;
        std::swap(older, newer);
      }
      // Kept without the pressure term, as PredictHeight keeps model.height.
      last[quantity] = value;
    }
    // Needs the block's east and north values, so it follows the loop over the quantities.
    if (speeds && (selector & kStream)) {
      for (int m = i; m < i + count; ++m) StreamSpeedDirection(easts[m], norths[m], speeds[m], directions[m]);
    }
    i += count;
  }
  if (stepCount > 0) {
    if (selector & kHeight) model.height = last[0];
    if (selector & kStream) {
      model.east = last[1];
      model.north = last[2];
    }
    // The request is left one step past the last output: three steps of 30 minutes from 10:00 give
    // 10:00, 10:30 and 11:00 and leave 11:30.
    const int64_t end = start + int64_t(stepCount) * step;
    const int64_t endDay = FloorDiv(end, 1440);
    const int64_t endMinute = end - endDay * 1440;
    r.hour = static_cast<int>(endMinute / 60);
    r.minute = static_cast<int>(endMinute % 60);
    CivilFromDays(endDay, r.year, r.month, r.day);
  }
}

double InverseBarometer(double airPressure) {
  // A pressure of 0.01 or less, such as 0, switches the correction off. A pressure of 1000 raises
  // the height by 0.1, and 1010 leaves it unchanged.
  return airPressure > 0.01 ? (1010 - airPressure) * 0.01 : 0.0;
}

void StreamSpeedDirection(double east, double north, double& speed, double& direction) {
  speed = std::sqrt(east * east + north * north);
  // East comes first in atan2, so the angle runs clockwise from north: a purely eastward stream
  // gives 90, and a westward one gives -90, which becomes 270.
  direction = std::atan2(east, north) * kRadToDeg;
  if (direction < 0) direction += 360;
}

}  // namespace Sennix
