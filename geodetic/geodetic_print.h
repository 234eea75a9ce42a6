// CGeodeticPrint: the report writer of the geodetic library. Each static
// member formats one line, or one block of lines, about a point, a
// spheroid, a projection or a datum and writes it to a CPrint, which sends
// it to the printer or to an export file as its output mode says.
// Lengths print in the user's length unit, angles in the user's formats.
#pragma once

#include "geodetic/coords.h"
#include "geodetic/datum.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"
#include "outside/controls/print.h"

// The output target of the reports and printouts.
enum OutputModes { OUTPUT_PRINT = 0, OUTPUT_EXPORT = 1 };

class CGeodeticPrint {
 public:
  // Angle format flags of the printed angles.
  static constexpr int kLatitudeFlags = 8200;
  static constexpr int kLongitudeFlags = 8208;
  static constexpr int kBearingFlags = 8194;

  // Point lines. A null label gives the line with its own caption, an empty
  // label the values alone, any other label stands first.
  static void Grid(CPrint* print, const char* label, double easting, double northing);
  static void Grid(CPrint* print, CCoords* point, const char* label);
  static void Easting(CPrint* print, double easting);
  static void Easting(CPrint* print, CCoords* point);
  static void Northing(CPrint* print, double northing);
  static void Northing(CPrint* print, CCoords* point);
  static void Height(CPrint* print, const char* label, double height);
  static void Height(CPrint* print, CCoords* point, const char* label);
  static void Geog(CPrint* print, const char* label, double latitude, double longitude);
  static void Geog(CPrint* print, CCoords* point, const char* label);
  static void Latitude(CPrint* print, double latitude);
  static void Latitude(CPrint* print, CCoords* point);
  static void Longitude(CPrint* print, double longitude);
  static void Longitude(CPrint* print, CCoords* point);
  static void Convergence(CPrint* print, double convergence);
  static void Convergence(CPrint* print, CCoords* point);
  static void Cartesian(CPrint* print, const char* label, double x, double y, double z);
  static void Cartesian(CPrint* print, CCoords* point, const char* label);
  static void Cartesian(CPrint* print, char axis, double value);
  static void X(CPrint* print, double x);
  static void X(CPrint* print, CCoords* point);
  static void Y(CPrint* print, double y);
  static void Y(CPrint* print, CCoords* point);
  static void Z(CPrint* print, double z);
  static void Z(CPrint* print, CCoords* point);
  static void ScaleFactor(CPrint* print, const char* label, double value);
  static void PointSf(CPrint* print, CCoords* point);
  static void Radii(CPrint* print, CCoords* point);
  static void Rho(CPrint* print, CCoords* point);
  static void Nu(CPrint* print, CCoords* point);
  static void OneSecond(CPrint* print, CCoords* point);
  static void RngBng(CPrint* print, const char* label, double range, double bearing);
  static void Bearing(CPrint* print, const char* label, double bearing);

  // Reports; each first gives the mode to the CPrint.
  static void Spheroid(CPrint* print, CSpheroid* spheroid, int mode);
  static void Projection(CPrint* print, CProjection* projection, int mode);
  static void Datum(CPrint* print, CDatum* datum, int mode);
};
