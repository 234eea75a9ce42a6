// Boundaries on the chart in the started program: the modules installed as
// the program installs them, the start-up on the demo chart, a boundary
// database opened from the Boundaries menu, and each boundary command reached
// the way the user reaches it: the "Boundary" button, "Create New &Boundary",
// clicks and a double click in mode 11, the menu bar opened mid-entry, the
// "HiRes" button in mode 11, the "Boundary Mark" and "Boundaries" popups, the
// move with Escape, the chart popup's "&Boundary" centring, the redraw and
// the vessel update's alarm, "&View Current Database" and the properties
// window from the "Boundaries" popup.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/beep.h"
#include "platform/fs.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/app/app_install.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/boundary_alarm.h"
#include "velkar/waypoints/boundary_db.h"
#include "velkar/waypoints/boundary_windows.h"
#include "velkar/waypoints/dialog_answers.h"
#include "velkar/waypoints/frm_way_point.h"

namespace {

namespace Mb = Platform::Mb;
namespace fs = std::filesystem;

class BoundaryChartStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    FrmPopups::SetMenuRunner(nullptr);
    QuorvelMain::Reset();
    MainLoop::Reset();
    Chart::Reset();
    Chart::ResetChartView();
    ChartMouse::Reset();
    Boundaries::Reset();
    Vessel::Reset();
    Registry::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }
  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent e(type, QPointF(at), QPointF(picture->mapToGlobal(at)), button,
                  type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button,
                  Qt::NoModifier);
    QApplication::sendEvent(picture, &e);
  }
  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    StartedProgram::ClickPicture(picture, at, button == Qt::RightButton);
  }
  void DoubleClick(QPoint at) {
    Click(at);
    Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton);
  }
  // The next popup chooses the item of that caption; its title is kept.
  std::string* Choose(const std::string& caption) {
    shown.clear();
    StartedProgram::ChoosePopupItem(caption, &shown);
    return &shown;
  }
  static Boundaries::BoundaryRecord& B(int16_t i) { return Boundaries::Slot(i); }
  static QPoint OnScreen(int16_t slot, int16_t mark) {
    const ChartPixelPoint p = GenFuncs::ChartPixelToScreen(B(slot).Marks.at(static_cast<std::size_t>(mark - 1)).Position.pixels.at(0));
    return {p.x, p.y};
  }
  QWidget* picture = nullptr;
  std::string shown;
};

TEST_F(BoundaryChartStartup, TheBoundaryCommandsWorkInTheStartedProgram) {
  const fs::path charts = MakeDir("charts");
  ChartKit::WriteDemo(charts.string());
  const fs::path user = MakeDir("user");
  // The magnetic model the program ships, for the marks' variation.
  const fs::path models = fs::path(TEST_BINARY_DIR) / "bin" / "dat";
  ASSERT_TRUE(fs::exists(models / "IGRF25.DAT")) << "the build's magnetic model files";
  fs::create_directories(ProgramDir() / "dat");
  for (const auto& e : fs::directory_iterator(models))
    fs::copy_file(e.path(), ProgramDir() / "dat" / e.path().filename(), fs::copy_options::overwrite_existing);
  WriteFile("user/Boundaries/qlx00000.bdy", "\"Shoals\",\"qlx00001.bdy\"\r\n");
  WriteFile("user/Boundaries/qlx00001.bdy", "\"Ver 2.25\"\r\n\"Shoals\"\r\n");
  StartedProgram::WriteDemoChartSettings(charts, user);
  StartedProgram::InstallAndAcceptDisclaimer(Prompter());
  Prompter().QueueMsgBox(Mb::No);  // asked when the machine has serial ports: no GPS
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  QApplication::processEvents();
  FrmMain* window = QuorvelMain::S().MainWindow;
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Chart::GetChartNumber(), "4000");
  MainLoop::EnableTimer(false);
  picture = window->PicMain();
  Prompter().Clear();
  WaypointTest::AnswerList(Prompter(), 0);
  ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 3));
  ASSERT_EQ(Boundaries::GetBoundaryDBName(), "Shoals");

  // The "Boundary" button: the name, mode 11, three clicks and a double click.
  Prompter().QueueText("Reef");
  Toolbars::ToolbarButtonClick("Boundary");
  ASSERT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeBoundaryEntry);
  EXPECT_EQ(Prompter().Last().title, "Boundary:  001");
  for (QPoint at : {QPoint(200, 150), QPoint(330, 150), QPoint(330, 260)}) Click(at);
  DoubleClick(QPoint(200, 260));
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeNone);
  ASSERT_EQ(Boundaries::S().BoundaryCount, 1);
  ASSERT_EQ(B(1).PointCount, 4);
  EXPECT_EQ(B(1).Name, "Reef");
  EXPECT_EQ(OnScreen(1, 2), QPoint(330, 150));
  EXPECT_EQ(OnScreen(1, 4), QPoint(200, 260));

  // Drawn in the redraw: black mark squares, the "Up Diagonal" hatch inside.
  const QImage shot = picture->grab().toImage();
  ASSERT_TRUE(shot.save(QString::fromStdString((fs::path(TEST_BINARY_DIR) / "tests" / "velkar" / "app" / "boundary_started.png").string())));
  EXPECT_EQ(shot.pixel(OnScreen(1, 2) + QPoint(-2, 1)) & 0xFFFFFF, 0u);
  int hatch = 0;
  for (int x = 230; x < 300; ++x) hatch += (shot.pixel(x, 205) & 0xFFFFFF) == 0;
  EXPECT_GT(hatch, 4);
  // Step 7 of the vessel update: the vessel placed inside raises the entry alarm.
  auto beeps = std::make_shared<Platform::RecordingBeep>();
  Platform::SetBeepSink(beeps);
  Prompter().QueueMsgBox(Mb::Yes);
  Toolbars::ToolbarButtonClick("CentreOnVessel");
  Click({265, 205});
  ASSERT_EQ(Vessel::GetVesselMode(), Vessel::kDeadReckoning);
  Clock().AdvanceSeconds(10);
  MainLoop::MainTimerTick();
  Boundaries::FrmAlarmBoundary* alarm = Boundaries::BoundaryAlarmWindow();
  ASSERT_NE(alarm, nullptr);
  EXPECT_EQ(alarm->windowTitle().toStdString(), "Vessel Entry");
  EXPECT_EQ(alarm->LabMsg()->text().toStdString(), "You have entered boundary alarm Reef");
  EXPECT_EQ(beeps->Count(), 1);
  alarm->ComOK()->click();
  QApplication::processEvents();
  Clock().AdvanceSeconds(10);
  MainLoop::MainTimerTick();
  EXPECT_EQ(beeps->Count(), 1);
  EXPECT_EQ(B(1).VesselEntryAck, -1);
  Platform::SetBeepSink(nullptr);
  Vessel::S().vessel.Mode = Vessel::kOffLine;

  // "Create New &Boundary", two marks, then the menu bar opened: dropped, so
  // the save writes Reef alone.
  Prompter().QueueText("BA002");
  ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 12));
  ASSERT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeBoundaryEntry);
  Click({400, 300});
  Click({450, 300});
  ASSERT_EQ(B(2).PointCount, 2);
  ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 4));
  EXPECT_EQ(Boundaries::S().BoundaryCount, 1);
  EXPECT_EQ(Boundaries::S().NewBoundaryIndex, 0);
  const std::string saved = Platform::Fs::ReadAll(user / "Boundaries" / "qlx00001.bdy");
  EXPECT_NE(saved.find("\"Reef\",1,\"\",4,-1,1,0,0,2\r\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("BA002"), std::string::npos);

  // "HiRes" in mode 11 centres the full-resolution chart on the last mark.
  Prompter().QueueText("Bank");
  Toolbars::ToolbarButtonClick("Boundary");
  Click({420, 320});
  Toolbars::ToolbarButtonClick("HiRes");
  EXPECT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);
  const QPoint centre(picture->width() / 2, picture->height() / 2);
  const QPoint bank = OnScreen(2, 1);
  EXPECT_LE(std::abs(bank.x() - centre.x()) + std::abs(bank.y() - centre.y()), 4) << bank.x() << "," << bank.y();
  MainModules::H().HandleChartKey(27);
  EXPECT_EQ(Boundaries::S().BoundaryCount, 1);
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeNone);

  // The "Boundary Mark" popup: Properties, then Delete.
  WaypointTest::AnswerPointDialog(Prompter(), true, [](Waypoints::FrmWayPoint& f) { f.TxtName()->setText("Spit"); });
  std::string* popup = Choose("&Properties");
  Click(OnScreen(1, 2), Qt::RightButton);
  EXPECT_EQ(*popup, "Boundary Mark");
  EXPECT_EQ(B(1).Marks[1].Name, "Spit");
  EXPECT_EQ(Prompter().Last().title, "Boundary 001   Boundary Mark 002");
  EXPECT_EQ(Boundaries::S().SelectedBoundary, 0);
  // The "Boundaries" popup of an edge: a mark inserted in the middle of edge 1.
  const QPoint mid((OnScreen(1, 1).x() + OnScreen(1, 2).x()) / 2, OnScreen(1, 1).y() + 2);
  popup = Choose("&Insert Boundary Mark");
  Click(mid, Qt::RightButton);
  EXPECT_EQ(*popup, "Boundaries");
  ASSERT_EQ(B(1).PointCount, 5);
  EXPECT_EQ(B(1).Marks[1].Name, "B1.BM2");
  EXPECT_EQ(B(1).Marks[2].Name, "Spit");
  EXPECT_LE(std::abs(OnScreen(1, 2).x() - mid.x()), 1);
  Choose("&Delete");
  Click(OnScreen(1, 2), Qt::RightButton);
  EXPECT_EQ(B(1).PointCount, 4);
  // "&Zoom": the full-resolution view on the mark.
  Choose("&Zoom");
  Click(OnScreen(1, 3), Qt::RightButton);
  EXPECT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);

  // A left click on the centred mark moves it after the question; Escape puts it back.
  const QPoint start = OnScreen(1, 3);
  const GeoPosition before = B(1).Marks[2].Position.wgs84;
  Prompter().QueueMsgBox(Mb::Yes);
  Click(start);
  ASSERT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeDropBoundaryMark);
  Send(QEvent::MouseMove, start + QPoint(40, 20), Qt::NoButton);
  EXPECT_EQ(OnScreen(1, 3), start + QPoint(40, 20));
  MainModules::H().HandleChartKey(27);
  EXPECT_EQ(B(1).Marks[2].Position.wgs84.lon, before.lon);
  EXPECT_EQ(B(1).Marks[2].Position.wgs84.lat, before.lat);

  // The chart popup's "C&entre On ...." > "&Boundary": the list of boundaries.
  WaypointTest::ListSeen seen;
  WaypointTest::AnswerList(Prompter(), 0, &seen);
  Choose("&Boundary");
  Click({20, 20}, Qt::RightButton);
  EXPECT_EQ(seen.caption, "Select Boundary To Centre On");
  EXPECT_EQ(seen.entries, (std::vector<std::string>{"0001 - Reef"}));
  // The "Boundaries" popup's "&Delete" on edge 3 (leftwards from mark 3): the boundary goes on OK.
  Chart::CentreHiResChart(B(1).Marks[2].Position.pixels.at(0));
  // "&View Current Database": the list window with its row.
  bool listed = false;
  Prompter().QueueForm([&](QDialog* d) {
    listed = qobject_cast<Boundaries::FrmBoundaryDB*>(d) && Boundaries::BoundaryList().Item(2, 1) == "Reef";
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 0));
  EXPECT_TRUE(listed);
  // The edge popup's "&Properties": the properties window; its close box keeps the new name.
  Prompter().QueueForm([](QDialog* d) {
    if (auto* f = qobject_cast<Boundaries::FrmBoundary*>(d)) {
      f->TxtName()->setText("Reef 2");
      f->close();
    }
    return 0;
  });
  popup = Choose("&Properties");
  Click(OnScreen(1, 3) - QPoint(12, 0), Qt::RightButton);
  EXPECT_EQ(*popup, "Boundaries");
  EXPECT_EQ(B(1).Name, "Reef 2");
  Prompter().QueueMsgBox(Mb::OK);
  popup = Choose("&Delete");
  Click(OnScreen(1, 3) - QPoint(12, 0), Qt::RightButton);
  EXPECT_EQ(*popup, "Boundaries");
  EXPECT_EQ(Boundaries::S().BoundaryCount, 0);
  for (const auto& r : Prompter().Records()) EXPECT_EQ(r.text.find("Error"), std::string::npos) << r.text;
}

}  // namespace
