// A control's look-and-feel file read into members of every value type, and
// the window-position text. Input: the file (also read as the position text).
#include <string>

#include "common/controls/look_and_feel.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a value loaded"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Looked up once, on the first input, and kept for the whole run; the reader below makes the
  // same UseLookAndFeelFolder call, so it looks where the input is written.
  static const std::filesystem::path folder = [] {
    CLookAndFeelFile probe;
    probe.UseLookAndFeelFolder();
    return std::filesystem::path(probe.Folder());
  }();
  const std::string_view bytes = Fuzz::Bytes(data, size);
  Fuzz::WriteFile(folder / "Fuzz.INI", bytes);

  // All start at zero or empty because the test after Load takes any other value as proof of
  // loading; a file that sets only zeros, such as a weight of 0, doesn't count.
  bool flag = false;
  int8_t small = 0;
  int16_t medium = 0;
  int32_t number = 0, colour = 0;
  float f = 0;
  double d = 0;
  std::string text, name;
  CLookAndFeelFile file;
  file.UseLookAndFeelFolder();
  file.AddBool("Italics", &flag);
  file.Add("Small", LF_CHAR, &small);
  file.Add("Medium", LF_SHORT, &medium);
  file.AddInt("Font Weight", &number);
  file.AddLong("Text Colour", &colour);
  file.Add("Float", LF_FLOAT, &f);
  file.Add("Double", LF_DOUBLE, &d);
  file.AddText("Text", &text);
  file.AddText("Font Name", &name);
  // Same name and target as above, so Load runs with one name registered twice.
  file.AddInt("Font Weight", &number);
  file.Load("Fuzz");
  if (flag || small || medium || number || colour || f != 0 || d != 0 || !text.empty() || !name.empty())
    Fuzz::Reached("a value loaded");

  // Only text that parses is formatted, and the result is dropped.
  if (const auto placement = ParseWindowPlacement(bytes)) FormatWindowPlacement(*placement);
  return 0;
}
