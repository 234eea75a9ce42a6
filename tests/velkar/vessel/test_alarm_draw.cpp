// The anchor circle and the man-overboard mark on the demo chart: drawn by
// the full redraw into the chart picture (saved as anchor_alarm_day.png,
// anchor_alarm_night.png, man_overboard.png and man_overboard_inverted.png
// in the vessel tests' build folder for a look), carried to another chart
// when it is opened, and printed through the recorded engine calls.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/icons/waypoint_icon_art.h"
#include "navlines_env.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/vessel/alarms.h"
#include "vessel_view_env.h"

namespace {

std::string OutputPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "tests" / "velkar" / "vessel";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

class AlarmDrawTest : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    Alarms::Reset();
    Alarms::InstallAnchorAndManOverboard();
    MainWindowServices::H().ReprojectAllObjects = [] { MainModules::H().ReprojectAlarms(); };
    // The view draws the chart in the palette the display options hold.
    ChartViewServices::H().GetPaletteIndex = [] { return ChartDisplay::GetPaletteIndex(); };
    // The demo chart and one east of it that overlaps its eastern half.
    const ChartKit::ChartDescription demo = ChartKit::DemoChart();
    const ChartKit::ChartDescription east = VesselViewTest::EastChart("4001", 25000, 8);
    ChartKit::WriteCatalogue({{demo, ChartKit::WriteChart(demo, Root())}, {east, ChartKit::WriteChart(east, Root())}},
                             Root());
    SetPictureSize(320, 240);
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
  }
  void TearDown() override {
    Alarms::Reset();
    MainModules::Reset();
    NavLinesEnv::TearDown();
  }
  // The picture at full resolution about a chart pixel, without the alarms.
  void ZoomTo(const ChartPixelPoint& p) {
    Chart::CentreHiResChart(p);
    ASSERT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);
    Redraw(false);
  }
  // The full redraw; `alarms` false keeps the bare chart in `plain`.
  void Redraw(bool alarms) {
    const Alarms::AnchorAlarmRecord anchor = Alarms::S().anchor;
    const Alarms::ManOverboardRecord mob = Alarms::S().manOverboard;
    if (!alarms) {
      Alarms::S().anchor.Set = Vessel::kFalse;
      Alarms::S().manOverboard.Active = Vessel::kFalse;
    }
    ChartDisplay::RedrawChartView();
    if (!alarms) {
      plain = m_image.copy();
      Alarms::S().anchor = anchor;
      Alarms::S().manOverboard = mob;
    }
  }
  static ChartPixelPoint Screen(const PositionRecord& p, int plan = 0) {
    return GenFuncs::ChartPixelToScreen(p.pixels.at(static_cast<std::size_t>(plan)));
  }
  // Inside a circle about `c` of radius `r`: pixels darkened and pixels left
  // as they were; a pixel that the drawing made lighter anywhere counts in `lighter`.
  struct Inside {
    int darkened = 0, kept = 0, lighter = 0;
  };
  Inside Compare(const ChartPixelPoint& c, int r) const {
    Inside n;
    for (int y = c.y - r + 2; y <= c.y + r - 2; ++y)
      for (int x = c.x - r + 2; x <= c.x + r - 2; ++x) {
        if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) > (r - 2) * (r - 2)) continue;
        const QRgb now = m_image.pixel(x, y), before = plain.pixel(x, y);
        if (qRed(now) > qRed(before) || qGreen(now) > qGreen(before) || qBlue(now) > qBlue(before)) ++n.lighter;
        if (now == before) ++n.kept;
        else ++n.darkened;
      }
    return n;
  }
  void Save(const char* name) const { ASSERT_TRUE(m_image.save(QString::fromStdString(OutputPath(name)))); }

  QImage plain;
};

TEST_F(AlarmDrawTest, AnchorCircleIsAHatchThatOnlyDarkensTheChartInDayAndNight) {
  Alarms::AnchorAlarmRecord& a = Alarms::S().anchor;
  a.Set = Vessel::kTrue;
  a.Position = At(0, 1150, 1000);
  a.Radius = 0.3;
  const int r = static_cast<int>(std::lround(Oravel::GetPixelsPerNM(0) * 0.3));
  ASSERT_GT(r, 20);
  for (const int16_t palette : {0, 2}) {
    SCOPED_TRACE(palette);
    ChartDisplay::SetChartPalette(palette);
    ZoomTo(a.Position.pixels[0]);
    Redraw(true);
    Save(palette == 0 ? "anchor_alarm_day.png" : "anchor_alarm_night.png");
    const ChartPixelPoint c = Screen(a.Position);
    const Inside n = Compare(c, r);
    // A hatch: lines and gaps, and the mask pen never lightens, so what was
    // dark stays dark.
    EXPECT_GT(n.darkened, n.kept / 8);
    EXPECT_GT(n.kept, n.darkened);
    EXPECT_EQ(n.lighter, 0);
    // Nothing outside the circle changes.
    EXPECT_EQ(ChangedNear(m_image, plain, c.x + r + 6, c.y, 3), 0);
    EXPECT_GT(ChangedNear(m_image, plain, c.x + r, c.y, 1), 0);
  }
}

TEST_F(AlarmDrawTest, AfterAnotherChartIsOpenedTheAlarmsAreDrawnThere) {
  Alarms::AnchorAlarmRecord& a = Alarms::S().anchor;
  a.Set = Vessel::kTrue;
  a.Radius = 0.2;
  // Four miles east of the demo chart's centre: on both charts.
  const double lat = 54 + 50.0 / 60;
  a.Position.wgs84 = {(4 + 40.0 / 60 + 4 / (60 * std::cos(lat * M_PI / 180))) * 3600, lat * 3600};
  ChartDisplay::PlaceWGS84Position(a.Position);
  Alarms::S().manOverboard.Active = Vessel::kTrue;
  Alarms::S().manOverboard.Position = a.Position;
  const ChartPixelPoint onDemo = a.Position.pixels.at(0);
  Chart::NewChart("4001");
  ASSERT_EQ(Chart::GetChartNumber(), "4001");
  ASSERT_TRUE(a.Position.inside.at(0));
  EXPECT_NE(a.Position.pixels[0].x, onDemo.x);
  EXPECT_EQ(Alarms::S().manOverboard.Position.pixels.at(0).x, a.Position.pixels[0].x);
  ZoomTo(a.Position.pixels[0]);
  Redraw(true);
  const int r = static_cast<int>(std::lround(Oravel::GetPixelsPerNM(0) * 0.2));
  EXPECT_GT(Compare(Screen(a.Position), r).darkened, 20);
}

TEST_F(AlarmDrawTest, ManOverboardMarkIsTheMaskedIconOrTheInvertedSquare) {
  Alarms::ManOverboardRecord& m = Alarms::S().manOverboard;
  m.Active = Vessel::kTrue;
  m.Position = At(0, 1150, 1000);
  ZoomTo(m.Position.pixels[0]);
  const ChartPixelPoint s = Screen(m.Position);
  const QImage& strip = IconArt::WaypointIconStrip();
  const int sx = 16 * 36;
  for (const bool inverted : {false, true}) {
    SCOPED_TRACE(inverted);
    Alarms::S().ManOverboardFlash = inverted ? Vessel::kTrue : Vessel::kFalse;
    Redraw(true);
    Save(inverted ? "man_overboard_inverted.png" : "man_overboard.png");
    int checked = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const QRgb now = m_image.pixel(s.x - 7 + x, s.y - 7 + y) & 0xFFFFFF;
        const QRgb before = plain.pixel(s.x - 7 + x, s.y - 7 + y) & 0xFFFFFF;
        const QRgb icon = strip.pixel(sx + x, IconArt::kDayRow + y) & 0xFFFFFF;
        const bool transparent = (strip.pixel(sx + x, IconArt::kMaskRow + y) & 0xFFFFFF) == 0xFFFFFF;
        if (inverted) {
          EXPECT_EQ(now, ~icon & 0xFFFFFF) << x << "," << y;
        } else {
          EXPECT_EQ(now, transparent ? before : icon) << x << "," << y;
        }
        ++checked;
      }
    EXPECT_EQ(checked, 256);
    // Outside the square the chart is untouched.
    EXPECT_EQ(ChangedNear(m_image, plain, s.x - 12, s.y, 2), 0);
  }
}

TEST_F(AlarmDrawTest, PrintsTheCircleAndTheLabelledMark) {
  Alarms::AnchorAlarmRecord& a = Alarms::S().anchor;
  a.Set = Vessel::kTrue;
  a.Position = At(0, 1150, 1000);
  a.Radius = 0.25;
  Alarms::S().manOverboard.Active = Vessel::kTrue;
  Alarms::S().manOverboard.Position = At(0, 1200, 900);
  std::vector<std::vector<std::string>> waypoints;
  NavLines::Print().PrintWaypointOnChart = [&](int32_t x, int32_t y, const std::string& t1, const std::string& t2,
                                               const std::string& t3, int16_t icon, int32_t colour) {
    waypoints.push_back({std::to_string(x), std::to_string(y), t1, t2, t3, std::to_string(icon),
                         std::to_string(colour)});
    return 1;
  };
  // Both selected in the print options: 0x400 anchor alarms, 0x1000 man overboard.
  ChartPrintServices::PrintChartOverlays(0x400 | 0x1000, ChartPrintServices::PageScale{14, 12});
  const auto ellipses = PrintsNamed("Ellipse");
  ASSERT_EQ(ellipses.size(), 1u);
  const int32_t r = static_cast<int32_t>(std::lround(static_cast<float>(Oravel::GetPixelsPerNM(0)) * 0.25));
  EXPECT_EQ(ellipses[0].numbers, (std::vector<int32_t>{320, 2, 1150, 1000, r, 0}));
  ASSERT_EQ(waypoints.size(), 1u);
  std::string lat, lon;
  GenFuncs::FormatLatLong(lat, lon, Alarms::S().manOverboard.Position, 0, 1);
  EXPECT_EQ(waypoints[0], (std::vector<std::string>{"1200", "900", "MAN OVERBOARD", lat, lon, "36", "0"}));
  EXPECT_NE(lat.find("N"), std::string::npos);
  // Neither is printed unless chosen.
  prints.clear();
  waypoints.clear();
  ChartPrintServices::PrintChartOverlays(0x20, ChartPrintServices::PageScale{14, 12});
  EXPECT_TRUE(PrintsNamed("Ellipse").empty());
  EXPECT_TRUE(waypoints.empty());
}

}  // namespace
