// The route window's passage planning in the started program: the route
// popup's "&Properties" on a route through the demo chart's tidal channel,
// "Calc" on the General tab, and the plan shown in the window's totals, on
// its "Passage Planning" tab and as the track over the chart; then "Print"
// with the plan held and with a best departure table held, read back with
// poppler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "oravel/draw_target.h"
#include "platform/printer.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/navcalc/tides.h"
#include "velkar/passage/passage_plan.h"
#include "velkar/passage/passage_planning.h"
#include "velkar/passage/tide_stream.h"
#include "velkar/routes/route_db.h"
#include "velkar/routes/route_window.h"
#include "velkar/vessel/vessel.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

class RoutePassageStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    FrmPopups::SetMenuRunner(nullptr);
    Selection::ClearPick();
    Routes::Reset();
    Tides::Reset();
    TideStream::Reset();
    PassagePlanning::Reset();
    StartedProgram::ResetModules();
    Platform::ClearHeadlessPrinting();
    TestEnv::TearDown();
  }
  // The WGS84 position `x` nm east and `y` nm north of the demo chart's
  // centre (54 50 N, 4 40 E, chart datum 0.052' N and 0.083' E of WGS84),
  // as a route file's latitude and longitude in whole seconds.
  static std::string DemoPoint(double x, double y) {
    const double lat = 54 + 50.0 / 60 + y / 60 - 0.052 / 60;
    const double lon = 4 + 40.0 / 60 + x / (60 * std::cos((54 + 50.0 / 60) * kPi / 180)) - 0.083 / 60;
    return std::to_string(std::lround(lat * 3600)) + "," + std::to_string(std::lround(lon * 3600));
  }
  // The program started on the demo chart with "Channel", four points along
  // the demo region's tidal channel, in the open route database.
  bool StartOnChannel() {
    std::string routes = "\"Channel\",1,\"\",4,-1,#FALSE#,12\r\n";
    const double points[4][2] = {{-3.0, 0.9}, {-2.0, 0.55}, {-0.6, 0.3}, {0.6, 0.3}};
    for (int i = 0; i < 4; ++i)
      routes += "\"C" + std::to_string(i + 1) + "\"," + std::to_string(i + 1) + ",\"\"," +
                DemoPoint(points[i][0], points[i][1]) + ",0,1,.5,1,0,\"\",0\r\n";
    WriteFile("user/Routes/qlx00000.rte", "\"Harbour\",\"qlx00001.rte\"\r\n");
    WriteFile("user/Routes/qlx00001.rte", "\"Ver 2.25\"\r\n\"Harbour\"\r\n" + routes);
    if (!StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), Home() / "user")) return false;
    MainModules::H().OpenRouteDBByName("HARBOUR");
    return Routes::S().RouteCount == 1;
  }
  static QPoint OnLeg(int16_t leg) {
    const RouteRecord& r = Routes::S().RouteTable.at(1);
    const auto at = [&](int16_t i) {
      return GenFuncs::ChartPixelToScreen(r.Points.at(static_cast<size_t>(i)).Position.pixels.at(0));
    };
    const ChartPixelPoint a = at(leg), b = at(static_cast<int16_t>(leg + 1));
    return {(3 * a.x + b.x) / 4, (3 * a.y + b.y) / 4};
  }
  // "Print" clicked into `name`.pdf; the text poppler reads from it.
  QString PrintFromWindow(QPushButton* print, const std::string& name) {
    const fs::path pdf = Home() / (name + ".pdf");
    auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
    print->click();
    Platform::ClearHeadlessPrinting();
    if (!fs::exists(pdf)) return {};
    fs::copy_file(pdf, fs::path(TEST_BINARY_DIR) / ("started_" + name + ".pdf"), fs::copy_options::overwrite_existing);
    QProcess tool;
    tool.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput());
  }
  static int BluePixels() {
    const QImage image = QuorvelMain::S().MainWindow->PicMain()->Image().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xffffff) == 0x0000ff;
    return n;
  }
};

TEST_F(RoutePassageStartup, CalcInTheRouteWindowPlansThePassageThroughTheStreams) {
  ASSERT_TRUE(StartOnChannel());
  ASSERT_GT(ChartObjects::H().GetTideStreamRegionCount(), 0);
  Prompter().Clear();
  const int blueBefore = BluePixels();

  struct Seen {
    bool tidesOn = false;
    std::string arrival, total, gain;
    int rows = 0;
    std::string firstLeg, lastLeg;
  } seen;
  Prompter().QueueForm([&seen](QDialog* d) {
    auto* tides = d->findChild<QCheckBox*>("ChkUseTides");
    auto* speed = d->findChild<QLineEdit*>("TxtSetSpeed");
    auto* calc = d->findChild<QPushButton*>("CommCalcRoute");
    auto* tabs = d->findChild<QTabWidget*>();
    EXPECT_TRUE(tides && speed && calc && tabs);
    if (!tides || !speed || !calc || !tabs) return 0;
    seen.tidesOn = tides->isChecked() && tides->isEnabled();
    speed->setText("4");
    calc->click();
    seen.arrival = d->findChild<QLineEdit*>("TxtArrTime")->text().toStdString();
    seen.total = d->findChild<QLineEdit*>("TxtTotTime")->text().toStdString();
    seen.gain = d->findChild<QLineEdit*>("TxtTidalGain")->text().toStdString();
    // The passage tab draws the planner's grid on the window's canvas.
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == "Passage Planning") tabs->setCurrentIndex(i);
    QApplication::processEvents();
    const Common::cListBox& grid = Routes::W().passageList;
    seen.rows = grid.Rows();
    if (grid.Rows() > 0) {
      seen.firstLeg = grid.Item(1, 1);
      seen.lastLeg = grid.Item(1, grid.Rows());
    }
    d->grab().save(QString(TEST_BINARY_DIR) + "/started_route_passage.png");
    d->close();
    return 0;
  });
  StartedProgram::ChoosePopupItem("&Properties");
  StartedProgram::ClickPicture(QuorvelMain::S().MainWindow->PicMain(), OnLeg(2), true);

  EXPECT_TRUE(seen.tidesOn);
  EXPECT_EQ(PassagePlanning::GetPassagePlanState(), PassagePlanning::kPassagePlan);
  EXPECT_EQ(PassagePlanning::Results().PassageRouteIndex, 1);
  EXPECT_FLOAT_EQ(PassagePlanning::Results().PassageSpeed, 4.0f);
  // Three legs, each a grid row; the totals written back to the window.
  EXPECT_EQ(seen.rows, 3);
  EXPECT_EQ(seen.firstLeg, "1");
  EXPECT_EQ(seen.lastLeg, "3");
  EXPECT_FALSE(seen.arrival.empty());
  EXPECT_NE(seen.arrival, "N/A");
  EXPECT_FALSE(seen.total.empty());
  EXPECT_NE(seen.gain, "N/A");
  // The stream moves the arrival away from the still-water arrival.
  EXPECT_NE(seen.gain, "0");
  // The planned track over the chart.
  ChartDisplay::RedrawChartView();
  QApplication::processEvents();
  EXPECT_GT(BluePixels(), blueBefore + 100);
  QuorvelMain::S().MainWindow->grab().save(QString(TEST_BINARY_DIR) + "/started_route_passage_chart.png");
}

TEST_F(RoutePassageStartup, PrintInTheRouteWindowPrintsThePlanHeld) {
  ASSERT_TRUE(StartOnChannel());
  Prompter().Clear();

  QString plan, best;
  int16_t planState = 0, bestState = 0;
  Prompter().QueueForm([&](QDialog* d) {
    auto* speed = d->findChild<QLineEdit*>("TxtSetSpeed");
    auto* calc = d->findChild<QPushButton*>("CommCalcRoute");
    auto* print = d->findChild<QPushButton*>("CommPrintPassage");
    auto* bestDeparture = d->findChild<QCheckBox*>("ChkBestDepTime");
    EXPECT_TRUE(speed && calc && print && bestDeparture);
    if (!speed || !calc || !print || !bestDeparture) return 0;
    speed->setText("4");
    calc->click();
    planState = PassagePlanning::GetPassagePlanState();
    plan = PrintFromWindow(print, "passage_plan");
    EXPECT_TRUE(bestDeparture->isEnabled());
    bestDeparture->click();
    calc->click();
    bestState = PassagePlanning::GetPassagePlanState();
    best = PrintFromWindow(print, "best_departure");
    d->close();
    return 0;
  });
  StartedProgram::ChoosePopupItem("&Properties");
  StartedProgram::ClickPicture(QuorvelMain::S().MainWindow->PicMain(), OnLeg(2), true);

  EXPECT_EQ(planState, PassagePlanning::kPassagePlan);
  EXPECT_TRUE(plan.contains("Passage Plan Printout"));
  EXPECT_TRUE(plan.contains(QRegularExpression("Route Name\\s+Channel")));
  EXPECT_TRUE(plan.contains(QRegularExpression("Vessel Speed\\s+4.0 Kts")));
  EXPECT_EQ(plan.count(QRegularExpression("From Waypoint")), 3);
  EXPECT_TRUE(plan.contains(QRegularExpression("\\n\\s+3 C3 .* C4 ")));

  EXPECT_EQ(bestState, PassagePlanning::kBestDepartureTable);
  EXPECT_TRUE(best.contains("Best Departure Printout"));
  EXPECT_TRUE(best.contains(QRegularExpression("Best Departure\\s+\\d")));
  EXPECT_EQ(best.count(QRegularExpression("\\d\\d, \\d\\d, \\d\\d")), 24);
  for (const auto& r : Prompter().Records())
    if (r.kind == "MsgBox") ADD_FAILURE() << r.title << ": " << r.text;
}

}  // namespace
