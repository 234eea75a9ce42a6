// nmeadump: reads NMEA 0183 sentences from a log file or standard input,
// hands each through the main program's own tests and parsers (as the GPS
// port would, with GGA, GLL and RMC positions, headings and own-vessel AIS
// reports on; TTM and OSD as the ARPA port would), and prints one JSON line
// per fix, heading or target taken, so that a receiver's log can be checked.
//
//   nmeadump [--checksums] [file]
//
// Lines starting with "#" are comments. Fix lines:
//   {"class":"FIX","sentence":"GGA","line":12,"time":"03:08:52","date":"2006-08-10",
//    "lat":49.1,"lon":-123.1,"speed":0.5,"course":84,"status":1,"differential":false}
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <QDate>

#include "outside/communications/serial/line_framer.h"
#include "velkar/ports/arpa_input.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/heading.h"
#include "velkar/ports/nmea_input.h"
#include "velkar/ports/ports_hooks.h"

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string TimeText(double fraction) {
  long ms = std::lround(fraction * 86400000.0) % 86400000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60);
  return buf;
}

void PrintFix(long lineNumber) {
  const GpsFix::State& s = GpsFix::S();
  const GpsFix::GpsFixRecord& f = s.fix;
  std::string date;
  if (f.UtcDate != 0) {
    date = ",\"date\":\"" +
           QDate(1899, 12, 30).addDays(static_cast<qint64>(f.UtcDate)).toString("yyyy-MM-dd").toStdString() + "\"";
  }
  std::printf(
      "{\"class\":\"FIX\",\"sentence\":\"%s\",\"line\":%ld,\"time\":\"%s\"%s,\"lat\":%.9f,\"lon\":%.9f,"
      "\"speed\":%.3f,\"course\":%d,\"status\":%d,\"differential\":%s}\n",
      s.lastSource.sentence.c_str(), lineNumber, TimeText(f.UtcTime).c_str(), date.c_str(),
      f.Position.lat / 3600.0, f.Position.lon / 3600.0, f.SOG, f.COG, f.Status,
      f.Differential ? "true" : "false");
}

void PrintHeading(long lineNumber) {
  const Heading::State& s = Heading::S();
  std::printf("{\"class\":\"HEADING\",\"sentence\":\"%s\",\"line\":%ld,\"heading\":%.3f,\"magnetic\":%d}\n",
              s.lastSource.c_str(), lineNumber, s.record.TrueHeading, s.record.MagHeading);
}

void PrintTarget(long lineNumber) {
  const ArpaInput::State& s = ArpaInput::S();
  const ArpaInput::ArpaTargetRecord& t = s.targets[static_cast<size_t>(s.lastEntry)];
  std::printf(
      "{\"class\":\"TARGET\",\"sentence\":\"TTM\",\"line\":%ld,\"target\":%d,\"name\":\"%s\",\"range\":%.4f,"
      "\"bearing\":%.2f,\"speed\":%.3f,\"course\":%.2f,\"cpa\":%.4f,\"tcpa\":%.2f,\"lost\":%s}\n",
      lineNumber, s.lastEntry + 1, Escaped(t.Name).c_str(), t.Range, t.Bearing, t.Speed, t.Course, t.Cpa, t.Tcpa,
      t.Lost ? "true" : "false");
}

}  // namespace

int main(int argc, char** argv) {
  bool checksums = false;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--checksums")) {
      checksums = true;
    } else if (argv[i][0] == '-' || path) {
      std::fprintf(stderr, "usage: nmeadump [--checksums] [file]   (standard input without a file)\n");
      return 2;
    } else {
      path = argv[i];
    }
  }
  FILE* in = stdin;
  if (path) {
    in = std::fopen(path, "rb");
    if (!in) {
      std::fprintf(stderr, "nmeadump: cannot open %s: %s\n", path, std::strerror(errno));
      return 1;
    }
  }
  Comm::CommSettings& c = Comm::S().settings;
  c.NMEA_GGA = c.NMEA_GLL = c.NMEA_RMC = true;
  c.NMEA_AIVDO = true;
  c.GyroUseFixora = true;
  c.Checksums = checksums;
  PortsHooks::H().GetVesselMode = [] { return int16_t{2}; };
  PortsHooks::H().ShowNotice = [](const std::string&, int, const std::string&) {};

  // By bytes, as the GPS port's framer cuts them: a NUL or a broken line
  // costs only the sentence it is in; "#" lines are comments.
  const bool read = Serial::ReadLogLines(in, [](const std::string& line, uint64_t number) {
    const long lineNumber = static_cast<long>(number);
    uint64_t fixes = GpsFix::S().fixesTaken;
    uint64_t headings = Heading::S().headingsTaken;
    uint64_t targets = ArpaInput::S().updates;
    std::string_view type = line.size() > 6 ? std::string_view(line).substr(3, 3) : std::string_view();
    try {
      if (line[0] == '$' && (type == "TTM" || type == "OSD")) {
        NmeaInput::HandleARPALine(line);
      } else {
        NmeaInput::HandleGPSLine(line);
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "nmeadump: line %ld: %s\n", lineNumber, e.what());
    }
    if (GpsFix::S().fixesTaken != fixes) PrintFix(lineNumber);
    if (Heading::S().headingsTaken != headings) PrintHeading(lineNumber);
    if (ArpaInput::S().updates != targets) PrintTarget(lineNumber);
  });
  if (in != stdin) std::fclose(in);
  if (!read) {
    std::fprintf(stderr, "nmeadump: read error\n");
    return 1;
  }
  return 0;
}
