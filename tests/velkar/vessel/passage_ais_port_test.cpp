// AIS on a port of its own: in GPS mode the main loop polls that port each
// tick, and the decoder's table fills with the targets of a real AIS log as
// it does when the same sentences are decoded directly.
#include <QFile>

#include "outside/communications/binding/communications_binding.h"
#include "passage_env.h"

namespace {

using namespace PassageTest;

class PassageAisPort : public PassageEnv {
 protected:
  void TearDown() override {
    StopProcess(aisPlayer);
    StopProcess(aisPair);
    PassageEnv::TearDown();
    Communications::ClearAis();
  }
  std::unique_ptr<QProcess> aisPair, aisPlayer;
};

// The targets the decoder keeps for the AIS sentences of `log`, decoded directly.
int DirectTargetCount(const std::string& log) {
  Communications::ClearAis();
  QFile file(QString::fromStdString(log));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith('!')) Communications::DecodeAIS(line.trimmed().toStdString());
  const int count = Communications::GetNoAisTargets();
  Communications::ClearAis();
  return count;
}

TEST_F(PassageAisPort, TheMainLoopPollsTheAisPortInGpsMode) {
  REQUIRE_SHARED_DATA();
  const std::string log = (TestSupport::SharedData() / "ais" / "sample.aivdm").string();
  const int expected = DirectTargetCount(log);
  ASSERT_GT(expected, 5);

  // Port 1 the GPS (silent here), port 2 the AIS receiver: a second pty pair.
  ASSERT_TRUE(MakePorts());
  const fs::path dir = MakeDir("ais");
  const fs::path receiver = dir / "C", feed = dir / "D";
  aisPair = std::make_unique<QProcess>();
  aisPair->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  aisPair->start("socat", {QString::fromStdString("pty,raw,echo=0,link=" + receiver.string()),
                           QString::fromStdString("pty,raw,echo=0,link=" + feed.string())});
  ASSERT_TRUE(aisPair->waitForStarted(5000));
  for (int i = 0; i < 100 && !(fs::exists(receiver) && fs::exists(feed)); ++i) QThread::msleep(50);
  ASSERT_TRUE(fs::exists(receiver) && fs::exists(feed));
  Platform::Serial::SetPortDevice(2, receiver.string());

  StartOnTheDemoChart([](Comm::CommSettings& c) {
    c.AISEnable = -1;
    c.AISUseFixora = false;
    c.AISPort = 2;
  });
  ASSERT_EQ(Communications::GetNoAisTargets(), 0);
  aisPlayer = std::make_unique<QProcess>();
  aisPlayer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  aisPlayer->start(QString(TEST_BINARY_DIR) + "/bin/nmeasim",
                   {"--log", QString::fromStdString(log), "--device", QString::fromStdString(feed.string()),
                    "--rate", "200"});
  ASSERT_TRUE(aisPlayer->waitForStarted(5000));
  RunFor(20000, [&] { return aisPlayer->state() == QProcess::NotRunning; });
  ASSERT_EQ(aisPlayer->state(), QProcess::NotRunning) << "the replay did not end";
  RunFor(1500, [&] { return Communications::GetNoAisTargets() == expected; });
  EXPECT_EQ(Communications::GetNoAisTargets(), expected);

  // Out of GPS mode the port is closed and no longer polled.
  Comm::StopGPSMode(true);
  EXPECT_EQ(Vessel::GetVesselMode(), 0);
}

}  // namespace
