// The waypoints drawn on the demo chart's picture, checked at the pixels:
// icons by their three transfers in the Day and Night rows, the active icon
// inverted while flashing, alarm circles at two display scales, the labels
// by label mode and labels choice, the waypoint being dragged; the recorded
// print calls and a real printout read back with poppler's pdftoppm. Images
// are saved in the build folder for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/icons/waypoint_icon_art.h"
#include "platform/printer.h"
#include "velkar/foundation/registry.h"
#include "waypoint_chart_env.h"

namespace {

std::string OutputPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "tests" / "velkar" / "waypoints";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

class WaypointDrawTest : public WaypointChartEnv {
 protected:
  void SetUp() override {
    WaypointChartEnv::SetUp();
    WaypointServices::H().DrawWayPoints = [](OravelDc* dc) { Waypoints::DrawWayPoints(dc); };
    ChartViewServices::H().GetPaletteIndex = [this] { return palette; };
  }
  // The chart alone (no waypoints drawn) and with them, at the current view.
  void DrawBoth() {
    const auto table = Waypoints::S().WaypointTable;
    const int16_t count = Waypoints::S().WaypointCount;
    Waypoints::S().WaypointCount = 0;
    ChartDisplay::RedrawChartView();
    plain = m_image.copy();
    Waypoints::S().WaypointCount = count;
    ChartDisplay::RedrawChartView();
  }
  ChartPixelPoint ScreenOf(int16_t slot, int16_t plan = 0) const {
    return GenFuncs::ChartPixelToScreen(Table(slot).Position.pixels[static_cast<std::size_t>(plan)]);
  }
  // The 16 x 16 block at the icon's corner: every pixel as the three
  // transfers make it (the icon where the mask is black, the chart where it
  // is white), or the plain inverse of the icon.
  int WrongIconPixels(const ChartPixelPoint& s, int icon, int row, bool inverted) const {
    const QImage& strip = IconArt::WaypointIconStrip();
    int wrong = 0;
    for (int dy = 0; dy < 16; ++dy)
      for (int dx = 0; dx < 16; ++dx) {
        const QRgb source = strip.pixel(16 * icon + dx, row + dy);
        const bool clear = strip.pixel(16 * icon + dx, IconArt::kMaskRow + dy) == qRgb(255, 255, 255);
        const QRgb expected = inverted ? (~source | 0xFF000000u) : clear ? plain.pixel(s.x - 7 + dx, s.y - 7 + dy) : source;
        if ((m_image.pixel(s.x - 7 + dx, s.y - 7 + dy) | 0xFF000000u) != (expected | 0xFF000000u)) ++wrong;
      }
    return wrong;
  }
  int RedAt(int x, int y) const {
    const QRgb c = m_image.pixel(x, y);
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
  }
  // Changed pixels in a band of rows about the point, within 30 pixels across.
  int InkInRows(const ChartPixelPoint& s, int top, int bottom) const {
    int ink = 0;
    for (int y = s.y + top; y < s.y + bottom; ++y)
      for (int x = s.x - 30; x <= s.x + 30; ++x) ink += m_image.pixel(x, y) != plain.pixel(x, y);
    return ink;
  }
  void Save(const char* name) const { ASSERT_TRUE(m_image.save(QString::fromStdString(OutputPath(name)))); }

  int16_t palette = 0;
  QImage plain;
};

TEST_F(WaypointDrawTest, IconsInBothPlansByDayAndNight) {
  const ChartPixelPoint inset = PixelInPlan(1);
  const int16_t a = AddAt(0, 1150, 1000);
  const int16_t b = AddAt(1, inset.x, inset.y);
  Table(a).Icon = 1;
  Table(b).Icon = 9;
  ASSERT_TRUE(Table(b).Position.inside[1]);
  for (int16_t p : {int16_t{0}, int16_t{2}}) {
    palette = p;
    DrawBoth();
    Save(p == 0 ? "waypoints_day.png" : "waypoints_night.png");
    EXPECT_EQ(WrongIconPixels(ScreenOf(a, 0), 1, 16 * p, false), 0) << "palette " << p;
    EXPECT_EQ(WrongIconPixels(ScreenOf(b, 1), 9, 16 * p, false), 0) << "palette " << p;
  }
  // Night's picture is not Day's.
  const QImage& strip = IconArt::WaypointIconStrip();
  EXPECT_NE(strip.pixel(16 + 8, 8), strip.pixel(16 + 8, 32 + 8));
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(WaypointDrawTest, ActiveIconInvertedWhileFlashing) {
  const int16_t a = AddAt(0, 1150, 1000);
  const int16_t b = AddAt(0, 1250, 1000);
  Waypoints::S().ActiveWaypointIndex = a;
  Waypoints::ToggleActiveWaypointFlash();
  DrawBoth();
  Save("waypoints_flash.png");
  EXPECT_EQ(WrongIconPixels(ScreenOf(a), 0, 0, true), 0);
  EXPECT_EQ(WrongIconPixels(ScreenOf(b), 0, 0, false), 0);
  Waypoints::ToggleActiveWaypointFlash();
  DrawBoth();
  EXPECT_EQ(WrongIconPixels(ScreenOf(a), 0, 0, false), 0);
}

TEST_F(WaypointDrawTest, AlarmCircleOnlyForANegativeRangeScaledByTheDisplay) {
  const int16_t a = AddAt(0, 1150, 1000);
  const int16_t b = AddAt(0, 1150, 1300);
  // A range of 50 chart pixels: -0.5 NM on a plan of 100 pixels per NM.
  const float range = static_cast<float>(50.0 / Oravel::GetPixelsPerNM(0));
  Table(a).AlarmRange = -range;
  Table(b).AlarmRange = range;
  Chart::CentreHiResChart(Table(a).Position.pixels[0]);
  for (auto [scale, radius] : {std::pair{0.5F, 100}, std::pair{2.0F, 25}}) {
    // Zoomed in once from one to one, or out twice from there.
    if (scale < 1)
      Chart::PixelZoomIn();
    else
      for (int i = 0; i < 2; ++i) Chart::PixelZoomOut();
    ASSERT_FLOAT_EQ(Chart::GetChartPixelScale(), scale);
    DrawBoth();
    const ChartPixelPoint s = ScreenOf(a);
    EXPECT_TRUE(RedAt(s.x + radius, s.y) || RedAt(s.x + radius - 1, s.y)) << radius;
    EXPECT_TRUE(RedAt(s.x, s.y - radius) || RedAt(s.x, s.y - radius + 1)) << radius;
    EXPECT_FALSE(RedAt(s.x + radius + 3, s.y)) << radius;
    EXPECT_FALSE(RedAt(s.x + radius - 4, s.y)) << radius;
    if (scale < 1) Save("waypoints_circle.png");
    // The positive range has none (outside its red icon).
    const ChartPixelPoint t = ScreenOf(b);
    int red = 0;
    for (int dx = -radius - 2; dx <= radius + 2; ++dx)
      if (std::abs(dx) > 9 && m_image.rect().contains(t.x + dx, t.y)) red += RedAt(t.x + dx, t.y);
    EXPECT_EQ(red, 0) << radius;
  }
}

TEST_F(WaypointDrawTest, LabelsByModeChoiceAndTheDraggedWaypoint) {
  // Three waypoints; the middle one is the one being added.
  const int16_t a = AddAt(0, 800, 1000);
  const int16_t m = AddAt(0, 1200, 1000);
  const int16_t c = AddAt(0, 1600, 1000);
  struct Case {
    int16_t override, labelMode;
    bool activeCoord;
    bool name, position;        // of the other waypoints
    bool movingPosition;        // of the one being added
  } cases[] = {
      {0, 0, true, false, false, true}, {0, 1, true, true, false, true}, {0, 2, true, false, true, true},
      {0, 3, true, true, true, true},   {1, 0, true, true, true, true},   {2, 3, true, false, false, true},
      {2, 3, false, false, false, false}, {0, 3, false, true, true, false},
  };
  ChartMouse::SetMouseMode(ChartMouse::kModeAddWaypoint);
  Waypoints::S().NewWaypointIndex = m;
  for (const Case& k : cases) {
    Globals::S().ChartLabelMode = k.override;
    Registry::WriteSetting(Registry::Setting::ActiveCoord, k.activeCoord ? "True" : "False");
    ChartDisplay::LoadDisplayOptions();
    for (int16_t i : {a, m, c}) Table(i).LabelMode = k.labelMode;
    DrawBoth();
    const std::string what = std::to_string(k.override) + "/" + std::to_string(k.labelMode) + "/" +
                             std::to_string(k.activeCoord);
    for (int16_t i : {a, c}) {
      const ChartPixelPoint s = ScreenOf(i);
      EXPECT_EQ(InkInRows(s, 11, 26) > 10, k.name) << what << " slot " << i;
      EXPECT_EQ(InkInRows(s, -38, -24) > 10, k.position) << what << " slot " << i;
      EXPECT_EQ(InkInRows(s, -24, -10) > 10, k.position) << what << " slot " << i;
    }
    const ChartPixelPoint s = ScreenOf(m);
    EXPECT_EQ(InkInRows(s, 11, 26), 0) << what << " the dragged one has no name";
    EXPECT_EQ(InkInRows(s, -38, -10) > 10, k.movingPosition) << what;
    if (k.override == 0 && k.labelMode == 3 && k.activeCoord) Save("waypoints_labels.png");
  }
}

// Waypoints all round the picture, from just inside its edges to far
// outside: what their circles, icons and names bring into the picture is
// the same as the same part of a larger picture that holds them whole.
TEST_F(WaypointDrawTest, WaypointsBeyondTheEdgesDrawAsOnALargerPicture) {
  Chart::CentreHiResChart(ChartPixelPoint{1265, 885});
  ASSERT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);
  const int32_t left = scrollH, top = scrollV;  // the chart pixel at the picture's top left
  const int w = m_width, h = m_height;
  const float circle = static_cast<float>(-60.0 / Oravel::GetPixelsPerNM(0));  // 60 pixels
  // Every other distance out has long names; every fourth waypoint a circle.
  int n = 0, step = 0;
  for (int out : {-3, 1, 6, 12, 24, 45, 70, 110, 300}) {
    const bool longNames = step++ % 2 == 0;
    const int along = 40 + 37 * (n % 12);
    const ChartPixelPoint at[] = {{left - out, top + along % h},
                                  {left + w - 1 + out, top + (along + 90) % h},
                                  {left + along % w, top - out},
                                  {left + (along + 150) % w, top + h - 1 + out}};
    for (const ChartPixelPoint& p : at) {
      const int16_t slot = AddAt(0, p.x, p.y);
      PointRecord& r = Table(slot);
      r.Icon = static_cast<int16_t>(n % IconArt::kWaypointIconCount);
      r.LabelMode = n % 7 == 5 ? 3 : 1;
      if (longNames) r.Name = "A much longer waypoint name " + std::to_string(n);
      if (n % 4 == 1) r.AlarmRange = circle;
      ++n;
    }
  }
  Waypoints::S().WaypointCount = 0;
  ChartDisplay::RedrawChartView();
  const QImage chart = m_image.copy();
  Waypoints::S().WaypointCount = static_cast<int16_t>(n);

  QImage picture = chart.copy();
  OravelDc onPicture{&picture, nullptr};
  Waypoints::DrawWayPoints(&onPicture);
  // 200 pixels more on every side, the chart in the middle.
  constexpr int kMore = 200;
  QImage larger(w + 2 * kMore, h + 2 * kMore, QImage::Format_RGB32);
  larger.fill(qRgb(90, 140, 200));
  for (int y = 0; y < h; ++y)
    std::memcpy(larger.scanLine(y + kMore) + 4 * kMore, chart.constScanLine(y), static_cast<std::size_t>(4 * w));
  OravelDc onLarger{&larger, nullptr};
  scrollH = left - kMore, scrollV = top - kMore;
  Waypoints::DrawWayPoints(&onLarger);
  scrollH = left, scrollV = top;

  const QImage middle = larger.copy(kMore, kMore, w, h);
  int different = 0, drawnAtTheEdges = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      different += picture.pixel(x, y) != middle.pixel(x, y);
      if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) drawnAtTheEdges += picture.pixel(x, y) != chart.pixel(x, y);
    }
  EXPECT_EQ(different, 0);
  EXPECT_GT(drawnAtTheEdges, 20);  // the waypoints outside reach in
  EXPECT_TRUE(picture.save(QString::fromStdString(OutputPath("waypoints_at_the_edges.png"))));
}

TEST_F(WaypointDrawTest, PrintedCirclesIconsAndTexts) {
  const int16_t a = AddAt(0, 1150, 1000);
  const int16_t b = AddAt(0, 1250, 1000);
  Table(a).AlarmRange = static_cast<float>(-50.0 / Oravel::GetPixelsPerNM(0));
  Table(a).LabelMode = 3;
  Table(a).Icon = 5;
  Table(b).LabelMode = 0;
  Waypoints::RemoveWaypointSlot(a);  // a free slot prints nothing
  AddAt(0, 1150, 1000, a);
  Table(a).AlarmRange = static_cast<float>(-50.0 / Oravel::GetPixelsPerNM(0));
  Table(a).LabelMode = 3;
  Table(a).Icon = 5;
  Waypoints::S().ActiveWaypointIndex = a;  // prints like any other
  Waypoints::S().ActiveWaypointFlash = -1;
  std::string lat, lon;
  GenFuncs::FormatLatLong(lat, lon, Table(a).Position, 0, 1);
  for (int16_t mode : {int16_t{0}, int16_t{1}, int16_t{2}}) {
    prints.clear();
    Globals::S().ChartLabelMode = mode;
    Waypoints::PrintChartWaypoints();
    const auto ellipses = PrintsNamed("Ellipse");
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].numbers, (std::vector<int32_t>{528, 0, 1150, 1000, 50, 255}));
    const auto icons = PrintsNamed("Waypoint");
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].numbers, (std::vector<int32_t>{1150, 1000, 5, 0}));
    const std::vector<std::string> none{"", "", ""};
    EXPECT_EQ(icons[0].texts, mode == 2 ? none : (std::vector<std::string>{"WP001", lat, lon}));
    EXPECT_EQ(icons[1].texts, mode == 1 ? (std::vector<std::string>{"WP002", icons[1].texts[1], icons[1].texts[2]}) : none);
    if (mode == 1) {
      EXPECT_FALSE(icons[1].texts[1].empty());
    }
  }
  // Nothing without a database.
  prints.clear();
  Waypoints::S().WaypointDBName.clear();
  Waypoints::PrintChartWaypoints();
  EXPECT_TRUE(prints.empty());
}

TEST_F(WaypointDrawTest, DemoChartPrintoutShowsTheIconsAndCircle) {
  if (std::string(WAYPOINTS_PDFTOPPM).empty()) GTEST_SKIP() << "poppler's pdftoppm is not installed";
  NavLines::ResetPrintCalls();  // the engine's own print calls
  const int16_t a = AddAt(0, 1150, 1000);
  Table(a).Icon = 1;  // blue square
  Table(a).LabelMode = 1;
  Table(a).AlarmRange = static_cast<float>(-100.0 / Oravel::GetPixelsPerNM(0));
  Chart::CentreHiResChart(Table(a).Position.pixels[0]);
  const PrintedPage printed = PrintDemoPage("waypoints", [] { Waypoints::PrintChartWaypoints(); });
  const QImage& page = printed.image;
  ASSERT_FALSE(page.isNull());
  auto rendered = [&](double x, double y) { return printed.Rendered(x, y); };
  const ChartPixelPoint at = rendered(1150, 1000);
  long bx = 0, by = 0, blue = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb c = page.pixel(x, y);
      if (qBlue(c) > 180 && qRed(c) < 80 && qGreen(c) < 80) {
        bx += x;
        by += y;
        ++blue;
      }
    }
  ASSERT_GT(blue, 5);
  EXPECT_NEAR(bx / blue, at.x, 6);
  EXPECT_NEAR(by / blue, at.y, 6);
  // The red circle 100 chart pixels east of it.
  const ChartPixelPoint east = rendered(1250, 1000);
  int red = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QRgb c = page.pixel(east.x + dx, east.y + dy);
      red += qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
    }
  EXPECT_GT(red, 0);
  page.copy(at.x - 120, at.y - 120, 240, 240).save(QString::fromStdString(OutputPath("waypoints_print.png")));
}

}  // namespace
