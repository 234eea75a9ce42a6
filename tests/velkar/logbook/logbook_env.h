// The logbook tests' fixture: a temporary user data folder, the first
// edition's title, the British English locale (for the date texts), a
// manual clock on 14 March 2026 and recording fakes for the own vessel and
// the track store.
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/text.h"
#include "testenv/test_env.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/logbook/logs.h"
#include "velkar/logbook/tracks.h"
#include "velkar/mainwindow/main_menus.h"

namespace LogbookTest {

namespace fs = std::filesystem;

// Days since 1899-12-30 of a calendar date.
inline double Serial(int y, int m, int d) { return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

class LogEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    Fresh();
  }
  // The modules, the user data folder, the clock and the fakes as at the
  // start of a test (for tests that run a table of cases from the start).
  void Fresh() {
    ResetModules();
    fs::remove_all(Home() / "user");
    calls.clear();
    Prompter().Clear();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Globals::S().ProgramTitle = "Quorvel";
    Globals::S().UserDataFolder = MakeDir("user");
    ErrorReport::Install();
    SetTime(2026, 3, 14, 10, 0, 0);
    Logs::Hooks& h = Logs::H();
    h.IsVesselActive = [this] { return vesselActive; };
    h.CentreOnVessel = [this] { calls.push_back("CentreOnVessel"); };
    h.FillLogEntryFromVessel = [this](Logs::LogEntryRecord& e) {
      e.Time = "10:00:00";
      e.Latitude = "50 30.000N";
      e.Longitude = "001 15.000W";
      e.Course = "123";
      e.Speed = "5.5";
      e.NextWaypoint = waypointName;
      e.Range = "1.2";
      e.Bearing = "045";
    };
    h.ReadTrackFile = [this](const std::string& name) { calls.push_back("ReadTrackFile " + name); };
    h.SaveTrackFile = [this](const std::string& name) { calls.push_back("SaveTrackFile " + name); };
    h.ViewCurrentLog = [this] { calls.push_back("ViewCurrentLog"); };
  }
  void TearDown() override {
    ResetModules();
    QLocale::setDefault(QLocale::c());
    TestEnv::TearDown();
  }
  static void ResetModules() {
    Logs::Reset();
    Tracks::Reset();
    MainMenus::Reset();
    Globals::Reset();
  }

  void SetTime(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    Clock().Set(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc()));
  }
  fs::path LogsDir() const { return Globals::S().UserDataFolder / "Logs"; }
  fs::path LogFile(const std::string& digits) const { return LogsDir() / (digits + ".log"); }
  void WriteLog(const std::string& digits, const std::string& bytes) const {
    fs::create_directories(LogsDir());
    Platform::Fs::AtomicWrite(LogFile(digits), bytes);
  }
  // A log of the day with one entry whose narrative names it.
  static Logs::LogbookRecord SampleLog(double day, const std::string& narrative) {
    Logs::LogbookRecord log;
    log.LogDate = day;
    log.AutoInterval = 30;
    Logs::LogEntryRecord e;
    e.Time = "09:00:00";
    e.Narrative = narrative;
    log.Entries.push_back(e);
    log.NumEntries = 1;
    return log;
  }
  // The texts of the error reports shown so far.
  std::vector<std::string> Reports() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox" && r.text.rfind("Error in '", 0) == 0) out.push_back(r.text);
    return out;
  }

  bool vesselActive = true;
  std::string waypointName = "None";
  std::vector<std::string> calls;
};

}  // namespace LogbookTest
