// The alarm sound: the tone file as sox reads it, the player seam, and the
// fall-back to the bell with a single report when the sound cannot be played,
// also on the real audio layer with no sound server.
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <regex>

#include "platform/beep.h"
#include "platform/fs.h"
#include "tests/testenv/test_env.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Records what it was asked to play and answers as told.
class ScriptedPlayer : public SoundPlayer {
 public:
  bool Play(const fs::path& wav, std::string& why) override {
    played.push_back(wav);
    if (!fail) return true;
    why = "the test player refuses";
    return false;
  }
  std::vector<fs::path> played;
  bool fail = false;
};

class BeepTest : public TestSupport::TestEnv {
 protected:
  // A sound beep on `player` whose bell and report are counted here.
  SoundBeep MakeBeep(std::shared_ptr<SoundPlayer> player) {
    return SoundBeep(
        std::move(player), [this] { ++bells; }, [this](const std::string& text) { reports.push_back(text); });
  }
  int bells = 0;
  std::vector<std::string> reports;
};

// Runs a sox tool; "" when it is missing or failed.
std::string Sox(const QString& program, const QStringList& args) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, args);
  if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return {};
  return process.readAllStandardOutput().toStdString();
}

double StatField(const std::string& stat, const char* name) {
  std::smatch m;
  if (!std::regex_search(stat, m, std::regex(std::string(name) + ":\\s+(-?[\\d.]+)"))) return -1;
  return std::stod(m[1]);
}

TEST_F(BeepTest, PlaysTheToneFileAndWritesItAgainWhenItWentAway) {
  auto player = std::make_shared<ScriptedPlayer>();
  SoundBeep beep = MakeBeep(player);
  beep.Beep();
  fs::remove(AlarmToneFile());
  beep.Beep();
  ASSERT_EQ(player->played.size(), 2U);
  EXPECT_EQ(player->played[0], Home() / "run" / "marine-suite-alarm.wav");
  EXPECT_EQ(player->played[1], player->played[0]);
  EXPECT_EQ(Fs::ReadAll(AlarmToneFile()), AlarmToneWav());
  EXPECT_EQ(bells, 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(BeepTest, SoxReadsTheToneAsAQuarterSecondOfOneKilohertz) {
  if (QStandardPaths::findExecutable("sox").isEmpty()) GTEST_SKIP() << "sox is not installed";
  const fs::path wav = WriteFile("tone.wav", AlarmToneWav());
  const QString file = QString::fromStdString(wav.string());
  EXPECT_EQ(Sox("soxi", {"-r", file}), "22050\n");
  EXPECT_EQ(Sox("soxi", {"-c", file}), "1\n");
  EXPECT_EQ(Sox("soxi", {"-b", file}), "16\n");
  EXPECT_EQ(Sox("soxi", {"-e", file}), "Signed Integer PCM\n");
  const std::string stat = Sox("sox", {file, "-n", "stat"});
  ASSERT_FALSE(stat.empty());
  EXPECT_NEAR(StatField(stat, "Length \\(seconds\\)"), 0.25, 1e-4);
  EXPECT_NEAR(StatField(stat, "Rough   frequency"), 1000, 20);
  EXPECT_NEAR(StatField(stat, "Maximum amplitude"), 0.5, 0.01);
}

TEST_F(BeepTest, AFailingSoundRingsTheBellEveryTimeAndIsReportedOncePerRun) {
  auto player = std::make_shared<ScriptedPlayer>();
  player->fail = true;
  SoundBeep beep = MakeBeep(player);
  for (int i = 0; i < 3; ++i) beep.Beep();
  EXPECT_EQ(bells, 3);
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_EQ(reports[0], "the test player refuses");
  // Once the sound works again a new failure is news.
  player->fail = false;
  beep.Beep();
  player->fail = true;
  beep.Beep();
  beep.Beep();
  EXPECT_EQ(bells, 5);
  EXPECT_EQ(reports.size(), 2U);
}

TEST_F(BeepTest, ATonefileThatCannotBeWrittenRingsTheBell) {
  setenv("XDG_RUNTIME_DIR", (Home() / "gone" / "run").c_str(), 1);
  auto player = std::make_shared<ScriptedPlayer>();
  SoundBeep beep = MakeBeep(player);
  beep.Beep();
  beep.Beep();
  EXPECT_TRUE(player->played.empty());
  EXPECT_EQ(bells, 2);
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_NE(reports[0].find("the tone file cannot be written"), std::string::npos) << reports[0];
}

// The real audio layer with no sound server to reach: nothing crashes, the
// bell stands in and the reason is reported once; the program's own beep
// goes the same way.
TEST_F(BeepTest, WithoutASoundServerTheAudioOutputFailsSoft) {
  qputenv("PULSE_SERVER", "unix:/nonexistent/marine-suite-test/native");
  SoundBeep beep = MakeBeep(MakeAudioOutputPlayer());
  for (int i = 0; i < 3; ++i) beep.Beep();
  EXPECT_EQ(bells, 3);
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_EQ(reports[0], "there is no audio output");
  SetBeepSink(nullptr);
  Platform::Beep();
  Platform::Beep();
}

}  // namespace
