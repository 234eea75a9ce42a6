// The route printouts in the started program: the Chart menu's
// "&Routes (From/To)" and "Routes (&Descriptions)" listing every displayed
// route, the route window's "Print" without a passage plan listing the
// route it shows, and the chart printout with two routes, one of them
// active, all labels on (its page saved as a picture in the build folder).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QProcess>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/printer.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_print_option.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/routes/route_db.h"
#include "velkar/vessel/vessel.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

QString RunTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

class RouteListingStartup : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    // "Inner" (shown), "Spare" (hidden) and "Outer" (shown) across the demo chart.
    std::string routes;
    const char* names[] = {"Inner", "Spare", "Outer"};
    for (int r = 0; r < 3; ++r) {
      routes += std::string("\"") + names[r] + "\"," + std::to_string(r + 1) + ",\"" + names[r] + " passage\",3," +
                (r == 1 ? "0" : "-1") + ",#TRUE#," + std::to_string(2 + r) + "\r\n";
      for (int j = 0; j < 3; ++j)
        routes += std::string("\"") + names[r][0] + std::to_string(j + 1) + "\"," + std::to_string(j + 1) + ",\"Mark " +
                  std::to_string(j + 1) + "\"," + DemoPoint(-2.0 + 1.5 * j, -1.0 + r) + ",0,3,-.3,1,0,\"\",0\r\n";
    }
    WriteFile("user/Routes/qlx00000.rte", "\"Harbour\",\"qlx00001.rte\"\r\n");
    WriteFile("user/Routes/qlx00001.rte", "\"Ver 2.25\"\r\n\"Harbour\"\r\n" + routes);
    ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), Home() / "user"));
    MainModules::H().OpenRouteDBByName("HARBOUR");
    ASSERT_EQ(Routes::S().RouteCount, 3);
    Prompter().Clear();
  }
  void TearDown() override {
    Platform::ClearHeadlessPrinting();
    FrmPopups::SetMenuRunner(nullptr);
    Selection::ClearPick();
    Routes::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  // The WGS84 position `x` nm east and `y` nm north of the demo chart's
  // centre (54 50 N, 4 40 E), as a route file's latitude and longitude.
  static std::string DemoPoint(double x, double y) {
    const double lat = 54 + 50.0 / 60 + y / 60;
    const double lon = 4 + 40.0 / 60 + x / (60 * std::cos((54 + 50.0 / 60) * kPi / 180));
    return std::to_string(std::lround(lat * 3600)) + "," + std::to_string(std::lround(lon * 3600));
  }
  // What a menu item of the Chart menu's Print submenu printed.
  QString PrintFromMenu(int16_t index, const std::string& name) {
    const fs::path pdf = Home() / (name + ".pdf");
    auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
    EXPECT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart_Print", index));
    Platform::ClearHeadlessPrinting();
    if (!fs::exists(pdf)) return {};
    return RunTool("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
  }
  static QPoint OnLeg(int16_t route, int16_t leg) {
    const RouteRecord& r = Routes::S().RouteTable.at(static_cast<size_t>(route));
    const auto at = [&](int16_t i) {
      return GenFuncs::ChartPixelToScreen(r.Points.at(static_cast<size_t>(i)).Position.pixels.at(0));
    };
    const ChartPixelPoint a = at(leg), b = at(static_cast<int16_t>(leg + 1));
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
  }
};

TEST_F(RouteListingStartup, TheChartMenusListingsPrintEveryDisplayedRoute) {
  EXPECT_EQ(StartedProgram::MenuCaption("MChart_Print", 4), "&Routes (From/To)");
  EXPECT_EQ(StartedProgram::MenuCaption("MChart_Print", 5), "Routes (&Descriptions)");
  const QString fromTo = PrintFromMenu(4, "from_to");
  EXPECT_EQ(fromTo.count("Routes Database Listing"), 2);
  EXPECT_TRUE(fromTo.contains("Inner passage"));
  EXPECT_TRUE(fromTo.contains("Outer passage"));
  EXPECT_FALSE(fromTo.contains("Spare"));
  EXPECT_TRUE(fromTo.contains(QRegularExpression("From\\s+To")));
  EXPECT_FALSE(fromTo.contains("Start"));

  const QString descriptions = PrintFromMenu(5, "descriptions");
  EXPECT_EQ(descriptions.count("Routes Database Listing"), 2);
  EXPECT_EQ(descriptions.count("Start"), 2);
  EXPECT_TRUE(descriptions.contains("RL/GC"));
  EXPECT_TRUE(descriptions.contains("Mark 3"));
  EXPECT_FALSE(descriptions.contains("Spare"));
  EXPECT_TRUE(Prompter().Records().empty());
}

// A great-circle leg from 80 N 0 E to 80 N 180 E runs over the pole: the
// From/To listing gives its course as 000, as GeodSolve's 0, never 360.
TEST_F(RouteListingStartup, TheFromToListingGivesALegOverThePoleAs000) {
  WriteFile("user/Routes/qlx00000.rte", "\"Harbour\",\"qlx00001.rte\"\r\n\"P\",\"qlx00002.rte\"\r\n");
  WriteFile("user/Routes/qlx00002.rte",
            "\"Ver 2.25\"\r\n\"P\"\r\n\"Pole\",1,\"\",2,-1,#TRUE#,4\r\n"
            "\"N1\",1,\"\",288000,0,0,1,-.5,1,0,\"\",-1\r\n\"N2\",2,\"\",288000,648000,0,1,-.5,1,0,\"\",0\r\n");
  MainModules::H().OpenRouteDBByName("P");
  ASSERT_EQ(Routes::S().RouteCount, 1);
  const QString fromTo = PrintFromMenu(4, "pole");
  const QStringList rows = fromTo.split('\n').filter(QRegularExpression("\\bN1\\b.*\\bN2\\b"));
  ASSERT_EQ(rows.size(), 1) << fromTo.toStdString();
  EXPECT_TRUE(rows[0].contains(QRegularExpression("\\b000\\b"))) << rows[0].toStdString();
  EXPECT_FALSE(rows[0].contains("360")) << rows[0].toStdString();
}

// The route popup's "&Properties" on Outer's first leg opens the route
// window; its "Print" lists that route alone.
TEST_F(RouteListingStartup, TheRouteWindowsPrintListsItsRouteWithoutAPlan) {
  const fs::path pdf = Home() / "window.pdf";
  auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
  bool printed = false;
  Prompter().QueueForm([&](QDialog* d) {
    auto* print = d->findChild<QPushButton*>("CommPrintPassage");
    EXPECT_NE(print, nullptr);
    if (print) {
      print->click();
      printed = true;
    }
    d->close();
    return 0;
  });
  StartedProgram::ChoosePopupItem("&Properties");
  StartedProgram::ClickPicture(QuorvelMain::S().MainWindow->PicMain(), OnLeg(3, 1), true);
  Platform::ClearHeadlessPrinting();
  ASSERT_TRUE(printed);
  ASSERT_TRUE(fs::exists(pdf));
  const QString text = RunTool("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
  EXPECT_TRUE(text.contains("Single Route Listing"));
  EXPECT_TRUE(text.contains(QRegularExpression("Name\\s+Outer")));
  EXPECT_TRUE(text.contains("O3"));
  EXPECT_FALSE(text.contains("Inner"));
}

// The chart printout with routes, their icons and all labels: the active
// route and the other shown one print their point names; the hidden one
// prints nothing. The page is kept as a picture.
TEST_F(RouteListingStartup, TheChartPrintoutCarriesTheShownRoutes) {
  Chart::CentreHiResChart({1265, 885});  // only a hi-res chart prints
  Vessel::S().vessel.Mode = Vessel::kDeadReckoning;
  Routes::S().SelectedRoute = 1;
  ChartObjects::H().ActivateRoute();
  ASSERT_EQ(Routes::S().ActiveRoute, 1);
  const fs::path pdf = Home() / "chart.pdf";
  auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
  Prompter().QueueForm([](QDialog* d) {
    auto* form = dynamic_cast<ChartPrintOptions::FrmChartPrintOption*>(d);
    if (!form) return 0;
    for (const auto& b : form->Boxes()) b.box->setChecked(false);
    form->Box("Routes")->setChecked(true);
    form->Box("RouteIcons")->setChecked(true);
    form->LabelMode()->setCurrentIndex(1);  // "All Labels"
    form->Accept()->click();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart_Print", 8));
  Platform::ClearHeadlessPrinting();
  for (const auto& r : Prompter().Records())
    if (r.kind == "MsgBox") ADD_FAILURE() << r.title << ": " << r.text;
  ASSERT_TRUE(fs::exists(pdf));
  const QString text = RunTool("pdftotext", {QString::fromStdString(pdf.string()), "-"});
  for (const char* name : {"I1", "I3", "O1", "O3"}) EXPECT_TRUE(text.contains(name)) << name;
  EXPECT_FALSE(text.contains("S2"));
  EXPECT_TRUE(text.contains(" RL"));  // the leg labels
  const QString picture = QString::fromStdString((fs::path(TEST_BINARY_DIR) / "route_chart_printout").string());
  RunTool("pdftoppm", {"-r", "60", "-png", "-singlefile", QString::fromStdString(pdf.string()), picture});
  EXPECT_TRUE(fs::exists(picture.toStdString() + ".png"));
}

}  // namespace
