// The AIS decoder behind DecodeAIS, fed line by line, with the target table,
// the record writer and aisdump's JSON writer on what it decodes.
// Input: lines of text (AIVDM/AIVDO sentences or anything else).
#include <QTimeZone>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "outside/communications/ais/ais_decoder.h"
#include "outside/communications/communications.h"
#include "tools/aisdump/ais_json.h"

// The seed replays' reach check (fuzz_support); weak, as the program built on
// its own for the tests (ais_standalone) runs without it.
namespace Fuzz {
[[gnu::weak]] void Expect(std::initializer_list<const char*> steps);
[[gnu::weak]] void Reached(const char* step);
}  // namespace Fuzz

namespace {

void Reached(const char* step) {
  if (Fuzz::Reached) Fuzz::Reached(step);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QTimeZone utc = QTimeZone::utc();
  static const bool expected = [] {
    if (Fuzz::Expect) Fuzz::Expect({"a target decoded", "a JSON line written"});
    return true;
  }();
  (void)expected;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  Ais::Decoder decoder(8);  // small, so that a full table is reached too
  Ais::LineDecoder lines;
  AisDump::JsonWriter json;
  int64_t now = 0;
  while (!input.empty()) {
    const size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    now += 1000;
    decoder.Decode(line, now);
    if (lines.Feed(line) && !json.Line(lines.Body()).empty()) Reached("a JSON line written");
    if (line.size() % 7 == 0) decoder.Table().Timeout(static_cast<double>(line.size()), now);
  }
  uint8_t record[AIS_RECORD_SIZE + 1];
  record[AIS_RECORD_SIZE] = 0xA5;
  const Ais::TargetTable& table = decoder.Table();
  for (int i = -1; i <= table.Count(); ++i)
    if (const Ais::Target* t = table.At(i)) {
      Reached("a target decoded");
      Ais::WriteRecord(*t, utc, record);
    }
  if (const Ais::Target* own = table.Own()) Ais::WriteRecord(*own, utc, record);
  if (record[AIS_RECORD_SIZE] != 0xA5) std::abort();  // wrote past the record
  return 0;
}
