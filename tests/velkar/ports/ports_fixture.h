// The fixture of the instrument port tests: every module back at its start,
// the hooks of the modules above replaced by recording fakes, the vessel in
// GPS mode (2) unless a test says otherwise.
#pragma once

#include <string>
#include <vector>

#include "outside/communications/binding/communications_binding.h"
#include "testenv/test_env.h"
#include "velkar/foundation/globals.h"
#include "velkar/ports/arpa_input.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/heading.h"
#include "velkar/ports/nmea_input.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/ports/satellites.h"
#include "velkar/ports/sentence.h"

class PortsTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ResetModules();
    Globals::S().ProgramTitle = "Test Title";
    auto& h = PortsHooks::H();
    h.GetVesselMode = [this] { return vesselMode; };
    h.SetVesselMode = [this](int16_t mode, bool noRedraw) {
      vesselMode = mode;
      calls.push_back("SetVesselMode " + std::to_string(mode) + (noRedraw ? " noredraw" : ""));
    };
    h.RedrawChartView = [this] { calls.push_back("Redraw"); };
    h.LockPortSettings = [this](bool locked) { calls.push_back(locked ? "Lock" : "Unlock"); };
    h.ShowAISSettings = [this] { calls.push_back("ShowAISSettings"); };
    h.ShowARPASettings = [this] { calls.push_back("ShowARPASettings"); };
    h.ShowGyroSettings = [this] { calls.push_back("ShowGyroSettings"); };
    h.ClearActiveTargets = [this] { calls.push_back("ClearActiveTargets"); };
    h.ShowNotice = [this](const std::string& text, int, const std::string& title) {
      notices.push_back(text);
      noticeTitles.push_back(title);
    };
    h.SetOutputFailing = [this](bool failing) { calls.push_back(failing ? "OutputFailing" : "OutputOK"); };
  }
  void TearDown() override {
    ResetModules();
    TestEnv::TearDown();
  }
  static void ResetModules() {
    PortsHooks::Reset();
    Comm::Reset();
    GpsFix::Reset();
    Heading::Reset();
    ArpaInput::Reset();
    Satellites::Reset();
    NmeaInput::Reset();
    Globals::Reset();
  }
  // The sentence with its checksum and CR LF.
  static std::string Nmea(const std::string& start, const std::string& body) {
    return start + body + Comm::NMEAChecksum(body) + "\r\n";
  }
  // Puts the local clock at a time of day (seconds since midnight).
  void SetClockSeconds(double seconds) {
    Clock().Set(QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()).addMSecs(static_cast<qint64>(seconds * 1000)));
  }

  int16_t vesselMode = 2;
  std::vector<std::string> calls;
  std::vector<std::string> notices;
  std::vector<std::string> noticeTitles;
};
