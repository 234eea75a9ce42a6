#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QProcess>
#include <QTabBar>
#include <QThread>
#include <chrono>
#include <filesystem>

#include "../fake_com_ports.h"
#include "common/controls/my_button.h"
#include "common/settings.h"
#include "portutils/serivo/my_property_sheet.h"
#include "portutils/serivo/rs232_page.h"
#include "portutils/serivo/serivo_app.h"
#include "testenv/test_env.h"

namespace {

using TestSupport::FakeComPortLayer;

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
  EXPECT_EQ(page.Monitor().item(0)->text(), "$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n");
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

}  // namespace
