// What the started program's chart display takes from the main window and the
// vessel, used as the user uses it: the zoom rectangle on the overview
// raster, a console tip hidden by the chart's mouse events, the cursor
// label drawn at once, the bearing unit and the autoscroll time of Program
// Options reaching the vessel at once, the active-waypoint label read back,
// and the chart popup's zoom showing the full-resolution chart at the point.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/text.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_mouse.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_options.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/tool_tip.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/waypoint_chart.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/vessel/vessel_services.h"

namespace {

namespace Mb = Platform::Mb;
namespace Setting = Registry::Setting;

class DisplayHooksStartup : public StartedProgram::Test {
 protected:
  void Start(const std::function<void()>& settings = nullptr) {
    const std::filesystem::path charts = MakeDir("charts");
    ChartKit::WriteDemo(charts.string());
    StartedProgram::WriteDemoChartSettings(charts, MakeDir("user"));
    if (settings) settings();
    StartedProgram::InstallAndAcceptDisclaimer(Prompter());
    Prompter().QueueMsgBox(Mb::No);  // asked when the machine has serial ports: no GPS
    ASSERT_TRUE(QuorvelMain::Main("NOSPLASH"));
    QApplication::processEvents();
    ASSERT_EQ(Chart::GetChartNumber(), "4000");
    MainLoop::EnableTimer(false);
    picture = QuorvelMain::S().MainWindow->PicMain();
    Prompter().Clear();
  }
  // A DR vessel placed from the toolbar at a point of the picture.
  void PlaceVessel(QPoint at) {
    Prompter().QueueMsgBox(Mb::Yes);
    Toolbars::ToolbarButtonClick("CentreOnVessel");
    StartedProgram::ClickPicture(picture, at);
    ASSERT_EQ(Vessel::GetVesselMode(), Vessel::kDeadReckoning);
    ChartMouse::SetMouseMode(ChartMouse::kModeNone);
    Prompter().Clear();
  }
  static std::string Text(QLabel* label) { return Platform::Text::ToCp1252(label->text()); }
  // Program Options opened from the General menu; `work` uses the dialog,
  // then OK.
  void Options(const std::function<void(QDialog&)>& work) {
    Prompter().QueueForm([work](QDialog* d) {
      auto* form = dynamic_cast<FrmOptions*>(d);
      EXPECT_NE(form, nullptr);
      if (!form) return 0;
      work(*form);
      form->ComOK()->click();
      return 1;
    });
    ASSERT_TRUE(StartedProgram::ClickMenu("MGeneralMain", "MGeneral", 0));
  }
  QWidget* picture = nullptr;
};

// Counts the paints a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(DisplayHooksStartup, ZoomRectangleTooltipAndCursorLabel) {
  Start();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Chart::IsLoResChart()) << "the start shows the overview raster";
  auto* rect = picture->findChild<QFrame*>("ZoomRect");
  ASSERT_NE(rect, nullptr);
  QLabel* latitude = Console::ValueLabel(2, 0);
  ASSERT_NE(latitude, nullptr);
  PaintCounter counter;
  latitude->installEventFilter(&counter);

  // The pointer on the overview: the rectangle of the full-resolution view
  // around it, a picture's size divided by the raster ratio, drawn in red.
  const QPoint at(300, 220);
  StartedProgram::MovePointer(picture, at);
  ASSERT_TRUE(rect->isVisible());
  const double ratio = Chart::GetLowResRatio();
  EXPECT_NEAR(rect->width(), picture->width() / ratio, 1);
  EXPECT_NEAR(rect->height(), picture->height() / ratio, 1);
  EXPECT_NEAR(rect->geometry().center().x(), at.x(), 2);
  EXPECT_NEAR(rect->geometry().center().y(), at.y(), 2);
  const QImage shot = picture->grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(rect->geometry().left(), at.y())), QColor(Qt::red));
  // The latitude label was drawn within the move, not at a later paint.
  EXPECT_GT(counter.paints, 0);
  EXPECT_NE(Text(latitude).find('N'), std::string::npos) << Text(latitude);
  latitude->removeEventFilter(&counter);

  // Near the left edge the rectangle stays inside the picture.
  StartedProgram::MovePointer(picture, {40, 220});
  EXPECT_EQ(rect->x(), 0);

  // The overview raster ends before the picture does: the rectangle keeps
  // to the raster, near its corners too, and is gone once the pointer has
  // left the raster, beyond its edges or out of the picture.
  int32_t h = 0, v = 0;
  ChartViewServices::GetScrollValues(h, v);
  const QRect raster(0, 0, std::min(picture->width(), Chart::S().chartWidth - h),
                     std::min(picture->height(), Chart::S().chartHeight - v));
  ASSERT_LT(raster.bottom() + 30, picture->height());
  ASSERT_LT(raster.right() + 30, picture->width());
  const struct {
    const char* where;
    QPoint at;
    bool shown;
  } places[] = {
      {"near the raster's bottom edge", {at.x(), raster.bottom() - 30}, true},
      {"below the raster", {at.x(), raster.bottom() + 20}, false},
      {"near the raster's bottom right corner", raster.bottomRight() - QPoint(30, 30), true},
      {"on the raster's margin below its plan", {at.x(), raster.bottom() - 3}, true},
      {"right of the raster", {raster.right() + 20, at.y()}, false},
      {"beyond the corner", raster.bottomRight() + QPoint(20, 20), false},
      {"back on the raster", at, true},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.where);
    StartedProgram::MovePointer(picture, place.at);
    EXPECT_EQ(rect->isVisible(), place.shown);
    if (place.shown) {
      EXPECT_TRUE(raster.contains(rect->geometry())) << rect->geometry().bottom();
    }
  }
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(picture, &leave);
  EXPECT_FALSE(rect->isVisible()) << "out of the picture";

  // A console tip over the latitude label; a mouse event on the chart
  // hides it.
  QMouseEvent over(QEvent::MouseMove, QPointF(5, 5), latitude->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(latitude, &over);
  ASSERT_NE(ToolTips::ShownToolTip(), 0);
  ASSERT_TRUE(ToolTips::Box()->isVisible());
  StartedProgram::MovePointer(picture, at);
  EXPECT_EQ(ToolTips::ShownToolTip(), 0);
  EXPECT_FALSE(ToolTips::Box()->isVisible());
}

// The options dialog's bearing unit and autoscroll time reach the vessel
// at once: the cursor panel's bearing shows the new unit, and the time
// typed is kept (setting 39) and shown again.
TEST_F(DisplayHooksStartup, ProgramOptionsBearingUnitAndAutoscrollTime) {
  Start([] { Registry::WriteSetting(Setting::AutoscrollTime, " 5"); });
  if (HasFatalFailure()) return;
  PlaceVessel({300, 220});
  if (HasFatalFailure()) return;
  std::string shown;
  Options([&](QDialog& d) {
    shown = d.findChild<QLineEdit*>("TxtAutoscroll")->text().toStdString();
    d.findChild<QLineEdit*>("TxtAutoscroll")->setText("7");
    d.findChild<QRadioButton*>("OptAngle_1")->setChecked(true);
  });
  EXPECT_EQ(shown, "5");
  EXPECT_FLOAT_EQ(Vessel::GetAutoscrollTime(), 7.0f);
  EXPECT_EQ(Registry::ReadSetting(Setting::AutoscrollTime), " 7");
  EXPECT_EQ(Vessel::S().vessel.AngleUnit, 1);

  StartedProgram::MovePointer(picture, {420, 220});
  const std::string bearing = Text(Console::ValueLabel(2, 2));
  ASSERT_GE(bearing.size(), 9u) << bearing;
  EXPECT_EQ(bearing.substr(bearing.size() - 6), " \xB0M RL") << bearing;
  Options([&](QDialog& d) { shown = d.findChild<QLineEdit*>("TxtAutoscroll")->text().toStdString(); });
  EXPECT_EQ(shown, "7");
}

// The active waypoint's label as the console shows it, and the chart
// popup's "Charts Available" and "Chart Scale In" at a point: the
// full-resolution chart centred there.
TEST_F(DisplayHooksStartup, ActiveWaypointLabelAndHiResAtThePopupsPoint) {
  // The popup's ways to the full-resolution raster at its point: the chart
  // list (its Open button), and the scale command, which needs a larger-scale
  // chart installed over the point: a copy of the demo chart at 1:25 000.
  const struct {
    const char* item;
    bool list;
    const char* chart;  // the chart shown afterwards
  } ways[] = {{"&Charts Available", true, "4000"}, {"Chart Scale &In", false, "4001"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.item);
    const bool larger = std::string(way.chart) != "4000";
    Start([this, larger] {
      if (larger) {
        const std::string charts = (Home() / "charts").string();
        const ChartKit::ChartDescription demo = ChartKit::DemoChart();
        ChartKit::ChartDescription copy = demo;
        copy.number = "4001";
        copy.plans[0].scale = 25000;
        ChartKit::WriteCatalogue(
            {{demo, ChartKit::WriteChart(demo, charts)}, {copy, ChartKit::WriteChart(copy, charts)}}, charts);
        auto line = [](const ChartKit::ChartDescription& c) {
          return "\"" + c.prefix + "\",\"" + c.number + "    \",\"" + c.title + "\",\"1:" +
                 std::to_string(c.plans[0].scale) + "\",-1\r\n";
        };
        WriteFile("charts/Dat/charts.dat", line(demo) + line(copy));
      }
      WriteFile("user/Waypoint/qlx00000.way", "\"ONE\",\"qlx00001.way\"\r\n");
      WriteFile("user/Waypoint/qlx00001.way",
                "\"Ver 2.25\"\r\n\"ONE\"\r\n\"Fairway\",1,\"\",197352,16632,0,1,.5,1,0,\"\"\r\n");
    });
    if (HasFatalFailure()) return;
    PlaceVessel({300, 220});
    if (HasFatalFailure()) return;
    // The active waypoint's label, read back after its activation.
    Waypoints::OpenWaypointDBByName("ONE");
    ASSERT_EQ(Waypoints::S().WaypointCount, 1);
    Waypoints::S().SelectedWaypoint = 1;
    Waypoints::ActivateWaypoint();
    ASSERT_EQ(Vessel::GetActiveWaypoint().Name, "Fairway");
    EXPECT_EQ(VesselHooks::H().GetLabWP(0), "Fairway");

    const QPoint at(250, 180);
    const CursorRecord c = [&] {
      StartedProgram::MovePointer(picture, at);
      return GenFuncs::GetCursorLatLong();
    }();
    if (way.list) {
      Prompter().QueueForm([](QDialog* d) {
        auto* form = dynamic_cast<Zooming::FrmZoomToChart*>(d);
        EXPECT_NE(form, nullptr);
        if (form) form->ComOpen()->click();
        return 1;
      });
    }
    ASSERT_TRUE(Chart::IsLoResChart());
    StartedProgram::ChoosePopupItem(way.item);
    StartedProgram::ClickPicture(picture, at, true);
    EXPECT_EQ(Chart::GetChartNumber(), way.chart);
    EXPECT_FALSE(Chart::IsLoResChart());
    // The point is now at the picture's centre.
    StartedProgram::MovePointer(picture, {picture->width() / 2, picture->height() / 2});
    const CursorRecord centre = GenFuncs::GetCursorLatLong();
    EXPECT_NEAR(centre.wgs84.lat, c.wgs84.lat, 10);
    EXPECT_NEAR(centre.wgs84.lon, c.wgs84.lon, 10);
    Waypoints::Reset();
    TearDown();
    SetUp();
  }
}

}  // namespace
