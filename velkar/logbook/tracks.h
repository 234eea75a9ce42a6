// The Tracks module: the own vessel's track history, segments of positions
// recorded while the open log is today's, and its daily .trk file in the
// Tracks folder of the user data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "velkar/chartdisplay/chart_records.h"

namespace Tracks {

using TrackSegment = std::vector<PositionRecord>;

// The largest number of segments, and of positions in a segment.
inline constexpr size_t kMaxTrackItems = 32767;

struct State {
  std::vector<TrackSegment> TrackStore;
  std::filesystem::path TracksFolder;  // user data folder / "Tracks"
  // Track files whose last read failed: never written over.
  std::vector<std::string> UnreadableFiles;
  // For each of those, the side file this run's points of that day go to.
  std::map<std::string, std::filesystem::path> SideFiles;
};
State& S();
void Reset();

// ---- the .trk file form

// The whole file: the quoted version line, then for each segment the marker
// line and one "latitude,longitude" line per position (seconds of arc, "."
// whatever the locale, at most 15 significant digits).
std::string TrackFileBytes(const std::vector<TrackSegment>& store, const std::string& version);
// The segments of a whole file (positions with their WGS84 pair only).
// Throws VbError: 62 a file cut short (one number on the last line), 13 an
// item that is no number, 6 more than 32,767 segments or positions.
std::vector<TrackSegment> ReadTrackBytes(const std::string& bytes);

// ---- the store

// Start-up: makes the Tracks folder and empties the store.
void InitTracks();
// Appends the position to the last segment (segment 1 on an empty store).
// A log not of today is first replaced by today's, as an entry does; nothing
// is recorded when that fails. Overflow (6) before anything changes.
void AddTrackPoint(const PositionRecord& position);
// Starts a new segment holding the position; the same rules.
void StartTrackSegment(const PositionRecord& position);
// Places every position on the open chart from its WGS84 pair.
void ReprojectTracks();
// Replaces the store with the file's segments (a missing file empties it)
// and redraws. A read error empties the store (no track is shown for that
// day), is thrown to the caller naming the file, and the file is never
// written over.
void ReadTrackFile(const std::string& name);
// Writes the store (atomically); a failure is reported under "SaveTrackFile".
// For a file that could not be read the points go to a side file beside it
// ("20261217-1.trk", the first number free in this run), named in the report.
void SaveTrackFile(const std::string& name);

}  // namespace Tracks
