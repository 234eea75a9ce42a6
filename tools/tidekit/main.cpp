// tidekit: writes a synthetic NP159 year of tidal data.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tide/engine/np159.h"
#include "tools/tidekit/tidekit.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    std::fputs(
        "Usage: tidekit <year> [folder]\n"
        "Writes the year's TAF, MOON, Part3, TableVI, Seasonal, M2 and S2 files of invented ports\n"
        "into the folder (default: the suite's tide data folder).\n",
        argc < 2 ? stderr : stdout);
    // Asking for help is a success and goes to stdout; a missing year is a usage error, with the
    // text on stderr and exit code 2.
    return argc < 2 ? 2 : 0;
  }
  char* end = nullptr;
  const long year = std::strtol(argv[1], &end, 10);
  // A non-zero *end means text was left after the digits, so "2024x" is refused. An empty argument
  // parses as 0 and falls to the range test.
  if (!end || *end || year < 1901 || year > 2099) {
    std::fprintf(stderr, "tidekit: the year must be 1901 to 2099, not \"%s\"\n", argv[1]);
    return 2;
  }
  const std::string folder = argc > 2 ? argv[2] : GetTideDataPath();
  std::string error;
  // WriteYear fills in the error text before it returns false.
  if (!TideKit::WriteYear(folder, static_cast<int>(year), &error)) {
    std::fprintf(stderr, "tidekit: %s\n", error.c_str());
    return 1;
  }
  std::printf("tidekit: wrote %ld into %s\n", year, folder.c_str());
  return 0;
}
