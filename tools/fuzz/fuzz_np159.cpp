// The seven NP159 yearly file readers on fuzzed bytes, then the engine on a
// good kit year in which the input replaces one file: the year loaded (or
// refused), its ports looked up, one port's high and low waters over the
// year and heights of every port on a few days.
// Input: 1 byte choice (low 3 bits modulo 7: TAF, MOON, Part3, TableVI,
// Seasonal, M2, S2; the high bits pick the port whose curve is computed),
// then the file.
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "tide/engine/np159.h"
#include "tools/fuzz/fuzz_support.h"
#include "tools/tidekit/tidekit.h"

namespace {

constexpr int kYear = 2031;
constexpr const char* kKinds[] = {"TAF", "MOON", "Part3", "TableVI", "Seasonal", "M2", "S2"};
std::map<std::string, std::string> g_year;  // kind -> the kit's bytes

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  g_year = TideKit::MakeYear(kYear);
  Fuzz::Expect({"a year loaded", "a curve computed"});
  // Seeds: each kit file behind its choice byte.
  if (const char* dir = std::getenv("FUZZ_WRITE_SEEDS")) {
    std::filesystem::create_directories(dir);
    for (int k = 0; k < 7; ++k)
      Fuzz::WriteFile(std::filesystem::path(dir) / (std::string("seed_") + kKinds[k]),
                      std::string(1, static_cast<char>(k)) + g_year[kKinds[k]]);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned choice = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  Np159Records::ReadTaf(bytes);
  Np159Records::ReadMoon(bytes);
  Np159Records::ReadPorts(bytes);
  Np159Records::ReadTableVi(bytes);
  Np159Records::ReadSeasonal(bytes);
  Np159Records::ReadMonthly(bytes);

  static CNP159* engine = new CNP159;  // made after Init has set the folders
  const char* replaced = kKinds[(choice & 7) % 7];
  for (const char* kind : kKinds)
    Fuzz::WriteFile(engine->GetDataFileName(kYear, kind), kind == replaced ? bytes : std::string_view(g_year[kind]));
  engine->LoadYear(kYear);
  if (engine->m_LoadProblem.empty() && !engine->m_Ports.empty()) {
    Fuzz::Reached("a year loaded");
    const size_t count = engine->m_Ports.size();
    for (size_t i = 0; i < count && i < 16; ++i) {
      int hint = static_cast<int>((i + 1) % count);
      engine->FindPort(engine->m_Ports[i]->m_Number.c_str(), hint);
      for (int day = 1; day <= 366; day += 73)
        for (double seconds : {0.0, 43200.0, 86399.0}) {
          const double height = engine->GetHeight(day, kYear, seconds, engine->m_Ports[i].get());
          if (HasHeight(height) && !std::isfinite(height)) std::abort();
        }
    }
    // A whole year of minutes: one port per input.
    if (CTidalPort* port = engine->SelectPort(static_cast<int>((choice >> 3) % count))) {
      for (const auto& turn : port->m_HiLow)
        if (!std::isfinite(turn.height) || turn.time < engine->m_YearStart || turn.time > engine->m_YearEnd)
          std::abort();
      if (!port->m_HiLow.empty()) Fuzz::Reached("a curve computed");
    }
    engine->GetDaysFromSprings(100, kYear);
  }
  engine->GetMoonPhase(1, 1, kYear);
  engine->LoadYear(kYear - 1);  // the next input loads the year again
  return 0;
}
