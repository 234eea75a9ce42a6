// Module Tervik: the Tervik track files of a folder ("T " lines, one track
// point a line) read into one vertex list and drawn as red track lines,
// broken where a point starts a new track, and printed with the chart.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"
#include "velkar/overlays/overlay_files.h"

namespace Tervik {

constexpr int16_t kTrackColour = 4;

// One "T " line as it reads: the two position texts, the track flag, or why not.
struct TrackLine {
  enum Kind { NotAPoint, Point, Malformed } kind = NotAPoint;
  std::string latitude, longitude;  // "57 30.125 N" texts before conversion
  bool startsTrack = false;
};
// The texts and the flag of a line; a line that is not "T " exactly is no point.
TrackLine SplitTrackLine(std::string_view line);

// A line's vertex: seconds of arc and the flag; nullopt with `parseRejected`
// set when the position texts do not read, or unset when the line itself is
// malformed; a line that is no point gives nullopt with `isPoint` false.
struct TrackPoint {
  double lat = 0, lon = 0;
  int16_t flag = 0;
};
std::optional<TrackPoint> ReadTrackLine(std::string_view line, bool& isPoint, bool& parseRejected);

// Reads one file's track points into `list`. At a malformed line `goOn` is
// asked (with whether the position texts were rejected) and false stops the file.
void ReadTervikText(std::string_view text, Overlays::OverlayVertexList& list,
                    const std::function<bool(bool parseRejected)>& goOn,
                    const std::function<void(std::size_t)>& position = {});

// The question at a malformed line.
std::string MalformedQuestion(const std::string& path);

struct State {
  Overlays::OverlayFileSet loaded;  // the list, TervikFileStart and the files of the last load
};
State& S();
void Reset();

void LoadTervikData(const std::string& folder, const std::vector<std::string>& files,
                    const Overlays::LoadProgress& progress = {});
// The Tervik menu's "&Bold Lines".
bool IsBoldLines();
void DrawTervikData(Platform::Dc& dc);
void PrintTervikData();

}  // namespace Tervik
