// The Logs module: the daily log held in memory, its .log file in the Logs
// folder of the user data folder, the operations that open, start, save and
// switch logs, the log entries (manual and automatic) and automatic logging.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Logs {

// One log entry: 13 texts. The first eight come from the own vessel when the
// entry is made, the other five are typed (or, for an automatic entry, the
// narrative of its kind).
struct LogEntryRecord {
  std::string Time, Latitude, Longitude, Course, Speed, NextWaypoint, Range, Bearing;
  std::string LogReading, WindSpeed, WindDirection, Barometer, Narrative;
};

// One weather forecast: 6 texts.
struct ForecastRecord {
  std::string Time, SeaArea, WindNow, WindLater, Weather, Visibility;
};

// The open day's log. NumEntries and NumForecasts always equal the sizes of
// the two lists (entries and forecasts are numbered from 1).
struct LogbookRecord {
  double LogDate = 0;  // days since 1899-12-30; 0 = no log open
  std::string CurrPort, DestPort, NumCrew, EngineHours, ETD, Fuel, Water;
  int16_t AutoLog = 0;       // 0 off, any other value on
  int32_t AutoInterval = 0;  // minutes between automatic entries
  // 0-4 the constant port (name, 1st and 2nd high water, 1st and 2nd low
  // water), 5-9 the same for the local port.
  std::array<std::string, 10> PortTide;
  int16_t NumEntries = 0;
  int16_t NumForecasts = 0;
  std::vector<LogEntryRecord> Entries;
  std::vector<ForecastRecord> Forecasts;
};

enum LogEntryKind : int16_t {
  LogManual = 0,
  LogManualRefresh = 1,
  LogAutoPosition = 2,
  LogLostGps = 3,
  LogPoorGps = 4,
  LogRegainedGps = 5,
  LogManOverboard = 6,
  LogManOverboardCleared = 7,
  LogFilePositionUpdate = 8,
};

// The largest number of entries and of forecasts a log holds.
inline constexpr int16_t kMaxLogItems = 32767;

struct State {
  LogbookRecord Log;
  std::filesystem::path LogsFolder;  // user data folder / "Logs"
  // Non-zero: saving today's log also saves today's track file.
  int16_t SaveTrack = 0;
  // The log window's selected entry (1-based, 0 none).
  int16_t SelectedEntry = 0;
  // File names (in LogsFolder) whose last read failed: never written over.
  std::vector<std::string> UnreadableFiles;
  // A full entry list is reported once per log.
  bool EntriesFullReported = false;
  // The last automatic-logging check: whole days and the rounded second of
  // that day; empty while automatic logging is off.
  std::optional<std::pair<int64_t, int64_t>> LastAutoCheck;
};
State& S();
void Reset();

// What the logbook takes from its neighbours. Empty hooks do nothing (the
// vessel queries answer "not active", the track file and the log window are
// left alone); Install() fills the vessel's and the menus' part.
struct Hooks {
  std::function<bool()> IsVesselActive;
  std::function<void()> CentreOnVessel;
  // Fills Time, Latitude, Longitude, Course, Speed, NextWaypoint, Range and
  // Bearing from the own vessel.
  std::function<void(LogEntryRecord& entry)> FillLogEntryFromVessel;
  // The track store's file of the same day ("yyyymmdd.trk").
  std::function<void(const std::string& name)> ReadTrackFile;
  std::function<void(const std::string& name)> SaveTrackFile;
  // The log window.
  std::function<void()> ViewCurrentLog;
  std::function<void()> DrawLogEntryGrid;
};
Hooks& H();

// ---- the .log file form

// The whole file of a log.
std::string LogFileBytes(const LogbookRecord& log);
// Reads a whole file into a new record; throws VbError (13 a value of the
// wrong kind or a count out of range, 62 a file cut short, 6 a number too
// large).
LogbookRecord ReadLogBytes(const std::string& bytes);

// "yyyymmdd" of a date (days since 1899-12-30).
std::string DateDigits(double serialDay);
// The date of a "yyyymmdd.log" name (case-insensitive extension), or nullopt
// when the name is not a real date followed by ".log".
std::optional<double> DateOfLogName(const std::string& name);

// ---- the logbook store

// Start-up: builds LogsFolder (creating it), opens today's log and its track
// when today's file exists, and sets the Logs menu.
void InitLogs();
// Writes the open log (atomically); today's log with SaveTrack on also has the
// track saved. No log open: nothing. Returns false when the save failed
// (reported under "SaveLog"; the log in memory is kept).
bool SaveLog();
// Replaces the open log by the file's contents, only when the whole file
// reads; otherwise reports under "OpenLog", keeps the open log and never
// writes over that file. Returns true when the log was read.
bool OpenLog(const std::string& name);
// Saves the open log and starts an empty log of today (automatic logging off,
// interval 60). A failed save keeps the open log.
void NewLog();
// Picks a stored log by its date and opens it with its track.
void OpenOlderLog();
double GetLogDate();
// When the open log is not today's (or none is open): saves it and opens
// today's log with its track, or starts today's log. A failed save keeps the
// open log.
void BringInTodaysLog();

// ---- entries

// Adds an entry of the kind. `identifier` is the vessel identifier of kind 8.
void AddLogEntry(int16_t kind, const std::string& identifier = "");
// The entry dialog: true when OK was pressed (the five typed fields then
// copied back into the entry).
bool ShowFrmLogEntry(LogEntryRecord& entry);
// Adds one automatic position entry when the clock passed an interval
// boundary (whole multiples of the interval from midnight) since the previous
// check; the first check after automatic logging came on counts only its own
// boundary second. Nothing without an active vessel.
void CheckAutoLog();

// Fills the main window's, the start-up's and the vessel update's hooks.
void Install();

}  // namespace Logs
