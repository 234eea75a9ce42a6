/*
 * Thins a polygon outline in one pass, comparing neighbours in the input: A A A B B gives A A B.
 */
#include "platform/dc_outline.h"

namespace Platform {

std::vector<Point> WithoutRepeatedPoints(const std::vector<Point>& points) {
  std::vector<Point> kept;
  kept.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    if (i < 2 || points[i].x != points[i - 1].x || points[i].y != points[i - 1].y) kept.push_back(points[i]);
  return kept;
}

}  // namespace Platform
