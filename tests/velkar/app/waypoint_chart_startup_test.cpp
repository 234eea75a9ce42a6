// Waypoints on the chart in the started program: the modules installed as
// the program installs them, the start-up on the demo chart, a waypoint
// database opened, and each waypoint command reached the way the
// user reaches it: the "Waypoint" button, the "&Add Way Point" items, the
// "WayPoints" popup of a picked waypoint, the chart popup's "&Waypoint"
// centring and the drawing in the redraw.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <utility>

#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/app/app_install.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/dialog_answers.h"
#include "velkar/waypoints/frm_way_point.h"
#include "velkar/waypoints/waypoint_db.h"

namespace {

namespace Mb = Platform::Mb;

class WaypointChartStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    FrmPopups::SetMenuRunner(nullptr);
    QuorvelMain::Reset();
    MainLoop::Reset();
    Chart::Reset();
    Chart::ResetChartView();
    ChartMouse::Reset();
    Waypoints::Reset();
    Vessel::Reset();
    Registry::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }
  static void Click(QWidget* picture, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    StartedProgram::ClickPicture(picture, at, button == Qt::RightButton);
  }
  static void Choose(const std::string& caption) { StartedProgram::ChoosePopupItem(caption); }
  void AnswerDialog(bool ok, std::function<void(Waypoints::FrmWayPoint&)> fill = nullptr) {
    WaypointTest::AnswerPointDialog(Prompter(), ok, std::move(fill));
  }
  static PointRecord& Slot(int16_t i) { return Waypoints::S().WaypointTable.at(static_cast<std::size_t>(i - 1)); }
  static ChartPixelPoint OnScreen(int16_t i) { return GenFuncs::ChartPixelToScreen(Slot(i).Position.pixels.at(0)); }
};

TEST_F(WaypointChartStartup, TheWaypointCommandsWorkInTheStartedProgram) {
  const std::filesystem::path charts = MakeDir("charts");
  ChartKit::WriteDemo(charts.string());
  const std::filesystem::path user = MakeDir("user");
  // The magnetic model the program ships, for the waypoints' variation.
  const std::filesystem::path models = std::filesystem::path(TEST_BINARY_DIR) / "bin" / "dat";
  ASSERT_TRUE(std::filesystem::exists(models / "IGRF25.DAT")) << "the build's magnetic model files";
  std::filesystem::create_directories(ProgramDir() / "dat");
  for (const auto& e : std::filesystem::directory_iterator(models))
    std::filesystem::copy_file(e.path(), ProgramDir() / "dat" / e.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  WriteFile("user/Waypoint/qlx00000.way", "\"Trip\",\"qlx00001.way\"\r\n");
  WriteFile("user/Waypoint/qlx00001.way", "\"Ver 2.25\"\r\n\"Trip\"\r\n");
  StartedProgram::WriteDemoChartSettings(charts, user);
  StartedProgram::InstallAndAcceptDisclaimer(Prompter());
  Prompter().QueueMsgBox(Mb::No);  // asked when the machine has serial ports: no GPS
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  QApplication::processEvents();
  FrmMain* window = QuorvelMain::S().MainWindow;
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Chart::GetChartNumber(), "4000");
  Waypoints::OpenWaypointDBByName("TRIP");
  ASSERT_EQ(Waypoints::GetWaypointDBName(), "Trip");
  MainLoop::EnableTimer(false);
  // The point dialog is loaded at start-up and stays hidden.
  auto* form = window->findChild<Waypoints::FrmWayPoint*>();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(Waypoints::WaypointIconNames[36], "Man Overboard");
  QWidget* picture = window->PicMain();
  Prompter().Clear();

  // The "Waypoint" button: mode 2, a click places WP001 there; it is drawn.
  Toolbars::ToolbarButtonClick("Waypoint");
  ASSERT_EQ(ChartMouse::GetMouseMode(), 2);
  AnswerDialog(true);
  Click(picture, {200, 150});
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  ASSERT_EQ(Waypoints::S().WaypointCount, 1);
  EXPECT_EQ(Slot(1).Name, "WP001");
  EXPECT_NEAR(OnScreen(1).x, 200, 1);
  EXPECT_NEAR(OnScreen(1).y, 150, 1);

  // "&Add Way Point" > "By &Mouse", then Escape: nothing left.
  MainMenus::ItemClick("MWayPtsAdd", 0);
  ASSERT_EQ(ChartMouse::GetMouseMode(), 2);
  MainModules::H().HandleChartKey(27);
  EXPECT_EQ(Waypoints::S().WaypointCount, 1);
  // "By &Keyboard": the typed position.
  AnswerDialog(true, [](Waypoints::FrmWayPoint& f) {
    f.TxtLat()->setText("54 50.000 N");
    f.TxtLong()->setText("4 40.000 E");
  });
  MainMenus::ItemClick("MWayPtsAdd", 1);
  ASSERT_EQ(Waypoints::S().WaypointCount, 2);
  EXPECT_DOUBLE_EQ(Slot(2).Position.wgs84.lat, (54 * 60 + 50) * 60.0);
  // A vessel on line in dead reckoning, then "By &GPS": at the vessel.
  Vessel::S().vessel.Mode = Vessel::kDeadReckoning;
  Vessel::S().vessel.Position = Slot(2).Position;
  Vessel::S().vessel.Position.wgs84.lon += 30;
  ChartDisplay::PlaceWGS84Position(Vessel::S().vessel.Position);
  AnswerDialog(true);
  MainMenus::ItemClick("MWayPtsAdd", 2);
  ASSERT_EQ(Waypoints::S().WaypointCount, 3);
  EXPECT_EQ(Slot(3).Position.wgs84.lon, Vessel::S().vessel.Position.wgs84.lon);

  // The popup of a picked waypoint: Properties.
  const QPoint wp1(OnScreen(1).x, OnScreen(1).y);
  AnswerDialog(true, [](Waypoints::FrmWayPoint& f) { f.TxtName()->setText("Buoy"); });
  Choose("&Properties");
  Click(picture, wp1, Qt::RightButton);
  EXPECT_EQ(Slot(1).Name, "Buoy");
  EXPECT_EQ(Waypoints::S().SelectedWaypoint, 0);
  // Activate, then the item reads "DeA&ctivate" and releases it.
  Choose("A&ctivate");
  Click(picture, wp1, Qt::RightButton);
  EXPECT_EQ(Waypoints::S().ActiveWaypointIndex, 1);
  EXPECT_EQ(Vessel::GetActiveWaypoint().Name, "Buoy");
  Choose("DeA&ctivate");
  Click(picture, wp1, Qt::RightButton);
  EXPECT_EQ(Waypoints::S().ActiveWaypointIndex, 0);
  EXPECT_EQ(Vessel::GetActiveWaypointKind(), 0);
  // Attachment: Add/Change with the chooser, View with the picture's window.
  QImage bmp(8, 8, QImage::Format_RGB32);
  bmp.fill(Qt::blue);
  const std::string file = (Home() / "pic.bmp").string();
  ASSERT_TRUE(bmp.save(QString::fromStdString(file), "BMP"));
  Prompter().QueueForm([file](QDialog* d) {
    d->findChild<QLineEdit*>()->setText(QString::fromStdString(file));
    d->findChild<QPushButton*>("ComOK")->click();
    return 1;
  });
  Choose("&Add/Change");
  Click(picture, wp1, Qt::RightButton);
  EXPECT_EQ(Slot(1).Attachment, file);
  Prompter().Clear();
  Choose("&View");
  Click(picture, wp1, Qt::RightButton);
  ASSERT_FALSE(Prompter().Records().empty());
  EXPECT_EQ(Prompter().Last().text, "FrmAttachment");
  // Zoom: the full-resolution view on it.
  Choose("&Zoom");
  Click(picture, wp1, Qt::RightButton);
  EXPECT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);
  // A left-button pick moves it after the question; Escape puts it back.
  const QPoint moved(OnScreen(1).x, OnScreen(1).y);
  const GeoPosition start = Slot(1).Position.wgs84;
  Prompter().QueueMsgBox(Mb::Yes);
  Click(picture, moved);
  ASSERT_EQ(ChartMouse::GetMouseMode(), 9);
  QMouseEvent move(QEvent::MouseMove, QPointF(moved.x() + 40, moved.y() + 20),
                   QPointF(picture->mapToGlobal(QPoint(moved.x() + 40, moved.y() + 20))), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
  EXPECT_NE(Slot(1).Position.wgs84.lon, start.lon);
  MainModules::H().HandleChartKey(27);
  EXPECT_EQ(Slot(1).Position.wgs84.lon, start.lon);
  EXPECT_EQ(Slot(1).Position.wgs84.lat, start.lat);
  // The chart popup's "C&entre On ...." > "&Waypoint": the list of waypoints.
  WaypointTest::ListSeen seen;
  WaypointTest::AnswerList(Prompter(), 1, &seen);
  Choose("&Waypoint");
  Click(picture, {20, 20}, Qt::RightButton);
  EXPECT_EQ(seen.caption, "Select Waypoint To Centre On");
  EXPECT_EQ(seen.entries.size(), 3u);
  // Delete from the popup (WP002: the vessel sits on WP003): a middle slot freed.
  const QPoint wp2(OnScreen(2).x, OnScreen(2).y);
  Prompter().QueueMsgBox(Mb::OK);
  Choose("&Delete");
  Click(picture, wp2, Qt::RightButton);
  EXPECT_EQ(Waypoints::S().WaypointCount, 3);
  EXPECT_EQ(Slot(2).Number, 0);
}

}  // namespace

