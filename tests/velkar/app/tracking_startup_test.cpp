// Tracked vessels in the started program: the modules installed as the
// program installs them, the start-up run on the demo chart, the tracking
// file read by the main loop's ticks, and then each command reached the way
// the user reaches it (right clicks on the vessels and their popup, the chart
// popup's centring entry, the chart printout's tracking box).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>

#include <cstdio>
#include <filesystem>

#include "oravel/binding/oravel_binding.h"
#include "platform/fs.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tests/velkar/targets/list_choice.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_print_option.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/chart_print_job.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/targets/tracked_display.h"
#include "velkar/targets/tracked_vessels.h"
#include "velkar/vessel/vessel.h"

namespace {

namespace fs = std::filesystem;

class TrackingStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    FrmPopups::SetMenuRunner(nullptr);
    FrmPopups::Destroy();
    Platform::ClearHeadlessPrinting();
    ChartPrintJob::Reset();
    Targets::ResetTracking();
    Targets::TrackedH() = Targets::TrackedHooks{};
    QuorvelMain::Reset();
    MainLoop::Reset();
    MainModules::Reset();
    Chart::Reset();
    Chart::ResetChartView();
    ChartDisplay::Reset();
    ChartCat::Reset();
    ChartMouse::Reset();
    ChartObjects::Reset();
    Selection::ClearPick();
    Vessel::Reset();
    Registry::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }
  static void Click(QWidget* picture, QPoint at, Qt::MouseButton button) {
    StartedProgram::ClickPicture(picture, at, button == Qt::RightButton);
    QApplication::processEvents();
  }
  // Right-clicks at a point; the popup's visible captions, choosing the one
  // named `choose` ("" chooses none).
  std::vector<std::string> Popup(QWidget* picture, QPoint at, const std::string& choose) {
    std::vector<std::string> captions;
    FrmPopups::SetMenuRunner([&](QMenu* menu) -> QAction* {
      QAction* chosen = nullptr;
      for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        captions.push_back(a->text().toStdString());
        if (captions.back() == choose) chosen = a;
      }
      return chosen;
    });
    Click(picture, at, Qt::RightButton);
    FrmPopups::SetMenuRunner(nullptr);
    return captions;
  }
  static std::string Console(int index) {
    return Platform::Text::ToCp1252(Console::ValueLabel(7, index)->text());
  }
  // The tracking file as the remote tracking program writes it, positions at
  // full-resolution pixels of plan 0.
  void WriteTracking(const fs::path& charts, const std::vector<std::tuple<std::string, ChartPixelPoint, std::string>>& vessels) {
    std::string text;
    for (const auto& [name, pixel, when] : vessels) {
      OravelGeoPosition g{};
      Oravel::GetLatLong(1, 0, g, OravelChartPixelPoint{pixel.x, pixel.y});
      char block[512];
      std::snprintf(block, sizeof block,
                    "VESSEL ID: %s\r\nLatitude: %.8f\r\nLongitude: %.8f\r\nSpeed: 6.00\r\nHeading: 90.00\r\n"
                    "Date/Time: %s\r\nUpdate Code: 1100000000\r\n",
                    name.c_str(), g.latitude / 3600, g.longitude / 3600, when.c_str());
      text += block;
    }
    Platform::Fs::AtomicWrite(charts / "FileData" / "Tracking.dat", text);
  }
};

TEST_F(TrackingStartup, TrackedVesselsInTheStartedProgram) {
  const fs::path charts = MakeDir("charts");
  // The main timer stopped: ticks by hand.
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), charts, MakeDir("user")));
  FrmMain* window = QuorvelMain::S().MainWindow;
  fs::create_directories(charts / "FileData");
  Prompter().Clear();
  QWidget* picture = window->PicMain();

  // The main loop's tick reads the file; the next redraw draws the vessels.
  Chart::CentreHiResChart({1265, 885});
  ChartPixelPoint centre;
  Chart::GetChartCentre(centre.x, centre.y);
  const ChartPixelPoint wolfAt{centre.x - 80, centre.y}, tugAt{centre.x + 90, centre.y + 60};
  WriteTracking(charts, {{"SEA WOLF", {wolfAt.x - 40, wolfAt.y}, "17/12/2026 09:00:00"},
                         {"TUG", tugAt, "17/12/2026 09:00:00"}});
  MainLoop::MainTimerTick();
  ASSERT_EQ(Targets::TrackedVesselName(1), "TUG");
  // A block dated on a day that does not exist is left out alone.
  WriteTracking(charts, {{"TUG", tugAt, "17/12/2026 09:00:00"},
                         {"GHOST", {centre.x, centre.y - 70}, "31/02/2026 09:15:00"},
                         {"SEA WOLF", wolfAt, "17/12/2026 09:30:00"}});
  MainLoop::MainTimerTick();
  ASSERT_EQ(Targets::TrackedVesselReports(0), 2);
  EXPECT_EQ(Targets::Tracking().HighestTracked, 1) << "no GHOST";
  ChartDisplay::RedrawChartView();
  QApplication::processEvents();
  const QPoint wolf(GenFuncs::ChartPixelToScreen(wolfAt).x, GenFuncs::ChartPixelToScreen(wolfAt).y);
  const QPoint tug(GenFuncs::ChartPixelToScreen(tugAt).x, GenFuncs::ChartPixelToScreen(tugAt).y);
  const QImage shown = window->PicMain()->Image().convertToFormat(QImage::Format_RGB32);
  shown.save(QString(TEST_BINARY_DIR) + "/velkar_started_tracking.png");
  auto blueNear = [&](QPoint at) {
    int n = 0;
    for (int y = at.y() - 6; y <= at.y() + 6; ++y)
      for (int x = at.x() - 6; x <= at.x() + 6; ++x)
        if (shown.rect().contains(x, y) && shown.pixel(x, y) == qRgb(0, 0, 255)) ++n;
    return n;
  };
  EXPECT_GT(blueNear(wolf), 10);
  EXPECT_GT(blueNear(tug), 10);

  // The target popup offers by state, and acts on the vessel under the click.
  EXPECT_EQ(Popup(picture, tug, ""), (std::vector<std::string>{"&Activate"}));
  EXPECT_EQ(Popup(picture, wolf, "&Activate"), (std::vector<std::string>{"&Activate", "DR &Mode"}));
  EXPECT_EQ(Targets::GetActiveTrackedVessel(), 0);
  EXPECT_EQ(Console(0), "SEA WOLF");
  EXPECT_EQ(Console(7), "Last Position");
  EXPECT_EQ(Popup(picture, wolf, "DR &Mode"), (std::vector<std::string>{"&Deactivate", "DR &Mode"}));
  EXPECT_EQ(Targets::TrackedVesselDRFlag(0), -1);
  EXPECT_EQ(Console(7), "DR Mode");
  EXPECT_EQ(Popup(picture, wolf, "&Last Update"), (std::vector<std::string>{"&Deactivate", "&Last Update"}));
  EXPECT_EQ(Targets::TrackedVesselDRFlag(0), 0);
  EXPECT_EQ(Popup(picture, wolf, "&Deactivate"), (std::vector<std::string>{"&Deactivate", "DR &Mode"}));
  EXPECT_EQ(Targets::GetActiveTrackedVessel(), -1);
  EXPECT_EQ(Console(0), "N/A");

  // The chart popup's "C&entre On ...." > "&Vessel": the list of vessels.
  ListSeen seen;
  Prompter().QueueForm([&seen](QDialog* d) { return AnswerList(d, 2, seen); });
  FrmPopups::SetMenuRunner([](QMenu*) { return FrmPopups::Get().SubItem("MChartCentre", 0); });
  Click(picture, {20, 20}, Qt::RightButton);
  FrmPopups::SetMenuRunner(nullptr);
  EXPECT_EQ(seen.caption, "Select Target To Centre On");
  EXPECT_EQ(seen.entries, (std::vector<std::string>{"Default Vessel", "00 - SEA WOLF", "01 - TUG"}));
  EXPECT_EQ(Targets::GetActiveTrackedVessel(), 1);
  Chart::GetChartCentre(centre.x, centre.y);
  EXPECT_EQ(centre.x, tugAt.x);
  EXPECT_EQ(centre.y, tugAt.y);
  EXPECT_EQ(Console(0), "TUG");

  // The complete chart printed with "Vessel Tracking" ticked: the boxed
  // names are on the page as pdftotext reads it.
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  const std::string page = StartedProgram::PrintCompleteChartText(Prompter(), Home() / "chart.pdf", "VesselTargets");
  EXPECT_NE(page.find("SEA WOLF"), std::string::npos) << page;
  EXPECT_NE(page.find("TUG"), std::string::npos);
}

// With ARPA and vessel tracking both switched on at start-up, the visible
// chart's print options show one target box in their shared place, "ARPA
// Targets", and every caption whole.
TEST_F(TrackingStartup, ThePrintOptionsShowOneTargetBoxWithBothSourcesOn) {
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), MakeDir("user")));
  bool arpa = false, ais = false, tracking = false, dde = false;
  MainWindowServices::FeatureSwitches(arpa, ais, tracking, dde);
  ASSERT_TRUE(arpa && tracking);
  Chart::CentreHiResChart({1265, 885});
  Prompter().Clear();
  bool seen = false;
  Prompter().QueueForm([&seen](QDialog* d) {
    auto* form = dynamic_cast<ChartPrintOptions::FrmChartPrintOption*>(d);
    if (!form) return 0;
    seen = true;
    EXPECT_FALSE(form->Box("ARPATargets")->isHidden());
    EXPECT_TRUE(form->Box("VesselTargets")->isHidden());
    EXPECT_EQ(StartedProgram::ClippedOrOverlapping(form), "");
    StartedProgram::SaveShot(form, "chart_print_options_arpa_and_tracking");
    form->findChild<QPushButton*>("Decline")->click();
    return 0;
  });
  EXPECT_EQ(StartedProgram::MenuCaption("MChart_Print", 7), "&Visible Chart");
  auto dialogs = Platform::SetHeadlessPrinting((Home() / "visible.pdf").string());
  StartedProgram::ClickMenu("MChartMain", "MChart_Print", 7);
  Platform::ClearHeadlessPrinting();
  std::string asked;
  for (const auto& r : Prompter().Records()) asked += r.kind + ": " + r.text + "\n";
  EXPECT_TRUE(seen) << asked;
}

}  // namespace
