// The magnetic model coefficient file and the deviation card (deviate.dat).
// Input: first byte chooses the reader, the rest is the file.
#include "platform/errors.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/navcalc/mag_var.h"
#include "tools/fuzz/fuzz_support.h"

// Puts the fuzzed bytes in a file under the fuzz folder, reads it back through the chosen reader
// and runs calculations on the result. The calculated values are dropped, so an input fails only
// by crashing or tripping a sanitizer. Both branches work on state that outlives one input, so
// each calls its reset before calculating.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a model read"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view file = Fuzz::Bytes(data + 1, size - 1);
  Fuzz::ClearPrompts();
  // Only the low bit counts: 0x31 takes the coefficient file, 0x30 the deviation card.
  if (data[0] & 1) {
    static const std::filesystem::path path = Fuzz::Folder() / "program" / "dat" / "IGRF25.DAT";
    Fuzz::WriteFile(path, file);
    int degree = 0;
    MagVar::CoefficientTable table;
    if (MagVar::ReadCoefficientFile(path, degree, table) == 0) {
      Fuzz::Reached("a model read");
      MagVar::Reset();
      MagVar::S().FieldModelDegree = static_cast<int16_t>(degree);
      MagVar::S().FieldModelCoefficients = MagVar::ScaleFieldModel(degree, table);
      // A model of degree 0 or 1 is still scaled and stored, but not evaluated.
      if (degree >= 2) MagVar::CalcFieldComponents(50.0, -1.0, 0.0);
    }
  } else {
    static const std::filesystem::path path = Fuzz::Folder() / "program" / "dat" / "deviate.dat";
    Fuzz::WriteFile(path, file);
    Deviation::Reset();
    Deviation::ReadDeviateDat();
    Deviation::GetDeviation(123.4f);
    Deviation::GetCompassDeviation(271.0f);
    Deviation::DeviationCurvePoints(300, 200);
  }
  return 0;
}
