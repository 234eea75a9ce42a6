// Tracked vessels: the vessels that report their position by mail, read from
// the tracking file "FileData\Tracking.dat" below the main data folder that
// the remote tracking program rewrites whenever a report arrives. The table
// holds up to 100 vessels (indices 0 to 99; index 100 is never filled) with
// free slots between used ones. Each vessel's speed and course made good come
// from its last two reports; a vessel put into DR mode is moved on from its
// last report on every main timer tick.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velkar/chartdisplay/chart_records.h"
#include "velkar/vessel/vessel_records.h"

namespace Targets {

// Symbol colours, 0x00BBGGRR.
inline constexpr int32_t kTrackedYellow = 0x00FFFF;
inline constexpr int32_t kTrackedBlue = 0xFF0000;

struct TrackedVesselRecord {
  std::string VesselID;       // "" marks a free slot; compared exactly
  PositionRecord Position;    // last report, or dead-reckoned from it in DR mode
  double ReportTime = -1;     // days since 1899-12-30; -1 in a slot just taken
  float Heading = -1;         // degrees; -1 none reported
  float Speed = -1;           // knots; -1 none reported
  int16_t Seen = 0;           // 1 when met in the latest reading
  int16_t DRMode = 0;         // -1 while dead-reckoned
  float Range = -1;           // NM from the own vessel, set before drawing; -1 unknown
  float Bearing = -1;         // degrees true, set with Range
  float DRSpeed = 0;          // knots made good between the last two reports
  float DRCourse = 0;         // degrees true, hundredths, 0 to below 360
  Vessel::PredictorRecord Predictor;
  int32_t Colour = kTrackedBlue;
  int32_t ReportCount = 0;    // reports with a new ReportTime since the slot was taken
  PositionRecord LastReport;
  double ReadTime = 0;        // start of the reading that brought the last report
};

inline constexpr int kTrackedSlots = 101;   // indices 0 to 100
inline constexpr int kTrackedVessels = 100; // vessels live in 0 to 99

// What tells one version of the file from the next: the modification time at
// full resolution and the size, so two rewrites within one second differ.
struct TrackingFileStamp {
  int64_t modifiedNs = 0;
  uint64_t size = 0;
  bool operator==(const TrackingFileStamp&) const = default;
};

struct TrackingState {
  std::array<TrackedVesselRecord, kTrackedSlots> Vessels{};
  int16_t HighestTracked = 0;  // highest index that may hold a vessel; -1 none
  int16_t ActiveTarget = -1;   // the console's vessel; -1 none
  // The stamp of the last complete reading; empty at start-up.
  std::optional<TrackingFileStamp> LastStamp;
};
TrackingState& Tracking();

// The file layer's seams: tests make the file unreadable or move its stamp.
struct TrackingFileHooks {
  // The file's stamp, or nothing when there is no such file.
  std::function<std::optional<TrackingFileStamp>(const std::filesystem::path&)> StampOf;
  // The whole file; throws Platform::VbError on an open or read error.
  std::function<std::string(const std::filesystem::path&)> ReadFile;
};
TrackingFileHooks& TrackingFileH();

// The table emptied (highest index 0, no active vessel, no stamp) and the
// file hooks back to the real file layer.
void ResetTracking();

// The largest tracking file read; a larger one is a failed reading.
inline constexpr uint64_t kMaxTrackingFileBytes = 8u << 20;

// One vessel's block as the reader found it.
struct TrackingBlock {
  std::string name;
  GeoPosition position;  // seconds of arc
  double speed = -1, heading = -1;
  double reportTime = 0;
};
// A block left out because its date or time span cannot be read: the
// vessel's name and the number of the line (from 1).
struct SkippedTrackingBlock {
  std::string name;
  int line = 0;
};
// The complete blocks of the file's text, in order. Every block starts clean
// at its "VESSEL ID:" line; a block without a latitude or a longitude, or
// without a name, is left out; one without a readable "DATE/TIME:" or
// "POS AGE:" line takes `startOfReading`. A block whose date or time span
// is there but cannot be read (no such day, an hour 25), or whose position
// lies off the globe, or whose speed (0 to 1000 knots) or heading (0 to 360)
// is beyond its bounds (-1, the writer's "not known", is taken), is left out
// alone and named in `skipped`.
std::vector<TrackingBlock> ParseTrackingText(std::string_view text, double startOfReading,
                                             std::vector<SkippedTrackingBlock>* skipped = nullptr);

// The numeric value of a text: its longest leading number (blanks skipped,
// sign and decimal point allowed), 0 when it starts with no number.
double LeadingNumber(std::string_view text);

// The tracking file's path (found whatever the case of its components), or
// nothing without a main data folder.
std::optional<std::filesystem::path> TrackingFilePath();

// Every main timer tick: reads the file when its stamp changed, removes the
// vessels no longer in it, then moves the vessels in DR mode on to now. A
// failed reading changes nothing and is tried again at the next tick.
void ReadTrackingFile();
// Stores one block: `position` is longitude then latitude in seconds of arc.
void StoreVesselReport(const std::string& name, const GeoPosition& position, double speed,
                       double heading, double reportTime, double startOfReading);
void FindHighestTrackedIndex();
// Dead reckoning of every vessel in DR mode to the present time.
void DeadReckonTrackedVessels();

// A rhumb-line course cut down to hundredths (towards minus infinity) and
// brought into 0 to less than 360.
float CutCourse(double course);

// The target popup's actions on a vessel.
int16_t GetActiveTrackedVessel();
void SetActiveTrackedVessel(int16_t index);
std::string TrackedVesselName(int16_t index);      // "" outside the table
int16_t TrackedVesselDRFlag(int16_t index);        // 0 outside the table
int32_t TrackedVesselReports(int16_t index);       // 0 outside the table
// DR mode on, for a vessel with more than one report.
void SetTrackedVesselDR(int16_t index);
// DR mode off and the vessel back at its last report.
void SetTrackedVesselLastUpdate(int16_t index);

// The vessel at a checked index that holds a vessel, else null.
TrackedVesselRecord* TrackedVessel(int index);

}  // namespace Targets
