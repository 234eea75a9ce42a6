// The DDE feed's targets on the demo chart: colours and labels at successive
// redraws, the predictor against RhumbSolve, nothing while offline, the
// console, the printout's calls and PDF page, and Find Target.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QStandardPaths>

#include <cstdio>

#include "dde_env.h"
#include "demo_print.h"
#include "peer_tools.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/targets/frm_find_target.h"

namespace {

using Targets::Dde;
using Targets::ExecuteDdeCommand;

constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);

// Every test starts online with three targets. The feed numbers targets from 1 and T() indexes
// from 0, so target 2 is T(1), 4 is T(3) and 5 is T(4).
class DdeDisplayTest : public DdeEnv {
 protected:
  void SetUp() override {
    DdeEnv::SetUp();
    // This has to come before the first Send, because POSITION is not processed while the feed is
    // offline.
    ExecuteDdeCommand("BEGINTRANS");
    Dde().Labels = true;
    // Targets 2 (active), 4 and 5 sent; 1 and 3 never.
    Send(2, 1000, 900, 12, 270, "ALPHA");
    Send(4, 1250, 1050, 8, 45, "BRAVO");
    Send(5, 1350, 850, 3, 180, "CHARLIE");
    // Set after BEGINTRANS, which leaves no target active (-1).
    Dde().ActiveDde = 1;
  }
  void Send(int n, int x, int y, double speed, double course, const std::string& name, int flag = 0) {
    // Tests place targets by chart pixel, but the feed takes degrees. wgs84 holds seconds of arc,
    // hence the division by 3600, and ten decimals keep the rounding far below a pixel.
    const PositionRecord p = At(0, x, y);
    char command[256];
    std::snprintf(command, sizeof command, "POSITION,%d,%.10f,%.10f,%g,%g,%s,%d", n, p.wgs84.lat / 3600,
                  p.wgs84.lon / 3600, speed, course, name.c_str(), flag);
    // ASSERT_TRUE needs a function returning void, so Send cannot hand back a result.
    ASSERT_TRUE(ExecuteDdeCommand(command)) << command;
  }
  void Redraw() {
    // Without the white fill, pixels left by the previous drawing would still be counted by
    // ColourNear.
    m_image.fill(Qt::white);
    ChartDisplay::RedrawChartView();
  }
  // The chart without targets, obtained by taking the feed offline for one redraw. The earlier
  // state is put back, whatever it was, and the copy is not touched by later redraws.
  QImage Plain() {
    const bool online = Dde().Online;
    Dde().Online = false;
    Redraw();
    Dde().Online = online;
    return m_image.copy();
  }
  static ChartPixelPoint Screen(int index) {
    const PositionRecord& p = T(index).Position;
    // inside and pixels run in parallel, and the first entry the position lies inside gives the
    // pixel.
    for (std::size_t k = 0; k < p.inside.size(); ++k)
      if (p.inside[k]) return GenFuncs::ChartPixelToScreen(p.pixels[k]);
    // Far enough off the picture that ColourNear finds no pixel there and counts 0.
    return {-1000, -1000};
  }
  // Counts pixels of exactly this colour that the plain chart lacks at the same place, so the
  // chart's own colours do not count. The default window is 17 by 17 pixels around the point;
  // names are looked for with 8, 24, 30, a strip 61 wide and 17 high below the symbol.
  int ColourNear(const ChartPixelPoint& at, QRgb colour, const QImage& plain, int dy0 = -8, int dy1 = 8,
                 int dx = 8) const {
    int n = 0;
    for (int y = at.y + dy0; y <= at.y + dy1; ++y)
      for (int x = at.x - dx; x <= at.x + dx; ++x)
        if (m_image.rect().contains(x, y) && m_image.pixel(x, y) == colour && plain.pixel(x, y) != colour) ++n;
    return n;
  }
};

TEST_F(DdeDisplayTest, ColoursLabelsAndAFlashingError) {
  const QImage plain = Plain();
  Redraw();
  m_image.save(QString(TEST_BINARY_DIR) + "/dde_demo.png");
  // The active target green with its name in red 8 pixels below; the others yellow.
  EXPECT_GT(ColourNear(Screen(1), kGreen, plain), 10);
  EXPECT_GT(ColourNear(Screen(1), kRed, plain, 8, 24, 30), 5);
  EXPECT_GT(ColourNear(Screen(3), kYellow, plain), 10);
  EXPECT_EQ(ColourNear(Screen(3), kRed, plain, 8, 24, 30), 0);
  EXPECT_EQ(T(1).Colour, Targets::kDdeGreen);
  // Entries never sent are never placed or drawn.
  EXPECT_TRUE(T(0).Position.inside.empty());
  EXPECT_TRUE(T(2).Position.inside.empty());
  // A target that reported an error flashes red and yellow at successive redraws.
  Dde().ShowParseErrors = true;
  // The question comes up inside the next Send, so its answer must be waiting. No keeps the zoom
  // dialog from opening.
  Prompter().QueueMsgBox(Platform::Mb::No);
  Send(5, 1350, 850, 3, 180, "CHARLIE", 1);
  std::vector<int32_t> colours;
  for (int i = 0; i < 4; ++i) {
    // Each redraw moves the flash on one step, so an extra redraw in this loop would swap the
    // expected colours.
    Redraw();
    colours.push_back(T(4).Colour);
    EXPECT_GT(ColourNear(Screen(4), i % 2 == 0 ? kRed : kYellow, plain), 10) << i;
  }
  EXPECT_EQ(colours, (std::vector<int32_t>{Targets::kDdeRed, Targets::kDdeYellow, Targets::kDdeRed,
                                           Targets::kDdeYellow}));
  Send(5, 1350, 850, 3, 180, "CHARLIE", 0);
  Redraw();
  Redraw();
  EXPECT_EQ(T(4).Colour, Targets::kDdeYellow);
  // Offline: nothing drawn, nothing printed.
  Dde().Online = false;
  Redraw();
  // Comparing whole pictures works because the chart has not moved since the plain one was taken.
  EXPECT_EQ(m_image, plain);
  prints.clear();
  Targets::PrintChartAllDDETargets(6, 5);
  EXPECT_TRUE(prints.empty());
}

// Six predictor minutes at 10 knots on 090: a line ending 1 NM east, where
// RhumbSolve's direct problem on the engine's sphere puts it.
TEST_F(DdeDisplayTest, PredictorEndsWhereRhumbSolvePutsIt) {
  Dde().Predictors = true;
  Dde().PredictorMinutes = 6;
  Send(4, 1250, 1050, 10, 90, "BRAVO");
  Redraw();
  const PositionRecord& p = T(3).Position;
  // The radius of a sphere on which one minute of arc is 1852 m, about 6366707 m. RhumbSolve gets
  // it with flattening 0.
  const double sphere = 1852.0 * 60.0 * 180.0 / M_PI;
  char line[128];
  std::snprintf(line, sizeof line, "%.12f %.12f 90 1852", p.wgs84.lat / 3600, p.wgs84.lon / 3600);
  const auto rows = NavCalcTest::RunPeer("RhumbSolve", {"-e", QString::number(sphere, 'f', 9), "0", "-p", "12"},
                                         {line});
  if (rows.empty()) GTEST_SKIP() << "RhumbSolve is not installed";
  const PositionRecord& end = T(3).Predictor.EndPosition;
  const double north = (end.wgs84.lat / 3600 - rows[0][0]) * 60;
  // Both differences are in minutes of arc, that is nautical miles. A minute of longitude shrinks
  // with the cosine of the latitude, so east is scaled; the limit of 0.001 is under 2 m.
  const double east = (end.wgs84.lon / 3600 - rows[0][1]) * 60 * std::cos(rows[0][0] * M_PI / 180);
  EXPECT_LT(std::hypot(north, east), 0.001);
  ASSERT_TRUE(end.inside.at(0));
  EXPECT_GT(end.pixels[0].x, p.pixels[0].x);
  EXPECT_EQ(end.pixels[0].y, p.pixels[0].y);
}

TEST_F(DdeDisplayTest, ConsoleShowsTheActiveTarget) {
  Redraw();
  std::string lat, lon;
  // The expected texts come from the formatter itself, so this checks which label gets which text,
  // not the format.
  GenFuncs::FormatLatLong(lat, lon, T(1).Position, 0, 1);
  EXPECT_EQ(labels, (std::map<int, std::string>{{0, "ALPHA"}, {1, lat}, {2, lon}, {3, "12.0"}, {4, "270.0"}}));
  // After BEGINTRANS, and for a target never sent: "N/A".
  for (int active : {-1, 0}) {
    ExecuteDdeCommand("BEGINTRANS");
    Dde().ActiveDde = static_cast<int16_t>(active);
    // Otherwise labels left from the previous pass could satisfy the comparison.
    labels.clear();
    Redraw();
    EXPECT_EQ(labels, (std::map<int, std::string>{{0, "N/A"}, {1, "N/A"}, {2, "N/A"}, {3, "N/A"}, {4, "N/A"}}));
  }
}

TEST_F(DdeDisplayTest, PrintedTargetsLabelsAndPredictors) {
  Dde().Predictors = true;
  Dde().PredictorMinutes = 6;
  Redraw();
  // Since the drawing ALPHA turned north, and the end the drawing left is lost.
  Send(2, 1000, 900, 12, 0, "ALPHA");
  T(1).Predictor.EndPosition = PositionRecord{};
  // The labels mode of the main window does not count.
  Globals::S().ChartLabelMode = 2;
  prints.clear();
  Targets::PrintChartAllDDETargets(6, 5);
  const auto symbols = PrintsNamed("Target");
  ASSERT_EQ(symbols.size(), 3u);
  const ChartPixelPoint a = T(1).Position.pixels[0];
  // The numbers are x, y, heading, colour and the two units passed in. The heading is 0 because
  // the symbol follows the new course, not the 270 drawn before.
  EXPECT_EQ(symbols[0].numbers, (std::vector<int32_t>{a.x, a.y, 0, Targets::kDdeGreen, 6, 5}));
  EXPECT_EQ(symbols[1].numbers[2], 45);
  const auto texts = PrintsNamed("Text");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].texts[0], "ALPHA");
  EXPECT_EQ(texts[0].numbers, (std::vector<int32_t>{1, a.x, a.y, 66, Targets::kDdeRed}));
  // The fifth number is the text colour: red for the active target, 0 for the others.
  EXPECT_EQ(texts[1].numbers[4], 0);
  // ALPHA's predictor ends north of it, worked out while printing: the
  // line, then its arrow head (stroke 12 at 135 and 225).
  const PositionRecord end = Targets::DdePredictorEnd(T(1));
  const ChartPixelPoint e = end.pixels[0];
  // Pixel rows count downwards, so north means a smaller y.
  EXPECT_LT(e.y, a.y - 5);
  const auto lines = PrintsNamed("Line");
  // 0 stands for not found. A match at 0 would also be wrong, since the predictor line must come
  // before its head, and the checks below read both neighbours of head.
  std::size_t head = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].numbers == std::vector<int32_t>{0x1200, e.x, e.y, e.x + 8, e.y + 8, 0}) head = i;
  ASSERT_GT(head, 0u);
  EXPECT_EQ(lines[head + 1].numbers, (std::vector<int32_t>{0x1200, e.x, e.y, e.x - 8, e.y + 8, 0}));
  EXPECT_NEAR(lines[head - 1].numbers[3], e.x, 1);
  EXPECT_NEAR(lines[head - 1].numbers[4], e.y, 1);
}

TEST_F(DdeDisplayTest, PdfPageOfTheTargets) {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler's pdftoppm is not installed";
  // The middle of the area the three targets span: x from 1000 to 1350, y from 850 to 1050.
  Chart::CentreHiResChart(At(0, 1150, 950).pixels[0]);
  Redraw();
  const std::string base = std::string(TEST_BINARY_DIR) + "/dde_demo";
  const std::string bare = MakeDir("print").string() + "/bare";
  EXPECT_EQ(DemoPrint::PrintChart(base + ".pdf", [](int32_t unit) { Targets::PrintChartAllDDETargets(unit, unit); }),
            3);
  DemoPrint::PrintChart(bare + ".pdf", nullptr);
  // The chart may contain these colours too, so the page is judged against one printed without
  // targets.
  const QImage page = DemoPrint::RenderPage(base), plainPage = DemoPrint::RenderPage(bare);
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(DemoPrint::CountColour(page, 0, 255, 0), DemoPrint::CountColour(plainPage, 0, 255, 0));
  EXPECT_GT(DemoPrint::CountColour(page, 255, 0, 0), DemoPrint::CountColour(plainPage, 255, 0, 0) + 5);
  EXPECT_GT(DemoPrint::CountColour(page, 255, 255, 0), DemoPrint::CountColour(plainPage, 255, 255, 0) + 5);
}

TEST_F(DdeDisplayTest, FindTargetZoomsToTheChosenOne) {
  // Answers the list: notes its entries, chooses `row` (-1 cancels).
  auto find = [this](int row) {
    std::vector<std::string> entries;
    std::string zoomed;
    // Two dialogs are queued, the list and then the zoom form. The references stay valid because
    // both are answered before find returns.
    Prompter().QueueForm([&entries, row](QDialog* d) {
      auto* form = dynamic_cast<Targets::FrmFindTarget*>(d);
      EXPECT_NE(form, nullptr);
      if (!form) return 0;
      EXPECT_EQ(form->windowTitle().toStdString(), "Targets Found...");
      EXPECT_EQ(form->Selected(), -1);
      for (int i = 0; i < form->LstTargets()->count(); ++i)
        entries.push_back(form->LstTargets()->item(i)->text().toStdString());
      if (row < 0) {
        form->CmdCancel()->click();
      } else {
        form->LstTargets()->setCurrentRow(row);
        form->CmdOK()->click();
      }
      return 0;
    });
    Prompter().QueueForm([&zoomed](QDialog* d) {
      zoomed = d->objectName().toStdString();
      return 0;
    });
    Targets::FindTarget();
    // The zoom form is used up only if FindTarget opened it; after Cancel or an empty line it is
    // still pending. Clearing then stops it from answering the next call.
    const bool zoom = Prompter().Pending() == 0;
    Prompter().Clear();
    // Targets never sent keep an empty line, so a row equals the target's index: row 3 is BRAVO,
    // T(3).
    EXPECT_EQ(entries, (std::vector<std::string>{"", "ALPHA", "", "BRAVO", "CHARLIE"}));
    return zoom;
  };
  EXPECT_TRUE(find(3));
  EXPECT_EQ(Zooming::S().stored.wgs84.lat, T(3).Position.wgs84.lat);
  EXPECT_FALSE(find(-1));  // Cancel, also after an earlier Select
  EXPECT_FALSE(find(2));   // a line never sent
  EXPECT_TRUE(find(1));
  EXPECT_EQ(Zooming::S().stored.wgs84.lon, T(1).Position.wgs84.lon);
}

}  // namespace
