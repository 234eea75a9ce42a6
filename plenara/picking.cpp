// Picking: which drawn objects lie under a client point. Every layer is
// tested in a fixed order (lasers, waypoints, routes, boundaries, targets,
// transponders, tugs, the vessel with its offsets, bearing lines and
// anchors, then the dividers); symbols are squares 32 pixels across and
// lines take 5 pixels either side.
#include <QCursor>
#include <cmath>

#include "outside/controls/list_select.h"
#include "plenara/devices.h"
#include "plenara/grid_view.h"
#include "plenara/layers/anchors.h"
#include "plenara/layers/marks.h"
#include "plenara/layers/targets.h"
#include "plenara/vessel.h"

namespace {

constexpr int kSymbolSize = 32;
constexpr int kLineTolerance = 5;
constexpr const char* kSelectFeatureTitle = "Select Feature";

// Looked up by feature type, so the entries must stay in the order of the type values. The two
// last entries share a name because each of the two lasers has a type of its own.
constexpr const char* kFeatureNames[] = {
    "Not Selected",   "Cancelled",   "Divider Point", "Divider Line",  "Divider",       "Waypoint",
    "Route Waypoint", "Route Line",  "Route",         "Boundary Mark", "Boundary Line", "Boundary ",
    "EBLR Point",     "EBLR Line",   "Vessel",        "Vessel Offset", "Tug",           "USBL Transponder",
    "Anchor",         "ARPA Target", "AIS Target",    "Tidal Port",    "Tidal Diamond", "Chart Correction",
    "Chart Note",     "Laser",       "Laser"};

// The names of the vessel's offset kinds as its labels show them.
constexpr const char* kOffsetKindNames[] = {"CRP",        "Antenna", "Offset",       "Leg",  "Crane",
                                            "Transducer", "Laser",   "Clump Weight", "Sonar"};

// Turns the zero-based index into the number a user reads: type 5, index 0 and label "A" give
// "Waypoint 1 - A".
std::string Numbered(int type, int index, const std::string& label) {
  return std::string(FeatureTypeName(type)) + " " + std::to_string(index + 1) + " - " + label;
}

// The candidate list, with the text of each hit made as it is added.
class Candidates {
 public:
  // Stores a hit on an object with no parts. Index and sub-index are both set to the object's own
  // index, so a caller may read either.
  void One(int type, int index, const std::string& label) {
    m_List.push_back({type, index, index, Numbered(type, index, label)});
  }
  // Stores a hit on a part of a larger object. The type is the part's, the index is the owner's
  // and the sub-index is the part's place in it; the text names the owner first.
  void Two(int outerType, int outer, const std::string& outerLabel, int type, int inner, const std::string& label) {
    m_List.push_back(
        {type, outer, inner, Numbered(outerType, outer, outerLabel) + " : " + Numbered(type, inner, label)});
  }
  // Moves the list out, so it is to be called once, after the last hit has been added.
  std::vector<tagPickCandidate> Take() { return std::move(m_List); }

 private:
  std::vector<tagPickCandidate> m_List;
};

std::string Joined(const std::string& from, const std::string& to) { return from + " to " + to; }

}  // namespace

// Gives an empty text for a type outside the table, so callers can print the result without a
// check of their own.
const char* FeatureTypeName(int type) {
  if (type < 0 || type >= static_cast<int>(std::size(kFeatureNames))) return "";
  return kFeatureNames[type];
}

// Compares in pixels after converting the grid position, so the target keeps its size on the
// screen at any scale. Both edges are excluded: size 32 around pixel 100 accepts 85 to 115 and
// refuses 84 and 116.
bool CGridView::IsPointInSymbolBounds(Platform::Point point, tagXY grid, int size) const {
  long px = 0, py = 0;
  Gxy(grid.x, grid.y, px, py);
  const long half = size / 2;
  return px - half < point.x && point.x < px + half && py - half < point.y && point.y < py + half;
}

// Measures the distance to the clipped part of the line, in pixels. A line that ClipLine rejects
// cannot be hit.
bool CGridView::IsPointOnLine(Platform::Point point, tagXY start, tagXY end, int tolerance) const {
  Platform::Rect line;
  if (!ClipLine(start.x, start.y, end.x, end.y, &line)) return false;
  return IsPointNearSegment(point, {line.left, line.top}, {line.right, line.bottom}, tolerance);
}

// Converts the corners to pixels first, because the point is a client point. Fewer than three
// corners enclose nothing and give false, as does a null array.
bool CGridView::IsPointInPoly(Platform::Point point, const CXYArray* points) const {
  if (!points || points->size() < 3) return false;
  CXYArray pixels(points->size());
  for (size_t i = 0; i < points->size(); ++i) DGxy((*points)[i].x, (*points)[i].y, pixels[i].x, pixels[i].y);
  return IsPointInPolygon(point.x, point.y, pixels.data(), static_cast<int>(pixels.size()));
}

// Collects the hits of all layers without ranking them; the order of the blocks below is the order
// in which the user sees the choices. A layer whose pointer is null is passed over.
std::vector<tagPickCandidate> CGridView::GetObjectsUnderPoint(Platform::Point point) const {
  Candidates found;
  auto symbol = [&](double e, double n) { return IsPointInSymbolBounds(point, {e, n}, kSymbolSize); };
  auto markAt = [&](const CMark& mark) { return symbol(mark.m_Easting, mark.m_Northing); };
  // A leg or side: on the line and in neither end's symbol, so a click near
  // an end picks the point.
  auto onLeg = [&](const CMark& from, const CMark& to) {
    // With an end at pixel (100, 100), a click at (110, 100) lies in the end's symbol and rules
    // the leg out; at (116, 100) it is outside the symbol and the leg can be hit.
    return !markAt(from) && !markAt(to) &&
           IsPointOnLine(point, {from.m_Easting, from.m_Northing}, {to.m_Easting, to.m_Northing}, kLineTolerance);
  };

  const CLaser* lasers[2] = {m_Laser1, m_Laser2};
  for (int l = 0; l < 2; ++l) {
    if (!lasers[l]) continue;
    const CLaser& laser = *lasers[l];
    for (int i = 0; i < laser.m_Stations.GetSize(); ++i) {
      const tagLaserStation& station = laser.m_Stations[i];
      // Stations that do not count in the current laser mode are left out, so they cannot be
      // picked.
      if (!CLaser::StationCounts(station, m_LaserMode)) continue;
      double e = 0, n = 0;
      std::string unused;
      // The place depends on the laser mode. The text that comes back with it is dropped, because
      // the label is made below from the laser's name with the station's name or id.
      CLaser::StationPlace(station, m_LaserMode, e, n, unused);
      if (!symbol(e, n)) continue;
      // The second laser's type is found by adding 1 to LASER_1, so the two types must stay next
      // to each other.
      found.One(LASER_1 + l, i,
                m_LaserMode ? laser.m_Name + " " + station.name : laser.m_Name + " ID " + std::to_string(station.id));
    }
  }

  if (m_Waypoints) {
    for (int i = 0; i < m_Waypoints->GetSize(); ++i)
      if (markAt((*m_Waypoints)[i])) found.One(WAYPOINT, i, (*m_Waypoints)[i].m_Name);
  }

  if (m_Routes) {
    for (int r = 0; r < m_Routes->GetSize(); ++r) {
      const CRoute& route = (*m_Routes)[r];
      for (int i = 0; i < route.m_Points.GetSize(); ++i)
        if (markAt(route.m_Points[i])) found.Two(ROUTE, r, route.m_Name, ROUTE_WAYPOINT, i, route.m_Points[i].m_Name);
    }
    // A second pass over the routes, so that the waypoints of all routes come before any leg in
    // the list.
    for (int r = 0; r < m_Routes->GetSize(); ++r) {
      const CRoute& route = (*m_Routes)[r];
      for (int i = 1; i < route.m_Points.GetSize(); ++i) {
        const CRoutePoint& from = route.m_Points[i - 1];
        const CRoutePoint& to = route.m_Points[i];
        // A leg carries the index of its starting point: the leg from point 0 to point 1 is leg 0.
        if (onLeg(from, to)) found.Two(ROUTE, r, route.m_Name, ROUTE_LINE, i - 1, Joined(from.m_Name, to.m_Name));
      }
    }
  }

  if (m_Boundaries) {
    for (int b = 0; b < m_Boundaries->GetSize(); ++b) {
      const CBoundary& boundary = (*m_Boundaries)[b];
      for (int j = 0; j < boundary.m_Marks.GetSize(); ++j)
        if (markAt(boundary.m_Marks[j]))
          found.Two(BOUNDARY, b, boundary.m_Name, BOUNDARY_MARK, j, boundary.m_Marks[j].m_Name);
    }
    for (int b = 0; b < m_Boundaries->GetSize(); ++b) {
      const CBoundary& boundary = (*m_Boundaries)[b];
      const int count = boundary.m_Marks.GetSize();
      if (count < 2) continue;
      // Remembers a hit on a side, which keeps the same boundary from being listed again as an
      // area. A hit on a mark does not set it, so a mark and its area can both be offered.
      bool sideHit = false;
      // The sides in mark order, then the closing side back to mark 0.
      for (int i = 1; i <= count; ++i) {
        const int first = i - 1;
        const CMark& from = boundary.m_Marks[first];
        // Three marks give side 0 from mark 0 to 1, side 1 from mark 1 to 2 and side 2 from mark 2
        // back to 0.
        const CMark& to = boundary.m_Marks[i < count ? i : 0];
        if (!onLeg(from, to)) continue;
        found.Two(BOUNDARY, b, boundary.m_Name, BOUNDARY_LINE, first, Joined(from.m_Name, to.m_Name));
        sideHit = true;
      }
      if (sideHit) continue;
      CXYArray area;
      area.reserve(static_cast<size_t>(count));
      for (const CMark& mark : boundary.m_Marks) area.push_back({mark.m_Easting, mark.m_Northing});
      if (IsPointInPoly(point, &area)) found.One(BOUNDARY, b, boundary.m_Name);
    }
  }

  if (m_Ais) {
    for (int i = 0; i < m_Ais->GetCount(); ++i) {
      const CAisTarget& target = m_Ais->m_Targets[i];
      if (symbol(target.m_Easting, target.m_Northing))
        found.One(AIS_TARGET, i, "MMSI " + target.m_Mmsi + " " + target.m_Name);
    }
  }
  if (m_Arpa) {
    for (int i = 0; i < m_Arpa->GetCount(); ++i) {
      const CARPATarget& target = m_Arpa->m_Targets[i];
      if (symbol(target.m_Easting, target.m_Northing)) found.One(ARPA_TARGET, i, "ARPA " + target.m_Name);
    }
  }
  if (m_Usbl) {
    for (int i = 0; i < m_Usbl->m_Transponders.GetSize(); ++i) {
      const CTransponder& tpdr = m_Usbl->m_Transponders[i];
      if (symbol(tpdr.m_Easting, tpdr.m_Northing))
        found.One(USBL_TRANSPONDER, i, "Tpdr " + std::to_string(tpdr.m_Number) + " " + tpdr.GetDisplayName() + " ");
    }
  }
  if (m_Tugs) {
    // A tug's record holds its easting and northing in X and Y.
    for (int i = 0; i < m_Tugs->GetSize(); ++i) {
      const CTug& tug = (*m_Tugs)[i];
      if (symbol(tug.m_X, tug.m_Y)) found.One(TUG, i, "TUG " + tug.m_Name);
    }
  }

  if (m_Vessel) {
    const CVessel& vessel = *m_Vessel;
    if (symbol(vessel.m_Easting, vessel.m_Northing)) found.One(VESSEL, 0, vessel.m_Name + " CRP");
    // The kind also picks the text from kOffsetKindNames, so a new kind within this range needs a
    // name there. A hit returns the kind as its index and the offset's place in that kind's array
    // as its sub-index.
    for (int kind = OFFSET_ANTENNA; kind <= OFFSET_SONAR; ++kind) {
      const COffsetArray* offsets = vessel.GetOffsets(kind);
      if (!offsets) continue;
      for (int i = 0; i < offsets->GetSize(); ++i) {
        const COffset& offset = (*offsets)[i];
        if (symbol(offset.m_ComputedEasting, offset.m_ComputedNorthing))
          found.Two(VESSEL, kind, vessel.m_Name, VESSEL_OFFSET, i,
                    std::string(kOffsetKindNames[kind]) + " " + offset.m_Name + " ");
      }
    }
    for (int i = 0; i < vessel.m_EBL.m_Lines.GetSize(); ++i) {
      const tagBearingLine& line = vessel.m_EBL.m_Lines[i];
      const std::string label = "EBL " + std::to_string(i + 1);
      // Just the far end counts as a point. A click near the start falls through to the line test,
      // and one bearing line gives at most one candidate.
      if (symbol(line.endEasting, line.endNorthing))
        found.One(EBLR_POINT, i, label);
      else if (IsPointOnLine(point, {line.startEasting, line.startNorthing}, {line.endEasting, line.endNorthing},
                             kLineTolerance))
        found.One(EBLR_LINE, i, label);
    }
    const CRecordArray<CAnchor>& anchors = vessel.m_AnchorPattern.m_Anchors;
    for (int i = 0; i < anchors.GetSize(); ++i) {
      const tagXY at = anchors[i].GetCurrentPosition();
      if (symbol(at.x, at.y)) found.One(ANCHOR, i, "Anchor " + anchors[i].m_Name);
    }
  }

  if (m_Dividers) {
    for (int i = 0; i < m_Dividers->m_Lines.GetSize(); ++i) {
      const tagBearingLine& line = m_Dividers->m_Lines[i];
      const std::string label = "Divider " + std::to_string(i + 1);
      // The ends are tried before the line, and the first end before the second, so where both
      // symbols overlap the first end wins. The sub-index, 0 or 1, tells which end was hit.
      if (symbol(line.startEasting, line.startNorthing))
        found.Two(DIVIDER, i, label, DIVIDER_POINT, 0, "(1)");
      else if (symbol(line.endEasting, line.endNorthing))
        found.Two(DIVIDER, i, label, DIVIDER_POINT, 1, "(2)");
      else if (IsPointOnLine(point, {line.startEasting, line.startNorthing}, {line.endEasting, line.endNorthing},
                             kLineTolerance))
        found.One(DIVIDER_LINE, i, label);
    }
  }
  return found.Take();
}

// Returns the type of the picked object and fills in its indices. Both indices are -1 when the
// result is NOT_SELECTED, whether nothing was hit or the user chose nothing from the list.
int CGridView::SelectObjectsUnderPoint(Platform::Point point, int& index, int& subIndex) const {
  index = -1;
  subIndex = -1;
  // Kept because the user may move the mouse to answer the list; it is put back below on every
  // path.
  const QPoint cursor = QCursor::pos();
  const std::vector<tagPickCandidate> candidates = GetObjectsUnderPoint(point);
  const tagPickCandidate* picked = nullptr;
  if (candidates.size() == 1) {
    picked = &candidates.front();
  } else if (candidates.size() > 1) {
    std::vector<std::string> texts;
    texts.reserve(candidates.size());
    for (const tagPickCandidate& candidate : candidates) texts.push_back(candidate.text);
    std::vector<int> chosen;
    // The texts were added in candidate order, so the chosen row is also the candidate's index.
    // Anything but one row inside the range leaves nothing picked.
    if (DoListSelect(kSelectFeatureTitle, texts, chosen, true) == 1 && chosen.size() == 1 && chosen[0] >= 0 &&
        chosen[0] < static_cast<int>(candidates.size()))
      picked = &candidates[static_cast<size_t>(chosen[0])];
  }
  QCursor::setPos(cursor);
  if (!picked) return NOT_SELECTED;
  index = picked->index;
  subIndex = picked->subIndex;
  return picked->type;
}
