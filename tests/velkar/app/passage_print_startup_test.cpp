// The route window's "Print" with a plan held, in the started program: on a
// route through the demo chart's tidal channel, "Calc" then "Print" prints
// the passage plan; "Calc Best Departure Time", "Calc" and "Print" the best
// departure table. Both read back with poppler.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/printer.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/navcalc/tides.h"
#include "velkar/passage/passage_planning.h"
#include "velkar/passage/tide_stream.h"
#include "velkar/routes/route_db.h"

namespace {

namespace fs = std::filesystem;

// Drives the route window from inside the answer queued for its dialog. The route files are
// written before the program starts, and the click on a leg opens the window through its popup
// menu. The answer calculates and prints twice, leaving the states and the printed texts in
// variables of the test, which are checked once the window has closed. Calculation has to come
// before each print, as the print takes whatever result is held.
constexpr double kPi = 3.14159265358979323846;

class PassagePrintStartup : public TestSupport::TestEnv {
 protected:
  // Runs after a failed ASSERT too, so a printer target or menu runner left set does not reach the
  // next test.
  void TearDown() override {
    Platform::ClearHeadlessPrinting();
    FrmPopups::SetMenuRunner(nullptr);
    Selection::ClearPick();
    Routes::Reset();
    Tides::Reset();
    TideStream::Reset();
    PassagePlanning::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  // The WGS84 position `x` nm east and `y` nm north of the demo chart's
  // centre, as a route file's latitude and longitude.
  static std::string DemoPoint(double x, double y) {
    // Nautical miles north are minutes of latitude; miles east are divided by the cosine of
    // 54°50', about 0.576, to give minutes of longitude. Fixed shifts of 0.052 and 0.083 minutes
    // come off, and the result is rounded to whole seconds: (0.6, 0.3) gives "197415,16858".
    const double lat = 54 + 50.0 / 60 + y / 60 - 0.052 / 60;
    const double lon = 4 + 40.0 / 60 + x / (60 * std::cos((54 + 50.0 / 60) * kPi / 180)) - 0.083 / 60;
    return std::to_string(std::lround(lat * 3600)) + "," + std::to_string(std::lround(lon * 3600));
  }
  // A screen point a quarter of the way along the leg from the point stored at `leg` to the next
  // one, which keeps the click off both waypoints. With ends at x 100 and 300 it gives 150.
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
    // The target is cleared as soon as click() returns, so the print must be complete by then.
    // With no PDF written, or no pdftotext to read it, the text is empty and the checks on it
    // fail; nothing is skipped.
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
};

TEST_F(PassagePrintStartup, PrintInTheRouteWindowPrintsThePlanHeld) {
  std::string routes = "\"Channel\",1,\"\",4,-1,#FALSE#,12\r\n";
  // Miles east and north of the centre, running eastward. The three legs add up to about 3.7 nm,
  // under an hour at 4 knots without any stream.
  const double points[4][2] = {{-3.0, 0.9}, {-2.0, 0.55}, {-0.6, 0.3}, {0.6, 0.3}};
  for (int i = 0; i < 4; ++i)
    routes += "\"C" + std::to_string(i + 1) + "\"," + std::to_string(i + 1) + ",\"\"," +
              DemoPoint(points[i][0], points[i][1]) + ",0,1,.5,1,0,\"\",0\r\n";
  WriteFile("user/Routes/qlx00000.rte", "\"Harbour\",\"qlx00001.rte\"\r\n");
  WriteFile("user/Routes/qlx00001.rte", "\"Ver 2.25\"\r\n\"Harbour\"\r\n" + routes);
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), Home() / "user"));
  MainModules::H().OpenRouteDBByName("HARBOUR");
  ASSERT_EQ(Routes::S().RouteCount, 1);
  Prompter().Clear();

  QString plan, best;
  int16_t planState = 0, bestState = 0;
  Prompter().QueueForm([&](QDialog* d) {
    auto* speed = d->findChild<QLineEdit*>("TxtSetSpeed");
    auto* calc = d->findChild<QPushButton*>("CommCalcRoute");
    auto* print = d->findChild<QPushButton*>("CommPrintPassage");
    auto* bestDeparture = d->findChild<QCheckBox*>("ChkBestDepTime");
    // A fatal ASSERT cannot be used in a lambda that returns a value, so a missing control is
    // reported here and the next line leaves before it is used.
    EXPECT_TRUE(speed && calc && print && bestDeparture);
    if (!speed || !calc || !print || !bestDeparture) return 0;
    speed->setText("4");
    calc->click();
    // Read before the second calculation replaces the plan with the table.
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
  // Chosen ahead of the click, which opens the popup and, through it, the route window.
  StartedProgram::ChoosePopupItem("&Properties");
  StartedProgram::ClickPicture(QuorvelMain::S().MainWindow->PicMain(), OnLeg(2), true);

  EXPECT_EQ(planState, PassagePlanning::kPassagePlan);
  EXPECT_TRUE(plan.contains("Passage Plan Printout"));
  EXPECT_TRUE(plan.contains(QRegularExpression("Route Name\\s+Channel")));
  EXPECT_TRUE(plan.contains(QRegularExpression("Vessel Speed\\s+4.0 Kts")));
  EXPECT_EQ(plan.count(QRegularExpression("From Waypoint")), 3);
  // Without the dot-matches-everything option ".*" stops at a line end, so C3 and C4 must stand in
  // the same row, numbered 3.
  EXPECT_TRUE(plan.contains(QRegularExpression("\\n\\s+3 C3 .* C4 ")));

  EXPECT_EQ(bestState, PassagePlanning::kBestDepartureTable);
  EXPECT_TRUE(best.contains("Best Departure Printout"));
  EXPECT_TRUE(best.contains(QRegularExpression("Best Departure\\s+\\d")));
  // QString::count also counts overlapping matches: a row of four such numbers would count twice,
  // so 24 holds only with three in each group.
  EXPECT_EQ(best.count(QRegularExpression("\\d\\d, \\d\\d, \\d\\d")), 24);
  for (const auto& r : Prompter().Records())
    if (r.kind == "MsgBox") ADD_FAILURE() << r.title << ": " << r.text;
}

}  // namespace
