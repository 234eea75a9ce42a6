// The plan file parser, through a file as OpenChart reads it, then the
// conversions and the check point message on what it gave.
#include "oravel/georef/plan.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a plan read"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = Fuzz::Folder() / "PLAN.P00";
  Fuzz::WriteFile(file, Fuzz::Bytes(data, size));
  Oravel::ChartPlan plan;
  std::string error;
  if (!Oravel::ParsePlanFile(file, 40, plan, &error)) return 0;
  Fuzz::Reached("a plan read");
  Oravel::CheckFailureMessage(plan, 0, "PLAN.P00");
  double lon = 0, lat = 0;
  int32_t x = 0, y = 0;
  for (int z = Oravel::kAnyZone; z < plan.zoneCount; ++z) {
    Oravel::PixelToGeo(plan, 1, z, 100.5, 200.5, lon, lat);
    Oravel::GeoToPixel(plan, 0, z, lon, lat, x, y);
  }
  Oravel::PixelsPerNM(plan);
  Oravel::ChooseZoneForGeo(plan, lon, lat);
  Oravel::ChooseZoneForPixel(plan, 10, 10);
  return 0;
}
