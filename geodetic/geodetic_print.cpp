#include "geodetic/geodetic_print.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "common/angle.h"
#include "common/units.h"

namespace {

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

void Out(CPrint* print, const std::string& line) {
  if (print) print->OutLF(line);
}

double Units(double metres) { return MetresToUnits(metres); }
std::string Abbreviation() { return GetUnitsAbbreviation(); }
std::string LatitudeText(double radians) { return FormatAngle(radians, CGeodeticPrint::kLatitudeFlags); }
std::string LongitudeText(double radians) { return FormatAngle(radians, CGeodeticPrint::kLongitudeFlags); }

constexpr const char* kScaleFactorLabel = "Scale Factor                ";

}  // namespace

void CGeodeticPrint::Grid(CPrint* print, const char* label, double easting, double northing) {
  const std::string u = Abbreviation();
  const double e = Units(easting), n = Units(northing);
  if (!label)
    Out(print, Printf("Grid         :     %12.3lfE %s     %12.3lfN %s", e, u.c_str(), n, u.c_str()));
  else if (!*label)
    Out(print, Printf("%12.3lfE %s     %12.3lfN %s", e, u.c_str(), n, u.c_str()));
  else
    Out(print, Printf("%s %12.3lfE %s     %12.3lfN %s", label, e, u.c_str(), n, u.c_str()));
}

void CGeodeticPrint::Grid(CPrint* print, CCoords* point, const char* label) {
  if (point) Grid(print, label, point->GetEasting(), point->GetNorthing());
}

void CGeodeticPrint::Easting(CPrint* print, double easting) {
  Out(print, Printf("Easting      :     %12.3lfE %s", Units(easting), Abbreviation().c_str()));
}

void CGeodeticPrint::Easting(CPrint* print, CCoords* point) {
  if (point) Easting(print, point->GetEasting());
}

void CGeodeticPrint::Northing(CPrint* print, double northing) {
  Out(print, Printf("Northing     :     %12.3lfN %s", Units(northing), Abbreviation().c_str()));
}

void CGeodeticPrint::Northing(CPrint* print, CCoords* point) {
  if (point) Northing(print, point->GetNorthing());
}

void CGeodeticPrint::Height(CPrint* print, const char* label, double height) {
  const std::string u = Abbreviation();
  const double h = Units(height);
  if (!label)
    Out(print, Printf("Height       :     %12.3lf %s", h, u.c_str()));
  else if (!*label)
    Out(print, Printf("%12.3lf %s", h, u.c_str()));
  else
    Out(print, Printf("%s %12.3lf %s", label, h, u.c_str()));
}

void CGeodeticPrint::Height(CPrint* print, CCoords* point, const char* label) {
  if (point) Height(print, label, point->GetHeight());
}

void CGeodeticPrint::Geog(CPrint* print, const char* label, double latitude, double longitude) {
  const std::string lat = LatitudeText(latitude), lon = LongitudeText(longitude);
  if (!label)
    Out(print, Printf("Geographical :   %s  %s", lat.c_str(), lon.c_str()));
  else if (!*label)
    Out(print, Printf("%s  %s", lat.c_str(), lon.c_str()));
  else
    Out(print, Printf("%s %s  %s", label, lat.c_str(), lon.c_str()));
}

void CGeodeticPrint::Geog(CPrint* print, CCoords* point, const char* label) {
  if (point) Geog(print, label, point->GetLatitude(), point->GetLongitude());
}

void CGeodeticPrint::Latitude(CPrint* print, double latitude) {
  Out(print, Printf("Latitude    : %s", LatitudeText(latitude).c_str()));
}

void CGeodeticPrint::Latitude(CPrint* print, CCoords* point) {
  if (point) Latitude(print, point->GetLatitude());
}

void CGeodeticPrint::Longitude(CPrint* print, double longitude) {
  Out(print, Printf("Longitude   : %s", LongitudeText(longitude).c_str()));
}

void CGeodeticPrint::Longitude(CPrint* print, CCoords* point) {
  if (point) Longitude(print, point->GetLongitude());
}

void CGeodeticPrint::Convergence(CPrint* print, double convergence) {
  Out(print, Printf("Convergence  : %s", LongitudeText(convergence).c_str()));
}

void CGeodeticPrint::Convergence(CPrint* print, CCoords* point) {
  if (point) Convergence(print, point->GetConvergence());
}

void CGeodeticPrint::Cartesian(CPrint* print, const char* label, double x, double y, double z) {
  const double X = Units(x), Y = Units(y), Z = Units(z);
  if (!label)
    Out(print, Printf("Cartesian    :   X:%12.3lf  Y:%12.3lf  Z:%12.3lf  ", X, Y, Z));
  else if (!*label)
    Out(print, Printf("X:%12.3lf  Y:%12.3lf  Z:%12.3lf", X, Y, Z));
  else
    Out(print, Printf("%s  X:%12.3lf  Y:%12.3lf  Z:%12.3lf  ", label, X, Y, Z));
}

void CGeodeticPrint::Cartesian(CPrint* print, CCoords* point, const char* label) {
  if (point) Cartesian(print, label, point->GetX(), point->GetY(), point->GetZ());
}

void CGeodeticPrint::Cartesian(CPrint* print, char axis, double value) {
  Out(print, Printf("%c          :     %12.3lf %s", axis, Units(value), Abbreviation().c_str()));
}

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

void CGeodeticPrint::ScaleFactor(CPrint* print, const char* label, double value) {
  Out(print, Printf("%s %.9lf", label ? label : "", value));
}

void CGeodeticPrint::PointSf(CPrint* print, CCoords* point) {
  if (point) ScaleFactor(print, "Point Scale Factor : ", point->GetPointScaleFactor());
}

void CGeodeticPrint::Radii(CPrint* print, CCoords* point) {
  if (!point) return;
  Out(print, "Radius of Curvature");
  Rho(print, point);
  Nu(print, point);
}

void CGeodeticPrint::Rho(CPrint* print, CCoords* point) {
  if (point) Out(print, Printf("Rho        :     %12.3lf %s", Units(point->GetRho()), Abbreviation().c_str()));
}

void CGeodeticPrint::Nu(CPrint* print, CCoords* point) {
  if (point) Out(print, Printf("Nu         :     %12.3lf %s", Units(point->GetNu()), Abbreviation().c_str()));
}

void CGeodeticPrint::OneSecond(CPrint* print, CCoords* point) {
  if (!point) return;
  const std::string u = Abbreviation();
  Out(print, "One Second of Arc");
  Out(print, Printf("Latitude   :     %12.3lf %s", Units(point->GetOneSecondLatitude()), u.c_str()));
  Out(print, Printf("Longitude  :     %12.3lf %s", Units(point->GetOneSecondLongitude()), u.c_str()));
}

void CGeodeticPrint::RngBng(CPrint* print, const char* label, double range, double bearing) {
  Out(print, Printf("%s  %.2lf %s  %s", label ? label : "", Units(range), Abbreviation().c_str(),
                    FormatAngle(bearing, kBearingFlags).c_str()));
}

void CGeodeticPrint::Bearing(CPrint* print, const char* label, double bearing) {
  Out(print, Printf("%s %s", label ? label : "", FormatAngle(bearing, kBearingFlags).c_str()));
}

void CGeodeticPrint::Spheroid(CPrint* print, CSpheroid* spheroid, int mode) {
  if (!print || !spheroid) return;
  print->SetPrintMode(mode);
  print->AlignCentre();
  const std::string u = Abbreviation();
  Out(print, Printf("Spheroid %s %s", spheroid->GetName().c_str(), spheroid->GetCountry().c_str()));
  print->LineFeed();
  Out(print, Printf("Semi Major Axis  %16.3lf %s", Units(spheroid->GetSemiMajorAxis()), u.c_str()));
  Out(print, Printf("Semi Minor Axis  %16.3lf %s", Units(spheroid->GetSemiMinorAxis()), u.c_str()));
  Out(print, Printf("Flattening       1 / %.8lf", spheroid->GetInverseFlattening()));
  const double e2 = spheroid->GetE2();
  Out(print, Printf("Eccentricity     %.14lf", e2));
  Out(print, Printf("2nd Eccentricity %.14lf", e2 < 1.0 ? e2 / (1.0 - e2) : 0.0));
  print->LineFeed();
  print->AlignLeft();
}

void CGeodeticPrint::Projection(CPrint* print, CProjection* projection, int mode) {
  if (!print || !projection || projection->GetType() == PROJ_LOCAL_GRID) return;
  print->SetPrintMode(mode);
  print->AlignCentre();
  const std::string u = Abbreviation();
  const double scale = projection->GetScaleFactor();
  Out(print, Printf("%s Projection", projection->GetTypeName().c_str()));
  Out(print, Printf("%s %s", projection->GetName().c_str(), projection->GetCountry().c_str()));
  print->LineFeed();
  const double fe = Units(projection->GetFalseEasting()), fn = Units(projection->GetFalseNorthing());
  const std::string lat0 = LatitudeText(projection->GetOriginLatitude());
  const std::string lon0 = LongitudeText(projection->GetOriginLongitude());
  switch (projection->GetType()) {
    case PROJ_LAMBERT: {
      Out(print, Printf("False Easting            %15.3lf %s", fe, u.c_str()));
      Out(print, Printf("False Northing           %15.3lf %s", fn, u.c_str()));
      const int method = projection->GetMethod();
      if (method == 0) {
        Out(print, Printf("Standard Parallel       %s", lat0.c_str()));
      } else if (method == 1 || method == 2) {
        Out(print, Printf("1st Standard Parallel   %s", LatitudeText(projection->GetStandardParallel(1)).c_str()));
        Out(print, Printf("2nd Standard Parallel   %s", LatitudeText(projection->GetStandardParallel(2)).c_str()));
        Out(print, Printf("Origin Latitude         %s", lat0.c_str()));
      }
      Out(print, Printf("Central Meridian       %s", lon0.c_str()));
      ScaleFactor(print, kScaleFactorLabel, scale);
      break;
    }
    case PROJ_STATE_PLANE:
      switch (projection->GetMethod()) {
        case 1:
          for (int d = 1; d <= 11; ++d) Out(print, Printf("L%d  : %.2lf", d, projection->GetLambertTableValue(d)));
          break;
        case 2:
          for (int d = 1; d <= 6; ++d) Out(print, Printf("T%d  : %.2f", d, projection->GetTMTableValue(d)));
          break;
        case 0:
        case 3:
          Out(print, Printf("False Easting      %15.3lf %s", fe, u.c_str()));
          Out(print, Printf("False Northing     %15.3lf %s", fn, u.c_str()));
          Out(print, Printf("Origin Latitude    %s", lat0.c_str()));
          Out(print, Printf("Origin Longitude  %s", lon0.c_str()));
          ScaleFactor(print, kScaleFactorLabel, scale);
          break;
        default:
          break;
      }
      break;
    default:
      Out(print, Printf("False Easting        %15.3lf %s", fe, u.c_str()));
      Out(print, Printf("False Northing       %15.3lf %s", fn, u.c_str()));
      Out(print, Printf("Origin Latitude     %s", lat0.c_str()));
      Out(print, Printf("Origin Longitude  %s", lon0.c_str()));
      ScaleFactor(print, kScaleFactorLabel, scale);
      break;
  }
  print->LineFeed();
  print->AlignLeft();
}

void CGeodeticPrint::Datum(CPrint* print, CDatum* datum, int mode) {
  if (!print || !datum) return;
  print->SetPrintMode(mode);
  print->AlignCentre();
  Out(print, datum->GetDescription());
  Out(print, Printf("From : %s  To : %s", datum->GetFromName().c_str(), datum->GetToName().c_str()));
  print->LineFeed();
  switch (datum->GetType()) {
    case DATUM_LATLON:
      Out(print, "Geog Shifts");
      Out(print, Printf("dLat : %+7.3lf Secs", datum->GetLatitudeShift()));
      Out(print, Printf("dLon : %+7.3lf Secs", datum->GetLongitudeShift()));
      Out(print, Printf("dHt :  %+7.3lf     ", datum->GetHeightShift()));
      break;
    case DATUM_GRID:
      Out(print, "Grid Shifts");
      Out(print, Printf("oE : %12.3lf", datum->GetOriginEasting()));
      Out(print, Printf("oN : %12.3lf", datum->GetOriginNorthing()));
      Out(print, Printf("Rot : %12.8lf", datum->GetGridRotation()));
      Out(print, Printf("sfE : %12.8lf", datum->GetEastingScaleFactor()));
      Out(print, Printf("sfN : %12.8lf", datum->GetNorthingScaleFactor()));
      break;
    default:
      Out(print, "Datum Shifts");
      Out(print, Printf("DX : %+10.3lf", datum->GetDX()));
      Out(print, Printf("DY : %+10.3lf", datum->GetDY()));
      Out(print, Printf("DZ : %+10.3lf", datum->GetDZ()));
      print->LineFeed();
      Out(print, Printf("Rotations (%s)", datum->GetRotationMethodName().c_str()));
      Out(print, Printf("RX : %+10.6lf", datum->GetRX()));
      Out(print, Printf("RY : %+10.6lf", datum->GetRY()));
      Out(print, Printf("RZ : %+10.6lf", datum->GetRZ()));
      print->LineFeed();
      ScaleFactor(print, "Scale Factor (ppm)", datum->GetScaleFactor());
      break;
  }
}
