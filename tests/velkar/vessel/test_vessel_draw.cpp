// The own vessel on the demo chart: drawn by the full redraw into the chart
// picture in GPS and DR mode (saved as vessel_draw_gps.png and
// vessel_draw_dr.png in the build folder for a look), its hit test in the
// pick, its printout through the recorded engine calls, and a real PDF of
// the chart with the vessel read back with poppler's pdftoppm.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStringList>

#include <cmath>
#include <filesystem>
#include <string>

#include "navlines_env.h"
#include "platform/printer.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/ports/comm.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_draw.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Dark(QRgb c) { return qGray(c) < 90; }
bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Pictures for a look go to the vessel tests' build folder.
std::string OutputPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "tests" / "velkar" / "vessel";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

class VesselDrawTest : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    Vessel::Reset();
    Vessel::ResetDrawErrors();
    Comm::Reset();
    ChartObjects::Reset();
    ChartMouse::Reset();
    Selection::Reset();
    Globals::S().ChartLabelMode = 0;
    Vessel::InstallVesselDrawing();
    NavLines::Print().PrintChartBoat = [this](int32_t x, int32_t y, float heading, int16_t plan,
                                              float scale, int32_t colour, int32_t sx, int32_t sy) {
      prints.push_back({"Boat",
                        {x, y, static_cast<int32_t>(std::lround(heading * 1000)), plan,
                         static_cast<int32_t>(std::lround(scale * 1000)), colour, sx, sy},
                        {}});
      return 1;
    };
    SetPictureSize(640, 448);
    ChartKit::WriteDemo(Root());
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
    ASSERT_EQ(Chart::GetLastPlan(), 1);
    // The overview shows the whole chart, four chart pixels to a picture pixel.
    ASSERT_FLOAT_EQ(Chart::GetChartPixelScale(), 4.0F);
    ChartDisplay::RedrawChartView();
    plain = m_image.copy();
  }
  void TearDown() override {
    ChartObjects::Reset();
    ChartMouse::Reset();
    Selection::Reset();
    Comm::Reset();
    Vessel::Reset();
    Vessel::ResetDrawErrors();
    Globals::S().ChartLabelMode = 0;
    NavLinesEnv::TearDown();
  }

  // The vessel in open sea on the main panel, heading north-east, its
  // predictor 3 NM ahead, the header mapping pixels 60 right and 40 down.
  void PlaceVessel(int16_t mode, int x = 1150, int y = 1000) {
    Vessel::OwnVesselRecord& v = Vessel::S().vessel;
    v.Mode = mode;
    v.Name = "Kestavo";
    v.NameDisplay = Vessel::kTrue;
    v.Position = At(0, x, y);
    v.Heading = 45;
    v.Course = 45;
    v.CourseOverGround = 45;
    v.SpeedOverGround = 6;
    v.Predictor.Enabled = Vessel::kTrue;
    v.Predictor.Minutes = 30;
    SetHeaderTransform(60, 40, 1);
  }
  // The full-resolution raster centred on the vessel (one chart pixel to a
  // picture pixel), and the bare chart there.
  void ZoomToVessel() {
    Chart::CentreHiResChart(VesselPixel());
    ASSERT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);
    const int16_t mode = Vessel::S().vessel.Mode;
    Vessel::S().vessel.Mode = Vessel::kOffLine;
    ChartDisplay::RedrawChartView();
    plain = m_image.copy();
    Vessel::S().vessel.Mode = mode;
  }
  static void SetHeaderTransform(float x, float y, float divisor) {
    Chart::S().header.transformX = x;
    Chart::S().header.transformY = y;
    Chart::S().header.transformDivisor = divisor;
  }
  static ChartPixelPoint Screen(const ChartPixelPoint& p) { return GenFuncs::ChartPixelToScreen(p); }
  static ChartPixelPoint VesselPixel(int16_t plan = 0) {
    return Vessel::S().vessel.Position.pixels[static_cast<std::size_t>(plan)];
  }
  // Picture pixels within `radius` of a picture point that the drawing changed.
  int Changed(const ChartPixelPoint& p, int radius) const { return ChangedNear(m_image, plain, p.x, p.y, radius); }
  bool DarkNear(const ChartPixelPoint& p, int radius = 1) const {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (Dark(m_image.pixel(p.x + dx, p.y + dy)) && !Dark(plain.pixel(p.x + dx, p.y + dy)))
          return true;
    return false;
  }
  int RedNear(const ChartPixelPoint& p, int radius) const {
    int red = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (m_image.rect().contains(p.x + dx, p.y + dy) &&
            Near(m_image.pixel(p.x + dx, p.y + dy), qRgb(255, 0, 0), 30))
          ++red;
    return red;
  }
  // The accuracy circle's radius in chart pixels: 1/20 NM (1/400 with
  // differential GPS) at the plan's scale.
  static int CircleRadius(int16_t plan, double fraction) {
    return static_cast<int>(std::lround(Oravel::GetPixelsPerNM(plan) * fraction));
  }
  void Save(const char* name) const { ASSERT_TRUE(m_image.save(QString::fromStdString(OutputPath(name)))); }

  QImage plain;
};

TEST_F(VesselDrawTest, GpsVesselWithCircleNameHeaderCrossAndPredictor) {
  PlaceVessel(Vessel::kGps);
  Vessel::S().vessel.Predictor.Minutes = 5;  // half a mile ahead
  ZoomToVessel();
  const ChartPixelPoint s = Screen(VesselPixel());
  ASSERT_FALSE(Dark(plain.pixel(s.x, s.y)));  // open sea
  ChartDisplay::RedrawChartView();
  Save("vessel_draw_gps.png");
  EXPECT_TRUE(Prompter().Records().empty());

  // The symbol: the engine's boat in its red fill about the point.
  EXPECT_GT(RedNear(s, 6), 8);
  // The circle of 1/20 NM on either side of the symbol, in the day text colour.
  const int r = CircleRadius(0, 1.0 / 20);
  ASSERT_GT(r, 8);
  for (auto [dx, dy] : {std::pair{r, 0}, std::pair{-r, 0}, std::pair{0, r}, std::pair{0, -r}})
    EXPECT_TRUE(DarkNear({s.x + dx, s.y + dy})) << dx << "," << dy;
  EXPECT_FALSE(DarkNear({s.x + r / 2 + 1, s.y + r / 2 + 1}, 0));  // inside, hollow
  // The cross at the header point (60 right and 40 down), arms of 9 pixels
  // from -4 to +4.
  const ChartPixelPoint t{s.x + 60, s.y + 40};
  for (auto [dx, dy] : {std::pair{-4, 0}, std::pair{4, 0}, std::pair{0, -4}, std::pair{0, 4}, std::pair{0, 0}})
    EXPECT_TRUE(Dark(m_image.pixel(t.x + dx, t.y + dy))) << dx << "," << dy;
  EXPECT_EQ(m_image.pixel(t.x - 5, t.y), plain.pixel(t.x - 5, t.y));
  EXPECT_EQ(m_image.pixel(t.x + 5, t.y), plain.pixel(t.x + 5, t.y));
  // The name centred 16 pixels below the point.
  int nameInk = 0;
  for (int y = s.y + 16; y < s.y + 32; ++y)
    for (int x = s.x - 25; x <= s.x + 25; ++x) nameInk += Dark(m_image.pixel(x, y)) && !Dark(plain.pixel(x, y));
  EXPECT_GT(nameInk, 20);

  // The predictor ends 0.5 NM north-east (rhumb line, mid-latitude scaling).
  const auto& v = Vessel::S().vessel;
  const double lat = v.Position.wgs84.lat / 3600 * kPi / 180;
  EXPECT_NEAR(v.Predictor.EndPosition.wgs84.lat - v.Position.wgs84.lat, 0.5 * 60 * std::cos(kPi / 4), 0.2);
  EXPECT_NEAR((v.Predictor.EndPosition.wgs84.lon - v.Position.wgs84.lon) * std::cos(lat),
              0.5 * 60 * std::sin(kPi / 4), 0.2);
  ASSERT_TRUE(v.Predictor.EndPosition.inside[0]);
  const ChartPixelPoint e = Screen(v.Predictor.EndPosition.pixels[0]);
  // Line and arrow head: ink half-way along and at the end.
  EXPECT_GT(Changed({(s.x + e.x) / 2, (s.y + e.y) / 2}, 1), 0);
  EXPECT_GT(Changed(e, 3), 3);
  // The barbs point back south and west of the tip (course 45: 180 and 270).
  EXPECT_TRUE(DarkNear({e.x, e.y + 8}));
  EXPECT_TRUE(DarkNear({e.x - 8, e.y}));
}

TEST_F(VesselDrawTest, DrVesselHasNoCircleWhateverTheGpsSetting) {
  Comm::S().settings.DiffGPS = 1;
  PlaceVessel(Vessel::kDeadReckoning);
  Vessel::S().vessel.Heading = 300;  // not used outside GPS mode: the course turns the symbol
  Vessel::S().vessel.Predictor.Minutes = 5;
  ZoomToVessel();
  const ChartPixelPoint s = Screen(VesselPixel());
  ChartDisplay::RedrawChartView();
  Save("vessel_draw_dr.png");
  EXPECT_GT(RedNear(s, 6), 8);
  const int r = CircleRadius(0, 1.0 / 20);
  for (auto [dx, dy] : {std::pair{r, 0}, std::pair{-r, 0}})
    EXPECT_EQ(Changed({s.x + dx, s.y + dy}, 1), 0) << dx;
  EXPECT_TRUE(Dark(m_image.pixel(s.x + 60, s.y + 40)));  // the header cross is still there

  // GPS with differential: the circle shrinks to 1/400 NM.
  auto& v = Vessel::S().vessel;
  v.Mode = Vessel::kGps;
  ChartDisplay::RedrawChartView();
  EXPECT_EQ(Changed({s.x + r, s.y}, 1), 0);
  // The symbol is turned by the heading in GPS mode, by the course otherwise
  // (the window leaves out the circle of 1/20 NM).
  Comm::S().settings.DiffGPS = 0;
  auto symbol = [&] {
    ChartDisplay::RedrawChartView();
    return m_image.copy(s.x - 8, s.y - 8, 17, 17);
  };
  v.Heading = 225;
  v.Course = 45;
  const QImage byHeading = symbol();
  v.Mode = Vessel::kDeadReckoning;
  v.Heading = 45;
  v.Course = 225;
  EXPECT_EQ(symbol(), byHeading);
  v.Course = 45;
  EXPECT_NE(symbol(), byHeading);
}

TEST_F(VesselDrawTest, VesselInTheHarbourIsDrawnOnBothPlans) {
  // In the PORT ALDER inset, which the main panel shows at half its scale.
  PlaceVessel(Vessel::kGps);
  auto& v = Vessel::S().vessel;
  v.Position = At(1, 2100, 1400);
  v.Predictor.Enabled = Vessel::kFalse;
  SetHeaderTransform(0, 0, 0);
  ASSERT_TRUE(v.Position.inside[0]);
  ASSERT_TRUE(v.Position.inside[1]);
  const ChartPixelPoint main = Screen(VesselPixel(0)), inset = Screen(VesselPixel(1));
  ChartDisplay::RedrawChartView();
  Save("vessel_draw_harbour_gps.png");
  EXPECT_TRUE(Prompter().Records().empty());
  EXPECT_GT(RedNear(main, 6), 8);
  EXPECT_GT(RedNear(inset, 6), 8);
  // The inset's circle of 1/20 NM at its own scale (4 chart pixels to a picture pixel).
  const int r = static_cast<int>(std::lround(CircleRadius(1, 1.0 / 20) / 4.0));
  ASSERT_GT(r, 6);
  // Across the symbol's axis (north-west and south-east of it).
  const int d = static_cast<int>(std::lround(r / std::sqrt(2.0)));
  EXPECT_TRUE(DarkNear({inset.x - d, inset.y - d}));
  EXPECT_TRUE(DarkNear({inset.x + d, inset.y + d}));
  const QImage gps = m_image.copy();

  v.Mode = Vessel::kDeadReckoning;
  ChartDisplay::RedrawChartView();
  Save("vessel_draw_harbour_dr.png");
  EXPECT_GT(RedNear(main, 6), 8);
  EXPECT_GT(RedNear(inset, 6), 8);
  EXPECT_EQ(Changed({inset.x - d, inset.y - d}, 1), 0);
  EXPECT_EQ(Changed({inset.x + d, inset.y + d}, 1), 0);
  EXPECT_NE(m_image, gps);
}

TEST_F(VesselDrawTest, HiddenNameAndNoHeaderTransformDrawNeither) {
  PlaceVessel(Vessel::kDeadReckoning);
  Vessel::S().vessel.NameDisplay = Vessel::kFalse;
  SetHeaderTransform(60, 40, 0);
  Vessel::S().vessel.Predictor.Minutes = 5;
  ZoomToVessel();
  const ChartPixelPoint s = Screen(VesselPixel());
  ChartDisplay::RedrawChartView();
  EXPECT_GT(RedNear(s, 6), 8);
  EXPECT_EQ(Changed({s.x + 60, s.y + 40}, 4), 0);
  EXPECT_EQ(Changed({s.x, s.y + 22}, 5), 0);
}

TEST_F(VesselDrawTest, VesselInNoPlanDrawsOnlyThePredictor) {
  // Just west of the main panel's border, steering east into it.
  PlaceVessel(Vessel::kGps, 20, 900);
  auto& v = Vessel::S().vessel;
  ASSERT_FALSE(v.Position.inside[0]);
  ASSERT_FALSE(v.Position.inside[1]);
  v.CourseOverGround = 90;
  v.SpeedOverGround = 10;
  v.Predictor.Minutes = static_cast<float>(400 / Oravel::GetPixelsPerNM(0) / 10 * 60);  // 400 chart pixels
  ChartDisplay::RedrawChartView();
  // No symbol, circle, cross or name at the vessel's pixel (5, 225 on the picture).
  EXPECT_EQ(Changed({5, 225}, 4), 0);
  EXPECT_EQ(Changed({5 + 15, 225 + 10}, 4), 0);
  EXPECT_EQ(RedNear({5, 225}, 5), 0);
  ASSERT_TRUE(v.Predictor.EndPosition.inside[0]);
  const ChartPixelPoint e = Screen(v.Predictor.EndPosition.pixels[0]);
  EXPECT_NEAR(e.x, 105, 2);
  EXPECT_GT(Changed(e, 3), 3);                 // the arrow head
  EXPECT_GT(Changed({60, e.y}, 1), 0);         // the line from the panel's border
}

TEST_F(VesselDrawTest, OffLineDrawsOnlyWhileBeingPlaced) {
  PlaceVessel(Vessel::kOffLine);
  ChartDisplay::RedrawChartView();
  EXPECT_EQ(m_image, plain);  // not even the predictor
  mouseMode = 8;
  const ChartPixelPoint s = Screen(VesselPixel());
  ChartDisplay::RedrawChartView();
  EXPECT_GT(RedNear(s, 6), 8);
  EXPECT_GT(Changed(Screen(Vessel::S().vessel.Predictor.EndPosition.pixels[0]), 3), 3);
  // Mode 3 (connecting) counts as off line too.
  Vessel::S().vessel.Mode = Vessel::kGpsConnecting;
  mouseMode = 0;
  ChartDisplay::RedrawChartView();
  EXPECT_EQ(m_image, plain);
}

TEST_F(VesselDrawTest, HitSquareIsInclusiveAtEightDisplayPixels) {
  PlaceVessel(Vessel::kDeadReckoning);
  const ChartPixelPoint v = VesselPixel();
  struct Case {
    int dx, dy;
    int16_t mode;
    int16_t vesselMode;
    int16_t plan;
    bool hit;
  };
  // 8 display pixels at 4 chart pixels each: 32 chart pixels.
  const Case cases[] = {
      {0, 0, 0, Vessel::kDeadReckoning, 0, true},     {32, -32, 0, Vessel::kDeadReckoning, 0, true},
      {-32, 32, 0, Vessel::kGps, 0, true},            {33, 0, 0, Vessel::kDeadReckoning, 0, false},
      {0, -33, 0, Vessel::kFileDR, 0, false},         {5, 5, 1, Vessel::kDeadReckoning, 0, false},
      {5, 5, 8, Vessel::kDeadReckoning, 0, false},    {5, 5, 0, Vessel::kOffLine, 0, false},
      {5, 5, 0, Vessel::kGpsConnecting, 0, false},    {5, 5, 0, Vessel::kDeadReckoning, 1, false},
  };
  for (const Case& c : cases) {
    Vessel::S().vessel.Mode = c.vesselMode;
    mouseMode = c.mode;
    Selection::PickRecord pick;
    pick.Kinds = Selection::kPickWaypoint;  // an earlier hit stays
    pick.Cursor.plan = c.plan;
    pick.Cursor.pixel = {v.x + c.dx, v.y + c.dy};
    Vessel::HitTestVessel(pick);
    EXPECT_EQ(pick.VesselHit, c.hit) << c.dx << "," << c.dy << " mode " << c.mode;
    EXPECT_EQ(pick.Kinds, c.hit ? Selection::kPickWaypoint | Selection::kPickVessel
                                : Selection::kPickWaypoint);
  }
  // Through the main window's pick at a cursor beside the vessel.
  Vessel::S().vessel.Mode = Vessel::kDeadReckoning;
  mouseMode = 0;
  VesselServices::H().IsVesselActive = [] { return Vessel::IsVesselActive() != 0; };
  Selection::PickObjects(1, CursorAt(v.x + 30, v.y + 12));
  EXPECT_TRUE(Selection::Pick().VesselHit);
  EXPECT_EQ(Selection::GetPickKinds() & Selection::kPickVessel, Selection::kPickVessel);
}

TEST_F(VesselDrawTest, PrintsSymbolCircleCrossNameAndPredictor) {
  PlaceVessel(Vessel::kGps);
  Vessel::S().vessel.NameDisplay = Vessel::kFalse;
  const ChartPixelPoint p = VesselPixel();
  ChartPrintServices::PrintChartOverlays(0x800, ChartPrintServices::PageScale{14, 12});
  ASSERT_FALSE(prints.empty());
  // The symbol in green with the page's sizes, the heading as on the screen.
  const PrintCall& boat = prints[0];
  EXPECT_EQ(boat.name, "Boat");
  EXPECT_EQ(boat.numbers, (std::vector<int32_t>{p.x, p.y, 45000, 0, 4000, 65280, 14, 12}));
  // The hollow black circle of 1/20 NM in chart pixels.
  ASSERT_GE(prints.size(), 4u);
  EXPECT_EQ(prints[1].name, "Ellipse");
  const int32_t r = static_cast<int32_t>(std::lround(Oravel::GetPixelsPerNM(0) / 20));
  EXPECT_EQ(prints[1].numbers, (std::vector<int32_t>{1040, 0, p.x, p.y, r, 0}));
  // The cross at the header point, half-length 1.5 x 12.
  EXPECT_EQ(prints[2].numbers, (std::vector<int32_t>{4608, p.x + 60 - 18, p.y + 40, p.x + 60 + 18, p.y + 40, 0}));
  EXPECT_EQ(prints[3].numbers, (std::vector<int32_t>{4608, p.x + 60, p.y + 40 - 18, p.x + 60, p.y + 40 + 18, 0}));
  EXPECT_TRUE(PrintsNamed("Text").empty());
  // The predictor: its line from the vessel, then two strokes of 2.5 x 12
  // = 30 back from its end, south and west for a course of 45.
  const auto& end = Vessel::S().vessel.Predictor.EndPosition;
  ASSERT_TRUE(end.inside[0]);
  const ChartPixelPoint e = end.pixels[0];
  ASSERT_GE(prints.size(), 7u);
  const PrintCall& line = prints[4];
  EXPECT_EQ(line.numbers, (std::vector<int32_t>{4608, p.x, p.y, e.x, e.y, 0}));
  EXPECT_EQ(prints[5].numbers, (std::vector<int32_t>{4608, e.x, e.y, e.x, e.y + 30, 0}));
  EXPECT_EQ(prints[6].numbers, (std::vector<int32_t>{4608, e.x, e.y, e.x - 30, e.y, 0}));
  EXPECT_EQ(prints.size(), 7u);

  // DR: no circle; the symbol turned by the course.
  prints.clear();
  Vessel::S().vessel.Mode = Vessel::kDeadReckoning;
  Vessel::S().vessel.Course = 300;
  ChartPrintServices::PrintChartOverlays(0x800, ChartPrintServices::PageScale{14, 12});
  EXPECT_TRUE(PrintsNamed("Ellipse").empty());
  EXPECT_EQ(prints[0].numbers[2], 300000);
  // Not chosen in the print options: nothing.
  prints.clear();
  ChartPrintServices::PrintChartOverlays(0x20, ChartPrintServices::PageScale{14, 12});
  EXPECT_TRUE(prints.empty());
}

TEST_F(VesselDrawTest, PrintedNameFollowsTheLabelMode) {
  PlaceVessel(Vessel::kDeadReckoning);
  Vessel::S().vessel.Predictor.Enabled = Vessel::kFalse;
  const ChartPixelPoint p = VesselPixel();
  struct Case {
    Vessel::VbBool shown;
    int16_t labels;
    bool printed;
  };
  for (const Case c : {Case{Vessel::kTrue, 0, true}, Case{Vessel::kFalse, 0, false},
                       Case{Vessel::kFalse, 1, true}, Case{Vessel::kTrue, 2, false},
                       Case{Vessel::kTrue, 1, true}}) {
    prints.clear();
    Vessel::S().vessel.NameDisplay = c.shown;
    Globals::S().ChartLabelMode = c.labels;
    int32_t sx = 10, sy = 11;
    Vessel::PrintChartVessel(sx, sy);
    const auto texts = PrintsNamed("Text");
    ASSERT_EQ(texts.size(), c.printed ? 1u : 0u) << c.shown << " " << c.labels;
    if (c.printed) {
      EXPECT_EQ(texts[0].numbers, (std::vector<int32_t>{1, p.x, p.y + 33, 18, 0}));
      EXPECT_EQ(texts[0].texts[0], "Kestavo");
    }
  }
}

TEST_F(VesselDrawTest, VesselInTheInsetPrintsOnItsPlan) {
  PlaceVessel(Vessel::kGps);
  Vessel::S().vessel.Position = At(1, 2100, 1400);
  Vessel::S().vessel.Predictor.Enabled = Vessel::kFalse;
  SetHeaderTransform(0, 0, 0);
  const auto& pos = Vessel::S().vessel.Position;
  // The main panel shows the harbour too, at its own scale.
  ASSERT_TRUE(pos.inside[0]);
  ASSERT_TRUE(pos.inside[1]);
  int32_t sx = 9, sy = 9;
  Vessel::PrintChartVessel(sx, sy);
  // Symbol, circle and name on each plan, the main panel first.
  ASSERT_EQ(prints.size(), 6u);
  for (int16_t plan : {0, 1}) {
    const auto at = static_cast<std::size_t>(3 * plan);
    const PrintCall& boat = prints[at];
    const ChartPixelPoint p = pos.pixels[static_cast<std::size_t>(plan)];
    EXPECT_EQ(boat.name, "Boat");
    EXPECT_EQ(boat.numbers[0], p.x);
    EXPECT_EQ(boat.numbers[3], plan);
    const int32_t r = static_cast<int32_t>(std::lround(Oravel::GetPixelsPerNM(plan) / 20));
    EXPECT_EQ(prints[at + 1].numbers, (std::vector<int32_t>{1040, 0, p.x, p.y, r, 0}));
    EXPECT_EQ(prints[at + 2].numbers, (std::vector<int32_t>{1, p.x, p.y + 27, 18, 0}));
  }
  EXPECT_EQ(pos.pixels[1].x, 2100);
  EXPECT_NE(Oravel::GetPixelsPerNM(0), Oravel::GetPixelsPerNM(1));
}

TEST_F(VesselDrawTest, ErrorsAreShownOncePerKindUntilTheyStop) {
  PlaceVessel(Vessel::kDeadReckoning);
  int failures = 9;
  NavLines::Print().PrintChartBoat = [&](int32_t, int32_t, float, int16_t, float, int32_t, int32_t, int32_t) -> int32_t {
    if (failures != 0) Platform::Raise(failures);
    prints.push_back({"Boat", {}, {}});
    return 1;
  };
  int32_t sx = 10, sy = 10;
  // A subscript out of range skips only its step.
  Vessel::PrintChartVessel(sx, sy);
  EXPECT_TRUE(Prompter().Records().empty());
  EXPECT_FALSE(PrintsNamed("Line").empty());
  // Another error ends the printout and is shown once.
  failures = 5;
  prints.clear();
  Vessel::PrintChartVessel(sx, sy);
  EXPECT_TRUE(prints.empty());
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_TRUE(ReportedUnder("PrintChartVessel"));
  Vessel::PrintChartVessel(sx, sy);
  Vessel::PrintChartVessel(sx, sy);
  EXPECT_EQ(Prompter().Records().size(), 1u);
  // Another kind is shown once too.
  failures = 6;
  Vessel::PrintChartVessel(sx, sy);
  Vessel::PrintChartVessel(sx, sy);
  EXPECT_EQ(Prompter().Records().size(), 2u);
  // Once a printout went well, the next failure is shown again.
  failures = 0;
  Vessel::PrintChartVessel(sx, sy);
  failures = 5;
  Vessel::PrintChartVessel(sx, sy);
  EXPECT_EQ(Prompter().Records().size(), 3u);

  // The drawing: a header transform beyond the 32-bit pixels overflows.
  SetHeaderTransform(3e9F, 0, 1);
  for (int i = 0; i < 3; ++i) ChartDisplay::RedrawChartView();
  ASSERT_EQ(Prompter().Records().size(), 4u);
  EXPECT_TRUE(ReportedUnder("DrawVessel"));
  SetHeaderTransform(0, 0, 1);
  ChartDisplay::RedrawChartView();
  SetHeaderTransform(3e9F, 0, 1);
  ChartDisplay::RedrawChartView();
  EXPECT_EQ(Prompter().Records().size(), 5u);
}

// ---- a printout of the demo chart with the vessel, read back with pdftoppm

std::string RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput().toStdString();
}

TEST_F(VesselDrawTest, DemoChartPdfShowsTheVessel) {
  if (std::string(VESSEL_PDFTOPPM).empty()) GTEST_SKIP() << "poppler's pdftoppm is not installed";
  NavLines::ResetPrintCalls();  // the engine's own print calls
  PlaceVessel(Vessel::kGps, 1150, 1000);
  ZoomToVessel();  // the printout takes the full-resolution raster
  SetHeaderTransform(100, 40, 1);  // the cross clear of the name's box
  const std::string pdf = (Home() / "vessel.pdf").string();
  auto dialogs = Platform::SetHeadlessPrinting(pdf);
  int32_t first = 0, last = 0;
  ASSERT_EQ(Oravel::BeginPrinting(nullptr, "Chart 4000", 1, first, last), 1);
  ASSERT_EQ(Oravel::PrintChart(nullptr, "", 1, 0, "Velkar", "Demo chart", "GB 4000", "Not for navigation"), 1);
  OravelDc* printer = nullptr;
  int32_t left = 0, top = 0, width = 0, height = 0, dpiX = 0, dpiY = 0, cw = 0, ch = 0;
  Oravel::GetPrintChartArea(printer, left, top, width, height, dpiX, dpiY, cw, ch);
  ASSERT_GT(cw, 0);
  int32_t sx = 12, sy = 12;
  Vessel::PrintChartVessel(sx, sy);
  ASSERT_EQ(Oravel::EndPrinting(), 1);
  Platform::ClearHeadlessPrinting();
  EXPECT_TRUE(Prompter().Records().empty());

  const std::string prefix = (Home() / "vessel").string();
  RunTool(VESSEL_PDFTOPPM, {"-r", "200", "-png", "-singlefile", QString::fromStdString(pdf),
                            QString::fromStdString(prefix)});
  const QImage page(QString::fromStdString(prefix + ".png"));
  ASSERT_FALSE(page.isNull());
  // Printer pixel p (600 dpi, printable area from the 5 mm margin) is
  // rendered pixel (p + 118) / 3 at 200 dpi.
  const ChartPixelPoint v = VesselPixel();
  auto rendered = [&](double chartX, double chartY) {
    return ChartPixelPoint{static_cast<int>((left + chartX * width / cw + 118) / 3),
                           static_cast<int>((top + chartY * height / ch + 118) / 3)};
  };
  // The green symbol, and nothing else green on the page, at the vessel.
  const ChartPixelPoint at = rendered(v.x, v.y);
  long gx = 0, gy = 0, green = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (Near(page.pixel(x, y), qRgb(0, 255, 0), 70)) {
        gx += x;
        gy += y;
        ++green;
      }
  ASSERT_GT(green, 5);
  EXPECT_NEAR(gx / green, at.x, 6);
  EXPECT_NEAR(gy / green, at.y, 6);
  auto darkNear = [&](double chartX, double chartY, int radius) {
    const ChartPixelPoint c = rendered(chartX, chartY);
    int dark = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) dark += Dark(page.pixel(c.x + dx, c.y + dy));
    return dark;
  };
  // The black accuracy circle 1/20 NM about it, east and west.
  const double r = Oravel::GetPixelsPerNM(0) / 20;
  EXPECT_GT(darkNear(v.x + r, v.y, 2), 0);
  EXPECT_GT(darkNear(v.x - r, v.y, 2), 0);
  // The header cross and the predictor's end with its arrow head.
  EXPECT_GT(darkNear(v.x + 100, v.y + 40, 1), 2);
  const ChartPixelPoint e = Vessel::S().vessel.Predictor.EndPosition.pixels[0];
  EXPECT_GT(darkNear(e.x, e.y, 3), 2);
  page.copy(at.x - 150, at.y - 150, 300, 300).save(QString::fromStdString(OutputPath("vessel_print.png")));
}

}  // namespace
