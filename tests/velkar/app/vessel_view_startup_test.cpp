// The vessel's view commands in the started program: the modules installed as
// the program installs them, the start-up run on the demo chart, and then
// each command reached the way the user reaches it (toolbar buttons, the
// Vessel menu, clicks on the chart, Escape, the main loop's ticks).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QMouseEvent>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "oravel/binding/oravel_binding.h"
#include "platform/beep.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/app/app_install.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/autoscroll.h"
#include "velkar/vessel/frm_alarm.h"
#include "velkar/vessel/frm_vessel.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_update.h"

namespace {

namespace Mb = Platform::Mb;

class VesselViewStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    Platform::SetBeepSink(nullptr);
    VesselOptionServices::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  // The real start-up on the demo chart, the disclaimer accepted and no GPS.
  // `settings` writes what the test stores before the start.
  void StartOnDemoChart(const std::function<void()>& settings = {}) {
    const std::filesystem::path charts = MakeDir("charts");
    ChartKit::WriteDemo(charts.string());
    StartedProgram::WriteDemoChartSettings(charts);
    Registry::WriteSetting(Registry::Setting::AutoscrollTime, " 5");
    if (settings) settings();
    StartedProgram::InstallAndAcceptDisclaimer(Prompter());
    // Asked when the machine has serial ports: no GPS, the last chart.
    Prompter().QueueMsgBox(Mb::No);
    ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
    QApplication::processEvents();
  }
  // A left click on the chart picture at a client point.
  static void Click(QWidget* picture, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(at), QPointF(picture->mapToGlobal(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(picture, &e);
    }
  }
  static ChartPixelPoint Centre() {
    ChartPixelPoint c;
    Chart::GetChartCentre(c.x, c.y);
    return c;
  }
};

TEST_F(VesselViewStartup, TheVesselCommandsWorkInTheStartedProgram) {
  StartOnDemoChart();
  if (HasFatalFailure()) return;
  FrmMain* window = QuorvelMain::S().MainWindow;
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Chart::GetChartNumber(), "4000");
  MainLoop::EnableTimer(false);  // ticks by hand, on the test's clock
  QWidget* picture = window->PicMain();
  Prompter().Clear();

  // "Centre on Vessel" without a vessel offers to place one; Yes enters mouse
  // mode 8, a click on the chart drops the vessel there in DR mode.
  Prompter().QueueMsgBox(Mb::Yes);
  Toolbars::ToolbarButtonClick("CentreOnVessel");
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Records()[0].text, "There is no active vessel. Do you wish to place one");
  ASSERT_EQ(ChartMouse::GetMouseMode(), 8);
  // The drop opens the vessel dialog (left unanswered: cancelled), which
  // leaves the chart in mouse mode 1.
  Click(picture, {200, 150});
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeIdle);
  EXPECT_EQ(Vessel::GetVesselMode(), Vessel::kDeadReckoning);
  Vessel::OwnVesselRecord& v = Vessel::S().vessel;
  ASSERT_TRUE(v.Position.inside.at(0));
  const ChartPixelPoint dropped = GenFuncs::ChartPixelToScreen(v.Position.pixels[0]);
  EXPECT_NEAR(dropped.x, 200, 1);
  EXPECT_NEAR(dropped.y, 150, 1);

  // The Vessel menu's "&Centre on Vessel": the full-resolution view on it.
  MainMenus::ItemClick("MVessel", 1);
  EXPECT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);
  EXPECT_EQ(Centre().x, v.Position.pixels[0].x);

  // Autoscroll from the menu and the toolbar pair.
  v.CourseOverGround = v.Course = 90;
  v.SpeedOverGround = v.Speed = 6;
  MainMenus::ItemClick("MVessel", 2);
  EXPECT_TRUE(MainMenus::IsChecked("MVessel", 2));
  Toolbars::ToolbarButtonClick("NoAutoScroll");
  EXPECT_FALSE(MainMenus::IsChecked("MVessel", 2));
  Toolbars::ToolbarButtonClick("AutoScroll");
  ASSERT_TRUE(MainMenus::IsChecked("MVessel", 2));

  // The main loop's look-ahead: with the vessel run east to near the view's
  // edge, a tick re-centres the view ahead of it and autoscroll stays on.
  int w = 0, h = 0;
  MainWindowServices::ChartPictureSize(w, h);
  const ChartPixelPoint before = Centre();
  const double nm = (w / 2.0 - 40) / Oravel::GetPixelsPerNM(0);
  v.DRBaseLongitude += nm * 60 / std::cos(v.DRBaseLatitude / 3600 * 3.14159265358979323846 / 180);
  Clock().AdvanceSeconds(10);
  MainLoop::MainTimerTick();
  EXPECT_GT(Centre().x, before.x + w / 4);
  EXPECT_TRUE(MainMenus::IsChecked("MVessel", 2));
  // A click on the chart turns it off.
  Click(picture, {20, 20});
  EXPECT_FALSE(MainMenus::IsChecked("MVessel", 2));

  // Moving the vessel from its popup pick: the question, mouse mode 8, and
  // Escape puts it back.
  const GeoPosition placed = v.Position.wgs84;
  const ChartPixelPoint onScreen = GenFuncs::ChartPixelToScreen(v.Position.pixels[0]);
  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::Yes);
  Click(picture, {onScreen.x, onScreen.y});
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Records()[0].text, "Do you wish to move this Vessel.");
  ASSERT_EQ(ChartMouse::GetMouseMode(), 8);
  QMouseEvent move(QEvent::MouseMove, QPointF(onScreen.x + 60, onScreen.y + 30),
                   QPointF(picture->mapToGlobal(QPoint(onScreen.x + 60, onScreen.y + 30))), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
  EXPECT_NE(v.Position.wgs84.lon, placed.lon);
  MainModules::H().HandleChartKey(27);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  EXPECT_EQ(v.Position.wgs84.lon, placed.lon);
  EXPECT_EQ(v.Position.wgs84.lat, placed.lat);
}

// The Vessel menu's "Vessel &Properties" in the started program: the dialog
// opens on its General tab and OK applies a new name.
TEST_F(VesselViewStartup, VesselPropertiesFromTheMenu) {
  StartOnDemoChart();
  if (HasFatalFailure()) return;
  ASSERT_EQ(Chart::GetChartNumber(), "4000");
  MainLoop::EnableTimer(false);
  Prompter().Clear();

  int tab = -1;
  Prompter().QueueForm([&tab](QDialog* dialog) {
    auto* form = qobject_cast<FrmVessel*>(dialog);
    if (!form) return dialog->result();
    tab = form->SSTab1->currentIndex();
    form->Get<QLineEdit>("TxtName")->setFocus();
    form->Get<QLineEdit>("TxtName")->selectAll();
    QTest::keyClicks(form->Get<QLineEdit>("TxtName"), "Petrel");
    form->ComOK->click();
    return dialog->result();
  });
  MainMenus::ItemClick("MVessel", 0);
  EXPECT_EQ(tab, 0);
  EXPECT_EQ(Vessel::S().vessel.Name, "Petrel");
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::VesselName), "Petrel");
}

// A deviation card an older build wrote with 99999 on its first line: the
// Vessel Properties dialog reads it, says which file and line it refuses,
// and the curve stays flat; bearings go uncorrected.
TEST_F(VesselViewStartup, AnOlderCardBeyondNinetyDegreesIsRefusedWhenTheDialogOpens) {
  std::string card = "99999\r\n";
  for (int i = 0; i < 35; ++i) card += "0\r\n";
  card += "99999\r\n";
  WriteFile("program/dat/deviate.dat", card);
  StartOnDemoChart();
  if (HasFatalFailure()) return;
  MainLoop::EnableTimer(false);
  Prompter().Clear();
  Deviation::Reset();
  Prompter().QueueForm([](QDialog* dialog) {
    auto* form = qobject_cast<FrmVessel*>(dialog);
    if (form) form->ComCancel->click();
    return dialog->result();
  });
  MainMenus::ItemClick("MVessel", 0);
  std::string messages;
  for (const auto& r : Prompter().Records())
    if (r.kind == "MsgBox") messages += r.text + "\n";
  EXPECT_NE(messages.find("ReadDeviateDat"), std::string::npos) << messages;
  EXPECT_NE(messages.find("line 1 of "), std::string::npos) << messages;
  EXPECT_NE(messages.find("deviate.dat"), std::string::npos) << messages;
  for (int i = 0; i < 37; ++i) EXPECT_EQ(Deviation::S().DeviationTable[static_cast<std::size_t>(i)], 0.0f) << i;
  EXPECT_EQ(Deviation::GetDeviation(90.0f), 0.0f);
}

// The vessel alarms: the settings loaded at start-up, and the cross-track
// window raised by the main loop's vessel update and answered with OK.
TEST_F(VesselViewStartup, CrossTrackAlarmFromTheMainLoopAnsweredWithOK) {
  StartOnDemoChart([] {
    Registry::WriteSetting(Registry::Setting::XTEAlarmRange, " 0.25");
    Registry::WriteSetting(Registry::Setting::WaypointAlarmRange, "abc");
  });
  if (HasFatalFailure()) return;
  MainLoop::EnableTimer(false);
  auto beeps = std::make_shared<Platform::RecordingBeep>();
  Platform::SetBeepSink(beeps);

  // Loaded at start-up, and what the options dialog's alarm page shows.
  const AlarmSettings page = VesselOptionServices::GetAlarmSettings();
  EXPECT_FLOAT_EQ(page.xteRange, 0.25F);
  EXPECT_FLOAT_EQ(page.waypointRange, 0.5F);
  EXPECT_TRUE(page.xteAlarm);

  // A vessel placed on the chart from the toolbar, steering to a point
  // whose leg runs north one mile east of it.
  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::Yes);
  Toolbars::ToolbarButtonClick("CentreOnVessel");
  Click(QuorvelMain::S().MainWindow->PicMain(), {200, 150});
  ASSERT_EQ(Vessel::GetVesselMode(), Vessel::kDeadReckoning);
  const GeoPosition at = Vessel::S().vessel.Position.wgs84;
  const double mileEast = 60 / std::cos(at.lat / 3600 * 3.14159265358979323846 / 180);
  Vessel::ActiveWaypointRecord target;
  target.Name = "WP007";
  target.Kind = Vessel::kWaypoint;
  target.ArrivalRadius = 0.1F;
  target.LegStartLongitude = at.lon + mileEast;
  target.LegStartLatitude = at.lat;
  target.Position.wgs84 = {at.lon + mileEast, at.lat + 5 * 60};
  Vessel::SetActiveWaypoint(target);

  Clock().AdvanceSeconds(10);
  MainLoop::MainTimerTick();
  Alarms::FrmAlarmXTE* window = Alarms::S().alarmXTE.Peek();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  // About a mile off, quoted with the label's unit.
  const std::string message = window->Message();
  ASSERT_EQ(message.rfind("You are ", 0), 0u) << message;
  EXPECT_NEAR(std::stod(message.substr(8)), 1.0, 0.01) << message;
  EXPECT_NE(message.find(" NM off track."), std::string::npos) << message;
  EXPECT_EQ(beeps->Count(), 1);
  window->ButtonNamed("ComOK")->click();
  Clock().AdvanceSeconds(10);
  MainLoop::MainTimerTick();
  EXPECT_EQ(Alarms::S().alarmXTE.Peek(), nullptr);
  EXPECT_EQ(beeps->Count(), 1);
  EXPECT_EQ(Alarms::S().settings.XTERaised, Vessel::kTrue);
}

}  // namespace
