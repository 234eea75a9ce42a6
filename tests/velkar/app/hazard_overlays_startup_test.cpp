// The Seafish and Tervik menus in the started program on the demo chart:
// "&Select Directory" with its dialog's "&Apply", "&Display", "&Bold Lines"
// and "&Zoom to File" through the real zoom to chart, for both overlays, the
// picture saved for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "oravel/binding/oravel_binding.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/overlays/frm_seafish.h"
#include "velkar/overlays/overlays_install.h"
#include "velkar/overlays/seafish.h"
#include "velkar/overlays/tervik.h"
#include "velkar/overlays/zoom_kis.h"
#include "velkar/overlays/zoom_tervik.h"

namespace {

namespace fs = std::filesystem;

// Fixture that works backwards from the picture: it picks chart pixels, turns them into positions,
// writes those into overlay files, and later counts the pixels drawn at the same places.
class HazardOverlaysStartup : public TestSupport::TestEnv {
 protected:
  // Module state is reached through S() singletons that outlive a test, so it is reset here before
  // the base environment goes down.
  void TearDown() override {
    Overlays::ResetModules();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  // The braces fill GeoPosition by place, longitude first. Both values are in seconds of arc,
  // which is why the formatters below divide by 3600.
  static GeoPosition At(const ChartPixelPoint& p) {
    OravelGeoPosition g{};
    Oravel::GetLatLong(1, 0, g, OravelChartPixelPoint{p.x, p.y});
    return {g.longitude, g.latitude};
  }
  // "57 30.1234 N" and "1 15.5000 W" for a .kis line; the Tervik tokens.
  static std::string Dm(double seconds, char pos, char neg, const char* between, const char* after) {
    // The sign is dropped because the hemisphere letter carries it. For example -4530 seconds
    // gives d = 1.258333, so 1 degree, and 0.258333 * 60 = 15.5 minutes, printed as "1 15.50000
    // W".
    const double d = std::fabs(seconds) / 3600;
    char text[48];
    // Five decimals of a minute round by at most 0.0003 seconds of arc, well inside the 0.01
    // tolerance of the zoom checks.
    std::snprintf(text, sizeof text, "%d%s%.5f%s%c", static_cast<int>(d), between, (d - std::floor(d)) * 60, after,
                  seconds < 0 ? neg : pos);
    return text;
  }
  static std::string Kis(const char* tag, const GeoPosition& g) {
    return std::string(tag) + "," + Dm(g.lat, 'N', 'S', " ", " ") + "," + Dm(g.lon, 'E', 'W', " ", " ") + ",x\r\n";
  }
  static std::string Track(const GeoPosition& g, const char* flag) {
    auto token = [](double s, char pos, char neg) {
      const double d = std::fabs(s) / 3600;
      char text[48];
      // Here the hemisphere letter leads. The degree sign is the single byte B0, not UTF-8, and
      // the escape ends at the percent sign because that is no hex digit.
      std::snprintf(text, sizeof text, "%c%d\xB0%.5f'", s < 0 ? neg : pos, static_cast<int>(d), (d - std::floor(d)) * 60);
      return std::string(text);
    };
    return "T " + token(g.lat, 'N', 'S') + " " + token(g.lon, 'E', 'W') + " 12:00 0.0 " + flag + " x\r\n";
  }
  // Pixels of `colour` in the column through `at`, within 4 rows.
  static int Column(const QImage& image, QRgb colour, const ChartPixelPoint& at) {
    int n = 0;
    // The mask drops the alpha byte, so only red, green and blue are compared. On a horizontal
    // line the count is the line's thickness. `at` must lie at least 4 rows inside the image.
    for (int dy = -4; dy <= 4; ++dy) n += (image.pixel(at.x, at.y + dy) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
  }
  static QImage Picture() {
    // Redrawn first, so that the picture shows the menu choice just made.
    ChartDisplay::RedrawChartView();
    return QuorvelMain::S().MainWindow->PicMain()->Image().convertToFormat(QImage::Format_RGB32);
  }
  // "&Zoom to File" with OK on the first row; the chart list that follows is closed.
  void ZoomToFirstFile(const std::string& array, const char* caption) {
    // Both answers are queued before the click because the dialogs open while ClickMenu runs, in
    // this order.
    Prompter().QueueForm([caption](QDialog* d) {
      EXPECT_EQ(d->windowTitle().toStdString(), caption);
      if (auto* ok = d->findChild<QPushButton*>("ComOK")) ok->click();
      return 0;
    });
    Prompter().QueueForm([](QDialog* d) {
      EXPECT_EQ(d->objectName().toStdString(), "FrmZoomToChart");
      return 0;
    });
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(StartedProgram::ClickMenu("MToolsMain", array, 1));
  }
};

TEST_F(HazardOverlaysStartup, SeafishAndTervikMenusLoadDrawAndZoom) {
  const fs::path charts = MakeDir("charts");
  fs::create_directories(charts / "SeaFish");
  fs::create_directories(charts / "Tervik");
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), charts, MakeDir("user")));
  EXPECT_TRUE(MainMenus::IsVisible("mnuSeafishMain", -1));
  EXPECT_TRUE(MainMenus::IsVisible("mnuTervikMain", -1));
  // Drops the records of the start, so that the last loop of the test judges only what the menus
  // below brought up.
  Prompter().Clear();
  Chart::CentreHiResChart({1265, 885});
  ChartPixelPoint c;
  Chart::GetChartCentre(c.x, c.y);
  // Both ends share a row and straddle the centre, so the line must cross the centre column at c.y
  // + 40. The point stands 60 pixels to the side, out of the sampled column.
  const ChartPixelPoint from{c.x - 100, c.y + 40}, to{c.x + 100, c.y + 40}, point{c.x - 60, c.y - 40};
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the dialog looks for it. Binary mode keeps the CR LF endings as written.
  std::ofstream(charts / "SeaFish" / "cables.kis", std::ios::binary)
      << "KCABLE\r\n" + Kis("U", At(from)) + Kis("X", At(to)) + Kis("P", At(point));
  const ChartPixelPoint t1{c.x - 100, c.y - 80}, t2{c.x + 100, c.y - 80};
  std::ofstream(charts / "Tervik" / "track.gps", std::ios::binary) << Track(At(t1), "1") + Track(At(t2), "0");

  // "&Select Directory": the dialog on the Seafish folder, "&Apply" loads and shows.
  Prompter().QueueForm([](QDialog* d) {
    auto* form = dynamic_cast<Seafish::FrmSeafish*>(d);
    // EXPECT with an early return, since ASSERT returns no value and cannot be used in a lambda
    // that returns int.
    EXPECT_NE(form, nullptr);
    if (!form) return 0;
    EXPECT_EQ(form->windowTitle().toStdString(), "Seafish");
    EXPECT_EQ(form->ListedFiles(), (std::vector<std::string>{"cables.kis"}));
    form->cmdOk->click();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MToolsMain", "mnuSeafishSetup", 0));
  // Apply has ticked "&Display" without a click on it, so the later click on item 3 turns the
  // overlay off.
  EXPECT_TRUE(MainMenus::IsChecked("mnuSeafishSetup", 3));
  EXPECT_EQ(Seafish::S().loaded.list.LastEndMarker(), 4u);
  const QRgb magenta = qRgb(255, 0, 255), red = qRgb(128, 0, 0);
  // Converted once and used for every later count, which holds only while the chart view stays
  // where it is.
  const ChartPixelPoint mid = GenFuncs::ChartPixelToScreen({c.x, c.y + 40});
  EXPECT_EQ(Column(Picture(), magenta, mid), 1);
  // "&Bold Lines": 2 pixels.
  ASSERT_TRUE(StartedProgram::ClickMenu("MToolsMain", "mnuSeafishSetup", 4));
  EXPECT_EQ(Column(Picture(), magenta, mid), 2);

  // The Tervik menu's twins.
  Prompter().QueueForm([](QDialog* d) {
    auto* form = dynamic_cast<Tervik::FrmTervik*>(d);
    EXPECT_NE(form, nullptr);
    if (!form) return 0;
    EXPECT_EQ(form->windowTitle().toStdString(), "Tervik");
    form->cmdOk->click();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MToolsMain", "mnuTervikSetup", 0));
  EXPECT_TRUE(MainMenus::IsChecked("mnuTervikSetup", 3));
  ASSERT_TRUE(StartedProgram::ClickMenu("MToolsMain", "mnuTervikSetup", 4));
  // This row is 120 chart pixels above the cable's, which keeps the two lines apart in the
  // picture.
  const ChartPixelPoint trackMid = GenFuncs::ChartPixelToScreen({c.x, c.y - 80});
  // Seafish is still displayed and bold, so this one picture holds both overlays.
  const QImage shown = Picture();
  shown.save(QString(TEST_BINARY_DIR) + "/velkar_started_hazards.png");
  EXPECT_EQ(Column(shown, red, trackMid), 2);

  // "&Zoom to File": the chart list opens on the file's first vertex.
  ZoomToFirstFile("mnuSeafishSetup", "Zoom To KIS Data");
  EXPECT_EQ(ZoomKIS::LastZoomedKISFile(), "cables.kis");
  // The stored position is in seconds of arc too; 0.01 of latitude is about 0.3 metres on the
  // ground.
  EXPECT_NEAR(Zooming::S().stored.wgs84.lat, At(from).lat, 0.01);
  EXPECT_NEAR(Zooming::S().stored.wgs84.lon, At(from).lon, 0.01);
  ZoomToFirstFile("mnuTervikSetup", "Zoom To Tervik Data");
  EXPECT_EQ(ZoomTervik::LastZoomedTervikFile(), "track.gps");
  EXPECT_NEAR(Zooming::S().stored.wgs84.lat, At(t1).lat, 0.01);

  // "&Display" off for both: nothing of them drawn.
  ASSERT_TRUE(StartedProgram::ClickMenu("MToolsMain", "mnuSeafishSetup", 3));
  ASSERT_TRUE(StartedProgram::ClickMenu("MToolsMain", "mnuTervikSetup", 3));
  const QImage hidden = Picture();
  // The same column counted 2 before, so 0 shows that the line went away and not that the wrong
  // place was sampled.
  EXPECT_EQ(Column(hidden, magenta, mid), 0);
  EXPECT_EQ(Column(hidden, red, trackMid), 0);
  // A message box would be recorded with another kind, and its text is printed with the failure.
  for (const auto& r : Prompter().Records()) EXPECT_EQ(r.kind, "Form") << r.text;
}

}  // namespace
