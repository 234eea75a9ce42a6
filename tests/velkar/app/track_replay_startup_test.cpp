// The own vessel's track in the started program from a real receiver: a
// powerboat's log (gpsd's Humminbird capture from the shared data) replayed
// through a socat pty into the GPS port, GPS mode switched on from the
// Vessel menu and track recording on. The track is drawn over a chart of the
// river (a picture is saved in the build folder), and the .trk saved at the
// exit holds only positions that are fixes of the log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QThread>
#include <QTimeZone>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "outside/communications/binding/communications_binding.h"
#include "platform/fs.h"
#include "platform/serial.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "oravel/draw_target.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/logbook/logs.h"
#include "velkar/logbook/tracks.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/ports/comm.h"
#include "velkar/vessel/vessel.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;
namespace Setting = Registry::Setting;

// Degrees and minutes as the sentence gives them ("4426.1130", "N") to
// seconds of arc, south and west negative.
double Seconds(const std::string& value, const std::string& hemisphere) {
  const double v = std::stod(value);
  const double degrees = std::floor(v / 100);
  const double seconds = (degrees * 60 + (v - degrees * 100)) * 60;
  return hemisphere == "S" || hemisphere == "W" ? -seconds : seconds;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out(1);
  for (const char c : line.substr(0, line.find('*'))) {
    if (c == ',')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

struct Fix {
  double lat, lon;
};

class TrackReplayStartup : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    // The magnetic model files the build makes beside the program (the
    // vessel takes its variation at each new track segment).
    qputenv("SUITE_PROGRAM_DIR", QByteArray(TEST_BINARY_DIR) + "/bin");
  }
  void TearDown() override {
    Communications::CloseComPort(5);
    pair.reset();
    Logs::Reset();
    Tracks::Reset();
    Comm::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  // A one-plan chart 4100 of the river, 3000 pixels to the mile, centred on
  // the boat's run.
  void WriteRiverChart(const fs::path& root) {
    ChartKit::ChartDescription c = ChartKit::SampleChart("4100", 1024, 1024, {"Connecticut River"}, 3000);
    ChartKit::ZoneDescription& zone = c.plans[0].zones[0];
    zone.projection.reference = {44 + 26.1175 / 60, -(71 + 40.528 / 60)};
    zone.border.clear();
    for (const QPointF corner : {QPointF(0, 0), QPointF(1023, 0), QPointF(1023, 1023), QPointF(0, 1023)})
      zone.border.push_back(zone.projection.ToLatLon(corner));
    zone.checkPoints.clear();
    const ChartKit::WrittenChart written = ChartKit::WriteChart(c, root.string());
    ChartKit::WriteCdMarker(written.folder, "ReadMe.CDV", "RC1", c.fileIssueDate, "HCRF_A");
    ChartKit::WriteCatalogue({{c, written}}, root.string());
    // The chart library's list of installed charts.
    WriteFile("charts/Dat/charts.dat", "\"GB\",\"4100    \",\"Connecticut River\",\"1:25000\",-1\r\n");
  }

  std::unique_ptr<TestSupport::PtyPair> pair;
};

TEST_F(TrackReplayStartup, AReceiversLogReplayedOverThePortIsRecordedDrawnAndSaved) {
  const fs::path log = TestSupport::SharedData() / "nmea" / "humminbird-M37.log";
  if (TestSupport::SharedData().empty() || !fs::exists(log)) GTEST_SKIP() << "no shared data";
  if (!TestSupport::HaveSocat()) GTEST_SKIP() << "no socat";
  pair = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
  if (!pair->Ready()) GTEST_SKIP() << "no socat pty pair";
  Platform::Serial::SetPortDevice(5, pair->Device());

  // The log's sentences, one send a second: each position sentence starts
  // a new second. Every GGA, GLL and RMC position is a fix.
  std::vector<std::string> seconds(1);
  std::vector<Fix> fixes;
  for (const QString& text : QString::fromStdString(Platform::Fs::ReadAll(log)).split('\n')) {
    const std::string line = text.trimmed().toStdString();
    if (line.empty() || line[0] != '$') continue;
    const std::vector<std::string> f = Fields(line);
    const std::string type = f[0].substr(3);
    const int at = type == "GGA" ? 2 : type == "GLL" ? 1 : type == "RMC" ? 3 : 0;
    if (at != 0 && f.size() > static_cast<std::size_t>(at + 3) && !f[at].empty()) {
      fixes.push_back({Seconds(f[at], f[at + 1]), Seconds(f[at + 2], f[at + 3])});
      if (!seconds.back().empty()) seconds.emplace_back();
    }
    seconds.back() += line + "\r\n";
  }
  ASSERT_EQ(fixes.size(), 33U);  // 17 RMC, 8 GGA, 8 GLL

  Clock().Set(QDateTime(QDate(2026, 3, 14), QTime(10, 0), QTimeZone::utc()));
  const fs::path charts = MakeDir("charts"), user = MakeDir("user");
  WriteRiverChart(charts);
  StartedProgram::WriteDemoChartSettings(charts, user);
  // The river chart at start-up, the GPS on port 5; a track point every
  // 0.001 mile run (the boat makes 5 knots), drawn light red and 4 wide.
  const std::pair<Registry::SettingIndex, const char*> settings[] = {
      {Setting::LastChartNumber, "4100"},      {Setting::Fixora, " 5"},
      {Setting::VesselTrackMode, "True"},      {Setting::VesselTrackDisplay, "True"},
      {Setting::VesselTrackTimeMode, "False"}, {Setting::VesselTrackCourseMode, "False"},
      {Setting::VesselTrackDistanceMode, "True"}, {Setting::VesselTrackDistance, "0.001"},
      {Setting::VesselTrackColour, "12"},      {Setting::VesselTrackLineStyle, "5"}};
  for (const auto& [setting, value] : settings) Registry::WriteSetting(setting, value);
  StartedProgram::InstallAndAcceptDisclaimer(Prompter());
  Prompter().QueueMsgBox(Mb::No);  // not connecting at start-up
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  QApplication::processEvents();
  ASSERT_EQ(Chart::GetChartNumber(), "4100");
  MainLoop::EnableTimer(false);

  // GPS mode from the Vessel menu; then the log, a second of it a tick.
  Prompter().QueueMsgBox(Mb::OK);
  ASSERT_TRUE(StartedProgram::ClickMenu("MVesselMain", "MGPS", 0));
  for (const std::string& second : seconds) {
    pair->PeerWrite(second);
    QThread::msleep(20);  // the bytes cross the pty before the tick polls the port
    QApplication::processEvents();
    Clock().AdvanceSeconds(1);
    MainLoop::MainTimerTick();
  }
  ASSERT_EQ(Vessel::GetVesselMode(), Vessel::kGps);
  const std::vector<Tracks::TrackSegment> store = Tracks::S().TrackStore;
  ASSERT_FALSE(store.empty());
  std::size_t points = 0;
  for (const auto& segment : store) points += segment.size();
  EXPECT_GT(points, seconds.size() / 2);

  // Drawn: the track's colour lies along the line between its first and
  // its last recorded points on the chart picture.
  ChartDisplay::RedrawChartView();
  const QImage& picture = *static_cast<QImage*>(ChartViewServices::PictureDc()->device);
  picture.save(QString(TEST_BINARY_DIR) + "/started_track_replay.png");  // for people to look at
  const PositionRecord& first = store.front().front();
  const PositionRecord& last = store.back().back();
  ASSERT_FALSE(first.pixels.empty());
  ASSERT_FALSE(last.pixels.empty());
  const ChartPixelPoint a = GenFuncs::ChartPixelToScreen(first.pixels[0]);
  const ChartPixelPoint b = GenFuncs::ChartPixelToScreen(last.pixels[0]);
  int red = 0, looked = 0;
  for (int k = 1; k < 10; ++k) {
    const int x = a.x + (b.x - a.x) * k / 10, y = a.y + (b.y - a.y) * k / 10;
    if (!picture.rect().contains(x, y)) continue;
    ++looked;
    bool found = false;
    for (int dx = -4; dx <= 4 && !found; ++dx)
      for (int dy = -4; dy <= 4 && !found; ++dy)
        found = picture.valid(x + dx, y + dy) && picture.pixel(x + dx, y + dy) == qRgb(255, 0, 0);
    red += found ? 1 : 0;
  }
  ASSERT_GT(looked, 5) << "the track lies off the chart picture";
  EXPECT_EQ(red, looked);

  // The exit saves today's log and its track, with the point the vessel
  // adds as it goes off line: every position is a fix.
  QuorvelMain::S().Ui.EndProcess = [] {};
  QuorvelMain::S().MainWindow->close();
  ASSERT_TRUE(QuorvelMain::S().Ended);
  const std::vector<Tracks::TrackSegment> saved =
      Tracks::ReadTrackBytes(Platform::Fs::ReadAll(user / "Tracks" / "20260314.trk"));
  std::size_t savedPoints = 0;
  for (const auto& segment : saved)
    for (const PositionRecord& p : segment) {
      ++savedPoints;
      bool isFix = false;
      for (const Fix& f : fixes) isFix = isFix || (std::fabs(p.wgs84.lat - f.lat) < 1e-6 && std::fabs(p.wgs84.lon - f.lon) < 1e-6);
      EXPECT_TRUE(isFix) << p.wgs84.lat << "," << p.wgs84.lon;
    }
  EXPECT_EQ(savedPoints, points + 1);
  for (const auto& r : Prompter().Records()) EXPECT_EQ(r.text.find("Error"), std::string::npos) << r.text;
}

}  // namespace
