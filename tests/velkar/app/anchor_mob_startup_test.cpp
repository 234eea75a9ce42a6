// The anchor alarm and man overboard in the started program: the modules
// installed as main() installs them, the start-up run on the demo chart, and
// each command reached as the user reaches it: the vessel popup's "&Anchor
// Alarm" items, the mouse in mode 10 and Escape there, the main loop's
// ticks, the "ManOverboard" toolbar button and the two-button gesture.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <memory>

#include "outside/onewire/binding/onewire_binding.h"
#include "platform/beep.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/frm_alarm.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_update.h"

namespace {

namespace Mb = Platform::Mb;

class AnchorMobStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    FrmPopups::SetMenuRunner(nullptr);
    OneWire::SetRelay(nullptr);
    Platform::SetBeepSink(nullptr);
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  // The real start-up on the demo chart, no GPS, then a DR vessel placed
  // from the toolbar at a point of the picture.
  void StartWithVesselAt(QPoint at) {
    const std::filesystem::path charts = MakeDir("charts");
    ChartKit::WriteDemo(charts.string());
    StartedProgram::WriteDemoChartSettings(charts);
    StartedProgram::InstallAndAcceptDisclaimer(Prompter());
    Prompter().QueueMsgBox(Mb::No);
    ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
    QApplication::processEvents();
    MainLoop::EnableTimer(false);
    beeps = std::make_shared<Platform::RecordingBeep>();
    Platform::SetBeepSink(beeps);
    relay = std::make_shared<OneWire::RecordingRelay>();
    OneWire::SetRelay(relay);
    picture = QuorvelMain::S().MainWindow->PicMain();
    Prompter().Clear();
    Prompter().QueueMsgBox(Mb::Yes);
    Toolbars::ToolbarButtonClick("CentreOnVessel");
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(Vessel::GetVesselMode(), Vessel::kDeadReckoning);
    // The vessel dialog that the drop opened was left unanswered.
    ChartMouse::SetMouseMode(ChartMouse::kModeNone);
    Prompter().Clear();
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), QPointF(picture->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(picture, &e);
  }
  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonPress, at, button, button);
    Mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  // The vessel popup through a right click on the vessel, choosing an item
  // of its "&Anchor Alarm" submenu.
  void AnchorMenu(int index) {
    QAction* chosen = FrmPopups::Get().SubItem("MAnchor", index);
    ASSERT_NE(chosen, nullptr);
    std::string opened;
    FrmPopups::SetMenuRunner([&](QMenu* menu) {
      opened = menu->objectName().toStdString();
      return chosen;
    });
    // The pointer comes to the vessel (ending the idle mode a closed menu
    // leaves), and the right button opens the popup.
    Mouse(QEvent::MouseMove, VesselOnScreen(), Qt::NoButton, Qt::NoButton);
    Click(VesselOnScreen(), Qt::RightButton);
    FrmPopups::SetMenuRunner(nullptr);
    EXPECT_EQ(opened, "MVesselMain");
  }
  static QPoint VesselOnScreen() {
    const ChartPixelPoint s = GenFuncs::ChartPixelToScreen(Vessel::S().vessel.Position.pixels.at(0));
    return {s.x, s.y};
  }
  // One vessel update of the main loop with the vessel at a point of the
  // picture (the view does not move: no autoscroll).
  void TickWithVesselAt(QPoint at) {
    const ChartPixelPoint origin = GenFuncs::ChartPixelToScreen({0, 0});
    const double scale = Chart::GetChartPixelScale();
    const CursorRecord c = GenFuncs::CursorAtChartPixel(
        {static_cast<int32_t>(std::lround((at.x() - origin.x) * scale)),
         static_cast<int32_t>(std::lround((at.y() - origin.y) * scale))});
    Vessel::OwnVesselRecord& v = Vessel::S().vessel;
    v.DRBaseLongitude = c.wgs84.lon;
    v.DRBaseLatitude = c.wgs84.lat;
    v.DRBaseTime = Clock().Timer();
    v.Speed = v.SpeedOverGround = 0;
    Clock().AdvanceSeconds(2);
    MainLoop::MainTimerTick();
  }
  static bool AnchorWindowShown() {
    auto* w = Alarms::S().alarmAnchor.Peek();
    return w && w->isVisible();
  }

  QWidget* picture = nullptr;
  std::shared_ptr<Platform::RecordingBeep> beeps;
  std::shared_ptr<OneWire::RecordingRelay> relay;
};

TEST_F(AnchorMobStartup, AnchorAlarmFromTheVesselPopupTheMouseAndTheMainLoop) {
  const QPoint home{300, 200};
  StartWithVesselAt(home);
  if (HasFatalFailure()) return;

  // "&Create": mode 10, the circle follows the pointer, the click fixes it.
  AnchorMenu(0);
  ASSERT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeAnchorRadius);
  EXPECT_GT(Alarms::S().anchor.Radius, 0.0);
  const double startRadius = Alarms::S().anchor.Radius;
  Mouse(QEvent::MouseMove, home + QPoint(40, 0), Qt::NoButton, Qt::NoButton);
  EXPECT_GT(Alarms::S().anchor.Radius, 3 * startRadius);
  Click(home + QPoint(30, 0));
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeNone);
  const double radius = Alarms::S().anchor.Radius;
  EXPECT_NEAR(radius, 3 * startRadius, startRadius / 5);
  // The circle on the started program's chart, saved for a look.
  QuorvelMain::S().MainWindow->grab().save(
      QString::fromStdString((std::filesystem::path(TEST_BINARY_DIR) / "anchor_alarm_started.png").string()));

  // Inside: nothing. Dragged 50 pixels away: beep, window and relay on
  // each update until OK.
  TickWithVesselAt(home + QPoint(0, 10));
  EXPECT_EQ(beeps->Count(), 0);
  TickWithVesselAt(home + QPoint(0, 50));
  TickWithVesselAt(home + QPoint(0, 50));
  EXPECT_EQ(beeps->Count(), 2);
  ASSERT_TRUE(AnchorWindowShown());
  EXPECT_EQ(relay->status, 1);
  Alarms::S().alarmAnchor.Peek()->ButtonNamed("ComOK")->click();
  TickWithVesselAt(home + QPoint(0, 50));
  EXPECT_EQ(beeps->Count(), 2);
  EXPECT_EQ(relay->status, 0);
  EXPECT_FALSE(AnchorWindowShown());

  // Back in, out again: the alarm sounds; "&Delete" from the popup ends it,
  // window and relay with it.
  TickWithVesselAt(home);
  TickWithVesselAt(home + QPoint(0, 50));
  ASSERT_TRUE(AnchorWindowShown());
  AnchorMenu(1);
  EXPECT_EQ(Alarms::S().anchor.Set, Vessel::kFalse);
  EXPECT_FALSE(Alarms::S().alarmAnchor.IsLoaded());
  EXPECT_EQ(relay->status, 0);

  // Escape while the radius is being set deletes the whole alarm.
  TickWithVesselAt(home);
  AnchorMenu(0);
  ASSERT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeAnchorRadius);
  MainModules::H().HandleChartKey(27);
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeNone);
  EXPECT_EQ(Alarms::S().anchor.Set, Vessel::kFalse);
}

TEST_F(AnchorMobStartup, ManOverboardFromTheToolbarAndTheTwoButtonGesture) {
  const QPoint home{300, 200};
  StartWithVesselAt(home);
  if (HasFatalFailure()) return;

  // The toolbar button raises it: the "MOB" target, the relay, and one beep
  // with "MAN OVERBOARD" on every update.
  Toolbars::ToolbarButtonClick("ManOverboard");
  ASSERT_EQ(Alarms::S().manOverboard.Active, Vessel::kTrue);
  EXPECT_EQ(Vessel::GetActiveWaypoint().Name, "MOB");
  EXPECT_EQ(relay->status, 1);
  const int raised = beeps->Count();
  TickWithVesselAt(home + QPoint(20, 0));
  TickWithVesselAt(home + QPoint(25, 0));
  EXPECT_EQ(beeps->Count(), raised + 2);
  EXPECT_EQ(QuorvelMain::S().MainWindow->InfoLinePanel(1), "MAN OVERBOARD");

  // The gesture: the left button held, the right one pressed, both released;
  // Yes to the question clears it.
  Prompter().QueueMsgBox(Mb::Yes);
  const QPoint at{100, 100};
  Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  ASSERT_FALSE(Prompter().Records().empty());
  EXPECT_EQ(Prompter().Last().text, "Confirm clearing of Man overboard condition");
  EXPECT_EQ(Alarms::S().manOverboard.Active, Vessel::kFalse);
  EXPECT_EQ(Vessel::GetActiveWaypointKind(), Vessel::kNoTarget);
  EXPECT_EQ(relay->status, 0);
}

}  // namespace
