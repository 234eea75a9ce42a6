// geoconv's whole run, as its main() runs it: the options (catalogue row,
// method, spheroid or ellipsoid, --set, unit, datums, direction), then the
// points. A run either refuses its options (status 2, nothing written) or
// answers every line that holds more than blanks with one line, "* *" or
// four finite numbers.
// Input: the options on the first line, separated by spaces; the points
// after it.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/fuzz/fuzz_support.h"
#include "tools/geoconv/geoconv_run.h"

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

// An answer: "* *", or four numbers none of which is infinite or NaN.
bool IsAnswer(std::string_view line) {
  if (line == "* *") return true;
  const std::string copy(line);
  const char* p = copy.c_str();
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    const double value = std::strtod(p, &end);
    if (end == p || !std::isfinite(value) || (*end != ' ' && *end != '\0')) return false;
    p = end;
  }
  return *p == '\0';
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"options refused", "point converted", "point refused"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = Fuzz::Bytes(data, size);
  const size_t eol = bytes.find('\n');
  const std::string_view options = bytes.substr(0, eol);
  const std::string_view points = eol == std::string_view::npos ? std::string_view() : bytes.substr(eol + 1);
  std::vector<std::string> args;
  for (std::string_view rest = options; !rest.empty() && args.size() < 32;) {
    const size_t space = rest.find(' ');
    if (space != 0) args.emplace_back(rest.substr(0, space));
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  // --list walks a whole catalogue type and --help says nothing of the points.
  for (const std::string& arg : args)
    if (arg == "--list" || arg == "--help" || arg == "-h") return 0;

  std::string out, err;
  bool read = false;
  const int status = Geoconv::Run(
      args, [&] { read = true; return std::string(points); }, [&](std::string_view text) { out += text; },
      [&](std::string_view text) { err += text; });
  if (status == 2) {
    // Refused before a point was read, with a message and nothing written.
    if (read || !out.empty() || err.rfind("geoconv: ", 0) != 0) std::abort();
    Fuzz::Reached("options refused");
    return 0;
  }
  if (status != 0 || !read || !err.empty()) std::abort();
  size_t expected = 0;
  for (std::string_view line : Lines(points))
    if (line.find_first_not_of(" \t\r") != std::string_view::npos) ++expected;
  const std::vector<std::string_view> answers = Lines(out);
  if (answers.size() != expected || (!out.empty() && out.back() != '\n')) std::abort();
  for (std::string_view answer : answers) {
    if (!IsAnswer(answer)) std::abort();
    Fuzz::Reached(answer == "* *" ? "point refused" : "point converted");
  }
  return 0;
}
