#include "sennix/prediction.h"

#include <cmath>
#include <cstdint>

namespace Sennix {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 of a Gregorian date with month 1 to 12.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Days since 1970-01-01 of any day, month and year, carrying what is out of range.
int64_t DayNumber(int year, int month, int day) {
  const int64_t y = int64_t(year) + FloorDiv(int64_t(month) - 1, 12);
  const int m = static_cast<int>(int64_t(month) - 1 - FloorDiv(int64_t(month) - 1, 12) * 12) + 1;
  return DaysFromCivil(y, m, 1) + int64_t(day) - 1;
}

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

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int MonthLength(int month, int year) {
  static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

int DayOfYear(int day, int month, int year) {
  if (month < 1 || month > 12) return 0;
  int before = 0;
  for (int m = 1; m < month; ++m) before += MonthLength(m, year);
  return day + before;
}

void NormaliseDate(int& year, int& month, int& day) {
  if (month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(month, year)) return;
  CivilFromDays(DayNumber(year, month, day), year, month, day);
}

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
  int year = model.request.year, month = model.request.month, day = model.request.day;
  NormaliseDate(year, month, day);
  const int dayOfYear = DayOfYear(day, month, year);
  if (model.cacheDay == 0 || model.cacheYear != year || model.cacheDay != dayOfYear) {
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

double InverseBarometer(double airPressure) {
  return airPressure > 0.01 ? (1010 - airPressure) * 0.01 : 0.0;
}

void StreamSpeedDirection(double east, double north, double& speed, double& direction) {
  speed = std::sqrt(east * east + north * north);
  direction = std::atan2(east, north) * kRadToDeg;
  if (direction < 0) direction += 360;
}

}  // namespace Sennix
