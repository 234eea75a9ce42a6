/*
 * Keeps one day's log in memory and moves it to and from a file named after its date. The open log
 * lives in the single State behind S(); the vessel, the track store and the log window are reached
 * through the hooks in H(), each tested before its call. InitLogs() has to run first, as it sets
 * the folder in which file names are resolved. An entry passes from AddLogEntry() through
 * BringInTodaysLog(), which switches logs when the day has changed, into the list, and reaches the
 * disk at a later SaveLog(). ErrorTail's result tells callers such as NewLog() whether to go on.
 */
#include "velkar/logbook/logs.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/foundation/db_text.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/mouse_modes.h"

namespace Logs {

namespace {

namespace stdfs = std::filesystem;

constexpr const char* kNA = "N/A";
// Day 0 of the serial dates: 2000-01-01 is day 36526.
const QDate kDayZero(1899, 12, 30);

// The menu items this module shows and hides.
constexpr int16_t kViewCurrentLog = 0;
constexpr int16_t kViewSeparator = 1;
constexpr int16_t kNewLog = 2;

// Whole days, so that the result can be compared with LogDate by ==.
double Today() { return std::floor(Platform::GetClock().Date()); }

void SetLogMenu(int16_t index, bool visible) { MainMenus::SetVisible("MLogs", index, visible); }

// Only LogFilePositionUpdate uses `identifier`. Kinds without a case, the two manual ones among
// them, give an empty text.
std::string Narrative(int16_t kind, const std::string& identifier) {
  switch (kind) {
    case LogAutoPosition: return "AutoLog Position.";
    case LogLostGps: return "Lost GPS signal.";
    case LogPoorGps: return "Poor GPS signal.";
    case LogRegainedGps: return "Regained GPS signal.";
    case LogManOverboard: return "Man overboard condition.";
    case LogManOverboardCleared: return "Man overboard condition cleared.";
    case LogFilePositionUpdate: return "File position data updated for ID:" + identifier;
    default: return "";
  }
}

// An exact match, case included. SaveLog() asks with DateDigits() + ".log", so OpenLog() must be
// given names of that form for the write guard to find them.
bool IsUnreadable(const std::string& name) {
  const auto& list = S().UnreadableFiles;
  return std::find(list.begin(), list.end(), name) != list.end();
}

void ForgetUnreadable(const std::string& name) {
  auto& list = S().UnreadableFiles;
  list.erase(std::remove(list.begin(), list.end(), name), list.end());
}

// Today's track file into the track store, for the caller's error report.
void ReadTrackOf(double day) {
  if (H().ReadTrackFile) H().ReadTrackFile(DateDigits(day) + ".trk");
}

// The steps of NewLog after its save.
void StartNewLog() {
  // The new log exists in memory only; these steps write no file, which is left to the next
  // SaveLog().
  State& s = S();
  s.Log = LogbookRecord{};
  s.Log.LogDate = Today();
  // Without effect until AutoLog is set, since the fresh record has it at 0.
  s.Log.AutoInterval = 60;
  s.SelectedEntry = 0;
  s.EntriesFullReported = false;
  SetLogMenu(kViewCurrentLog, true);
  SetLogMenu(kViewSeparator, true);
  SetLogMenu(kNewLog, false);
  s.SaveTrack = -1;
}

// `reported` is the caller's flag. It is cleared when a log is opened or started, and by a manual
// request that finds the list full.
void ReportFullOnce(bool& reported, const char* what) {
  if (reported) return;
  reported = true;
  Platform::ReportToTail("AddLogEntry",
                         Platform::VbError(6, std::string("The log holds ") + std::to_string(kMaxLogItems) + " " +
                                                  what + "; no more can be added."));
}

}  // namespace

// Built on first use and kept for the whole run. Opening a log replaces the contents only, so a
// reference taken before a log switch still leads to the open log.
State& S() {
  static State state;
  return state;
}

// Empties the hooks too, so Install() has to run again before the logbook reaches its neighbours.
void Reset() {
  S() = State{};
  H() = Hooks{};
}

Hooks& H() {
  static Hooks hooks;
  return hooks;
}

// ---- the file form

std::string LogFileBytes(const LogbookRecord& log) {
  // The order of the values is the file format: ReadLogBytes() takes them in this same order, so
  // both functions must be changed together.
  DbText::Writer w;
  w.Date(log.LogDate);
  w.Text(log.CurrPort);
  w.Text(log.DestPort);
  w.EndLine();
  for (const std::string* t : {&log.NumCrew, &log.EngineHours, &log.ETD, &log.Fuel, &log.Water}) w.Text(*t);
  w.EndLine();
  w.Integer(log.AutoLog);
  w.Integer(log.AutoInterval);
  w.EndLine();
  for (int port = 0; port < 2; ++port) {
    for (int k = 0; k < 5; ++k) w.Text(log.PortTide[static_cast<size_t>(port * 5 + k)]);
    w.EndLine();
  }
  // The counts come from the lists themselves, not from NumEntries and NumForecasts, so they match
  // the items written below.
  w.Integer(static_cast<long>(log.Entries.size()));
  w.Integer(static_cast<long>(log.Forecasts.size()));
  w.EndLine();
  for (const LogEntryRecord& e : log.Entries) {
    // Thirteen texts on lines of 3, 3, 3 and 4; nullptr fills the short lines and is passed over.
    const std::string* lines[4][4] = {{&e.Time, &e.Latitude, &e.Longitude, nullptr},
                                      {&e.Course, &e.Speed, &e.NextWaypoint, nullptr},
                                      {&e.Range, &e.Bearing, &e.LogReading, nullptr},
                                      {&e.WindSpeed, &e.WindDirection, &e.Barometer, &e.Narrative}};
    for (const auto& line : lines) {
      for (const std::string* t : line)
        if (t) w.Text(*t);
      w.EndLine();
    }
  }
  for (const ForecastRecord& f : log.Forecasts) {
    for (const std::string* t : {&f.Time, &f.SeaArea, &f.WindNow, &f.WindLater, &f.Weather, &f.Visibility}) {
      w.Text(*t);
      w.EndLine();
    }
  }
  return w.Bytes();
}

LogbookRecord ReadLogBytes(const std::string& bytes) {
  // Everything goes into a local record, so a throw halfway leaves the caller's log as it was.
  DbText::Reader r(bytes);
  LogbookRecord log;
  log.LogDate = r.Date();
  log.CurrPort = r.Text();
  log.DestPort = r.Text();
  for (std::string* t : {&log.NumCrew, &log.EngineHours, &log.ETD, &log.Fuel, &log.Water}) *t = r.Text();
  log.AutoLog = r.Int16();
  log.AutoInterval = r.Int32();
  for (std::string& t : log.PortTide) t = r.Text();
  log.NumEntries = r.Int16();
  log.NumForecasts = r.Int16();
  // With a negative count the loops below would not run at all, and a damaged file would pass for
  // an empty log.
  if (log.NumEntries < 0 || log.NumForecasts < 0) Platform::Raise(13);
  // Grown as the values arrive: a count larger than the file ends at 62.
  for (int k = 0; k < log.NumEntries; ++k) {
    LogEntryRecord e;
    for (std::string* t : {&e.Time, &e.Latitude, &e.Longitude, &e.Course, &e.Speed, &e.NextWaypoint, &e.Range,
                           &e.Bearing, &e.LogReading, &e.WindSpeed, &e.WindDirection, &e.Barometer, &e.Narrative})
      *t = r.Text();
    log.Entries.push_back(std::move(e));
  }
  for (int k = 0; k < log.NumForecasts; ++k) {
    ForecastRecord f;
    for (std::string* t : {&f.Time, &f.SeaArea, &f.WindNow, &f.WindLater, &f.Weather, &f.Visibility}) *t = r.Text();
    log.Forecasts.push_back(std::move(f));
  }
  return log;
}

// A time of day is dropped: 36526.75 gives "20000101".
std::string DateDigits(double serialDay) {
  const QDate d = kDayZero.addDays(static_cast<qint64>(std::floor(serialDay)));
  return d.toString(QStringLiteral("yyyyMMdd")).toStdString();
}

// "20000101.log" gives 36526. "20230230.log" has the right form but is no real date, so it gives
// nullopt.
std::optional<double> DateOfLogName(const std::string& name) {
  if (name.size() != 12) return std::nullopt;
  // The digit check keeps std::stoi below from throwing. The cast is needed because std::isdigit
  // is undefined for negative char values.
  for (size_t i = 0; i < 8; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
  if (!Platform::Fs::WildcardMatch("*.log", name.substr(8))) return std::nullopt;
  const QDate d(std::stoi(name.substr(0, 4)), std::stoi(name.substr(4, 2)), std::stoi(name.substr(6, 2)));
  if (!d.isValid()) return std::nullopt;
  return static_cast<double>(kDayZero.daysTo(d));
}

// ---- the store

void InitLogs() {
  Platform::ErrorTail("InitLogs", [] {
    State& s = S();
    s.LogsFolder = Globals::S().UserDataFolder / "Logs";
    std::error_code ec;
    // A folder that already exists sets no error, so `ec` means that it could not be made.
    stdfs::create_directories(s.LogsFolder, ec);
    if (ec) Platform::Raise(Platform::Fs::ErrorNumberFromErrno(ec.value()));
    s.LogsFolder = Platform::Fs::Resolve(s.LogsFolder);
    const double today = Today();
    const std::string name = DateDigits(today) + ".log";
    // The menu model starts with the log view hidden: set both ways.
    const bool todaysFile = Platform::Fs::Find(s.LogsFolder, name).has_value();
    SetLogMenu(kViewCurrentLog, todaysFile);
    SetLogMenu(kViewSeparator, todaysFile);
    SetLogMenu(kNewLog, !todaysFile);
    // The track is read only once its log has been; if that fails, the error is reported under
    // "InitLogs" and the log stays open.
    if (todaysFile && OpenLog(name)) ReadTrackOf(today);
  });
}

bool SaveLog() {
  return Platform::ErrorTail("SaveLog", [] {
    const State& s = S();
    // No open log counts as success, so NewLog() and BringInTodaysLog() can go on from an empty
    // state.
    if (s.Log.LogDate == 0) return;
    const std::string digits = DateDigits(s.Log.LogDate);
    const std::string name = digits + ".log";
    if (IsUnreadable(name))
      Platform::Raise(75, "The log file " + name + " could not be read; it is kept as it was.");
    // The log goes first: if its write throws, the track file is not touched either.
    Platform::Fs::AtomicWrite(Platform::Fs::Resolve(s.LogsFolder, name), LogFileBytes(s.Log));
    if (s.Log.LogDate == Today() && s.SaveTrack != 0 && H().SaveTrackFile) H().SaveTrackFile(digits + ".trk");
  });
}

bool OpenLog(const std::string& name) {
  return Platform::ErrorTail("OpenLog", [&] {
    State& s = S();
    LogbookRecord scratch;
    const stdfs::path file = Platform::Fs::Resolve(s.LogsFolder, name);
    try {
      scratch = ReadLogBytes(Platform::Fs::ReadAll(file));
    } catch (const Platform::VbError& e) {
      // From here on SaveLog() refuses to write this file, until a later read of it succeeds. The
      // test keeps a file that fails repeatedly in the list once.
      if (!IsUnreadable(name)) s.UnreadableFiles.push_back(name);
      Platform::Raise(e.number, "The log file " + file.string() + " could not be read (" + e.description +
                                    "); it is kept as it was.");
    }
    ForgetUnreadable(name);
    s.Log = std::move(scratch);
    // The selection and the "full" report belonged to the log just replaced.
    s.SelectedEntry = 0;
    s.EntriesFullReported = false;
    // For an older log the flag stays as it is; SaveLog() checks the date as well before it saves
    // a track.
    if (s.Log.LogDate == Today()) s.SaveTrack = -1;
  });
}

void NewLog() {
  if (!SaveLog()) return;
  StartNewLog();
}

void OpenOlderLog() {
  Platform::ErrorTail("OpenOlderLog", [] {
    if (H().IsVesselActive && H().IsVesselActive()) {
      Platform::GetPrompter().MsgBox("Older logbook cannot be opened with a currently active vessel",
                                     Platform::Mb::OKOnly, Globals::S().ProgramTitle);
      return;
    }
    std::vector<std::string> items;
    // Runs parallel to `items`: the index picked in the list finds the day here, so both are
    // filled together and a file name that is no date goes into neither.
    std::vector<double> dates;
    for (const std::string& file : Platform::Fs::List(S().LogsFolder, "*.log")) {
      const auto day = DateOfLogName(file);
      if (!day) continue;
      dates.push_back(*day);
      const QDate d = kDayZero.addDays(static_cast<qint64>(*day));
      items.push_back(Platform::Text::ToCp1252(QLocale().toString(d, QLocale::LongFormat)));
    }
    ChartMouse::SetMouseMode(1);
    const int chosen = Common::ShowFrmList("Log Files", items);
    if (chosen < 0 || static_cast<size_t>(chosen) >= dates.size()) return;
    const double day = dates[static_cast<size_t>(chosen)];
    SaveLog();
    if (!OpenLog(DateDigits(day) + ".log")) return;
    // A track that does not read is reported; the log is shown all the same.
    Platform::ErrorTail("OpenOlderLog", [&] { ReadTrackOf(day); });
    if (H().ViewCurrentLog) H().ViewCurrentLog();
  });
}

double GetLogDate() { return S().Log.LogDate; }

// Before an entry or a track point: a log not of today is saved and today's
// is opened or started. A failed save keeps the open log, which then takes
// the entry.
void BringInTodaysLog() {
  const double today = Today();
  // Goes on also when no log is open, as LogDate is then 0.
  if (S().Log.LogDate == today) return;
  if (!SaveLog()) return;
  const std::string name = DateDigits(today) + ".log";
  if (Platform::Fs::Find(S().LogsFolder, name)) {
    // The inner ErrorTail reports a track that does not read and goes no further, so the entry
    // being added is not lost with it.
    if (OpenLog(name)) Platform::ErrorTail("AddLogEntry", [&] { ReadTrackOf(today); });
  } else {
    StartNewLog();
  }
}

// ---- entries

void AddLogEntry(int16_t kind, const std::string& identifier) {
  // The vessel's values are taken first, then today's log is brought in, then the entry is added.
  // Manual kinds pass through the dialog; the others get the narrative of their kind and are added
  // at once.
  Platform::ErrorTail("AddLogEntry", [&] {
    const bool manual = kind == LogManual || kind == LogManualRefresh;
    const bool active = H().IsVesselActive && H().IsVesselActive();
    LogEntryRecord entry;
    if (!active) {
      // Only a person asks to place the vessel; the automatic kinds come from
      // the main timer and never ask. The position entry needs a vessel.
      if (manual) {
        if (H().CentreOnVessel) H().CentreOnVessel();
        return;
      }
      if (kind == LogAutoPosition) return;
      // The remaining kinds, such as a lost GPS signal, are logged without a vessel too, with the
      // clock's time and "N/A" for the vessel's values.
      entry.Time = Platform::GetClock().LocalNow().time().toString(QStringLiteral("hh:mm:ss")).toStdString();
      entry.Latitude = entry.Longitude = entry.Course = entry.Speed = kNA;
      entry.NextWaypoint = entry.Range = entry.Bearing = kNA;
    } else if (H().FillLogEntryFromVessel) {
      H().FillLogEntryFromVessel(entry);
    }
    BringInTodaysLog();
    State& s = S();
    // Checked after BringInTodaysLog(), which may have replaced the list. The limit is the largest
    // int16_t, so the size fits NumEntries after the push.
    if (s.Log.Entries.size() >= static_cast<size_t>(kMaxLogItems)) {
      if (manual) s.EntriesFullReported = false;  // a person asked: tell them every time
      ReportFullOnce(s.EntriesFullReported, "entries");
      return;
    }
    if (!manual) {
      entry.Narrative = Narrative(kind, identifier);
      s.Log.Entries.push_back(std::move(entry));
      s.Log.NumEntries = static_cast<int16_t>(s.Log.Entries.size());
      return;
    }
    if (!ShowFrmLogEntry(entry)) return;
    // Automatic entries may have arrived while the dialog was up.
    if (S().Log.Entries.size() >= static_cast<size_t>(kMaxLogItems)) {
      ReportFullOnce(s.EntriesFullReported, "entries");
      return;
    }
    s.Log.Entries.push_back(std::move(entry));
    s.Log.NumEntries = static_cast<int16_t>(s.Log.Entries.size());
    // Entries are numbered from 1, so the new count is also the number of the entry just added.
    s.SelectedEntry = s.Log.NumEntries;
    if (kind == LogManualRefresh && H().DrawLogEntryGrid) H().DrawLogEntryGrid();
  });
}

// Compares interval numbers, so a check need not fall on the boundary itself, and several
// boundaries passed at once give one entry. At 60 minutes a step is 3600 seconds: from 3598 to
// 3603 the number goes from 0 to 1 and an entry is due; from 3603 to 3610 it stays 1.
void CheckAutoLog() {
  State& s = S();
  if (s.Log.AutoLog == 0 || s.Log.AutoInterval <= 0) {
    // Forgotten while off, so that switching on later does not compare with an old check and make
    // an entry at once.
    s.LastAutoCheck.reset();
    return;
  }
  const Platform::Clock& clock = Platform::GetClock();
  int64_t day = static_cast<int64_t>(std::floor(clock.Date()));
  int64_t second = static_cast<int64_t>(Vb::RoundEven(static_cast<double>(clock.Timer())));
  // Rounding can reach the end of the day: 86399.7 becomes 86400, which is second 0 of the next
  // day.
  if (second >= 86400) {
    ++day;
    second -= 86400;
  }
  // Widened before the multiplication, which could overflow 32 bits for a large interval.
  const int64_t step = static_cast<int64_t>(s.Log.AutoInterval) * 60;
  bool passed = false;
  if (!s.LastAutoCheck) {
    // The first check: only the boundary second itself.
    passed = second % step == 0;
  } else {
    const auto [lastDay, lastSecond] = *s.LastAutoCheck;
    // A clock set back gives no entry, neither within the day nor to an earlier day.
    if (day == lastDay)
      passed = second / step > lastSecond / step;
    else
      passed = day > lastDay;  // midnight is a boundary of every interval
  }
  // Stored before the vessel is asked, so a boundary passed without an active vessel is used up
  // and not made good later.
  s.LastAutoCheck = std::make_pair(day, second);
  if (passed && H().IsVesselActive && H().IsVesselActive()) AddLogEntry(LogAutoPosition);
}

}  // namespace Logs
