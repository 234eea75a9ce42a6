// The vessel's arrival and cross-track alarms in the started program: the
// settings loaded at start-up, and the cross-track window raised by the main
// loop's vessel update and answered with its OK button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/beep.h"
#include "testenv/test_env.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/app/app_install.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/frm_alarm.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_update.h"

namespace {

namespace Mb = Platform::Mb;

// Runs the whole start-up on the demo chart with alarm settings written beforehand, then checks
// what was loaded from them. A click on the picture places a dead-reckoning vessel, and a target
// is built from its position so that the leg lies a mile to one side. Two hand-driven main loop
// ticks follow, one raising the alarm and one after its OK. The module states are globals shared
// by these steps, so the teardown resets them before the base class finishes.
class AlarmStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    Platform::SetBeepSink(nullptr);
    Alarms::Reset();
    QuorvelMain::Reset();
    MainLoop::Reset();
    MainModules::Reset();
    Chart::Reset();
    Chart::ResetChartView();
    ChartDisplay::Reset();
    ChartMouse::Reset();
    ChartObjects::Reset();
    MainWindowLinks::Reset();
    MainWindowServices::Reset();
    ResetDisplayServices();
    VesselServices::Reset();
    VesselOptionServices::Reset();
    VesselUpdate::Reset();
    Vessel::Reset();
    Registry::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }
};

TEST_F(AlarmStartup, CrossTrackAlarmFromTheMainLoopAnsweredWithOK) {
  const std::filesystem::path charts = MakeDir("charts");
  ChartKit::WriteDemo(charts.string());
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Registry::WriteSetting(Registry::Setting::MainDataPath, charts.string() + "/");
  Registry::WriteSetting(Registry::Setting::MainInstall, "1");
  Registry::WriteSetting(Registry::Setting::AutoStartupChart, "True");
  Registry::WriteSetting(Registry::Setting::WindowState, "0");
  Registry::WriteSetting(Registry::Setting::LastChartNumber, "4000");
  // The leading space is deliberate input: the range must still load as 0.25.
  Registry::WriteSetting(Registry::Setting::XTEAlarmRange, " 0.25");
  // Not a number, so the check below expects 0.5 in its place rather than a failed start-up.
  Registry::WriteSetting(Registry::Setting::WaypointAlarmRange, "abc");
  AppInstall::InstallModules();
  QuorvelMain::S().Ui.Wait = [](int) {};
  Prompter().QueueForm([](QDialog* dialog) {
    if (auto* licence = qobject_cast<QuorvelMain::FrmDisclaimer*>(dialog)) licence->ComAccept()->click();
    return dialog->result();
  });
  // Answers the GPS question, asked when the machine has serial ports. Unasked, the answer stays
  // queued, hence the clearing before the next one.
  Prompter().QueueMsgBox(Mb::No);
  ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
  QApplication::processEvents();
  // From here the explicit ticks drive the updates, which keeps the beep counts exact.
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
  QWidget* picture = QuorvelMain::S().MainWindow->PicMain();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // Qt's button state excludes the button just released, so the release carries NoButton.
    QMouseEvent e(type, QPointF(200, 150), QPointF(picture->mapToGlobal(QPoint(200, 150))), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &e);
  }
  ASSERT_EQ(Vessel::GetVesselMode(), Vessel::kDeadReckoning);
  const GeoPosition at = Vessel::S().vessel.Position.wgs84;
  // Positions are in arc seconds. A mile is 60 of them in latitude, but a second of longitude
  // shrinks with the cosine of latitude: at 50 degrees, 60 / 0.643 gives about 93.
  const double mileEast = 60 / std::cos(at.lat / 3600 * 3.14159265358979323846 / 180);
  Vessel::ActiveWaypointRecord target;
  target.Name = "WP007";
  target.Kind = Vessel::kWaypoint;
  target.ArrivalRadius = 0.1F;
  target.LegStartLongitude = at.lon + mileEast;
  target.LegStartLatitude = at.lat;
  // Same longitude as the leg's start and 5 miles further north, so the vessel is abeam of the
  // start: 1 mile off against a range of 0.25, and well outside the 0.1 arrival radius.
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
  // "You are " has 8 characters, so the number starts at index 8, and stod stops at the unit after
  // it.
  EXPECT_NEAR(std::stod(message.substr(8)), 1.0, 0.01) << message;
  EXPECT_NE(message.find(" NM off track."), std::string::npos) << message;
  EXPECT_EQ(beeps->Count(), 1);
  window->ButtonNamed("ComOK")->click();
  Clock().AdvanceSeconds(10);
  MainLoop::MainTimerTick();
  // Nothing has brought the vessel back to the leg, yet the answered alarm neither reopens nor
  // beeps again.
  EXPECT_EQ(Alarms::S().alarmXTE.Peek(), nullptr);
  EXPECT_EQ(beeps->Count(), 1);
  // OK closes the window but leaves this flag set while the vessel is still off track.
  EXPECT_EQ(Alarms::S().settings.XTERaised, Vessel::kTrue);
}

}  // namespace
