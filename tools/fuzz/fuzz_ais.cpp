// The AIS decoder behind DecodeAIS, fed line by line, with the target table,
// the record writer and aisdump's JSON writer on what it decodes.
// Input: lines of text (AIVDM/AIVDO sentences or anything else).
#include <QTimeZone>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "outside/communications/ais/ais_decoder.h"
#include "outside/communications/communications.h"
#include "tools/aisdump/ais_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QTimeZone utc = QTimeZone::utc();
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
    if (lines.Feed(line)) (void)json.Line(lines.Body());
    if (line.size() % 7 == 0) decoder.Table().Timeout(static_cast<double>(line.size()), now);
  }
  uint8_t record[AIS_RECORD_SIZE + 1];
  record[AIS_RECORD_SIZE] = 0xA5;
  const Ais::TargetTable& table = decoder.Table();
  for (int i = -1; i <= table.Count(); ++i)
    if (const Ais::Target* t = table.At(i)) Ais::WriteRecord(*t, utc, record);
  if (const Ais::Target* own = table.Own()) Ais::WriteRecord(*own, utc, record);
  if (record[AIS_RECORD_SIZE] != 0xA5) std::abort();  // wrote past the record
  return 0;
}
