// The settings store reading a hand-edited (fuzzed) INI file, then one
// rewrite of it. Input: the INI file.
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a value read"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace R = Platform::Registry;
  static const std::string path = "Software\\Fuzz\\Program\\Section";
  // Located once, on the first input. By then Init has pointed the XDG folders into the temporary
  // folder.
  static const std::filesystem::path file = [] {
    const auto f = std::filesystem::path(R::Locate(path).file);
    std::filesystem::create_directories(f.parent_path());
    return f;
  }();
  Fuzz::WriteFile(file, Fuzz::Bytes(data, size));
  // One try covers the whole sequence, so a VbError from an early read skips the remaining calls
  // for this input.
  try {
    for (const std::string& name : R::ValueNames(path)) {
      Fuzz::Reached("a value read");
      R::ReadString(path, name);
      R::ReadDword(path, name);
      R::ReadBinary(path, name);
    }
    R::ReadString(path, "Key");
    R::ReadDword(path, "Count");
    R::GetSetting("Program", "Section", "Key");
    // The changes come after the reads, which therefore see the input as given. The next input's
    // WriteFile truncates the file, so they do not carry over.
    R::WriteString(path, "Key", "value");
    R::DeleteValue(path, "Count");
    R::DeleteKey("Software\\Fuzz\\Program\\Section\\Sub");
  } catch (const Platform::VbError&) {
  }
  return 0;
}
