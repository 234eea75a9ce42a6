// The harmonic tides library on a region's files: the harmonics header and
// records (ReadHarmonicsHeader, LookUpSiteConstants, CheckLocation) and the
// extra-data records (ReadExtraDataRecord), with the input replacing one of
// the two files of a good region (the chart kit's demo region), then a
// prediction of height and stream at positions about the model's grid.
// Input: 1 byte choice (bit 0: 0 the harmonics file, 1 the extra-data file;
// bits 1-7 move the positions), then the file.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "sennix/harmonic_model.h"
#include "sennix/model_files.h"
#include "sennix/sennix.h"
#include "sennix/site_lookup.h"
#include "tools/chartkit/chartkit.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

std::string g_harmonics, g_extra;  // the demo region's good files

// One 128-byte record of 16 doubles per node, after a first record.
std::string ExtraDataFor(const Sennix::HarmonicsHeader& header) {
  std::string bytes(static_cast<size_t>(header.rows * header.cols + 1) * 128, '\0');
  for (int row = 1; row <= header.rows; ++row)
    for (int col = 1; col <= header.cols; ++col) {
      double values[Sennix::kExtraDataValues] = {};
      Sennix::GridNodePosition(header, {row, col}, values[0], values[1]);
      values[2] = 0.25 * row;
      values[3] = -1e7;  // the missing marker
      values[4] = 0.1 * col;
      std::memcpy(bytes.data() + Sennix::ExtraDataRecordOffset(header, row, col), values, sizeof values);
    }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  SennixSetMessageCallback([](const char*, void*) {}, nullptr);
  const ChartKit::Bytes model = ChartKit::TidalModelBytes(ChartKit::DemoTidalGrid());
  g_harmonics.assign(model.begin(), model.end());
  const std::filesystem::path file = Fuzz::Folder() / "good.hrm";
  Fuzz::WriteFile(file, g_harmonics);
  Sennix::HarmonicsHeader header;
  if (Sennix::ReadHarmonicsHeader(file.string(), header) != 0) std::abort();
  g_extra = ExtraDataFor(header);
  Fuzz::Expect({"a model loaded", "site constants looked up", "an extra-data record read", "a prediction made"});
  if (const char* dir = std::getenv("FUZZ_WRITE_SEEDS")) {
    std::filesystem::create_directories(dir);
    Fuzz::WriteFile(std::filesystem::path(dir) / "seed_harmonics", std::string(1, '\0') + g_harmonics);
    Fuzz::WriteFile(std::filesystem::path(dir) / "seed_extra", std::string(1, '\1') + g_extra);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned choice = data[0];
  const std::string_view bytes = Fuzz::Bytes(data + 1, size - 1);
  const std::filesystem::path harmonics = Fuzz::Folder() / "REGION1.Hrm";
  const std::filesystem::path extra = Fuzz::Folder() / "REGION1.Xtr";
  Fuzz::WriteFile(harmonics, (choice & 1) ? std::string_view(g_harmonics) : bytes);
  Fuzz::WriteFile(extra, (choice & 1) ? bytes : std::string_view(g_extra));

  Sennix::HarmonicsHeader header;
  Sennix::ReadHarmonicsHeader(harmonics.string(), header);
  if (Sennix::LoadHarmonicsFile(harmonics.string()) != Sennix::kOk) return 0;
  Fuzz::Reached("a model loaded");
  SetXtradataFile(extra.c_str());
  Sennix::HarmonicModel& model = Sennix::Model();
  const Sennix::HarmonicsHeader& h = model.header;

  // Nodes, cell middles and the model's edges, and one position beyond it.
  const double shift = (choice >> 1) / 128.0;
  const double rows[] = {1, 1.5 + shift, h.rows / 2.0 + shift, static_cast<double>(h.rows), h.rows + 2.0};
  const double cols[] = {1, 2.5 - shift, h.cols / 2.0, static_cast<double>(h.cols) - shift, 0.0};
  for (int k = 0; k < 5; ++k) {
    double latitude = h.northLatitude - (rows[k] - 1) * h.latitudeSpacing;
    double longitude = h.westLongitude + (cols[k] - 1) * h.longitudeSpacing;
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) continue;
    Sennix::CheckLocation(model, latitude, longitude);
    for (const bool interpolate : {false, true})
      if (Sennix::LookUpSiteConstants(model, latitude, longitude, interpolate, Sennix::kHeight | Sennix::kStream) <= 0)
        Fuzz::Reached("site constants looked up");
    if (Sennix::DomainCheck(h, latitude, longitude) == 0) {
      const Sennix::GridNode node = Sennix::GridIndex(h, latitude, longitude);
      double nodeLatitude = 0, nodeLongitude = 0;
      Sennix::GridNodePosition(h, node, nodeLatitude, nodeLongitude);
      double values[Sennix::kExtraDataValues];
      if (Sennix::ReadExtraDataRecord(model, node.row, node.col, nodeLatitude, nodeLongitude, values) == Sennix::kOk)
        Fuzz::Reached("an extra-data record read");
    }
    double height = 0, east = 0, north = 0, speed = 0, direction = 0;
    if (DoPrediction(Sennix::kHeight | Sennix::kStream, k & 1, &latitude, &longitude, 18, 12, 2026, 12, 30, 0, 0.5,
                     1013, &height, &east, &north, &speed, &direction) <= 0)
      Fuzz::Reached("a prediction made");
  }
  return 0;
}
