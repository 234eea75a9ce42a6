// Tracks on a chart: the pen codes and colours the printout passes to the
// engine (recorded), the chart window's drawing with its pen put back, the
// 0,0 rule and the line to the vessel, each of the sixteen colours on the
// window, and reading before a chart is open.
#include <gtest/gtest.h>

#include <QPainter>

#include "navlines_env.h"
#include "platform/dc.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/logbook/track_draw.h"
#include "velkar/logbook/tracks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/routes/route_table.h"
#include "velkar/vessel/vessel.h"

namespace {

class TrackDrawTest : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    OpenPlain(1200, 900);
    Vessel::Reset();
    Tracks::Reset();
    ChartMouse::Reset();
  }
  void TearDown() override {
    Tracks::Reset();
    Vessel::Reset();
    ChartMouse::Reset();
    NavLinesEnv::TearDown();
  }
  // A segment of positions at full-resolution pixels of plan 0.
  static Tracks::TrackSegment Segment(std::initializer_list<std::pair<int, int>> pixels) {
    Tracks::TrackSegment s;
    for (const auto& [x, y] : pixels) s.push_back(At(0, x, y));
    return s;
  }
  static int32_t Colour(int index) {
    const RouteColour& c = kRouteColours[static_cast<size_t>(index)];
    return static_cast<int32_t>(Platform::Rgb(c.Red, c.Green, c.Blue));
  }
  void VesselAt(int x, int y, bool recording) {
    Vessel::OwnVesselRecord& v = Vessel::S().vessel;
    v.Mode = Vessel::kDeadReckoning;
    v.Position = At(0, x, y);
    v.TrackMode = recording ? -1 : 0;
  }
};

TEST_F(TrackDrawTest, ThePrintoutPassesEachStylesPenCodeAndTheTablesColour) {
  Tracks::S().TrackStore = {Segment({{100, 100}, {300, 100}})};
  VesselAt(500, 300, false);  // printed whatever the recording setting
  struct Case {
    int16_t style;
    int32_t code;
  } cases[] = {{0, 0x1200}, {1, 0x2200}, {2, 0x0002}, {3, 0x4200}, {4, 0x1400}, {5, 0x1800}, {6, 0x1200},
               {-1, 0x1200}};
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Vessel::S().vessel.TrackLineStyle = c.style;
    Vessel::S().vessel.TrackColour = static_cast<int16_t>(index);
    prints.clear();
    Tracks::PrintChartTracks();
    const auto lines = PrintsNamed("Line");
    ASSERT_EQ(lines.size(), 2U);
    for (const auto& l : lines) {
      EXPECT_EQ(l.numbers[0], c.code);
      EXPECT_EQ(l.numbers[5], Colour(index));
    }
    index = (index + 5) % 16;
  }
  // Placing the vessel (mouse mode 8): no line to it.
  ChartMouse::SetMouseMode(ChartMouse::kModePlaceVessel);
  prints.clear();
  Tracks::PrintChartTracks();
  EXPECT_EQ(PrintsNamed("Line").size(), 1U);
}

TEST_F(TrackDrawTest, TheWindowDrawsEachStyleAndPutsThePenBack) {
  // Three segments: a 0,0 position breaks the chain before it; only the last
  // segment runs on to the vessel, and only while recording.
  PositionRecord nowhere;
  Tracks::TrackSegment broken = Segment({{100, 500}, {300, 500}});
  broken.push_back(nowhere);
  broken.push_back(At(0, 500, 500));
  Tracks::S().TrackStore = {Segment({{100, 100}, {300, 100}}), broken, Segment({{100, 700}})};
  QImage image(1200, 900, QImage::Format_RGB32);
  QImage sheet(1200, 900 * 2, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  for (int style = 0; style <= 6; ++style) {
    SCOPED_TRACE(style);
    image.fill(Qt::white);
    Vessel::S().vessel.TrackLineStyle = style;
    Vessel::S().vessel.TrackColour = 12;  // light red
    VesselAt(700, 700, style % 2 == 0);
    QPainter painter(&image);
    OravelDc dc{&image, &painter};
    Tracks::DrawTracks(&dc);
    EXPECT_EQ(painter.pen().style(), Qt::SolidLine);
    EXPECT_EQ(painter.pen().width(), 1);
    painter.end();
    // Full-resolution pixels on the window.
    auto redAcross = [&](int x, int y) {
      const ChartPixelPoint p = GenFuncs::ChartPixelToScreen(ChartPixelPoint{x, y});
      int n = 0;
      for (int dy = -6; dy <= 6; ++dy) n += image.pixel(p.x, p.y + dy) == qRgb(255, 0, 0) ? 1 : 0;
      return n;
    };
    // Widths on solid styles; the broken styles leave gaps along the line.
    const bool solid = style == 0 || style >= 4;
    if (solid) {
      EXPECT_EQ(redAcross(200, 100), style == 0 ? 1 : style == 4 ? 2 : 4);
    } else {
      int on = 0, off = 0;
      for (int x = 110; x < 290; ++x) (redAcross(x, 100) ? on : off) += 1;
      EXPECT_GT(on, 0);
      EXPECT_GT(off, 0);
    }
    // The line leading to 0,0 is left out; the one before it is drawn.
    EXPECT_GT(redAcross(200, 500) + redAcross(204, 500) + redAcross(208, 500), 0);
    EXPECT_EQ(redAcross(400, 500), 0);
    // The last segment runs on to the vessel only while recording.
    bool toVessel = false;
    for (int x = 150; x < 350 && !toVessel; x += 2) toVessel = redAcross(x, 700) > 0;
    EXPECT_EQ(toVessel, style % 2 == 0);
    QPainter(&sheet).drawImage(QPoint((style % 2) * 600, (style / 2) * 450),
                               image.scaled(600, 450, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  sheet.save(QString(TEST_BINARY_DIR) + "/track_styles.png");  // for people to look at

  // A colour index outside the table is reported and the pen still put back.
  Vessel::S().vessel.TrackColour = 16;
  Vessel::S().vessel.TrackLineStyle = 5;
  Prompter().Clear();
  QPainter painter(&image);
  OravelDc dc{&image, &painter};
  Tracks::DrawTracks(&dc);
  EXPECT_EQ(painter.pen().style(), Qt::SolidLine);
  EXPECT_EQ(painter.pen().width(), 1);
  ASSERT_EQ(Prompter().Records().size(), 1U);
  EXPECT_EQ(Prompter().Last().text.rfind("Error in 'DrawTracks'", 0), 0U) << Prompter().Last().text;
}

TEST_F(TrackDrawTest, TheWindowDrawsEachOfTheSixteenTrackColours) {
  // The colour table as the user's colour list names it.
  static const QRgb kTable[16] = {qRgb(0, 0, 0),       qRgb(0, 0, 128),     qRgb(0, 128, 0),   qRgb(0, 128, 128),
                                  qRgb(128, 0, 0),     qRgb(128, 0, 128),   qRgb(128, 128, 0), qRgb(192, 192, 192),
                                  qRgb(128, 128, 128), qRgb(0, 0, 255),     qRgb(0, 255, 0),   qRgb(0, 255, 255),
                                  qRgb(255, 0, 0),     qRgb(255, 0, 255),   qRgb(255, 255, 0), qRgb(255, 255, 255)};
  Tracks::S().TrackStore = {Segment({{100, 300}, {500, 300}})};
  Vessel::S().vessel.TrackLineStyle = 5;
  QImage image(1200, 900, QImage::Format_RGB32);
  const ChartPixelPoint mid = GenFuncs::ChartPixelToScreen(ChartPixelPoint{300, 300});
  for (int index = 0; index < 16; ++index) {
    SCOPED_TRACE(index);
    image.fill(qRgb(20, 40, 60));  // no colour of the table
    Vessel::S().vessel.TrackColour = index;
    QPainter painter(&image);
    OravelDc dc{&image, &painter};
    Tracks::DrawTracks(&dc);
    painter.end();
    EXPECT_EQ(image.pixel(mid.x, mid.y), kTable[index]);
  }
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(TrackDrawTest, PositionsReadWithoutAChartArePlacedWhenOneOpens) {
  const PositionRecord placed = At(0, 250, 350);
  Chart::Reset();
  ASSERT_TRUE(Chart::IsNoChart());
  Tracks::S().TrackStore = Tracks::ReadTrackBytes(
      Tracks::TrackFileBytes({{placed}}, "2.25"));
  Tracks::ReprojectTracks();
  ASSERT_EQ(Tracks::S().TrackStore.at(0).size(), 1U);
  EXPECT_TRUE(Tracks::S().TrackStore[0][0].pixels.empty());
  OpenPlain(1200, 900);
  Tracks::ReprojectTracks();
  const PositionRecord& p = Tracks::S().TrackStore[0][0];
  ASSERT_EQ(p.pixels.size(), placed.pixels.size());
  EXPECT_EQ(p.pixels[0].x, placed.pixels[0].x);
  EXPECT_EQ(p.pixels[0].y, placed.pixels[0].y);
}

}  // namespace
