// Dravlo's exports of a user's drawing: the grid-shift copy of its DXF text,
// and the route database of the drawing read, written into a routes folder
// whose index is then rebuilt; and the index of a routes folder holding a
// database from outside.
// Input: 1 byte choice (even: the input is a drawing; odd: the input is a
// route database in the folder, beside one the export wrote), then the file.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dravlo/grid_shift.h"
#include "dravlo/route_export.h"
#include "outside/database/dxf_reader.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

// A shift that moves every point a little and fails far from any grid.
bool Shift(double x, double y, double& outX, double& outY) {
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e7 || std::fabs(y) > 1e8) return false;
  outX = x + 1.25;
  outY = y - 2.5;
  return true;
}

// Metres to degrees about 50N 1W; fails beyond the globe.
bool Degrees(double easting, double northing, double& latitude, double& longitude) {
  latitude = 50 + (northing - 5500000) / 111000.0;
  longitude = -1 + (easting - 450000) / 71000.0;
  return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a shifted copy", "a route database", "a route index line"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool routeFile = (data[0] & 1) != 0;
  const std::string_view bytes = Fuzz::Bytes(data + 1, size - 1);
  const std::filesystem::path folder = Fuzz::Folder() / "routes";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);

  if (!routeFile) {
    const Dravlo::ShiftedText copy = Dravlo::ShiftDxfText(bytes, Shift);
    if (copy.ok) {
      if (copy.text.size() >= 2 && copy.text.compare(copy.text.size() - 2, 2, "\r\n") != 0) std::abort();
      Fuzz::Reached("a shifted copy");
    }
  }
  DataBase::DxfLimits limits;
  limits.maxEntities = 20000;
  limits.maxVertices = 20000;
  limits.maxInsertDepth = 6;
  DataBase::CDxf dxf;
  std::string route;
  if (!routeFile && DataBase::ReadDxf(bytes, dxf, {}, limits).ok) {
    size_t failed = 0;
    route = Dravlo::RouteText(dxf, "Fuzz \"drawing\"", Degrees, {}, &failed);
    if (!route.empty()) Fuzz::Reached("a route database");
  }
  if (routeFile) {
    Fuzz::WriteFile(folder / ((data[0] & 2) ? "outside.rte" : "Outside.RTE"), bytes);
    route = "\"Ver 2.23\"\r\n\"Drawing\"\r\n";
  }
  if (!route.empty()) Fuzz::WriteFile(folder / "drawing.RTE", route);
  const std::string index = Dravlo::RouteIndexText(folder);
  if (index.find("\"drawing.RTE\"") != std::string::npos) Fuzz::Reached("a route index line");
  return 0;
}
