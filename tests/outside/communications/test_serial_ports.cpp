// The serial half of Communications: line framing, and the exports over a
// real pty pair made by socat.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

#include <string>
#include <vector>

#include "outside/communications/binding/communications_binding.h"
#include "outside/communications/serial/line_framer.h"
#include "outside/communications/serial/serial_ports.h"
#include "platform/serial.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> Lines(Serial::LineFramer& f) {
  std::vector<std::string> out;
  std::string line;
  while (f.Next(line)) out.push_back(line);
  return out;
}

TEST(LineFramer, CutsWholeLinesAndHoldsPartialOnes) {
  struct Case {
    std::vector<std::string> feeds;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {{"$GPGGA,1*00\r\n"}, {"$GPGGA,1*00\r\n"}},
      {{"noise\r\n$A,1\n!B,2\r\n"}, {"$A,1\n", "!B,2\r\n"}},
      {{"$A,1", "2,3\r", "\n"}, {"$A,12,3\r\n"}},
      {{"$A,1\r$B,2\r\n"}, {"$A,1\r\n", "$B,2\r\n"}},
      {{"$A,1\r", "\n$B,2\r", "\r\n\n$C,3\n"}, {"$A,1\r\n", "$B,2\r\n", "$C,3\n"}},
      {{"$A,1\n\r", "$B,\0,2\r\n$C,3\r\n"s}, {"$A,1\n", "$B,\0,2\r\n"s, "$C,3\r\n"}},
      {{"$" + std::string(252, 'x') + "\r"}, {"$" + std::string(252, 'x') + "\r\n"}},
      {{"$A,cut off$B,2\r\n"}, {"$B,2\r\n"}},
      {{"$" + std::string(300, 'x') + "\r\n$C,3\r\n"}, {"$C,3\r\n"}},
      {{"$" + std::string(200, 'x'), std::string(100, 'y') + "\r\n$C,3\r\n"}, {"$C,3\r\n"}},
      {{"$" + std::string(252, 'x') + "\r\n"}, {"$" + std::string(252, 'x') + "\r\n"}},
  };
  for (const auto& c : cases) {
    Serial::LineFramer f;
    std::vector<std::string> got;
    for (const auto& feed : c.feeds) {
      f.Feed(feed);
      for (auto& l : Lines(f)) got.push_back(l);
    }
    EXPECT_EQ(got, c.lines) << c.feeds[0].substr(0, 20);
  }
}

// A device that ends its lines with a bare CR: each line is whole at its CR,
// not held until the next byte shows whether an LF follows.
TEST(LineFramer, ALineEndsAtItsCarriageReturn) {
  Serial::LineFramer f;
  f.Feed("$GPGGA,1*00\r");
  EXPECT_EQ(Lines(f), std::vector<std::string>{"$GPGGA,1*00\r\n"});
  EXPECT_EQ(f.Held(), 0u);
  f.Feed("$GPGGA,2*00\r");
  EXPECT_EQ(Lines(f), std::vector<std::string>{"$GPGGA,2*00\r\n"});
}

// Log files: "#" lines are comments (their sentences are not taken) and each
// line knows the input line it came from, whatever the line ends.
TEST(LineFramer, LogCommentsAndLineNumbers) {
  const std::string log =
      "# !AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0*24\r\n$A,1\n\n  $B,#2\r#$C,3\n$D,\0" "4\r\n$E,5\n"s;
  Serial::LineFramer f(true);
  std::vector<std::pair<std::string, uint64_t>> got;
  std::string line;
  for (char c : log) {  // byte by byte: no line depends on how the reads fall
    f.Feed(std::string_view(&c, 1));
    while (f.Next(line)) got.emplace_back(line, f.LineNumber());
  }
  const std::vector<std::pair<std::string, uint64_t>> expected = {
      {"$A,1\n", 2}, {"$B,#2\r\n", 4}, {"$D,\0" "4\r\n"s, 6}, {"$E,5\n", 7}};
  EXPECT_EQ(got, expected);
  // A port takes every sentence, "#" or not.
  Serial::LineFramer port;
  port.Feed(log);
  EXPECT_EQ(Lines(port).size(), 6u);
}

// The line a sentence began on counts every CR, LF and CR LF before it,
// whether the sentence before ended in a bare CR and whether the bytes come
// whole, byte by byte or in pieces (a dropped long line counts too).
TEST(LineFramer, LineNumbersAfterABareCarriageReturn) {
  using Numbered = std::vector<std::pair<std::string, uint64_t>>;
  const std::string longLine = "$" + std::string(300, 'x');
  const std::vector<std::pair<std::string, Numbered>> cases = {
      {"$A,1\r$B,2\n$C,3\n", {{"$A,1\r\n", 1}, {"$B,2\n", 2}, {"$C,3\n", 3}}},
      {"\r$B,2\n\n$C,3\r\n", {{"$B,2\n", 2}, {"$C,3\r\n", 4}}},
      {"$A,1\r" + longLine + "\n$C,3\n", {{"$A,1\r\n", 1}, {"$C,3\n", 3}}},
      {"$A,1\n\n\r" + longLine + "\n$C,3\n", {{"$A,1\n", 1}, {"$C,3\n", 5}}},
  };
  for (const auto& [log, expected] : cases) {
    for (size_t piece : {log.size(), size_t{1}, size_t{7}}) {
      Serial::LineFramer f(true);
      Numbered got;
      std::string line;
      for (size_t at = 0; at < log.size(); at += piece) {
        f.Feed(std::string_view(log).substr(at, piece));
        while (f.Next(line)) got.emplace_back(line, f.LineNumber());
      }
      EXPECT_EQ(got, expected) << "pieces of " << piece << ": " << log.substr(0, 12);
    }
  }
}

TEST(LineFramer, PortMapSettingText) {
  auto map = Platform::Serial::ParsePortMap(" 1=/dev/ttyUSB0, 2 = /dev/pts/7,x=/dev/a,0=/dev/b,3=,9");
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[1], "/dev/ttyUSB0");
  EXPECT_EQ(map[2], "/dev/pts/7");
}

class SerialPorts : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    if (!TestSupport::HaveSocat()) GTEST_SKIP() << "socat is not installed";
    pair = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    ASSERT_TRUE(pair->Ready());
    Platform::Serial::SetPortDevice(3, pair->Device());
  }
  void TearDown() override {
    if (pair) Communications::CloseComPort(3);
    pair.reset();
    TestEnv::TearDown();
  }
  // Reads until a line comes or `tries` reads of 10 ms gave nothing.
  std::string ReadLine(int tries = 200) {
    std::string line;
    for (int i = 0; i < tries; ++i) {
      int16_t n = Communications::ComPortRead(3, line);
      if (n != 0) return n > 0 ? line : "<" + std::to_string(n) + ">";
      QThread::msleep(10);
    }
    return "";
  }
  std::unique_ptr<TestSupport::PtyPair> pair;
};

TEST_F(SerialPorts, OpensAMappedNumberAloneAndReadsWholeLines) {
  EXPECT_EQ(Communications::ComPortStatus(3), 0);
  ASSERT_NE(Communications::OpenComPort(3, 4800), 0);
  EXPECT_EQ(Communications::ComPortStatus(3), 1);
  EXPECT_GE(Communications::TotalComPorts(), 3);
  // Exclusive: the same device under another number, or the same number again, does not open.
  Platform::Serial::SetPortDevice(4, pair->Device());
  EXPECT_EQ(Communications::OpenComPort(4, 4800), 0);
  EXPECT_EQ(Communications::OpenComPort(3, 4800), 0);
  // A number mapped to nothing does not open.
  EXPECT_EQ(Communications::OpenComPort(60, 4800), 0);

  ASSERT_TRUE(pair->PeerWrite("tail of an earlier line\r\n$GPGGA,1,2*00\r\n$GPRMC,par"));
  EXPECT_EQ(ReadLine(), "$GPGGA,1,2*00\r\n");
  // The partial line is held, not delivered.
  std::string line;
  EXPECT_EQ(Communications::ComPortRead(3, line), 0);
  ASSERT_TRUE(pair->PeerWrite("tial,3*11\r\n!AIVDM,x*22\n"));
  EXPECT_EQ(ReadLine(), "$GPRMC,partial,3*11\r\n");
  EXPECT_EQ(ReadLine(), "!AIVDM,x*22\n");
  EXPECT_EQ(Communications::ComPortRead(3, line), 0);
}

TEST_F(SerialPorts, WritesBytesUnchanged) {
  ASSERT_NE(Communications::OpenComPort(3, 9600), 0);
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  all += all;
  EXPECT_EQ(Communications::ComPortWrite(3, all), static_cast<int16_t>(all.size()));
  EXPECT_EQ(pair->PeerReadCount(all.size(), 3000), all);
}

TEST_F(SerialPorts, ClosedPortReadsAndWritesFailSafely) {
  ASSERT_NE(Communications::OpenComPort(3, 4800), 0);
  ASSERT_TRUE(pair->PeerWrite("$GPGGA,held*00\r\n"));
  QThread::msleep(50);
  EXPECT_EQ(Communications::CloseComPort(3), 1);
  std::string line = "old";
  EXPECT_LT(Communications::ComPortRead(3, line), 0);
  EXPECT_TRUE(line.empty());
  EXPECT_LT(Communications::ComPortWrite(3, "$X\r\n"), 0);
  EXPECT_EQ(Communications::ComPortStatus(3), 0);
  // The port opens again afterwards.
  EXPECT_NE(Communications::OpenComPort(3, 4800), 0);
}

// A device unplugged and plugged back in under the same name: the port
// leaves the table when a read or write finds it gone, does not open while
// it is away, and opens and reads again once it is back.
TEST_F(SerialPorts, AnUnpluggedDeviceLeavesTheTableAndOpensAgainOnceBack) {
  Platform::Serial::SetPortDevice(3, pair->Link());
  ASSERT_NE(Communications::OpenComPort(3, 4800), 0);
  ASSERT_TRUE(pair->PeerWrite("$GPGGA,before*00\r\n"));
  EXPECT_EQ(ReadLine(), "$GPGGA,before*00\r\n");
  pair->Unplug();
  EXPECT_EQ(ReadLine(), "<-1>");
  EXPECT_EQ(Communications::ComPortStatus(3), 0);
  EXPECT_EQ(Communications::OpenComPort(3, 4800), 0) << "opened while the device is away";
  ASSERT_TRUE(pair->Replug());
  ASSERT_NE(Communications::OpenComPort(3, 4800), 0);
  EXPECT_EQ(Communications::ComPortStatus(3), 1);
  ASSERT_TRUE(pair->PeerWrite("$GPGGA,after*00\r\n"));
  EXPECT_EQ(ReadLine(), "$GPGGA,after*00\r\n");
  EXPECT_EQ(Communications::ComPortWrite(3, "$X\r\n"), 4);
  EXPECT_EQ(pair->PeerReadCount(4, 3000), "$X\r\n");

  pair->Unplug();
  EXPECT_LT(Communications::ComPortWrite(3, "$X\r\n"), 0);
  EXPECT_EQ(Communications::ComPortStatus(3), 0);
  ASSERT_TRUE(pair->Replug());
  EXPECT_NE(Communications::OpenComPort(3, 4800), 0);
}

// Nobody reads the far end: a write never waits; it takes a text whole or
// not at all, so the far end gets the taken texts whole and in order.
TEST_F(SerialPorts, AFullDeviceTakesATextWholeOrNotAtAll) {
  ASSERT_NE(Communications::OpenComPort(3, 4800), 0);
  auto text = [](int i) { return "$GPTXT," + std::to_string(i) + "," + std::string(61, 'x') + "*00\r\n"; };
  std::string taken;
  int i = 0;
  int16_t n = 0;
  for (; i < 100000 && (n = Communications::ComPortWrite(3, text(i))) > 0; ++i) taken += text(i);
  ASSERT_EQ(n, 0) << "a full device takes nothing";
  // The pty relay may have made room meanwhile: a later text is then taken
  // whole, never in part.
  const int16_t again = Communications::ComPortWrite(3, text(i + 1));
  EXPECT_TRUE(again == 0 || again == static_cast<int16_t>(text(i + 1).size())) << again;
  if (again > 0) taken += text(i + 1);
  // The far end reads; the rest of a text begun goes out with the port's
  // next read or write, before any other text.
  std::string got;
  for (int tries = 0; tries < 300 && got.size() < taken.size(); ++tries) {
    got += pair->PeerRead(10);
    std::string line;
    Communications::ComPortRead(3, line);
  }
  EXPECT_EQ(got.size(), taken.size());
  EXPECT_TRUE(got == taken) << "the far end got other bytes than the texts taken";
  EXPECT_EQ(Communications::ComPortWrite(3, text(0)), static_cast<int16_t>(text(0).size()));
  EXPECT_EQ(pair->PeerReadCount(text(0).size(), 3000), text(0));
}

// A sender that floods the port while the reader polls as the main loop
// does (at most 2000 lines a poll, window events let run after each line):
// what waits unread stays within the port's bound, the oldest lines are
// dropped and counted, the line sent after the flood comes at the next
// poll, and a device unplugged in the flood is seen at once.
TEST_F(SerialPorts, AFloodIsHeldWithinTheBoundAndTheNewestLineComesAtTheNextPoll) {
  struct Case {
    const char* name;
    std::string unit;   // sent over and over
    bool dropsLines;    // whole lines go past the bound
    bool unplug;        // unplugged when the flood ends
  } cases[] = {
      {"noise sentences", "$GPTXT,01,01,02,NOISE*13\r\n", true, false},
      {"AIS lines", "!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0*24\r\n", true, false},
      {"bytes that never make a line", std::string(200, 'x') + "\r\n", false, false},
      {"unplugged in the flood", "$GPTXT,01,01,02,NOISE*13\r\n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pair->Replug());
    Platform::Serial::SetPortDevice(3, pair->Link());
    Serial::PortTable table;
    ASSERT_TRUE(table.Open(3, 4800));
    EXPECT_EQ(table.Bound(3), 32u * 1024) << "a pty";
    std::atomic<bool> flooding = true;
    std::thread sender([&] {
      std::string burst;
      while (burst.size() < 64 * 1024) burst += c.unit;
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
      while (std::chrono::steady_clock::now() < end) pair->PeerWrite(burst);
      flooding = false;
    });
    std::string line;
    // One poll: the lines it read, -1 when the port failed.
    auto poll = [&](const std::string& wanted = "") {
      int lines = 0;
      for (int i = 0; i < 2000; ++i) {
        const int n = table.Read(3, line, 255);
        if (n < 0) return -1;
        if (n == 0) break;
        ++lines;
        if (!wanted.empty() && line == wanted) return -2;
        QCoreApplication::processEvents();
      }
      return lines;
    };
    size_t most = 0;
    while (flooding) {
      poll();
      most = std::max(most, table.Held(3));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sender.join();
    EXPECT_LE(most, table.Bound(3));
    EXPECT_EQ(table.Dropped(3) > 0, c.dropsLines) << table.Dropped(3);
    if (c.unplug) {
      pair->Unplug();
      EXPECT_EQ(poll(), -1) << "the unplug is seen at the first poll after it";
      EXPECT_FALSE(table.IsOpen(3));
      ASSERT_TRUE(pair->Replug());
      EXPECT_TRUE(table.Open(3, 4800));
      continue;
    }
    ASSERT_TRUE(pair->PeerWrite("$GPGGA,newest*00\r\n"));
    // The pty pair's relay may still be passing on the end of the flood:
    // the newest line comes within a second of polls at the main loop's tick.
    int got = 0;
    for (int tick = 0; tick < 10 && got != -2; ++tick) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      got = poll("$GPGGA,newest*00\r\n");
    }
    EXPECT_EQ(got, -2) << "the newest line comes within a second";
    EXPECT_LE(table.Held(3), table.Bound(3));
  }
}

}  // namespace
