// Line splitting and the Windows wildcards of the file services.
// Input: a pattern, a 0 byte, a name (the whole input is also split in lines).
#include "platform/fs.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a name matched", "a safe relative name"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = Fuzz::Bytes(data, size);
  Platform::Fs::SplitLines(input);
  const size_t zero = input.find('\0');
  if (zero == std::string_view::npos) return 0;
  const std::string_view pattern = input.substr(0, zero);
  const std::string_view name = input.substr(zero + 1);
  if (pattern.size() > 200 || name.size() > 200) return 0;  // the matcher is quadratic at worst
  if (Platform::Fs::WildcardMatch(pattern, name)) Fuzz::Reached("a name matched");
  if (Platform::Fs::SafeRelative(name)) Fuzz::Reached("a safe relative name");
  Platform::Fs::FromBackslash(name);
  return 0;
}
