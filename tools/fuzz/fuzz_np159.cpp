// The seven NP159 yearly file readers on fuzzed bytes, then the engine
// loading a year whose every file is a slice of the input and looking up
// its ports. Input: the bytes of one file.
#include <string_view>

#include "tide/engine/np159.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Np159Records::ReadTaf(bytes);
  Np159Records::ReadMoon(bytes);
  Np159Records::ReadPorts(bytes);
  Np159Records::ReadTableVi(bytes);
  Np159Records::ReadSeasonal(bytes);
  Np159Records::ReadMonthly(bytes);

  // The same bytes as every file of one year; the supplements then match
  // the numbers the port file holds.
  static CNP159* engine = new CNP159;  // made after Init has set the folders
  for (const char* kind : {"TAF", "MOON", "Part3", "TableVI", "Seasonal", "M2", "S2"})
    Fuzz::WriteFile(engine->GetDataFileName(2031, kind), bytes);
  engine->LoadYear(2031);
  for (size_t i = 0; i < engine->m_Ports.size() && i < 16; ++i) {
    int hint = static_cast<int>(i) + 1;
    engine->FindPort(engine->m_Ports[i]->m_Number.c_str(), hint);
    engine->SelectPort(static_cast<int>(i));
  }
  engine->GetMoonPhase(1, 1, 2031);
  engine->LoadYear(2030);  // the next input loads 2031 again
  return 0;
}
