// The vessel files other programs write: the tracking file of other vessels
// (FileData\Tracking.dat under the main data folder), read into the tracked
// vessel table as every timer tick reads it and moved on by dead reckoning,
// and the own vessel's position file (FileData/Position.dat), read into a
// dead-reckoning base. Input: first byte chooses (even: Tracking.dat, odd:
// Position.dat), the rest is the file.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/folders.h"
#include "tools/fuzz/fuzz_support.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/targets/tracked_vessels.h"
#include "velkar/vessel/position_file.h"

namespace {

using namespace Targets;

namespace fs = std::filesystem;

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

void TrackingFile(const std::string& bytes) {
  std::vector<SkippedTrackingBlock> skipped;
  for (const TrackingBlock& b : ParseTrackingText(bytes, 45000.5, &skipped)) Require(!b.name.empty());
  (void)LeadingNumber(bytes);

  // Read as a tick reads a changed file, then moved on.
  ResetTracking();
  const fs::path file = *TrackingFilePath();
  fs::create_directories(file.parent_path());
  Fuzz::WriteFile(file, bytes);
  ReadTrackingFile();
  DeadReckonTrackedVessels();
  FindHighestTrackedIndex();
  const TrackingState& s = Tracking();
  Require(s.HighestTracked >= -1 && s.HighestTracked < static_cast<int>(s.Vessels.size()));
  if (s.HighestTracked >= 0) Fuzz::Reached("a tracked vessel read");
  for (int i = 0; i <= s.HighestTracked; ++i) {
    (void)TrackedVesselName(static_cast<int16_t>(i));
    (void)TrackedVesselReports(static_cast<int16_t>(i));
  }
}

void PositionFile(const std::string& bytes) {
  const fs::path file = Vessel::PositionFilePath();
  fs::create_directories(file.parent_path());
  Fuzz::WriteFile(file, bytes);
  (void)Vessel::ParseFileDateTime(bytes);
  double lon = 3600, lat = 180000, course = 0, speed = 0;
  float time = 43200;
  std::string name = "Own";
  const int16_t result = Vessel::ReadPositionFile(lon, lat, time, name, course, speed);
  Require(result >= 0 && result <= 2);
  if (result != 0) {
    Fuzz::Reached("an own position read");
    // A base the vessel can be placed at.
    Require(std::isfinite(lon) && std::isfinite(lat) && std::fabs(lat) <= 324000 && std::fabs(lon) <= 648000);
    Require(std::isfinite(course) && std::isfinite(speed) && std::isfinite(time));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a tracked vessel read", "an own position read"});
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Globals::S().ProgramTitle = "Fuzz";
  Globals::S().ChartDataFolder = Fuzz::Folder() / "chartdata";
  fs::create_directories(Globals::S().ChartDataFolder);
  ErrorReport::Install();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string bytes(Fuzz::Bytes(data + 1, size - 1));
  Fuzz::ClearPrompts();
  if (data[0] % 2 == 0)
    TrackingFile(bytes);
  else
    PositionFile(bytes);
  return 0;
}
