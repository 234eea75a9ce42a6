// The alarm relay library: the built libonewire.so driven by a plain C
// caller through dlopen/dlsym on its null and record relays (the record file
// shared by two processes) and on a socat pty as its DTR line; the DTR relay's
// modem-line calls through a recording seam; the program's binding of a
// library that is not there.
#include <QCoreApplication>
#include <QProcess>
#include <filesystem>
#include <string>
#include <sys/ioctl.h>
#include <vector>

#include "outside/onewire/binding/onewire_binding.h"
#include "outside/onewire/relay.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"

namespace {

namespace fs = std::filesystem;

class OneWireTest : public TestSupport::TestEnv {
 protected:
  static void SetBackend(const std::string& value) {
    Platform::Registry::WriteString(OneWire::kSettingPath, OneWire::kSettingKey, value);
  }
  // Runs the C caller on the built library; its printed results, one a call.
  static std::vector<std::string> Probe(const std::vector<std::string>& calls) {
    const QString bin = QCoreApplication::applicationDirPath();
    QStringList args{bin + "/libonewire.so"};
    for (const auto& c : calls) args << QString::fromStdString(c);
    QProcess p;
    p.start(bin + "/onewire_probe", args);
    EXPECT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<std::string> out;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
      if (!line.isEmpty()) out.push_back(line.toStdString());
    return out;
  }
};

TEST_F(OneWireTest, TheNullRelayIsTheDefaultAndRemembersTheSwitch) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Probe({"status", "on", "status", "on", "off", "status"}), (V{"0", "0", "1", "0", "0", "0"}));
  SetBackend("null");
  EXPECT_EQ(Probe({"on", "status"}), (V{"0", "1"}));
  // A value that names no relay: unusable, never a crash.
  SetBackend("bell:/dev/null");
  EXPECT_EQ(Probe({"status", "on", "off"}), (V{"-1", "1", "1"}));
}

TEST_F(OneWireTest, TheRecordRelayAppendsEachCallAndSharesItsStateWithOtherProcesses) {
  using V = std::vector<std::string>;
  const fs::path file = Home() / "relay.txt";
  SetBackend("record:" + file.string());
  EXPECT_EQ(Probe({"status", "on", "status"}), (V{"0", "0", "1"}));
  // A second process sees the relay on and switches it off.
  EXPECT_EQ(Probe({"status", "off", "status"}), (V{"1", "0", "0"}));
  EXPECT_EQ(Platform::Fs::ReadAll(file), "STATUS 0\nON\nSTATUS 1\nSTATUS 1\nOFF\nSTATUS 0\n");
  // A file that cannot be written: unusable and failing switches.
  SetBackend("record:" + (Home() / "missing" / "relay.txt").string());
  EXPECT_EQ(Probe({"status", "on", "off"}), (V{"-1", "1", "1"}));
}

TEST_F(OneWireTest, AnUnusableDtrLineIsAStatusAndAFailedSwitch) {
  using V = std::vector<std::string>;
  // A pty refuses the modem-line requests.
  if (TestSupport::HaveSocat()) {
    TestSupport::PtyPair pty(Home());
    ASSERT_TRUE(pty.Ready());
    SetBackend("dtr:" + pty.Device());
    EXPECT_EQ(Probe({"status", "on", "off", "status"}), (V{"-1", "1", "1", "-1"}));
  }
  SetBackend("dtr:" + (Home() / "ttyUSB9").string());
  EXPECT_EQ(Probe({"status", "on"}), (V{"-1", "1"}));
}

// Records the modem-line calls; a serial line whose DTR it keeps.
class RecordingLines : public OneWire::ModemLines {
 public:
  int Open(const std::string& device) override {
    calls.push_back("open " + device);
    return openFails ? -1 : 7;
  }
  bool Get(int fd, int& bits) override {
    calls.push_back("get " + std::to_string(fd));
    bits = (dtr ? TIOCM_DTR : 0) | TIOCM_CTS;
    return !requestsFail;
  }
  bool SetDtr(int fd, bool on) override {
    calls.push_back(std::string(on ? "raise " : "drop ") + std::to_string(fd));
    if (requestsFail) return false;
    dtr = on;
    return true;
  }
  void Close(int fd) override { calls.push_back("close " + std::to_string(fd)); }
  std::vector<std::string> calls;
  bool dtr = false, openFails = false, requestsFail = false;
};

TEST(OneWireDtr, RaisesAndDropsDtrOnOneOpenLineAndOpensItAgainAfterAFailure) {
  using V = std::vector<std::string>;
  auto lines = std::make_shared<RecordingLines>();
  auto relay = OneWire::MakeRelay("dtr:/dev/ttyS3", lines);
  EXPECT_EQ(relay->Status(), 0);
  EXPECT_EQ(relay->TurnOn(), 0);
  EXPECT_EQ(relay->Status(), 1);
  EXPECT_EQ(relay->TurnOff(), 0);
  EXPECT_EQ(relay->Status(), 0);
  EXPECT_EQ(lines->calls, (V{"open /dev/ttyS3", "get 7", "raise 7", "get 7", "drop 7", "get 7"}));

  // The adapter goes away: the line is closed and the next call opens it again.
  lines->calls.clear();
  lines->requestsFail = true;
  EXPECT_EQ(relay->TurnOn(), 1);
  EXPECT_EQ(relay->Status(), -1);
  lines->requestsFail = false;
  lines->openFails = true;
  EXPECT_EQ(relay->Status(), -1);
  lines->openFails = false;
  EXPECT_EQ(relay->TurnOn(), 0);
  EXPECT_EQ(relay->Status(), 1);
  EXPECT_EQ(lines->calls, (V{"raise 7", "close 7", "open /dev/ttyS3", "get 7", "close 7", "open /dev/ttyS3",
                             "open /dev/ttyS3", "raise 7", "get 7"}));
  relay.reset();
  EXPECT_EQ(lines->calls.back(), "close 7");
}

TEST(OneWireBinding, ALibraryThatIsNotThereIsError48AtTheCall) {
  auto relay = OneWire::MakeLibraryRelay("libonewire-not-installed.so");
  for (int i = 0; i < 2; ++i) {
    try {
      relay->GetSwitchStatus();
      ADD_FAILURE() << "no error";
    } catch (const Platform::VbError& e) {
      EXPECT_EQ(e.number, 48);
    }
  }
}

}  // namespace
