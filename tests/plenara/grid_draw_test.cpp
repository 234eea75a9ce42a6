// The grid view's drawing cycle on an 800 x 600 image of a 1024 px / 320 mm
// screen: when the background is rebuilt, how the centre follows the vessel
// by track mode, the grid's ticks and labels, the arcs' chords, the clipped
// primitives and the host's mutex; and pictures of the grid for the eye.
#include <gtest/gtest.h>

#include <QImage>
#include <QSysInfo>
#include <climits>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "platform/dc.h"
#include "plenara/grid_view.h"
#include "tests/plenara/grid_canvas.h"

namespace {

class GridDrawTest : public GridCanvasTest {
 protected:
  bool Lit(int x, int y) const { return (m_image.pixel(x, y) & 0xFFFFFF) != 0; }
  int LitIn(int left, int top, int right, int bottom) const {
    int lit = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) lit += Lit(x, y);
    return lit;
  }
  void Centre() {
    double e = 0, n = 0;
    m_view->GetCentreScreen(e, n);
    m_centre = {e, n};
  }

  tagXY m_centre{};
  CVessel m_vessel;
};

TEST_F(GridDrawTest, BackgroundRebuiltOnlyWhenNeeded) {
  // The vessel on the centre: two unchanged paints rebuild once.
  m_vessel.m_Easting = 1000;
  m_vessel.m_Northing = 2000;
  m_view->SetVessel(&m_vessel, nullptr);
  m_view->SetCentreScreen(1000, 2000);
  Paint();
  Paint();
  EXPECT_EQ(m_view->GetBackgroundBuilds(), 1);
  m_view->Update();
  Paint();
  EXPECT_EQ(m_view->GetBackgroundBuilds(), 1) << "a live update keeps the background";
  m_view->SetTickColour(0x0000FF);
  Paint();
  EXPECT_EQ(m_view->GetBackgroundBuilds(), 2);
  // Centre on vessel: every paint rebuilds.
  m_view->SetTrackMode(2);
  Paint();
  Paint();
  EXPECT_EQ(m_view->GetBackgroundBuilds(), 4);
  // No vessel: nothing to follow whatever the track mode, so the view keeps
  // the centre it was given (a drawing far from 0, 0 stays in sight) and two
  // unchanged paints rebuild once.
  for (const int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    CGridView bare;
    bare.SetTrackMode(mode);
    bare.SetCentreScreen(500000, 5700000);
    bare.Draw(m_dc.get(), {0, 0, 800, 600});
    bare.Draw(m_dc.get(), {0, 0, 800, 600});
    EXPECT_EQ(bare.GetBackgroundBuilds(), 1);
    double e = 0, n = 0;
    bare.GetCentreScreen(e, n);
    EXPECT_EQ(e, 500000);
    EXPECT_EQ(n, 5700000);
  }
}

TEST_F(GridDrawTest, CentreFollowsTheVesselByTrackMode) {
  // Half the drawing is 125 m wide at 1:1000 on this screen; ticks 20 m.
  struct Case {
    int trackMode;
    double vesselE, vesselN;  // after the first paint, centre (1000, 2000)
    double centreE, centreN;
  } cases[] = {
      {0, 1050, 2010, 1000, 2000},  // inside: nothing moves
      {0, 1130, 2010, 1150, 2000},  // out across the right edge: vessel E + s, northing kept
      {0, 870, 2010, 850, 2000},    // out across the left edge
      {0, 1010, 1900, 1000, 1920},  // out across the bottom: the centre s beyond, easting kept
      {1, 1050, 2010, 1000, 2000},  // inside: stays
      {1, 1130, 2010, 1130, 2010},  // outside: onto the vessel
      {3, 1130, 2400, 1000, 2000},  // tracking off: never
  };
  for (const Case& c : cases) {
    m_view = std::make_unique<CGridView>();
    m_vessel = {};
    m_vessel.m_Easting = 1000;
    m_vessel.m_Northing = 2000;
    m_view->SetVessel(&m_vessel, nullptr);
    m_view->SetCentreScreen(1000, 2000);
    m_view->SetTrackMode(c.trackMode);
    Paint();
    const int builds = m_view->GetBackgroundBuilds();
    m_vessel.m_Easting = c.vesselE;
    m_vessel.m_Northing = c.vesselN;
    Paint();
    Centre();
    EXPECT_DOUBLE_EQ(m_centre.x, c.centreE) << c.trackMode << " " << c.vesselE << " " << c.vesselN;
    EXPECT_DOUBLE_EQ(m_centre.y, c.centreN) << c.trackMode << " " << c.vesselE << " " << c.vesselN;
    const bool moved = c.centreE != 1000 || c.centreN != 2000;
    EXPECT_EQ(m_view->GetBackgroundBuilds(), builds + (moved ? 1 : 0)) << c.trackMode << " " << c.vesselE;
  }
}

TEST_F(GridDrawTest, TicksAndLabels) {
  struct Case {
    unsigned index;
    double spacing;
  } cases[] = {{7, 20}, {1, 0.2}};
  for (const Case& c : cases) {
    m_view = std::make_unique<CGridView>();
    m_view->SetScaleIndex(c.index);
    m_view->SetTickMode(0);
    m_view->SetTrackMode(3);
    m_view->SetCentreScreen(100 * c.spacing, 100 * c.spacing);  // on a tick, and on a label line
    m_image.fill(Qt::black);
    Paint();
    EXPECT_DOUBLE_EQ(m_view->GetTickSpacing(), c.spacing);
    // A tick every 64 pixels (20 m at 1:1000, 0.2 m at 1:10) about the centre.
    EXPECT_TRUE(Lit(400, 300)) << c.index;
    EXPECT_TRUE(Lit(464, 300)) << c.index;
    EXPECT_TRUE(Lit(400, 236)) << c.index;
    EXPECT_FALSE(Lit(432, 300)) << c.index;
    // Northing labels at the left edge every second tick: the centre's line
    // (100 s, a multiple of 2 s) has one, the next line up none.
    // (the strip holds one tick pixel of its own on each line).
    EXPECT_GT(LitIn(2, 296, 40, 312), 10) << c.index;
    EXPECT_LE(LitIn(2, 232, 40, 248), 1) << c.index;
    EXPECT_GT(LitIn(2, 168, 40, 184), 10) << c.index;
  }
  // Turned, no labels: the left strip holds tick pixels only.
  m_view->SetOrientationMode(2, 0);
  m_view->SetOrientationAngle(30);
  m_image.fill(Qt::black);
  Paint();
  EXPECT_LT(LitIn(2, 2, 40, 598), 30);
}

TEST_F(GridDrawTest, ArcsStayWithinAPixelOfTheCircle) {
  m_view->SetTrackMode(3);
  m_view->SetCentreScreen(500, 500);
  Paint();
  const double k = m_view->GetScaleFactor();
  m_dc->SetForeColour(0xFFFFFF);  // the caller's pen
  for (double pixels : {2.0, 3.0, 10.0, 57.0, 200.0, 999.0, 2000.0}) {
    const int n = m_view->DrawArc(m_dc.get(), 500, 500, pixels / k, 0, 2 * M_PI, CLOCKWISE);
    const double sag = pixels * (1 - std::cos(M_PI / n));
    EXPECT_LE(sag, 1 + 1e-9) << pixels;
    if (n > 1) {
      EXPECT_GT(pixels * (1 - std::cos(M_PI / (n - 1))), 1) << "no more chords than needed, " << pixels;
    }
  }
  // Every pixel drawn of a 150-pixel circle lies on it or at most a pixel
  // inside (the sag), give or take the rounding of the chords' ends; half
  // the chords would leave 3.7 pixels.
  m_image.fill(Qt::black);
  m_view->DrawCircle(m_dc.get(), 500, 500, 150 / k);
  int drawn = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (Lit(x, y)) {
        ++drawn;
        const double d = std::hypot(x - 400, y - 300);
        EXPECT_GE(d, 150 - 2.2) << x << "," << y;
        EXPECT_LE(d, 151) << x << "," << y;
      }
  EXPECT_GT(drawn, 800);
  // A quarter arc clockwise from north ends east; the other way round it
  // runs from the end angle back to the start.
  m_image.fill(Qt::black);
  m_view->DrawArc(m_dc.get(), 500, 500, 100 / k, 0, M_PI / 2, CLOCKWISE);
  EXPECT_GT(LitIn(400, 195, 505, 300), 0);
  EXPECT_EQ(LitIn(290, 300, 400, 410), 0);
  // Radius 0 draws nothing.
  m_image.fill(Qt::black);
  m_view->DrawCircle(m_dc.get(), 500, 500, 0);
  EXPECT_EQ(LitIn(0, 0, 800, 600), 0);
}

TEST_F(GridDrawTest, ClippedPrimitives) {
  m_view->SetPanels(100, 100, 100, 100);
  m_view->SetTrackMode(3);
  m_view->SetCentreScreen(500, 500);
  Paint();
  // A graphics circle wholly outside draws nothing; one about the centre does.
  tagPen pen;
  m_image.fill(Qt::black);
  EXPECT_EQ(m_view->DrawGraphicsCircle(m_dc.get(), 50, 50, 5, &pen), 0);
  EXPECT_EQ(LitIn(0, 0, 800, 600), 0);
  EXPECT_EQ(m_view->DrawGraphicsCircle(m_dc.get(), 400, 300, 10, nullptr), 1);
  // A filled polygon reaching far past the drawing rectangle stays inside it.
  m_image.fill(Qt::black);
  const tagXY square[] = {{480, 480}, {480, 2000}, {2000, 2000}, {2000, 480}, {480, 480}};
  m_view->DrawPolygon(m_dc.get(), square, 5, {0, 1, 0x00FF00, -1});
  EXPECT_TRUE(Lit(500, 200));
  EXPECT_FALSE(Lit(300, 200)) << "west of the square";
  EXPECT_EQ(LitIn(0, 0, 800, 99), 0);
  EXPECT_EQ(LitIn(701, 0, 800, 600), 0);
  // A text 10 m high at 1:1000 is 32 pixels high.
  m_image.fill(Qt::black);
  m_view->DrawTextA(m_dc.get(), 500, 500, 769, 0xFFFFFF, "H", 10, 0, 0);
  int top = INT_MAX, bottom = INT_MIN;
  for (int y = 0; y < 600; ++y)
    for (int x = 380; x < 420; ++x)
      if (Lit(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_NEAR(bottom - top + 1, 32 * 0.72, 5) << "the capital's ink, about 0.72 of the font height";
  EXPECT_GE(top, 300);
  // Lines: clipped to the rectangle, nothing when wholly outside.
  Platform::Rect line;
  EXPECT_EQ(m_view->ClipLine(0, 500, 1000, 500, &line), 1);
  EXPECT_EQ(line.left, 100);
  EXPECT_EQ(line.right, 700);
  EXPECT_EQ(m_view->ClipLine(0, 5000, 1000, 5000, &line), 0);
}

TEST_F(GridDrawTest, PendingZoomBoxAndTheHostsMutex) {
  m_view->SetTrackMode(3);
  m_view->SetCentreScreen(500, 500);
  Paint();
  m_view->SetPendingZoomBox({300, 250}, {500, 350});  // 62.5 x 31.25 m
  Paint();
  EXPECT_EQ(m_view->GetScaleIndex(), 5u);
  Centre();
  EXPECT_DOUBLE_EQ(m_centre.x, 500);

  // Composing holds the mutex; a view without one paints unlocked.
  std::mutex mutex;
  struct Probe {
    std::mutex* mutex;
    int calls = 0;
    bool heldEachTime = true;
  } probe{&mutex};
  m_view->SetLiveDraw(&probe, [](Platform::Dc*, CGridView*, void* user) {
    auto* p = static_cast<Probe*>(user);
    ++p->calls;
    if (p->mutex->try_lock()) {
      p->heldEachTime = false;
      p->mutex->unlock();
    }
  });
  m_view->SetMutex(&mutex);
  m_view->OnDraw(m_dc.get());
  EXPECT_EQ(probe.calls, 1);
  EXPECT_TRUE(probe.heldEachTime);
  ASSERT_TRUE(mutex.try_lock()) << "released after the paint";
  mutex.unlock();
  m_view->SetMutex(nullptr);
  probe.mutex = nullptr;
  m_view->SetLiveDraw(&probe, [](Platform::Dc*, CGridView*, void* user) { ++static_cast<Probe*>(user)->calls; });
  m_view->OnDraw(m_dc.get());
  EXPECT_EQ(probe.calls, 2);
}

TEST_F(GridDrawTest, TitleHoldsTheWholeHostName) {
  QWidget frame;
  auto* view = new CGridView(&frame);
  view->ShowDrawingName("Harbour.dxf");
  EXPECT_EQ(frame.windowTitle(), QSysInfo::machineHostName() + " - [Harbour.dxf]");
}

// The grid in its three tick modes, north up and turned 30 degrees, with a
// clipped polygon and arcs, saved beside the build for the eye.
TEST_F(GridDrawTest, Pictures) {
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "pictures";
  std::filesystem::create_directories(folder);
  for (int turned : {0, 1})
    for (int tick = 0; tick <= 2; ++tick) {
      m_view = std::make_unique<CGridView>();
      m_view->SetPanels(10, 10, 10, 10);
      m_view->SetTrackMode(3);
      m_view->SetTickMode(tick);
      m_view->SetCentreScreen(5030, 7015);
      if (turned) {
        m_view->SetOrientationMode(2, 0);
        m_view->SetOrientationAngle(30);
      }
      m_view->SetCustomDraw(nullptr, [](Platform::Dc* dc, CGridView* view, void*) {
        const tagXY shape[] = {{4990, 6990}, {5050, 7150}, {5300, 7000}, {5080, 6960}, {4990, 6990}};
        view->DrawPolygon(dc, shape, 5, {0, 1, 0x0080FF, 4});
        dc->SetForeColour(0x00FFFF);
        view->DrawCircle(dc, 5030, 7015, 40);
        view->DrawArc(dc, 5030, 7015, 80, 0, M_PI / 2, CLOCKWISE);
        view->DrawArc(dc, 5030, 7015, 100, 0, M_PI / 2, ANTICLOCKWISE);
        view->DrawTextA(dc, 5030, 7015, 1, 0xFFFFFF, "Centre", 3, 0, 0);
      });
      m_image.fill(Qt::darkGray);
      Paint();
      const auto file = folder / ("plenara_grid_tick" + std::to_string(tick) + (turned ? "_turned" : "") + ".png");
      ASSERT_TRUE(m_image.save(QString::fromStdString(file.string())));
    }
}

}  // namespace
