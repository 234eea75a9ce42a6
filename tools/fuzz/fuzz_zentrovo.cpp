// The tracking program's readers of outside input: the two position report
// parsers on a mail, and the route file merge on an existing route file.
// Input: 1 byte choice (0 plain report, 1 XML report, otherwise route
// file), then the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/fs.h"
#include "zentrovo/position_report.h"
#include "zentrovo/vessel_route.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a plain report read", "an XML report read", "a route written"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  PositionReport report;
  switch (data[0]) {
    case 0:
      if (ParsePlainReport(text, report)) Fuzz::Reached("a plain report read");
      break;
    case 1:
      if (ParseXmlReport(text, report)) Fuzz::Reached("an XML report read");
      break;
    default: {
      const auto& folder = Fuzz::Folder();
      Fuzz::WriteFile(folder / "Vessel.rte", text);
      if (!WriteVesselRoute(folder, "Vessel", "18/11/2004 14:53:07", 50.5, -1.25)) std::abort();
      Fuzz::Reached("a route written");
      break;
    }
  }
  if (report.latitudeSet && (report.latitude < -90 || report.latitude > 90)) std::abort();
  if (report.longitudeSet && (report.longitude < -180 || report.longitude > 180)) std::abort();
  for (unsigned char c : report.name)
    if (c < 0x20) std::abort();
  return 0;
}
