// Site constants by bilinear interpolation of the four nodes around a point,
// with the fall-backs for dry corners and the edges of the grid.
#include <gtest/gtest.h>

#include <cmath>

#include "sennix/site_lookup.h"
#include "sennix_fixture.h"

namespace {

using namespace SennixTest;

// The M2 height amplitude and phase at a point.
struct M2Height {
  int code;
  double amplitude, phase;
};

M2Height InterpolatedM2(double lat, double lon) {
  double m2[6] = {}, s2[6], o1[6], k1[6];
  const double lat0 = lat, lon0 = lon;
  const int code = GetHarmonicConstants(1, &lat, &lon, m2, s2, o1, k1);
  EXPECT_EQ(lat, lat0);  // an interpolated site keeps its position
  EXPECT_EQ(lon, lon0);
  return {code, m2[0], m2[1]};
}

// Point (49.8, -4.3): nearest node (1, 2) at 50 N 4 W; the cell's corners are
// NW (1,1), NE (1,2), SW (2,1), SE (2,2); m = 0.4 south, o = 0.7 east.
TEST_F(SennixModel, DryCornerFallBacks) {
  struct Case {
    const char* dry;  // corners made dry
    int code;
    double amplitude;  // of M2 height; node (r, c) holds 10 r + c
  };
  const Case cases[] = {
      {"", 0, 0.6 * (0.3 * 11 + 0.7 * 12) + 0.4 * (0.3 * 21 + 0.7 * 22)},
      {"SW", -1, (11 + 12 + 22) / 3.0},
      {"SE", -1, (11 + 12 + 21) / 3.0},
      {"NW", -1, (12 + 21 + 22) / 3.0},
      {"NW SE", -2, (12 + 21) / 2.0},
      {"NW SW", -2, 0.6 * 12 + 0.4 * 22},
      {"SW SE", -2, 0.3 * 11 + 0.7 * 12},
      {"NW SW SE", -3, 12},
      {"NE", 12, 0},
      {"NE NW SW SE", 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dry);
    GridModel m = Grid3();
    const std::string dry = c.dry;
    if (dry.find("NW") != std::string::npos) m.MakeDry(1, 1);
    if (dry.find("NE") != std::string::npos) m.MakeDry(1, 2);
    if (dry.find("SW") != std::string::npos) m.MakeDry(2, 1);
    if (dry.find("SE") != std::string::npos) m.MakeDry(2, 2);
    Load(m);
    const M2Height r = InterpolatedM2(49.8, -4.3);
    EXPECT_EQ(r.code, c.code);
    if (c.code <= 0) {
      EXPECT_NEAR(r.amplitude, c.amplitude, 1e-12);
      EXPECT_NEAR(r.phase, 30, 1e-7);  // radians to degrees by 57.29577951
    }
  }
}

// Amplitude and phase pairs are combined as vectors.
TEST_F(SennixModel, PhasesCombineAsVectors) {
  GridModel m = Grid3();
  m.Node(1, 1).constituents[0] = {1, 350, 1, 0, 1, 0};
  m.Node(1, 2).constituents[0] = {1, 10, 1, 0, 1, 0};
  m.Node(2, 1).constituents[0] = {2, 170, 1, 0, 1, 0};
  m.Node(2, 2).constituents[0] = {2, 190, 1, 0, 1, 0};
  Load(m);
  const double mm = 0.4, o = 0.7, d = M_PI / 180;
  auto mix = [&](double (*f)(double)) {
    return (1 - mm) * ((1 - o) * f(350 * d) + o * f(10 * d)) +
           mm * 2 * ((1 - o) * f(170 * d) + o * f(190 * d));
  };
  const double x = mix(std::cos), y = mix(std::sin);
  const M2Height r = InterpolatedM2(49.8, -4.3);
  ASSERT_EQ(r.code, 0);
  EXPECT_NEAR(r.amplitude, std::hypot(x, y), 1e-12);
  double phase = std::atan2(y, x) * 180 / M_PI;
  if (phase < 0) phase += 360;
  EXPECT_NEAR(r.phase, phase, 1e-7);
  // On a node the interpolation gives the node's own constants.
  const M2Height on = InterpolatedM2(50, -4);
  EXPECT_EQ(on.code, 0);
  EXPECT_NEAR(on.amplitude, 1, 1e-12);
  EXPECT_NEAR(on.phase, 10, 1e-7);
}

// A corner is dry for the quantity asked for.
TEST_F(SennixModel, HeightOnlyModelInterpolatesHeights) {
  GridModel m = Grid3();
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 3; ++c) m.RemoveStream(r, c);
  }
  Load(m);
  double lat = 49.8, lon = -4.3, h = 0, e = 0, n = 0;
  EXPECT_EQ(DoPrediction(1, 1, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, &h, &e, &n, nullptr, nullptr),
            0);
  EXPECT_EQ(DoPrediction(2, 1, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, &h, &e, &n, nullptr, nullptr),
            12);
  EXPECT_EQ(DoPrediction(3, 1, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, &h, &e, &n, nullptr, nullptr),
            12);
  // One wet corner for the height, with the stream asked for too: 12.
  GridModel mixed = Grid3();
  mixed.RemoveStream(2, 1);
  Load(mixed);
  EXPECT_EQ(InterpolatedM2(49.8, -4.3).code, -1);  // asks for both
  EXPECT_EQ(DoPrediction(1, 1, &lat, &lon, 1, 1, 2020, 0, 0, 0, 0, 0, &h, &e, &n, nullptr, nullptr),
            0);
}

// Points on the eastern and southern edges use the last column and row.
TEST_F(SennixModel, EdgesOfTheGrid) {
  Load(Grid3());
  struct Case {
    double lat, lon, amplitude;
  };
  for (const Case& c : {Case{49.0, -3.0, 33}, Case{49.7, -3.0, 0.4 * 13 + 0.6 * 23},
                        Case{49.0, -4.2, 0.2 * 31 + 0.8 * 32}, Case{50.0, -5.0, 11},
                        Case{50.0, -3.0, 13}, Case{49.0, -5.0, 31}}) {
    SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon);
    const M2Height r = InterpolatedM2(c.lat, c.lon);
    EXPECT_EQ(r.code, 0);
    EXPECT_NEAR(r.amplitude, c.amplitude, 1e-9);
  }
  EXPECT_TRUE(Messages().empty());
  // One row and one column: the single node.
  GridModel single(1, 1, 34.4, -119.7, 0.1, 0.1, {31}, {1.5, 40, 0, 0, 0, 0});
  Load(single);
  const M2Height r = InterpolatedM2(34.4, -119.7);
  EXPECT_EQ(r.code, 0);
  EXPECT_NEAR(r.amplitude, 1.5, 1e-12);
  GridModel row(1, 3, 34.4, -119.7, 0.1, 0.1, {31}, {1.5, 40, 0, 0, 0, 0});
  row.Node(1, 3).constituents[0][0] = 2.5;
  Load(row);
  EXPECT_NEAR(InterpolatedM2(34.4, -119.55).amplitude, 2.0, 1e-9);
  EXPECT_NEAR(InterpolatedM2(34.4, -119.5).amplitude, 2.5, 1e-9);
}

TEST(SennixWeights, OutsideTheCell) {
  EXPECT_EQ(Sennix::CheckWeights(0, 1), 0);
  EXPECT_EQ(Sennix::CheckWeights(1, 0.5), 0);
  EXPECT_EQ(Sennix::CheckWeights(-0.01, 0.5), 13);
  EXPECT_EQ(Sennix::CheckWeights(0.5, 1.01), 13);
  EXPECT_EQ(Sennix::CheckWeights(std::nan(""), 0.5), 13);
}

}  // namespace
