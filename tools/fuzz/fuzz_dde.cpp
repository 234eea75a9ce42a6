// The DDE target feed's execute parser: each input line is one execute
// command of a client, run against the feed online with no chart open (so a
// question's Yes opens the zoom to chart form on an empty catalogue).
// Input: 1 byte of options (bit 0 the parse errors option), then the lines.
#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "velkar/targets/dde_feed.h"

namespace {

void MakeApplication(int& argc, char** argv) { new QApplication(argc, argv); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv, &MakeApplication);  // the zoom to chart form needs widgets
  Fuzz::Expect({"a target received"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Fuzz::ClearPrompts();
  Targets::DdeState& s = Targets::Dde();
  s = Targets::DdeState{};
  s.Online = true;
  s.ShowParseErrors = (data[0] & 1) != 0;
  const std::string_view text = Fuzz::Bytes(data + 1, size - 1);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string command(text.substr(start, end - start));
    Targets::ExecuteDdeCommand(command);
    s.Online = true;  // "Keep trying?" may have gone offline
    start = end + 1;
  }
  // What the parser keeps stays inside its table.
  if (s.HighestDde < 0 || s.HighestDde >= Targets::kDdeSlots) std::abort();
  if (s.ParseErrors < 0 || s.ParseErrors > 10) std::abort();
  for (const auto& t : s.Targets) {
    if (t.Received) Fuzz::Reached("a target received");
    if (t.Received && (!std::isfinite(t.Position.wgs84.lat) || !std::isfinite(t.Position.wgs84.lon))) std::abort();
  }
  return 0;
}
