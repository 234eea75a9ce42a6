// Zoom to chart: the charts at a position listed by scale with the last
// opened chart pre-selected, the filter entries and their setting, the
// declined whole-catalogue list, opening the chosen chart at the position,
// and centring the open chart on a position that one of its plans holds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>

#include "../foundation_ui/ui_test_env.h"
#include "chart_commands_env.h"
#include "velkar/foundation/ui/picture_box.h"

namespace {

using Zooming::FrmZoomToChart;

// The grid lives in the shared Zooming state and is bound to the open dialog, so the tests read it
// inside the dialog's callback and keep copies for the checks afterwards.
class ZoomToChartTest : public ChartCommandsEnv {
 protected:
  // The grid's rows as "number|scale".
  static std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    const Common::cListBox& g = Zooming::S().grid;
    // Rows count from 1. The number in column 1 is padded and gets trimmed; column 3 is the scale
    // as displayed.
    for (int r = 1; r <= g.Rows(); ++r) rows.push_back(ChartFields::Trim(g.Item(1, r)) + "|" + g.Item(3, r));
    return rows;
  }
  // The next dialog gets `action`, then the named button is pressed.
  void OnDialog(const std::function<void(FrmZoomToChart&)>& action, const std::string& button) {
    // Both arguments are copied because the callback runs after this function has returned.
    // Whatever `action` itself captures by reference must live until ZoomToChart is done.
    Prompter().QueueForm([action, button](QDialog* d) {
      auto* form = dynamic_cast<FrmZoomToChart*>(d);
      EXPECT_NE(form, nullptr);
      if (!form) return 0;
      action(*form);
      // Buttons are found by object name; an empty name presses none and just ends the dialog with
      // 0.
      if (!button.empty()) form->findChild<QPushButton*>(QString::fromStdString(button))->click();
      return 0;
    });
  }
};

TEST_F(ZoomToChartTest, ListsByScaleAndOpensTheChosenChartAtThePosition) {
  // 4400 is in the catalogue but not installed; 4000 has no scale.
  WriteCharts({{"4100", 50000}, {"4200", 10000}, {"4300", 0}, {"4000", 0}, {"4400", 75000}});
  installed.erase("4400");
  // Stored with padding to eight characters, the form in which it is also read back below.
  Registry::WriteSetting(Registry::Setting::LastChartNumber, "4200    ");

  PositionRecord where;
  where.wgs84 = Centre();
  std::vector<std::string> shown;
  int selected = -1;
  std::string filter;
  OnDialog(
      [&](FrmZoomToChart& form) {
        shown = Rows();
        selected = Zooming::S().grid.Selected();
        filter = form.ComboList()->currentText().toStdString();
        EXPECT_EQ(form.ComboList()->count(), 2);
        EXPECT_EQ(form.ComboList()->itemText(1).toStdString(), "Whole Catalogue");
        UiTest::SaveRendered(&form, "zoom_to_chart");
      },
      "ComOpen");
  Zooming::ZoomToChart(where);

  // Charts without a scale show SoP and do not group together: 4000 comes first and 4300 last,
  // around 50000 and 10000. 4400 is missing because it is not installed.
  EXPECT_EQ(shown, (std::vector<std::string>{"4000|SoP", "4100|1:50000", "4200|1:10000", "4300|SoP"}));
  EXPECT_EQ(selected, 3) << "the last opened chart, followed through the sort";
  EXPECT_EQ(filter, "Installed Charts");
  // The dialog is the last record, so opening the chart gave no message after it.
  EXPECT_EQ(Prompter().Records().back().text, "FrmZoomToChart");
  ASSERT_FALSE(Chart::IsNoChart());
  EXPECT_EQ(Chart::GetChartNumber(), "4200");
  // Guards the access to the first and the last two entries below.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front(), "mouse 1");
  // The chart is placed before it is shown at the position. The figures are arc seconds: -3600 is
  // -1 degree and 180000 is 50 degrees.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"place 4200", "show 4200 at -3600,180000"}));
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::ChartManList), "Installed Charts");
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::LastChartNumber), "4200    ");

  // Again: the grid is bound to the new dialog, the last chart is pre-selected.
  OnDialog([&](FrmZoomToChart&) { selected = Zooming::S().grid.Selected(); shown = Rows(); }, "ComCancel");
  Zooming::ZoomToChart(where);
  // Four rows again, not eight: the second dialog fills the grid afresh instead of adding to it.
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(selected, 3);
  EXPECT_EQ(Chart::GetChartNumber(), "4200");
}

TEST_F(ZoomToChartTest, WithoutTheLastChartTheFirstRowIsSelectedAndScrolledTo) {
  std::vector<std::pair<std::string, int>> charts;
  // Scale and number rise together, from 4100 at 1:10000 to 4230 at 1:23000, so the sorted list
  // runs in reverse number order.
  for (int i = 0; i < 14; ++i) charts.emplace_back(std::to_string(4100 + i * 10), 10000 + i * 1000);
  WriteCharts(charts);
  // 4230 has the largest scale number, so following it through the sort leads to row 1 and no
  // scrolling is needed.
  Registry::WriteSetting(Registry::Setting::LastChartNumber, "4230    ");
  PositionRecord where;
  where.wgs84 = Centre();
  int selected = -1, top = -1, first = -1;
  OnDialog(
      [&](FrmZoomToChart& form) {
        selected = Zooming::S().grid.Selected();
        top = form.VScroll1()->value();
        first = std::stoi(Zooming::S().grid.Item(1, 1));
        UiTest::SaveRendered(&form, "zoom_to_chart_scrolled");
      },
      "ComCancel");
  Zooming::ZoomToChart(where);
  EXPECT_EQ(first, 4230) << "the largest scale number first";
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(top, 1);

  // The last chart far down the list is scrolled into view.
  Registry::WriteSetting(Registry::Setting::LastChartNumber, "4100    ");
  int visible = 0;
  OnDialog(
      [&](FrmZoomToChart& form) {
        selected = Zooming::S().grid.Selected();
        top = form.VScroll1()->value();
        visible = Common::cListBox::VisibleRows(form.PicZoomToChart()->ScaleHeight());
      },
      "ComCancel");
  Zooming::ZoomToChart(where);
  // 4100 has the smallest scale number and so ends up in the last of the 14 rows.
  EXPECT_EQ(selected, 14);
  // The next check means something only if the list is longer than the picture, so that it really
  // has to scroll.
  ASSERT_GT(visible, 2);
  ASSERT_LT(visible, 14);
  // With 10 visible rows, for example, the top row would be 14 - 10 + 1 = 5, showing rows 5 to 14.
  EXPECT_EQ(top, 14 - visible + 1) << "the last row shown at the bottom";
  EXPECT_TRUE(Chart::IsNoChart()) << "Cancel opens nothing";
}

TEST_F(ZoomToChartTest, DeclinedWholeCatalogueKeepsTheRowsAddedSoFar) {
  WriteCharts({{"4100", 50000}, {"4200", 10000}, {"4300", 20000}});
  // Nothing is installed, so the dialog opens with an empty list and the rows seen later come from
  // the whole catalogue alone.
  installed.clear();
  declineWholeAfter = 1;
  PositionRecord where;
  where.wgs84 = Centre();
  std::vector<std::string> installedRows, wholeRows;
  OnDialog(
      [&](FrmZoomToChart& form) {
        installedRows = Rows();
        form.ComboList()->setCurrentIndex(1);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test sends it itself.
        emit form.ComboList()->activated(1);
        wholeRows = Rows();
      },
      "ComOpen");
  Zooming::ZoomToChart(where);
  EXPECT_TRUE(installedRows.empty());
  ASSERT_EQ(wholeRows.size(), 1u) << "the first chart, then the user declined";
  // The expected number is taken from the row itself, so the test does not depend on which chart
  // the catalogue gives first.
  EXPECT_EQ(Chart::GetChartNumber(), ChartFields::Trim(wholeRows[0].substr(0, 4)));
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::ChartManList), "Whole Catalogue");
  // Each entry ends with its filter, 4 for the whole catalogue. Two such requests are the accepted
  // chart and the declined one; the third chart is never reached.
  EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [](const std::string& a) { return a.back() == '4'; }), 2)
      << "no chart is asked for after the user declined";
}

// A stored caption that names neither entry chooses the installed charts, as
// the chart manager does (no entry chosen would list nothing).
TEST_F(ZoomToChartTest, UnknownFilterSettingChoosesTheInstalledCharts) {
  WriteCharts({{"4100", 50000}});
  Registry::WriteSetting(Registry::Setting::ChartManList, "Charts of last week");
  PositionRecord where;
  where.wgs84 = Centre();
  int entry = -1;
  std::vector<std::string> rows;
  OnDialog([&](FrmZoomToChart& form) { entry = form.ComboList()->currentIndex(), rows = Rows(); }, "ComCancel");
  Zooming::ZoomToChart(where);
  EXPECT_EQ(entry, 0);
  EXPECT_EQ(rows, std::vector<std::string>{"4100|1:50000"});
  // One request with filter 1 shows that the list was filled once, for installed charts only.
  EXPECT_EQ(asked, std::vector<std::string>{"4100     1"});
  // The unknown caption is replaced in the settings even though the dialog was cancelled.
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::ChartManList), "Installed Charts");
}

TEST_F(ZoomToChartTest, CentresOnTheHighestPlanHoldingThePosition) {
  const ChartKit::ChartDescription c = ThreePlanChart("4000");
  const ChartKit::WrittenChart w = Write(c);
  ChartKit::WriteCatalogue({{c, w}}, Root());
  Chart::NewChart("4000");
  ASSERT_FALSE(Chart::IsNoChart());
  // Opening the chart may have recorded calls of its own; only those from centring are compared.
  calls.clear();

  // Positions are chosen as pixels on the main plan and turned into latitude and longitude, so it
  // is known which plans hold them.
  const ChartKit::Projection& p = c.plans[0].zones[0].projection;
  auto record = [&](QPointF pixel) {
    const ChartKit::LatLon at = p.ToLatLon(pixel);
    PositionRecord r;
    // Degrees become arc seconds, longitude first.
    r.chartDatum = GeoPosition{at.lon * 3600.0, at.lat * 3600.0};
    r.wgs84 = r.chartDatum;
    // Each plan has its own pixel pair, so the recorded centre tells which plan was used: 30,31
    // stands for plan 2.
    r.pixels = {{10, 11}, {20, 21}, {30, 31}};
    return r;
  };
  Zooming::CentreOnPosition(record(QPointF(400, 300)));  // plans 0 and 2
  EXPECT_EQ(calls, (std::vector<std::string>{"centre 30,31"}));
  // A position on the open chart is centred at once, without the dialog.
  EXPECT_TRUE(Prompter().Records().empty());

  calls.clear();
  Zooming::CentreOnPosition(record(QPointF(100, 100)));  // plans 0 and 1
  // Plan 1 wins over plan 0, which holds the position as well.
  EXPECT_EQ(calls, (std::vector<std::string>{"centre 20,21"}));

  // Far outside the chart: the dialog with the charts there (none).
  calls.clear();
  // Longitude 10 and latitude -20 degrees, with no pixels set, as no plan holds this position.
  PositionRecord away;
  away.wgs84 = away.chartDatum = GeoPosition{10 * 3600.0, -20 * 3600.0};
  Prompter().QueueForm([](QDialog*) { return 0; });
  Zooming::CentreOnPosition(away);
  EXPECT_EQ(Prompter().Last().text, "FrmZoomToChart");
  // The grid is empty because no chart covers the position; the dialog is shown all the same.
  EXPECT_EQ(Zooming::S().grid.Rows(), 0);
  // No centre entry: the open chart stays where it was.
  EXPECT_EQ(calls, (std::vector<std::string>{"mouse 1"}));
}

}  // namespace
