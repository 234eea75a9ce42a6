// Heights, days from springs and high and low waters of the NP159 method.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/clock_functions.h"
#include "tide/engine/np159.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A constituent's tidal angle and factor in a day's record.
struct AngleAndFactor {
  double TidalFactorDef::*angle;
  double TidalFactorDef::*factor;
};
constexpr AngleAndFactor kM2{&TidalFactorDef::m2Angle, &TidalFactorDef::m2Factor};
constexpr AngleAndFactor kS2{&TidalFactorDef::s2Angle, &TidalFactorDef::s2Factor};
constexpr AngleAndFactor kK1{&TidalFactorDef::k1Angle, &TidalFactorDef::k1Factor};
constexpr AngleAndFactor kO1{&TidalFactorDef::o1Angle, &TidalFactorDef::o1Factor};

struct Constituent {
  double phase = 0;  // degrees
  double amplitude = 0;
};

bool Compute(const TidalFactorDef& a, const TidalFactorDef& b, AngleAndFactor which, double g, double H, double limit,
             double hours, Constituent* out) {
  return ComputeConstituent(a.*which.angle, a.*which.factor, b.*which.angle, b.*which.factor, g, H, limit, hours,
                            &out->phase, &out->amplitude);
}

double ForMonth(const MonthlyTable& table, int month, double otherwise) {
  return table.found ? table.values[month - 1] : otherwise;
}

}  // namespace

bool ComputeConstituent(double angleA, double factorA, double angleB, double factorB, double g, double H, double limit,
                        double hours, double* phase, double* amplitude) {
  if (factorA == 0 || factorB == 0) return false;
  double d = angleA - angleB;
  if (!std::isfinite(d) || !std::isfinite(angleA + g)) return false;
  // The daily change is made larger than the limit by whole turns: far
  // below it, the turns are taken at once, and the steps below give the
  // same value as they always did for angles of one turn.
  if (d < limit - 720) d = limit - std::fmod(limit - d, 360.0);
  while (d <= limit) d += 360;
  double e = angleA + g;
  if (e >= 360) e -= 360;
  if (e >= 360 || e < -360) e = std::fmod(e, 360.0);
  double p = e - hours * d / 24;
  if (p < 0) p += 360;
  if (!std::isfinite(p)) return false;
  *phase = p;
  *amplitude = (factorA + hours * (factorB - factorA) / 24) * H;
  return true;
}

double CNP159::GetHeight(int dayOfYear, int year, double secondsOfDay, const CTidalPort* port) const {
  if (!port) return kNoHeight;
  // The records are the loaded year's: a date of another year (1 January
  // after the year's end) counts on from that year's first day.
  long record = dayOfYear;
  if (m_Year != 0 && year != m_Year) record = DayNumber(dayOfYear, year) - DayNumber(1, m_Year) + 1;
  if (record < 1 || static_cast<size_t>(record) >= m_TidalFactors.size()) return kNoHeight;
  const int month = MonthOfDayOfYear(dayOfYear, year);
  const double x = secondsOfDay / 3600;
  const TidalFactorDef& a = m_TidalFactors[record - 1];
  const TidalFactorDef& b = m_TidalFactors[record];

  Constituent m2, s2, k1, o1;
  if (!Compute(a, b, kM2, ForMonth(port->m_M2gByMonth, month, port->m_M2g),
               ForMonth(port->m_M2HByMonth, month, port->m_M2H), 600, x, &m2) ||
      !Compute(a, b, kS2, ForMonth(port->m_S2gByMonth, month, port->m_S2g),
               ForMonth(port->m_S2HByMonth, month, port->m_S2H), 600, x, &s2) ||
      !Compute(a, b, kK1, port->m_K1g, port->m_K1H, 300, x, &k1) ||
      !Compute(a, b, kO1, port->m_O1g, port->m_O1H, 300, x, &o1))
    return kNoHeight;

  const double pM = m2.phase * kRadiansPerDegree, pS = s2.phase * kRadiansPerDegree;
  const double X = s2.amplitude * std::cos(pS) + m2.amplitude * std::cos(pM);
  const double Y = s2.amplitude * std::sin(pS) + m2.amplitude * std::sin(pM);
  double theta;
  if (X != 0) {
    theta = std::atan(Y / X);
    if (X < 0) theta += kPi;
    if (Y < 0 && X > 0) theta += 2 * kPi;
  } else {
    theta = Y >= 0 ? kPi / 2 : 3 * kPi / 2;
  }
  const double R = std::sqrt(X * X + Y * Y);

  double meanLevel = port->m_Z0;
  if (port->m_HasTableVI) {
    int dd = dayOfYear - port->m_SpringsLag;
    int yy = year;
    if (dd < 1) {
      yy = year - 1;
      dd += (year - 1) % 4 == 0 ? 366 : 365;
    }
    meanLevel = port->m_CorrectedMeanLevel[std::abs(GetDaysFromSprings(dd, yy))];
  }
  const double seasonal = ForMonth(port->m_SeasonalMeanLevel, month, 0);
  return meanLevel + X + k1.amplitude * std::cos(k1.phase * kRadiansPerDegree) +
         o1.amplitude * std::cos(o1.phase * kRadiansPerDegree) + seasonal +
         port->m_F4 * R * R * std::cos(port->m_f4 * kRadiansPerDegree + 2 * theta) +
         port->m_F6 * R * R * R * std::cos(port->m_f6 * kRadiansPerDegree + 3 * theta);
}

int CNP159::GetDaysFromSprings(int dayOfYear, int year) const {
  if (m_SpringDays.empty()) return 0;
  const long k = DayNumber(dayOfYear, year);
  // Before the first or after the last spring day: counted from that day.
  if (k < m_SpringDays.front()) return static_cast<int>(std::max(k - m_SpringDays.front(), -7L));
  if (k > m_SpringDays.back()) return static_cast<int>(std::min(k - m_SpringDays.back(), 7L));
  for (size_t i = 1; i < m_SpringDays.size(); ++i) {
    const long a = m_SpringDays[i - 1], b = m_SpringDays[i];
    if (a <= k && k <= b) {
      if (k - a < b - k) return static_cast<int>(std::min(k - a, 7L));
      return static_cast<int>(std::max(k - b, -7L));
    }
  }
  return 0;  // one spring day, and k is that day
}

void CNP159::ComputeCurve(CTidalPort* port) {
  if (!port || !port->m_HiLow.empty()) return;
  port->m_HiLow.clear();
  if (m_YearStart > m_YearEnd) return;
  // w[0] is the newest of the last seven heights, one minute apart.
  double w[7];
  int filled = 0;
  int day = 0, year = 0;
  double seconds = 0;
  for (double t = m_YearStart; t <= m_YearEnd; t += 60) {
    SecondsToDate(t, &day, &year, &seconds);
    std::copy_backward(w, w + 6, w + 7);
    w[0] = GetHeight(day, year, seconds, port);
    if (filled < 7) ++filled;
    if (filled < 7) continue;
    // A window that touches a height without data holds no turning point.
    if (std::any_of(w, w + 7, [](double h) { return !HasHeight(h); })) continue;
    const bool newerFalls = (w[0] < w[2] && w[0] < w[1]) || w[1] < w[2];
    const bool olderFalls = (w[4] < w[6] && w[4] < w[5]) || w[5] < w[6];
    if (newerFalls == olderFalls) continue;
    if (w[3] > w[2] && w[3] > w[4])
      port->m_HiLow.push_back({t - 180, w[3], 'H'});
    else if (w[3] < w[2] && w[3] < w[4])
      port->m_HiLow.push_back({t - 180, w[3], 'L'});
  }
}
