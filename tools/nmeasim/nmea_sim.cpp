#include "tools/nmeasim/nmea_sim.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace NmeaSim {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStartLat = 54 + 50.0 / 60 - 1.4 / 60;
constexpr double kStartLon = 4 + 40.0 / 60 - 1.4 / 60 / 0.5756;  // cos(54.8°) ≈ 0.5756
constexpr double kSpeedKnots = 6.0;

std::string Coordinate(double degrees, bool latitude) {
  char hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
  double a = std::fabs(degrees);
  int whole = static_cast<int>(a);
  double minutes = (a - whole) * 60.0;
  char buf[40];
  std::snprintf(buf, sizeof buf, latitude ? "%02d%07.4f,%c" : "%03d%07.4f,%c", whole, minutes, hemisphere);
  return buf;
}

}  // namespace

std::string WithChecksum(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
  return "$" + body + tail;
}

std::vector<std::string> ReadLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty() || (line[0] != '$' && line[0] != '!')) continue;
    out.push_back(line + "\r\n");
  }
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return out;
}

std::vector<std::string> DemoSentences(double second, double utcSeconds) {
  // Straight on 045 for the first half hour of each hour, then a slow turn
  // through a full circle; the track is integrated in closed form per leg.
  const double hours = second / 3600.0;
  const double cycle = std::floor(hours);
  const double inCycle = hours - cycle;
  double north = 0, east = 0, course = 45;
  const double dist = kSpeedKnots;  // nautical miles per hour
  auto straight = [&](double h, double c) {
    north += dist * h * std::cos(c * kPi / 180);
    east += dist * h * std::sin(c * kPi / 180);
  };
  // Each full cycle: half an hour straight, half an hour turning (a closed circle).
  straight(cycle * 0.5, 45);
  if (inCycle < 0.5) {
    straight(inCycle, 45);
  } else {
    straight(0.5, 45);
    double turned = (inCycle - 0.5) / 0.5 * 360.0;  // degrees of the circle run
    double radius = dist * 0.5 / (2 * kPi);
    double c0 = 45 * kPi / 180, c1 = (45 + turned) * kPi / 180;
    north += radius * (std::sin(c1) - std::sin(c0));
    east += radius * (std::cos(c0) - std::cos(c1));
    course = std::fmod(45 + turned, 360.0);
  }
  const double lat = kStartLat + north / 60.0;
  const double lon = kStartLon + east / (60.0 * std::cos(lat * kPi / 180));

  std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char time[32], date[32], num[96];
  std::snprintf(time, sizeof time, "%02d%02d%02d.00", utc.tm_hour, utc.tm_min, utc.tm_sec);
  std::snprintf(date, sizeof date, "%02d%02d%02d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year % 100);
  const std::string latText = Coordinate(lat, true), lonText = Coordinate(lon, false);

  std::vector<std::string> out;
  out.push_back(WithChecksum("GPGGA," + std::string(time) + "," + latText + "," + lonText + ",1,08,0.9,5.0,M,46.0,M,,"));
  std::snprintf(num, sizeof num, "%.1f,%.1f", kSpeedKnots, course);
  out.push_back(WithChecksum("GPRMC," + std::string(time) + ",A," + latText + "," + lonText + "," + num + "," + date +
                             ",,,A"));
  std::snprintf(num, sizeof num, "GPVTG,%.1f,T,,M,%.1f,N,%.1f,K,A", course, kSpeedKnots, kSpeedKnots * 1.852);
  out.push_back(WithChecksum(num));
  std::snprintf(num, sizeof num, "HEHDT,%.1f,T", std::fmod(course + 2.0, 360.0));
  out.push_back(WithChecksum(num));
  return out;
}

int OpenPty(std::string& slavePath, int& slaveFd) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return -1;
  if (grantpt(master) != 0 || unlockpt(master) != 0) {
    close(master);
    return -1;
  }
  char name[128];
  if (ptsname_r(master, name, sizeof name) != 0) {
    close(master);
    return -1;
  }
  slavePath = name;
  slaveFd = open(name, O_RDWR | O_NOCTTY);
  if (slaveFd < 0) {
    close(master);
    return -1;
  }
  termios tio{};
  if (tcgetattr(slaveFd, &tio) == 0) {
    cfmakeraw(&tio);
    tcsetattr(slaveFd, TCSANOW, &tio);
  }
  return master;
}

}  // namespace NmeaSim
