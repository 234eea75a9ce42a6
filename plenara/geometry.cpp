#include "plenara/geometry.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "common/utilities.h"

double AngleDifference(double a, double b, int mode) {
  const double half = mode == 1 ? 180.0 : M_PI;
  const double full = 2 * half;
  const double d = a - b;
  if (std::fabs(d) <= half) return d;
  if (a > half && b < half) return d - full;
  if (a < half && b > half) return d + full;
  return d;
}

int ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                double bottom) {
  double ax = x1, ay = y1, bx = x2, by = y2;
  const double dx = bx - ax, dy = by - ay;
  if (dx != 0) {
    if (dy == 0 && (ay < top || ay > bottom)) return 1;
    if (ax > right) {
      ay += (right - ax) * dy / dx;
      ax = right;
    }
  } else {
    if (dy == 0) return 2;
    if (ax < left || ax > right) return 1;
  }
  if (ax < left) {
    ay += (left - ax) * dy / dx;
    ax = left;
  }
  if (ay < top) {
    ax += (top - ay) * dx / dy;
    ay = top;
  } else if (ay > bottom) {
    ax += (bottom - ay) * dx / dy;
    ay = bottom;
  }
  if (bx < left) {
    by = ay + (left - ax) * dy / dx;
    bx = left;
  } else if (bx > right) {
    by = ay + (right - ax) * dy / dx;
    bx = right;
  }
  if (by < top) {
    bx = ax + (top - ay) * dx / dy;
    by = top;
  } else if (by > bottom) {
    bx = ax + (bottom - ay) * dx / dy;
    by = bottom;
  }
  if (ax == bx && ay == by) return 1;
  x1 = ax;
  y1 = ay;
  x2 = bx;
  y2 = by;
  return 0;
}

namespace {

// The winding test over the edges from each previous vertex P to the current
// vertex C, counted along y and along x: inside when either count is not 0,
// on an edge, or at a vertex.
template <typename PointAt>
bool InsideByWinding(double x, double y, int count, PointAt at) {
  int alongY = 0, alongX = 0;
  tagXY p = at(count - 1);
  for (int i = 0; i < count; ++i) {
    const tagXY c = at(i);
    if (c.x == x && c.y == y) return true;
    const double l = (c.x - p.x) * (y - p.y) - (c.y - p.y) * (x - p.x);
    if (p.y <= y && y < c.y) {
      if (l > 0) ++alongY;
    } else if (c.y <= y && y < p.y) {
      if (l <= 0) --alongY;
    }
    if (c.x <= x && x < p.x) {
      if (l > 0) ++alongX;
    } else if (p.x <= x && x < c.x) {
      if (l <= 0) --alongX;
    }
    p = c;
  }
  return alongY != 0 || alongX != 0;
}

bool Inside(const tagXY& point, const std::vector<tagXY>& polygon) {
  return InsideByWinding(point.x, point.y, static_cast<int>(polygon.size()),
                         [&](int i) { return polygon[static_cast<size_t>(i)]; });
}

// A vertex of the clipper's lists; links are indices into the pool.
struct Vertex {
  double x = 0, y = 0;
  int next = -1, prev = -1;
  int neighbour = -1;
  bool intersect = false;
  bool entry = false;
  bool visited = false;
  double alpha = 0;
};

// Passes of the intersection step after a vertex was moved off a clip edge.
// Each pass moves every vertex it finds on an edge, so a few suffice; the
// bound only keeps a pathological input from searching for ever.
constexpr int kMaxRestarts = 64;

class PolygonClipper {
 public:
  PolygonClipper(std::vector<tagXY> subject, std::vector<tagXY> clip, double tolerance)
      : m_subject(std::move(subject)), m_clip(std::move(clip)), m_tolerance(tolerance) {}

  // Runs the intersection step until no vertex had to move; true when any
  // intersection was found.
  bool FindIntersections() {
    for (int pass = 0;; ++pass) {
      BuildLists();
      if (!IntersectEdges(pass < kMaxRestarts)) return m_intersections > 0;
    }
  }

  // The polygons with the vertices that had to move off an edge moved.
  const std::vector<tagXY>& Subject() const { return m_subject; }
  const std::vector<tagXY>& Clip() const { return m_clip; }

  // Marks entries and exits, closes the rings and walks the pieces.
  std::vector<std::vector<tagXY>> Pieces() {
    MarkEntries(m_subjectNodes, Inside(m_subject[0], m_clip));
    MarkEntries(m_clipNodes, Inside(m_clip[0], m_subject));
    CloseRing(m_subjectNodes);
    CloseRing(m_clipNodes);

    std::vector<std::vector<tagXY>> pieces;
    const int start = m_subjectNodes.front();
    int v = start;
    do {
      Vertex& first = m_pool[static_cast<size_t>(v)];
      if (first.intersect && !first.visited) pieces.insert(pieces.begin(), Walk(v));
      v = m_pool[static_cast<size_t>(v)].next;
    } while (v != start);
    return pieces;
  }

 private:
  // Each polygon as a list closed by a copy of its first vertex; the nodes
  // of the given vertices are kept in order (the copy last).
  void BuildLists() {
    m_pool.clear();
    m_intersections = 0;
    m_subjectNodes = BuildList(m_subject);
    m_clipNodes = BuildList(m_clip);
  }

  std::vector<int> BuildList(const std::vector<tagXY>& points) {
    std::vector<int> nodes;
    nodes.reserve(points.size() + 1);
    for (size_t i = 0; i <= points.size(); ++i) {
      const tagXY& p = points[i % points.size()];
      Vertex v;
      v.x = p.x;
      v.y = p.y;
      v.prev = nodes.empty() ? -1 : nodes.back();
      m_pool.push_back(v);
      const int id = static_cast<int>(m_pool.size() - 1);
      if (!nodes.empty()) m_pool[static_cast<size_t>(nodes.back())].next = id;
      nodes.push_back(id);
    }
    return nodes;
  }

  // One pass over every pair of edges; true when a vertex was moved and the
  // pass must run again. First every vertex of either polygon that lies on
  // an edge of the other (or within a rounding error of it: a point worked
  // out on a turned view's edge is not exactly on it) moves off that edge;
  // only a pass that moved nothing looks for crossings, so that each one
  // found is a true crossing in the middle of both edges and the entries and
  // exits alternate. With `mayRestart` false a vertex on an edge is left
  // where it is.
  bool IntersectEdges(bool mayRestart) {
    const size_t n = m_subject.size(), m = m_clip.size();
    if (mayRestart) {
      bool moved = false;
      for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < m; ++j) {
          const tagXY c = m_clip[j], d = m_clip[(j + 1) % m];
          if (OnSegment(m_subject[i], c, d)) {
            MoveOffEdge(m_subject[i], c, d);
            moved = true;
          }
        }
      for (size_t j = 0; j < m; ++j)
        for (size_t i = 0; i < n; ++i) {
          const tagXY a = m_subject[i], b = m_subject[(i + 1) % n];
          // A clip corner on a subject side (a side along a view edge runs
          // through the view's corners) moves off that side the same way.
          if (OnSegment(m_clip[j], a, b)) {
            MoveClipCornerOffEdge(j, a, b);
            moved = true;
          }
        }
      if (moved) return true;
    }
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < m; ++j) {
        const tagXY a = m_subject[i], b = m_subject[(i + 1) % n];
        const tagXY c = m_clip[j], d = m_clip[(j + 1) % m];
        const double den = (d.y - c.y) * (b.x - a.x) - (d.x - c.x) * (b.y - a.y);
        if (den == 0) continue;
        const double u = ((c.x - a.x) * (d.y - c.y) - (d.x - c.x) * (c.y - a.y)) / den;
        const double v = ((b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y)) / den;
        if (!(u > 0 && u < 1 && v > 0 && v < 1)) continue;  // NaN too
        const tagXY at{a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)};
        const int s = NewIntersection(at, std::hypot(at.x - a.x, at.y - a.y) / std::hypot(b.x - a.x, b.y - a.y));
        const int k = NewIntersection(at, std::hypot(at.x - c.x, at.y - c.y) / std::hypot(d.x - c.x, d.y - c.y));
        m_pool[static_cast<size_t>(s)].neighbour = k;
        m_pool[static_cast<size_t>(k)].neighbour = s;
        Insert(s, m_subjectNodes[i], m_subjectNodes[i + 1]);
        Insert(k, m_clipNodes[j], m_clipNodes[j + 1]);
        ++m_intersections;
      }
    }
    return false;
  }

  // Whether p lies on the segment c-d, to within a thousandth of the
  // tolerance (far above the rounding of grid co-ordinates, far below what
  // the tolerance moves). A segment of no length (a ring's closing copy) has
  // nothing on it.
  bool OnSegment(const tagXY& p, const tagXY& c, const tagXY& d) const {
    const double dx = d.x - c.x, dy = d.y - c.y;
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > 0)) return false;
    const double t = std::clamp(((p.x - c.x) * dx + (p.y - c.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - (c.x + t * dx), p.y - (c.y + t * dy)) <= m_tolerance * 1e-3;
  }

  // A vertex on the clip edge c-d moves by the tolerance at right angles to
  // the edge: along y off a horizontal edge, along x off a vertical one. A
  // vertex on a corner leaves the second edge's line on the next pass, at
  // right angles to that one: it never slides along an edge it lies on, so
  // the passes end at any view angle.
  void MoveOffEdge(tagXY& vertex, const tagXY& c, const tagXY& d) const {
    if (c.y == d.y) {
      vertex.y += m_tolerance;
    } else if (c.x == d.x) {
      vertex.x += m_tolerance;
    } else {
      const double dx = d.x - c.x, dy = d.y - c.y;
      const double length = std::hypot(dx, dy);
      vertex.x += m_tolerance * dy / length;
      vertex.y -= m_tolerance * dx / length;
    }
  }

  // The clip vertex k off the subject edge a-b; a ring given closed (its
  // first vertex again at the end) keeps its two copies together.
  void MoveClipCornerOffEdge(size_t k, const tagXY& a, const tagXY& b) {
    const size_t m = m_clip.size();
    const tagXY was = m_clip[k];
    MoveOffEdge(m_clip[k], a, b);
    const size_t twin = k == 0 ? m - 1 : k == m - 1 ? 0 : k;
    if (twin != k && m_clip[twin].x == was.x && m_clip[twin].y == was.y) m_clip[twin] = m_clip[k];
  }

  int NewIntersection(const tagXY& at, double alpha) {
    Vertex v;
    v.x = at.x;
    v.y = at.y;
    v.intersect = true;
    v.alpha = alpha;
    m_pool.push_back(v);
    return static_cast<int>(m_pool.size() - 1);
  }

  // Into the edge from `from` to `to`, before the first vertex whose alpha
  // is not less.
  void Insert(int id, int from, int to) {
    const double alpha = m_pool[static_cast<size_t>(id)].alpha;
    int at = m_pool[static_cast<size_t>(from)].next;
    while (at != to && m_pool[static_cast<size_t>(at)].alpha < alpha) at = m_pool[static_cast<size_t>(at)].next;
    Vertex& after = m_pool[static_cast<size_t>(at)];
    Vertex& self = m_pool[static_cast<size_t>(id)];
    self.prev = after.prev;
    self.next = at;
    m_pool[static_cast<size_t>(after.prev)].next = id;
    after.prev = id;
  }

  void MarkEntries(const std::vector<int>& nodes, bool firstInside) {
    bool entry = !firstInside;
    for (int v = nodes.front(); v != -1; v = m_pool[static_cast<size_t>(v)].next) {
      Vertex& vertex = m_pool[static_cast<size_t>(v)];
      if (!vertex.intersect) continue;
      vertex.entry = entry;
      entry = !entry;
    }
  }

  // Drops the closing copy: the vertex before it links back to the first.
  void CloseRing(const std::vector<int>& nodes) {
    const Vertex& copy = m_pool[static_cast<size_t>(nodes.back())];
    m_pool[static_cast<size_t>(copy.prev)].next = nodes.front();
    m_pool[static_cast<size_t>(nodes.front())].prev = copy.prev;
  }

  // One piece from an unvisited intersection: forward along the ring from an
  // entry, backward from an exit, to the next intersection, then over to its
  // twin in the other ring, until the twin reached was visited before. The
  // piece comes back in the reverse of the order walked.
  std::vector<tagXY> Walk(int v) {
    std::vector<tagXY> walked;
    walked.push_back({m_pool[static_cast<size_t>(v)].x, m_pool[static_cast<size_t>(v)].y});
    while (true) {
      Vertex* current = &m_pool[static_cast<size_t>(v)];
      current->visited = true;
      const bool forward = current->entry;
      do {
        v = forward ? current->next : current->prev;
        current = &m_pool[static_cast<size_t>(v)];
        walked.push_back({current->x, current->y});
      } while (!current->intersect);
      current->visited = true;
      v = current->neighbour;
      if (m_pool[static_cast<size_t>(v)].visited) break;
    }
    return {walked.rbegin(), walked.rend()};
  }

  std::vector<tagXY> m_subject, m_clip;  // the given vertices, moved where they lay on an edge
  double m_tolerance;
  std::vector<Vertex> m_pool;
  std::vector<int> m_subjectNodes, m_clipNodes;
  int m_intersections = 0;
};

void AppendPiece(std::vector<tagXY>& result, const tagXY* points, size_t count) {
  result.insert(result.end(), points, points + count);
}

}  // namespace

int IntersectPolygons(const tagXY* clip, int clipCount, const tagXY* subject, int subjectCount,
                      std::vector<tagXY>& result, double tolerance) {
  result.clear();
  if (!clip || !subject || clipCount <= 0 || subjectCount <= 0) return 0;
  const tagXY separator{kPieceSeparator, kPieceSeparator};
  try {
    PolygonClipper clipper({subject, subject + subjectCount}, {clip, clip + clipCount}, tolerance);
    if (clipper.FindIntersections()) {
      for (const std::vector<tagXY>& piece : clipper.Pieces()) {
        AppendPiece(result, piece.data(), piece.size());
        result.push_back(piece.front());
        result.push_back(separator);
      }
      return 1;
    }
    // Without a crossing one polygon holds the other or they are apart; the
    // test takes the vertices where they were moved, so a vertex that sat on
    // the other's edge counts where the clip put it.
    if (Inside(clipper.Subject()[0], clipper.Clip())) {
      AppendPiece(result, subject, static_cast<size_t>(subjectCount));
    } else if (Inside(clipper.Clip()[0], clipper.Subject())) {
      AppendPiece(result, clip, static_cast<size_t>(clipCount));
    } else {
      return 0;
    }
    result.push_back(separator);
    return 1;
  } catch (const std::bad_alloc&) {
    result.clear();
    result.shrink_to_fit();
    return -1;
  }
}

int IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   double& x, double& y) {
  const double den = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
  if (den == 0) {
    x = 0;
    y = 0;
    return 0;
  }
  const double u = ((y4 - y3) * (x3 - x1) - (x4 - x3) * (y3 - y1)) / den;
  const double v = ((y2 - y1) * (x3 - x1) - (x2 - x1) * (y3 - y1)) / den;
  x = x1 + u * (x2 - x1);
  y = y1 + u * (y2 - y1);
  return u >= 0 && u <= 1 && v >= 0 && v <= 1 ? 2 : 1;
}

bool IsPointNearSegment(Platform::Point point, Platform::Point start, Platform::Point end, int tolerance) {
  double bearing = 0, length = 0;
  GetRangeBearing(start.x, start.y, end.x, end.y, &bearing, &length);
  const double dx = point.x - start.x, dy = point.y - start.y;
  const double along = dx * std::sin(bearing) + dy * std::cos(bearing);
  // The sine and cosine of a bearing along an axis are a rounding error
  // away from 0 and 1; without the allowance a point a whole number of
  // pixels off such a line would truncate to one pixel less.
  const double across = std::trunc(std::fabs(dx * std::cos(bearing) - dy * std::sin(bearing)) + 1e-9);
  return along >= 0 && along <= length && across <= tolerance;
}

bool IsPointInPolygon(double x, double y, const tagXY* points, int count) {
  if (!points || count < 3) return false;
  return InsideByWinding(x, y, count, [&](int i) { return points[i]; });
}

void RotatePoint(double& x, double& y, double cx, double cy, double sine, double cosine) {
  const double dx = x - cx, dy = y - cy;
  x = cx + dx * cosine - dy * sine;
  y = cy + dx * sine + dy * cosine;
}
