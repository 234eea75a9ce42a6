// The chart library in the started program: the modules installed as main()
// installs them and the start-up on the demo chart folder, whose Dat folder
// lists chart 4000 as installed. The start-up's chart choice for a position,
// the publication date written at start-up and shown in "Chart &Details",
// and zoom to chart over the whole catalogue all go through the real lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <cstdio>
#include <filesystem>

#include "platform/fs.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_info.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/chartlibrary/pub_date.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

class ChartLibraryStartup : public TestSupport::TestEnv {
 protected:
  void TearDown() override {
    QuorvelMain::Reset();
    MainLoop::Reset();
    ChartSet::Reset();
    PubDate::Reset();
    Zooming::Reset();
    Chart::Reset();
    Registry::Reset();
    Globals::Reset();
    QLocale::setDefault(QLocale::c());
    TestEnv::TearDown();
  }
  // Starts at a position inside the demo chart (with or without its list of
  // installed charts).
  void Start(bool withChartsDat) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    charts = MakeDir("charts");
    ChartKit::WriteDemo(charts.string());
    if (!withChartsDat) fs::remove(charts / "Dat" / "charts.dat");
    StartedProgram::WriteDemoChartSettings(charts, MakeDir("user"));
    StartedProgram::InstallAndAcceptDisclaimer(Prompter());
    char line[96];
    std::snprintf(line, sizeof line, "NOSPLASH LAT=%.4f LON=%.4f ROUTE=\"none\"", kLat, kLon);
    ASSERT_TRUE(QuorvelMain::Main(line));
    QApplication::processEvents();
    MainLoop::EnableTimer(false);
  }
  static constexpr double kLat = 54 + 50.0 / 60, kLon = 4 + 40.0 / 60;  // the demo chart's centre
  fs::path charts;
};

TEST_F(ChartLibraryStartup, WithoutTheInstalledListNoChartIsChosen) {
  Start(false);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Chart::IsNoChart());
}

TEST_F(ChartLibraryStartup, TheStartedProgramFindsItsChartsThroughTheLists) {
  Start(true);
  if (HasFatalFailure()) return;
  // The start-up's choice for the position found chart 4000 in charts.dat.
  ASSERT_FALSE(Chart::IsNoChart());
  EXPECT_EQ(Chart::GetChartNumber(), "4000");
  ASSERT_EQ(ChartSet::S().ChartSetList.size(), 1U);
  EXPECT_EQ(ChartSet::S().ChartSetList[0].chartNumber, "4000    ");

  // The publication date read at start-up (no PubDate.dat: written from
  // setting 60's "0"), shown in the chart details.
  EXPECT_EQ(Platform::Fs::ReadAll(charts / "Dat" / "PubDate.dat"), "#1899-12-30#\r\n");
  Prompter().Clear();
  std::string pubDate;
  Prompter().QueueForm([&](QDialog* dialog) {
    if (auto* label = dialog->findChild<QLabel*>("LabPubDate")) pubDate = label->text().toStdString();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MViewMain", "MView", 0));
  EXPECT_EQ(pubDate, "Not available");

  // Zoom to chart with "Whole Catalogue": the question, Yes, and the list
  // built from the catalogue holds the demo chart.
  Prompter().Clear();
  std::vector<std::string> rows;
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* form = static_cast<Zooming::FrmZoomToChart*>(dialog);
    form->ComboList()->setCurrentIndex(1);
    emit form->ComboList()->activated(1);
    const Common::cListBox& grid = Zooming::S().grid;
    for (int r = 1; r <= grid.Rows(); ++r) rows.push_back(grid.Item(1, r) + "|" + grid.Item(3, r));
    form->ComCancel()->click();
    return 0;
  });
  Prompter().QueueMsgBox(Mb::Yes);
  PositionRecord where;
  where.wgs84 = GeoPosition{kLon * 3600, kLat * 3600};
  Zooming::ZoomToChart(where);
  ASSERT_GE(Prompter().Records().size(), 2U);
  EXPECT_EQ(Prompter().Records()[1].text,
            "Creating a list of all the charts in the catalogue may take a little time.\r\nDo you wish to continue");
  EXPECT_EQ(rows, std::vector<std::string>{"4000    |1:60000"});
  EXPECT_TRUE(fs::exists(charts / "Dat" / "chartcat.dat"));
}

}  // namespace
