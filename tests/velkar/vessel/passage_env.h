// The passage runs' fixture: the main window on the demo chart that the
// build makes, GPS mode on one end of a socat pty pair, nmeasim replaying a
// log into the other end, and the real main loop; each vessel update is
// recorded as it leaves the update.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/serial.h"
#include "testenv/test_env.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/nmea_input.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_services.h"
#include "velkar/vessel/vessel_update.h"

namespace PassageTest {

namespace fs = std::filesystem;

// One vessel update as it left the update.
struct Sample {
  int16_t mode = 0;
  double fixTime = 0;  // fraction of a day
  PositionRecord position;
  std::string status;  // GenLabel(49)
};

inline bool HavePynmea2() { return QProcess::execute("/usr/bin/python3", {"-c", "import pynmea2"}) == 0; }

class PassageEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    if (!fs::exists(fs::path(DEMO_DATA_DIR) / "passage.nmea")) GTEST_SKIP() << "no demo data";
    if (QStandardPaths::findExecutable("socat").isEmpty()) GTEST_SKIP() << "socat is not installed";
    // The loop and the GPS time-out run on the real clock.
    Platform::SetClock(nullptr);
    ResetAll();
    ErrorReport::Install();
    Globals::S().ProgramTitle = Globals::EditionTitle(1);
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Globals::S().ChartFolder = DEMO_DATA_DIR;
    MainModules::InstallExisting();
    Vessel::Install();
    Vessel::LoadVesselSettings();
    running = true;
  }
  void TearDown() override {
    if (running) {
      MainLoop::EnableTimer(false);
      if (Vessel::GetVesselMode() != 0) Comm::StopGPSMode(true);
      StopProcess(player);
      StopProcess(socat);
      window.reset();
      ResetAll();
    }
    TestEnv::TearDown();
  }
  static void ResetAll() {
    MainLoop::Reset();
    Chart::Reset();
    Chart::ResetChartView();
    ChartDisplay::Reset();
    ChartCat::Reset();
    MainWindowServices::Reset();
    ResetDisplayServices();
    MainModules::Reset();
    PortsHooks::Reset();
    VesselServices::Reset();
    ChartLibraryServices::Reset();
    VesselHooks::Reset();
    VesselUpdate::Reset();
    Vessel::Reset();
    Comm::Reset();
    GpsFix::Reset();
    Registry::Reset();
    Globals::Reset();
  }
  // Ends a process we started, by its own id.
  static void StopProcess(std::unique_ptr<QProcess>& p) {
    if (!p) return;
    if (p->state() != QProcess::NotRunning) {
      ::kill(static_cast<pid_t>(p->processId()), SIGTERM);
      if (!p->waitForFinished(3000)) {
        p->kill();
        p->waitForFinished(3000);
      }
    }
    p.reset();
  }

  // The socat pair A (the program's port 1, through the port setting) and B.
  bool MakePorts() {
    const fs::path dir = MakeDir("gps");
    portA = dir / "A";
    portB = dir / "B";
    socat = std::make_unique<QProcess>();
    socat->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    socat->start("socat", {QString::fromStdString("pty,raw,echo=0,link=" + portA.string()),
                           QString::fromStdString("pty,raw,echo=0,link=" + portB.string())});
    if (!socat->waitForStarted(5000)) return false;
    for (int i = 0; i < 100 && !(fs::exists(portA) && fs::exists(portB)); ++i) QThread::msleep(50);
    if (!fs::exists(portA) || !fs::exists(portB)) return false;
    Platform::Serial::SetPortDevice(1, portA.string());
    return true;
  }

  // The main window on chart 4000, the timer on, GPS mode started on port 1.
  void StartOnTheDemoChart(std::function<void(Comm::CommSettings&)> settings = nullptr) {
    window = std::make_unique<FrmMain>();
    window->resize(1100, 760);
    window->show();
    QApplication::processEvents();
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
    Comm::LoadCommSettings();
    Comm::CommSettings& c = Comm::S().settings;
    c.Fixora = 1;
    c.NMEA_GGA = c.NMEA_RMC = true;
    if (settings) settings(c);
    // Each update recorded as it leaves.
    auto real = MainModules::H().UpdateVesselPos;
    MainModules::H().UpdateVesselPos = [this, real]() -> int16_t {
      const int16_t result = real();
      const Vessel::OwnVesselRecord& v = Vessel::S().vessel;
      Sample s;
      s.mode = v.Mode;
      s.fixTime = v.FixTime;
      s.position = v.Position;
      if (QLabel* label = Console::GenLabel(49)) s.status = label->text().toStdString();
      samples.push_back(s);
      if (onSample) onSample(samples.back());
      return result;
    };
    Comm::StartGPSMode();
    ASSERT_EQ(Vessel::GetVesselMode(), 3);
    MainLoop::EnableTimer(true);
  }

  // nmeasim plays `log` into B at `rate` sentences a second.
  void Play(const std::string& log, int rate) {
    player = std::make_unique<QProcess>();
    player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player->start(QString(TEST_BINARY_DIR) + "/bin/nmeasim",
                  {"--log", QString::fromStdString(log), "--device", QString::fromStdString(portB.string()),
                   "--rate", QString::number(rate)});
    ASSERT_TRUE(player->waitForStarted(5000));
  }

  // Runs the event loop until `done` or `ms` passed.
  static void RunFor(int ms, const std::function<bool()>& done = nullptr) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !(done && done())) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
  }

  QImage Picture() const { return window->PicMain()->Image().copy(); }

  bool running = false;
  fs::path portA, portB;
  std::unique_ptr<QProcess> socat, player;
  std::unique_ptr<FrmMain> window;
  std::vector<Sample> samples;
  std::function<void(const Sample&)> onSample;
};

// The fixes of a log as python3-nmea2 reads them: centiseconds of the day to
// latitude and longitude in degrees. Empty when it cannot run.
inline std::map<long, std::pair<double, double>> LogFixes(const std::string& log) {
  std::map<long, std::pair<double, double>> out;
  QProcess p;
  p.start("/usr/bin/python3", {QString(TEST_SOURCE_DIR) + "/passage_fixes.py", QString::fromStdString(log)});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return out;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> f = line.split(' ');
    if (f.size() != 3) continue;
    out[f[0].toLong()] = {f[1].toDouble(), f[2].toDouble()};
  }
  return out;
}

}  // namespace PassageTest
