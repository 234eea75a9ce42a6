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
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
#include "velkar/passage/typed_moment.h"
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

// A best-departure table calculated in the window, then a double click on
// one of its rows (not the best) with the mouse as the user gives it (press,
// release, double click, release at the row): the passage is planned from
// that trial's own departure, whatever the locale writes in the grid, and the
// window shows that plan as if the departure had been typed in: tab General,
// the row's departure in Dep Time and Dep Date, Calc Best Departure Time
// unticked, Set Departure Date & Time chosen; a second Calc plans the same.
TEST_F(RoutePassageStartup, DoubleClickOnABestDepartureRowPlansThatTrialsDeparture) {
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedKingdom),
                                QLocale(QLocale::German, QLocale::Germany)}) {
    SCOPED_TRACE(locale.name().toStdString());
    QLocale::setDefault(locale);
    StartedProgram::ResetModules();
    Routes::Reset();
    PassagePlanning::Reset();
    ASSERT_TRUE(StartOnChannel());
    Prompter().Clear();
    int16_t stateAfter = 0, stateAgain = 0;
    double trial = 0, best = 0, arrival = 0, departureAgain = 0, arrivalAgain = 0;
    std::string cell, startTime, startDate, timeCaption, dateCaption, tabCaption;
    int tab = -1;
    bool bestTicked = true, setDeparture = false, startEnabled = false;
    Prompter().QueueForm([&](QDialog* d) {
      auto* speed = d->findChild<QLineEdit*>("TxtSetSpeed");
      auto* calc = d->findChild<QPushButton*>("CommCalcRoute");
      auto* bestDeparture = d->findChild<QCheckBox*>("ChkBestDepTime");
      auto* grid = d->findChild<QWidget*>("PicPassage");
      auto* scroll = d->findChild<QScrollBar*>("VscrollPassage");
      auto* tabs = d->findChild<QTabWidget*>("SSTab1");
      auto* basis = d->findChild<QRadioButton*>("OptCalcBasis1");
      auto* time = d->findChild<QLineEdit*>("TxtStartTime");
      auto* date = d->findChild<QLineEdit*>("TxtStartDate");
      auto* timeLabel = d->findChild<QLabel*>("LabStartTime");
      auto* dateLabel = d->findChild<QLabel*>("LabStartDate");
      const bool found = speed && calc && bestDeparture && grid && scroll && tabs && basis && time && date &&
                         timeLabel && dateLabel;
      EXPECT_TRUE(found);
      if (!found) return 0;
      speed->setText("4");
      bestDeparture->click();
      calc->click();
      EXPECT_EQ(PassagePlanning::GetPassagePlanState(), PassagePlanning::kBestDepartureTable);
      EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Passage Planning");
      QApplication::processEvents();
      const PassagePlanning::PlanResults& r = PassagePlanning::Results();
      // A row on show below the heading that is not the best.
      const int top = scroll->value();
      const int row = r.BestDepartureIndex == top + 1 ? top + 2 : top + 1;
      trial = r.TrialDepartures.at(static_cast<std::size_t>(row));
      best = r.TrialDepartures.at(static_cast<std::size_t>(r.BestDepartureIndex));
      // Every column as wide as its title and its widest cell in the grid's font.
      const Common::cListBox& list = Routes::W().passageList;
      const QFontMetrics metrics(grid->font());
      for (int c = 1; c <= list.Cols(); ++c)
        for (int k = 0; k <= list.Rows(); ++k) {
          const std::string& text = k == 0 ? list.ColumnTitle(c) : list.Item(c, k);
          EXPECT_GE(list.ColumnWidth(c), metrics.horizontalAdvance(QString::fromLatin1(text.c_str())) + 8)
              << c << " " << text;
        }
      cell = list.Item(1, row);
      // The events a window system gives for a double click at the row, in
      // Qt's order (press, release, press, double click, release), queued at
      // the form's window as they arrive: the later ones wait in the queue
      // while the first are handled, and are handled when the planner lets
      // events run (the chart redraw does) before it is done.
      d->show();
      QApplication::processEvents();
      const QPointF at(30, (row - top + 1) * Common::cListBox::RowHeight + Common::cListBox::RowHeight / 2);
      const QPointF inWindow = grid->mapTo(d, at);
      for (const auto& [type, buttons] : std::vector<std::pair<QEvent::Type, Qt::MouseButtons>>{
               {QEvent::MouseButtonPress, Qt::LeftButton},
               {QEvent::MouseButtonRelease, Qt::NoButton},
               {QEvent::MouseButtonPress, Qt::LeftButton},
               {QEvent::MouseButtonDblClick, Qt::LeftButton},
               {QEvent::MouseButtonRelease, Qt::NoButton}})
        QCoreApplication::postEvent(d->windowHandle(), new QMouseEvent(type, inWindow, d->mapToGlobal(inWindow),
                                                                       Qt::LeftButton, buttons, Qt::NoModifier));
      QApplication::processEvents();
      stateAfter = PassagePlanning::GetPassagePlanState();
      arrival = PassagePlanning::Results().Legs.back().Arrival;
      tab = tabs->currentIndex();
      tabCaption = tabs->tabText(tab).toStdString();
      bestTicked = bestDeparture->isChecked();
      setDeparture = basis->isChecked();
      startEnabled = time->isEnabled() && date->isEnabled();
      startTime = time->text().toStdString();
      startDate = date->text().toStdString();
      timeCaption = timeLabel->text().toStdString();
      dateCaption = dateLabel->text().toStdString();
      calc->click();
      stateAgain = PassagePlanning::GetPassagePlanState();
      departureAgain = PassagePlanning::Results().PassageDeparture;
      arrivalAgain = PassagePlanning::Results().Legs.back().Arrival;
      d->close();
      return 0;
    });
    StartedProgram::ChoosePopupItem("&Properties");
    StartedProgram::ClickPicture(QuorvelMain::S().MainWindow->PicMain(), OnLeg(2), true);
    QLocale::setDefault(QLocale::c());
    EXPECT_FALSE(cell.empty());
    EXPECT_EQ(stateAfter, PassagePlanning::kPassagePlan) << cell;
    EXPECT_NE(trial, best);
    EXPECT_EQ(PassagePlanning::Results().Legs.at(1).Departure, trial);
    // The window shows the departure it planned from.
    EXPECT_EQ(tab, 0);
    EXPECT_EQ(tabCaption, "General");
    EXPECT_FALSE(bestTicked);
    EXPECT_TRUE(setDeparture);
    EXPECT_TRUE(startEnabled);
    // The boxes read back (in the locale they were written in) as the
    // trial's departure to the minute.
    QLocale::setDefault(locale);
    const std::optional<double> typed = TideStream::ReadTypedMoment(startDate, startTime);
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(typed.has_value()) << startDate << " " << startTime;
    EXPECT_NEAR(*typed, trial, 1.0 / 1440) << startDate << " " << startTime;
    EXPECT_EQ(timeCaption, "Dep Time");
    EXPECT_EQ(dateCaption, "Dep Date");
    // A second Calc plans the same passage.
    EXPECT_EQ(stateAgain, PassagePlanning::kPassagePlan);
    EXPECT_EQ(departureAgain, trial);
    EXPECT_EQ(arrivalAgain, arrival);
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") ADD_FAILURE() << r.title << ": " << r.text;
  }
}

// A word of pdftotext -bbox, in points.
struct Word {
  double xMin, yMin, xMax, yMax;
  QString text;
};
std::vector<Word> Words(const fs::path& pdf, int onPage) {
  QProcess tool;
  tool.start("pdftotext", {"-bbox", QString::fromStdString(pdf.string()), "-"});
  tool.waitForFinished(30000);
  const QString boxes = QString::fromUtf8(tool.readAllStandardOutput());
  std::vector<Word> out;
  int page = 0;
  static const QRegularExpression re(QStringLiteral(
      "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto it = re.globalMatch(boxes); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      ++page;
      continue;
    }
    if (page != onPage) continue;
    out.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                   m.captured(4).toDouble(), m.captured(5)});
  }
  return out;
}

// The plan printout in the locale's own time and long date forms: every word
// of the summary and of the leg rows lies between its cell's rules. The rules
// stand at the plan layout's column widths (108ths of the page from the margin
// of 3); the scale and origin come from two centred headings of the leg table.
TEST_F(RoutePassageStartup, ThePlanPrintoutKeepsEveryWordInsideItsCell) {
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
    SCOPED_TRACE(locale.name().toStdString());
    QLocale::setDefault(locale);
    StartedProgram::ResetModules();
    Routes::Reset();
    PassagePlanning::Reset();
    ASSERT_TRUE(StartOnChannel());
    Prompter().Clear();
    Prompter().QueueForm([&](QDialog* d) {
      auto* speed = d->findChild<QLineEdit*>("TxtSetSpeed");
      auto* calc = d->findChild<QPushButton*>("CommCalcRoute");
      auto* print = d->findChild<QPushButton*>("CommPrintPassage");
      EXPECT_TRUE(speed && calc && print);
      if (!speed || !calc || !print) return 0;
      speed->setText("4");
      calc->click();
      PrintFromWindow(print, "passage_plan_" + locale.name().toStdString());
      d->close();
      return 0;
    });
    StartedProgram::ChoosePopupItem("&Properties");
    StartedProgram::ClickPicture(QuorvelMain::S().MainWindow->PicMain(), OnLeg(2), true);
    // The three legs' blocks fit the first page.
    const std::vector<Word> words = Words(Home() / ("passage_plan_" + locale.name().toStdString() + ".pdf"), 1);
    QLocale::setDefault(QLocale::c());
    ASSERT_FALSE(words.empty());

    // Units from the centres of "Bearing" (cell 3 to 11) and "Arrival" (74 to 93).
    const Word* bearing = nullptr;
    const Word* arrival = nullptr;
    for (const Word& w : words)
      if (!bearing && w.text == "Bearing") bearing = &w;
    ASSERT_TRUE(bearing);
    for (const Word& w : words)
      if (!arrival && w.text == "Arrival" && std::abs(w.yMin - bearing->yMin) < 1) arrival = &w;
    ASSERT_TRUE(bearing && arrival);
    const double u = ((arrival->xMin + arrival->xMax) / 2 - (bearing->xMin + bearing->xMax) / 2) / (83.5 - 7);
    const double origin = (bearing->xMin + bearing->xMax) / 2 - 7 * u;
    const std::vector<double> legRules = {3, 11, 19, 29, 37, 47, 55, 74, 93};
    const std::vector<double> summaryRules = {3, 21, 46};
    // Summary rows: above the first "Leg"; leg rows: below a "Bearing" heading
    // and above the next "Leg".
    double firstLeg = 1e9, routeName = 1e9;
    for (const Word& w : words) {
      if (w.text == "Leg") firstLeg = std::min(firstLeg, w.yMin);
      if (w.text == "Route") routeName = std::min(routeName, w.yMin);
    }
    std::vector<double> bearingTops, legTops;
    for (const Word& w : words) {
      if (w.text == "Bearing") bearingTops.push_back(w.yMax);
      if (w.text == "Leg") legTops.push_back(w.yMin);
    }
    int checked = 0;
    for (const Word& w : words) {
      const std::vector<double>* rules = nullptr;
      if (w.yMin >= routeName - 0.5 && w.yMax < firstLeg) rules = &summaryRules;
      for (double top : bearingTops) {
        double next = 1e9;
        for (double l : legTops)
          if (l > top) next = std::min(next, l);
        if (w.yMin > top && w.yMax < next) rules = &legRules;
      }
      if (!rules) continue;
      ++checked;
      for (double rule : *rules) {
        const double x = origin + rule * u;
        EXPECT_FALSE(w.xMin < x - 0.5 && w.xMax > x + 0.5)
            << w.text.toStdString() << " [" << w.xMin << ", " << w.xMax << "] crosses the rule at " << x;
      }
    }
    EXPECT_GT(checked, 40);
  }
}

}  // namespace
