// The tide program as a user starts it: its usage and its word without a
// display, the same start with or without "/NOSPLASH", and its picture under
// Xvfb through scripts/run.
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <filesystem>

#include "marivex_test_support.h"
#include "tide/engine/np159.h"
#include "tools/tidekit/tidekit.h"

namespace fs = std::filesystem;

namespace {

// Adds the current year's tide files to the kYear files from the base fixture, since the started
// program does not see the test's manual clock.
class MarivexProgramTest : public MarivexTest {
 protected:
  void SetUp() override {
    MarivexTest::SetUp();
    // The program runs on the real clock: this year's files too.
    std::string error;
    ASSERT_TRUE(TideKit::WriteYear(GetTideDataPath(), QDate::currentDate().year(), &error)) << error;
  }
};

TEST_F(MarivexProgramTest, HelpAndNoDisplayNeedNoWindow) {
#if !defined(MARIVEX_PATH)
  GTEST_SKIP() << "the program is not built";
#else
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // QT_QPA_PLATFORM goes too, because a value such as "offscreen" would let Qt start without a
  // display and the "no display" case would not fail.
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(var);
  struct Case {
    QStringList args;
    bool fails;
    const char* said;  // the start of what it prints (usage on standard output, else standard error)
  } cases[] = {{{"--help"}, false, "usage: marivex"}, {{"/NOSPLASH"}, true, "marivex: no display"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(" ").toStdString());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(MARIVEX_PATH, c.args);
    // False both when the program cannot start and when it runs past 30 seconds, so the checks
    // below see a finished process.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode() != 0, c.fails);
    EXPECT_TRUE((c.fails ? p.readAllStandardError() : p.readAllStandardOutput()).startsWith(c.said));
  }
#endif
}

TEST_F(MarivexProgramTest, NoSplashStartsTheProgramAsWithoutIt) {
#if !defined(MARIVEX_PATH)
  GTEST_SKIP() << "the program is not built";
#else
  for (const QStringList& args : {QStringList{}, QStringList{"/NOSPLASH"}}) {
    SCOPED_TRACE(args.join(" ").toStdString());
    // The argument count names the picture, shot0.png without arguments and shot1.png with
    // "/NOSPLASH", so the second run cannot pass on the first one's picture.
    const fs::path shot = Home() / ("shot" + std::to_string(args.size()) + ".png");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("MARIVEX_SCREENSHOT", QString::fromStdString(shot.string()));
    p.setProcessEnvironment(env);
    // Merged channels let the failure message below show standard error as well.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(MARIVEX_PATH, args);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    // A missing or unreadable picture loads as a null image of 0 by 0 pixels, which counts 0 and
    // fails here.
    EXPECT_GT(CurvePixels(QImage(QString::fromStdString(shot.string()))), 200);
  }
#endif
}

TEST_F(MarivexProgramTest, ScriptsRunSavesAPictureOfTheMainWindowWithItsCurve) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) GTEST_SKIP() << "xvfb-run missing: run scripts/setup";
  const fs::path shot = Home() / "marivex.png";
  const TestSupport::ScriptResult run = TestSupport::RunProjectScript(
      std::string(TEST_SOURCE_DIR) + "/../../scripts/run", TEST_BINARY_DIR, {"marivex", "--screenshot", shot.string()},
      60000);
  // The exit code means something only once the script has ended, so this comes first; the limit
  // above is 60 seconds.
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const QImage image(QString::fromStdString(shot.string()));
  // Tells an unreadable picture apart from one that loads but lacks the curve.
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(CurvePixels(image), 500);
}

}  // namespace
