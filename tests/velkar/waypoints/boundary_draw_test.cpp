// Boundaries drawn, printed and watched on the demo chart (the whole chart
// and an inset): each plan's area against shapely's intersection of the
// outline with the plan's border, the hatches and the mask at the picture's
// pixels, the rubber band, the labels, the recorded and the real printout,
// and the alarms against shapely on the Mercator polygon and the drawn area.
// Images are saved in the build folder for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "platform/beep.h"
#include "platform/printer.h"
#include "testenv/test_env.h"
#include "velkar/vessel/alarms.h"
#include "velkar/waypoints/boundary_alarm.h"
#include "velkar/waypoints/boundary_chart.h"
#include "velkar/waypoints/boundary_db.h"
#include "velkar/waypoints/boundary_draw.h"
#include "boundary_chart_env.h"

namespace {

// Creates the folder on every call, because QImage::save makes no missing folders and the tests
// assert that their pictures were saved.
std::string OutputPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "tests" / "velkar" / "waypoints";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// Area of a closed polygon in either winding: the signed cross products of successive corners are
// summed and the sign dropped at the end. The square (0,0), (10,0), (10,10), (0,10) gives 0 + 100
// + 100 + 0, halved to 100. Fewer than three points give 0, so an empty cut counts as no area.
double Shoelace(const std::vector<ChartPixelPoint>& p) {
  double a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const ChartPixelPoint& u = p[i];
    // The modulo joins the last corner back to the first, so callers pass the polygon without
    // repeating its start.
    const ChartPixelPoint& v = p[(i + 1) % p.size()];
    a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
  }
  return std::fabs(a) / 2;
}

// Shapely's answers, one line of output per line of input.
std::vector<std::string> AskShapely(const std::string& script, const std::string& input) {
  const std::string python = TestSupport::PythonWith("shapely");
  // An empty answer means that no suitable Python was found. The callers turn it into a skipped
  // test, so it must stay distinct from a run that printed lines.
  if (python.empty()) return {};
  QProcess p;
  p.start(QString::fromStdString(python), {"-c", QString::fromStdString(script)});
  p.write(QByteArray::fromStdString(input));
  // The scripts read standard input to its end, so without closing the channel they would wait for
  // more and the process would run into the 30 second limit.
  p.closeWriteChannel();
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    // ADD_FAILURE records the failure without leaving the function. The caller then takes its skip
    // path on the empty result, but the test still counts as failed.
    ADD_FAILURE() << p.readAllStandardError().toStdString();
    return {};
  }
  std::vector<std::string> lines;
  std::istringstream in(p.readAllStandardOutput().toStdString());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares two pictures of the same view: DrawBoth leaves the chart alone in plain and the chart
// with boundaries in m_image, and Changes and ChangedAt read the difference. Print calls are
// caught in prints and beeps in beep, so tests can check their order and number without a printer
// or a sound.
class BoundaryDrawTest : public BoundaryChartEnv {
 protected:
  void SetUp() override {
    BoundaryChartEnv::SetUp();
    // The report of a drawing or printing error is given only once, so that state is cleared here;
    // otherwise one test's error could silence the report another test counts.
    Boundaries::ResetDrawErrors();
    WaypointServices::H().DrawBoundaries = [](OravelDc* dc) { Boundaries::DrawBoundaries(dc); };
    // Palette index 0 is fixed for all tests here except the night one, which puts the real index
    // back in its own body.
    ChartViewServices::H().GetPaletteIndex = [] { return int16_t{0}; };
    Platform::SetBeepSink(beep);
    // Records the call instead of printing it. The numbers are style, hatch, count and colour at 0
    // to 3, then x and y of each point. The points are copied because the record is read after the
    // caller's array may be gone.
    NavLines::Print().PrintBoundaryAreaOnChart = [this](int32_t style, int16_t hatch, int16_t count,
                                                        ChartPixelPoint* points, int32_t colour) {
      PrintCall c{"Area", {style, hatch, count, colour}, {}};
      for (int i = 0; i < count; ++i) c.numbers.insert(c.numbers.end(), {points[i].x, points[i].y});
      prints.push_back(c);
      return 1;
    };
    NavLines::Print().PrintBoundaryPointOnChart = [this](int32_t x, int32_t y, const std::string& t1,
                                                         const std::string& t2, const std::string& t3, int32_t colour) {
      // A mark's numbers are x, y and colour, so its colour is at 2, while an area's colour is at
      // 3.
      prints.push_back({"Mark", {x, y, colour}, {t1, t2, t3}});
      return 1;
    };
  }
  void TearDown() override {
    // The alarm window goes first and the event loop runs once, so that pending Qt events are
    // handled while the fixture is still whole.
    Boundaries::UnloadBoundaryAlarmWindow();
    QApplication::processEvents();
    Platform::SetBeepSink(nullptr);
    BoundaryChartEnv::TearDown();
  }
  // A shown boundary with its hatch, colour and fill; its marks know their shift.
  static Boundaries::BoundaryRecord& Put(int16_t slot, int16_t plan, const Pixels& pixels, int16_t pattern = 2,
                                         int16_t colour = 0, int16_t filled = 1) {
    Boundaries::BoundaryRecord& b = BoundaryChartEnv::Put(slot, plan, pixels);
    b.Filled = filled;
    b.Pattern = pattern;
    b.Colour = colour;
    // Shift data is set on every mark so that texts carry no " *" in the WGS84 display; the label
    // test clears it on one mark to see the star.
    for (PointRecord& m : b.Marks) m.HasShiftData = 1;
    return b;
  }
  // The inset's border box in its own pixels.
  static void InsetBox(int& x0, int& y0, int& x1, int& y1) {
    // The limits start beyond any chart pixel and the wrong way round, so the first outline point
    // replaces all four.
    x0 = y0 = 1 << 30;
    x1 = y1 = -(1 << 30);
    for (const OutlinePoint& o : Chart::GetPlanOutline(1)) {
      x0 = std::min(x0, o.pixel.x), x1 = std::max(x1, o.pixel.x);
      y0 = std::min(y0, o.pixel.y), y1 = std::max(y1, o.pixel.y);
    }
  }
  // Draws the view twice. With the count at 0 the redraw shows the chart alone, which is copied to
  // plain; then the count is restored and the boundaries come on top. The table itself is not
  // touched. Call it again after any change to the boundaries, view or palette, or plain and
  // m_image no longer match.
  void DrawBoth() {
    const int16_t count = Boundaries::S().BoundaryCount;
    Boundaries::S().BoundaryCount = 0;
    ChartDisplay::RedrawChartView();
    plain = m_image.copy();
    Boundaries::S().BoundaryCount = count;
    ChartDisplay::RedrawChartView();
  }
  // Valid only for the scroll and zoom in force at the call. The at() throws if the position has
  // no pixel for the plan.
  static ChartPixelPoint Screen(const PositionRecord& p, int16_t plan = 0) {
    return GenFuncs::ChartPixelToScreen(p.pixels.at(static_cast<std::size_t>(plan)));
  }
  // Pixels in the box that changed, and those not equal to chart AND colour.
  void Changes(int x0, int y0, int x1, int y1, QRgb colour, int& changed, int& wrong) const {
    changed = wrong = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // The mask drops the alpha byte, which would otherwise make equal colours differ.
        const QRgb was = plain.pixel(x, y) & 0xFFFFFF, now = m_image.pixel(x, y) & 0xFFFFFF;
        // A hatched pixel whose chart colour already lies within the hatch colour stays the same
        // and is not counted: black AND red is black. So changed is a lower bound on the ink, and
        // the tests compare it with loose limits.
        if (was == now) continue;
        ++changed;
        // White 0xFFFFFF under red 0xFF0000 must become 0xFF0000; a hatch painted over the chart
        // instead of masking it would show up here wherever the chart is not white.
        if (now != (was & colour)) ++wrong;
      }
  }
  bool ChangedAt(int x, int y) const { return (m_image.pixel(x, y) & 0xFFFFFF) != (plain.pixel(x, y) & 0xFFFFFF); }

  std::shared_ptr<Platform::RecordingBeep> beep = std::make_shared<Platform::RecordingBeep>();
  QImage plain;
};

// The marks are given in inset pixels, some far outside its border, and each case is cut to the
// main chart (plan 0) and to the inset (plan 1). Shapely cuts the same polygons independently and
// the areas are compared.
TEST_F(BoundaryDrawTest, EachPlansAreaIsTheOutlineCutToThePlanBorderAsShapelyCutsIt) {
  int x0, y0, x1, y1;
  InsetBox(x0, y0, x1, y1);
  const int w = x1 - x0, h = y1 - y0;
  struct Case {
    const char* name;
    Pixels marks;  // inset pixels
  } cases[] = {
      {"inside", {{x0 + w / 5, y0 + h / 5}, {x1 - w / 5, y0 + h / 4}, {x0 + w / 2, y1 - h / 5}}},
      {"in-out", {{x0 + w / 5, y0 + h / 2}, {x1 + w / 2, y0 - h / 3}, {x1 + w / 2, y1 + h / 3}}},
      {"out-out", {{x0 - w / 3, y0 + h / 3}, {x1 + w / 3, y0 + h / 2}, {x1 + w / 3, y0 + 2 * h / 3}, {x0 - w / 3, y0 + h / 2}}},
      {"corner", {{x0 - w / 4, y0 - h / 4}, {x0 + w / 3, y0 - h / 4}, {x0 + w / 3, y0 + h / 3}, {x0 - w / 4, y0 + h / 3}}},
      {"plan inside", {{x0 - w / 4, y0 - h / 4}, {x1 + w / 4, y0 - h / 4}, {x1 + w / 4, y1 + h / 4}, {x0 - w / 4, y1 + h / 4}}},
  };
  std::string input;
  std::vector<double> ours;
  for (const Case& c : cases) {
    Boundaries::BoundaryRecord& b = Put(1, 1, c.marks);
    for (int plan = 0; plan <= 1; ++plan) {
      std::ostringstream line;
      // Seventeen significant digits carry a double through text unchanged, so both sides work on
      // the same corners.
      line.precision(17);
      for (const PointRecord& m : b.Marks) {
        OravelChartPixelPoint px{};
        // The corners for shapely are converted from each mark's WGS84 position for the plan in
        // hand, since a mark outside a plan need not have a stored pixel there.
        Oravel::GetPixelPt(1, plan, OravelGeoPosition{m.Position.wgs84.lon, m.Position.wgs84.lat}, px);
        line << px.x << ' ' << px.y << ' ';
      }
      line << "|";
      for (const OutlinePoint& o : Chart::GetPlanOutline(plan)) line << ' ' << o.pixel.x << ' ' << o.pixel.y;
      input += line.str() + "\n";
      // Two results are added per case, plan 0 then plan 1, in step with the lines sent to
      // shapely; the index arithmetic further down depends on this order.
      ours.push_back(Shoelace(Boundaries::BoundaryAreaInPlan(b, plan)));
    }
  }
  const std::vector<std::string> areas = AskShapely(R"PY(
import sys
from shapely.geometry import Polygon
for line in sys.stdin:
    a, b = line.split("|")
    va, vb = [float(v) for v in a.split()], [float(v) for v in b.split()]
    outline = Polygon(list(zip(va[0::2], va[1::2])))
    border = Polygon(list(zip(vb[0::2], vb[1::2])))
    print("%.3f" % outline.intersection(border).area)
)PY", input);
  if (areas.empty()) GTEST_SKIP() << "no python3 with python3-shapely";
  ASSERT_EQ(areas.size(), ours.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const double expected = std::stod(areas[i]);
    // The index holds case and plan: 7 is case 3, "corner", on plan 1, and 9 is case 4, "plan
    // inside", on plan 1. A case added before these moves the fixed indexes at the end of the
    // test.
    const std::string what = std::string(cases[i / 2].name) + " plan " + std::to_string(i % 2);
    // A tolerance relative to the expected area vanishes at zero, so no overlap must give exactly
    // no area. Shapely's figure is printed to three decimals, so a sliver below 0.0005 also reads
    // as zero.
    if (expected == 0) {
      EXPECT_EQ(ours[i], 0) << what;
    } else {
      EXPECT_NEAR(ours[i], expected, expected * 0.005) << what;
    }
  }
  // The inset wholly inside: its area is the whole plan; the corner case is not cut short.
  EXPECT_NEAR(ours[9], static_cast<double>(w) * h, w * h * 0.005);
  EXPECT_GT(ours[7], 0);
}

// Checks the ink by its colour, its density and the direction of its lines, then the state left in
// the drawing context, then the shape that follows the pointer while marks are entered.
TEST_F(BoundaryDrawTest, HatchesMaskTheChartAndTheRubberBandFollowsTheMarks) {
  SetPictureSize(640, 448);
  Chart::CentreHiResChart(ChartPixelPoint{1250, 1050});
  // Six filled boundaries in a row (each hatch, another colour each), one
  // outline only; all on plan 0.
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 128, 0), qRgb(255, 0, 255), qRgb(0, 128, 128), qRgb(128, 0, 0)};
  // Each index is the table colour whose RGB value stands at the same place in colours; the two
  // arrays must be changed together.
  const int16_t indexes[] = {12, 9, 2, 13, 3, 4};
  for (int k = 0; k < 6; ++k) {
    // The areas are 70 wide and start 80 apart, so none overlaps the next; a second hatch over the
    // first would AND two colours and be counted as wrong.
    const int x = 1000 + 80 * k;
    Put(static_cast<int16_t>(k + 1), 0, {{x, 950}, {x + 70, 950}, {x + 70, 1040}, {x, 1040}}, k, indexes[k]);
  }
  Put(7, 0, {{1000, 1060}, {1300, 1060}, {1300, 1100}, {1000, 1100}}, 0, 0, 0);
  DrawBoth();
  ASSERT_TRUE(m_image.save(QString::fromStdString(OutputPath("boundaries_day.png"))));
  for (int k = 0; k < 6; ++k) {
    const ChartPixelPoint a = Screen(B(static_cast<int16_t>(k + 1)).Marks[0].Position);
    const ChartPixelPoint c = Screen(B(static_cast<int16_t>(k + 1)).Marks[2].Position);
    int changed = 0, wrong = 0;
    // Inside, clear of the outline: hatch lines are the chart ANDed with the colour, gaps untouched.
    Changes(a.x + 5, a.y + 5, c.x - 5, c.y - 5, colours[k] & 0xFFFFFF, changed, wrong);
    // Number of pixels in the box just counted. Both ends are included, so a width of 70 less 5 at
    // each side covers offsets 5 to 65, which is 61 or 70 - 9.
    const int box = (c.x - a.x - 9) * (c.y - a.y - 9);
    EXPECT_EQ(wrong, 0) << "pattern " << k;
    EXPECT_GT(changed, box / 20) << "pattern " << k;
    // The upper limit tells a hatch from a solid fill, and the lower one from a stray line or two.
    EXPECT_LT(changed, box * 2 / 3) << "pattern " << k;
    // Which way the lines run, from an inked pixel in the middle.
    const int mx = (a.x + c.x) / 2, my = (a.y + c.y) / 2;
    // The value -1 means no ink found yet. Both loops stop at the first inked pixel of an 8 x 8
    // window, and its neighbours then show the direction of the line.
    int sx = -1, sy = -1;
    for (int y = my; y < my + 8 && sx < 0; ++y)
      for (int x = mx; x < mx + 8 && sx < 0; ++x)
        if (ChangedAt(x, y)) sx = x, sy = y;
    ASSERT_GE(sx, 0) << "pattern " << k;
    const bool right = ChangedAt(sx + 1, sy), down = ChangedAt(sx, sy + 1);
    // Screen y grows downwards, so a line rising to the right continues at x + 1, y - 1.
    const bool rising = ChangedAt(sx + 1, sy - 1), falling = ChangedAt(sx + 1, sy + 1);
    if (k == 0) {
      EXPECT_TRUE(right && !down);
    }
    if (k == 1) {
      EXPECT_TRUE(down && !right);
    }
    if (k == 2) {
      EXPECT_TRUE(rising && !falling) << "Up Diagonal rises left to right";
    }
    if (k == 3) {
      EXPECT_TRUE(falling && !rising);
    }
  }
  // The outline-only boundary leaves its inside alone.
  const ChartPixelPoint o = Screen(B(7).Marks[0].Position);
  int changed = 0, wrong = 0;
  Changes(o.x + 5, o.y + 5, o.x + 60, o.y + 20, 0xFFFFFF, changed, wrong);
  EXPECT_EQ(changed, 0);
  // The drawing leaves the text pen, the background fill, no fill style and copy.
  QImage copy = m_image.copy();
  Platform::Dc dc(&copy);
  Boundaries::DrawBoundaries(dc);
  EXPECT_EQ(dc.FillStyle(), Platform::BrushStyle::Null);
  EXPECT_EQ(dc.GetDrawMode(), Platform::DrawMode::Copy);
  EXPECT_EQ(dc.ForeColour(), NavLines::GetPaletteColour(0));

  // The rubber band: no mark (a square at the pointer), one (a line), two (a triangle).
  Boundaries::S().BoundaryCount = 0;
  Boundaries::S().BoundaryTable.clear();
  Put(1, 0, {}, 0, 12);
  // The boundary in slot 1 is now the one being entered, which together with the mouse mode makes
  // the redraw take the pointer as a further corner.
  Boundaries::S().NewBoundaryIndex = 1;
  ChartMouse::SetMouseMode(ChartMouse::kModeBoundaryEntry);
  // A reference into the shared template, so assigning to it moves the pointer that the drawing
  // sees.
  auto& pointer = Boundaries::S().NewMarkTemplate.Position;
  pointer = At(0, 1300, 1100);
  const ChartPixelPoint p = Screen(pointer);
  struct Step {
    Pixels marks;
    bool area;
  } steps[] = {{{}, false}, {{{1100, 1000}}, false}, {{{1100, 1000}, {1300, 1000}}, true}};
  for (const Step& st : steps) {
    Put(1, 0, st.marks, 0, 12);
    DrawBoth();
    EXPECT_TRUE(ChangedAt(p.x - 3, p.y)) << st.marks.size();  // the square's edge
    // The point is the centre of the triangle (1100,1000), (1300,1000), (1300,1100): x is 3700 / 3
    // and y is 3100 / 3. The single line of the second step passes it at y 1066, well clear of the
    // 6 pixels looked at, so any ink here comes from a filled area.
    const ChartPixelPoint inside = Screen(At(0, 1233, 1033));
    int ink = 0, bad = 0;
    Changes(inside.x - 6, inside.y - 6, inside.x + 6, inside.y + 6, qRgb(255, 0, 0) & 0xFFFFFF, ink, bad);
    if (st.area) {
      EXPECT_GT(ink, 0);
    } else {
      EXPECT_EQ(ink, 0) << st.marks.size();
    }
  }
  ASSERT_TRUE(m_image.save(QString::fromStdString(OutputPath("boundaries_rubber_band.png"))));
  ChartMouse::SetMouseMode(ChartMouse::kModeNone);
}

// Night as the program switches to it (the chart reloaded in the palette):
// the chart darkens under the boundaries, and the hatches still mask it.
TEST_F(BoundaryDrawTest, NightChartUnderTheHatchesAsTheProgramSwitchesToIt) {
  SetPictureSize(640, 448);
  // Replaces the fixed index from SetUp, so that the boundaries follow the palette set below.
  ChartViewServices::H().GetPaletteIndex = [] { return ChartDisplay::GetPaletteIndex(); };
  Chart::CentreHiResChart(ChartPixelPoint{1250, 1050});
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 255)};
  const int16_t indexes[] = {12, 14, 11};
  for (int k = 0; k < 3; ++k) {
    const int x = 1000 + 80 * k;
    // Patterns 3, 4 and 5, one in each colour.
    Put(static_cast<int16_t>(k + 1), 0, {{x, 950}, {x + 70, 950}, {x + 70, 1040}, {x, 1040}}, k + 3, indexes[k]);
  }
  DrawBoth();
  // The day chart must be copied now, because the next DrawBoth overwrites plain with the night
  // one.
  const QImage day = plain.copy();
  ChartDisplay::SetChartPalette(2);
  DrawBoth();
  ASSERT_TRUE(m_image.save(QString::fromStdString(OutputPath("boundaries_night.png"))));
  long dayLight = 0, nightLight = 0;
  for (int y = 0; y < day.height(); ++y)
    for (int x = 0; x < day.width(); ++x) {
      dayLight += qGray(day.pixel(x, y));
      nightLight += qGray(plain.pixel(x, y));
    }
  EXPECT_LT(nightLight * 2, dayLight) << "the chart is drawn in the night palette";
  for (int k = 0; k < 3; ++k) {
    const ChartPixelPoint a = Screen(B(static_cast<int16_t>(k + 1)).Marks[0].Position);
    const ChartPixelPoint c = Screen(B(static_cast<int16_t>(k + 1)).Marks[2].Position);
    int changed = 0, wrong = 0;
    Changes(a.x + 5, a.y + 5, c.x - 5, c.y - 5, colours[k] & 0xFFFFFF, changed, wrong);
    EXPECT_EQ(wrong, 0) << "pattern " << k + 3;
    // Any ink will do here: on a darker chart the AND leaves more pixels as they were, so the
    // density limits of the day test do not apply.
    EXPECT_GT(changed, 0) << "pattern " << k + 3;
  }
  ChartDisplay::SetChartPalette(0);
}

TEST_F(BoundaryDrawTest, LabelsFollowTheOverrideTheMovingMarkAndTheDatum) {
  SetPictureSize(640, 448);
  Chart::CentreHiResChart(ChartPixelPoint{1250, 1050});
  // Light red: the outline and squares are red, the labels the text colour.
  Boundaries::BoundaryRecord& b = Put(1, 0, {{1100, 1000}, {1300, 1000}, {1200, 1150}}, 0, 12, 0);
  b.Marks[0].LabelMode = 1;  // name
  b.Marks[1].LabelMode = 2;  // position
  b.Marks[1].HasShiftData = 0;
  const ChartPixelPoint m1 = Screen(b.Marks[0].Position), m2 = Screen(b.Marks[1].Position);
  // Counts label ink in the rows from top up to, but not including, bottom, relative to the mark
  // and 30 pixels to either side. A pixel must have changed and be dark in all three channels,
  // which keeps out the red outline and squares, and also the dark parts of the chart itself.
  auto inkIn = [&](const ChartPixelPoint& at, int top, int bottom) {
    int ink = 0;
    for (int y = at.y + top; y < at.y + bottom; ++y)
      for (int x = at.x - 30; x <= at.x + 30; ++x) {
        const QRgb q = m_image.pixel(x, y);
        ink += ChangedAt(x, y) && qRed(q) < 100 && qGreen(q) < 100 && qBlue(q) < 100;
      }
    return ink;
  };
  struct Case {
    int16_t override_;
    bool name1, position1, name2, position2;
  } cases[] = {{0, true, false, false, true}, {1, true, true, true, true}, {2, false, false, false, false}};
  // Mode 0 leaves each mark its own label mode, 1 shows name and position on both marks, and 2
  // shows neither. Names are looked for below the mark, positions above it.
  for (const Case& c : cases) {
    Globals::S().ChartLabelMode = c.override_;
    DrawBoth();
    EXPECT_EQ(inkIn(m1, 7, 20) > 0, c.name1) << c.override_;
    EXPECT_EQ(inkIn(m1, -32, -6) > 0, c.position1) << c.override_;
    EXPECT_EQ(inkIn(m2, 7, 20) > 0, c.name2) << c.override_;
    EXPECT_EQ(inkIn(m2, -32, -6) > 0, c.position2) << c.override_;
  }
  // The moving mark: its position only, and only with Active Position Display.
  Globals::S().ChartLabelMode = 2;
  Boundaries::S().SelectedBoundary = 1;
  Boundaries::S().SelectedMark = 1;
  ChartMouse::SetMouseMode(ChartMouse::kModeDropBoundaryMark);
  for (bool active : {true, false}) {
    ChartDisplay::Options().activeCoord = active;
    DrawBoth();
    EXPECT_EQ(inkIn(m1, -32, -6) > 0, active);
    EXPECT_EQ(inkIn(m1, 7, 20), 0);
  }
  Boundaries::S().SelectedMark = 0;
  ChartMouse::SetMouseMode(ChartMouse::kModeNone);
  ASSERT_TRUE(m_image.save(QString::fromStdString(OutputPath("boundaries_labels.png"))));
  // WGS84 display: mark 2 (no shift data) prints its texts with " *".
  Globals::S().ChartLabelMode = 0;
  Globals::S().ForceWGS84Display = -1;
  // Only the coming calls may be counted, as the size of the mark list is asserted.
  prints.clear();
  Boundaries::PrintChartBoundaries();
  const auto marks = PrintsNamed("Mark");
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[1].texts[1].substr(marks[1].texts[1].size() - 2), " *");
  Globals::S().ForceWGS84Display = 0;
}

// The order of the calls is the subject: all areas of a boundary, then its marks, then the next
// boundary. The three label modes must change the texts but not the areas.
TEST_F(BoundaryDrawTest, PrintCallsAreasThenMarksPerBoundary) {
  int x0, y0, x1, y1;
  InsetBox(x0, y0, x1, y1);
  const int w = x1 - x0, h = y1 - y0;
  // Filled, across the inset's corner (both plans); outline only, inside the inset.
  Put(1, 1, {{x0 - w / 4, y0 - h / 4}, {x0 + w / 3, y0 - h / 4}, {x0 + w / 3, y0 + h / 3}, {x0 - w / 4, y0 + h / 3}}, 2, 12);
  Put(2, 1, {{x0 + w / 2, y0 + h / 2}, {x0 + w / 2 + 30, y0 + h / 2}, {x0 + w / 2, y0 + h / 2 + 30}}, 5, 9, 0);
  // Mode 3 is name and position together; the boundary's other marks keep mode 0, so the first and
  // the last mark differ when the override is 0.
  B(2).Marks[0].LabelMode = 3;
  for (int16_t labels : {int16_t{0}, int16_t{1}, int16_t{2}}) {
    Globals::S().ChartLabelMode = labels;
    prints.clear();
    Boundaries::PrintChartBoundaries();
    std::vector<std::string> order;
    for (const PrintCall& c : prints) order.push_back(c.name);
    // Boundary 1: an area per plan it reaches, then its marks; then boundary 2.
    const auto areas = PrintsNamed("Area");
    // Two areas come from boundary 1, which reaches both plans, and at least one from boundary 2,
    // so the last area is boundary 2's in any case.
    ASSERT_GE(areas.size(), 3u);
    EXPECT_EQ(order[0], "Area");
    EXPECT_EQ(order[1], "Area");
    EXPECT_EQ(areas[0].numbers[0], 320);
    EXPECT_EQ(areas[0].numbers[1], Boundaries::EngineHatch(2));
    EXPECT_EQ(areas[0].numbers[3], static_cast<int32_t>(Boundaries::BoundaryColour(12)));
    EXPECT_GT(areas[0].numbers[2], 1);
    EXPECT_EQ(areas.back().numbers[0], 272);
    // The hatch is 0 although the boundary was given pattern 5: an unfilled area does not pass its
    // pattern on.
    EXPECT_EQ(areas.back().numbers[1], 0);
    // Boundary 2's marks follow its last area: mark 1 (name and position), then mark 2 (its own mode 0).
    std::size_t lastArea = 0;
    for (std::size_t i = 0; i < prints.size(); ++i)
      if (prints[i].name == "Area") lastArea = i;
    // Three marks must follow the last area; this also guards the index used next.
    ASSERT_LT(lastArea + 3, prints.size());
    const PrintCall& m = prints[lastArea + 1];
    EXPECT_EQ(m.texts[0], labels == 2 ? "" : "B2.BM1") << labels;
    EXPECT_EQ(m.texts[1].empty(), labels == 2) << labels;
    EXPECT_EQ(m.numbers[2], static_cast<int32_t>(Boundaries::BoundaryColour(9)));
    const PrintCall& other = prints.back();
    EXPECT_EQ(other.texts[0].empty(), labels != 1) << labels;
    EXPECT_EQ(other.texts[2].empty(), labels != 1) << labels;
  }
  Globals::S().ChartLabelMode = 0;
}

TEST_F(BoundaryDrawTest, DemoChartPrintoutShowsTheHatchedArea) {
  if (std::string(WAYPOINTS_PDFTOPPM).empty()) GTEST_SKIP() << "poppler's pdftoppm is not installed";
  // The recording hooks from SetUp must go, or the calls would end in prints and the page would
  // show no boundary.
  NavLines::ResetPrintCalls();
  Put(1, 0, {{1100, 950}, {1300, 950}, {1300, 1100}, {1100, 1100}}, 0, 12);
  Chart::CentreHiResChart(ChartPixelPoint{1200, 1025});
  const PrintedPage printed = PrintDemoPage("boundaries", [] { Boundaries::PrintChartBoundaries(); });
  const QImage& page = printed.image;
  ASSERT_FALSE(page.isNull());
  auto rendered = [&](double x, double y) { return printed.Rendered(x, y); };
  // The corners are taken 10 chart pixels inside the area, so the outline does not add to the red
  // counted.
  const ChartPixelPoint a = rendered(1110, 960), c = rendered(1290, 1090);
  int red = 0, outside = 0;
  for (int y = a.y; y <= c.y; ++y)
    for (int x = a.x; x <= c.x; ++x) {
      const QRgb q = page.pixel(x, y);
      // Red counts when it exceeds both green and blue by more than 60, which leaves out greys and
      // blends at the edges of lines.
      red += qRed(q) > qGreen(q) + 60 && qRed(q) > qBlue(q) + 60;
    }
  // This point lies 50 chart pixels right of the area's edge at 1300; red there would mean that
  // the hatch spills over.
  const ChartPixelPoint far = rendered(1350, 1025);
  for (int dy = -10; dy <= 10; ++dy)
    for (int dx = -10; dx <= 10; ++dx) {
      const QRgb q = page.pixel(far.x + dx, far.y + dy);
      outside += qRed(q) > qGreen(q) + 60 && qRed(q) > qBlue(q) + 60;
    }
  EXPECT_GT(red, (c.x - a.x) * (c.y - a.y) / 40);
  EXPECT_EQ(outside, 0);
  page.copy(a.x - 40, a.y - 40, c.x - a.x + 80, c.y - a.y + 80).save(QString::fromStdString(OutputPath("boundaries_print.png")));
}

TEST_F(BoundaryDrawTest, AlarmsRaiseRearmAndAcknowledgeOnlyWhatTheWindowShows) {
  Put(1, 0, {{1100, 950}, {1300, 950}, {1300, 1100}, {1100, 1100}});
  const PositionRecord in = At(0, 1200, 1000), out = At(0, 1400, 1000);
  Vessel::PredictorRecord predictor;
  // Clears the beeps first, so the result is the count for this one check. Events are processed so
  // that a window shown or closed is up to date before the test looks at it.
  auto check = [&](const PositionRecord& at) {
    beep->Clear();
    Boundaries::CheckBoundaries(at, predictor);
    QApplication::processEvents();
    return beep->Count();
  };
  auto window = [] { return Boundaries::BoundaryAlarmWindow(); };
  struct Step {
    int16_t alarmType;
    const PositionRecord* vessel;
    bool ok;  // OK pressed after the check
    int beeps;
    const char* caption;
  };
  // The steps run in order on one boundary and carry its acknowledgements along. Type 0 alarms on
  // entry and type 1 on exit. Pressing OK in the third step silences the fourth, and only the step
  // outside lets the sixth sound again.
  const Step steps[] = {
      {0, &out, false, 0, ""},
      {0, &in, false, 1, "Vessel Entry"},
      {0, &in, true, 1, "Vessel Entry"},  // shown again until OK
      {0, &in, false, 0, ""},             // acknowledged: silent while inside
      {0, &out, false, 0, ""},            // outside once re-arms
      {0, &in, false, 1, "Vessel Entry"},
      {1, &in, true, 0, ""},
      {1, &out, false, 1, "Vessel Exit"},
  };
  for (const Step& st : steps) {
    B(1).AlarmType = st.alarmType;
    EXPECT_EQ(check(*st.vessel), st.beeps) << st.caption;
    // A silent step does not look at the window, because one from an earlier alarm may still be
    // open.
    if (st.beeps > 0) {
      ASSERT_NE(window(), nullptr);
      EXPECT_EQ(window()->windowTitle().toStdString(), st.caption);
      EXPECT_TRUE(window()->isVisible());
      EXPECT_EQ(window()->Tag(), "1");
    }
    if (st.ok && window()) window()->ComOK()->click();
    QApplication::processEvents();
  }
  EXPECT_EQ(window()->LabMsg()->text().toStdString(), "You have left boundary alarm BA001");

  // The predictor: only with the option on and the predictor enabled.
  B(1).AlarmType = 0;
  Boundaries::UnloadBoundaryAlarmWindow();
  QApplication::processEvents();
  // The vessel itself stays outside and only the end of its predictor line is inside, so a beep
  // can come from the predictor alone.
  predictor.EndPosition = in;
  predictor.Enabled = Vessel::kTrue;
  B(1).PredictorEntryAck = -1;
  EXPECT_EQ(check(out), 0);
  EXPECT_EQ(B(1).PredictorEntryAck, -1) << "the option is off: left alone";
  Alarms::S().settings.PredictorAlarmStatus = Vessel::kTrue;
  B(1).PredictorEntryAck = 0;
  EXPECT_EQ(check(out), 1);
  EXPECT_EQ(window()->windowTitle().toStdString(), "Predictor Entry");
  EXPECT_EQ(window()->LabMsg()->text().toStdString(), "Your predictor line has entered boundary alarm BA001");
  // The close box acknowledges as OK does.
  window()->close();
  QApplication::processEvents();
  EXPECT_EQ(B(1).PredictorEntryAck, -1);
  EXPECT_EQ(window(), nullptr);

  // Two entry boundaries: two beeps, the higher slot shown, OK acknowledges it only.
  Alarms::S().settings.PredictorAlarmStatus = Vessel::kFalse;
  B(1).VesselEntryAck = 0;
  // This boundary lies within the first, so the point (1200,1000) enters both at once.
  Put(2, 0, {{1150, 960}, {1250, 960}, {1250, 1050}, {1150, 1050}});
  EXPECT_EQ(check(in), 2);
  EXPECT_EQ(window()->Tag(), "2");
  window()->ComOK()->click();
  EXPECT_EQ(B(2).VesselEntryAck, -1);
  EXPECT_EQ(B(1).VesselEntryAck, 0);
  // Hidden, free, being entered, and without marks (always outside) slots.
  B(1).Displayed = 0;
  // The vessel's point is inside this triangle too: at x 1200 the slanting edge is at y 1005. It
  // would sound if slot 3 were not the one being entered.
  Put(3, 0, {{1150, 960}, {1250, 960}, {1250, 1050}});
  Boundaries::S().NewBoundaryIndex = 3;
  Put(4, 0, {});
  B(4).AlarmType = 1;
  B(4).Number = 4;
  // Slot 1 is hidden, slot 2 was acknowledged and slot 3 is being entered, so the single beep is
  // slot 4's exit alarm, raised because a boundary without marks contains no point.
  EXPECT_EQ(check(in), 1);
  EXPECT_EQ(window()->Tag(), "4");
  EXPECT_EQ(window()->windowTitle().toStdString(), "Vessel Exit");
  // A stale window: the slot now holds another boundary; OK leaves the table alone.
  B(4).Name = "Other";
  window()->ComOK()->click();
  EXPECT_EQ(B(4).VesselExitAck, 0);
  // Number and name match slot 4 here and only the tag does not: "9" names another slot and "x" is
  // no number. Neither may acknowledge anything.
  Boundaries::AcknowledgeBoundaryAlarm("9", "Vessel Exit", 4, "Other");
  Boundaries::AcknowledgeBoundaryAlarm("x", "Vessel Exit", 4, "Other");
  EXPECT_EQ(B(4).VesselExitAck, 0);
}

// Three answers are compared at each grid point: the alarm's own test, shapely on the ellipsoidal
// Mercator projection, and the polygon that is drawn. Long slanting edges are used because there a
// straight line in degrees strays furthest from a straight line on the chart.
TEST_F(BoundaryDrawTest, AlarmAgreesWithShapelyOnMercatorAndWithTheDrawnArea) {
  // Long oblique edges across the main plan.
  Boundaries::BoundaryRecord& b = Put(1, 0, {{700, 700}, {1900, 900}, {1500, 1400}, {600, 1300}});
  const std::vector<ChartPixelPoint> area = Boundaries::BoundaryAreaInPlan(b, 0);
  ASSERT_GE(area.size(), 4u);
  std::ostringstream input;
  input.precision(17);
  for (const PointRecord& m : b.Marks) input << m.Position.wgs84.lon << ' ' << m.Position.wgs84.lat << ' ';
  input << "\n";
  std::vector<PositionRecord> grid;
  // The 400 points run from 550 to 1918 across and from 620 to 1418 down, so they cover the
  // boundary and a margin on every side.
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      grid.push_back(At(0, 550 + i * 72, 620 + j * 42));
      input << grid.back().wgs84.lon << ' ' << grid.back().wgs84.lat << "\n";
    }
  // The first line holds the marks and each later line one point, answered in the same order.
  // Positions are in seconds of arc, hence the division by 3600. Longitude stays in seconds while
  // the projected latitude is in radians; stretching one axis does not change what lies inside.
  const std::vector<std::string> answers = AskShapely(R"PY(
import math, sys
from shapely.geometry import Point, Polygon
e = 0.0818191908426215
def merc(lon, lat):
    s = math.sin(math.radians(lat / 3600.0))
    return lon, math.atanh(s) - e * math.atanh(e * s)
lines = sys.stdin.read().split("\n")
v = [float(t) for t in lines[0].split()]
poly = Polygon([merc(x, y) for x, y in zip(v[0::2], v[1::2])])
for line in lines[1:]:
    if line.strip():
        lon, lat = [float(t) for t in line.split()]
        print(1 if poly.contains(Point(*merc(lon, lat))) else 0)
)PY", input.str());
  if (answers.empty()) GTEST_SKIP() << "no python3 with python3-shapely";
  ASSERT_EQ(answers.size(), grid.size());
  int inside = 0, checkedPixels = 0;
  for (std::size_t k = 0; k < grid.size(); ++k) {
    const bool ours = Boundaries::IsInsideBoundary(b, grid[k].wgs84);
    EXPECT_EQ(ours, answers[k] == "1") << k;
    inside += ours;
    // The drawn area: the pixel is inside its polygon, unless within a pixel of an edge.
    const ChartPixelPoint p = grid[k].pixels.at(0);
    bool pixelInside = false;
    double nearest = 1e9;
    // Even-odd test: each edge crossed to the right of the pixel flips the answer. Starting j at
    // the last corner includes the closing edge.
    for (std::size_t i = 0, j = area.size() - 1; i < area.size(); j = i++) {
      const ChartPixelPoint& a = area[i];
      const ChartPixelPoint& c = area[j];
      // The first condition holds only if the edge's ends differ in y, so the division that
      // follows can't be by zero.
      if ((a.y > p.y) != (c.y > p.y) && p.x < (c.x - a.x) * double(p.y - a.y) / (c.y - a.y) + a.x) pixelInside = !pixelInside;
      const double dx = c.x - a.x, dy = c.y - a.y, len = std::hypot(dx, dy);
      // Distance to the endless line through the edge, not to the edge itself. It can leave out a
      // point that merely lies in line with an edge, but never keeps one that is within a pixel of
      // the edge. Repeated corners have length 0 and are passed over.
      if (len > 0) nearest = std::min(nearest, std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / len);
    }
    // Drawn corners are whole pixels, so closer than this the drawing and the exact test may
    // rightly differ.
    if (nearest > 1.0) {
      EXPECT_EQ(ours, pixelInside) << k;
      ++checkedPixels;
    }
  }
  EXPECT_GT(inside, 40);
  // With at least 41 points inside and 41 outside, a test that always gave the same answer would
  // fail.
  EXPECT_LT(inside, 360);
  // At most 19 of the 400 points may be passed over for lying near an edge line.
  EXPECT_GT(checkedPixels, 380);

  // Across 180 degrees: alarmed where drawn, east and west of the line.
  Boundaries::BoundaryRecord across;
  across.Number = 1;
  across.PointCount = 4;
  // Built by hand with WGS84 positions only, since the inside test is given no pixels. The corners
  // are in degrees and stored as seconds, 179.5 becoming 646200.
  for (const auto& [lon, lat] : std::vector<std::pair<double, double>>{{179.5, 10}, {-179.5, 10}, {-179.5, 11}, {179.5, 11}}) {
    PointRecord m;
    m.Position.wgs84 = GeoPosition{lon * 3600, lat * 3600};
    across.Marks.push_back(m);
  }
  EXPECT_TRUE(Boundaries::IsInsideBoundary(across, GeoPosition{179.9 * 3600, 10.5 * 3600}));
  EXPECT_TRUE(Boundaries::IsInsideBoundary(across, GeoPosition{-179.9 * 3600, 10.5 * 3600}));
  // Longitude 0 would count as inside if the edges ran the long way round the globe instead of
  // across the 180 degree line.
  EXPECT_FALSE(Boundaries::IsInsideBoundary(across, GeoPosition{0, 10.5 * 3600}));
  EXPECT_FALSE(Boundaries::IsInsideBoundary(across, GeoPosition{179.0 * 3600, 10.5 * 3600}));
}

}  // namespace

namespace {

TEST_F(BoundaryDrawTest, AnInsetWhollyInsideIsHatchedAllOver) {
  SetPictureSize(640, 448);
  int x0, y0, x1, y1;
  InsetBox(x0, y0, x1, y1);
  const int w = x1 - x0, h = y1 - y0;
  // Around the whole inset, and across its top-left corner.
  Put(1, 1, {{x0 - w / 4, y0 - h / 4}, {x1 + w / 4, y0 - h / 4}, {x1 + w / 4, y1 + h / 4}, {x0 - w / 4, y1 + h / 4}}, 4, 12);
  Put(2, 1, {{x0 - w / 4, y0 - h / 4}, {x0 + w / 3, y0 - h / 4}, {x0 + w / 3, y0 + h / 3}, {x0 - w / 4, y0 + h / 3}}, 2, 9);
  // Brings the inset to the middle of the picture, so that as much of it as fits is examined.
  Chart::CentreHiResChart(ChartPixelPoint{(x0 + x1) / 2, (y0 + y1) / 2});
  {
    DrawBoth();
    ASSERT_TRUE(m_image.save(QString::fromStdString(OutputPath("boundaries_inset.png"))));
    // Every 8 x 8 block of the inset shown holds hatch (the cross repeats every 8 pixels).
    const ChartPixelPoint a = GenFuncs::ChartPixelToScreen({x0 + 2, y0 + 2});
    const ChartPixelPoint c = GenFuncs::ChartPixelToScreen({x1 - 2, y1 - 2});
    int blocks = 0, empty = 0;
    // Only whole blocks inside both the inset and the 640 x 448 picture are taken, as a cut block
    // might miss the hatch lines.
    for (int by = std::max(a.y, 0); by + 8 <= std::min(c.y, 447); by += 8)
      for (int bx = std::max(a.x, 0); bx + 8 <= std::min(c.x, 639); bx += 8) {
        int ink = 0;
        for (int y = by; y < by + 8; ++y)
          for (int x = bx; x < bx + 8; ++x) ink += ChangedAt(x, y);
        ++blocks;
        empty += ink == 0;
      }
    // Without enough blocks in view the check on empty ones would say nothing.
    EXPECT_GT(blocks, 100);
    // Only where the chart is already as dark as the hatch (its figures) can a block stay as it was.
    EXPECT_LT(empty * 50, blocks);
  }
}

TEST_F(BoundaryDrawTest, APrintingErrorIsReportedOnceNotOnEveryPage) {
  Put(1, 0, {{1100, 950}, {1300, 950}, {1300, 1100}});
  int tries = 0;
  // Replaces the recording hook with one that fails each time. Raise does not return, so the
  // lambda needs no return value.
  NavLines::Print().PrintBoundaryAreaOnChart = [&](int32_t, int16_t, int16_t, ChartPixelPoint*, int32_t) -> int32_t {
    ++tries;
    Platform::Raise(5, "Invalid procedure call");
  };
  for (int page = 0; page < 3; ++page) Boundaries::PrintChartBoundaries();
  // The error does not stop later pages from trying their area again; only the message is held
  // back after the first.
  EXPECT_EQ(tries, 3);
  int reports = 0;
  for (const auto& r : Prompter().Records()) reports += r.kind == "MsgBox";
  EXPECT_EQ(reports, 1);
}

}  // namespace

namespace {

// The redraw keeps each area's cut and picture; after every change that
// moves, recolours or reshapes an area it must draw what a redraw without
// them draws, and a second redraw what the first drew.
TEST_F(BoundaryDrawTest, KeptAreaPicturesFollowEveryChange) {
  SetPictureSize(640, 448);
  int x0, y0, x1, y1;
  InsetBox(x0, y0, x1, y1);
  Chart::CentreHiResChart(ChartPixelPoint{1250, 1050});
  Put(1, 0, {{1100, 950}, {1300, 950}, {1300, 1100}, {1100, 1100}}, 2, 12);
  Put(2, 0, {{1150, 1000}, {1250, 980}, {1200, 1080}}, 4, 9);
  Put(3, 0, {{1000, 960}, {1060, 960}, {1030, 1000}}, 0, 2);
  // Leaves the chart alone in m_image, so that each picture made by drawn starts from the same
  // background.
  auto chart = [] {
    const int16_t count = Boundaries::S().BoundaryCount;
    Boundaries::S().BoundaryCount = 0;
    ChartDisplay::RedrawChartView();
    Boundaries::S().BoundaryCount = count;
  };
  // Draws the boundaries on a copy of the chart, either with what earlier draws have kept or, if
  // afresh, after dropping it.
  auto drawn = [&](bool afresh) {
    if (afresh) Boundaries::ForgetKeptAreas();
    QImage picture = m_image.copy();
    Platform::Dc dc(&picture);
    Boundaries::DrawBoundaries(dc);
    return picture;
  };
  // The changes build on one another and are not undone, so their order matters: each must be
  // noticed against areas kept from the state just before it.
  struct Change {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"the first redraw", [] {}},
      {"the second redraw", [] {}},
      {"a mark moved", [&] { B(1).Marks[1].Position = At(0, 1320, 900); }},
      {"the colour", [&] { B(1).Colour = 3; }},
      {"the pattern", [&] { B(2).Pattern = 0; }},
      {"a mark left out", [&] { B(1).PointCount = 3; }},
      {"outline only", [&] { B(3).Filled = 0; }},
      {"the view scrolled", [&] { Chart::CentreHiResChart(ChartPixelPoint{1243, 1046}); }},
      {"the view zoomed", [&] { Chart::PixelZoomIn(); }},
      {"across the inset",
       [&] {
         Chart::CentreHiResChart(ChartPixelPoint{x0 + 20, y0 + 60});
         Put(4, 1, {{x0 - 40, y0 + 30}, {x0 + 60, y0 + 30}, {x0 + 60, y0 + 90}, {x0 - 40, y0 + 90}}, 5, 4);
       }},
      {"and its mark moved", [&] { B(4).Marks[1].Position = At(1, x0 + 80, y0 + 10); }},
      // Outside the inset the mark has no inset pixel: the area is cut from its position.
      {"and a mark outside it moved", [&] { B(4).Marks[0].Position = At(1, x0 - 40, y0 + 5); }},
  };
  Boundaries::ForgetKeptAreas();
  QImage before;
  for (const Change& c : changes) {
    c.apply();
    chart();
    // This must come before the fresh drawing, which forgets the kept areas. What the fresh one
    // keeps in turn is what the next change has to outdate.
    const QImage kept = drawn(false);
    EXPECT_TRUE(kept == drawn(true)) << c.what;
    // A change that left the picture as it was would prove nothing about the kept areas, so each
    // must show. The second redraw changes nothing and is left out.
    if (!before.isNull() && std::string(c.what) != "the second redraw") {
      EXPECT_FALSE(kept == before) << c.what << " shows";
    }
    before = kept;
  }
}

}  // namespace
