// Typed positions, catalogue positions and catalogue dates of the main
// program. Input: fields separated by a 0 byte (latitude, longitude, date).
#include <string>
#include <vector>

#include "velkar/foundation/gen_funcs.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a position read", "a date read"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> v =
      Fuzz::Fields(Fuzz::Bytes(data, size), std::string_view("\0", 1), 3);
  const std::vector<std::string> f(v.begin(), v.end());
  Fuzz::ClearPrompts();
  // None of them may throw: a bad text is "false", a zero position or date.
  std::string lat = f[0], lon = f[1];
  if (GenFuncs::ParseLatLong(lat, lon)) Fuzz::Reached("a position read");
  GenFuncs::ParseCatalogueLatLong(f[0], f[1]);
  if (GenFuncs::ParseDateText(f[2]) != 0) Fuzz::Reached("a date read");
  return 0;
}
