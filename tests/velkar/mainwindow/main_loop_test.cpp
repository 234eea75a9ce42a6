// The 100 ms main loop on a manual clock: the 1 s vessel update and the one
// a position sentence brings at once, the 2 s and 5 s periods, the first
// tick, midnight, an inactive vessel, the AIS port, re-entry, failures; and
// the window placement settings.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

#include "startup_env.h"

namespace {

class MainLoopTest : public StartupEnv {
 protected:
  void SetUp() override {
    StartupEnv::SetUp();
    UseEdition1();
    RecordEverything();
    MainModules::Hooks& h = MainModules::H();
    h.PollGPSInput = [this] {
      Log("PollGPSInput");
      return positionSentence;
    };
    h.UpdateVesselPos = [this]() -> int16_t {
      Log("UpdateVesselPos");
      return 1;
    };
    h.SendNMEAOutput = [this](int16_t status) { Log("SendNMEAOutput " + std::to_string(status)); };
    h.AisOnOwnPort = [this] { return aisOwnPort; };
    h.AisTimeoutSeconds = [] { return 240.0; };
    h.AisTimeout = [this](double seconds) { Log("AisTimeout " + std::to_string(static_cast<int>(seconds))); };
    h.GyroHasOwnPort = [this] { return gyroOwnPort; };
    h.IsARPAEnabled = [this] { return arpaEnabled; };
    VesselServices::H().IsVesselActive = [this] { return vesselActive; };
    MainWindowServices::H().SetStatusPanel = [this](int panel, const std::string& text) {
      statusPanel = panel;
      statusText = text;
    };
    Clock().Set(QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc()));
  }

  // Runs one tick and returns what it called, polls and console left out.
  std::vector<std::string> Tick() {
    log.clear();
    MainLoop::MainTimerTick();
    std::vector<std::string> calls;
    for (const auto& e : log)
      if (e == "UpdateVesselPos" || e.rfind("SendNMEAOutput", 0) == 0 || e == "CheckAutoscroll")
        calls.push_back(e);
    return calls;
  }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

  bool positionSentence = false;
  bool vesselActive = true;
  bool aisOwnPort = false;
  bool gyroOwnPort = false;
  bool arpaEnabled = false;
  int statusPanel = 0;
  std::string statusText;
};

using Calls = std::vector<std::string>;
const std::string kUpdate = "UpdateVesselPos", kNmea = "SendNMEAOutput 1", kLook = "CheckAutoscroll";

TEST_F(MainLoopTest, FirstTickRunsEverythingThenEachOnItsPeriod) {
  EXPECT_EQ(Tick(), (Calls{kUpdate, kNmea, kLook}));
  EXPECT_TRUE(Logged("ShowARPAConsole"));
  EXPECT_TRUE(Logged("ShowTrackingConsole"));
  // One second at a time for ten seconds.
  std::vector<Calls> seen;
  for (int second = 1; second <= 10; ++second) {
    Clock().AdvanceMs(900);
    EXPECT_EQ(Tick(), Calls{}) << second;  // 0.9 s after the last update: nothing
    Clock().AdvanceMs(100);
    seen.push_back(Tick());
  }
  const std::vector<Calls> expected = {
      {kUpdate},        {kUpdate, kNmea}, {kUpdate},        {kUpdate, kNmea},        {kUpdate, kLook},
      {kUpdate, kNmea}, {kUpdate},        {kUpdate, kNmea}, {kUpdate},        {kUpdate, kNmea, kLook}};
  EXPECT_EQ(seen, expected);
}

TEST_F(MainLoopTest, PositionSentenceUpdatesAtOnce) {
  Tick();
  Clock().AdvanceMs(300);
  EXPECT_EQ(Tick(), Calls{});
  positionSentence = true;
  Clock().AdvanceMs(100);
  EXPECT_EQ(Tick(), Calls{kUpdate});  // 0.4 s after the last update
  EXPECT_EQ(Tick(), Calls{kUpdate});  // every tick while sentences come
  positionSentence = false;
  EXPECT_EQ(Tick(), Calls{});
}

TEST_F(MainLoopTest, MidnightCountsAsElapsed) {
  Clock().Set(QDateTime(QDate(2026, 6, 1), QTime(23, 59, 58, 500), QTimeZone::utc()));
  Tick();
  Clock().AdvanceMs(1000);  // 23:59:59.5
  EXPECT_EQ(Tick(), Calls{kUpdate});
  Clock().AdvanceMs(600);  // 00:00:00.1: the clock fell from 86399.5 to 0.1
  EXPECT_EQ(Tick(), (Calls{kUpdate, kNmea, kLook}));
}

TEST_F(MainLoopTest, InactiveVesselStillUpdatesEverySecond) {
  vesselActive = false;
  EXPECT_EQ(Tick(), Calls{kUpdate});
  EXPECT_FALSE(Logged("ShowARPAConsole"));
  Clock().AdvanceMs(600);
  EXPECT_EQ(Tick(), Calls{});
  Clock().AdvanceMs(400);
  EXPECT_EQ(Tick(), Calls{kUpdate});
  // Once the vessel is active the first NMEA output and look-ahead come at once.
  vesselActive = true;
  Clock().AdvanceMs(1000);
  EXPECT_EQ(Tick(), (Calls{kUpdate, kNmea, kLook}));
}

TEST_F(MainLoopTest, PortsPolledByTheirSettings) {
  struct Case {
    bool gyro, ais, arpa;
  };
  for (const Case c : {Case{false, false, false}, Case{true, true, true}, Case{false, true, false}}) {
    gyroOwnPort = c.gyro;
    aisOwnPort = c.ais;
    arpaEnabled = c.arpa;
    Tick();
    EXPECT_EQ(Count("PollGPSInput"), 1);
    EXPECT_EQ(Count("PollGyroInput"), c.gyro ? 1 : 0);
    EXPECT_EQ(Count("PollAISInput"), c.ais ? 1 : 0);
    EXPECT_EQ(Count("AisTimeout 240"), c.ais ? 1 : 0);
    EXPECT_EQ(Count("PollARPAInput"), c.arpa ? 1 : 0);
    EXPECT_EQ(Count("ReadTrackingFile"), 1);
    // The order of one tick.
    EXPECT_LT(std::find(log.begin(), log.end(), "PollGPSInput"), std::find(log.begin(), log.end(), "ReadTrackingFile"));
  }
  EXPECT_EQ(statusPanel, 5);
  EXPECT_EQ(statusText, MainLoop::ShortTimeText());
  EXPECT_EQ(statusText.empty(), false);
}

TEST_F(MainLoopTest, ReentryIsDroppedAndFailuresDoNotStopTheLoop) {
  int nested = 0;
  MainModules::H().ReadTrackingFile = [&] {
    ++nested;
    MainLoop::MainTimerTick();  // a message box inside a tick lets the timer fire
  };
  Tick();
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(Count("PollGPSInput"), 1);
  EXPECT_FALSE(MainLoop::S().Busy);

  // A failing poll is reported under its name; the rest of the tick runs,
  // and the next tick runs too.
  MainModules::H().ReadTrackingFile = nullptr;
  MainModules::H().PollGPSInput = [this]() -> bool {
    Log("PollGPSInput");
    Platform::Raise(57);
  };
  Clock().AdvanceMs(1000);
  EXPECT_EQ(Tick(), (Calls{kUpdate}));
  ASSERT_FALSE(Prompter().Records().empty());
  EXPECT_EQ(Prompter().Last().text.rfind("Error in 'PollGPSInput'", 0), 0u) << Prompter().Last().text;
  EXPECT_FALSE(MainLoop::S().Busy);
  MainModules::H().UpdateVesselPos = [this]() -> int16_t {
    Log("UpdateVesselPos");
    throw std::runtime_error("bad fix");
  };
  Clock().AdvanceMs(1000);
  Tick();
  EXPECT_EQ(Prompter().Last().text.rfind("Error in 'UpdateVesselPos'", 0), 0u);
  EXPECT_EQ(Count("PollGPSInput"), 1);
  EXPECT_FALSE(MainLoop::S().Busy);
  // The failed update still counts as the second's update.
  Clock().AdvanceMs(500);
  EXPECT_EQ(Tick(), Calls{});
  Clock().AdvanceMs(500);
  EXPECT_EQ(Tick(), Calls{kUpdate});
}

TEST_F(MainLoopTest, AFailingStepIsReportedOncePerKindUntilItSucceedsAgain) {
  // The GPS poll without its library, as on a first run before it is built.
  int pollError = 48;
  MainModules::H().PollGPSInput = [&]() -> bool {
    if (pollError) Platform::Raise(pollError, "File not found: libcommunications.so");
    return false;
  };
  MainModules::H().ReadTrackingFile = [] { Platform::Raise(53); };
  auto shown = [this](const std::string& procedure) {
    int n = 0;
    for (const auto& r : Prompter().Records()) n += r.text.rfind("Error in '" + procedure + "'", 0) == 0;
    return n;
  };
  for (int i = 0; i < 30; ++i) {
    Tick();
    Clock().AdvanceMs(100);
  }
  EXPECT_EQ(shown("PollGPSInput"), 1);
  EXPECT_EQ(shown("ReadTrackingFile"), 1);  // each step keeps its own record

  pollError = 57;  // another kind is shown as it comes
  Tick();
  EXPECT_EQ(shown("PollGPSInput"), 2);
  pollError = 0;  // a run without an error: the next failure is shown again
  Tick();
  pollError = 48;
  Tick();
  Tick();
  EXPECT_EQ(shown("PollGPSInput"), 3);
  EXPECT_EQ(shown("ReadTrackingFile"), 1);
}

TEST_F(MainLoopTest, PlacementSettingsInTheirOrder) {
  std::vector<std::pair<int, std::string>> writes;
  QuorvelMain::SetSettingWriter([&](int16_t index, const std::string& text) { writes.emplace_back(index, text); });
  QuorvelMain::WritePlacement({0, 1500, -150, 14400, 9000.5});
  const std::vector<std::pair<int, std::string>> normal = {
      {15, " 0"}, {17, "-150"}, {16, " 1500"}, {18, " 14400"}, {19, " 9000.5"}};
  EXPECT_EQ(writes, normal);
  writes.clear();
  QuorvelMain::WritePlacement({2, 1, 2, 3, 4});
  EXPECT_EQ(writes, (std::vector<std::pair<int, std::string>>{{15, " 2"}}));
  writes.clear();
  QuorvelMain::WritePlacement({1, 1, 2, 3, 4});
  EXPECT_TRUE(writes.empty());
}

TEST_F(MainLoopTest, PlacementOfAWindowInTwips) {
  QWidget window;
  window.setGeometry(100, 80, 640, 480);
  window.show();
  const QuorvelMain::Placement p = QuorvelMain::PlacementOf(window);
  EXPECT_EQ(p.state, 0);
  EXPECT_EQ(p.width, 640 * 15);
  EXPECT_EQ(p.height, 480 * 15);
  EXPECT_EQ(p.left, window.frameGeometry().x() * 15);
  window.showMaximized();
  EXPECT_EQ(QuorvelMain::PlacementOf(window).state, 2);
}

}  // namespace
