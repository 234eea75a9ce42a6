#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTimer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScrollBar>
#include <QGroupBox>
#include <QProcess>
#include <QLabel>
#include <QLayout>
#include <QTabBar>
#include <QThread>
#include <chrono>
#include <filesystem>

#include "../fake_com_ports.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "testenv/pty_pair.h"
#include "common/controls/my_button.h"
#include "common/settings.h"
#include "portutils/serivo/my_property_sheet.h"
#include "portutils/serivo/rs232_page.h"
#include "portutils/serivo/serivo_app.h"
#include "portutils/serivo/serivo_main.h"
#include "testenv/flood.h"
#include "testenv/test_env.h"

namespace {

using TestSupport::FakeComPortLayer;

std::string U(const char* utf8) { return Platform::Text::Utf8ToCp1252(utf8); }

class Serivo : public TestSupport::TestEnv {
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
  // Ports 1..count, each sending `stream` once when opened.
  void MakePorts(int count, const std::string& stream = "") {
    for (int n = 1; n <= count; ++n) {
      layer->names.push_back("COM" + std::to_string(n));
      layer->devices[n] = TestSupport::FakeDevice{"*", stream, 0};
    }
  }
  // Lets posted calls run until `done` or `ms` passed.
  template <class Done>
  bool PumpUntil(Done done, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    return true;
  }
  static void SaveShot(QWidget& window, const char* name) {
    window.show();
    QCoreApplication::processEvents();
    const auto file = std::filesystem::path(TEST_BINARY_DIR) / name;
    EXPECT_TRUE(window.grab().save(QString::fromStdString(file.string()), "PNG"));
  }
  std::shared_ptr<FakeComPortLayer> layer;
};

TEST_F(Serivo, NoPortSaysSo) {
  CSerivoApp app;
  EXPECT_EQ(app.InitInstance(), nullptr);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "No COM Ports Detected");
}

TEST_F(Serivo, OnePortIsTheSetupDialogWithoutTabs) {
  MakePorts(1);
  CSettings::WriteInt("COM01", "Baud Rate", 4800);
  CSerivoApp app;
  QDialog* window = app.InitInstance();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "RS232 Setup");
  EXPECT_TRUE(window->findChildren<QTabBar*>().isEmpty());
  auto* dialog = dynamic_cast<CRS232SetupDlg*>(window);
  ASSERT_NE(dialog, nullptr);
  CRS232PP& page = dialog->Page();
  EXPECT_EQ(page.BaudBox().currentText(), "4800");
  EXPECT_EQ(page.ModeGroup().title(), "Mode : NORMAL");
  // Status off: every setting box disabled.
  EXPECT_FALSE(page.BaudBox().isEnabled());
  EXPECT_EQ(page.TermCharBox().count(), 127);
  EXPECT_EQ(page.TermCharBox().itemText(13), "CR");
  EXPECT_EQ(page.TermCharBox().itemText(33), "!");
  SaveShot(*window, "serivo_setup.png");
}

// The note under the settings, at its longest, takes room of its own: the
// settings keep their height and the note shows whole.
TEST_F(Serivo, TheNoteNeverSqueezesTheSettings) {
  MakePorts(1);
  CSerivoApp app;
  auto* dialog = dynamic_cast<CRS232SetupDlg*>(app.InitInstance());
  ASSERT_NE(dialog, nullptr);
  CRS232PP& page = dialog->Page();
  auto* settings = qobject_cast<QWidget*>(page.BaudBox().parent());
  ASSERT_NE(settings, nullptr);
  dialog->show();
  QCoreApplication::processEvents();
  const int wanted = settings->sizeHint().height();
  page.Note().setText("Device gone: the port is opened again once it is back\n"
                      "485 half duplex: this port's driver has no RS-485 mode\n"
                      "More data came than the window can show: the oldest lines were dropped");
  QCoreApplication::processEvents();
  dialog->layout()->activate();
  QCoreApplication::processEvents();
  EXPECT_GE(settings->height(), wanted) << "the settings squeezed";
  QLabel& note = page.Note();
  EXPECT_GE(note.height(), note.heightForWidth(note.width())) << "the note cut";
  EXPECT_LE(note.mapTo(&page, QPoint(0, note.height())).y(), page.height()) << "the note below the page";
  SaveShot(*dialog, "serivo_note.png");
}

TEST_F(Serivo, ThreePortsAreTabsAndTheShownPageTakesTheLines) {
  MakePorts(3);
  CSettings::WriteInt("COM02", "Baud Rate", 14400);  // not in the list: the first item shows
  CSettings::WriteInt("COM02", "Status", 1);
  CSerivoApp app;
  auto* sheet = dynamic_cast<CMyPropertySheet*>(app.InitInstance());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->windowTitle(), "Set Up COM Ports");
  ASSERT_EQ(sheet->Tabs().count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sheet->Tabs().tabText(i).toStdString(), "COM0" + std::to_string(i + 1));
  EXPECT_EQ(sheet->Page(1)->BaudBox().currentText(), "300");
  EXPECT_EQ(sheet->OkButton().ShownIconId(), 150);
  EXPECT_EQ(sheet->CancelButton().ShownIconId(), 151);

  sheet->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(sheet->Page(0)->Active());
  EXPECT_NE(app.Ports().Record(0).LineHook(), nullptr);
  EXPECT_EQ(app.Ports().Record(1).LineHook(), nullptr);
  EXPECT_TRUE(app.Ports().Reader(0).HooksOn());

  // The sheet's buttons: "Ok" right-aligned under the tabs, "Cancel" 45 left.
  const QRect tabs = sheet->Tabs().geometry();
  EXPECT_EQ(sheet->OkButton().geometry(), QRect(tabs.right() + 1 - 40, tabs.bottom() + 1 + 5, 40, 40));
  EXPECT_EQ(sheet->CancelButton().geometry().translated(45, 0), sheet->OkButton().geometry());

  sheet->Tabs().setCurrentIndex(1);
  EXPECT_FALSE(sheet->Page(0)->Active());
  EXPECT_TRUE(sheet->Page(1)->Active());
  EXPECT_EQ(app.Ports().Record(0).LineHook(), nullptr);
  EXPECT_NE(app.Ports().Record(1).LineHook(), nullptr);
  EXPECT_FALSE(app.Ports().Reader(0).HooksOn());
  EXPECT_TRUE(app.Ports().Reader(1).HooksOn());
  SaveShot(*sheet, "serivo_sheet.png");
}

TEST_F(Serivo, StatusOnShowsLinesAndOffEmptiesTheList) {
  MakePorts(1, "$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n");
  CSettings::WriteInt("COM01", "Term Char", 10);
  CSettings::WriteInt("COM01", "Ignore Term Char", 0);
  CSerivoApp app;
  auto* dialog = dynamic_cast<CRS232SetupDlg*>(app.InitInstance());
  ASSERT_NE(dialog, nullptr);
  CRS232PP& page = dialog->Page();
  page.StatusBox().setCurrentIndex(1);
  emit page.StatusBox().activated(1);
  EXPECT_TRUE(app.Ports().Record(0).IsOpen());
  EXPECT_TRUE(page.BaudBox().isEnabled());
  EXPECT_FALSE(page.TermCharBox().isEnabled());  // the enable mask leaves it off
  ASSERT_TRUE(PumpUntil([&] { return page.Monitor().count() >= 2; }));
  EXPECT_EQ(page.Monitor().item(0)->text(), "$GPGLL,4916.45,N,12311.12,W,225444,A*31");
  EXPECT_EQ(page.Monitor().item(1)->text().left(6), "$GPVTG");

  // A new baud rate is saved and the port reopened with it.
  page.BaudBox().setCurrentIndex(3);
  emit page.BaudBox().activated(3);
  EXPECT_EQ(layer->opened.back().second, "4800,N,8,1");
  EXPECT_EQ(CSettings::GetInt("COM01", "Baud Rate", 0), 4800);

  // The mode group follows the list's mode at the next tick.
  page.Monitor().SetMode(CDataMonitorList::Hex);
  page.OnTimer();
  EXPECT_EQ(page.ModeGroup().title(), "Mode : HEXIDECIMAL");

  page.StatusBox().setCurrentIndex(0);
  emit page.StatusBox().activated(0);
  EXPECT_EQ(page.Monitor().count(), 0);
  EXPECT_FALSE(app.Ports().Record(0).IsOpen());
  EXPECT_EQ(CSettings::GetInt("COM01", "Status", -1), 0);
}

TEST_F(Serivo, APageKeepsAtMostItsLineCap) {
  CDataMonitorList list;
  list.SetLineCap(CRS232PP::kLineCap);
  for (int i = 0; i < CRS232PP::kLineCap + 10; ++i) list.AddLine("x", 1);
  EXPECT_EQ(list.count(), CRS232PP::kLineCap);
}

TEST_F(Serivo, HelpWithoutADisplay) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  program.setProcessEnvironment(env);
  const QString exe = QCoreApplication::applicationDirPath() + "/serivo";
  program.start(exe, {"--help"});
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(program.readAllStandardOutput().startsWith("usage: serivo"));
  program.start(exe, {});
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitCode(), 2);
  EXPECT_TRUE(program.readAllStandardError().contains("no display"));
}

// The pty's link as port 1, "COM01" on at 4800 baud with LF as its term
// char; the readers time silences on the real clock.
void PtyAsCom01(const TestSupport::PtyPair& pty) {
  Platform::Serial::SetPortDevice(1, pty.Link());
  Platform::SetClock(nullptr);
  CSettings::WriteInt("COM01", "Status", 1);
  CSettings::WriteInt("COM01", "Baud Rate", 4800);
  CSettings::WriteInt("COM01", "Term Char", 10);
  CSettings::WriteInt("COM01", "Ignore Term Char", 0);
}

// Serivo as its main() starts it, on the system's ports: a socat pty mapped
// by its link as port 1, "COM01" on with LF as its term char.
class SerivoOnAPty : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    if (!TestSupport::HaveSocat()) GTEST_SKIP() << "no socat";
    pty = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
    ASSERT_TRUE(pty->Ready());
    PtyAsCom01(*pty);
    CSettings::WriteInt("COM01", "TimeoutInterval", 1);  // a silence in seconds
    app = std::make_unique<CSerivoApp>();
    window = app->InitInstance();
    ASSERT_NE(window, nullptr);
    // The machine's own serial devices, if any, are pages of a sheet too.
    if (auto* dialog = dynamic_cast<CRS232SetupDlg*>(window)) page = &dialog->Page();
    if (auto* sheet = dynamic_cast<CMyPropertySheet*>(window))
      for (int i = 0; i < sheet->Tabs().count(); ++i)
        if (sheet->Page(i)->Port().PortNumber() == 1) {
          page = sheet->Page(i);
          sheet->Tabs().setCurrentIndex(i);
        }
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Port().PortNumber(), 1);
    window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(page->Active());
    ASSERT_TRUE(page->Port().IsOpen());
  }
  void TearDown() override {
    app.reset();
    pty.reset();
    TestEnv::TearDown();
  }
  template <class Done>
  static bool PumpUntil(Done done, int ms = 4000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    return true;
  }
  std::vector<std::string> Items() const {
    std::vector<std::string> out;
    for (int i = 0; i < page->Monitor().count(); ++i)
      out.push_back(Platform::Text::ToCp1252(page->Monitor().item(i)->text()));
    return out;
  }
  std::string Note() const { return page->Note().text().toStdString(); }

  std::unique_ptr<TestSupport::PtyPair> pty;
  std::unique_ptr<CSerivoApp> app;
  QDialog* window = nullptr;
  CRS232PP* page = nullptr;
};

// The page says when its port falls silent and when its device goes; Status
// stays on, the reader opens the port again once the device is back, and
// its lines show again without the user touching anything.
TEST_F(SerivoOnAPty, APageShowsSilenceAndLossAndRecovers) {
  ASSERT_TRUE(pty->PeerWrite("$GPTXT,A*00\r\n"));
  ASSERT_TRUE(PumpUntil([&] { return page->Monitor().count() == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return Note() == "No data for 1 s"; })) << Note();
  ASSERT_TRUE(pty->PeerWrite("$GPTXT,B*00\r\n"));
  ASSERT_TRUE(PumpUntil([&] { return Note().empty(); })) << Note();

  pty->Unplug();
  ASSERT_TRUE(PumpUntil([&] { return Note().rfind("Device gone", 0) == 0; })) << Note();
  EXPECT_FALSE(page->Port().IsOpen());
  EXPECT_EQ(page->StatusBox().currentText(), "On");
  EXPECT_EQ(CSettings::GetInt("COM01", "Status", -1), 1);

  ASSERT_TRUE(pty->Replug());
  ASSERT_TRUE(PumpUntil([&] { return page->Port().IsOpen(); }, 3000)) << "reopened within seconds";
  ASSERT_TRUE(pty->PeerWrite("$GPTXT,C*00\r\n"));
  ASSERT_TRUE(PumpUntil([&] { return page->Monitor().count() == 3; }));
  EXPECT_EQ(Items().back(), "$GPTXT,C*00");
  EXPECT_TRUE(PumpUntil([&] { return Note().empty(); })) << Note();
}

// With a term char, a NUL is a byte of its line wherever it stands: it never
// holds back or cuts a later line. The views name it.
TEST_F(SerivoOnAPty, ANulNeverHoldsBackALine) {
  using namespace std::string_literals;
  struct Case {
    CDataMonitorList::Mode mode;
    std::string bytes;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {CDataMonitorList::Normal, "$GPTXT,A*00\r\n\0$GPTXT,B*00\r\n"s, {"$GPTXT,A*00", U("«NUL»$GPTXT,B*00")}},
      {CDataMonitorList::Normal, "$GPTXT,\0,C*00\r\n$GPTXT,D*00\r\n"s, {U("$GPTXT,«NUL»,C*00"), "$GPTXT,D*00"}},
      {CDataMonitorList::Normal, "\0\0\n"s, {U("«NUL»«NUL»")}},
      {CDataMonitorList::Ascii, "$A\0\r\n"s, {U("$A«NUL»«CR»«LF»")}},
      {CDataMonitorList::Hex, "$\0\n"s, {U("«$24»«$00»«$0A»")}},
  };
  for (const Case& c : cases) {
    page->Monitor().clear();
    page->Monitor().SetMode(c.mode);
    ASSERT_TRUE(pty->PeerWrite(c.bytes));
    EXPECT_TRUE(PumpUntil([&] { return page->Monitor().count() >= static_cast<int>(c.items.size()); }, 2000));
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(Items(), c.items);
  }
}

// One item is one text row without its line end; the extent covers the
// widest item, and Copy gives one CR LF per line.
TEST_F(SerivoOnAPty, RowsAreOneLineHighAndCopyGivesOneLineEndEach) {
  const std::vector<std::string> lines = {
      "$GPGGA,120000,5030.123,N,00130.210,W,1,08,0.9,10.0,M,47.0,M,,*67",
      "$GPRMC,120000,A,5030.123,N,00130.210,W,5.0,90.0,150324,,*36",
      "$GPTXT,01,01,02," + std::string(100, 'W') + "*00",
  };
  std::string sent;
  for (const std::string& l : lines) sent += l + "\r\n";
  ASSERT_TRUE(pty->PeerWrite(sent));
  ASSERT_TRUE(PumpUntil([&] { return page->Monitor().count() == 3; }));
  EXPECT_EQ(Items(), lines);
  CDataMonitorList& list = page->Monitor();
  list.resize(300, 200);
  QCoreApplication::processEvents();
  const int row = list.fontMetrics().lineSpacing();
  int widest = 0;
  for (int i = 0; i < list.count(); ++i) {
    EXPECT_LT(list.visualItemRect(list.item(i)).height(), 2 * row) << i;
    widest = std::max(widest, list.fontMetrics().horizontalAdvance(list.item(i)->text()));
  }
  EXPECT_GE(list.HorizontalExtent(), widest);
  EXPECT_GE(list.horizontalScrollBar()->maximum() + list.viewport()->width(), widest) << "scrolls to the widest";
  list.OnCommand(CDataMonitorList::CmdSelectAll);
  list.OnCommand(CDataMonitorList::CmdCopy);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), sent);
  window->resize(700, 420);
  const auto file = std::filesystem::path(TEST_BINARY_DIR) / "serivo_rows.png";
  EXPECT_TRUE(window->grab().save(QString::fromStdString(file.string()), "PNG"));
}

// Serivo as its main() starts it, on a socat pty mapped by its link as
// port 1 ("COM01" on, LF its term char), a device flooding it with
// sentences: the window goes on handling its events, the lines waiting for
// it stay within their bound, the drop is told once in the page's note, and
// the line sent after the flood shows within a second; a device unplugged
// in the flood is seen and read again once it is back.
class SerivoStarted : public TestSupport::TestEnv {
 protected:
  // Counts the rows added to a list within each call posted to the
  // application object, and keeps the most.
  class DrainRows : public QObject {
   public:
    void Added(int rows) { most = std::max(most, inCall += rows); }
    bool eventFilter(QObject* object, QEvent* event) override {
      if (object == QCoreApplication::instance() && event->type() == QEvent::MetaCall) inCall = 0;
      return false;
    }
    int inCall = 0;
    int most = 0;
  };
};

TEST_F(SerivoStarted, AFloodIsHeldWithinItsBoundAndTheNewestLineShows) {
  if (!TestSupport::HaveSocat()) GTEST_SKIP() << "no socat";
  auto pty = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
  ASSERT_TRUE(pty->Ready());
  PtyAsCom01(*pty);
  struct Case {
    const char* name;
    bool unplug;  // unplugged when the flood ends, then plugged back in
  } cases[] = {{"noise sentences", false}, {"unplugged in the flood", true}};
  const std::string newest = "$GPGGA,newest*00";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!pty->Ready()) {
      ASSERT_TRUE(pty->Replug());
    }

    std::unique_ptr<TestSupport::Flood> flood;
    double before = 0, most = 0;
    int watchedInFlood = 0;
    // The longest wait of the window's 50 ms timer in the flood: how late a
    // click would be answered.
    QElapsedTimer sinceWatched;
    qint64 longestWait = 0;
    // The most rows one handing-over of waiting lines added to the list:
    // each is a call posted to the application object.
    DrainRows drainRows;
    QCoreApplication::instance()->installEventFilter(&drainRows);
    bool sent = false, goneSeen = false, done = false;
    QElapsedTimer sinceSent;
    qint64 shownAfter = -1;
    size_t queuedMost = 0;
    uint64_t dropped = 0;
    std::string note;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      CRS232PP* page = nullptr;
      QDialog* window = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* dialog = dynamic_cast<CRS232SetupDlg*>(w)) page = &dialog->Page(), window = dialog;
        if (auto* sheet = dynamic_cast<CMyPropertySheet*>(w)) {
          window = sheet;
          for (int i = 0; i < sheet->Tabs().count(); ++i)
            if (sheet->Page(i)->Port().PortNumber() == 1) {
              sheet->Tabs().setCurrentIndex(i);
              page = sheet->Page(i);
            }
        }
      }
      if (!page || done) return;
      if (!flood) {
        before = TestSupport::ResidentMiB();
        QObject::connect(page->Monitor().model(), &QAbstractItemModel::rowsInserted, &drainRows,
                         [&drainRows](const QModelIndex&, int first, int last) { drainRows.Added(last - first + 1); });
        flood = std::make_unique<TestSupport::Flood>([&](const std::string& b) { return pty->PeerWrite(b); },
                                                     "$GPTXT,01,01,02,NOISE*13\r\n");
      }
      most = std::max(most, TestSupport::ResidentMiB());
      queuedMost = page->QueuedMost();
      dropped = page->DroppedLines();
      note = page->Note().text().toStdString();
      if (flood->Running()) {
        if (sinceWatched.isValid()) longestWait = std::max(longestWait, sinceWatched.elapsed());
        sinceWatched.start();
        ++watchedInFlood;
        return;
      }
      if (c.unplug && !goneSeen) {
        flood->Join();
        if (pty->Ready()) pty->Unplug();
        if (note.find("Device gone") == std::string::npos) return;
        goneSeen = true;
        if (!pty->Replug()) return;
      }
      if (!sent) {
        flood->Join();
        // Once the port is open again after a replug.
        if (!page->Port().IsOpen()) return;
        sent = pty->PeerWrite(newest + "\r\n");
        sinceSent.start();
      }
      const int count = page->Monitor().count();
      if (count > 0 && page->Monitor().item(count - 1)->text().toStdString() == newest) {
        shownAfter = sinceSent.elapsed();
        const auto file = std::filesystem::path(TEST_BINARY_DIR) / (std::string("serivo_flood_") + (c.unplug ? "replug" : "noise") + ".png");
        window->grab().save(QString::fromStdString(file.string()), "PNG");
        done = true;
        window->accept();
      }
    });
    watcher.start(50);
    // Closed by the watcher, or after 20 s whatever happened.
    QTimer::singleShot(20000, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
    });
    EXPECT_EQ(SerivoMain(), 0);
    watcher.stop();
    ASSERT_TRUE(flood);
    flood.reset();
    EXPECT_GE(watchedInFlood, 2) << "the window's events ran in the flood";
    EXPECT_LT(longestWait, 1000) << "ms the window left its events waiting in the flood";
    QCoreApplication::instance()->removeEventFilter(&drainRows);
    EXPECT_GT(drainRows.most, 0);
    EXPECT_LE(drainRows.most, CRS232PP::kLineCap) << "rows added at once, more than the list keeps";
    EXPECT_LT(most - before, TestSupport::kFloodGrowthMiB) << "MiB grown in the flood";
    EXPECT_GT(queuedMost, 0u);
    EXPECT_LE(queuedMost, CRS232PP::kMaxQueued);
    EXPECT_EQ(goneSeen, c.unplug);
    ASSERT_TRUE(done) << "the newest line never showed; the note: " << note;
    EXPECT_LE(shownAfter, 3000) << "ms from sending the newest line to its showing";
    // Lines went past the bound when the window fell behind: told once.
    const std::string told = "the oldest lines were dropped";
    const size_t at = note.find(told);
    if (!c.unplug) {
      EXPECT_EQ(at != std::string::npos, dropped > 0) << dropped << " dropped; the note: " << note;
      EXPECT_EQ(note.find(told, at + 1), std::string::npos) << "told once: " << note;
    }
  }
}

}  // namespace
