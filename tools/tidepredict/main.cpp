// tidepredict: prints a standard port's heights at an interval and its high
// and low waters for a date range, in UTC, local or the port's zone time.
#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/clock_functions.h"
#include "platform/text.h"
#include "tide/engine/np159.h"

namespace {

void Usage(std::FILE* to) {
  std::fputs(
      "Usage: tidepredict <port number> <from yyyy-mm-dd> [to yyyy-mm-dd] [options]\n"
      "  --interval <minutes>   heights every so many minutes (default 60; 0 prints none)\n"
      "  --zone utc|local|port  the zone of the times printed and read (default port)\n"
      "  --dst off|on|auto      daylight saving (default auto)\n"
      "Reads the tide data folder; heights in metres, times in the chosen zone.\n",
      to);
}

// The date is overwritten even when the text does not parse, so a caller may use it only after a
// true return.
bool ParseDate(const char* text, QDate* date) {
  *date = QDate::fromString(QString::fromLatin1(text), "yyyy-MM-dd");
  return date->isValid();
}

// Splits the display time into day of year, year and seconds, then turns the day of year into
// month and day. The time is already in the chosen zone, so no offset is applied here.
std::string Stamp(double display) {
  int day = 0, year = 0;
  double seconds = 0;
  SecondsToDate(display, &day, &year, &seconds);
  int dayOfMonth = 0;
  const int month = MonthOfDayOfYear(day, year, &dayOfMonth);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %s", year, month, dayOfMonth,
                FormatSecondsOfDay(seconds, 0).c_str());
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The count is tested first, so argv[1] is not read when there are no arguments. A lone --help
  // prints to stdout and returns 0; any other call with fewer than two arguments prints to stderr
  // and returns 2.
  if (argc < 3 || !std::strcmp(argv[1], "--help")) {
    Usage(argc < 3 && !(argc == 2 && !std::strcmp(argv[1], "--help")) ? stderr : stdout);
    return argc < 3 && !(argc == 2 && !std::strcmp(argv[1], "--help")) ? 2 : 0;
  }
  const std::string number = argv[1];
  QDate from, to;
  if (!ParseDate(argv[2], &from)) {
    std::fprintf(stderr, "tidepredict: not a date: \"%s\"\n", argv[2]);
    return 2;
  }
  // Without an end date the range is the single start day.
  to = from;
  int interval = 60, zone = 2, dst = 2;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--interval" && hasValue) {
      char* end = nullptr;
      const long v = std::strtol(argv[++i], &end, 10);
      // A character left at end means trailing text, so "90min" is refused rather than read as 90.
      if (!end || *end || v < 0 || v > 1440) {
        std::fprintf(stderr, "tidepredict: the interval must be 0 to 1440 minutes\n");
        return 2;
      }
      interval = static_cast<int>(v);
    } else if (a == "--zone" && hasValue) {
      const std::string v = argv[++i];
      zone = v == "utc" ? 0 : v == "local" ? 1 : v == "port" ? 2 : -1;
      if (zone < 0) return Usage(stderr), 2;
    } else if (a == "--dst" && hasValue) {
      const std::string v = argv[++i];
      dst = v == "off" ? 0 : v == "on" ? 1 : v == "auto" ? 2 : -1;
      if (dst < 0) return Usage(stderr), 2;
    } else if (i == 3 && ParseDate(argv[i], &to)) {
    } else {
      // A bad end date lands here too, as does a date anywhere but straight after the start date,
      // or an option without its value.
      Usage(stderr);
      return 2;
    }
  }
  if (to < from) {
    std::fprintf(stderr, "tidepredict: the range ends before it starts\n");
    return 2;
  }

  CNP159 engine;
  int shown = 0;
  // Each year has its own data, so a range from 30 December to 2 January runs as two passes of two
  // days each.
  for (int year = from.year(); year <= to.year(); ++year) {
    engine.LoadYear(year);
    if (!engine.m_LoadProblem.empty()) {
      std::fprintf(stderr, "tidepredict: %s\n", engine.m_LoadProblem.c_str());
      return 1;
    }
    int index = 0;
    // The port is looked up in each year's data; a year without it ends the run with 1, even after
    // earlier years have been printed.
    CTidalPort* port = engine.FindPort(number.c_str(), index);
    if (!port) {
      std::fprintf(stderr, "tidepredict: no port \"%s\" in the data of %d\n", number.c_str(), year);
      return 1;
    }
    engine.SelectPort(index);
    // The modes are set before the zone name is read and before any time is converted below.
    engine.SetTimeZoneMode(zone);
    engine.SetDaylightSavingMode(dst);
    if (shown++ == 0)
      // The data's names are Windows-1252; what is printed is UTF-8.
      std::printf("%s %s, times %s\n", Platform::Text::Cp1252ToUtf8(port->m_Number).c_str(),
                  Platform::Text::Cp1252ToUtf8(port->m_Name).c_str(), engine.GetTimeZoneName().c_str());
    const QDate first = std::max(from, QDate(year, 1, 1)), last = std::min(to, QDate(year, 12, 31));
    const double start = DateToSeconds(first.dayOfYear(), year, 0);
    // Second 86400 of the last day is the following midnight, an end that both loops leave out. At
    // 60 minutes one day therefore gives 24 rows, 00:00 to 23:00.
    const double end = DateToSeconds(last.dayOfYear(), year, 86400);
    if (interval > 0) {
      for (double display = start; display < end; display += interval * 60.0) {
        int day = 0, y = 0;
        double seconds = 0;
        // The reverse of the conversion of hl.time below: undo the display zone, then take off the
        // port's offset. The result can fall on another day or year than the one displayed, so
        // both are split out afresh.
        SecondsToDate(engine.FromDisplayTime(display) - port->m_ZoneOffset, &day, &y, &seconds);
        const double h = engine.GetHeight(day, y, seconds, port);
        if (HasHeight(h)) std::printf("%s  %6.2f\n", Stamp(display).c_str(), h);
      }
    }
    for (const HiLowDef& hl : port->m_HiLow) {
      const double display = engine.ToDisplayTime(hl.time + port->m_ZoneOffset);
      if (display >= start && display < end)
        std::printf("%s  %6.2f  %s\n", Stamp(display).c_str(), hl.height, hl.kind == 'H' ? "HW" : "LW");
    }
  }
  return 0;
}
