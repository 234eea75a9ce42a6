#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QListWidget>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../fake_com_ports.h"
#include "platform/serial.h"
#include "portutils/fixora/fixora_finder_dlg.h"
#include "portutils/fixora/fixora_main.h"
#include "portutils/fixora/fixora_search.h"
#include "testenv/flood.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"

namespace {

using TestSupport::FakeComPortLayer;
using TestSupport::FakeDevice;
using Lines = std::vector<std::string>;

const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
const std::string kGll = "$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n";
const std::string kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n";

// Every trial setting in the search's order, for a list of ports.
std::vector<std::pair<int, std::string>> TrialOrder(const std::vector<int>& ports, size_t count) {
  std::vector<std::pair<int, std::string>> out;
  for (int stop = 1; stop <= 2; ++stop)
    for (int data = 8; data >= 5; --data)
      for (char parity : std::string("NOEMS"))
        for (int baud : FixoraSearch::kBaudRates)
          for (int port : ports) {
            if (out.size() == count) return out;
            out.emplace_back(port, std::to_string(baud) + "," + parity + "," + std::to_string(data) + "," +
                                       std::to_string(stop));
          }
  return out;
}

class Fixora : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    layer = std::make_shared<FakeComPortLayer>();
    PortUtils::SetComPortLayer(layer);
  }
  void TearDown() override {
    PortUtils::SetComPortLayer(nullptr);
    TestEnv::TearDown();
  }
  // Ticks every 500 ms of the manual clock until the search stops the timer.
  int RunSearch(FixoraSearch& search, int maxTicks = 100000) {
    int ticks = 0;
    while (ticks < maxTicks) {
      Clock().AdvanceMs(500);
      ++ticks;
      if (!search.Tick()) break;
    }
    return ticks;
  }
  std::shared_ptr<FakeComPortLayer> layer;
};

TEST_F(Fixora, FindsTheReceiverAfterTheTrialsBeforeIt) {
  struct Case {
    std::vector<std::string> names;
    int port;
    std::string setting;
    std::string sends;
    size_t trials;  // trials up to and including the one that finds it
    std::string sentences;
  };
  const Case cases[] = {
      {{"COM1", "COM3"}, 3, "4800,N,8,1", kRmc, 2, "RMC"},
      {{"COM1", "COM3"}, 3, "38400,N,8,1", kRmc, 8, "RMC"},
      {{"COM1"}, 1, "2400,O,7,1", kGga + kVtg + kGll, 82, "GGA / GLL"},
      {{"COM1"}, 1, "110,S,5,2", kRmc + kGll + kGga, 480, "GGA / GLL / RMC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    layer->names = c.names;
    layer->devices.clear();
    layer->opened.clear();
    layer->devices[c.port] = FakeDevice{c.setting, c.sends, 480};
    // The other port hears a receiver that is never right.
    if (c.port != 1) layer->devices[1] = FakeDevice{"9600,E,7,1", kRmc, 480};
    FixoraSearch search;
    ASSERT_TRUE(search.Start());
    const int ticks = RunSearch(search);
    EXPECT_EQ(search.GetState(), FixoraSearch::NmeaFound);
    char portText[16];
    std::snprintf(portText, sizeof portText, "COM Port %02d", c.port);
    EXPECT_EQ(search.ResultLines(), (Lines{"NMEA Data Found", portText, c.setting, c.sentences}));
    std::vector<int> ports;
    for (const auto& name : c.names) ports.push_back(std::stoi(name.substr(3)));
    EXPECT_EQ(layer->opened, TrialOrder(ports, c.trials));
    // More than 5 seconds on each trial, at 500 ms a tick: 11 ticks.
    EXPECT_EQ(ticks, static_cast<int>(c.trials) * 11);
  }
}

TEST_F(Fixora, HeardLinesAndTheReceivedTextRules) {
  layer->names = {"COM2"};
  // A sentence cut across two ticks still counts; each identifier once.
  std::string stream = "noise" + kGga + kGga + kRmc;
  layer->devices[2] = FakeDevice{"4800,N,8,1", stream, 50};
  FixoraSearch search;
  ASSERT_TRUE(search.Start());
  Clock().AdvanceMs(500);  // 25 bytes: "noise$GPGGA,123519,4807.0"
  search.Tick();
  EXPECT_EQ(search.Heard(), (Lines{"Data On Port", "GGA String Found"}));
  EXPECT_EQ(search.ReceivedText(), kGga.substr(0, 20));  // cut to begin at "$"
  for (int i = 0; i < 10; ++i) {
    Clock().AdvanceMs(500);
    search.Tick();
  }
  EXPECT_EQ(search.Heard(), (Lines{"Data On Port", "GGA String Found", "RMC String Found"}));
  EXPECT_EQ(search.GetState(), FixoraSearch::NmeaFound);

  // Text without "$" grows to 999 characters, and the next byte starts it again.
  layer->devices[2] = FakeDevice{"4800,N,8,1", std::string(999, 'x') + "yz", 0};
  FixoraSearch plain;
  ASSERT_TRUE(plain.Start());
  plain.Tick();
  EXPECT_EQ(plain.ReceivedText(), "yz");
  layer->devices[2] = FakeDevice{"4800,N,8,1", std::string(998, 'x') + "y", 0};
  FixoraSearch below;
  ASSERT_TRUE(below.Start());
  below.Tick();
  EXPECT_EQ(below.ReceivedText(), std::string(998, 'x') + "y");
  // A line feed ends what came before it.
  layer->devices[2] = FakeDevice{"4800,N,8,1", "$GPXYZ,1\r\n$GP", 0};
  FixoraSearch lines;
  ASSERT_TRUE(lines.Start());
  lines.Tick();
  EXPECT_EQ(lines.ReceivedText(), "$GP");
  EXPECT_EQ(lines.Heard(), Lines{"Data On Port"});
}

TEST_F(Fixora, ExhaustedSearchesAndNoPorts) {
  struct Case {
    const char* what;
    FakeDevice device;
    FixoraSearch::State state;
    Lines lines;
  };
  const Case cases[] = {
      {"silent", FakeDevice{"4800,N,8,1", "", 480}, FixoraSearch::NoActivity, {"No Activity", "on", "Com Ports"}},
      {"no GGA, GLL or RMC", FakeDevice{"*", kVtg + "$GPGSV,1\r\n", 480}, FixoraSearch::DataNoNmea,
       {"NO", "NMEA Data", "Found"}},
      {"garbled at every setting", FakeDevice{"9600,N,8,3", kRmc, 480}, FixoraSearch::DataNoNmea,
       {"NO", "NMEA Data", "Found"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layer->names = {"COM5"};
    layer->opened.clear();
    layer->devices[5] = c.device;
    FixoraSearch search;
    ASSERT_TRUE(search.Start());
    RunSearch(search);
    EXPECT_EQ(search.GetState(), c.state);
    EXPECT_EQ(search.ResultLines(), c.lines);
    EXPECT_EQ(layer->opened.size(), 480u);
    EXPECT_EQ(layer->opened.back().second, "110,S,5,2");
  }

  layer->names = {};
  FixoraSearch none;
  EXPECT_FALSE(none.Start());
  EXPECT_EQ(none.GetState(), FixoraSearch::NoComPorts);
  EXPECT_EQ(none.ResultLines(), (Lines{"NO", "Com Ports !"}));

  // "COM" and letters give port 0: searched, never listed, never opened.
  layer->names = {"COMx", "COM2"};
  layer->opened.clear();
  layer->devices.clear();
  FixoraSearch zero;
  ASSERT_TRUE(zero.Start());
  EXPECT_EQ(zero.PortListLines(), Lines{"COM02"});
  for (int i = 0; i < 33; ++i) {
    Clock().AdvanceMs(500);
    zero.Tick();
  }
  EXPECT_EQ(layer->opened, (std::vector<std::pair<int, std::string>>{
                               {2, "4800,N,8,1"}, {2, "9600,N,8,1"}}));
}

// Counts the pixels of one colour in a picture.
int Pixels(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return n;
}

TEST_F(Fixora, DialogShowsTheTrialThenTheResultAndResets) {
  layer->names = {"COM1", "COM3"};
  layer->devices[3] = FakeDevice{"4800,N,8,1", kRmc, 480};
  CFixoraFinderDlg dialog;
  auto* ports = static_cast<QListWidget*>(dialog.Control(CFixoraFinderDlg::PortList));
  ASSERT_EQ(ports->count(), 2);
  EXPECT_EQ(ports->item(1)->text(), "COM03");
  EXPECT_TRUE(dialog.TimerRunning());
  EXPECT_FALSE(dialog.Control(CFixoraFinderDlg::ResultStatic)->isVisibleTo(&dialog));
  EXPECT_GT(Pixels(dialog.RenderTrial(), qRgb(255, 0, 255)), 50);  // "Checking Com 01" in magenta

  auto* heard = static_cast<QListWidget*>(dialog.Control(CFixoraFinderDlg::HeardList));
  for (int i = 0; i < 13; ++i) {
    Clock().AdvanceMs(500);
    dialog.OnTimer();
  }
  EXPECT_EQ(dialog.Search().SettingText(), "4800,N,8,1");
  EXPECT_EQ(dialog.Search().CheckingText(), "Checking Com 03");
  ASSERT_EQ(heard->count(), 2);
  EXPECT_EQ(heard->item(1)->text(), "RMC String Found");
  for (int i = 0; i < 10 && dialog.TimerRunning(); ++i) {
    Clock().AdvanceMs(500);
    dialog.OnTimer();
  }
  ASSERT_EQ(dialog.Search().GetState(), FixoraSearch::NmeaFound);
  EXPECT_FALSE(dialog.TimerRunning());
  EXPECT_TRUE(dialog.Control(CFixoraFinderDlg::ResultStatic)->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.Control(CFixoraFinderDlg::TrialStatic)->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.Control(CFixoraFinderDlg::HeardList)->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.Control(CFixoraFinderDlg::ResetButton)->isVisibleTo(&dialog));
  const QImage result = dialog.RenderResult();
  EXPECT_GT(Pixels(result, qRgb(0, 128, 0)), 200);
  EXPECT_EQ(Pixels(result, qRgb(255, 0, 255)), 0);

  dialog.OnReset();
  EXPECT_EQ(dialog.Search().GetState(), FixoraSearch::Searching);
  EXPECT_TRUE(dialog.TimerRunning());
  EXPECT_TRUE(dialog.Control(CFixoraFinderDlg::TrialStatic)->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.Control(CFixoraFinderDlg::ResultStatic)->isVisibleTo(&dialog));
  EXPECT_EQ(layer->opened.back(), (std::pair<int, std::string>{1, "4800,N,8,1"}));
  EXPECT_EQ(heard->count(), 0);
  // The second search finds it again.
  for (int i = 0; i < 30 && dialog.TimerRunning(); ++i) {
    Clock().AdvanceMs(500);
    dialog.OnTimer();
  }
  EXPECT_EQ(dialog.Search().ResultLines()[1], "COM Port 03");
}

TEST_F(Fixora, DialogResultColoursAndTheResetButton) {
  struct Case {
    std::vector<std::string> names;
    QRgb colour;
    bool reset;
  };
  const Case cases[] = {{{}, qRgb(255, 0, 0), false}, {{"COM4"}, qRgb(255, 0, 0), true}};
  for (const Case& c : cases) {
    layer->names = c.names;
    layer->devices.clear();
    CFixoraFinderDlg dialog;
    for (int i = 0; i < 6000 && dialog.TimerRunning(); ++i) {
      Clock().AdvanceMs(500);
      dialog.OnTimer();
    }
    EXPECT_NE(dialog.Search().GetState(), FixoraSearch::Searching);
    EXPECT_GT(Pixels(dialog.RenderResult(), c.colour), 200);
    EXPECT_EQ(dialog.Control(CFixoraFinderDlg::ResetButton)->isVisibleTo(&dialog), c.reset);
  }
  layer->names = {"COM4"};
  layer->devices[4] = FakeDevice{"*", kVtg, 480};
  CFixoraFinderDlg dialog;
  for (int i = 0; i < 6000 && dialog.TimerRunning(); ++i) {
    Clock().AdvanceMs(500);
    dialog.OnTimer();
  }
  EXPECT_EQ(dialog.Search().GetState(), FixoraSearch::DataNoNmea);
  EXPECT_GT(Pixels(dialog.RenderResult(), qRgb(0, 0, 255)), 200);
  EXPECT_TRUE(dialog.Control(CFixoraFinderDlg::ResetButton)->isVisibleTo(&dialog));
}

// The real path: a socat pty mapped as port 1, a receiver's log written to
// the other end, found at the first trial.
TEST_F(Fixora, FindsAReceiverLogOnAPty) {
  REQUIRE_SHARED_DATA();
  if (!TestSupport::HaveSocat()) GTEST_SKIP() << "no socat";
  std::ifstream file(TestSupport::SharedData() / "nmea" / "ublox-lea-4h.log", std::ios::binary);
  ASSERT_TRUE(file);
  std::string log, line;
  while (std::getline(file, line))
    if (!line.empty() && line[0] == '$') log += line + "\r\n";
  ASSERT_GT(log.size(), 4000u);

  TestSupport::PtyPair pty(MakeDir("pty"));
  ASSERT_TRUE(pty.Ready());
  Platform::Serial::SetPortDevice(1, pty.Device());
  PortUtils::SetComPortLayer(nullptr);  // the system's ports

  FixoraSearch search;
  ASSERT_TRUE(search.Start());
  ASSERT_FALSE(search.Ports().empty());
  ASSERT_EQ(search.Ports().front(), 1);
  size_t sent = 0;
  bool running = true;
  for (int tick = 0; tick < 11 && running; ++tick) {
    const size_t chunk = std::min<size_t>(600, log.size() - sent);
    ASSERT_TRUE(pty.PeerWrite(log.substr(sent, chunk)));
    sent += chunk;
    QThread::msleep(40);
    Clock().AdvanceMs(500);
    running = search.Tick();
  }
  EXPECT_FALSE(running);
  EXPECT_EQ(search.TrialsStarted(), 1);
  EXPECT_EQ(search.ResultLines(), (Lines{"NMEA Data Found", "COM Port 01", "4800,N,8,1", "GGA / GLL / RMC"}));
}

// Fixora as its main() starts it, in screenshot mode (it ends once it shows
// its result, or at the limit without one), on the system's ports: a socat
// pty mapped by its link as port 1. `watch` is called every 50 ms while the
// dialog runs.
class FixoraStarted : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    if (!TestSupport::HaveSocat()) GTEST_SKIP() << "no socat";
    pty = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    ASSERT_TRUE(pty->Ready());
    Platform::Serial::SetPortDevice(1, pty->Link());
    PortUtils::SetComPortLayer(nullptr);  // the system's ports
    shot = Home() / "fixora.png";
    qputenv("FIXORA_SCREENSHOT", QByteArray::fromStdString(shot.string()));
  }
  void TearDown() override {
    qunsetenv("FIXORA_SCREENSHOT");
    qunsetenv("FIXORA_SCREENSHOT_LIMIT");
    pty.reset();
    TestEnv::TearDown();
  }
  int Run(int limitSeconds, const std::function<void(const CFixoraFinderDlg&)>& watch) {
    qputenv("FIXORA_SCREENSHOT_LIMIT", QByteArray::number(limitSeconds));
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<CFixoraFinderDlg*>(w); dialog && dialog->isVisible()) watch(*dialog);
    });
    watcher.start(50);
    return FixoraMain();
  }
  std::unique_ptr<TestSupport::PtyPair> pty;
  std::filesystem::path shot;
};

// Sentences queued on the port before the finder starts (a pty keeps them,
// where a real UART drops what comes while it is closed) are not credited
// to the first trial: it hears only what arrives after its open. The search
// goes on to the limit without a result.
TEST_F(FixoraStarted, TheFirstTrialHearsNothingQueuedBeforeItsOpen) {
  std::string queued;
  for (int i = 0; i < 3; ++i) queued += "$GPRMC,100000.00,A*00\r\n";
  ASSERT_TRUE(pty->PeerWrite(queued));
  QThread::msleep(100);
  int trials = 0;
  bool seen = false;
  const int status = Run(3, [&](const CFixoraFinderDlg& dialog) {
    ASSERT_FALSE(dialog.Search().Ports().empty());
    ASSERT_EQ(dialog.Search().Ports().front(), 1);
    Clock().AdvanceMs(250);  // a trial lasts a little over 5 s of the clock
    trials = dialog.Search().TrialsStarted();
    seen = seen || dialog.Search().DataSeen();
  });
  EXPECT_EQ(status, 1) << "no result by the limit";
  EXPECT_GT(trials, 1) << "the first setting was taken";
  EXPECT_FALSE(seen);
}

// A device that floods the port with sentences that are no fix: the dialog
// goes on handling its events, the process does not grow with the flood,
// and the RMC sent after it is heard within a second or two (what the
// device still holds comes first) in the first trial, which finds it. A
// device unplugged as the flood ends and plugged back in is heard by the
// next trial, which finds it.
TEST_F(FixoraStarted, AFloodNeitherStallsTheDialogNorHidesTheFixAfterIt) {
  struct Case {
    const char* name;
    bool replug;
  } cases[] = {{"noise sentences", false}, {"unplugged as the flood ends", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!pty->Ready()) {
      ASSERT_TRUE(pty->Replug());
    }
    std::unique_ptr<TestSupport::Flood> flood;
    double before = 0, most = 0;
    int watchedInFlood = 0;
    bool fixSent = false, replugged = false;
    QElapsedTimer sinceFix;
    qint64 foundAfter = -1;
    FixoraSearch::State state = FixoraSearch::Searching;
    int trials = 0, trialsAtReplug = 0;
    std::vector<std::string> result;
    const int status = Run(12, [&](const CFixoraFinderDlg& dialog) {
      if (!flood) {
        before = TestSupport::ResidentMiB();
        flood = std::make_unique<TestSupport::Flood>([&](const std::string& b) { return pty->PeerWrite(b); },
                                                     "$GPTXT,01,01,02,NOISE*13\r\n");
      }
      most = std::max(most, TestSupport::ResidentMiB());
      if (flood->Running()) {
        ++watchedInFlood;
        return;
      }
      if (c.replug && !replugged) {
        flood->Join();
        pty->Unplug();
        if (!pty->Replug()) return;
        replugged = true;
        // The trial at hand ends; the next opens the port again.
        trialsAtReplug = dialog.Search().TrialsStarted();
        Clock().AdvanceMs(6000);
        return;
      }
      if (!fixSent) {
        flood->Join();
        if (c.replug && dialog.Search().TrialsStarted() == trialsAtReplug) return;
        fixSent = pty->PeerWrite(kRmc);
        sinceFix.start();
      }
      const Lines heard = dialog.Search().Heard();
      if (foundAfter < 0 && std::find(heard.begin(), heard.end(), "RMC String Found") != heard.end()) {
        foundAfter = sinceFix.elapsed();
        Clock().AdvanceMs(6000);  // the trial ends at the next tick
      }
      state = dialog.Search().GetState();
      trials = dialog.Search().TrialsStarted();
      result = dialog.Search().ResultLines();
    });
    ASSERT_TRUE(flood);
    EXPECT_GT(flood->Sent(), 64u * 1024) << "more than a tick takes";
    EXPECT_GE(watchedInFlood, 10) << "the dialog's events ran in the flood";
    EXPECT_LT(most - before, TestSupport::kFloodGrowthMiB) << "MiB grown in the flood";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(state, FixoraSearch::NmeaFound);
    EXPECT_EQ(trials, c.replug ? 2 : 1);
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0], "NMEA Data Found");
    EXPECT_EQ(result[1], "COM Port 01");
    if (!c.replug) {
      EXPECT_EQ(result[2], "4800,N,8,1");
    }
    EXPECT_EQ(result[3], "RMC");
    EXPECT_GE(foundAfter, 0);
    EXPECT_LE(foundAfter, 2000) << "ms from the fix to hearing it";
    const QImage picture(QString::fromStdString(shot.string()));
    ASSERT_FALSE(picture.isNull()) << "the screenshot was saved";
    EXPECT_GT(Pixels(picture, qRgb(0, 128, 0)), 200) << "the result in green";
    std::filesystem::remove(shot);
  }
}

}  // namespace
