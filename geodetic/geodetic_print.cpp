/*
 * Formats geodetic values as lines of text and hands them to a CPrint. The overloads that take a
 * point skip a null one and pass its values to the overloads that take numbers, which convert
 * metres to the user's unit and radians to angle text. Single lines go through Out, which drops
 * them when there is no CPrint. The block reports for spheroid, projection and datum call the
 * CPrint directly as well, so they test it first, then set its mode and centre the text.
 */
#include "geodetic/geodetic_print.h"

#include <cstdio>
#include <string>

#include "common/angle.h"
#include "common/string_printf.h"
#include "common/units.h"

namespace {

// This test lets the line members run without a target; they format their text and nothing is
// written.
void Out(CPrint* print, const std::string& line) {
  if (print) print->OutLF(line);
}

// Expects metres. Apply it once to each length, next to the abbreviation, so that figure and unit
// agree.
double Units(double metres) { return MetresToUnits(metres); }
// Asked for anew at each use, so a changed unit preference shows from the next line on.
std::string Abbreviation() { return GetUnitsAbbreviation(); }
std::string LatitudeText(double radians) { return FormatAngle(radians, CGeodeticPrint::kLatitudeFlags); }
std::string LongitudeText(double radians) { return FormatAngle(radians, CGeodeticPrint::kLongitudeFlags); }

// The trailing blanks bring the figure towards the column of the lines above it; ScaleFactor adds
// one more blank.
constexpr const char* kScaleFactorLabel = "Scale Factor                ";

}  // namespace

// The null test must come before *label, which would otherwise read through a null pointer. The
// figures are at least 12 characters wide: 1234.5 prints as four blanks and 1234.500, then E and
// the unit. A longer number widens the line instead of being cut.
void CGeodeticPrint::Grid(CPrint* print, const char* label, double easting, double northing) {
  const std::string u = Abbreviation();
  const double e = Units(easting), n = Units(northing);
  if (!label)
    Out(print, StringPrintf("Grid         :     %12.3lfE %s     %12.3lfN %s", e, u.c_str(), n, u.c_str()));
  else if (!*label)
    Out(print, StringPrintf("%12.3lfE %s     %12.3lfN %s", e, u.c_str(), n, u.c_str()));
  else
    Out(print, StringPrintf("%s %12.3lfE %s     %12.3lfN %s", label, e, u.c_str(), n, u.c_str()));
}

// Note the order of arguments: the label comes last with a point but second with plain numbers.
void CGeodeticPrint::Grid(CPrint* print, CCoords* point, const char* label) {
  if (point) Grid(print, label, point->GetEasting(), point->GetNorthing());
}

void CGeodeticPrint::Easting(CPrint* print, double easting) {
  Out(print, StringPrintf("Easting      :     %12.3lfE %s", Units(easting), Abbreviation().c_str()));
}

// With this pair of overloads a literal 0 as second argument is ambiguous between a number and a
// null pointer; write 0.0 for a zero easting. The same holds for the other pairs of this form.
void CGeodeticPrint::Easting(CPrint* print, CCoords* point) {
  if (point) Easting(print, point->GetEasting());
}

void CGeodeticPrint::Northing(CPrint* print, double northing) {
  Out(print, StringPrintf("Northing     :     %12.3lfN %s", Units(northing), Abbreviation().c_str()));
}

void CGeodeticPrint::Northing(CPrint* print, CCoords* point) {
  if (point) Northing(print, point->GetNorthing());
}

// Follows the same three label cases as Grid, again with null tested first.
void CGeodeticPrint::Height(CPrint* print, const char* label, double height) {
  const std::string u = Abbreviation();
  const double h = Units(height);
  if (!label)
    Out(print, StringPrintf("Height       :     %12.3lf %s", h, u.c_str()));
  else if (!*label)
    Out(print, StringPrintf("%12.3lf %s", h, u.c_str()));
  else
    Out(print, StringPrintf("%s %12.3lf %s", label, h, u.c_str()));
}

void CGeodeticPrint::Height(CPrint* print, CCoords* point, const char* label) {
  if (point) Height(print, label, point->GetHeight());
}

// Takes radians. The angle text comes ready from FormatAngle, so its width depends on the angle
// format and not on this line.
void CGeodeticPrint::Geog(CPrint* print, const char* label, double latitude, double longitude) {
  const std::string lat = LatitudeText(latitude), lon = LongitudeText(longitude);
  if (!label)
    Out(print, StringPrintf("Geographical :   %s  %s", lat.c_str(), lon.c_str()));
  else if (!*label)
    Out(print, StringPrintf("%s  %s", lat.c_str(), lon.c_str()));
  else
    Out(print, StringPrintf("%s %s  %s", label, lat.c_str(), lon.c_str()));
}

void CGeodeticPrint::Geog(CPrint* print, CCoords* point, const char* label) {
  if (point) Geog(print, label, point->GetLatitude(), point->GetLongitude());
}

void CGeodeticPrint::Latitude(CPrint* print, double latitude) {
  Out(print, StringPrintf("Latitude    : %s", LatitudeText(latitude).c_str()));
}

void CGeodeticPrint::Latitude(CPrint* print, CCoords* point) {
  if (point) Latitude(print, point->GetLatitude());
}

void CGeodeticPrint::Longitude(CPrint* print, double longitude) {
  Out(print, StringPrintf("Longitude   : %s", LongitudeText(longitude).c_str()));
}

void CGeodeticPrint::Longitude(CPrint* print, CCoords* point) {
  if (point) Longitude(print, point->GetLongitude());
}

// Convergence is formatted with the longitude flags, so a change to kLongitudeFlags alters this
// line as well.
void CGeodeticPrint::Convergence(CPrint* print, double convergence) {
  Out(print, StringPrintf("Convergence  : %s", LongitudeText(convergence).c_str()));
}

void CGeodeticPrint::Convergence(CPrint* print, CCoords* point) {
  if (point) Convergence(print, point->GetConvergence());
}

// These lines name no unit, although the figures are converted like other lengths. The local X, Y
// and Z hide the member functions of the same names inside this body.
void CGeodeticPrint::Cartesian(CPrint* print, const char* label, double x, double y, double z) {
  const double X = Units(x), Y = Units(y), Z = Units(z);
  if (!label)
    Out(print, StringPrintf("Cartesian    :   X:%12.3lf  Y:%12.3lf  Z:%12.3lf  ", X, Y, Z));
  else if (!*label)
    Out(print, StringPrintf("X:%12.3lf  Y:%12.3lf  Z:%12.3lf", X, Y, Z));
  else
    Out(print, StringPrintf("%s  X:%12.3lf  Y:%12.3lf  Z:%12.3lf  ", label, X, Y, Z));
}

void CGeodeticPrint::Cartesian(CPrint* print, CCoords* point, const char* label) {
  if (point) Cartesian(print, label, point->GetX(), point->GetY(), point->GetZ());
}

// The axis letter serves only as the caption and is not checked. Being a char, it also keeps this
// overload apart from the one that takes a point and a label.
void CGeodeticPrint::Cartesian(CPrint* print, char axis, double value) {
  Out(print, StringPrintf("%c          :     %12.3lf %s", axis, Units(value), Abbreviation().c_str()));
}

// X, Y and Z differ only in the letter they pass on, so the layout of all three is set in the
// Cartesian overload above.
void CGeodeticPrint::X(CPrint* print, double x) { Cartesian(print, 'X', x); }
void CGeodeticPrint::X(CPrint* print, CCoords* point) {
  if (point) X(print, point->GetX());
}
void CGeodeticPrint::Y(CPrint* print, double y) { Cartesian(print, 'Y', y); }
void CGeodeticPrint::Y(CPrint* print, CCoords* point) {
  if (point) Y(print, point->GetY());
}
void CGeodeticPrint::Z(CPrint* print, double z) { Cartesian(print, 'Z', z); }
void CGeodeticPrint::Z(CPrint* print, CCoords* point) {
  if (point) Z(print, point->GetZ());
}

// The value is a plain ratio and gets no unit conversion: 0.9996 prints as 0.999600000. A null
// label counts as empty, which leaves one leading blank.
void CGeodeticPrint::ScaleFactor(CPrint* print, const char* label, double value) {
  Out(print, StringPrintf("%s %.9lf", label ? label : "", value));
}

void CGeodeticPrint::PointSf(CPrint* print, CCoords* point) {
  if (point) ScaleFactor(print, "Point Scale Factor : ", point->GetPointScaleFactor());
}

// The point is tested before the heading is written, or a null point would leave a heading with
// nothing below it. Rho and Nu repeat the test because they can be called alone.
void CGeodeticPrint::Radii(CPrint* print, CCoords* point) {
  if (!point) return;
  Out(print, "Radius of Curvature");
  Rho(print, point);
  Nu(print, point);
}

void CGeodeticPrint::Rho(CPrint* print, CCoords* point) {
  if (point) Out(print, StringPrintf("Rho        :     %12.3lf %s", Units(point->GetRho()), Abbreviation().c_str()));
}

void CGeodeticPrint::Nu(CPrint* print, CCoords* point) {
  if (point) Out(print, StringPrintf("Nu         :     %12.3lf %s", Units(point->GetNu()), Abbreviation().c_str()));
}

// Gives the ground length of one arc second in each direction, for latitude about 31 metres. As in
// Radii, the test comes before the heading.
void CGeodeticPrint::OneSecond(CPrint* print, CCoords* point) {
  if (!point) return;
  const std::string u = Abbreviation();
  Out(print, "One Second of Arc");
  Out(print, StringPrintf("Latitude   :     %12.3lf %s", Units(point->GetOneSecondLatitude()), u.c_str()));
  Out(print, StringPrintf("Longitude  :     %12.3lf %s", Units(point->GetOneSecondLongitude()), u.c_str()));
}

// The range has two decimals and no fixed width, so successive lines need not align. A null label
// counts as empty: 1500 metres then starts the line with two blanks and, in metres, 1500.00.
void CGeodeticPrint::RngBng(CPrint* print, const char* label, double range, double bearing) {
  Out(print, StringPrintf("%s  %.2lf %s  %s", label ? label : "", Units(range), Abbreviation().c_str(),
                    FormatAngle(bearing, kBearingFlags).c_str()));
}

void CGeodeticPrint::Bearing(CPrint* print, const char* label, double bearing) {
  Out(print, StringPrintf("%s %s", label ? label : "", FormatAngle(bearing, kBearingFlags).c_str()));
}

// Out would tolerate a null CPrint, but the mode, alignment and line feed calls here would not.
// The text is set back to the left at the end so that later output is not centred.
void CGeodeticPrint::Spheroid(CPrint* print, CSpheroid* spheroid, int mode) {
  if (!print || !spheroid) return;
  print->SetPrintMode(mode);
  print->AlignCentre();
  const std::string u = Abbreviation();
  Out(print, StringPrintf("Spheroid %s %s", spheroid->GetName().c_str(), spheroid->GetCountry().c_str()));
  print->LineFeed();
  Out(print, StringPrintf("Semi Major Axis  %16.3lf %s", Units(spheroid->GetSemiMajorAxis()), u.c_str()));
  Out(print, StringPrintf("Semi Minor Axis  %16.3lf %s", Units(spheroid->GetSemiMinorAxis()), u.c_str()));
  // The flattening is written as a fraction: an inverse of 298.257223563 prints as 1 /
  // 298.25722356.
  Out(print, StringPrintf("Flattening       1 / %.8lf", spheroid->GetInverseFlattening()));
  const double e2 = spheroid->GetE2();
  Out(print, StringPrintf("Eccentricity     %.14lf", e2));
  // The same formula and guard as SecondE2 in the spheroid editor, so keep the two alike. An e2 of
  // 0.5 would give 0.5 / 0.5 = 1; from 1 upwards it prints 0.
  Out(print, StringPrintf("2nd Eccentricity %.14lf", e2 < 1.0 ? e2 / (1.0 - e2) : 0.0));
  print->LineFeed();
  print->AlignLeft();
}

// A local grid prints nothing at all, and the CPrint keeps its mode and alignment.
void CGeodeticPrint::Projection(CPrint* print, CProjection* projection, int mode) {
  if (!print || !projection || projection->GetType() == PROJ_LOCAL_GRID) return;
  print->SetPrintMode(mode);
  print->AlignCentre();
  const std::string u = Abbreviation();
  const double scale = projection->GetScaleFactor();
  Out(print, StringPrintf("%s Projection", projection->GetTypeName().c_str()));
  Out(print, StringPrintf("%s %s", projection->GetName().c_str(), projection->GetCountry().c_str()));
  print->LineFeed();
  // Converted and formatted once here, for use by both the Lambert block and the parameters
  // helper.
  const double fe = Units(projection->GetFalseEasting()), fn = Units(projection->GetFalseNorthing());
  const std::string lat0 = LatitudeText(projection->GetOriginLatitude());
  const std::string lon0 = LongitudeText(projection->GetOriginLongitude());
  // The false origin, origin and scale factor; the captions' blanks differ by block.
  auto parameters = [&](const char* easting, const char* northing, const char* latitude) {
    // The captions are complete format strings. The first two must take a number and then a
    // string, the third a single string; anything else would misread the arguments.
    Out(print, StringPrintf(easting, fe, u.c_str()));
    Out(print, StringPrintf(northing, fn, u.c_str()));
    Out(print, StringPrintf(latitude, lat0.c_str()));
    Out(print, StringPrintf("Origin Longitude  %s", lon0.c_str()));
    ScaleFactor(print, kScaleFactorLabel, scale);
  };
  switch (projection->GetType()) {
    case PROJ_LAMBERT: {
      Out(print, StringPrintf("False Easting            %15.3lf %s", fe, u.c_str()));
      Out(print, StringPrintf("False Northing           %15.3lf %s", fn, u.c_str()));
      // The method decides which parallels appear: 0 prints one, 1 and 2 print two and the origin
      // latitude. Any other method leaves these lines out but still prints the meridian and scale
      // factor.
      const int method = projection->GetMethod();
      if (method == 0) {
        // With a single standard parallel, the origin latitude is printed as that parallel.
        Out(print, StringPrintf("Standard Parallel       %s", lat0.c_str()));
      } else if (method == 1 || method == 2) {
        Out(print, StringPrintf("1st Standard Parallel   %s", LatitudeText(projection->GetStandardParallel(1)).c_str()));
        Out(print, StringPrintf("2nd Standard Parallel   %s", LatitudeText(projection->GetStandardParallel(2)).c_str()));
        Out(print, StringPrintf("Origin Latitude         %s", lat0.c_str()));
      }
      Out(print, StringPrintf("Central Meridian       %s", lon0.c_str()));
      ScaleFactor(print, kScaleFactorLabel, scale);
      break;
    }
    // State plane zones are printed by method: 1 and 2 list their table constants, 0 and 3 the
    // usual parameters. Any other method leaves only the heading.
    case PROJ_STATE_PLANE:
      switch (projection->GetMethod()) {
        case 1:
          // The table is addressed from 1, so the printed numbers L1 to L11 match the index. The
          // constants are printed as held, without unit conversion.
          for (int d = 1; d <= 11; ++d) Out(print, StringPrintf("L%d  : %.2lf", d, projection->GetLambertTableValue(d)));
          break;
        case 2:
          for (int d = 1; d <= 6; ++d) Out(print, StringPrintf("T%d  : %.2f", d, projection->GetTMTableValue(d)));
          break;
        case 0:
        case 3:
          parameters("False Easting      %15.3lf %s", "False Northing     %15.3lf %s", "Origin Latitude    %s");
          break;
        default:
          break;
      }
      break;
    // Takes every projection type not named above; a new type gets this layout unless it has a
    // case of its own.
    default:
      parameters("False Easting        %15.3lf %s", "False Northing       %15.3lf %s", "Origin Latitude     %s");
      break;
  }
  print->LineFeed();
  print->AlignLeft();
}

// The type selects one of three layouts. The shifts and origins are printed as the datum holds
// them, without conversion to the user's length unit.
void CGeodeticPrint::Datum(CPrint* print, CDatum* datum, int mode) {
  if (!print || !datum) return;
  print->SetPrintMode(mode);
  print->AlignCentre();
  Out(print, datum->GetDescription());
  Out(print, StringPrintf("From : %s  To : %s", datum->GetFromName().c_str(), datum->GetToName().c_str()));
  print->LineFeed();
  switch (datum->GetType()) {
    case DATUM_LATLON:
      Out(print, "Geog Shifts");
      // The plus flag prints a sign on positive shifts too: 1.5 comes out as one blank and +1.500.
      Out(print, StringPrintf("dLat : %+7.3lf Secs", datum->GetLatitudeShift()));
      Out(print, StringPrintf("dLon : %+7.3lf Secs", datum->GetLongitudeShift()));
      Out(print, StringPrintf("dHt :  %+7.3lf     ", datum->GetHeightShift()));
      break;
    case DATUM_GRID:
      Out(print, "Grid Shifts");
      Out(print, StringPrintf("oE : %12.3lf", datum->GetOriginEasting()));
      Out(print, StringPrintf("oN : %12.3lf", datum->GetOriginNorthing()));
      Out(print, StringPrintf("Rot : %12.8lf", datum->GetGridRotation()));
      Out(print, StringPrintf("sfE : %12.8lf", datum->GetEastingScaleFactor()));
      Out(print, StringPrintf("sfN : %12.8lf", datum->GetNorthingScaleFactor()));
      break;
    // Any type other than the two above is printed here, with three shifts, three rotations and a
    // scale.
    default:
      Out(print, "Datum Shifts");
      Out(print, StringPrintf("DX : %+10.3lf", datum->GetDX()));
      Out(print, StringPrintf("DY : %+10.3lf", datum->GetDY()));
      Out(print, StringPrintf("DZ : %+10.3lf", datum->GetDZ()));
      print->LineFeed();
      Out(print, StringPrintf("Rotations (%s)", datum->GetRotationMethodName().c_str()));
      Out(print, StringPrintf("RX : %+10.6lf", datum->GetRX()));
      Out(print, StringPrintf("RY : %+10.6lf", datum->GetRY()));
      Out(print, StringPrintf("RZ : %+10.6lf", datum->GetRZ()));
      print->LineFeed();
      // The label states parts per million and the value is passed on as held: 1.5 prints as
      // 1.500000000.
      ScaleFactor(print, "Scale Factor (ppm)", datum->GetScaleFactor());
      break;
  }
}
