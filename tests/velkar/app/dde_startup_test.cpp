// The DDE target feed in the started program: the start-up serves the topic,
// the ddefeed tool feeds targets over the socket, and the Vessel menu's
// "&DDE" entries ("&Online", "Find Target...", "Options...") and the chart
// printout's DDE box act on them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <cstdio>
#include <filesystem>
#include <map>

#include "oravel/binding/oravel_binding.h"
#include "platform/ipc.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/chart_cat.h"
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
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/targets/dde_display.h"
#include "velkar/targets/dde_feed.h"
#include "velkar/targets/frm_comm_dde.h"
#include "velkar/targets/frm_find_target.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_console.h"

namespace {

namespace fs = std::filesystem;

class DdeStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    Platform::ClearHeadlessPrinting();
    ChartPrintJob::Reset();
    Targets::ResetDde();
    Targets::DdeH() = Targets::DdeHooks{};
    QuorvelMain::Reset();
    MainLoop::Reset();
    MainModules::Reset();
    MainMenus::Reset();
    Chart::Reset();
    Chart::ResetChartView();
    ChartDisplay::Reset();
    ChartCat::Reset();
    ChartMouse::Reset();
    ChartObjects::Reset();
    Vessel::Reset();
    Registry::Reset();
    Globals::Reset();
    TestEnv::TearDown();
  }
  // The ddefeed tool sends the lines while this process serves them.
  static std::vector<std::string> Feed(const std::vector<std::string>& lines) {
    QProcess p;
    p.start(QString(TEST_BINARY_DIR) + "/bin/ddefeed");
    if (!p.waitForStarted(5000)) return {"(not started)"};
    for (const auto& l : lines) p.write((l + "\n").c_str());
    p.closeWriteChannel();
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 20000) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      p.waitForFinished(5);
    }
    std::vector<std::string> out;
    for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
      if (!l.isEmpty()) out.push_back(l.toStdString());
    return out;
  }
  static std::string Position(int n, const ChartPixelPoint& at, double speed, double course, const char* name) {
    OravelGeoPosition g{};
    Oravel::GetLatLong(1, 0, g, OravelChartPixelPoint{at.x, at.y});
    char line[256];
    std::snprintf(line, sizeof line, "EXECUTE POSITION,%d,%.10f,%.10f,%g,%g,%s,0", n, g.latitude / 3600,
                  g.longitude / 3600, speed, course, name);
    return line;
  }
  // The caption on the value's row, left of it, in the same panel.
  static std::string CaptionBeside(const QLabel* value) {
    const QLabel* best = nullptr;
    for (const QLabel* label : value->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (!label->objectName().startsWith("GenLabel") || label->isHidden()) continue;
      const QRect c = label->geometry(), v = value->geometry();
      if (c.right() > v.left() || c.bottom() < v.top() || c.top() > v.bottom()) continue;
      if (!best || c.right() > best->geometry().right()) best = label;
    }
    return best ? Platform::Text::ToCp1252(best->text()) : std::string("(none)");
  }
  static int Yellow(const QImage& image, const ChartPixelPoint& at) {
    int n = 0;
    for (int y = at.y - 8; y <= at.y + 8; ++y)
      for (int x = at.x - 8; x <= at.x + 8; ++x)
        if (image.rect().contains(x, y) && image.pixel(x, y) == qRgb(255, 255, 0)) ++n;
    return n;
  }
};

TEST_F(DdeStartup, TheFeedAndItsMenuInTheStartedProgram) {
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), MakeDir("user")));
  FrmMain* window = QuorvelMain::S().MainWindow;
  Prompter().Clear();
  // The start-up serves the topic in the user's runtime folder.
  ASSERT_NE(Targets::DdeServer(), nullptr);
  EXPECT_EQ(Targets::DdeServer()->SocketPath(), Home() / "run" / "Velkar" / "QXDDE");

  Chart::CentreHiResChart({1265, 885});
  ChartPixelPoint c;
  Chart::GetChartCentre(c.x, c.y);
  const ChartPixelPoint alphaAt{c.x - 100, c.y}, bravoAt{c.x + 80, c.y + 60};
  EXPECT_EQ(Feed({"REQUEST DataBuffer", "EXECUTE BEGINTRANS", Position(1, alphaAt, 12, 270, "ALPHA"),
                  Position(2, bravoAt, 6, 90, "BRAVO")}),
            (std::vector<std::string>{"READY", "PROCESSED", "PROCESSED", "PROCESSED"}));
  EXPECT_TRUE(MainMenus::IsChecked("mnuDDE", 0));
  ChartDisplay::RedrawChartView();
  auto picture = [&] { return window->PicMain()->Image().convertToFormat(QImage::Format_RGB32); };
  const ChartPixelPoint alphaScreen = GenFuncs::ChartPixelToScreen(alphaAt);
  const ChartPixelPoint bravoScreen = GenFuncs::ChartPixelToScreen(bravoAt);
  QImage shown = picture();
  shown.save(QString(TEST_BINARY_DIR) + "/velkar_started_dde.png");
  EXPECT_GT(Yellow(shown, alphaScreen), 10);
  EXPECT_GT(Yellow(shown, bravoScreen), 10);

  // "&Online" unchecked: offline, the targets gone at once; checked again: back.
  ASSERT_TRUE(StartedProgram::ClickMenu("MVesselMain", "mnuDDE", 0));
  EXPECT_FALSE(Targets::Dde().Online);
  EXPECT_FALSE(MainMenus::IsChecked("mnuDDE", 0));
  EXPECT_EQ(Yellow(picture(), alphaScreen), 0);
  ASSERT_TRUE(StartedProgram::ClickMenu("MVesselMain", "mnuDDE", 0));
  EXPECT_TRUE(Targets::Dde().Online);
  EXPECT_TRUE(MainMenus::IsChecked("mnuDDE", 0));

  // "Options...": target 1 active, with labels; the console shows it.
  Prompter().QueueForm([](QDialog* d) {
    auto* form = dynamic_cast<Targets::FrmCommDDE*>(d);
    if (!form) return 0;
    form->TxtActiveTarget()->setText("1");
    form->ChkDDELabels()->setChecked(true);
    form->CmdOK()->click();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MVesselMain", "mnuDDE", 4));
  EXPECT_EQ(Targets::Dde().ActiveDde, 0);
  EXPECT_TRUE(Targets::Dde().Labels);
  ChartDisplay::RedrawChartView();
  // Each value read beside its caption, as the user reads the panel: ALPHA
  // was fed at 12 knots on 270.
  std::map<std::string, std::string> beside;
  for (int i = 0; i < 5; ++i) {
    const QLabel* value = Console::ValueLabel(6, i);
    beside[CaptionBeside(value)] = Platform::Text::ToCp1252(value->text());
  }
  EXPECT_EQ(beside["Name"], "ALPHA");
  EXPECT_EQ(beside["Speed"], "12.0");
  EXPECT_EQ(beside["Course"], "270.0");

  // "Find Target...": BRAVO chosen, zoom to chart offered there.
  std::vector<std::string> entries;
  std::string offered;
  Prompter().QueueForm([&entries](QDialog* d) {
    auto* form = dynamic_cast<Targets::FrmFindTarget*>(d);
    if (!form) return 0;
    for (int i = 0; i < form->LstTargets()->count(); ++i)
      entries.push_back(form->LstTargets()->item(i)->text().toStdString());
    form->LstTargets()->setCurrentRow(1);
    form->CmdOK()->click();
    return 0;
  });
  Prompter().QueueForm([&offered](QDialog* d) {
    offered = d->objectName().toStdString();
    // The chart list's headings and cells whole ("Number" was cut to "Numbe").
    EXPECT_EQ(StartedProgram::ClippedOrOverlapping(d), "");
    if (auto* cancel = d->findChild<QPushButton*>("ComCancel")) cancel->click();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MVesselMain", "mnuDDE", 2));
  EXPECT_EQ(entries, (std::vector<std::string>{"ALPHA", "BRAVO"}));
  EXPECT_EQ(offered, "FrmZoomToChart");

  // The complete chart printed with the DDE box ticked: the boxed names are
  // on the page as pdftotext reads it.
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  const std::string page = StartedProgram::PrintCompleteChartText(Prompter(), Home() / "chart.pdf", "DDEObjects");
  EXPECT_NE(page.find("ALPHA"), std::string::npos) << page;
  EXPECT_NE(page.find("BRAVO"), std::string::npos);
}

// The console's Active Waypoint panel at its widest values, at the font the
// program runs with: each value whole in its label and the label within its
// panel ("1512.848  NM R" was cut before).
TEST_F(DdeStartup, TheWaypointPanelShowsItsWidestValuesWhole) {
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), MakeDir("user")));
  struct Widest {
    int index;
    std::string text;
  };
  const Widest widest[] = {
      {3, Vessel::BearingLabelText(359.9, -1)},   {4, Vessel::RangeLabelText(10800, -1)},
      {4, Vessel::RangeLabelText(1512.848, 0)},   {9, Vessel::RangeLabelText(10800, 0)},
  };
  for (const Widest& w : widest) {
    SCOPED_TRACE(w.text);
    QLabel* label = Console::ValueLabel(3, w.index);
    ASSERT_NE(label, nullptr);
    label->setText(Platform::Text::FromCp1252(w.text));
    EXPECT_LE(label->sizeHint().width(), label->width());
    EXPECT_LE(label->geometry().right(), label->parentWidget()->contentsRect().right());
  }
  StartedProgram::SaveShot(Console::FrameConsole(3), "console_active_waypoint");
}

// The vessel panel's position at three-digit longitudes, with the mark that
// says it is not in the datum asked for: the " *" shows whole.
TEST_F(DdeStartup, TheVesselPanelShowsItsWidestPositionsWhole) {
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), MakeDir("user")));
  PositionRecord where;
  where.wgs84 = {-(179 * 3600 + 59.999 * 60), -(89 * 3600 + 59.999 * 60)};
  where.chartDatum = where.wgs84;
  std::string latitude, longitude;
  GenFuncs::FormatLatLong(latitude, longitude, where, 1, 0);
  ASSERT_TRUE(longitude.size() > 2 && longitude.substr(longitude.size() - 2) == " *") << longitude;
  const std::pair<int, std::string> widest[] = {{0, latitude}, {1, longitude}};
  for (const auto& [index, text] : widest) {
    SCOPED_TRACE(text);
    QLabel* label = Console::ValueLabel(1, index);
    ASSERT_NE(label, nullptr);
    label->setText(Platform::Text::FromCp1252(text));
    EXPECT_LE(label->sizeHint().width(), label->width());
    EXPECT_LE(label->geometry().right(), label->parentWidget()->contentsRect().right());
  }
}

}  // namespace

namespace {

// What a data source sends past the globe's edges or beyond any vessel's
// speed and course: refused ("NOT PROCESSED"), the active target's panel as
// it was; the values at the edges are taken.
TEST_F(DdeStartup, FieldsOffTheGlobeOrAbsurdAreNotProcessedAndThePanelKeepsItsValues) {
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), MakeDir("user")));
  Prompter().Clear();
  ASSERT_EQ(Feed({"EXECUTE BEGINTRANS", "EXECUTE POSITION,6,54.8,4.6,12,270,TUG,0"}),
            (std::vector<std::string>{"PROCESSED", "PROCESSED"}));
  Targets::Dde().ActiveDde = 5;
  const auto panel = [] {
    ChartDisplay::RedrawChartView();
    QApplication::processEvents();
    std::map<std::string, std::string> beside;
    for (int i = 0; i < 5; ++i) {
      const QLabel* value = Console::ValueLabel(6, i);
      beside[CaptionBeside(value)] = Platform::Text::ToCp1252(value->text());
    }
    return beside;
  };
  struct Row {
    const char* fields;  // after "EXECUTE POSITION,6,"
    bool taken;
  } rows[] = {
      {"90,180,1000,360,EDGE,0", true},     {"-90,-180,0,0,EDGE,0", true},     {"95,500,5,90,OFFGLOBE,0", false},
      {"-90.5,4.6,5,90,SOUTH,0", false},    {"-90,-180.01,5,90,WEST,0", false}, {"1e300,-1e300,1e308,1e308,HUGE,0", false},
      {"-90,-180,-1,90,BACK,0", false},     {"-90,-180,1001,90,FAST,0", false}, {"-90,-180,0,361,ROUND,0", false},
  };
  std::map<std::string, std::string> before = panel();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fields);
    EXPECT_EQ(Feed({std::string("EXECUTE POSITION,6,") + r.fields}),
              std::vector<std::string>{r.taken ? "PROCESSED" : "NOT PROCESSED"});
    const std::map<std::string, std::string> after = panel();
    if (!r.taken) {
      EXPECT_EQ(after, before);
    } else {
      EXPECT_NE(after, before);
      EXPECT_EQ(after.at("Name"), "EDGE");
    }
    before = after;
  }
  // The last taken: 90°S 180°W at 0 knots on 0.
  EXPECT_EQ(before.at("Speed"), "0.0");
  EXPECT_EQ(before.at("Course"), "0.0");
  EXPECT_EQ(Targets::Dde().Targets[5].Position.wgs84.lat, -90 * 3600.0);
}

}  // namespace
