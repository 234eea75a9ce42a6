// The small text files of the printout and the vessel symbol: the layout
// file (Settings.txt), the boat outline (.csv) and its fill (.cfg).
// Input: first byte chooses the reader, the rest is the file.
#include <QString>

#include "oravel/oravel.h"
#include "oravel/print/print_layout.h"
#include "oravel/symbols/vessel_symbols.h"
#include "platform/fs.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  // Reached compares these names by their text, so each must match the string passed to it below.
  Fuzz::Expect({"a layout read", "a boat outline read", "a boat fill read"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Takes the remainder, so byte 7 gives 7 % 3 = 1, the outline reader.
  const int which = data[0] % 3;
  const std::string_view file = Fuzz::Bytes(data + 1, size - 1);
  const std::filesystem::path program = Fuzz::Folder() / "program";
  switch (which) {
    case 0: {
      Fuzz::WriteFile(program / "Settings.txt", file);
      const Oravel::Print::PrintLayout layout = Oravel::Print::ReadPrintLayout();
      // A layout equal to a default one does not count as read, so a file that only repeats the
      // defaults leaves the step unmarked.
      if (!(layout == Oravel::Print::PrintLayout{})) Fuzz::Reached("a layout read");
      Oravel::Print::LogoFile(layout);
      break;
    }
    case 1: {
      Fuzz::WriteFile(program / "boat.csv", file);
      std::filesystem::remove(program / "boat.cfg");
      // The symbol outlives a single input. Without this reset, an outline left by an earlier
      // input could mark the step for a file that yielded none.
      Oravel::Symbols::TheBoatSymbol() = {};
      const std::string folder = program.string() + "/";
      ReadBoatOutline(folder.c_str(), "boat");
      const auto& outline = Oravel::Symbols::TheBoatSymbol().outline;
      if (!outline.empty()) Fuzz::Reached("a boat outline read");
      Oravel::Symbols::ScreenBoatShape(outline, 1.5f, 2.0f);
      Oravel::Symbols::PrintedBoatShape(outline, 1.5f, 2.0f, 4, 4);
      break;
    }
    default: {
      // The fill is parsed from memory, with no file written. It starts at its defaults, so only a
      // style that differs from them marks the step.
      Oravel::Symbols::BoatFill fill;
      Oravel::Symbols::ApplyBoatFill(Platform::Fs::SplitLines(file), fill);
      if (fill.style != Oravel::Symbols::BoatFill{}.style) Fuzz::Reached("a boat fill read");
      break;
    }
  }
  return 0;
}
