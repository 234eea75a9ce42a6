// Plain numeric helpers of the grid view: the segment clipper, the polygon
// clipper, the point tests behind picking, the meeting point of two lines,
// the turn of a point about a centre and the signed difference of two
// angles. No state; each reports by its result.
#pragma once

#include <vector>

#include "geodetic/xy.h"  // tagXY: a point of the plan, x the easting, y the northing (metres)
#include "platform/dc.h"
#include "plenara/plenara_api.h"

// Ends each piece in the polygon clipper's result (both co-ordinates).
inline constexpr double kPieceSeparator = 1.7976931348623157e308;

// a - b the short way round: mode 1 in degrees, any other mode in radians.
PLENARA_API double AngleDifference(double a, double b, int mode);

// Clips the segment (x1, y1)-(x2, y2) to the pixel rectangle: 0 when a piece
// is visible (the ends become the clipped ends), 1 when nothing is, 2 when
// the segment is a single point.
PLENARA_API int ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                            double bottom);

// The intersection of the subject polygon with the clip polygon: 1 with a
// result (each piece's points, its first point again, then a separator
// point), 0 without one, -1 when memory runs out (result empty). A subject
// vertex lying on a clip edge is moved by `tolerance` and the search starts
// again; the number of such restarts is bounded.
PLENARA_API int IntersectPolygons(const tagXY* clip, int clipCount, const tagXY* subject, int subjectCount,
                                  std::vector<tagXY>& result, double tolerance);

// Where the line through (x1, y1)-(x2, y2) meets the line through
// (x3, y3)-(x4, y4): 0 for parallel lines (the outputs 0), 1 when the lines
// meet outside one of the segments, 2 when the segments cross.
PLENARA_API int IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                               double& x, double& y);

// True when the pixel lies within `tolerance` pixels across the segment
// (the distance truncated to whole pixels) and between its ends.
PLENARA_API bool IsPointNearSegment(Platform::Point point, Platform::Point start, Platform::Point end,
                                    int tolerance);

// True inside the polygon, on an edge or at a vertex; false for fewer than
// three points.
PLENARA_API bool IsPointInPolygon(double x, double y, const tagXY* points, int count);

// Turns (x, y) about the centre by the angle whose sine and cosine are given.
PLENARA_API void RotatePoint(double& x, double& y, double cx, double cy, double sine, double cosine);
