// PointInPolygon against shapely on random star-shaped polygons, with points
// kept away from the edges.
#include <QProcess>
#include <sstream>

#include "foundation_env.h"
#include "velkar/foundation/gen_funcs.h"

namespace {

// Prints, per polygon, "P n lon lat lon lat ..." and then per point
// "Q lon lat inside(0/1)". Coordinates are seconds of arc.
const char* const kScript = R"PY(
import math, random, sys
from shapely.geometry import Point, Polygon
rnd = random.Random(int(sys.argv[1]))
for _ in range(60):
    n = rnd.randint(3, 14)
    cx, cy = rnd.uniform(-600000, 600000), rnd.uniform(-300000, 300000)
    angles = sorted(rnd.uniform(0, 2 * math.pi) for _ in range(n))
    pts = []
    for a in angles:
        r = rnd.uniform(100, 20000)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    poly = Polygon(pts)
    if not poly.is_valid:
        continue
    print("P", n, " ".join("%.17g %.17g" % p for p in pts))
    shown = 0
    while shown < 40:
        x, y = cx + rnd.uniform(-22000, 22000), cy + rnd.uniform(-22000, 22000)
        pt = Point(x, y)
        if poly.exterior.distance(pt) < 1.0:
            continue
        print("Q %.17g %.17g %d" % (x, y, 1 if poly.contains(pt) else 0))
        shown += 1
)PY";

class FoundationPointInPolygon : public FoundationEnv {};

TEST_F(FoundationPointInPolygon, AgreesWithShapely) {
  const std::string python = TestSupport::PythonWith("shapely");
  // Shapely is optional on a build machine, so its absence skips the test and does not fail it.
  if (python.empty()) GTEST_SKIP() << "no python3 with python3-shapely";

  QProcess p;
  // The fixed seed makes the script produce the same polygons for each run, so a mismatch can be
  // reproduced.
  p.start(QString::fromStdString(python), {"-c", kScript, "20261216"});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  std::istringstream in(p.readAllStandardOutput().toStdString());

  std::vector<GenFuncs::PolygonVertex> poly;
  int polygons = 0, points = 0, inside = 0;
  std::string tag;
  // The tag decides how many numbers follow: "P 3" is followed by six coordinates, a "Q" by two
  // coordinates and the expected answer. Points belong to the latest polygon read, so the order of
  // the output matters.
  while (in >> tag) {
    if (tag == "P") {
      int n = 0;
      in >> n;
      // Replaces the previous polygon and sizes the list first, because the next loop fills
      // existing vertices.
      poly.assign(static_cast<size_t>(n), {});
      for (auto& v : poly) in >> v.pos.lon >> v.pos.lat;
      ++polygons;
    } else {
      double x = 0, y = 0;
      int expected = 0;
      in >> x >> y >> expected;
      ++points;
      inside += expected;
      EXPECT_EQ(GenFuncs::PointInPolygon(1, x, y, poly), expected == 1)
          << "polygon " << polygons << " point " << x << "," << y;
    }
  }
  // The script drops invalid polygons, so fewer than 60 may arrive. The lower bound keeps a nearly
  // empty run from passing.
  EXPECT_GT(polygons, 50);
  // With all 60 polygons there are 2400 points, of which more than 240 and fewer than 2160 must be
  // inside.
  EXPECT_GT(inside, points / 10);  // both answers are exercised
  EXPECT_LT(inside, points - points / 10);
}

}  // namespace
