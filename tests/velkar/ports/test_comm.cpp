// Port settings and GPS mode, over a real pty pair where a port is opened.
#include <QThread>

#include "platform/serial.h"
#include "ports_fixture.h"
#include "testenv/pty_pair.h"
#include "velkar/foundation/registry.h"

namespace {

namespace Set = Registry::Setting;

// These tests cover the path from stored settings to a working port: loading and range checks,
// opening and closing in GPS mode, the Magellan sign-on, and output to the receiver. Tests that
// need a line call MakeGpsPort, which maps port 5 to a pty whose other end the test plays, and are
// skipped when no pair can be made. Effects on the modules above show up as strings in the
// fixture's calls, in the order they happened, and message boxes in the prompter.
class CommTest : public PortsTest {
 protected:
  void SetUp() override {
    PortsTest::SetUp();
    // Set after the base SetUp, which resets the globals and would wipe it.
    Globals::S().SettingsSection = "Quorvel";
  }
  void TearDown() override {
    // Ports are closed while the pty still exists, and before the base class resets the modules.
    for (int16_t port : {1, 2, 5, 6}) Communications::CloseComPort(port);
    pair.reset();
    PortsTest::TearDown();
  }
  // Port 5 is the pty the program opens; the test is the receiver.
  bool MakeGpsPort() {
    if (!TestSupport::HaveSocat()) return false;
    pair = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    if (!pair->Ready()) return false;
    Platform::Serial::SetPortDevice(5, pair->Device());
    // Mapping the device is not enough: this setting makes port 5 the one GPS mode opens.
    Comm::S().settings.Fixora = 5;
    return true;
  }
  std::unique_ptr<TestSupport::PtyPair> pair;
};

TEST_F(CommTest, LoadsEverySettingByItsRule) {
  Comm::LoadCommSettings();
  // A reference, so the checks after the second load see the new values in the same object.
  const Comm::CommSettings& c = Comm::S().settings;
  EXPECT_EQ(c.Fixora, 1);
  EXPECT_EQ(c.GPSBaudRate, 4800);
  EXPECT_EQ(c.GPSDelay, 20);
  EXPECT_TRUE(c.NMEA_GGA);
  EXPECT_FALSE(c.NMEA_RMC);
  EXPECT_TRUE(c.GyroUseFixora);
  EXPECT_DOUBLE_EQ(c.AISTimeout, 300);
  EXPECT_EQ(c.AutopilotSettings, 511);

  // Blanks around the word are dropped, but its case must match, as the next line shows.
  Registry::WriteSetting(Set::NMEA_RMC, " True ");
  Registry::WriteSetting(Set::NMEA_GGA, "true");  // not exactly "True": off
  Registry::WriteSetting(Set::Fixora, "COM3");     // not a number: the default
  Registry::WriteSetting(Set::GPSBaudRate, "9600");
  Registry::WriteSetting(Set::AISBaudRate, "38400");
  Registry::WriteSetting(Set::AISTimeout, "120.5");
  Registry::WriteSetting(Set::ARPAEnable, "-1");
  // Leading digits are taken and the words after them ignored, so this reads as 300, whereas a
  // value that starts with a word falls back to the default.
  Registry::WriteSetting(Set::AutopilotSettings, "300 sentences");
  Registry::WriteSetting(Set::GyroPort, "99999");  // beyond 16 bits: the default
  Comm::LoadCommSettings();
  EXPECT_TRUE(c.NMEA_RMC);
  EXPECT_FALSE(c.NMEA_GGA);
  EXPECT_EQ(c.Fixora, 1);
  EXPECT_EQ(c.GPSBaudRate, 9600);
  EXPECT_EQ(c.AISBaudRate, 38400);
  // Nothing was stored for this rate, so it keeps its default next to the changed ones.
  EXPECT_EQ(c.ARPABaudRate, 4800);
  EXPECT_DOUBLE_EQ(c.AISTimeout, 120.5);
  EXPECT_TRUE(Comm::IsARPAEnabled());
  EXPECT_EQ(c.AutopilotSettings, 300);
  EXPECT_EQ(c.GyroPort, 2);
}

// What the port dialogs accept is what is read back: port numbers 0 to
// 32767 and rates from 50 to 4,000,000; a stored value beyond (an older
// build, a hand edit) reads as the setting's default, as a word does.
TEST_F(CommTest, PortsAndRatesBeyondTheDialogsBoundsReadAsTheirDefaults) {
  // Port 0 is a valid stored value and not a fallback. The port defaults differ (1 for Fixora, 2
  // for the others), so a fallback to the wrong one would show.
  struct Row {
    Registry::SettingIndex setting;
    const char* stored;
    int32_t read;
  } rows[] = {
      {Set::Fixora, "0", 0},           {Set::Fixora, "32767", 32767},      {Set::Fixora, "-3", 1},
      {Set::AISPort, "-1", 2},         {Set::ARPAPort, "40000", 2},        {Set::GyroPort, "7", 7},
      {Set::GPSBaudRate, "50", 50},    {Set::GPSBaudRate, "49", 4800},     {Set::GPSBaudRate, "4000000", 4000000},
      {Set::AISBaudRate, "4000001", 4800}, {Set::ARPABaudRate, "0", 4800}, {Set::GyroBaudRate, "-9600", 4800},
      {Set::GyroBaudRate, "2147483647", 4800},
  };
  // Picks the field that belongs to a setting; whatever is not listed falls through to the gyro
  // rate, so a new setting in the rows needs its own line here.
  const auto value = [](const Comm::CommSettings& c, Registry::SettingIndex setting) -> int32_t {
    if (setting == Set::Fixora) return c.Fixora;
    if (setting == Set::AISPort) return c.AISPort;
    if (setting == Set::ARPAPort) return c.ARPAPort;
    if (setting == Set::GyroPort) return c.GyroPort;
    if (setting == Set::GPSBaudRate) return c.GPSBaudRate;
    if (setting == Set::AISBaudRate) return c.AISBaudRate;
    if (setting == Set::ARPABaudRate) return c.ARPABaudRate;
    return c.GyroBaudRate;
  };
  for (const Row& r : rows) {
    Registry::WriteSetting(r.setting, r.stored);
    Comm::LoadCommSettings();
    EXPECT_EQ(value(Comm::S().settings, r.setting), r.read) << r.stored;
  }
}

TEST_F(CommTest, ResetInputStateClearsFixAndTargetNames) {
  ArpaInput::S().targets[4].Name = "ALPHA";
  ArpaInput::S().targets[100].Name = "KEPT?";
  ArpaInput::S().ArpaSentenceSeen = true;
  GpsFix::S().fix.Status = 1;
  GpsFix::S().PositionSentenceSeen = true;
  GpsFix::S().LastFixSecond = 77;
  Comm::ResetInputState();
  EXPECT_TRUE(ArpaInput::S().targets[4].Name.empty());
  EXPECT_FALSE(ArpaInput::S().ArpaSentenceSeen);
  EXPECT_EQ(GpsFix::S().fix.Status, 0);
  EXPECT_FALSE(GpsFix::S().PositionSentenceSeen);
  // The reset clears the fix and the flags for sentences seen, but the second of the last fix
  // survives it.
  EXPECT_EQ(GpsFix::S().LastFixSecond, 77);
}

TEST_F(CommTest, NoGpsPortChangesNothing) {
  // Port 0 means none is chosen: the start returns before it touches the mode, the lock or the
  // screen.
  Comm::S().settings.Fixora = 0;
  Comm::StartGPSMode();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(CommTest, GpsPortThatDoesNotOpenIsReported) {
  Comm::S().settings.Fixora = 77;  // mapped to no device
  Comm::StartGPSMode();
  // The port is opened before anything else changes, so a failure leaves the mode as it was and
  // the settings unlocked.
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text,
            "The GPS serial port is already open or does not exist!\n"
            "Check no other programs are using the port, and that your GPS port\n"
            "does not match your mouse connection.");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::Exclamation);
}

TEST_F(CommTest, StartAndStopGpsModeOverAPty) {
  if (!MakeGpsPort()) GTEST_SKIP() << "no socat pty pair";
  Comm::S().settings.ARPAEnable = -1;
  // ARPA is enabled without a port, which brings up a message and its settings but does not stop
  // GPS mode from starting.
  Comm::S().settings.ARPAPort = 0;
  Comm::S().settings.AISEnable = -1;
  // AIS reads from the GPS port and so needs none of its own; no AIS message is expected.
  Comm::S().settings.AISUseFixora = true;
  vesselMode = 0;
  Comm::StartGPSMode();
  EXPECT_EQ(Communications::ComPortStatus(5), 1);
  EXPECT_EQ(vesselMode, 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"ShowARPASettings", "SetVesselMode 3", "Lock"}));
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "No port selected for ARPA input!");
  EXPECT_EQ(Prompter().Last().title, "Test Title");

  // The poll reads what the receiver sends, one whole line at a time.
  vesselMode = 2;
  // The second sentence breaks off inside its first number. The poll must hold that piece until
  // the rest arrives, or the course would be lost.
  ASSERT_TRUE(pair->PeerWrite("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n$GPVTG,05"));
  bool position = false;
  // The pty delivers with some delay, so the poll is repeated, for about a second at most.
  for (int i = 0; i < 200 && !position; ++i) {
    position = NmeaInput::PollGPSInput();
    QThread::msleep(5);
  }
  EXPECT_TRUE(position);
  EXPECT_EQ(GpsFix::S().fix.Status, 1);
  ASSERT_TRUE(pair->PeerWrite("4.7,T,034.4,M,005.5,N,010.2,K*48\r\n"));
  for (int i = 0; i < 200 && GpsFix::S().fix.COG != 55; ++i) {
    NmeaInput::PollGPSInput();
    QThread::msleep(5);
  }
  // The course 054.7 is kept as the whole number 55.
  EXPECT_EQ(GpsFix::S().fix.COG, 55);

  // SendToGPS writes at once on the open port, unchanged.
  Comm::SendToGPS("$GPAPB,A*00\r\n");
  // Eleven characters plus CR and LF make the 13 awaited.
  EXPECT_EQ(pair->PeerReadCount(13, 2000), "$GPAPB,A*00\r\n");

  calls.clear();
  // True suppresses the redraw, so the mode change carries the noredraw mark and no Redraw
  // follows; the false further down ends with one.
  Comm::StopGPSMode(true);
  EXPECT_EQ(Communications::ComPortStatus(5), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"ClearActiveTargets", "SetVesselMode 0 noredraw", "Unlock"}));
  calls.clear();
  Comm::StartGPSMode();
  Comm::StopGPSMode(false);
  EXPECT_EQ(calls.back(), "Redraw");
}

TEST_F(CommTest, OpeningTheArpaPortEmptiesTargetsBelowTheLast) {
  if (!MakeGpsPort()) GTEST_SKIP() << "no socat pty pair";
  Comm::S().settings.ARPAPort = 5;
  ArpaInput::S().targets[0].Name = "T#01";
  ArpaInput::S().targets[99].Name = "T#100";
  // The last entry, 100, lies outside the range that opening the port empties (0 to 99).
  ArpaInput::S().targets[100].Name = "ENTRY 100";
  EXPECT_TRUE(Comm::OpenARPAPort());
  EXPECT_TRUE(ArpaInput::S().targets[0].Name.empty());
  EXPECT_TRUE(ArpaInput::S().targets[99].Name.empty());
  EXPECT_EQ(ArpaInput::S().targets[100].Name, "ENTRY 100");
  EXPECT_TRUE(Comm::CloseARPAPort());
  EXPECT_EQ(Communications::ComPortStatus(5), 0);
}

TEST_F(CommTest, MagellanSignOnSendsItsCommandUntilTheRightReply) {
  if (!MakeGpsPort()) GTEST_SKIP() << "no socat pty pair";
  Comm::S().settings.WPMode = Comm::kWpModeMagellan;
  const std::string command = "$PMGNCMD,HANDON*70\r\n\r\n";
  // The receiver: answers the first command wrongly, the second rightly.
  std::string received;
  int answered = 0;
  vesselMode = 2;  // the reply is taken during a sign-on whatever the mode
  // Plays the receiver from inside the sign-on's wait. It gathers what has arrived, moves the test
  // clock on and counts complete commands in the whole text, so a command split over two reads
  // still counts once. Each new command gets one reply.
  PortsHooks::H().ProcessEvents = [&] {
    received += pair->PeerRead(0);
    Clock().AdvanceSeconds(0.01);
    size_t commands = 0;
    for (size_t at = received.find(command); at != std::string::npos; at = received.find(command, at + 1)) ++commands;
    if (commands > static_cast<size_t>(answered)) {
      ++answered;
      // The reply names the checksum of the command it confirms: 70 matches HANDON*70, and 71 does
      // not.
      const std::string reply = answered == 1 ? "PMGNCSM,71" : "PMGNCSM,70";
      pair->PeerWrite(Nmea("$", reply));
    }
  };
  EXPECT_TRUE(Comm::OpenGPSConnection());
  // Exactly two commands: the wrong reply did not end the sign-on, and none was sent after the
  // right one.
  EXPECT_EQ(received, command + command);
  EXPECT_EQ(NmeaInput::S().MagellanCSMReply, "70");
  EXPECT_FALSE(Comm::S().signOnRunning);
  EXPECT_TRUE(Prompter().Records().empty());

  // The sign-off, only while the port is open.
  PortsHooks::H().ProcessEvents = nullptr;
  EXPECT_TRUE(Comm::CloseGPSConnection());
  EXPECT_EQ(pair->PeerReadCount(25, 3000), "$PMGNCMD,HANDOFF*3E\r\n$$\r\n");
  EXPECT_EQ(Communications::ComPortStatus(5), 0);
  EXPECT_TRUE(Comm::CloseGPSConnection());
  EXPECT_EQ(pair->PeerRead(100), "");
}

TEST_F(CommTest, MagellanSignOnWithoutReplyGivesUpAfterTwentySecondsWithThePortOpen) {
  if (!MakeGpsPort()) GTEST_SKIP() << "no socat pty pair";
  Comm::S().settings.WPMode = Comm::kWpModeMagellan;
  std::string received;
  int nested = 0;
  PortsHooks::H().ProcessEvents = [&] {
    received += pair->PeerRead(0);
    // Each pass moves the clock half a second, so the twenty seconds take about 40 passes and no
    // real waiting.
    Clock().AdvanceSeconds(0.5);
    // A second sign-on from within the wait is refused.
    if (nested++ == 0) {
      EXPECT_FALSE(Comm::OpenGPSConnection());
    }
  };
  vesselMode = 0;
  Comm::StartGPSMode();
  // Collects what was still on its way when the last pass read the line.
  received += pair->PeerRead(200);
  // Sent at 0, 4, 8, 12 and 16 seconds, then given up.
  const std::string command = "$PMGNCMD,HANDON*70\r\n\r\n";
  std::string five;
  for (int i = 0; i < 5; ++i) five += command;
  EXPECT_EQ(received, five);
  // Given up silently: the port stays open and GPS mode goes on (the one
  // box is the refused second open's).
  EXPECT_EQ(vesselMode, 3);
  EXPECT_EQ(Communications::ComPortStatus(5), 1);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text.rfind("The GPS serial port is already open or does not exist!", 0), 0u);
}

TEST_F(CommTest, FailingWritesShowALastingState) {
  if (!MakeGpsPort()) GTEST_SKIP() << "no socat pty pair";
  ASSERT_TRUE(Comm::OpenGPSConnection());
  Comm::SendToGPS("$A*41\r\n");
  // A write that works while nothing was failing is no change of state, so the hook stays silent.
  EXPECT_TRUE(calls.empty());
  pair.reset();  // the line goes dead
  Comm::SendToGPS("$B*42\r\n");
  Comm::SendToGPS("$C*43\r\n");
  // Two writes fail but the hook is called once, because it marks the change into the failing
  // state and not each failure.
  EXPECT_EQ(calls, std::vector<std::string>{"OutputFailing"});
  EXPECT_TRUE(Comm::S().outputFailing);
}

TEST_F(CommTest, AutopilotConfirmation) {
  // With autopilot output off, the change is allowed without a question.
  EXPECT_TRUE(Comm::ConfirmAutopilotChange());
  EXPECT_TRUE(Prompter().Records().empty());
  Comm::S().settings.AutopilotActive = -1;
  // The answer is queued beforehand, since the box is answered during the call.
  Prompter().QueueMsgBox(Platform::Mb::No);
  EXPECT_FALSE(Comm::ConfirmAutopilotChange());
  EXPECT_EQ(Prompter().Last().text,
            "Autopilot output is enabled.\r\nActivating a waypoint may cause a significant course change.\r\n"
            "Are you sure you wish to continue.");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::YesNo | Platform::Mb::Question);
  Prompter().QueueMsgBox(Platform::Mb::Yes);
  EXPECT_TRUE(Comm::ConfirmAutopilotChange());
  Comm::DisableAutopilotOutput();
  EXPECT_TRUE(Comm::ConfirmAutopilotChange());
  // Two boxes in all, for No and for Yes; once output is disabled, the last call asks nothing.
  EXPECT_EQ(Prompter().Records().size(), 2u);
}

}  // namespace
