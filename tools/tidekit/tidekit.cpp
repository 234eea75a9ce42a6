/*
 * Computes a whole year of tide files in memory, then writes them out. MakeYear returns a map from
 * file kind to bytes: daily factors and Moon phases come from the astronomical arguments, while
 * the port records come from the fixed table in Ports, with the phases shifted to each port's zone
 * by ZonePhase. WriteYear turns each map entry into one file and stops at the first that fails.
 * Apart from the port table and the constituent numbers, which are built once on first use,
 * nothing is kept between calls.
 */
#include "tools/tidekit/tidekit.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/clock_functions.h"
#include "sennix/constituents.h"
#include "tools/tidekit/np159_writer.h"

namespace TideKit {

namespace {

using Np159Files::Phase;

// Hours of UTC minus the port's zone time, as the engine reads the zone field.
double ZoneHours(int hhmm) { return hhmm / 100 + (hhmm % 100) / 60.0; }

// The Moon's mean elongation (degrees, 0..360) at 00:00 UTC of a day.
double Elongation(int dayOfYear, int year) {
  const Sennix::AstronomicalArguments a = Sennix::ComputeAstronomicalArguments(year, dayOfYear);
  return Sennix::Normalise360(a.s - a.h);
}

// New moon, first quarter, full moon and last quarter from a month before
// the year to a month after it, in lunations that start with a new moon.
std::vector<std::array<Phase, 4>> MoonPhases(int year) {
  struct Event {
    int quarter;
    Phase when;
  };
  std::vector<Event> events;
  const double first = DateToSeconds(DayOfYear(1, 12, year - 1), year - 1, 0);
  const double last = DateToSeconds(DayOfYear(31, 1, year + 1), year + 1, 0);
  int day = 0, y = 0;
  SecondsToDate(first, &day, &y, nullptr);
  double e0 = Elongation(day, y);
  for (double t = first; t < last; t += 86400) {
    int nextDay = 0, nextYear = 0;
    SecondsToDate(t + 86400, &nextDay, &nextYear, nullptr);
    const double e1 = Elongation(nextDay, nextYear);
    // Adding 360 before fmod keeps the day's advance positive across the wrap: from 355 to 7
    // degrees is 12, not -348.
    const double step = std::fmod(e1 - e0 + 360, 360);
    for (int q = 0; q < 4; ++q) {
      const double ahead = std::fmod(q * 90.0 - e0 + 360, 360);
      // A quarter belongs to this day when it lies less than one step ahead. One that falls
      // exactly on the next midnight is left to the next day, where ahead is 0, so it is not
      // counted twice.
      if (ahead >= step) continue;
      // Interpolates linearly within the day and rounds to the minute. With e0 = 85 and step = 12,
      // the first quarter (90) is 5 ahead: 5 / 12 * 1440 = 600 minutes, or 10:00.
      const double when = t + std::round(ahead / step * 1440) * 60;
      int d = 0, yy = 0;
      double seconds = 0;
      // Rounding can carry the time to the next midnight, so the date is worked out again from the
      // seconds and not taken from the loop's day.
      SecondsToDate(when, &d, &yy, &seconds);
      int dayOfMonth = 0;
      const int month = MonthOfDayOfYear(d, yy, &dayOfMonth);
      const int minutes = static_cast<int>(seconds / 60);
      events.push_back({q, {yy, month, dayOfMonth, minutes / 60, minutes % 60}});
    }
    e0 = e1;
  }
  std::vector<std::array<Phase, 4>> out;
  size_t i = 0;
  while (i < events.size() && events[i].quarter != 0) ++i;
  // Leading events before the first new moon are skipped and an incomplete last lunation is
  // dropped, so each entry has four phases.
  for (; i + 3 < events.size(); i += 4)
    out.push_back({events[i].when, events[i + 1].when, events[i + 2].when, events[i + 3].when});
  return out;
}

std::string TidalFactors(int year) {
  std::string bytes;
  // The day number of 31 December is the length of the year, 365 or 366, so the file gets 366 or
  // 367 records.
  const int days = DayOfYear(31, 12, year);
  Sennix::ConstituentTable table;
  const auto& numbers = ConstituentNumbers();
  for (int d = 1; d <= days + 1; ++d) {
    // The last record is the next 1 January's.
    if (d <= days)
      Sennix::PrepareDay(d, year, table);
    else
      Sennix::PrepareDay(1, year + 1, table);
    std::array<double, 8> record{};
    for (int c = 0; c < kConstituents; ++c) {
      const int j = numbers[c];
      // + 0.0: an angle of nought is stored as 0, never -0.
      record[2 * c] = Sennix::Normalise360(-(table.V0[j] + table.u[j])) + 0.0;
      // Each record alternates angle and factor: constituent c takes slots 2c and 2c + 1.
      record[2 * c + 1] = table.f[j];
    }
    bytes += Np159Files::Taf(record);
  }
  return bytes;
}

Np159Files::Thirteen Monthly(double mean, double swing, double shift) {
  Np159Files::Thirteen t;
  // A yearly cosine that peaks at index shift. Index 12 repeats index 0, since the period is
  // twelve. With mean 0, swing 0.06 and shift 1 it gives 0.06 at index 1 and -0.06 at index 7.
  for (int m = 0; m < 13; ++m) t[m] = mean + swing * std::cos((m - shift) * 3.14159265358979 / 6);
  return t;
}

}  // namespace

const std::vector<KitPort>& Ports() {
  static const std::vector<KitPort> ports = {
      // Harmonic terms only: the four constituents and the mean level.
      {"9001", "Westhaven", "Kitland", -8.25, 52.5, -100, 2.40, {1.60, 0.55, 0.12, 0.09}, {145, 190, 210, 30},
       0, 0, 0, 0, false, false, false},
      {"9002", "Greyport", "Kitland", 1.25, 50.75, 0, 3.05, {1.85, 0.62, 0.08, 0.07}, {320, 5, 100, 350},
       115, 0.012, 40, 0.0009, true, true, true},
      {"9003", "Kovalam Roads", "Kitland", 76.95, 8.38, -530, 0.55, {0.21, 0.09, 0.18, 0.08}, {330, 5, 300, 290},
       0, 0, 0, 0, false, false, false},
  };
  return ports;
}

const std::array<int, kConstituents>& ConstituentNumbers() {
  // The table is searched by name, once. Its numbers start at 1, and the order of the names here
  // must match the order of amplitude and greenwich in KitPort.
  static const std::array<int, kConstituents> numbers = [] {
    std::array<int, kConstituents> n{};
    const char* names[kConstituents] = {"M2", "S2", "K1", "O1"};
    for (int j = 1; j <= Sennix::kConstituentCount; ++j)
      for (int c = 0; c < kConstituents; ++c)
        if (!std::strcmp(Sennix::Constituent(j).name, names[c])) n[c] = j;
    return n;
  }();
  return numbers;
}

double Speed(int constituent) { return Sennix::Constituent(ConstituentNumbers()[constituent]).speedDegrees; }

double ZonePhase(const KitPort& port, int constituent) {
  // Zone -100 is -1 hour, so the phase grows by one hour of the constituent's speed: for M2, at
  // about 28.98 degrees an hour, 145 becomes about 173.98.
  return Sennix::Normalise360(port.greenwich[constituent] - Speed(constituent) * ZoneHours(port.zone));
}

std::map<std::string, std::string> MakeYear(int year) {
  std::map<std::string, std::string> files;
  files["TAF"] = TidalFactors(year);
  for (const auto& lunation : MoonPhases(year)) files["MOON"] += Np159Files::Moon(lunation);
  for (const KitPort& p : Ports()) {
    // Slot 0 is the mean level, slots 1 to 8 are filled below with phase and amplitude pairs, and
    // slots 9 to 12 hold the shallow-water terms.
    Np159Files::Thirteen constants = {p.meanLevel, 0, 0, 0, 0, 0, 0, 0, 0, p.f4, p.F4, p.f6, p.F6};
    for (int c = 0; c < kConstituents; ++c) {
      constants[1 + 2 * c] = ZonePhase(p, c);
      constants[2 + 2 * c] = p.amplitude[c];
    }
    files["Part3"] += Np159Files::Port(p.number, p.name, p.country, p.longitude, p.latitude, constants, p.zone);
    if (p.tableVi)
      files["TableVI"] +=
          Np159Files::TableVi(p.number, 2, p.meanLevel, {p.meanLevel + 0.06, p.meanLevel + 0.05, p.meanLevel + 0.03,
                                                         p.meanLevel, p.meanLevel - 0.02, p.meanLevel - 0.04,
                                                         p.meanLevel - 0.05, p.meanLevel - 0.06});
    // The one port number fills both text fields.
    if (p.seasonal) files["Seasonal"] += Np159Files::Seasonal(p.number, p.number, Monthly(0, 0.06, 1));
    if (p.monthly) {
      // Two records for each port, amplitudes first and then phases, both varying round the port's
      // own constants.
      files["M2"] += Np159Files::Monthly(p.number, "Hm", Monthly(p.amplitude[kM2], 0.04, 2)) +
                     Np159Files::Monthly(p.number, "g", Monthly(ZonePhase(p, kM2), 3, 5));
      files["S2"] += Np159Files::Monthly(p.number, "Hm", Monthly(p.amplitude[kS2], 0.03, 3)) +
                     Np159Files::Monthly(p.number, "g", Monthly(ZonePhase(p, kS2), 4, 0));
    }
  }
  return files;
}

bool WriteYear(const std::string& folder, int year, std::string* error) {
  std::string base = folder;
  // An empty folder stays empty, which makes the names relative to the working directory.
  if (!base.empty() && base.back() != '/') base += '/';
  for (const auto& [kind, bytes] : MakeYear(year)) {
    char name[64];
    // The second remainder keeps the number in 0 to 99 even for a negative year: -1 gives 99.
    std::snprintf(name, sizeof name, "%s%02d.DAT", kind.c_str(), (year % 100 + 100) % 100);
    // Files written before a failure stay in place.
    if (!Np159Files::WriteFile(base + name, bytes)) {
      if (error) *error = "cannot write " + base + name;
      return false;
    }
  }
  return true;
}

}  // namespace TideKit
