// The chart view on real kit charts: pixel zoom limits, centring with its
// clamps and scroll ranges, switching rasters, edge scrolling, the plans
// list and a raster the engine cannot load.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QListWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/prompter.h"
#include "velkar/foundation/ui/frm_list.h"
#include "view_env.h"

namespace {

using ChartViewTest = ChartViewEnv;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ChartViewTest, PixelZoomStaysWithin32And512) {
  OpenPlain(1024, 768);
  Chart::CentreHiResChart({512, 384});
  ASSERT_FALSE(Chart::IsLoResChart());
  for (int16_t expected : {256, 512}) {
    const int before = redraws;
    Chart::PixelZoomIn();
    EXPECT_EQ(Chart::GetPixelSize(), expected);
    EXPECT_EQ(redraws, before + 1);
  }
  int before = redraws;
  Chart::PixelZoomIn();  // at 512: nothing happens, not even a redraw
  EXPECT_EQ(Chart::GetPixelSize(), 512);
  EXPECT_EQ(redraws, before);
  EXPECT_EQ(Chart::S().chartWidth, 1024 * 4);
  for (int16_t expected : {256, 128, 64, 32}) {
    Chart::PixelZoomOut();
    EXPECT_EQ(Chart::GetPixelSize(), expected);
  }
  EXPECT_EQ(Chart::S().chartWidth, 1024 / 4);
  before = redraws;
  Chart::PixelZoomOut();
  EXPECT_EQ(Chart::GetPixelSize(), 32);
  EXPECT_EQ(redraws, before);
  // Banners: zoomed views warn of the pixel zoom, 128 on the full raster clears both.
  warnings.clear();
  Chart::PixelZoomIn();
  Chart::PixelZoomIn();
  EXPECT_EQ(warnings, (std::vector<int16_t>{-2, 4, -4, -2}));
}

TEST_F(ChartViewTest, ZoomOutRoundsOddCentresHalvesToEven) {
  SetPictureSize(4, 4);  // the clamp keeps nothing from these centres
  OpenPlain(1024, 768);
  Chart::CentreHiResChart({0, 0});
  Chart::PixelZoomIn();
  Chart::CentreChartAt(5, 7, 1);
  ASSERT_EQ(Centre().x, 5);
  Chart::PixelZoomOut();
  EXPECT_EQ(Centre().x, 2);
  EXPECT_EQ(Centre().y, 4);
  Chart::PixelZoomIn();
  EXPECT_EQ(Centre().x, 4);
  EXPECT_EQ(Centre().y, 8);
}

TEST_F(ChartViewTest, ClampsCentreAndSetsScrollRanges) {
  OpenPlain(2048, 1536);
  // The overview (512 x 384) is wider than the 400 x 300 picture.
  ASSERT_EQ(Chart::S().chartWidth, 512);
  ASSERT_EQ(Chart::S().chartHeight, 384);

  struct Case {
    ChartPixelPoint full;     // asked for, full resolution
    ChartPixelPoint centre;   // display centre after the clamp
    int32_t scrollH, scrollV;
  };
  // Picture 400 x 300 on the full raster 2048 x 1536: centres run from
  // (200, 150) to round(2048 - 200.5), round(1536 - 150.5) halves to even;
  // the scroll maximum is 2048 - 401 and 1536 - 301.
  const std::vector<Case> cases = {
      {{0, 0}, {200, 150}, 0, 0},
      {{1000, 700}, {1000, 700}, 800, 550},
      {{2047, 1535}, {1848, 1386}, 1647, 1235},
      {{-50, 5000}, {200, 1386}, 0, 1235},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.full.x) + "," + std::to_string(k.full.y));
    Chart::CentreHiResChart(k.full);
    EXPECT_FALSE(Chart::IsLoResChart());
    EXPECT_EQ(Centre().x, k.centre.x);
    EXPECT_EQ(Centre().y, k.centre.y);
    EXPECT_EQ(scrollH, k.scrollH);
    EXPECT_EQ(scrollV, k.scrollV);
    ASSERT_FALSE(ranges.empty());
    EXPECT_EQ(ranges.back().horizontalMax, 1647);
    EXPECT_EQ(ranges.back().verticalMax, 1235);
    EXPECT_EQ(ranges.back().horizontalLarge, 267);  // 400 / 3 x 2
    EXPECT_EQ(ranges.back().horizontalSmall, 12);   // 12.5 to even
    EXPECT_EQ(ranges.back().verticalLarge, 200);
    EXPECT_EQ(ranges.back().verticalSmall, 9);
    EXPECT_TRUE(scrollBarsEnabled);
    EXPECT_TRUE(Chart::IsChartIdle());
  }
}

TEST_F(ChartViewTest, RasterNarrowerThanThePictureShowsFromItsLeftEdge) {
  OpenPlain(512, 384);  // overview 128 x 96 in a 400 x 300 picture
  EXPECT_EQ(Centre().x, 200);
  EXPECT_EQ(Centre().y, 150);
  ASSERT_FALSE(ranges.empty());
  EXPECT_EQ(ranges.back().horizontalMax, 0);
  EXPECT_EQ(ranges.back().verticalMax, 0);
  EXPECT_EQ(scrollH, 0);
  EXPECT_EQ(scrollV, 0);
}

TEST_F(ChartViewTest, WideChartsScrollBeyond16Bits) {
  OpenPlain(8320, 256);
  Chart::CentreHiResChart({8319, 128});
  Chart::PixelZoomIn();
  Chart::PixelZoomIn();
  ASSERT_EQ(Chart::GetPixelSize(), 512);
  ASSERT_EQ(Chart::S().chartWidth, 8320 * 4);
  // 8320 - 200.5 to even is 8120; doubled twice it stays inside the
  // 33,280 pixel wide view.
  EXPECT_EQ(Centre().x, 32480);
  EXPECT_EQ(scrollH, 32280);
  Chart::CentreHiResChart({8319, 128});
  EXPECT_EQ(ranges.back().horizontalMax, 33280 - 401);
  EXPECT_EQ(Centre().x, 33080);
  EXPECT_EQ(scrollH, 33280 - 401);
}

TEST_F(ChartViewTest, ShowLoResChartShowsTheSameArea) {
  OpenPlain(2048, 1536);
  Chart::CentreHiResChart({0, 0});
  Chart::PixelZoomIn();
  Chart::CentreChartAt(2000, 1600, 0);  // full-resolution (1000, 800) at 256
  ASSERT_EQ(scrollH, 1800);
  ASSERT_EQ(scrollV, 1450);
  warnings.clear();
  Chart::ShowLoResChart();
  EXPECT_TRUE(Chart::IsLoResChart());
  EXPECT_EQ(Chart::GetPixelSize(), 128);
  // Full-resolution (1000, 800) over the overview's 4.
  EXPECT_EQ(Centre().x, 250);
  EXPECT_EQ(Centre().y, 200);
  EXPECT_EQ(warnings, (std::vector<int16_t>{-4, 2}));
}

TEST_F(ChartViewTest, EdgeScrollingOncePerTarget) {
  OpenPlain(2048, 1536);
  Chart::CentreHiResChart({1000, 700});
  CursorRecord pointer;
  pointer.pixel = {810, 700};  // 190 left of the centre: beyond 400 x 15 / 32

  // Modes 0 (without the zoom rectangle), 1 and 19 never scroll.
  for (int16_t mode : {0, 1, 19}) {
    const int before = redraws;
    Chart::ScrollChartAtEdge(mode, pointer);
    EXPECT_EQ(redraws, before) << mode;
  }
  int before = redraws;
  Chart::ScrollChartAtEdge(14, pointer);
  EXPECT_EQ(redraws, before + 1);
  EXPECT_EQ(Centre().x, 983);  // 1000 - 400 / 24
  EXPECT_EQ(Centre().y, 700);
  // The same pointer is no longer at the edge of the moved view.
  Chart::ScrollChartAtEdge(14, pointer);
  EXPECT_EQ(redraws, before + 1);
  // At the chart's left edge the target stays put: one scroll, then none.
  Chart::CentreHiResChart({0, 700});
  pointer.pixel = {0, 700};
  before = redraws;
  zoomRectVisible = true;
  Chart::ScrollChartAtEdge(0, pointer);
  Chart::ScrollChartAtEdge(0, pointer);
  Chart::ScrollChartAtEdge(0, pointer);
  EXPECT_EQ(redraws, before + 1);
  EXPECT_EQ(Chart::GetEdgeScrollCentre().x, 200);
  // A drag keeps the normal pointer; other re-centres use the hourglass.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ChartViewTest, RedrawKeepsTheStreamArrowsAndAutoscroll) {
  bool streams = true;
  std::vector<std::string> calls;
  PassageServices::H().IsTideStreamDisplay = [&] { return streams; };
  PassageServices::H().SetTideStreamDisplay = [&](bool on) {
    streams = on;
    calls.push_back(on ? "streams on" : "streams off");
  };
  PassageServices::H().DrawTideStreams = [&](OravelDc*) { calls.push_back(streams ? "arrows" : "no arrows"); };
  PassageServices::H().CalcTideStreamGrid = [&](OravelDc* dc) {
    calls.push_back(dc == &m_dc ? "grid" : "grid elsewhere");
  };
  bool centring = false;
  VesselViewServices::H().IsVesselCentring = [&] { return centring; };
  OpenPlain(1024, 768);
  EXPECT_EQ(calls, (std::vector<std::string>{"streams off", "no arrows", "streams on", "grid"}));
  EXPECT_EQ(autoscrollOff, 1);
  centring = true;
  Chart::PixelZoomIn();
  EXPECT_EQ(autoscrollOff, 1);
}

TEST_F(ChartViewTest, UnloadableRasterLeavesTheViewAsItWas) {
  OpenPlain(2048, 1536);
  const ChartPixelPoint before = Centre();
  std::filesystem::remove(m_written.File("CHR"));
  Prompter().Clear();
  const int drawn = redraws;
  Chart::CentreHiResChart({1000, 700});
  ASSERT_FALSE(Prompter().Records().empty());
  EXPECT_EQ(Prompter().Last().text.rfind("Cannot load the chart image ", 0), 0u);
  EXPECT_TRUE(Chart::IsLoResChart());
  EXPECT_EQ(Chart::GetPixelSize(), 128);
  EXPECT_EQ(Centre().x, before.x);
  EXPECT_EQ(Centre().y, before.y);
  EXPECT_EQ(redraws, drawn);
  EXPECT_TRUE(Chart::IsChartIdle());
  EXPECT_TRUE(scrollBarsEnabled);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The overview still zooms as before.
  Chart::PixelZoomIn();
  EXPECT_EQ(Chart::GetPixelSize(), 256);
  EXPECT_EQ(Chart::S().chartWidth, 1024);
}

TEST_F(ChartViewTest, AChartWhoseOverviewCannotLoadIsNotKeptOpen) {
  std::vector<std::string> captions;
  MainWindowServices::H().SetCaption = [&](const std::string& text) { captions.push_back(text); };
  const ChartKit::ChartDescription a = ThreePlanChart("4000");
  const ChartKit::ChartDescription b = ThreePlanChart("4100");
  const ChartKit::WrittenChart writtenA = Write(a);
  const ChartKit::WrittenChart writtenB = Write(b);
  ChartKit::WriteCatalogue({{a, writtenA}, {b, writtenB}}, Root());
  // The engine opens 4100 but cannot make its overview: the header gives it
  // no low-resolution tile columns (line 2, columns 132-133).
  {
    std::string text = ReadText(writtenB.headerPath);
    const std::size_t line2 = text.find('\n') + 1;
    text.replace(line2 + 131, 2, " 0");
    WriteFile(std::filesystem::relative(writtenB.headerPath, Home()).string(), text);
  }
  const std::string noChartCaption = "Kestavo " + Globals::S().ProgramTitle;

  for (const bool firstChart : {true, false}) {
    SCOPED_TRACE(firstChart ? "no chart before" : "4000 open before");
    Chart::Reset();
    Chart::ResetChartView();
    if (!firstChart) {
      Chart::NewChart("4000");
      ASSERT_TRUE(Chart::S().rasterLoaded);
    }
    Prompter().Clear();
    captions.clear();
    Chart::NewChart("4100");
    ASSERT_FALSE(Prompter().Records().empty());
    EXPECT_EQ(Prompter().Records().front().text.rfind("Cannot load the chart image ", 0), 0u)
        << Prompter().Records().front().text;
    ASSERT_FALSE(captions.empty());
    if (firstChart) {
      EXPECT_TRUE(Chart::IsNoChart());
      EXPECT_EQ(captions.back(), noChartCaption);
    } else {
      // Opened again: the engine had let go of it for 4100.
      EXPECT_EQ(Chart::GetChartNumber(), "4000");
      EXPECT_TRUE(Chart::S().rasterLoaded);
      EXPECT_NE(captions.back().find("4000"), std::string::npos) << captions.back();
      EXPECT_EQ(Registry::ReadSetting(Registry::Setting::LastChartNumber), "4000");
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

TEST_F(ChartViewTest, TheZoomedOutBannerStaysWhileThePointerCrossesAPlan) {
  Open(ThreePlanChart("4000"));
  ASSERT_TRUE(Chart::IsLoResChart());
  // The pointer over an inset shows that plan's caption, then the main plan's.
  for (int16_t plan : {1, 0}) {
    warnings.clear();
    Chart::SetCaptionPlan(plan);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.front(), 0);
    EXPECT_EQ(warnings.back(), 2) << plan;
  }
  // Pixel zoomed: the zoom banner instead.
  Chart::PixelZoomIn();
  warnings.clear();
  Chart::SetCaptionPlan(1);
  EXPECT_EQ(warnings.back(), 4);
}

TEST_F(ChartViewTest, PlansListShowsEachChosenPlan) {
  SetPictureSize(100, 80);  // small enough that no plan centre is clamped
  Open(ThreePlanChart("4000"));
  auto choose = [](int row) {
    return [row](QDialog* d) {
      static_cast<Common::FrmList*>(d)->SelectionList()->setCurrentRow(row);
      return 1;
    };
  };
  Prompter().QueueForm(choose(1));
  Prompter().QueueForm(choose(0));
  Prompter().QueueForm([](QDialog* d) {
    d->reject();
    return 0;
  });
  Chart::SelectPlan();
  EXPECT_EQ(Prompter().Pending(), 0u);
  EXPECT_EQ(Prompter().Records().at(0).title, "Plans");
  EXPECT_EQ(mouseModes, std::vector<int16_t>{1});
  EXPECT_EQ(Chart::GetCaptionPlan(), 1);
  EXPECT_FALSE(Chart::IsLoResChart());
  // Centred on the mean of plan 1's outline points.
  const auto outline = Chart::GetPlanOutline(1);
  ASSERT_EQ(outline.size(), 4u);
  double sx = 0, sy = 0;
  for (const auto& p : outline) sx += p.pixel.x, sy += p.pixel.y;
  EXPECT_NEAR(Centre().x, sx / 4, 0.5);
  EXPECT_NEAR(Centre().y, sy / 4, 0.5);
  EXPECT_NEAR(sx / 4, 145, 2);
}

TEST_F(ChartViewTest, PlanWithoutAnOutlineIsNotCentred) {
  Open(ThreePlanChart("4000"));
  Chart::S().header.plans[2].outline.clear();
  const ChartPixelPoint before = Centre();
  Prompter().QueueForm([](QDialog* d) {
    static_cast<Common::FrmList*>(d)->SelectionList()->setCurrentRow(1);
    return 1;
  });
  Prompter().QueueForm([](QDialog* d) {
    d->reject();
    return 0;
  });
  Chart::SelectPlan();
  EXPECT_EQ(Chart::GetCaptionPlan(), 2);
  EXPECT_TRUE(Chart::IsLoResChart());
  EXPECT_EQ(Centre().x, before.x);
  EXPECT_EQ(Centre().y, before.y);
  EXPECT_FALSE(ReportedUnder("SelectPlan"));
}

TEST_F(ChartViewTest, PlansListOnAChartWithoutPlans) {
  OpenPlain(512, 384);
  Chart::SelectPlan();
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "There are no plans on this chart.");
  EXPECT_EQ(Platform::Mb::IconOf(Prompter().Last().flags), static_cast<int>(Platform::Mb::Information));
  EXPECT_TRUE(mouseModes.empty());
}

}  // namespace
