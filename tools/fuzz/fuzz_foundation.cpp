// Typed positions, catalogue positions and catalogue dates of the main
// program. Input: fields separated by a 0 byte (latitude, longitude, date).
#include <string>
#include <vector>

#include "velkar/foundation/gen_funcs.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = Fuzz::Bytes(data, size);
  std::vector<std::string> f;
  size_t start = 0;
  for (int i = 0; i < 2; ++i) {
    const size_t at = input.find('\0', start);
    if (at == std::string_view::npos) break;
    f.emplace_back(input.substr(start, at - start));
    start = at + 1;
  }
  f.emplace_back(input.substr(start));
  while (f.size() < 3) f.emplace_back();
  Fuzz::ClearPrompts();
  // None of them may throw: a bad text is "false", a zero position or date.
  std::string lat = f[0], lon = f[1];
  GenFuncs::ParseLatLong(lat, lon);
  GenFuncs::ParseCatalogueLatLong(f[0], f[1]);
  GenFuncs::ParseDateText(f[2]);
  return 0;
}
