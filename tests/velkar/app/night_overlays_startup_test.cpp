// The overlays at Night in the started program: a divider with its range
// text, an RBL and a waypoint with its label drawn the way the user draws
// them, the palette switched by the toolbar's moon, and the chart view as
// the screen shows it measured against the sea under each overlay.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <filesystem>
#include <string>
#include <tuple>

#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tests/velkar/waypoints/dialog_answers.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/navlines/dividers.h"
#include "velkar/navlines/vectors.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/waypoint_db.h"

namespace {

namespace Mb = Platform::Mb;

class NightOverlaysStartup : public StartedProgram::Test {
 protected:
  void TearDown() override {
    Dividers::Reset();
    Vectors::Reset();
    Waypoints::Reset();
    StartedProgram::Test::TearDown();
  }
  void Start() {
    const std::filesystem::path charts = MakeDir("charts");
    const std::filesystem::path user = MakeDir("user");
    WriteFile("user/Waypoint/qlx00000.way", "\"Trip\",\"qlx00001.way\"\r\n");
    WriteFile("user/Waypoint/qlx00001.way", "\"Ver 2.25\"\r\n\"Trip\"\r\n");
    ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), charts, user));
    Waypoints::OpenWaypointDBByName("TRIP");
    ASSERT_EQ(Waypoints::GetWaypointDBName(), "Trip");
    picture = QuorvelMain::S().MainWindow->PicMain();
    Prompter().Clear();
  }
  // The chart view as the screen shows it, once the pending paints are done.
  QImage Shown() const {
    QApplication::processEvents();
    return picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  QWidget* picture = nullptr;
};

// Rec. 601 luma, 0..255.
double Luma(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// The pixels inside `area` at least `margin` luma levels brighter than the
// same pixel of `sea`, the picture without the overlays. At Night the
// overlays are light ink on the dark chart: their boxes and marks are filled
// with the night background colour, black, which must not count for them.
int StandingOut(const QImage& shown, const QImage& sea, const QRect& area, double margin) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shown.valid(x, y) && Luma(shown.pixel(x, y)) - Luma(sea.pixel(x, y)) >= margin) ++n;
  return n;
}

// The night text colour (57, 63, 57) of the palette has a luma of about 60.
// An overlay stands out when its pixels are at least 40 of those levels away
// from the sea they are drawn on: two thirds of the text colour's own
// brightness, so the sea under it may be at most about 20 levels bright. The
// grey night sea the demo chart once had, (63, 63, 63), lies 2.5 levels from
// the text and hid every overlay.
TEST_F(NightOverlaysStartup, TheOverlaysStandOutFromTheSeaAtNight) {
  Start();
  constexpr double kMargin = 40;
  const QPoint vessel(150, 400), rblEnd(330, 390), waypoint(290, 200), from(30, 180), to(120, 290);

  // The sea at Night before anything is drawn on it.
  Toolbars::ToolbarButtonClick("Night");
  ASSERT_EQ(ChartDisplay::GetPaletteIndex(), 2);
  const QImage sea = Shown();
  sea.save(QString(TEST_BINARY_DIR) + "/velkar_night_sea.png");
  const auto view = [] {
    int32_t x = 0, y = 0;
    Chart::GetChartCentre(x, y);
    return std::make_tuple(Chart::IsLoResChart(), x, y);
  };
  const auto seaView = view();
  Toolbars::ToolbarButtonClick("Day");

  // A DR vessel placed from the toolbar, for the RBL to start at: without an
  // active vessel General > RBL does nothing, and the click meant for its end
  // would open the full-resolution chart there instead.
  Prompter().QueueMsgBox(Mb::Yes);
  Toolbars::ToolbarButtonClick("CentreOnVessel");
  StartedProgram::ClickPicture(picture, vessel);
  ASSERT_NE(Vessel::IsVesselActive(), 0);
  ChartMouse::SetMouseMode(ChartMouse::kModeNone);
  // A waypoint from the toolbar, its label the default "Name Only".
  Toolbars::ToolbarButtonClick("Waypoint");
  WaypointTest::AnswerPointDialog(Prompter(), true);
  StartedProgram::ClickPicture(picture, waypoint);
  ASSERT_EQ(Waypoints::S().WaypointCount, 1);
  // General > Dividers, two clicks.
  ASSERT_TRUE(StartedProgram::ClickMenu("MGeneralMain", "MGeneral", 4));
  StartedProgram::ClickPicture(picture, from);
  StartedProgram::ClickPicture(picture, to);
  ASSERT_EQ(Dividers::S().count, 1);
  // General > RBL, a click ends it.
  ASSERT_TRUE(StartedProgram::ClickMenu("MGeneralMain", "MGeneral", 3));
  StartedProgram::ClickPicture(picture, rblEnd);
  ASSERT_EQ(Vectors::S().count, 1);
  ASSERT_EQ(ChartMouse::GetMouseMode(), 0);
  StartedProgram::MovePointer(picture, {700, 20});
  Shown().save(QString(TEST_BINARY_DIR) + "/velkar_day_overlays.png");

  Toolbars::ToolbarButtonClick("Night");
  ASSERT_EQ(ChartDisplay::GetPaletteIndex(), 2);
  const QImage night = Shown();
  night.save(QString(TEST_BINARY_DIR) + "/velkar_night_overlays.png");
  ASSERT_EQ(view(), seaView) << "the view moved: the sea picture is of another place";

  const auto along = [](QPoint a, QPoint b, double t) {
    return QPoint(a.x() + qRound((b.x() - a.x()) * t), a.y() + qRound((b.y() - a.y()) * t));
  };
  const auto around = [](QPoint c, int halfWidth, int halfHeight) {
    return QRect(c.x() - halfWidth, c.y() - halfHeight, 2 * halfWidth + 1, 2 * halfHeight + 1);
  };
  struct Place {
    const char* what;
    QRect area;
    int least;  // pixels standing out there
  };
  const Place places[] = {
      {"divider line", around(along(from, to, 0.25), 4, 4), 3},
      {"divider end mark 2", around(to, 9, 9), 20},
      {"divider range text", around(along(from, to, 0.5), 30, 6), 20},
      {"RBL line", around(along(vessel, rblEnd, 0.25), 4, 4), 3},
      {"RBL end", around(rblEnd, 3, 3), 8},
      {"RBL range text", around(along(vessel, rblEnd, 0.5), 30, 6), 20},
      {"waypoint label", QRect(waypoint.x() - 20, waypoint.y() + 11, 41, 12), 10},
  };
  for (const Place& p : places)
    EXPECT_GE(StandingOut(night, sea, p.area, kMargin), p.least) << p.what;
}

}  // namespace
