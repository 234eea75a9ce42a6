// The harmonic sums for height and stream, the inverse-barometer correction,
// stream speed and direction, and the calendar stepping of a series.
#pragma once

#include "sennix/harmonic_model.h"

namespace Sennix {

bool IsLeapYear(int year);
int MonthLength(int month, int year);  // month 1 to 12
// Day of the year (1 = 1 January); 0 for a month outside 1 to 12.
int DayOfYear(int day, int month, int year);
// Carries a month outside 1 to 12 into the year and a day outside its month
// into the neighbouring months.
void NormaliseDate(int& year, int& month, int& day);
// Moves the date and time on by `stepMinutes` (negative steps go back),
// leaving hour 0 to 23 and minute 0 to 59; seconds are not touched.
void AdvanceTime(int& year, int& month, int& day, int& hour, int& minute, int stepMinutes);
// Whether every instant of a series (`stepCount` of them, `stepMinutes`
// apart, either sign, from a real date and time) lies in the years of the
// astronomical tables, 1700 to 2100. False for a count of 0 or below.
bool SeriesInTablesYears(int year, int month, int day, int hour, int minute, int stepCount, int stepMinutes);

// Recomputes the constituent table when the request's day is not the cached one.
void DayCheck(HarmonicModel& model);

// Sums for the request's date and time with the current site constants.
double PredictHeight(HarmonicModel& model);
void PredictStream(HarmonicModel& model, double& east, double& north);
// The height change for an air pressure in hPa (0 up to 0.01: none).
double InverseBarometer(double airPressure);
// A series of `stepCount` instants `stepMinutes` apart from the request's date
// and time: heights (selector bit 1; the air pressure's correction added) and
// stream components (bit 2; speeds and directions too when `speeds` is not
// null) equal to the per-instant sums within 1e-9 of their size. The request
// is left at the instant after the last, as stepping it would leave it.
void PredictSeries(HarmonicModel& model, int selector, double airPressure, int stepCount,
                   int stepMinutes, double* heights, double* easts, double* norths,
                   double* speeds, double* directions);
void StreamSpeedDirection(double east, double north, double& speed, double& direction);

}  // namespace Sennix
