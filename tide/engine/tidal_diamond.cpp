/*
 * Turns a diamond's table into the stream at one moment: the hours from high water choose two
 * rows, direction and rates are interpolated between them, and the days from springs blend the
 * spring and neap rates. The result goes back into the caller's definition, and the arrow is built
 * last because it needs the new set and rate.
 */
#include "tide/engine/tidal_diamond.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/angle.h"
#include "tide/engine/np159.h"

void CTidalDiamond::ComputeSetAndRate(int dayOfYear, int year, double secondsOfDay, CNP159* engine,
                                      TidalDiamondDef* def) {
  if (!engine || !def) return;
  const int rows = std::min(def->rowCount, kTidalDiamondRows);
  if (rows < 2) return;
  int index = m_PortIndex;
  CTidalPort* port = engine->FindPort(def->portNumber.c_str(), index);
  if (!port) return;
  m_PortIndex = index;
  // Fills the high and low waters that GetHoursFromHighWater searches; it returns at once when
  // they are already there.
  engine->ComputeCurve(port);

  const double x = port->GetHoursFromHighWater(dayOfYear, year, secondsOfDay);
  int i = 1;
  while (i < rows && !(def->rows[i].hours > x)) ++i;
  double set, spring, neap;
  if (i == rows) {
    // Past the last row: its stream holds.
    const TidalDiamondRow& last = def->rows[rows - 1];
    set = last.direction;
    spring = last.springRate;
    neap = last.neapRate;
  } else {
    const TidalDiamondRow& r0 = def->rows[i - 1];
    const TidalDiamondRow& r1 = def->rows[i];
    const double f = r1.hours == r0.hours ? 0 : (x - r0.hours) / (r1.hours - r0.hours);
    double d = r1.direction - r0.direction;
    // Turns the short way round: from 350 to 10 degrees, -340 becomes 20, so halfway is 360 and
    // not 180.
    if (d < -180) d += 360;
    if (d > 180) d -= 360;
    set = r0.direction + d * f;
    spring = r0.springRate + (r1.springRate - r0.springRate) * f;
    neap = r0.neapRate + (r1.neapRate - r0.neapRate) * f;
  }
  if (set < 0) set += 360;
  if (set > 360) set -= 360;
  const int k = engine->GetDaysFromSprings(dayOfYear, year);
  def->set = set;
  // The day count lies within -7 to 7, so 0 gives the spring rate and 7 on either side the neap
  // rate.
  def->rate = spring + (neap - spring) * std::abs(k) / 7.0;
  ComputeArrow(def);
}

void CTidalDiamond::ComputeArrow(TidalDiamondDef* def) {
  if (!def) return;
  // Written as a negation so that a NaN rate also clears the arrow.
  if (!(def->rate > 0)) {
    def->arrow.fill({});
    return;
  }
  const double b = def->rate + 0.6;
  const double outline[8][2] = {{0, -8 * b}, {8 * b, 0},     {4 * b, 0},  {4 * b, 8 * b},
                                {-4 * b, 8 * b}, {-4 * b, 0}, {-8 * b, 0}, {0, 0}};
  const double a = def->set * kRadiansPerDegree;
  const double c = std::cos(a), s = std::sin(a);
  for (int n = 0; n < 8; ++n) {
    const double px = outline[n][0], py = outline[n][1];
    def->arrow[n] = {static_cast<int32_t>(px * c - py * s), static_cast<int32_t>(px * s + py * c)};
  }
}
