// The grid view's model: defaults, the pixel conversion on a device of
// 1024 pixels and 320 mm across, scales and zooming, orientation, the
// centre and the stored configuration.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "common/settings.h"
#include "platform/dc.h"
#include "plenara/grid_view.h"
#include "testenv/test_env.h"

namespace {

class GridViewTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    CGridView::SetDeviceMetrics(1024, 320);
    m_image = QImage(800, 600, QImage::Format_RGB32);
    m_dc = std::make_unique<Platform::Dc>(&m_image);
  }
  void TearDown() override {
    CGridView::SetDeviceMetrics(0, 0);
    m_dc.reset();
    TestEnv::TearDown();
  }
  // Scale and drawing rectangle of an 800 x 600 client, as a paint sets
  // them; tracking off, so the plan stays where the test puts it.
  void Lay(CGridView& view, Platform::Rect client = {0, 0, 800, 600}) {
    view.SetTrackMode(3);
    view.UpdateNavGraphics(m_dc.get(), client, 0, 0, 0, 0);
  }
  static bool Stored(const char* key) { return CSettings::GetDWord("Other View", key, 0xDEADBEEF) != 0xDEADBEEF; }

  QImage m_image;
  std::unique_ptr<Platform::Dc> m_dc;
};

TEST_F(GridViewTest, FreshViewDefaults) {
  CGridView view;
  EXPECT_EQ(view.GetScaleIndex(), 7u);
  EXPECT_EQ(view.GetActualScale(), 1000);
  EXPECT_EQ(view.GetTickMode(), 1);
  EXPECT_EQ(view.GetTrackMode(), 0);
  EXPECT_EQ(view.GetOrientationMode(), 0);
  EXPECT_EQ(view.GetOrientationAngle(), 0);
  EXPECT_EQ(view.GetTickColour(), 65280u);
  EXPECT_EQ(view.GetBackgroundColour(), 0u);
  EXPECT_EQ(view.GetScaleFactor(), 0);
  EXPECT_EQ(view.GetSection(), "Grid View");
  EXPECT_FALSE(view.GetAnchorBitmap().isNull());
  EXPECT_EQ(CGridView::GetScalePtr()[20], 25000000);
}

TEST_F(GridViewTest, GridToPixelAndBack) {
  CGridView view;
  double e = 1, n = 1;
  EXPECT_EQ(view.GetEngAndNngFromXY({10, 10}, e, n), 0) << "k is 0 before the first paint";
  Lay(view);
  EXPECT_DOUBLE_EQ(CGridView::MetresToPixel(m_dc.get()), 3200);
  EXPECT_DOUBLE_EQ(view.GetScaleFactor(), 3.2);
  view.SetCentreScreen(5000, 6000);
  long x = 0, y = 0;
  view.Gxy(5100, 6000, x, y);
  EXPECT_EQ(x, 400 + 320);
  EXPECT_EQ(y, 300);

  // Halves round away from zero: at 1:100 (k = 32) these points are exact.
  view.SetScaleIndex(4);
  Lay(view, {-400, -300, 400, 300});
  view.Gxy(5000 + 10.5 / 32, 6000 + 3.5 / 32, x, y);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, -4);
  view.Gxy(5000 - 10.5 / 32, 6000 - 3.5 / 32, x, y);
  EXPECT_EQ(x, -11);
  EXPECT_EQ(y, 4);
  // The drawing rectangle's right and bottom edges lie outside it.
  EXPECT_FALSE(view.ClipGxy(5000, 6000, &x, &y));
  EXPECT_TRUE(view.ClipGxy(5000 + 400.0 / 32, 6000, &x, &y));
  EXPECT_FALSE(view.ClipGxy(5000 + 399.0 / 32, 6000, nullptr, nullptr));

  // Back from pixels, north up and turned; outside gives 0 and zeros.
  for (int mode : {0, 2}) {
    view.SetOrientationMode(mode, 0);
    view.SetOrientationAngle(30);
    const double ee = 5000 + 7.25, nn = 6000 - 3.5;
    double px = 0, py = 0;
    view.DGxy(ee, nn, px, py);
    Platform::Point p{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    ASSERT_EQ(view.GetEngAndNngFromXY(p, e, n), 1) << mode;
    EXPECT_NEAR(e, ee, 0.6 / 32) << mode;
    EXPECT_NEAR(n, nn, 0.6 / 32) << mode;
    // A drag's shift moves the plan with the pointer.
    double dE = 0, dN = 0;
    view.ComputeShift(32, 0, dE, dN);
    EXPECT_NEAR(std::hypot(dE, dN), 1, 1e-9);
  }
  EXPECT_EQ(view.GetEngAndNngFromXY({401, 0}, e, n), 0);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(n, 0);
}

TEST_F(GridViewTest, ScalesAndZoomStayInTheTable) {
  CGridView view;
  struct Case {
    unsigned start;
    int step;  // 0: SetScaleIndex(target) instead
    unsigned target, expected;
    int redraw;
  } cases[] = {{7, 0, 0, 7, 0},  {7, 0, 21, 7, 0}, {7, 0, 7, 7, 0},   {7, 0, 4, 4, 1},
               {1, -1, 0, 1, 0}, {20, 1, 0, 20, 0}, {20, -1, 0, 19, 1}, {7, 0, 20, 20, 1}};
  for (const Case& c : cases) {
    view.SetScaleIndex(c.start);
    view.ResetRedraw();
    if (c.step) {
      view.Zoom(c.step);
    } else {
      view.SetScaleIndex(c.target);
    }
    EXPECT_EQ(view.GetScaleIndex(), c.expected) << c.start << " " << c.step << " " << c.target;
    EXPECT_EQ(view.GetRedraw(), c.redraw) << c.start << " " << c.step << " " << c.target;
  }
  view.SetScaleIndex(7);
  view.MultipleNavZooms(3, 1);
  EXPECT_EQ(view.GetScaleIndex(), 10u);
  view.MultipleNavZooms(30, -1);
  EXPECT_EQ(view.GetScaleIndex(), 1u);
}

TEST_F(GridViewTest, ZoomExtentsShowsTheWholeRectangle) {
  CGridView view;
  EXPECT_EQ(view.ZoomExtents(0, 0, 1000, 100), 7) << "no paint yet: nothing changes";
  Lay(view);
  struct Case {
    double minE, minN, maxE, maxN;
    int index;
  } cases[] = {{0, 0, 1000, 100, 9},          // sx 4000, sy 533: 1:5000 shows both
               {0, 0, 100, 1000, 10},         // sy 5333: 1:10000
               {0, 0, 1, 1, 1},               // smaller than the largest scale
               {0, 0, 1e10, 10, 20}};         // larger than the smallest scale
  for (const Case& c : cases) {
    EXPECT_EQ(view.ZoomExtents(c.minE, c.minN, c.maxE, c.maxN), c.index);
    EXPECT_EQ(view.GetScaleIndex(), static_cast<unsigned>(c.index));
    Lay(view);
    if (c.index == 20) continue;
    long x = 0, y = 0;
    EXPECT_FALSE(view.ClipGxy(c.minE, c.minN, &x, &y)) << c.maxE;
    EXPECT_FALSE(view.ClipGxy(c.maxE, c.maxN, &x, &y)) << c.maxE;
    EXPECT_FALSE(view.ClipGxy(c.minE, c.maxN, &x, &y)) << c.maxE;
    EXPECT_FALSE(view.ClipGxy(c.maxE, c.minN, &x, &y)) << c.maxE;
  }
  // An empty height keeps the scale but has moved the centre.
  view.SetScaleIndex(7);
  EXPECT_EQ(view.ZoomExtents(100, 50, 300, 50), 7);
  double e = 0, n = 0;
  view.GetCentreScreen(e, n);
  EXPECT_EQ(e, 200);
  EXPECT_EQ(n, 50);
}

TEST_F(GridViewTest, OrientationModes) {
  CGridView view;
  view.SetOrientationMode(2, 180);
  view.SetOrientationAngle(30);
  EXPECT_DOUBLE_EQ(view.GetOrientationAngle(), 210);
  view.ResetRedraw();
  view.SetOrientationAngle(30);
  EXPECT_EQ(view.GetRedraw(), 0) << "the same heading changes nothing";
  view.SetOrientationAngle(-170);
  EXPECT_DOUBLE_EQ(view.GetOrientationAngle(), 10);
  // North up: the angle goes to 0 and the offset stays.
  view.SetOrientationMode(0, 0);
  EXPECT_EQ(view.GetOrientationAngle(), 0);
  EXPECT_EQ(view.GetAngleOffset(), 180);
  view.SetOrientationAngle(45);
  EXPECT_EQ(view.GetOrientationAngle(), 0);
  // A turned plan: a point ahead of a vessel heading 90 degrees is drawn up.
  Lay(view);
  view.SetOrientationMode(2, 0);
  view.SetOrientationAngle(90);
  long x = 0, y = 0;
  view.Gxy(100, 0, x, y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300 - 320);
}

TEST_F(GridViewTest, CentreOperations) {
  CGridView view;
  EXPECT_FALSE(view.SetCentreScreen(0, 0));
  EXPECT_TRUE(view.SetCentreScreen(10, 20));
  EXPECT_EQ(view.GetRedraw(), 1);
  view.ResetRedraw();
  EXPECT_FALSE(view.ShiftCentreScreen(0, 0));
  EXPECT_TRUE(view.ShiftCentreScreen(1, -2));
  double e = 0, n = 0;
  view.GetCentreScreen(e, n);
  EXPECT_EQ(e, 11);
  EXPECT_EQ(n, 18);
  view.SetTrackMode(3);
  view.CentreScreen();
  view.GetCentreScreen(e, n);
  EXPECT_EQ(e, 11) << "tracking off keeps the centre";
  view.SetTrackMode(0);
  view.CentreScreen();
  view.GetCentreScreen(e, n);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(n, 0);
}

TEST_F(GridViewTest, ConfigurationSavesAndLoadsBack) {
  // An empty store gets the modes, scale and offset written back with their
  // defaults, not the colours (the view saves all seven only when it goes).
  {
    CGridView view;
    view.LoadConfiguration("Other View");
    for (const char* key : {"Track Mode", "Tick Mode", "Scale Index", "Orientation Mode", "Angle Offset"})
      EXPECT_TRUE(Stored(key)) << key;
    for (const char* key : {"Background Colour", "Tick Colour"})
      EXPECT_FALSE(Stored(key)) << key;
    view.SetTickColour(0x0000FF);
    view.SetScaleIndex(12);
    view.SetTickMode(2);
    view.SetOrientationMode(2, 180);
  }
  CGridView back;
  back.LoadConfiguration("Other View");
  EXPECT_EQ(back.GetTickColour(), 0x0000FFu);
  EXPECT_EQ(back.GetScaleIndex(), 12u);
  EXPECT_EQ(back.GetTickMode(), 2);
  EXPECT_EQ(back.GetOrientationMode(), 2);
  EXPECT_EQ(back.GetAngleOffset(), 180);
  EXPECT_EQ(back.GetRedraw(), 0);
  // A damaged scale index loads as the default.
  for (int bad : {0, 21, -3, 1000000}) {
    ASSERT_TRUE(CSettings::WriteInt("Other View", "Scale Index", bad));
    back.LoadConfiguration("Other View");
    EXPECT_EQ(back.GetScaleIndex(), 7u) << bad;
    EXPECT_EQ(back.GetActualScale(), 1000) << bad;
  }
}

// The program's choice of settings store holds for the grid library too: a
// view reads its configuration where the program itself wrote it.
TEST_F(GridViewTest, TheProgramsSettingsKeyReachesTheView) {
  SetRegistryKey(std::string(kCompanyCorvenna));
  const bool written = CSettings::WriteInt("Keyed View", "Scale Index", 12);
  CGridView view;
  view.LoadConfiguration("Keyed View");
  SetRegistryKey(std::nullopt);
  ASSERT_TRUE(written);
  EXPECT_EQ(view.GetScaleIndex(), 12u);
}

}  // namespace
