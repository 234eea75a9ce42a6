// Hand-made plan files for the georeferencing tests, written field by field
// from the plan file layout: zone header of 251 characters with the datum
// shift at 225, four blocks of 26 number fields, border positions and check
// points, each part closed by the separator 0x0B CR LF.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace GeoTest {

inline const std::string kSep = "\x0B\r\n";

// 23 characters: sign, "d.ddddddd", nine more digits, "E+xx".
inline std::string NumberField(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.16E", std::fabs(value));
  std::string s(buf);  // d.dddddddddddddddddE+xx
  const size_t e = s.find('E');
  std::string mantissa = s.substr(0, e);
  std::string exponent = s.substr(e);
  return std::string(value < 0 ? "-" : "+") + mantissa.substr(0, 9) + mantissa.substr(9, 9) +
         exponent;
}

// 17 characters from seconds of arc.
inline std::string PositionField(double lonSeconds, double latSeconds) {
  auto part = [](double seconds, int degreeDigits) {
    long thousandths = std::lround(std::fabs(seconds) / 60.0 * 1000.0);  // of a minute
    long degrees = thousandths / 60000;
    long rest = thousandths % 60000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%0*ld%02ld%03ld", seconds < 0 ? '-' : '+', degreeDigits,
                  degrees, rest / 1000, rest % 1000);
    return std::string(buf);
  };
  return part(latSeconds, 2) + part(lonSeconds, 3);
}

struct Set {
  double inOffset[2] = {0, 0};
  double outOffset[2] = {0, 0};
  double c[22] = {};
};

inline std::string Block(const Set& s) {
  std::string out = NumberField(s.inOffset[0]) + NumberField(s.inOffset[1]) +
                    NumberField(s.outOffset[0]) + NumberField(s.outOffset[1]);
  for (double c : s.c) out += NumberField(c);
  return out;
}

struct CheckPt {
  double lon, lat;  // seconds
  int x, y;
};

// A zone whose transforms are linear: pixel x = (lon - lon0) / sx,
// pixel y = (lat0 - lat) / sy (seconds of arc per pixel sx, sy).
struct LinearZone {
  int number = 1;
  int count = 1;
  double lon0 = 0, lat0 = 0, sx = 1, sy = 1;
  std::string latShift = "9999999", lonShift = "9999999";  // 7 characters each
  double latShiftSeconds = 0, lonShiftSeconds = 0;         // as the WGS84 sets apply them
  std::vector<std::pair<double, double>> border;           // (lon, lat) seconds
  std::vector<CheckPt> checks;
  int headerLength = 251;  // characters before the header's separator

  // The exact pixel of a position (unrounded) and back.
  double X(double lon) const { return (lon - lon0) / sx; }
  double Y(double lat) const { return (lat0 - lat) / sy; }
  CheckPt GoodCheck(double lon, double lat) const {
    return {lon, lat, static_cast<int>(std::lround(X(lon))), static_cast<int>(std::lround(Y(lat)))};
  }
};

inline std::string ZoneRecord(const LinearZone& z, const std::string& sep = kSep) {
  std::string header(static_cast<size_t>(z.headerLength), ' ');
  header[0] = static_cast<char>('0' + z.number);
  header[1] = static_cast<char>('0' + z.count);
  header.replace(2, 10, "Test plan ");
  header.replace(225, 7, z.latShift);
  header.replace(232, 7, z.lonShift);

  Set geoToPixel, pixelToGeo, wgsToPixel, pixelToWgs;
  geoToPixel.inOffset[0] = z.lon0;
  geoToPixel.inOffset[1] = z.lat0;
  geoToPixel.c[1] = 1.0 / z.sx;
  geoToPixel.c[12] = -1.0 / z.sy;
  pixelToGeo.outOffset[0] = z.lon0;
  pixelToGeo.outOffset[1] = z.lat0;
  pixelToGeo.c[1] = z.sx;
  pixelToGeo.c[12] = -z.sy;
  // WGS84 = chart datum - shift.
  wgsToPixel = geoToPixel;
  wgsToPixel.inOffset[0] = z.lon0 - z.lonShiftSeconds;
  wgsToPixel.inOffset[1] = z.lat0 - z.latShiftSeconds;
  pixelToWgs = pixelToGeo;
  pixelToWgs.outOffset[0] = z.lon0 - z.lonShiftSeconds;
  pixelToWgs.outOffset[1] = z.lat0 - z.latShiftSeconds;

  std::string out = header + sep;
  for (const Set* s : {&geoToPixel, &pixelToGeo, &wgsToPixel, &pixelToWgs}) out += Block(*s) + sep;
  for (auto [lon, lat] : z.border) out += PositionField(lon, lat);
  out += sep;
  for (const CheckPt& c : z.checks) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5d%5d", c.x, c.y);
    out += PositionField(c.lon, c.lat) + buf;
  }
  out += sep;
  return out;
}

// The identification line of a chart file: 60 characters and CR LF (or LF).
inline std::string HeaderLine(bool lf = false) {
  std::string line = "RASGB4000    20261203  20260101  1.00  Kit chart";
  line.resize(60, ' ');
  return line + (lf ? "\n" : "\r\n");
}
constexpr int kCrLfHeaderLength = 62;

inline std::string PlanFile(const std::vector<LinearZone>& zones, bool lfHeader = false,
                            const std::string& sep = kSep) {
  std::string out = HeaderLine(lfHeader);
  for (const auto& z : zones) out += ZoneRecord(z, sep);
  return out;
}

// A rectangular zone of 1000 x 800 pixels at 6 seconds of arc a pixel, top-left
// at (lon0, lat0); border at its corners, one good check point at its middle.
inline LinearZone SquareZone(double lon0, double lat0, int number = 1, int count = 1) {
  LinearZone z;
  z.number = number;
  z.count = count;
  z.lon0 = lon0;
  z.lat0 = lat0;
  z.sx = 6;
  z.sy = 6;
  z.border = {{lon0, lat0}, {lon0 + 6000, lat0}, {lon0 + 6000, lat0 - 4800}, {lon0, lat0 - 4800}};
  z.checks = {z.GoodCheck(lon0 + 3000, lat0 - 2400)};
  return z;
}

}  // namespace GeoTest
