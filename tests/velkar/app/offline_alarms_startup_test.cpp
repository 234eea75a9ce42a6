// Boundary and anchor alarms in the started program with no vessel: off
// line the vessel's position is empty, and the main loop's updates raise no
// alarm from it; once a vessel is placed outside an exit boundary, one alarm
// sounds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/beep.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tests/velkar/waypoints/dialog_answers.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/frm_alarm.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/boundary_alarm.h"
#include "velkar/waypoints/boundary_db.h"

namespace {

namespace Mb = Platform::Mb;

class OfflineAlarmsStartup : public StartedProgram::Test {
 protected:
  void TearDown() override {
    Platform::SetBeepSink(nullptr);
    Boundaries::Reset();
    StartedProgram::Test::TearDown();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      Clock().AdvanceSeconds(2);
      MainLoop::MainTimerTick();
    }
  }
  static bool BoundaryAlarmShown() {
    Boundaries::FrmAlarmBoundary* w = Boundaries::BoundaryAlarmWindow();
    return w && w->isVisible();
  }
  static bool AnchorAlarmShown() {
    auto* w = Alarms::S().alarmAnchor.Peek();
    return w && w->isVisible();
  }
};

TEST_F(OfflineAlarmsStartup, OffLineNoAlarmSoundsAnActiveVesselOutsideRaisesOne) {
  // A triangle near the demo chart's centre, alarmed on the vessel's exit.
  WriteFile("user/Boundaries/qlx00000.bdy", "\"Shoals\",\"qlx00001.bdy\"\r\n");
  WriteFile("user/Boundaries/qlx00001.bdy",
            "\"Ver 2.25\"\r\n\"Shoals\"\r\n\"Bank\",1,\"\",3,-1,0,1,4,2\r\n"
            "\"B1.BM1\",1,\"\",197400,16800,0,0,.5,1,0,\"\"\r\n"
            "\"B1.BM2\",2,\"\",197400,16900,0,0,.5,1,0,\"\"\r\n"
            "\"B1.BM3\",3,\"\",197460,16850,0,0,.5,1,0,\"\"\r\n");
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), Home() / "user"));
  Prompter().Clear();
  WaypointTest::AnswerList(Prompter(), 0);
  ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 3));
  ASSERT_EQ(Boundaries::S().BoundaryCount, 1);
  ASSERT_EQ(Vessel::GetVesselMode(), Vessel::kOffLine);
  // An anchor alarm left set around the boundary's first mark.
  Alarms::AnchorAlarmRecord& anchor = Alarms::S().anchor;
  anchor.Set = Vessel::kTrue;
  anchor.Position = Boundaries::Slot(1).Marks.at(0).Position;
  anchor.Radius = 0.2;
  auto beeps = std::make_shared<Platform::RecordingBeep>();
  Platform::SetBeepSink(beeps);

  Ticks(5);
  EXPECT_EQ(beeps->Count(), 0);
  EXPECT_FALSE(BoundaryAlarmShown());
  EXPECT_FALSE(AnchorAlarmShown());
  EXPECT_EQ(Boundaries::Slot(1).VesselExitAck, 0);

  // A vessel placed by hand well outside the triangle, the anchor gone:
  // one exit alarm on the next update.
  anchor.Set = Vessel::kFalse;
  const ChartPixelPoint first = GenFuncs::ChartPixelToScreen(Boundaries::Slot(1).Marks.at(0).Position.pixels.at(0));
  Prompter().QueueMsgBox(Mb::Yes);
  Toolbars::ToolbarButtonClick("CentreOnVessel");
  StartedProgram::ClickPicture(QuorvelMain::S().MainWindow->PicMain(), {first.x - 80, first.y + 40});
  ASSERT_EQ(Vessel::GetVesselMode(), Vessel::kDeadReckoning);
  ChartMouse::SetMouseMode(ChartMouse::kModeNone);
  Ticks(1);
  EXPECT_EQ(beeps->Count(), 1);
  ASSERT_TRUE(BoundaryAlarmShown());
  EXPECT_EQ(Boundaries::BoundaryAlarmWindow()->windowTitle().toStdString(), "Vessel Exit");
}

}  // namespace
