// aisdump: reads AIVDM/AIVDO lines from a file or standard input and prints
// one JSON line per decoded AIS message, in the form of gpsd's
// "gpsdecode -j", so a log can be inspected and compared with other decoders.
//
//   aisdump [file]
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "outside/communications/ais/ais_sentence.h"
#include "outside/communications/serial/line_framer.h"
#include "tools/aisdump/ais_json.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help")))) {
    std::fprintf(stderr, "usage: aisdump [file]   (standard input without a file)\n");
    return 2;
  }
  FILE* in = stdin;
  if (argc == 2) {
    in = std::fopen(argv[1], "rb");
    if (!in) {
      std::fprintf(stderr, "aisdump: cannot open %s: %s\n", argv[1], std::strerror(errno));
      return 1;
    }
  }
  Ais::LineDecoder lines;
  AisDump::JsonWriter writer;
  // By bytes, as a port would deliver them: a NUL or a broken line costs
  // only the sentence it is in.
  const bool read = Serial::ReadLogLines(in, [&](const std::string& line, uint64_t) {
    if (lines.Feed(line)) {
      const std::string json = writer.Line(lines.Body());
      if (!json.empty()) std::printf("%s\n", json.c_str());
    }
  });
  if (in != stdin) std::fclose(in);
  if (!read) {
    std::fprintf(stderr, "aisdump: read error\n");
    return 1;
  }
  return 0;
}
