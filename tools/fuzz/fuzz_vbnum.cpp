// The runtime's number rules: Val, IsNumeric, CBool and Format.
// Input: a number text, a 0 byte, a Format pattern.
#include <cmath>
#include <cstring>

#include "platform/errors.h"
#include "platform/vbnum.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a number read"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> fields =
      Fuzz::Fields(Fuzz::Bytes(data, size), std::string_view("\0", 1), 2);
  const std::string_view text = fields[0], pattern = fields[1];
  if (Vb::IsNumeric(text)) Fuzz::Reached("a number read");
  double value = 0;
  try {
    value = Vb::Val(text);
  } catch (const Platform::VbError&) {
    return 0;
  }
  try {
    Vb::CBool(text);
  } catch (const Platform::VbError&) {
  }
  // Also a value of any bit pattern, from the last 8 bytes.
  double raw = 0;
  if (size >= 8) std::memcpy(&raw, data + size - 8, 8);
  for (double v : {value, raw}) {
    try {
      Vb::Format(v, pattern);
    } catch (const Platform::VbError&) {  // a pattern we do not show (scientific)
    }
    Vb::Str(v);
    Vb::CStr(v);
    Vb::Round(v, static_cast<int>(size % 17));
    try {
      Vb::CInt(v);
    } catch (const Platform::VbError&) {
    }
    try {
      Vb::CLng(v);
    } catch (const Platform::VbError&) {
    }
  }
  return 0;
}
