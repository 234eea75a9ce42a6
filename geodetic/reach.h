// How far from their origins the series and polynomial forms are trusted,
// and the one rounding allowance every such limit shares. A point beyond
// its form's reach is refused both ways.
#pragma once

#include <cmath>

namespace Reach {

constexpr double kDegree = 3.141592653589793 / 180;

// The inverse's answer, or the inverse of a forward's printed output (a
// tenth of a millimetre, a ten-billionth of a degree), may lie a rounding
// beyond a point exactly on the limit that the forward took: a nano-radian
// (6 mm on the ground) is let through. Limits held in metres or seconds of
// arc take the same allowance in their own unit.
constexpr double kSlack = 1e-9;
constexpr double kSlackMetres = kSlack * 6378137;
constexpr double kReachSlack = kSlack;
constexpr double kSlackSeconds = kSlack * 206264.80624709636;

// How far from its central meridian Redfearn's series is trusted. Measured
// against the exact Transverse Mercator (PROJ's tmerc) on the spheroids of the
// catalogue: the series is off by at most 0.16 m at 6 degrees of longitude,
// 0.91 m at 8 degrees and 1.3 m at 8.5 degrees, the worst always near 20
// degrees of latitude; the error grows with about the seventh power of the
// longitude difference (1.96 km at 24 degrees) and the series folds over
// beyond a quarter turn. Points further than 8 degrees from the central
// meridian, whatever their latitude, are refused both ways.
constexpr double kTransverseMercator = 8 * kDegree;

// How far from its parallel the one-parallel Lambert series (methods 0 and
// 1: the radius as a series in the meridional arc from the parallel) is
// trusted. Against the closed form (PROJ's lcc) on the catalogue's rows the
// series is within 0.4 mm at 3 degrees of latitude from the parallel and
// within 1 m up to 9 degrees; 10 m at 15, 3.4 km at 30. The error does not
// depend on the longitude. Points further than 9 degrees of latitude from
// the parallel are refused both ways.
constexpr double kLambertSeries = 9 * kDegree;

// How far from its central meridian the Cassini-Soldner series is trusted.
// Against the exact transverse cylindrical projection (GeographicLib's
// CassiniSoldner) it is within 1 m up to 8 degrees of longitude (0.72 m on
// Helmert 1906), 1.5 m at 9 and some hundred kilometres at 90. Points
// further than 8 degrees from the central meridian are refused both ways.
constexpr double kCassini = 8 * kDegree;

// The Dutch RD polynomial (stereographic method 3). Against the oblique
// stereographic it approximates (PROJ's sterea with the RD constants on
// Bessel 1841), by great-circle distance from the origin: 1 mm at 2 degrees,
// 0.07 m at 3-4, 0.23 m forward and 0.58 m back at 4-4.5, 1.2 m back at
// 4.5-5 and 29 km at 20-40. Points further than 4.5 degrees from the
// origin are refused both ways.
constexpr double kRdPolynomial = 4.5 * kDegree;
// The RD inverse is a fit of its own, not the forward undone: on the limit
// its answer lies up to 0.6 m from the point the forward took, so the
// inverse lets a metre through beyond the reach.
constexpr double kRdRoundTrip = 1.0 / 6378137;

// The Guam form of the azimuthal equidistant (type 9). Against the exact
// ellipsoidal projection (GeographicLib's AzimuthalEquidistant): 0.12 m at
// 0.3 degrees from the origin, 0.54 m at 0.5, 0.97 m at 0.6, 4.5 m at 1 and
// 4.3 km at 3-10; the inverse undoes the forward exactly. Points further
// than 0.55 degrees from the origin are refused both ways.
constexpr double kGuam = 0.55 * kDegree;

// The 1927 Lambert projection tables (state plane method 1): the radius is
// a series in the meridional distance from the central parallel. Against
// the closed conformal conic of each zone (PROJ's nad27 definitions) the
// error does not depend on the longitude; by latitude from the central
// parallel it is 4 mm to 3 degrees, 0.18-0.31 m at 5-6, 0.47-0.86 m at 6-7,
// 1-2 m at 7-8 and 4-10 km at 20-30. Points further than 6 degrees of
// latitude from the central parallel are refused both ways.
constexpr double kLambertTables = 6 * kDegree;

// The Transverse Mercator tables (state plane method 2) off the central
// meridian: Krueger's series to the sixth power of the third flattening,
// within 5 mm of PROJ's tmerc to 59 degrees of longitude from the central
// meridian at any latitude; refused beyond 60 degrees.
constexpr double kTransverseMercatorTables = 60 * kDegree;

// The Norwegian NGO polynomials, by distance on the NGO grid from each
// axis's centre (x0, 0): their round trip holds to 2 mm up to 1800 km on
// the axes without a regional stage; every part of Norway lies within
// 600 km of its axis's centre. Grids beyond 600 km are refused both ways.
constexpr double kNgoMetres = 600000;

// The Danish System 34 cubics, by distance on the UTM grid from each
// part's centre: their round trip (the forward cubic followed by the
// inverse one, which are separate fits) holds to 1 cm up to 400 km from
// Jylland's centre and 200 km from Seelland's; 0.1 m and 1.8 m at 6 to 8
// degrees. Points further are refused both ways.
constexpr double kDanishMetres[2] = {400000, 200000};
// The inverse cubic's UTM point lies up to 1 cm from the one the forward
// took at the limit: the inverse lets 5 cm through beyond the reach.
constexpr double kDanishRoundTripMetres = 0.05;

// Great-circle angle between two points on the sphere, for the reaches
// counted from an origin.
inline double AngleBetween(double phi0, double lambda0, double phi, double lambda) {
  const double a = std::sin((phi - phi0) / 2), b = std::sin((lambda - lambda0) / 2);
  const double h = a * a + std::cos(phi) * std::cos(phi0) * b * b;
  return 2 * std::asin(std::sqrt(std::fmin(1.0, h)));
}

}  // namespace Reach
