// The tidal stream arrows over the chart picture: the sampling grid of the
// recording fake library on the demo chart (which cells get an arrow, the
// region selections, the window's moment kept through a scroll, a failing
// library), the arrows read back from the picture, the printout's calls,
// and the stream window's handlers.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <set>

#include "fake_stream_library.h"
#include "navlines_env.h"
#include "platform/clock.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/passage/frm_tide_stream.h"
#include "velkar/passage/passage_install.h"
#include "velkar/passage/stream_arrows.h"
#include "velkar/passage/tide_stream.h"

namespace {

using PassageTest::StreamAnswer;
using PassageTest::StreamRequest;
namespace TS = TideStream;

constexpr int32_t kWorld[4] = {1800000000, -1800000000, 900000000, -900000000};

int32_t TenMillionths(double seconds) { return static_cast<int32_t>(std::nearbyint(seconds * 10000000.0 / 3600.0)); }

class StreamArrows : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Globals::S().ProgramDatFolder = MakeDir("program/dat");
    Globals::S().ChartDatFolder = MakeDir("streams");
    fake = PassageTest::InstallFakeLibrary();
    Passage::Install();
  }
  void TearDown() override {
    if (FrmTideStream* form = FrmTideStream::Shown()) delete form;
    TS::SetLibrary(nullptr);
    TS::Reset();
    QLocale::setDefault(QLocale::c());
    NavLinesEnv::TearDown();
  }
  // Region files 1..n read through the fake, each with its limits.
  void Regions(const std::vector<PassageTest::Domain>& domains) {
    for (std::size_t i = 0; i < domains.size(); ++i) {
      WriteFile("streams/REGION" + std::to_string(i + 1) + ".Hdr", "x");
      fake->domains[static_cast<int16_t>(i + 1)] = domains[i];
    }
    TS::InitTideStream();
    ASSERT_EQ(TS::GetTideStreamRegionCount(), static_cast<int16_t>(domains.size()));
  }
  int SelectionsLogged() const {
    return static_cast<int>(std::count_if(fake->calls.begin(), fake->calls.end(), [](const std::string& c) {
      return c.starts_with("WrapperSetDataFileName");
    }));
  }
  // One cell at a point of the picture, the only one of a 3 x 3 grid.
  void OneCell(int x, int y, float set, float rate) {
    TS::S().StreamGrid.assign(3, std::vector<TS::StreamCellRecord>(3));
    TS::StreamCellRecord& cell = TS::S().StreamGrid[1][1];
    cell.position.wgs84 = TS::ScreenToChartPoint(x, y).wgs84;
    ChartDisplay::PlaceWGS84Position(cell.position);
    cell.Set = set;
    cell.Rate = rate;
  }
  // The arrow base of that cell on the first plan.
  ChartPixelPoint Base() const {
    const auto& cell = TS::S().StreamGrid[1][1];
    return GenFuncs::ChartPixelToScreen(cell.position.pixels[static_cast<std::size_t>(Chart::GetFirstPlan())]);
  }
  bool Red(int x, int y) const { return (m_image.pixel(x, y) & 0xffffff) == 0xff0000; }
  int DarkIn(int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) n += qGray(m_image.pixel(x, y)) < 100 && !Red(x, y);
    return n;
  }
  // Red at the point or at one of its eight neighbours (a slanted line's
  // rounding).
  bool RedNear(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Red(x + dx, y + dy)) return true;
    return false;
  }
  int RedPixels() const {
    int n = 0;
    for (int y = 0; y < m_image.height(); ++y)
      for (int x = 0; x < m_image.width(); ++x) n += Red(x, y);
    return n;
  }

  std::shared_ptr<PassageTest::FakeStreamLibrary> fake;
};

// A 1000 x 700 picture over the demo chart: the grid's size, the samples'
// places, which of them get an arrow, and one selection per change of region.
TEST_F(StreamArrows, GridSamplesTheSeaOfTheVisiblePlansInEachRegion) {
  SetPictureSize(1000, 700);
  Open(ChartKit::DemoChart());
  // Region 1 west of the picture's middle, region 2 east of it but not
  // reaching the top rows; no region over the rest. The harbour inset's
  // samples lie in other places than their neighbours.
  const TS::ChartPointRecord middle = TS::ScreenToChartPoint(500, 0);
  const TS::ChartPointRecord upper = TS::ScreenToChartPoint(0, 160);
  const int32_t split = TenMillionths(middle.chartDatum.lon), top = TenMillionths(upper.chartDatum.lat);
  ASSERT_NO_FATAL_FAILURE(Regions({{split, kWorld[1], kWorld[2], kWorld[3]}, {kWorld[0], split + 1, top, kWorld[3]}}));

  // The library refuses one sample and gives a still stream at another.
  const TS::ChartPointRecord refused = TS::ScreenToChartPoint(275, 325), still = TS::ScreenToChartPoint(325, 325);
  const auto at = [](const StreamRequest& r, const TS::ChartPointRecord& p) {
    return r.latitude == TenMillionths(p.chartDatum.lat) && r.longitude == TenMillionths(p.chartDatum.lon);
  };
  fake->field = [&](const StreamRequest& r) {
    if (at(r, refused)) return StreamAnswer{1, 900, 450};
    if (at(r, still)) return StreamAnswer{0, 0, 450};
    return StreamAnswer{0, 500 + r.region * 100, 900 + r.region};
  };
  fake->calls.clear();
  const int chartRed = RedPixels();
  TS::S().StreamWindowTime = 46100.75;  // 19 March 2026 18:00
  TS::CalcTideStreamGrid(&m_dc);

  const auto& grid = TS::S().StreamGrid;
  ASSERT_EQ(grid.size(), 22u);
  for (const auto& column : grid) ASSERT_EQ(column.size(), 16u);
  std::set<std::string> kinds;
  int arrows = 0, changes = 0;
  int16_t last = 0;
  for (std::size_t i = 0; i < grid.size(); ++i)
    for (std::size_t j = 0; j < grid[i].size(); ++j) {
      const bool sampled = i >= 1 && i <= 20 && j >= 1 && j <= 14;
      const int x = static_cast<int>(i) * 50 - 25, y = static_cast<int>(j) * 50 - 25;
      const TS::StreamCellRecord& cell = grid[i][j];
      if (!sampled) {
        EXPECT_EQ(cell.Rate, 0.0f) << i << "," << j;
        continue;
      }
      const TS::ChartPointRecord cp = TS::ScreenToChartPoint(x, y);
      const int16_t region = TS::FindStreamRegion(cp.chartDatum);
      if (region != 0 && region != last) {
        ++changes;
        last = region;
      }
      std::string kind = "arrow";
      if (region == 0) kind = "no region";
      else if (cp.plan < 0) kind = "no plan";
      else if (Oravel::IsPointSea(Oravel::DisplayPoint{x, y}) == 0) kind = "land";
      else if (x == 275 && y == 325) kind = "refused";
      else if (x == 325 && y == 325) kind = "still";
      kinds.insert(kind);
      if (kind != "arrow") {
        EXPECT_EQ(cell.Rate, 0.0f) << kind << " at " << x << "," << y;
        continue;
      }
      ++arrows;
      EXPECT_FLOAT_EQ(cell.Rate, static_cast<float>((500 + region * 100) * 0.001944)) << x << "," << y;
      EXPECT_FLOAT_EQ(cell.Set, static_cast<float>((900 + region) / 10.0));
      EXPECT_EQ(cell.position.wgs84.lat, cp.wgs84.lat);
      EXPECT_EQ(cell.position.wgs84.lon, cp.wgs84.lon);
    }
  EXPECT_EQ(kinds, (std::set<std::string>{"arrow", "no region", "no plan", "land", "refused", "still"}));
  EXPECT_GT(arrows, 20);
  EXPECT_GT(RedPixels(), chartRed + arrows * 15);  // drawn as computed
  // One selection per change of region in the sampling order, column by
  // column (the inset's samples change it too).
  EXPECT_GE(changes, 2);
  EXPECT_EQ(SelectionsLogged(), changes);
  ASSERT_FALSE(fake->requests.empty());
  for (const StreamRequest& r : fake->requests)
    ASSERT_TRUE(r.day == 19 && r.month == 3 && r.year == 2026 && r.hour == 18 && r.minute == 0 && r.second == 0);

  // A redraw draws the kept grid and asks nothing.
  fake->requests.clear();
  m_image.fill(Qt::white);
  TS::S().TideStreamsShown = true;
  TS::DrawTideStreams(&m_dc);
  EXPECT_TRUE(fake->requests.empty());
  EXPECT_GT(RedPixels(), arrows * 15);
}

// Arrows read back from the picture: the shaft towards the set as seen on
// the plan, the label below an upward arrow's base and above a downward
// one's, the pen 2 wide above 2 knots, and the picture's pen 1 wide after.
TEST_F(StreamArrows, ArrowsPointAlongTheSetOnTheirPlan) {
  struct Case {
    double skew;
    float set, rate;
    int tipDx, tipDy;  // shaft end from the base, picture pixels
    bool labelBelow;
    int width;
  } cases[] = {
      {0, 90, 2.00f, 20, 0, true, 1},    {0, 180, 2.01f, 0, 20, false, 2}, {10, 90, 1.0f, 20, -3, true, 1},
      {0, 0, 0.5f, 0, -20, true, 1},     {0, 270, 3.0f, -20, 0, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skew " << c.skew << " set " << c.set << " rate " << c.rate);
    ChartKit::ChartDescription chart = ChartKit::SampleChart("4000", 1600, 1200);
    chart.plans[0].skewDegrees = c.skew;
    Open(chart);
    ASSERT_NEAR(Chart::GetPlanSkew(Chart::GetFirstPlan()), c.skew, 1e-9);
    OneCell(200, 150, c.set, c.rate);
    const ChartPixelPoint b = Base();
    m_image.fill(Qt::white);
    QPainter painter(&m_image);
    OravelDc onPainter{&m_image, &painter};
    TS::S().TideStreamsShown = true;
    TS::DrawTideStreams(&onPainter);
    EXPECT_EQ(painter.pen().width(), 1);
    painter.end();

    // The shaft's middle and the point beyond its end.
    const int mx = b.x + c.tipDx / 2, my = b.y + c.tipDy / 2;
    EXPECT_TRUE(RedNear(mx, my)) << mx << "," << my;
    EXPECT_FALSE(Red(b.x + c.tipDx * 3 / 2, b.y + c.tipDy * 3 / 2));
    EXPECT_FALSE(Red(b.x - c.tipDx / 4, b.y - c.tipDy / 4));
    // Both strokes of the head, seven pixels long, in the shaft's red: no
    // pixel along them is drawn in another colour.
    const double heading = std::atan2(static_cast<double>(c.tipDx), static_cast<double>(-c.tipDy));
    for (double turn : {135.0, 225.0}) {
      const double arm = heading + turn * M_PI / 180.0;
      for (double along : {3.0, 5.0}) {
        const int hx = static_cast<int>(std::lround(b.x + c.tipDx + along * std::sin(arm)));
        const int hy = static_cast<int>(std::lround(b.y + c.tipDy - along * std::cos(arm)));
        EXPECT_TRUE(RedNear(hx, hy)) << "head stroke " << turn << " at " << hx << "," << hy;
        EXPECT_EQ(DarkIn(hx - 1, hy - 1, hx + 1, hy + 1), 0) << "head stroke " << turn << " at " << hx << "," << hy;
      }
    }
    // The shaft's width across it, at its middle.
    int across = 0;
    for (int d = -3; d <= 3; ++d) across += c.tipDy == 0 ? Red(mx, my + d) : c.tipDx == 0 ? Red(mx + d, my) : 0;
    if (c.tipDx == 0 || c.tipDy == 0) {
      EXPECT_EQ(across, c.width);
    }
    // The label.
    const int below = DarkIn(b.x - 20, b.y + 1, b.x + 20, b.y + 16), above = DarkIn(b.x - 20, b.y - 16, b.x + 20, b.y - 1);
    if (c.labelBelow) {
      EXPECT_GT(below, 10);
    } else {
      EXPECT_GT(above, 10);
      EXPECT_EQ(below, 0);
    }

    // Not shown: nothing drawn, the grid kept.
    m_image.fill(Qt::white);
    TS::S().TideStreamsShown = false;
    TS::DrawTideStreams(&m_dc);
    EXPECT_EQ(RedPixels(), 0);
    EXPECT_EQ(TS::S().StreamGrid[1][1].Rate, c.rate);
  }
}

// The printout at 600 dpi, 6000 x 4000 printer pixels over 3000 x 2000 chart
// pixels: a fifth of an inch is 60 chart pixels, a fifteenth 20.
TEST_F(StreamArrows, PrintedArrowsHaveTheirSizeOnPaper) {
  OpenPlain(1600, 1200);
  const ChartPrintServices::PageArea area{600, 600, 3000, 2000, 6000, 4000};
  struct Case {
    float set, rate;
    std::vector<std::vector<int32_t>> lines;  // pen, x1, y1, x2, y2 from the base
    std::string label;
    int32_t flags;
  } cases[] = {
      {90, 2.0f, {{0x1100, 0, 0, 60, 0}, {0x1100, 60, 0, 46, 14}, {0x1100, 60, 0, 46, -14}}, "2.00", 18},
      {180, 2.01f, {{0x1400, 0, 0, 0, 60}, {0x1400, 0, 60, -14, 46}, {0x1400, 0, 60, 14, 46}}, "2.01", 66},
      {0, 0.5f, {{0x1100, 0, 0, 0, -60}, {0x1100, 0, -60, 14, -46}, {0x1100, 0, -60, -14, -46}}, "0.50", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    OneCell(200, 150, c.set, c.rate);
    const ChartPixelPoint p = TS::S().StreamGrid[1][1].position.pixels[static_cast<std::size_t>(Chart::GetFirstPlan())];
    prints.clear();
    TS::S().TideStreamsShown = true;
    ChartPrintServices::PrintChartOverlays(0x10000, {}, area);
    const auto lines = PrintsNamed("Line");
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const auto& e = c.lines[k];
      EXPECT_EQ(lines[k].numbers, (std::vector<int32_t>{e[0], p.x + e[1], p.y + e[2], p.x + e[3], p.y + e[4], 0x0000ff}))
          << k;
    }
    const auto texts = PrintsNamed("Text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].numbers, (std::vector<int32_t>{2, p.x, p.y, c.flags, 0}));
    EXPECT_EQ(texts[0].texts, std::vector<std::string>{c.label});

    prints.clear();
    TS::S().TideStreamsShown = false;
    ChartPrintServices::PrintChartOverlays(0x10000, {}, area);
    EXPECT_TRUE(prints.empty());
  }
}

// The window's moment holds through a scroll after the vessel's update (or a
// passage step) moved the shared moment to another time.
TEST_F(StreamArrows, ARecomputedGridKeepsTheWindowsMoment) {
  Open(ChartKit::DemoChart());
  ASSERT_NO_FATAL_FAILURE(Regions({{kWorld[0], kWorld[1], kWorld[2], kWorld[3]}}));
  fake->field = [](const StreamRequest&) { return StreamAnswer{0, 800, 900}; };
  ASSERT_TRUE(TS::StreamWindowOK("19/03/2026", "18:00"));
  ASSERT_TRUE(TS::S().TideStreamsShown);
  ASSERT_FALSE(fake->requests.empty());
  EXPECT_DOUBLE_EQ(TS::TideStreamTime(), 46100.75);

  TS::SetTideStreamTime(46200.25);  // the vessel's update: the present
  fake->requests.clear();
  const ChartPixelPoint c = Centre();
  Chart::CentreChartAt(c.x + 40, c.y + 30, 2);
  ASSERT_FALSE(fake->requests.empty());
  for (const StreamRequest& r : fake->requests)
    ASSERT_TRUE(r.day == 19 && r.month == 3 && r.year == 2026 && r.hour == 18 && r.minute == 0);
  EXPECT_TRUE(TS::S().TideStreamsShown);
}

// A library that fails while the grid is computed: no arrows, one message
// for the whole grid and none for the recomputations after it.
TEST_F(StreamArrows, AFailingLibraryGivesNoArrowsAndOneMessage) {
  Open(ChartKit::DemoChart());
  ASSERT_NO_FATAL_FAILURE(Regions({{kWorld[0], kWorld[1], kWorld[2], kWorld[3]}}));
  fake->field = [](const StreamRequest&) { return StreamAnswer{0, 800, 900}; };
  ASSERT_TRUE(TS::StreamWindowOK("19/03/2026", "18:00"));
  fake->missing = true;
  Prompter().Clear();
  ASSERT_TRUE(TS::StreamWindowOK("19/03/2026", "19:00"));
  for (int scroll = 0; scroll < 3; ++scroll) Chart::CentreChartAt(Centre().x + 10, Centre().y, 2);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_NE(Prompter().Last().text.find("CalcTideStreamGrid"), std::string::npos) << Prompter().Last().text;
  for (const auto& column : TS::S().StreamGrid)
    for (const auto& cell : column) ASSERT_EQ(cell.Rate, 0.0f);
  ChartDisplay::RedrawChartView();
  const int shown = RedPixels();
  TS::S().TideStreamsShown = false;
  ChartDisplay::RedrawChartView();
  EXPECT_EQ(shown, RedPixels());
}

// The window: today's date and time, the spin buttons, the two messages that
// keep the old arrows, OK, and closing it.
TEST_F(StreamArrows, TheStreamWindow) {
  Open(ChartKit::DemoChart());
  Prompter().Clear();
  TS::ViewTideStreams();
  EXPECT_EQ(FrmTideStream::Shown(), nullptr);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "No Tidal Stream Data");

  ASSERT_NO_FATAL_FAILURE(Regions({{kWorld[0], kWorld[1], kWorld[2], kWorld[3]}}));
  fake->field = [](const StreamRequest&) { return StreamAnswer{0, 800, 900}; };
  Clock().Set(QDateTime(QDate(2026, 12, 31), QTime(23, 20), QTimeZone::utc()));
  Prompter().Clear();
  TS::ViewTideStreams();
  FrmTideStream* form = FrmTideStream::Shown();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(Prompter().Records().empty());
  EXPECT_FALSE(form->isModal());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowTitle(), "Tidal Stream Info");
  EXPECT_EQ(form->txt_Date->text(), "31/12/2026");
  EXPECT_EQ(form->txt_Time->text(), "23:20");
  form->DateSpinUp->click();
  form->TimeSpinUp->click();
  EXPECT_EQ(form->txt_Date->text(), "01/01/2027");
  EXPECT_EQ(form->txt_Time->text(), "00:20");
  form->DateSpinDown->click();
  form->DateSpinDown->click();
  form->TimeSpinDown->click();
  EXPECT_EQ(form->txt_Date->text(), "30/12/2026");
  EXPECT_EQ(form->txt_Time->text(), "23:20");

  const int chartRed = RedPixels();
  form->ComOK->click();
  ASSERT_TRUE(TS::S().TideStreamsShown);
  const auto kept = TS::S().StreamGrid;
  const int drawn = RedPixels();
  EXPECT_GT(drawn, chartRed + 100);
  struct Bad {
    const char* date;
    const char* time;
    const char* title;
    const char* text;
  } bad[] = {{"31/02/2026", "10:00", "Invalid Date", "The prediction date entry is not a recognised date format"},
             {"tomorrow", "10:00", "Invalid Date", "The prediction date entry is not a recognised date format"},
             {"30/12/2026", "25:00", "Invalid Time", "The prediction time entry is not a recognised time format"}};
  for (const Bad& b : bad) {
    Prompter().Clear();
    form->txt_Date->setText(b.date);
    form->txt_Time->setText(b.time);
    form->DateSpinUp->click();  // an unreadable text is left alone
    form->TimeSpinUp->click();
    EXPECT_EQ(form->txt_Date->text().toStdString() + " " + form->txt_Time->text().toStdString(),
              std::string(b.date) == "30/12/2026" ? std::string("31/12/2026 ") + b.time
                                                   : std::string(b.date) + " 11:00");
    form->txt_Date->setText(b.date);
    form->txt_Time->setText(b.time);
    form->ComOK->click();
    ASSERT_EQ(Prompter().Records().size(), 1u) << b.date;
    EXPECT_EQ(Prompter().Last().title, b.title);
    EXPECT_EQ(Prompter().Last().text, b.text);
    EXPECT_TRUE(TS::S().TideStreamsShown);
    EXPECT_EQ(TS::S().StreamGrid.size(), kept.size());
    EXPECT_EQ(RedPixels(), drawn);
  }

  // Closed: the arrows go with a redraw, the grid stays.
  form->close();
  EXPECT_FALSE(TS::S().TideStreamsShown);
  EXPECT_EQ(RedPixels(), chartRed);
  EXPECT_EQ(TS::S().StreamGrid.size(), kept.size());
}

TEST_F(StreamArrows, NoStreamsForChart3497) {
  ASSERT_NO_FATAL_FAILURE(Regions({{kWorld[0], kWorld[1], kWorld[2], kWorld[3]}}));
  OpenPlain(800, 600, "3497");
  Prompter().Clear();
  TS::ViewTideStreams();
  EXPECT_EQ(FrmTideStream::Shown(), nullptr);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "No Tidal Stream Data for this Chart");
}

}  // namespace
