// The file overlays in the started program on the demo chart: a GDD drawing
// chosen through "&Overlays" > "&AutoCAD DXF", a coast file set up through
// "Tools" > "&Coast Data" > "&Setup..." and shown by "&Display", the
// picture saved for a look, a click on a coast line through the main
// window's pick, and the complete chart printed with its coast labels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "oravel/binding/oravel_binding.h"
#include "tests/velkar/app/started_program.h"
#include "testenv/test_env.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/overlays/coast_db.h"
#include "velkar/overlays/dxf.h"
#include "velkar/overlays/frm_db_setup.h"
#include "velkar/overlays/overlays_install.h"
#include "velkar/waypoints/dialog_answers.h"

namespace {

namespace fs = std::filesystem;

// Builds its overlay files from chart pixels rather than fixed coordinates. The helpers turn
// offsets from the chart centre into latitude and longitude and format them as drawing or coast
// lines. The same offsets, passed through ChartPixelToScreen, then tell where on the picture each
// line has to appear, so the chart must be open and centred before any file is written. Dialogs
// are answered from a queue filled before the menu click that opens them, because the click runs
// the dialog to its end.
class OverlaysStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    Overlays::ResetModules();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  // Positions are in seconds of arc, which is why the two line writers divide by 3600. The result
  // is built longitude first.
  static GeoPosition At(int x, int y) {
    OravelGeoPosition g{};
    Oravel::GetLatLong(1, 0, g, OravelChartPixelPoint{x, y});
    return {g.longitude, g.latitude};
  }
  // Writes decimal degrees, latitude first; twelve decimals keep the corner on the pixel it was
  // taken from.
  static std::string GDDLine(const GeoPosition& g, int pen) {
    char line[96];
    std::snprintf(line, sizeof line, "%.12f,%.12f,%d\r\n", g.lat / 3600, g.lon / 3600, pen);
    return line;
  }
  // Writes each coordinate as whole degrees and decimal minutes: 197400 seconds become
  // "54,50.000000". The sign is dropped by fabs and carried by the N/S and E/W letters instead.
  // The label goes in unquoted, so a comma in it would add a field.
  static std::string CoastLine(const char* kind, const GeoPosition& g, int colour, const char* label) {
    auto dm = [](double s) {
      const double d = std::fabs(s) / 3600;
      return std::to_string(static_cast<int>(d)) + "," + std::to_string((d - std::floor(d)) * 60);
    };
    return std::string(kind) + ",1," + dm(g.lat) + "," + (g.lat < 0 ? "S" : "N") + "," + dm(g.lon) + "," +
           (g.lon < 0 ? "W" : "E") + ",0," + std::to_string(colour) + "," + label + "\r\n";
  }
  // Counts exact colour matches in a square of 2 * radius + 1 pixels a side, skipping what falls
  // outside the image. The image has to be RGB32, so that its pixels carry the same full alpha as
  // a qRgb colour.
  static int Coloured(const QImage& image, QRgb colour, const ChartPixelPoint& at, int radius) {
    int n = 0;
    for (int y = at.y - radius; y <= at.y + radius; ++y)
      for (int x = at.x - radius; x <= at.x + radius; ++x)
        if (image.rect().contains(x, y) && image.pixel(x, y) == colour) ++n;
    return n;
  }
};

TEST_F(OverlaysStartup, GDDAndCoastDataDrawPickAndPrint) {
  const fs::path user = MakeDir("user");
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), user));
  FrmMain* window = QuorvelMain::S().MainWindow;
  Prompter().Clear();
  Chart::CentreHiResChart({1265, 885});  // only a hi-res chart prints
  // Read back after centring, since every offset below is measured from it.
  ChartPixelPoint c;
  Chart::GetChartCentre(c.x, c.y);

  // A drawing of a square round the centre, chosen in the list of drawings.
  fs::create_directories(user / "AutoCAD");
  // The first corner is repeated at the end to close the square, so five points are written and
  // the end marker checked below is 6. The temporary stream closes with this statement, which puts
  // the file on disk before the menu reads it.
  std::ofstream(user / "AutoCAD" / "Harbour.GDD", std::ios::binary)
      << GDDLine(At(c.x - 120, c.y - 120), -12) + GDDLine(At(c.x + 120, c.y - 120), 12) +
             GDDLine(At(c.x + 120, c.y + 120), 12) + GDDLine(At(c.x - 120, c.y + 120), 12) +
             GDDLine(At(c.x - 120, c.y - 120), 12);
  WaypointTest::AnswerList(Prompter(), 0);
  ASSERT_TRUE(StartedProgram::ClickMenu("MOverlayMain", "MAutoCAD", 0));
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::GDDFileName), "Harbour");
  EXPECT_EQ(Dxf::GDDList().LastEndMarker(), 6u);

  // The coast file picked in the set-up, labels on, thick lines.
  const fs::path coast = MakeDir("coast") / "coast.txt";
  // The first two records make one line, 300 pixels long and 60 below the centre; the two at the
  // same place make the beacon. All four are counted after loading, the repeated one included.
  std::ofstream(coast, std::ios::binary)
      << CoastLine("S", At(c.x - 150, c.y + 60), 9, "Breakwater") + CoastLine("L", At(c.x + 150, c.y + 60), 9, "end") +
             CoastLine("S", At(c.x, c.y - 60), 9, "Beacon") + CoastLine("S", At(c.x, c.y - 60), 9, "Beacon");
  Prompter().QueueForm([&](QDialog* d) {
    auto* form = dynamic_cast<CoastDB::FrmDBSetup*>(d);
    EXPECT_NE(form, nullptr);
    if (!form) return 0;
    EXPECT_EQ(form->windowTitle().toStdString(), "COAST Data Setup");
    // Queued before the click, which asks for the file's path.
    Prompter().QueueText(coast.string());
    form->cmdCoastChange->click();
    form->chkCoastLabels->setChecked(true);
    form->cmdOK->click();
    return 1;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MToolsMain", "MCoast", 1));
  EXPECT_EQ(CoastDB::S().records.size(), 4u);
  ASSERT_TRUE(StartedProgram::ClickMenu("MToolsMain", "MCoast", 0));
  EXPECT_TRUE(MainMenus::IsChecked("MCoast", 0));
  ChartDisplay::RedrawChartView();
  const QImage shown = window->PicMain()->Image().convertToFormat(QImage::Format_RGB32);
  shown.save(QString(TEST_BINARY_DIR) + "/velkar_started_overlays.png");
  const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
  // Both samples are midpoints: the square's top edge and the coast line, clear of the places
  // where the coast line crosses the square's sides. With radius 3 the window is 7 by 7, so a
  // level line one pixel thick would give 7 matches.
  EXPECT_GT(Coloured(shown, red, GenFuncs::ChartPixelToScreen({c.x, c.y - 120}), 3), 2);
  EXPECT_GT(Coloured(shown, blue, GenFuncs::ChartPixelToScreen({c.x, c.y + 60}), 3), 2);

  // A click on the breakwater shows its label.
  const ChartPixelPoint on = GenFuncs::ChartPixelToScreen({c.x + 50, c.y + 60});
  // Emptied so that the last record can only come from this click.
  Prompter().Clear();
  StartedProgram::ClickPicture(window->PicMain(), QPoint(on.x, on.y));
  QApplication::processEvents();
  ASSERT_FALSE(Prompter().Records().empty());
  EXPECT_EQ(Prompter().Last().title, "Coast Data Object");
  EXPECT_EQ(Prompter().Last().text, "Breakwater");

  // The complete chart printed with the coast box: the labels on the page.
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  // Reached only with pdftotext present; the checks on the screen picture and the click have
  // already run by then.
  const fs::path pdf = Home() / "chart.pdf";
  const std::string page = StartedProgram::PrintCompleteChartText(Prompter(), pdf, "CoastData");
  EXPECT_NE(page.find("Breakwater"), std::string::npos) << page;
  EXPECT_NE(page.find("Beacon"), std::string::npos);
  const QString ppm = QStandardPaths::findExecutable("pdftoppm");
  // Only a picture to look at: nothing is checked on it, and without pdftoppm it is left out.
  if (!ppm.isEmpty())
    QProcess::execute(ppm, {"-png", "-r", "60", "-singlefile", QString::fromStdString(pdf.string()),
                            QString(TEST_BINARY_DIR) + "/velkar_started_overlays_print"});
}

}  // namespace
