// The program started as its main() starts it, on settings alone: GPS mode
// at start-up, the demo passage played into the GPS port and the demo
// traffic into the AIS port (each a pty of nmeasim's). Nothing but the start-up
// decides what the chart shows: the ships are drawn where gpsdecode puts them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "outside/communications/binding/communications_binding.h"
#include "testenv/test_env.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/app/app_install.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"
#include "velkar/ports/comm.h"
#include "velkar/targets/ais_targets.h"
#include "velkar/targets/arpa_targets.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/vessel/vessel.h"

namespace {

namespace fs = std::filesystem;
namespace Setting = Registry::Setting;

// One ship as gpsdecode reads the traffic log: its positions in order.
struct Track {
  int type = 0;
  std::vector<Targets::AisTargetRecord> fixes;
};

std::map<int, Track> DecodeWithGpsdecode(const std::string& log) {
  std::map<int, Track> ships;
  QProcess decode;
  decode.setStandardInputFile(QString::fromStdString(log));
  decode.start("gpsdecode", {"-j"});
  if (!decode.waitForFinished(20000) || decode.exitCode() != 0) return ships;
  for (const QByteArray& text : decode.readAllStandardOutput().split('\n')) {
    const QJsonObject m = QJsonDocument::fromJson(text).object();
    const int type = m["type"].toInt();
    if (type != 1 && type != 18) continue;
    Track& t = ships[m["mmsi"].toInt()];
    t.type = type;
    Targets::AisTargetRecord r;
    r.Latitude = m["lat"].toDouble();
    r.Longitude = m["lon"].toDouble();
    t.fixes.push_back(r);
  }
  return ships;
}

class StartedProgramTraffic : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    if (QStandardPaths::findExecutable("gpsdecode").isEmpty()) GTEST_SKIP() << "gpsdecode is not installed";
    // The magnetic model files the build makes beside the program.
    qputenv("SUITE_PROGRAM_DIR", QByteArray(TEST_BINARY_DIR) + "/bin");
    started = true;
  }
  void TearDown() override {
    if (started) {
      MainLoop::EnableTimer(false);
      if (Vessel::GetVesselMode() != 0) Comm::StopGPSMode(true);
      for (auto& p : players) Stop(p);
      QuorvelMain::Reset();
      Targets::ResetAis();
      Targets::ResetArpa();
      Vessel::Reset();
      Comm::Reset();
      MainModules::Reset();
      Chart::Reset();
      Chart::ResetChartView();
      ChartCat::Reset();
      Registry::Reset();
      Globals::Reset();
      Communications::ClearAis();
    }
    TestEnv::TearDown();
  }
  // Ends a player we started, by its own id.
  static void Stop(std::unique_ptr<QProcess>& p) {
    if (p && p->state() != QProcess::NotRunning) {
      ::kill(static_cast<pid_t>(p->processId()), SIGTERM);
      if (!p->waitForFinished(3000)) {
        p->kill();
        p->waitForFinished(3000);
      }
    }
    p.reset();
  }
  // nmeasim plays `log` into a pty of its own that it maps to `port`.
  void Play(const std::string& log, int port, int rate) {
    auto p = std::make_unique<QProcess>();
    p->start(QString(TEST_BINARY_DIR) + "/bin/nmeasim",
             {"--log", QString::fromStdString(log), "--pty", "--map-port", QString::number(port), "--rate",
              QString::number(rate)});
    ASSERT_TRUE(p->waitForReadyRead(5000)) << "nmeasim gave no device";
    players.push_back(std::move(p));
  }
  static void RunFor(int ms, const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !done()) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
  }

  bool started = false;
  std::vector<std::unique_ptr<QProcess>> players;
};

bool Near(const QImage& image, const ChartPixelPoint& at, int radius, const std::function<bool(QRgb)>& colour) {
  for (int y = at.y - radius; y <= at.y + radius; ++y)
    for (int x = at.x - radius; x <= at.x + radius; ++x)
      if (image.rect().contains(x, y) && colour(image.pixel(x, y))) return true;
  return false;
}

TEST_F(StartedProgramTraffic, AisShipsAppearWhereGpsdecodePutsThem) {
  const fs::path charts = MakeDir("charts");
  const ChartKit::DemoResult demo = ChartKit::WriteDemo(charts.string());
  const std::map<int, Track> ships = DecodeWithGpsdecode(demo.aisLog);
  ASSERT_EQ(ships.size(), 4u);

  // The settings a user would leave: the demo chart folder, GPS at start-up,
  // AIS on port 2 without names on the chart.
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Registry::WriteSetting(Setting::MainDataPath, charts.string() + "/");
  Registry::WriteSetting(Setting::MainInstall, "1");
  Registry::WriteSetting(Setting::AutoStartupGPS, "2");
  Registry::WriteSetting(Setting::AISEnable, "-1");
  Registry::WriteSetting(Setting::AISUseFixora, "False");
  Registry::WriteSetting(Setting::AISPort, "2");
  Registry::WriteSetting(Setting::WindowState, "0");
  Play(demo.nmeaLog, 1, 30);
  Play(demo.aisLog, 2, 6);

  // What main() installs, then the start-up sequence; the licence is accepted.
  AppInstall::InstallModules();
  QuorvelMain::S().Features.Edition = 1;
  QuorvelMain::S().Ui.Wait = [](int) {};
  Prompter().QueueForm([](QDialog* dialog) {
    if (auto* licence = qobject_cast<QuorvelMain::FrmDisclaimer*>(dialog)) licence->ComAccept()->click();
    return dialog->result();
  });
  // At the first fix the user opens the chart offered for the position.
  Prompter().QueueForm([](QDialog* dialog) {
    if (auto* open = dialog->findChild<QPushButton*>("ComOpen")) open->click();
    return dialog->result();
  });
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  FrmMain* window = QuorvelMain::S().MainWindow;
  ASSERT_NE(window, nullptr);
  RunFor(20000, [] { return !Chart::IsNoChart() && Communications::GetNoAisTargets() >= 4; });
  ASSERT_FALSE(Chart::IsNoChart()) << "no chart after the first fix";
  ASSERT_GE(Communications::GetNoAisTargets(), 4);
  // A few more vessel updates and redraws with every ship in the table.
  RunFor(3000, [] { return false; });

  // Each ship is drawn at one of the positions it sent: yellow with a heading
  // (class A), cyan with a course alone (class B).
  const QImage picture = window->PicMain()->Image().convertToFormat(QImage::Format_RGB32);
  picture.save(QString(TEST_BINARY_DIR) + "/velkar_started_traffic.png");
  auto yellow = [](QRgb c) { return qRed(c) > 220 && qGreen(c) > 220 && qBlue(c) < 60; };
  auto cyan = [](QRgb c) { return qRed(c) < 60 && qGreen(c) > 220 && qBlue(c) > 220; };
  int seen = 0;
  for (const auto& [mmsi, track] : ships) {
    SCOPED_TRACE(mmsi);
    bool inView = false, drawn = false;
    // The first minutes of the log cover what has been played so far.
    for (std::size_t i = 0; i < std::min<std::size_t>(track.fixes.size(), 60); ++i) {
      const PositionRecord placed = Targets::PlaceAisTarget(track.fixes[i]);
      if (!placed.inside.at(0)) continue;
      const ChartPixelPoint at = GenFuncs::ChartPixelToScreen(placed.pixels.at(0));
      if (!picture.rect().adjusted(8, 8, -8, -8).contains(at.x, at.y)) continue;
      inView = true;
      drawn = drawn || Near(picture, at, 2, track.type == 1 ? std::function<bool(QRgb)>(yellow) : cyan);
    }
    if (!inView) continue;
    ++seen;
    EXPECT_TRUE(drawn) << "no target symbol where gpsdecode puts the ship";
  }
  EXPECT_GE(seen, 3) << "the ships about the passage's start are in view";
}

}  // namespace
