#include "tide/engine/tidal_port.h"

#include "common/clock_functions.h"

void CTidalPort::Reset() { *this = CTidalPort(); }

double CTidalPort::GetHoursFromHighWater(int dayOfYear, int year, double secondsOfDay) const {
  const double t = DateToSeconds(dayOfYear, year, secondsOfDay);
  size_t high = 0;
  while (high < m_HiLow.size() && m_HiLow[high].kind != 'L') ++high;
  while (high < m_HiLow.size() && m_HiLow[high].kind != 'H') ++high;
  // From the first high water after a low water, in steps of a whole tide.
  for (; high + 1 < m_HiLow.size(); high += 2) {
    const HiLowDef& before = m_HiLow[high - 1];
    const HiLowDef& after = m_HiLow[high + 1];
    if (before.time < t && t < after.time) return (t - m_HiLow[high].time) / 3600.0;
  }
  return 0;
}
