/*
 * Checks how a serial port record stores its settings, cuts received bytes into lines and reports
 * silence, and how the port list and its readers pass those lines on. One group of tests runs on a
 * scripted layer held in memory: the test itself reads or polls, and time moves only with the
 * manual clock. The other runs real reader threads against a pty pair, so it waits in real time
 * and guards what the line hook collects with a mutex. The port layer is process-wide, so each
 * fixture sets it before its records open a port.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/settings.h"
#include "platform/serial.h"
#include "portutils/common/rs232_port.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"

namespace {

using Lines = std::vector<std::string>;

// A port layer whose ports hand over scripted chunks, one chunk (or what the
// reader asks for of it) per read.
class ScriptedLayer : public PortUtils::ComPortLayer {
 public:
  // The queue is shared between the layer and its open handles, so chunks sent after an open still
  // reach the handle, and unread chunks survive a close and reopen.
  std::map<int, std::shared_ptr<std::deque<std::string>>> ports;  // pending chunks by number
  std::vector<std::string> opened;

  std::vector<std::string> DeviceNames() override {
    std::vector<std::string> names;
    for (const auto& entry : ports) names.push_back("COM" + std::to_string(entry.first));
    return names;
  }
  std::unique_ptr<PortUtils::ComPortHandle> Open(int number, const std::string& modeText) override {
    // Recorded before the lookup, so an open that fails is listed too.
    opened.push_back(modeText);
    auto it = ports.find(number);
    if (it == ports.end()) return nullptr;
    return std::make_unique<Handle>(it->second);
  }
  // The port must already have its queue in `ports`; SetUp gives one to port 1.
  void Send(int number, const std::string& chunk) { ports[number]->push_back(chunk); }

 private:
  class Handle : public PortUtils::ComPortHandle {
   public:
    explicit Handle(std::shared_ptr<std::deque<std::string>> chunks) : m_chunks(std::move(chunks)) {}
    // Never joins two chunks in one read. A chunk "ABC" read with a count of 2 gives "AB", then
    // "C". 0 means nothing is pending, and an empty chunk would look the same for one read.
    int Read(char* buffer, int count) override {
      if (m_chunks->empty() || count <= 0) return 0;
      std::string& front = m_chunks->front();
      const int n = std::min(count, static_cast<int>(front.size()));
      std::copy_n(front.data(), n, buffer);
      front.erase(0, static_cast<size_t>(n));
      // A chunk leaves the queue only when it is used up, so a short read continues with its
      // remainder.
      if (front.empty()) m_chunks->pop_front();
      return n;
    }

   private:
    std::shared_ptr<std::deque<std::string>> m_chunks;
  };
};

class Rs232Port : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    layer = std::make_shared<ScriptedLayer>();
    layer->ports[1] = std::make_shared<std::deque<std::string>>();
    PortUtils::SetComPortLayer(layer);
  }
  void TearDown() override {
    PortUtils::SetComPortLayer(nullptr);
    TestEnv::TearDown();
  }
  // The program's INI file: section -> name -> text.
  std::map<std::string, std::map<std::string, std::string>> Stored() const {
    // Reads the files directly rather than through CSettings, so the tests see what was really
    // written. Sections of all .INI files in the directory are merged into one map.
    std::map<std::string, std::map<std::string, std::string>> out;
    for (const auto& entry : std::filesystem::directory_iterator(ProgramDir())) {
      if (entry.path().extension() != ".INI") continue;
      std::ifstream file(entry.path());
      std::string line, section;
      while (std::getline(file, line)) {
        // getline leaves the CR of a CRLF ending, which would otherwise end up in the value or
        // hide the closing bracket.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // "[COM01]" gives "COM01". Other lines are split at their first "=", so a value may
        // contain more of them, and lines without one are skipped.
        if (line.size() > 2 && line.front() == '[') section = line.substr(1, line.size() - 2);
        else if (auto eq = line.find('='); eq != std::string::npos)
          out[section][line.substr(0, eq)] = line.substr(eq + 1);
      }
    }
    return out;
  }
  // Every line the record gives after reading the chunks one by one.
  static Lines ReadLines(CRS232Port& port, const Lines& chunks, ScriptedLayer& layer) {
    Lines lines;
    char buffer[8193];
    std::string line;
    for (const std::string& chunk : chunks) {
      layer.Send(port.PortNumber(), chunk);
      // Lines are drained after every read, before more bytes come in. An unfinished line stays
      // with the port, so a later call can complete it.
      while (port.Read(buffer, sizeof buffer) > 0) {
        while (port.TakeLine(line) > 0) lines.push_back(line);
      }
    }
    return lines;
  }
  std::shared_ptr<ScriptedLayer> layer;
};

TEST_F(Rs232Port, LoadOnAnEmptyStoreWritesTheDefaultsAndStaysClosed) {
  CRS232Port port;
  port.Load("COM1");
  EXPECT_EQ(port.Section(), "COM01");
  EXPECT_EQ(port.PortNumber(), 1);
  EXPECT_FALSE(port.Status());
  EXPECT_FALSE(port.IsOpen());
  const std::map<std::string, std::string> defaults = {
      {"Port Number", "1"}, {"Status", "0"},           {"Baud Rate", "9600"},       {"Parity", "0"},
      {"Data Bits", "8"},   {"Stop Bits", "1"},        {"485 Half Duplex", "0"},    {"Term Char", "10"},
      {"Check Sum", "0"},   {"Time Tag", "0"},         {"Ignore Term Char", "1"},   {"Single Char", "0"},
      {"TimeoutInterval", "15"}};
  // The whole section is compared, so an extra key fails as surely as a missing or different one.
  EXPECT_EQ(Stored()["COM01"], defaults);  // "Mapping" is read without a write-back

  // A term char of 0 means "no term char"; Save writes "Mapping" too.
  port.SetTermChar(0);
  EXPECT_EQ(Stored()["COM01"]["Ignore Term Char"], "1");
  EXPECT_EQ(Stored()["COM01"]["Mapping"], "0");
  port.SetTermChar(13);
  EXPECT_EQ(Stored()["COM01"]["Ignore Term Char"], "0");
  EXPECT_EQ(Stored()["COM01"]["Term Char"], "13");

  // Stored values come back, the port opens with them.
  port.SetBaudRate(4800);
  port.SetStatus(true);
  EXPECT_TRUE(port.IsOpen());
  // A second record has only the store to go by, so these values prove what was saved. Its Load
  // also finds Status on.
  CRS232Port again;
  again.Load("COM1");
  EXPECT_TRUE(again.Status());
  EXPECT_EQ(again.BaudRate(), 4800);
  EXPECT_EQ(again.ModeText(), "4800,N,8,1");
  EXPECT_EQ(layer->opened.back(), "4800,N,8,1");

  // Another name is its own section, with the port number stored in it.
  CRS232Port other;
  other.Load("Gyro");
  EXPECT_EQ(other.PortNumber(), -1);
  EXPECT_EQ(Stored()["Gyro"]["Port Number"], "-1");
}

TEST_F(Rs232Port, LinesByTheReceiveOptions) {
  struct Case {
    const char* name;
    int termChar;  // 0: whatever is pending is a line
    bool singleChar;
    Lines chunks;
    Lines lines;
    // Bytes left without a terminator after all the chunks.
    std::string waiting;
  };
  const Case cases[] = {
      {"defaults: a chunk is a line", 0, false, {"$GPGGA,1", "23\r\n$GP", "RMC"}, {"$GPGGA,1", "23\r\n$GP", "RMC"}, ""},
      {"term char CR", 13, false, {"ABC\rDE"}, {"ABC\r"}, "DE"},
      {"term char LF across chunks", 10, false, {"ab", "c\nd\n", "e"}, {"abc\n", "d\n"}, "e"},
      {"single char", 0, true, {"AB", "C"}, {"A", "B", "C"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRS232Port port;
    port.Load("COM1");
    port.SetTermChar(c.termChar);
    // These two values go straight to the store. The second Load brings them into the record and,
    // with Status at 1, opens the port.
    if (c.singleChar) CSettings::WriteInt("COM01", "Single Char", 1);
    CSettings::WriteInt("COM01", "Status", 1);
    port.Load("COM1");
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(ReadLines(port, c.chunks, *layer), c.lines);
    if (!c.waiting.empty()) {  // what waits comes out with its terminator
      const std::string end(1, static_cast<char>(c.termChar));
      EXPECT_EQ(ReadLines(port, {end}, *layer), Lines{c.waiting + end});
    }
    // The cases share the COM01 section, so a value left there would be loaded by the next one.
    CSettings::WriteInt("COM01", "Single Char", 0);
    port.SetStatus(false);
  }
}

TEST_F(Rs232Port, TimeTagIsTheSecondsOfTheDay) {
  Clock().Set(QDateTime(QDate(2026, 3, 1), QTime(12, 34, 56, 789), QTimeZone::utc()));
  CRS232Port port;
  port.Load("COM1");
  port.SetStatus(true);
  port.SetTimeTag(true);
  // 12 * 3600 + 34 * 60 + 56 = 45296 seconds, and 789 ms round to .79. The literal is split
  // because a hex escape would swallow the digits that follow it.
  EXPECT_EQ(ReadLines(port, {"X"}, *layer), Lines{"\xAB" "45296.79\xBB" "X"});
  EXPECT_EQ(CRS232Port::TimeTagText(0, 0, 1, 5), "\xAB" "    1.00\xBB");  // "%8.2lf" pads to 8
}

TEST_F(Rs232Port, SilenceIsReportedOncePerSilence) {
  CRS232Port port;
  port.Load("COM1");
  port.SetStatus(true);  // the open starts the silence timer
  Clock().AdvanceMs(15900);
  EXPECT_FALSE(port.TimedOut());  // 15 whole seconds do not exceed 15
  Clock().AdvanceMs(100);
  EXPECT_TRUE(port.TimedOut());
  Clock().AdvanceSeconds(30);
  EXPECT_FALSE(port.TimedOut());  // once per silence
  ReadLines(port, {"x"}, *layer);  // a byte re-arms it
  Clock().AdvanceSeconds(10);
  EXPECT_FALSE(port.TimedOut());
  // 10 + 6 = 16 whole seconds since the byte, which exceeds 15 again.
  Clock().AdvanceSeconds(6);
  EXPECT_TRUE(port.TimedOut());
}

// More than a ring's worth pending at once: every line reaches the hook, in
// order, because a read takes no more than the ring can hold.
TEST_F(Rs232Port, APollLosesNothingOfALongBurst) {
  CRS232PortList list;
  list.Enumerate();
  ASSERT_EQ(list.Count(), 1);
  CRS232Port& port = list.Record(0);
  port.SetTermChar(10);
  port.SetStatus(true);
  std::string burst, expected;
  // 41 to 43 bytes a line, 12790 in all.
  for (int i = 0; i < 300; ++i) burst += "$GPTXT,line " + std::to_string(i) + ",padding to make it longer\r\n";
  ASSERT_GT(burst.size(), 3u * CRS232Port::kRingSize);
  layer->Send(1, burst);

  std::mutex lock;
  port.SetLock(&lock);
  CComsThread& reader = list.Reader(0);
  reader.SetLock(&lock);
  std::string got;
  int dataMessages = 0;
  // Emitted once for each line taken, hence 300 for the burst, whether or not the hook gets the
  // line.
  QObject::connect(&list, &CRS232PortList::Rs232Data, [&](int number, int id) {
    EXPECT_EQ(number, 1);
    EXPECT_EQ(id, 0);
    ++dataMessages;
  });
  port.SetLineHook([&](const char* bytes, int length) { got.append(bytes, static_cast<size_t>(length)); });
  reader.SetHooksOn(true);
  // Polled from the test's own thread, so no reader thread runs here. One call takes the whole
  // burst and returns how long to sleep before the next.
  EXPECT_EQ(reader.Poll(), CComsThread::kOpenSleepMs);
  EXPECT_EQ(got, burst);
  EXPECT_EQ(dataMessages, 300);

  // Hooks off: lines are still taken (and reported) but not handed over.
  reader.SetHooksOn(false);
  layer->Send(1, "more\r\n");
  reader.Poll();
  EXPECT_EQ(got, burst);
  EXPECT_EQ(dataMessages, 301);

  // A silent port: one time-out message.
  int timeouts = 0;
  QObject::connect(&list, &CRS232PortList::Rs232Timeout, [&](int, int) { ++timeouts; });
  Clock().AdvanceSeconds(16);
  reader.Poll();
  reader.Poll();
  EXPECT_EQ(timeouts, 1);
  port.SetStatus(false);
  EXPECT_EQ(reader.Poll(), CComsThread::kClosedSleepMs);
}

// ---- real ttys: a socat pty pair mapped as port 1 ---------------------------------

class Rs232Pty : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    // The skip leaves `pty` and `list` null, which TearDown's resets accept.
    if (!TestSupport::HaveSocat()) GTEST_SKIP() << "no socat";
    pty = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    ASSERT_TRUE(pty->Ready());
    // The device must be mapped before Enumerate, or port 1 would not lead to the pty.
    Platform::Serial::SetPortDevice(1, pty->Device());
    PortUtils::SetComPortLayer(nullptr);
    list = std::make_unique<CRS232PortList>();
    list->Enumerate();
    // The system may list other ports too, so the record is found by its number.
    for (int i = 0; i < list->Count(); ++i)
      if (list->Record(i).PortNumber() == 1) index = i;
    ASSERT_GE(index, 0);
    // Called from the reader's thread, hence the mutex. The hook is in place before StartReaders,
    // so no line can arrive without it.
    port().SetLineHook([this](const char* bytes, int length) {
      std::lock_guard guard(received);
      text.append(bytes, static_cast<size_t>(length));
      ++lines;
    });
    list->Reader(index).SetHooksOn(true);
    list->StartReaders(lock);
  }
  void TearDown() override {
    // The list and its readers go before the pty they read from.
    list.reset();
    pty.reset();
    TestEnv::TearDown();
  }
  CRS232Port& port() { return list->Record(index); }
  // What the hook received once `size` bytes are there or `ms` passed.
  std::string WaitFor(size_t size, int ms) {
    // Real time, not the manual clock, because the readers and the pty run by it. On a time-out
    // the text so far is returned, for the caller to compare.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      {
        std::lock_guard guard(received);
        if (text.size() >= size) return text;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard guard(received);
    return text;
  }
  void Forget() {
    std::lock_guard guard(received);
    text.clear();
    lines = 0;
  }

  std::unique_ptr<TestSupport::PtyPair> pty;
  std::unique_ptr<CRS232PortList> list;
  // Used by the readers, so it must outlive them; TearDown drops the list first.
  std::mutex lock;
  int index = -1;
  // Guards `text` and `lines`.
  std::mutex received;
  std::string text;
  int lines = 0;
};

TEST_F(Rs232Pty, LinesInOrderAndStatusOffAndOn) {
  port().SetTermChar(10);
  port().SetStatus(true);
  ASSERT_TRUE(port().IsOpen());
  std::string sent;
  for (int i = 0; i < 50; ++i) {
    const std::string line = "$GPZDA," + std::to_string(i) + "*00\r\n";
    ASSERT_TRUE(pty->PeerWrite(line));
    sent += line;
  }
  EXPECT_EQ(WaitFor(sent.size(), 3000), sent);
  {
    std::lock_guard guard(received);
    // One hook call per line, however the reads split or joined the bytes.
    EXPECT_EQ(lines, 50);
  }

  port().SetStatus(false);
  EXPECT_FALSE(port().IsOpen());
  Forget();
  ASSERT_TRUE(pty->PeerWrite("lost while off\n"));
  // Gives a reader that wrongly still listens the time to deliver the line.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(WaitFor(1, 10), "");

  // On again: the reader wakes at once rather than after its one-second nap.
  port().SetStatus(true);
  ASSERT_TRUE(port().IsOpen());
  ASSERT_TRUE(pty->PeerWrite("back\n"));
  // The exact match also shows that the line written while the port was off does not turn up after
  // the reopen. 600 ms is shorter than the nap, so a reader that slept it out could miss the
  // limit.
  EXPECT_EQ(WaitFor(5, 600), "back\n");
}

TEST_F(Rs232Pty, AMegabyteAtFullSpeedArrivesWhole) {
  port().SetStatus(true);  // the defaults: whatever is pending is a line
  ASSERT_TRUE(port().IsOpen());
  std::string data(1 << 20, '\0');
  // A fixed seed makes the bytes the same on every run. They cover control characters too, which a
  // tty not in raw mode would change or act on.
  uint32_t state = 12345;
  for (char& c : data) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  ASSERT_TRUE(pty->PeerWrite(data));
  const std::string got = WaitFor(data.size(), 20000);
  ASSERT_EQ(got.size(), data.size());
  // Compared as a bool so that a failure does not print both megabytes.
  EXPECT_TRUE(got == data) << "the bytes differ";
}

// Reconfiguring from the window thread while the reader reads: run clean
// under the thread and address sanitizers, and the data keep flowing.
TEST_F(Rs232Pty, ChangingTheLineWhileDataFlow) {
  port().SetTermChar(10);
  port().SetStatus(true);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    while (!done) {
      pty->PeerWrite("$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const int rates[] = {4800, 9600, 19200, 38400};
  for (int i = 0; i < 40; ++i) {
    port().SetBaudRate(rates[i % 4]);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // No ASSERT while the writer runs: its early return would destroy a thread not yet joined, which
  // ends the process.
  EXPECT_TRUE(port().IsOpen());
  Forget();
  // A sentence is 41 bytes, so 42 takes more than one of them arriving after the last change.
  const std::string after = WaitFor(42, 2000);
  done = true;
  writer.join();
  EXPECT_GE(after.size(), 42u);
  // The last round has i = 39, and 39 % 4 = 3 picks 38400.
  EXPECT_EQ(port().BaudRate(), 38400);
}

}  // namespace
