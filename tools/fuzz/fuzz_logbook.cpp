// The logbook's files: a day's log (.log) and a day's track (.trk), each
// read from its bytes, written and read back, then opened from the Logs or
// Tracks folder as the program opens it, saved and read again.
// Input: first byte chooses (even: a .log, odd: a .trk), the rest is the file.
// With FUZZ_WRITE_SEEDS=<folder> a log and a track written by the program
// are left there as seeds.
#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/fs.h"
#include "tools/fuzz/fuzz_support.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/logbook/logs.h"
#include "velkar/logbook/tracks.h"

namespace {

namespace fs = std::filesystem;

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

void MakeApplication(int& argc, char** argv) { new QApplication(argc, argv); }

// A file that reads is written so that it reads back the same.
void LogRoundTrip(const std::string& bytes) {
  Logs::LogbookRecord log;
  if (!Platform::CatchVbError([&] { log = Logs::ReadLogBytes(bytes); }, [](const Platform::VbError&) {})) return;
  const std::string written = Logs::LogFileBytes(log);
  Logs::LogbookRecord again;
  Require(Platform::CatchVbError([&] { again = Logs::ReadLogBytes(written); }, [](const Platform::VbError&) {}));
  Require(Logs::LogFileBytes(again) == written);
}

// Opened as a day's log and saved under its own date; the saved file holds
// what was read.
void LogFile(const std::string& bytes) {
  Logs::State& s = Logs::S();
  for (const std::string& name : Platform::Fs::List(s.LogsFolder)) fs::remove(s.LogsFolder / name);
  s.UnreadableFiles.clear();
  s.Log = Logs::LogbookRecord{};
  Fuzz::WriteFile(s.LogsFolder / "20260101.log", bytes);
  if (!Logs::OpenLog("20260101.log")) {
    // Never written over: the file is as it was.
    Logs::SaveLog();
    Require(Platform::Fs::ReadAll(s.LogsFolder / "20260101.log") == bytes);
    return;
  }
  const std::string expected = Logs::LogFileBytes(s.Log);
  if (!Logs::SaveLog() || s.Log.LogDate == 0) return;
  const fs::path saved = s.LogsFolder / (Logs::DateDigits(s.Log.LogDate) + ".log");
  Require(Platform::Fs::ReadAll(saved) == expected);
  Fuzz::Reached("a log saved");
}

void TrackRoundTrip(const std::string& bytes) {
  std::vector<Tracks::TrackSegment> store;
  if (!Platform::CatchVbError([&] { store = Tracks::ReadTrackBytes(bytes); }, [](const Platform::VbError&) {}))
    return;
  const std::string written = Tracks::TrackFileBytes(store, "2.25");
  std::vector<Tracks::TrackSegment> again;
  Require(Platform::CatchVbError([&] { again = Tracks::ReadTrackBytes(written); }, [](const Platform::VbError&) {}));
  Require(again.size() == store.size());
  Require(Tracks::TrackFileBytes(again, "2.25") == written);
}

void TrackFile(const std::string& bytes) {
  Tracks::State& s = Tracks::S();
  for (const std::string& name : Platform::Fs::List(s.TracksFolder)) fs::remove(s.TracksFolder / name);
  s.UnreadableFiles.clear();
  s.SideFiles.clear();
  s.TrackStore.clear();
  Fuzz::WriteFile(s.TracksFolder / "20260101.trk", bytes);
  bool read = true;
  Platform::CatchVbError([] { Tracks::ReadTrackFile("20260101.trk"); },
                         [&](const Platform::VbError&) { read = false; });
  const std::vector<Tracks::TrackSegment> store = s.TrackStore;
  Tracks::SaveTrackFile("20260101.trk");
  if (!read) {
    Require(Platform::Fs::ReadAll(s.TracksFolder / "20260101.trk") == bytes);
    return;
  }
  std::vector<Tracks::TrackSegment> again;
  Require(Platform::CatchVbError(
      [&] { again = Tracks::ReadTrackBytes(Platform::Fs::ReadAll(s.TracksFolder / "20260101.trk")); },
      [](const Platform::VbError&) {}));
  Require(again.size() == store.size());
  if (!store.empty()) Fuzz::Reached("a track saved");
}

void WriteSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  Logs::LogbookRecord log;
  log.LogDate = 46023;  // 2026-01-01
  log.CurrPort = "Cowes";
  log.DestPort = "Poole \"Quay\"";
  log.NumCrew = "3";
  log.AutoLog = 1;
  log.AutoInterval = 30;
  log.PortTide[0] = "Dover";
  log.Entries.push_back({"10:15", "50 45.10N", "001 17.32W", "245", "5.5", "WP003", "2.10", "250", "1234.5", "12",
                         "SW", "1012", "Left the river,\r\nall well"});
  log.Forecasts.push_back({"06:00", "Wight", "SW 4", "W 5", "Fair", "Good"});
  log.NumEntries = 1;
  log.NumForecasts = 1;
  Fuzz::WriteFile(folder / "seed_log", std::string(1, '\0') + Logs::LogFileBytes(log));
  PositionRecord a, b, c;
  a.wgs84 = {-4652.5, 182700.25};
  b.wgs84 = {-4600, 182750.125};
  c.wgs84 = {-4500, 182800};
  Fuzz::WriteFile(folder / "seed_trk", std::string(1, '\1') + Tracks::TrackFileBytes({{a, b}, {c}}, "2.25"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv, &MakeApplication);
  Fuzz::Expect({"a log saved", "a track saved"});
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Globals::S().ProgramTitle = "Fuzz";
  Globals::S().UserDataFolder = Fuzz::Folder() / "user";
  ErrorReport::Install();
  Logs::InitLogs();
  Tracks::InitTracks();
  if (const char* seeds = std::getenv("FUZZ_WRITE_SEEDS")) WriteSeeds(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string bytes(Fuzz::Bytes(data + 1, size - 1));
  Fuzz::ClearPrompts();
  if (data[0] % 2 == 0) {
    LogRoundTrip(bytes);
    LogFile(bytes);
  } else {
    TrackRoundTrip(bytes);
    TrackFile(bytes);
  }
  return 0;
}
