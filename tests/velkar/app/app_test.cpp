// The program itself: its drawn pictures, its refusal to start without a
// display, and scripts/run --screenshot, whose picture must show the demo
// chart in the main window.
#include <gtest/gtest.h>

#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "testenv/test_env.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/app/resources.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"

namespace {

namespace fs = std::filesystem;

class AppTest : public TestSupport::TestEnv {};

TEST_F(AppTest, PicturesAndTextsAreDrawn) {
  for (int id : {102, 103, 104, 105}) {
    const QImage picture = AppResources::Picture(id).toImage();
    EXPECT_EQ(picture.size(), QSize(535, 340)) << id;
    // Not one flat colour: a drawn picture.
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 7)
      for (int x = 0; x < picture.width(); x += 7) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 50u) << id;
  }
  EXPECT_EQ(AppResources::Picture(106).size(), QSize(320, 200));
  // Saved beside the build for people to look at.
  AppResources::Picture(102).save(QString(TEST_BINARY_DIR) + "/velkar_splash.png");
  AppResources::Picture(106).save(QString(TEST_BINARY_DIR) + "/velkar_about.png");
  AppResources::ProgramIcon().pixmap(64, 64).save(QString(TEST_BINARY_DIR) + "/velkar_icon.png");
  EXPECT_TRUE(AppResources::Picture(101).isNull());
  EXPECT_FALSE(AppResources::ProgramIcon().pixmap(32, 32).isNull());
  EXPECT_NE(AppResources::DisclaimerText().find("Accept"), std::string::npos);

  // The licence window shows the text.
  AppResources::Install();
  QuorvelMain::FrmDisclaimer licence;
  EXPECT_TRUE(licence.TxtDisclaimer()->toPlainText().startsWith("LICENCE AND CONDITIONS OF USE"));
  licence.show();
  licence.grab().save(QString(TEST_BINARY_DIR) + "/velkar_licence.png");
  QuorvelMain::Reset();
}

TEST_F(AppTest, WithoutADisplayTheProgramAndTheScriptSaySo) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QString(TEST_BINARY_DIR) + "/bin/velkar", {});
  ASSERT_TRUE(program.waitForFinished(20000));
  EXPECT_NE(program.exitCode(), 0);
  EXPECT_TRUE(program.readAllStandardError().contains("no display"));

  QProcess script;
  script.setProcessEnvironment(env);
  script.start(QString(PROJECT_SOURCE_DIR) + "/scripts/run", {});
  ASSERT_TRUE(script.waitForFinished(20000));
  EXPECT_EQ(script.exitCode(), 1);
  EXPECT_TRUE(script.readAllStandardError().contains("no display"));
}

TEST_F(AppTest, ChartkitDemoRunsWithoutADisplay) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  const fs::path out = Home() / "demo";
  QProcess kit;
  kit.setProcessEnvironment(env);
  kit.start(QString(TEST_BINARY_DIR) + "/bin/chartkit", {"demo", QString::fromStdString(out.string())});
  ASSERT_TRUE(kit.waitForFinished(60000));
  EXPECT_EQ(kit.exitCode(), 0) << kit.readAllStandardError().toStdString();
  EXPECT_TRUE(fs::exists(out / "raschts/040/4000/4000.HDR"));
}

// The whole road a user without a display takes: scripts/run --screenshot
// under Xvfb. The picture holds the main window with the demo overview.
TEST_F(AppTest, ScreenshotShowsTheDemoChart) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) GTEST_SKIP() << "xvfb-run missing: run scripts/setup";
  const fs::path shot = Home() / "shot.png";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SUITE_RUN_SKIP_BUILD", "1");
  env.insert("BUILD_DIR", TEST_BINARY_DIR);
  env.remove("QT_QPA_PLATFORM");
  QProcess script;
  script.setProcessEnvironment(env);
  script.start(QString(PROJECT_SOURCE_DIR) + "/scripts/run",
               {"--screenshot", QString::fromStdString(shot.string())});
  ASSERT_TRUE(script.waitForFinished(110000));
  const QByteArray err = script.readAllStandardError();
  ASSERT_EQ(script.exitCode(), 0) << err.toStdString() << script.readAllStandardOutput().toStdString();
  ASSERT_TRUE(fs::exists(shot));

  const QImage picture = QImage(QString::fromStdString(shot.string())).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(picture.size(), QSize(1280, 800));
  // The demo overview, as the chart kit reads it, lies whole in the picture.
  const fs::path header = fs::path(TEST_BINARY_DIR) / "demo/data/raschts/040/4000/4000.HDR";
  const QImage overview = ChartKit::ReadChartPicture(header.string(), true).convertToFormat(QImage::Format_RGB32);
  ASSERT_LT(overview.width(), picture.width());
  ASSERT_LT(overview.height(), picture.height());
  std::vector<QPoint> samples;
  for (int y = 5; y < overview.height(); y += overview.height() / 9)
    for (int x = 5; x < overview.width(); x += overview.width() / 9) samples.emplace_back(x, y);
  auto same = [&](QPoint at, QPoint offset) {
    return (overview.pixel(at) & 0xffffff) == (picture.pixel(at + offset) & 0xffffff);
  };
  QPoint found(-1, -1);
  for (int oy = 0; oy + overview.height() <= picture.height() && found.x() < 0; ++oy)
    for (int ox = 0; ox + overview.width() <= picture.width(); ++ox) {
      bool all = true;
      for (const QPoint& p : samples)
        if (!same(p, QPoint(ox, oy))) {
          all = false;
          break;
        }
      if (all) {
        found = QPoint(ox, oy);
        break;
      }
    }
  ASSERT_GE(found.x(), 0) << "the demo chart is not in the picture";
  long equal = 0;
  for (int y = 0; y < overview.height(); ++y)
    for (int x = 0; x < overview.width(); ++x) equal += same(QPoint(x, y), found) ? 1 : 0;
  // The kit's picture keeps a blank margin that the engine leaves out.
  EXPECT_GT(equal, 0.85 * overview.width() * overview.height());
  // Below the caption bar and the toolbars the main window fills the screen;
  // the chart view, right of the data console, shows the overview from its
  // top left corner (a raster smaller than the picture is not stretched).
  EXPECT_GE(found.y(), 20);
  EXPECT_GT(found.x(), 100);
  EXPECT_LT(found.x(), 260);
}

// A program that stops without reading its ports: the players, stuck on full
// ptys (here fed as fast as they go), end with the script, which returns the
// program's status and leaves no player behind.
TEST_F(AppTest, ReplayEndsSoonAfterTheProgramStops) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) GTEST_SKIP() << "xvfb-run missing: run scripts/setup";
  const fs::path build = Home() / "standin-build";
  fs::create_directories(build / "bin");
  fs::create_directories(build / "demo");
  fs::create_directory_symlink(fs::path(TEST_BINARY_DIR) / "demo/data", build / "demo/data");
  auto script = [&](const char* name, const std::string& text) {
    const fs::path path = build / "bin" / name;
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms::owner_all);
  };
  script("velkar", "#!/bin/sh\nsleep 1\nexit 3\n");
  script("nmeasim", "#!/bin/sh\nexec '" + std::string(TEST_BINARY_DIR) + "/bin/nmeasim' \"$@\" --rate 100000\n");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SUITE_RUN_SKIP_BUILD", "1");
  env.insert("BUILD_DIR", QString::fromStdString(build.string()));
  env.remove("QT_QPA_PLATFORM");
  QProcess run;
  run.setProcessEnvironment(env);
  run.start(QString(PROJECT_SOURCE_DIR) + "/scripts/run",
            {"--screenshot", QString::fromStdString((Home() / "shot.png").string()), "--replay", "30"});
  const bool ended = run.waitForFinished(30000);
  // Whatever still runs from the stand-in's folder (the players' logs lie there).
  auto strays = [&] {
    std::vector<int> pids;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream in(entry.path() / "cmdline", std::ios::binary);
      const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (cmdline.find(build.string()) != std::string::npos && cmdline.find("nmeasim") != std::string::npos)
        pids.push_back(std::stoi(name));
    }
    return pids;
  };
  const std::vector<int> left = strays();
  if (!ended) run.kill();
  for (int pid : left) ::kill(pid, SIGKILL);  // the test's own players, by id
  ASSERT_TRUE(ended) << "the script waits for its players";
  EXPECT_EQ(run.exitCode(), 3) << run.readAllStandardError().toStdString();
  EXPECT_TRUE(left.empty()) << "a player outlived the script";
}

// scripts/run --screenshot with a replay: the demo passage plays into the GPS
// port and the picture is taken N seconds after the chart is shown. Two
// pictures 20 s apart show the vessel at two places.
TEST_F(AppTest, ScreenshotsOfAReplayShowTheVesselMoving) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) GTEST_SKIP() << "xvfb-run missing: run scripts/setup";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SUITE_RUN_SKIP_BUILD", "1");
  env.insert("BUILD_DIR", TEST_BINARY_DIR);
  env.remove("QT_QPA_PLATFORM");
  auto shoot = [&](const char* name, int seconds) {
    const fs::path shot = Home() / name;
    QProcess script;
    script.setProcessEnvironment(env);
    script.start(QString(PROJECT_SOURCE_DIR) + "/scripts/run",
                 {"--screenshot", QString::fromStdString(shot.string()), "--replay", QString::number(seconds)});
    EXPECT_TRUE(script.waitForFinished(150000));
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    return QImage(QString::fromStdString(shot.string())).convertToFormat(QImage::Format_RGB32);
  };
  const QImage early = shoot("replay-early.png", 2);
  const QImage late = shoot("replay-late.png", 22);
  ASSERT_EQ(early.size(), QSize(1280, 800));
  ASSERT_EQ(late.size(), QSize(1280, 800));
  early.save(QString(TEST_BINARY_DIR) + "/velkar_replay_early.png");
  late.save(QString(TEST_BINARY_DIR) + "/velkar_replay_late.png");
  // The chart area (below the caption, above the status line) and the status
  // line with the fix time.
  long chartDiffers = 0, statusDiffers = 0;
  for (int y = 24; y < 800; ++y)
    for (int x = 0; x < 1280; ++x)
      if (early.pixel(x, y) != late.pixel(x, y)) ++(y < 770 ? chartDiffers : statusDiffers);
  EXPECT_GT(statusDiffers, 0) << "the fix time did not move on";
  // The boat has moved on the chart between the two pictures.
  EXPECT_GT(chartDiffers, 20) << "the boat is at the same place in both pictures";
}

}  // namespace
