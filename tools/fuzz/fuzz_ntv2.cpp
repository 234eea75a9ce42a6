// The NTv2 grid reader on a fuzzed file, then lookups both ways at the
// corners, edges and middle of every sub-grid it accepted. Input: the file.
#include <cmath>

#include "geodetic/ntv2_grid.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a grid loaded", "a point shifted both ways"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CNTv2Grid* grid = new CNTv2Grid;  // made after Init has set the folders
  if (!grid->LoadBytes(Fuzz::Bytes(data, size))) return 0;
  Fuzz::Reached("a grid loaded");
  constexpr double kToRadians = 4.84813681109536e-6;  // one arc second
  for (int i = 0; i < grid->SubGridCount() && i < 64; ++i) {
    const CNTv2SubGrid* g = grid->GetSubGrid(i);
    const double lats[] = {g->m_sLat, (g->m_sLat + g->m_nLat) / 2, g->m_nLat, g->m_nLat + 0.4};
    const double lons[] = {g->m_eLong, (g->m_eLong + g->m_wLong) / 2, g->m_wLong, g->m_wLong + 0.4};
    for (double lat : lats) {
      for (double lon : lons) {
        grid->FindSubGrid(lat, lon);
        double phi = 0, lambda = 0, a = 0, b = 0;
        if (grid->Forward(lat * kToRadians, -lon * kToRadians, &phi, &lambda, &a, &b) >= 0 &&
            grid->Inverse(lat * kToRadians, -lon * kToRadians, &phi, &lambda, &a, &b) >= 0)
          Fuzz::Reached("a point shifted both ways");
      }
    }
  }
  return 0;
}
