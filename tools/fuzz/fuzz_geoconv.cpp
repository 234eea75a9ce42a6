// geoconv's read-convert-print loop on the input as its standard input,
// through a catalogue row as geoconv sets one up: every line with a
// character other than blanks prints one line, either "* *" or four finite
// numbers.
// Input: 1 byte choice (low 4 bits: the projection type; bit 4: inverse),
// 1 byte row index (row 0 when the type has no such row), then the lines.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "geodetic/projection.h"
#include "geodetic/spheroid.h"
#include "tools/fuzz/fuzz_support.h"
#include "tools/geoconv/geoconv_lines.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

size_t LinesToPrint(std::string_view input) {
  size_t lines = 0;
  for (size_t at = 0; at < input.size();) {
    size_t eol = input.find('\n', at);
    if (eol == std::string_view::npos) eol = input.size();
    if (input.substr(at, eol - at).find_first_not_of(" \t\r") != std::string_view::npos) ++lines;
    at = eol + 1;
  }
  return lines;
}

// One printed line: "* *", or four numbers that are not "nan" or "inf".
void CheckPrinted(std::string_view line) {
  if (line == "* *") return;
  size_t fields = 0;
  for (size_t at = 0; at <= line.size();) {
    size_t space = line.find(' ', at);
    if (space == std::string_view::npos) space = line.size();
    const std::string field(line.substr(at, space - at));
    char* stop = nullptr;
    const double value = std::strtod(field.c_str(), &stop);
    Check(!field.empty() && stop == field.c_str() + field.size() && std::isfinite(value));
    ++fields;
    at = space + 1;
  }
  Check(fields == 4);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a point converted", "a grid point converted back"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int type = (data[0] & 15) % kProjectionTypes;
  const bool inverse = (data[0] & 16) != 0;
  const std::string_view input = Fuzz::Bytes(data + 2, size - 2);

  CSpheroid spheroid;
  CProjection projection;
  projection.SetSpheroid(&spheroid);
  if (!projection.SetProjection(data[1], type, 0) && !projection.SetProjection(0, type, 0)) return 0;
  // The row's own values, as geoconv sets them when --set names none.
  projection.SetAll(projection.GetOriginLatitude(), projection.GetOriginLongitude(), projection.GetFalseEasting(),
                    projection.GetFalseNorthing(), projection.GetScaleFactor());
  if (!projection.ValueProblem().empty()) return 0;

  Geoconv::DatumSide from, to;
  std::string printed;
  const Geoconv::Converted converted = Geoconv::ConvertLines(
      input, projection, from, to, inverse, 1.0, [&](std::string_view out) { printed.append(out); });

  Check(converted.lines == LinesToPrint(input));
  size_t lines = 0;
  for (size_t at = 0; at < printed.size(); ++lines) {
    const size_t eol = printed.find('\n', at);
    Check(eol != std::string::npos);
    CheckPrinted(std::string_view(printed).substr(at, eol - at));
    at = eol + 1;
  }
  Check(lines == converted.lines);
  if (converted.points > 0) Fuzz::Reached(inverse ? "a grid point converted back" : "a point converted");
  return 0;
}
