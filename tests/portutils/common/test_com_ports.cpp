#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../fake_com_ports.h"
#include "platform/serial.h"
#include "portutils/common/com_ports.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"

namespace {

using TestSupport::FakeComPortLayer;

class ComPorts : public TestSupport::TestEnv {};

TEST_F(ComPorts, EnumerationTakesTheNumberAfterCom) {
  struct Case {
    std::vector<std::string> names;
    std::vector<int> ports;
  };
  const Case cases[] = {
      {{"COM3", "COM1", "COM12"}, {3, 1, 12}},  // the order of the names
      {{"com7", "Com2"}, {7, 2}},               // any case
      {{"COMx", "COM4"}, {0, 4}},               // letters: port 0
      {{"COM", "LPT1", "AUX", "COM5x"}, {5}},   // "COM" alone and other devices do not count
      {{}, {}},
  };
  auto layer = std::make_shared<FakeComPortLayer>();
  TestSupport::FakeComPortsInstalled installed(layer);
  for (const Case& c : cases) {
    layer->names = c.names;
    std::vector<int> ports = {99};  // emptied first
    PortUtils::EnumerateComPorts(ports);
    EXPECT_EQ(ports, c.ports) << ::testing::PrintToString(c.names);
  }
}

TEST_F(ComPorts, ModeTexts) {
  auto settings = PortUtils::ParseModeText("38400,e,7,2");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->baudRate, 38400);
  EXPECT_EQ(settings->parity, 'E');
  EXPECT_EQ(settings->dataBits, 7);
  EXPECT_EQ(settings->stopBits, 2);
  EXPECT_EQ(PortUtils::MakeModeText(*settings), "38400,E,7,2");
  for (const char* bad : {"", "4800", "4800,N,8", "4800,X,8,1", "4800,N,9,1", "4800,N,4,1", "4800,N,8,3",
                          "-1,N,8,1", "4800,NN,8,1", "4800,N,8,1,1", "48x0,N,8,1"})
    EXPECT_FALSE(PortUtils::ParseModeText(bad)) << bad;
}

// The system layer on a real tty: a mapped pty is listed as its COM number,
// opens with the mode text's settings (as stty reads them back) and reads
// what the peer sends.
TEST_F(ComPorts, SystemLayerOnAPty) {
  if (!TestSupport::HaveSocat()) GTEST_SKIP() << "no socat";
  TestSupport::PtyPair pty(MakeDir("pty"));
  ASSERT_TRUE(pty.Ready());
  Platform::Serial::SetPortDevice(7, pty.Device());
  Platform::Serial::SetPortDevice(9, (Home() / "not-a-device").string());

  std::vector<int> ports;
  PortUtils::EnumerateComPorts(ports);
  EXPECT_NE(std::find(ports.begin(), ports.end(), 7), ports.end());
  EXPECT_EQ(std::find(ports.begin(), ports.end(), 9), ports.end());

  PortUtils::SystemComPortLayer layer;
  EXPECT_FALSE(layer.Open(9, "4800,N,8,1"));
  EXPECT_FALSE(layer.Open(7, "4800,Q,8,1"));
  // A pty keeps 8 data bits without parity whatever it is asked: a setting
  // the device does not take fails the open, as on a real port.
  EXPECT_FALSE(layer.Open(7, "4800,E,7,1"));
  auto handle = layer.Open(7, "19200,N,8,2");
  ASSERT_TRUE(handle);

  // popen, not QProcess: a thread sanitizer run of this program loses track
  // of the main thread's locks after QProcess's clone-based start.
  const std::string command = "stty -F '" + pty.Device() + "' -a 2>/dev/null";
  FILE* stty = ::popen(command.c_str(), "r");
  ASSERT_NE(stty, nullptr);
  std::string out;
  char chunk[512];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, stty)) > 0;) out.append(chunk, n);
  if (::pclose(stty) != 0) GTEST_SKIP() << "stty cannot open the held device (not root)";
  const QString state = QString::fromLocal8Bit(out.c_str());
  EXPECT_TRUE(state.contains("speed 19200 baud")) << state.toStdString();
  const QStringList words = state.split(QRegularExpression("[\\s;]+"));
  for (const char* flag : {"cs8", "-parenb", "cstopb"})
    EXPECT_TRUE(words.contains(flag)) << flag << " in " << state.toStdString();

  ASSERT_TRUE(pty.PeerWrite("$GPRMC,1\r\n"));
  std::string got;
  char buffer[4];
  for (int i = 0; i < 100 && got.size() < 10; ++i) {
    int n = handle->Read(buffer, sizeof buffer);  // small reads keep the rest for later
    if (n == 0) QThread::msleep(10);
    got.append(buffer, static_cast<size_t>(n));
  }
  EXPECT_EQ(got, "$GPRMC,1\r\n");
}

}  // namespace
