/*
 * Keeps the vessel's track in memory as a list of segments and carries it to and from a text file
 * of number pairs. Recording appends to the store only once the open log is today's. Reading
 * parses into a scratch list, which replaces the store only after the whole file has parsed. A
 * name whose read failed is remembered, and saving under that name then goes to a side file. All
 * of this shares the one State behind S(), whose folder InitTracks sets before any file can be
 * read or saved.
 */
#include "velkar/logbook/tracks.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/db_text.h"
#include "velkar/foundation/globals.h"
#include "velkar/logbook/logs.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace Tracks {

namespace {

namespace stdfs = std::filesystem;

// A pair of these opens a segment. No position can look like one: in seconds of arc a latitude
// stays within 324,000 and a longitude within 648,000 either way.
constexpr long kMarker = -999999;

bool IsUnreadable(const std::string& name) {
  const auto& list = S().UnreadableFiles;
  return std::find(list.begin(), list.end(), name) != list.end();
}

// True when the open log is today's, after bringing today's log in when it
// was not (an entry would do the same).
bool TodaysLogOpen() {
  // The day is taken once, so both comparisons use the same date even if midnight passes while the
  // log is brought in.
  const double today = std::floor(Platform::GetClock().Date());
  if (Logs::GetLogDate() != today) Logs::BringInTodaysLog();
  return Logs::GetLogDate() == today;
}

}  // namespace

State& S() {
  static State state;
  return state;
}

// The folder path goes too, so InitTracks has to run again before a file is read or saved.
void Reset() { S() = State{}; }

std::string TrackFileBytes(const std::vector<TrackSegment>& store, const std::string& version) {
  DbText::Writer w;
  w.Text(version);
  w.EndLine();
  for (const TrackSegment& segment : store) {
    // The marker is written twice so that every line after the version holds two numbers and the
    // reader can take pairs throughout. An empty segment still writes its marker and so survives a
    // save and a read.
    w.Integer(kMarker);
    w.Integer(kMarker);
    w.EndLine();
    for (const PositionRecord& p : segment) {
      w.Double(p.wgs84.lat);
      w.Double(p.wgs84.lon);
      w.EndLine();
    }
  }
  return w.Bytes();
}

std::vector<TrackSegment> ReadTrackBytes(const std::string& bytes) {
  std::vector<TrackSegment> store;
  DbText::Reader r(bytes);
  // Empty input, or a first item that is not a decimal number, gives an empty store and no error.
  if (r.AtEnd() || !DbText::IsDecimalNumber(r.Text())) return store;
  bool inSegment = false;
  while (!r.AtEnd()) {
    const double a = r.Double();
    const double b = r.Double();
    // The comparison is exact, since a double holds -999999 without rounding. Marker, 100,200,
    // marker, 300,400 gives two segments of one position each.
    if (a == kMarker && b == kMarker) {
      if (store.size() >= kMaxTrackItems) Platform::Raise(6);
      store.emplace_back();
      inSegment = true;
      continue;
    }
    if (!inSegment) continue;  // before the first marker: belongs to no segment
    if (store.back().size() >= kMaxTrackItems) Platform::Raise(6);
    PositionRecord p;
    p.wgs84.lat = a;
    p.wgs84.lon = b;
    store.back().push_back(std::move(p));
  }
  return store;
}

void InitTracks() {
  Platform::ErrorTail("InitTracks", [] {
    State& s = S();
    s.TrackStore.clear();
    s.TracksFolder = Globals::S().UserDataFolder / "Tracks";
    std::error_code ec;
    stdfs::create_directories(s.TracksFolder, ec);
    // A folder that exists already sets no error code, so only a real failure is raised here.
    if (ec) Platform::Raise(Platform::Fs::ErrorNumberFromErrno(ec.value()));
    s.TracksFolder = Platform::Fs::Resolve(s.TracksFolder);
  });
}

void AddTrackPoint(const PositionRecord& position) {
  if (!TodaysLogOpen()) return;
  auto& store = S().TrackStore;
  // Tested before the push, so a full segment raises the overflow with its positions untouched.
  if (!store.empty() && store.back().size() >= kMaxTrackItems) Platform::Raise(6);
  if (store.empty()) store.emplace_back();
  store.back().push_back(position);
}

void StartTrackSegment(const PositionRecord& position) {
  if (!TodaysLogOpen()) return;
  auto& store = S().TrackStore;
  if (store.size() >= kMaxTrackItems) Platform::Raise(6);
  store.push_back({position});
}

void ReprojectTracks() {
  // Without a chart the positions keep their WGS84 pair, from which a later call can still place
  // them.
  if (Chart::IsNoChart()) return;
  for (TrackSegment& segment : S().TrackStore)
    for (PositionRecord& p : segment) ChartDisplay::PlaceWGS84Position(p);
}

void ReadTrackFile(const std::string& name) {
  State& s = S();
  const auto file = Platform::Fs::Find(s.TracksFolder, name);
  if (!file) {
    s.TrackStore.clear();
    ChartDisplay::RedrawChartView();
    return;
  }
  std::vector<TrackSegment> scratch;
  try {
    scratch = ReadTrackBytes(Platform::Fs::ReadAll(*file));
  } catch (const Platform::VbError& e) {
    // A name is listed once, however often its read fails.
    if (!IsUnreadable(name)) s.UnreadableFiles.push_back(name);
    // Another day's track is not shown under this day's log; the points this
    // run recorded for the day (in its side file) are.
    s.TrackStore.clear();
    // The store is assigned only after the side file has parsed, so if that fails too the store
    // stays empty.
    if (const auto side = s.SideFiles.find(name); side != s.SideFiles.end())
      Platform::CatchVbError([&] { s.TrackStore = ReadTrackBytes(Platform::Fs::ReadAll(side->second)); },
                             [](const Platform::VbError&) {});
    // The chart is brought up to date before the error is raised, as nothing after the raise would
    // run.
    ReprojectTracks();
    ChartDisplay::RedrawChartView();
    Platform::Raise(e.number, "The track file " + file->string() + " could not be read (" + e.description +
                                  "); it is kept as it was.");
  }
  // A good read lifts the block, and later saves write to the file itself again.
  s.UnreadableFiles.erase(std::remove(s.UnreadableFiles.begin(), s.UnreadableFiles.end(), name),
                          s.UnreadableFiles.end());
  s.TrackStore = std::move(scratch);
  ReprojectTracks();
  ChartDisplay::RedrawChartView();
}

void SaveTrackFile(const std::string& name) {
  Platform::ErrorTail("SaveTrackFile", [&] {
    State& s = S();
    const std::string bytes = TrackFileBytes(s.TrackStore, QuorvelMain::GetVersionString());
    if (!IsUnreadable(name)) {
      Platform::Fs::AtomicWrite(Platform::Fs::Resolve(s.TracksFolder, name), bytes);
      return;
    }
    std::string text = "The track file " + name + " could not be read; it is kept as it was.";
    if (!s.TrackStore.empty()) {
      // Indexing creates an empty path for a new name; empty means no side file has been chosen
      // yet. Later saves in the run find the path set and write to the same side file.
      stdfs::path& side = s.SideFiles[name];
      if (side.empty()) {
        const std::string stem = name.substr(0, name.rfind('.'));
        // The empty path lets the first pass run, then the loop goes on while the name just built
        // exists. For "20261217.trk" it tries "20261217-1.trk", then "20261217-2.trk".
        for (int k = 1; side.empty() || Platform::Fs::Find(s.TracksFolder, side.filename().string()); ++k)
          side = s.TracksFolder / (stem + "-" + std::to_string(k) + ".trk");
      }
      Platform::Fs::AtomicWrite(side, bytes);
      text += " The points recorded since are in " + side.string() + ".";
    }
    // Raised even when the side file was written, so each save under an unreadable name is
    // reported.
    Platform::Raise(75, text);
  });
}

}  // namespace Tracks
