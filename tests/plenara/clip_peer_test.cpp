// The polygon clipper and the point-in-polygon test against shapely (GEOS)
// on a few hundred random and degenerate polygons that clip_peer.py makes:
// concave ones across the view, vertices on the view's edges and at the
// corners of a view turned by 30 degrees, polygons enclosing the view,
// inside it and outside it; views turned by any angle with sides along their
// edges and vertices on their corners and edges.
#include <gtest/gtest.h>

#include <QProcess>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plenara/geometry.h"
#include "testenv/test_env.h"

namespace {

double PiecesArea(const std::vector<tagXY>& result) {
  double total = 0, twice = 0;
  size_t start = 0;
  for (size_t i = 0; i < result.size(); ++i) {
    if (result[i].x != kPieceSeparator || result[i].y != kPieceSeparator) continue;
    for (size_t k = start; k < i; ++k) {
      const tagXY& a = result[k];
      const tagXY& b = result[k + 1 < i ? k + 1 : start];
      twice += a.x * b.y - b.x * a.y;
    }
    total += std::fabs(twice) / 2;
    twice = 0;
    start = i + 1;
  }
  EXPECT_EQ(start, result.size()) << "the result ends with a separator";
  return total;
}

std::vector<tagXY> ReadPoints(std::istream& in) {
  int n = 0;
  in >> n;
  std::vector<tagXY> points(static_cast<size_t>(n > 0 ? n : 0));
  for (tagXY& p : points) in >> p.x >> p.y;
  return points;
}

TEST(ClipPeerTest, AgreesWithShapely) {
  const std::string python = TestSupport::PythonWith("shapely");
  if (python.empty()) GTEST_SKIP() << "no python3 with python3-shapely";

  QProcess p;
  p.start(QString::fromStdString(python), {QString(TEST_SOURCE_DIR) + "/clip_peer.py", "9212"});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  std::istringstream in(p.readAllStandardOutput().toStdString());

  std::map<std::string, int> casesOfKind;
  int points = 0, inside = 0, clipped = 0;
  std::string tag, kind;
  int degenerate = 0;
  std::vector<tagXY> clip, subject;
  while (in >> tag) {
    if (tag == "K") {
      in >> kind >> degenerate;
      ++casesOfKind[kind];
    } else if (tag == "C") {
      clip = ReadPoints(in);
    } else if (tag == "S") {
      subject = ReadPoints(in);
    } else if (tag == "A") {
      double expected = 0, perimeter = 0;
      in >> expected >> perimeter;
      std::vector<tagXY> result;
      const int code = IntersectPolygons(clip.data(), static_cast<int>(clip.size()), subject.data(),
                                         static_cast<int>(subject.size()), result, 0.001);
      const double area = PiecesArea(result);
      const double allowed = degenerate ? 0.001 * perimeter : 1e-6 * std::max(expected, 1.0);
      EXPECT_NEAR(area, expected, allowed) << kind << " case " << casesOfKind[kind];
      EXPECT_EQ(code, area > 0 ? 1 : 0) << kind << " case " << casesOfKind[kind];
      clipped += expected > 0 && !result.empty();
    } else {
      double x = 0, y = 0;
      int expected = 0;
      in >> x >> y >> expected;
      ++points;
      inside += expected;
      EXPECT_EQ(IsPointInPolygon(x, y, subject.data(), static_cast<int>(subject.size())), expected == 1)
          << kind << " case " << casesOfKind[kind] << " point " << x << "," << y;
    }
  }
  // Every kind of case was made and both answers of the point test were seen.
  for (const char* k : {"random", "onedge", "corner30", "enclosing", "inside", "outside", "sides", "diamond", "turnedcomb",
                        "turnedmix"}) {
    EXPECT_GT(casesOfKind[k], 0) << k;
  }
  EXPECT_GT(clipped, 0);
  EXPECT_GT(inside, points / 10);
  EXPECT_LT(inside, points - points / 10);
}

}  // namespace
