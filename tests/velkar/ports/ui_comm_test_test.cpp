// The port test monitor against a real pty pair made by socat.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include "platform/serial.h"
#include "testenv/pty_pair.h"
#include "ui_fixture.h"

namespace {

// Shows the port test window on port 6, with the test writing at the far end of a socat pty pair.
// A test fills PortTestRequest, queues its actions with OnForm and then calls ShowPortTest, so the
// body of the lambda runs inside that last call. Lines written to the peer reach the list through
// the window's timer, and the actions therefore wait in the event loop before they look. The last
// test needs no pair: it asks for ports that cannot be opened and reads the warnings from the
// prompter's records.
class PortMonitorTest : public PortsUiTest {
 protected:
  // Port 6 is one end of a pty pair; the test is the instrument at the other.
  bool MakePort() {
    // False means no socat or no working pair, and the callers then skip instead of failing.
    if (!TestSupport::HaveSocat()) return false;
    pair = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    if (!pair->Ready()) return false;
    Platform::Serial::SetPortDevice(6, pair->Device());
    return true;
  }
  void TearDown() override {
    // The pair goes before the base class cleans up, as it works in a folder the fixture made.
    pair.reset();
    PortsUiTest::TearDown();
  }
  static std::vector<std::string> Lines(QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }
  // Lets the monitor's timer run until the list holds `count` lines (or 3 s pass).
  static void WaitForLines(QListWidget* list, int count) {
    // qWait runs the event loop, without which the timer could not fire. Running out of time is
    // not reported here; the caller's comparison of the lines shows it.
    QElapsedTimer t;
    t.start();
    while (list->count() < count && t.elapsed() < 3000) QTest::qWait(20);
  }
  std::unique_ptr<TestSupport::PtyPair> pair;
};

TEST_F(PortMonitorTest, ListsABurstOfLinesInOrderAndClosesThePort) {
  if (!MakePort()) GTEST_SKIP() << "no socat pty pair";
  Comm::PortTestRequest().Port = 6;
  Comm::PortTestRequest().BaudRate = 4800;
  const std::vector<std::string> first{"$GPGGA,1", "$GPRMC,2", "!AIVDM,3", "$GPVTG,4", "$HEHDT,5"};
  const std::vector<std::string> second{"$GPGSV,6", "$GPGLL,7"};
  std::vector<std::string> shown;
  OnForm([&](QDialog* d) {
    EXPECT_TRUE(Comm::PortTestRequest().PortOpened);
    EXPECT_EQ(Communications::ComPortStatus(6), 1);
    auto* list = Child<QListWidget>(d, "Display");
    // The five lines go out in one write, so the monitor has to part them itself.
    std::string burst;
    for (const auto& l : first) burst += l + "\r\n";
    ASSERT_TRUE(pair->PeerWrite(burst));
    WaitForLines(list, 5);
    EXPECT_EQ(Lines(list), first);
    // And again: the list keeps what it had.
    ASSERT_TRUE(pair->PeerWrite(second[0] + "\r\n" + second[1] + "\r\n"));
    WaitForLines(list, 7);
    // Copied out so that the check after ShowPortTest need not touch the list of a closed window.
    shown = Lines(list);
    SaveRendered(d->grab().toImage(), "frm_comm_test");
    d->close();
  });
  Comm::ShowPortTest();
  std::vector<std::string> expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(shown, expected);
  // Closing the window must both close the port and clear PortOpened.
  EXPECT_NE(Communications::ComPortStatus(6), 1);
  EXPECT_FALSE(Comm::PortTestRequest().PortOpened);
  // Closed for good: the port opens again.
  EXPECT_NE(Communications::OpenComPort(6, 4800), 0);
  EXPECT_TRUE(Prompter().Records().size() == 1u);  // the window, no warning
}

TEST_F(PortMonitorTest, SpringsBackToItsSmallestSize) {
  if (!MakePort()) GTEST_SKIP() << "no socat pty pair";
  Comm::PortTestRequest().Port = 6;
  OnForm([](QDialog* d) {
    auto* list = Child<QListWidget>(d, "Display");
    d->resize(400, 300);
    QCoreApplication::processEvents();
    // The list is 25 narrower and 35 lower than the window: 400 - 25 = 375 and 300 - 35 = 265.
    EXPECT_EQ(list->geometry(), QRect(5, 5, 375, 265));
    d->resize(100, 40);
    QTest::qWait(50);
    EXPECT_EQ(d->size(), QSize(Comm::kTestMinWidth, Comm::kTestMinHeight));
    // Only the side that is too small springs back.
    d->resize(600, 50);
    QTest::qWait(50);
    EXPECT_EQ(d->size(), QSize(600, Comm::kTestMinHeight));
    d->resize(169, 400);
    QTest::qWait(50);
    EXPECT_EQ(d->size(), QSize(Comm::kTestMinWidth, 400));
    // 145 + 25 makes the smallest width 170, so the 169 asked for was one pixel short.
    EXPECT_EQ(list->geometry(), QRect(5, 5, 145, 365));
    d->close();
  });
  Comm::ShowPortTest();
}

TEST_F(PortMonitorTest, NoPortOrAMissingPortWarnsAndShowsAnEmptyList) {
  const struct {
    int16_t port;
    const char* warning;
  } cases[] = {
      {0, "No port selected for input test!"},
      {77,
       "The serial port is already open or does not exist!\nCheck no other programs are using the port, and that "
       "your Serial port\ndoes not match your mouse connection."},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.port);
    Prompter().Clear();
    Comm::PortTestRequest().Port = k.port;
    // No list has -1 lines, so an action that did not run fails the check for 0.
    int lines = -1;
    // The warning comes up before the window, which is still shown afterwards; hence two records,
    // the warning first.
    Prompter().QueueMsgBox(Platform::Mb::OK);
    OnForm([&](QDialog* d) {
      // Time for a timer to add lines, if one were running.
      QTest::qWait(250);
      lines = Child<QListWidget>(d, "Display")->count();
      d->close();
    });
    Comm::ShowPortTest();
    EXPECT_EQ(lines, 0);
    ASSERT_EQ(Prompter().Records().size(), 2u);
    EXPECT_EQ(Prompter().Records()[0].text, k.warning);
    EXPECT_EQ(Prompter().Records()[0].flags, Platform::Mb::Exclamation);
    EXPECT_EQ(Prompter().Records()[0].title, "Test Title");
    EXPECT_FALSE(Comm::PortTestRequest().PortOpened);
  }
}

}  // namespace
