// Tidal streams in the started program on the demo chart and its tidal
// region: the regions read at start-up, the chart popup's "&Tidal Stream"
// in the channel and on land, the vessel's set and drift from the model with
// the tide option on, and "&Install Tidal Data" reading the regions anew.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>
#include <filesystem>

#include "platform/vbnum.h"
#include "tests/velkar/app/started_program.h"
#include "testenv/test_env.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/navcalc/frm_tide_options.h"
#include "velkar/navcalc/tides.h"
#include "velkar/passage/passage_planning.h"
#include "velkar/passage/tide_stream.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_records.h"
#include "velkar/vessel/vessel_update.h"
#include "velkar/waypoints/dialog_answers.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

constexpr double kPi = 3.14159265358979323846;

class TideStreamStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    FrmPopups::SetMenuRunner(nullptr);
    QuorvelMain::Reset();
    FrmPopups::Destroy();
    MainLoop::Reset();
    Chart::Reset();
    ChartMouse::Reset();
    Vessel::Reset();
    Tides::Reset();
    TideStream::Reset();
    PassagePlanning::Reset();
    Registry::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }
  // The WGS84 position `x` nm east and `y` nm north of the demo chart's
  // centre (54 50 N, 4 40 E, chart datum 0.052' N and 0.083' E of WGS84).
  static GeoPosition DemoPoint(double x, double y) {
    const double lat = 54 + 50.0 / 60 + y / 60 - 0.052 / 60;
    const double lon = 4 + 40.0 / 60 + x / (60 * std::cos((54 + 50.0 / 60) * kPi / 180)) - 0.083 / 60;
    return {lon * 3600, lat * 3600};
  }
  // The program started as main() starts it on the demo chart set (with its
  // tidal region), the main timer stopped.
  void StartOnDemo() {
    const fs::path charts = MakeDir("charts");
    ChartKit::WriteDemo(charts.string());
    StartedProgram::WriteDemoChartSettings(charts, MakeDir("user"));
    StartedProgram::InstallAndAcceptDisclaimer(Prompter());
    Prompter().QueueMsgBox(Mb::No);  // asked when the machine has serial ports: no GPS
    ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
    QApplication::processEvents();
    ASSERT_EQ(Chart::GetChartNumber(), "4000");
    MainLoop::EnableTimer(false);
  }
  // Right-clicks the chart at a position and chooses "&Tidal Stream".
  void TidalStreamAt(const GeoPosition& at) {
    PositionRecord p;
    p.wgs84 = at;
    PositionServices::PlaceWGS84Position(p);
    ASSERT_FALSE(p.pixels.empty());
    const ChartPixelPoint screen = GenFuncs::ChartPixelToScreen(p.pixels[0]);
    QWidget* picture = QuorvelMain::S().MainWindow->PicMain();
    ASSERT_TRUE(picture->rect().contains(screen.x, screen.y)) << screen.x << "," << screen.y;
    FrmPopups::SetMenuRunner([](QMenu* menu) -> QAction* {
      for (QAction* action : menu->actions()) {
        if (action->text() == "&Tidal Stream") return action->isEnabled() ? action : nullptr;
        if (action->menu())
          for (QAction* inner : action->menu()->actions())
            if (inner->text() == "&Tidal Stream") return inner->isEnabled() ? inner : nullptr;
      }
      ADD_FAILURE() << "no Tidal Stream item";
      return nullptr;
    });
    const QPoint point(screen.x, screen.y);
    QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(picture->mapToGlobal(point)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(point), QPointF(picture->mapToGlobal(point)), Qt::RightButton,
                    type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(picture, &e);
    }
  }
};

TEST_F(TideStreamStartup, StreamsOfTheDemoRegionInTheStartedProgram) {
  ASSERT_NO_FATAL_FAILURE(StartOnDemo());
  // The start-up read the demo's region through the real library.
  EXPECT_EQ(ChartObjects::H().GetTideStreamRegionCount(), 1);
  Prompter().Clear();

  // In the channel south of the island: a rate and a set.
  TidalStreamAt(DemoPoint(-1.5, 0.5));
  ASSERT_FALSE(Prompter().Records().empty());
  EXPECT_EQ(Prompter().Last().title, "Tidal Stream");
  float rate = 0, set = 0;
  TideStream::SetTideStreamTime(Platform::GetClock().Now());
  ASSERT_TRUE(TideStream::GetTideStream(DemoPoint(-1.5, 0.5), rate, set));
  EXPECT_GT(rate, 0.2f);
  EXPECT_LT(rate, 3.5f);
  EXPECT_EQ(Prompter().Last().text, "The Tidal Stream at this point now is " + Vb::Format(rate, "##0.0") +
                                        " Kts at " + Vb::Format(set, "###0") + " Deg T");
  // Ashore: nothing.
  EXPECT_FALSE(TideStream::GetTideStream(DemoPoint(3.0, -1.5), rate, set));
  Prompter().Clear();
  TidalStreamAt(DemoPoint(3.0, -1.5));
  EXPECT_TRUE(Prompter().Records().empty()) << Prompter().Last().text;

  // Tides > Options with the option checked: the dead-reckoned vessel's set
  // and drift follow the model.
  int16_t noRedraw = -1;
  Vessel::SetVesselMode(1, noRedraw);
  // At rest at the reckoning's base, so that the update keeps it there.
  Vessel::OwnVesselRecord& vessel = Vessel::S().vessel;
  vessel.SpeedOverGround = vessel.Speed = 0;
  vessel.DRBaseLongitude = DemoPoint(-1.0, 0.2).lon;
  vessel.DRBaseLatitude = DemoPoint(-1.0, 0.2).lat;
  Prompter().QueueForm([](QDialog* dialog) {
    auto* form = static_cast<FrmTideOptions*>(dialog);
    form->ChkUseVarnholt->setChecked(true);
    return 1;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MTidesMain", "MTides", 0));
  ASSERT_TRUE(Tides::GetUseTideData());
  VesselUpdate::UpdateVesselPos();
  ASSERT_TRUE(TideStream::GetTideStream(DemoPoint(-1.0, 0.2), rate, set));
  EXPECT_GT(rate, 0.2f);
  EXPECT_EQ(Tides::GetTideDrift(), rate);
  EXPECT_EQ(Tides::GetTideSet(), set);
  EXPECT_TRUE(Tides::IsTideKnown());

  // Tides > Install Tidal Data: a second region copied in is read at once.
  const fs::path disc = MakeDir("disc");
  ChartKit::TidalGrid grid = ChartKit::DemoTidalGrid();
  grid.north += 1.0;  // a region a degree to the north
  ChartKit::WriteTidalRegion(disc.string(), 2, grid);
  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::OK);  // the floppy disc notice
  WaypointTest::AnswerBrowse(Prompter(), disc);
  ASSERT_TRUE(StartedProgram::ClickMenu("MTidesMain", "MTides", 1));
  EXPECT_EQ(Prompter().Last().text, "Varnholt Region(s) Installed");
  EXPECT_EQ(ChartObjects::H().GetTideStreamRegionCount(), 2);
  EXPECT_EQ(TideStream::FindStreamRegion({DemoPoint(0, 0).lon, DemoPoint(0, 0).lat + 3600}), 2);
}

// A passage planned through the channel is drawn by the started program's
// redraw as a blue track over the chart.
TEST_F(TideStreamStartup, APlannedPassageIsDrawnOnTheChart) {
  ASSERT_NO_FATAL_FAILURE(StartOnDemo());
  const auto blue = [] {
    const QImage image = QuorvelMain::S().MainWindow->PicMain()->Image().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xffffff) == 0x0000ff;
    return n;
  };
  const int before = blue();

  PassagePlanning::Panel().useTides = true;
  const GeoPosition points[] = {DemoPoint(-3.0, 0.9), DemoPoint(-2.0, 0.55), DemoPoint(-0.6, 0.3), DemoPoint(0.6, 0.3)};
  PassagePlanning::S().PassageTracks.assign(3, std::vector<PositionRecord>(1));
  double departure = Platform::GetClock().Now();
  for (int i = 0; i < 3; ++i) {
    PositionRecord start, end;
    start.wgs84 = points[i];
    end.wgs84 = points[i + 1];
    PositionServices::PlaceWGS84Position(start);
    PositionServices::PlaceWGS84Position(end);
    double course = 0, distance = 0, arrival = 0;
    RLGC::CourseDistance(false, start.wgs84, end.wgs84, course, distance);
    float courseToSteer = 0, drift = 0;
    int16_t set = 0;
    const float speed = 4.0f;
    const int16_t trial = 0;
    PassagePlanning::S().PassageLegIndex = i;
    PassagePlanning::CalcPassageLeg(start, end, distance, course, speed, departure, arrival, courseToSteer, trial,
                                    set, drift);
    ASSERT_EQ(PassagePlanning::GetPassagePlanState(), PassagePlanning::kPassagePlan);
    departure = arrival;
  }
  ChartDisplay::RedrawChartView();
  QApplication::processEvents();
  EXPECT_GT(blue(), before + 100);
  QuorvelMain::S().MainWindow->grab().save(QString(TEST_BINARY_DIR) + "/velkar_passage_track.png");

  // No plan: no track.
  PassagePlanning::SetPassagePlanState(PassagePlanning::kNoPlan);
  ChartDisplay::RedrawChartView();
  EXPECT_LE(blue(), before);
}

}  // namespace
