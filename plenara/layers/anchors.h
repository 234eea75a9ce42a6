// A barge's or vessel's anchor pattern: anchors whose status and positions
// change as each is planned, run out and laid. The host keeps the pattern
// (the vessel holds one); the grid view draws anchors of status 2, 3 and 4.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

#include "plenara/geometry.h"
#include "plenara/layers/pen.h"
#include "plenara/layers/record_array.h"

enum ANCHOR_STATUS_OPTIONS : int {
  ANCHOR_NOT_SET = 0,
  ANCHOR_ON_BOARD = 1,
  ANCHOR_PLANNED = 2,  // the first drawn status: cell 0 of the anchor strip
  ANCHOR_LAID = 3,
  ANCHOR_LIVE = 4,
};

// One marker of an anchor: a point and an optional segment, which exists
// when its first value is above 0.
struct tagAnchorMarker {
  tagXY point{0, 0};
  tagXY segment[2] = {{0, 0}, {0, 0}};
  bool HasSegment() const { return segment[0].x > 0; }
};

// A profile of the host's along an anchor line. A copy resizes the element
// array to the source's size and copies the elements, the two points and the
// integers; the further numbers stay with the profile copied into.
class CAnchorProfile {
 public:
  struct Element {  // 40 bytes of the host's
    double values[5] = {0, 0, 0, 0, 0};
  };
  CAnchorProfile() = default;
  CAnchorProfile(const CAnchorProfile& other) { CopyFrom(other); }
  CAnchorProfile& operator=(const CAnchorProfile& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }

  std::vector<Element> m_Elements;
  double m_Point1[3] = {0, 0, 0};
  double m_Point2[3] = {0, 0, 0};
  int32_t m_Integers[10] = {};
  double m_Numbers[4] = {0, 0, 0, 0};
  double m_Last = 1;

 private:
  void CopyFrom(const CAnchorProfile& o) {
    m_Elements.assign(o.m_Elements.begin(), o.m_Elements.end());
    std::copy(std::begin(o.m_Point1), std::end(o.m_Point1), m_Point1);
    std::copy(std::begin(o.m_Point2), std::end(o.m_Point2), m_Point2);
    std::copy(std::begin(o.m_Integers), std::end(o.m_Integers), m_Integers);
  }
};

// One anchor. The drawing reads the name, the reference point, the status,
// the position of each status, the connecting segment, the second point, the
// circle radius and the markers; the rest is the host's.
class CAnchor {
 public:
  // The position of the current status: the reference point for statuses
  // 0 and 1 (and any status outside 0-4), its own position for 2, 3 and 4.
  tagXY GetCurrentPosition() const {
    if (m_Status >= ANCHOR_PLANNED && m_Status <= ANCHOR_LIVE) return m_StatusPositions[m_Status - ANCHOR_PLANNED];
    return {m_Easting, m_Northing};
  }
  void SetStatusPosition(int status, double easting, double northing) {
    if (status >= ANCHOR_PLANNED && status <= ANCHOR_LIVE)
      m_StatusPositions[status - ANCHOR_PLANNED] = {easting, northing};
  }
  bool HasSecondPoint() const { return !(m_Second.x == 0 && m_Second.y == 0); }

  std::string m_Name;
  double m_Easting = 0;  // reference point
  double m_Northing = 0;
  int32_t m_Status = ANCHOR_NOT_SET;
  tagXY m_StatusPositions[3] = {{0, 0}, {0, 0}, {0, 0}};  // statuses 2, 3, 4
  tagXY m_Segment[2] = {{0, 0}, {0, 0}};  // connecting segment, drawn in status 2
  double m_SegmentLength = 0;
  tagXY m_Second{0, 0};  // (0, 0): not set
  double m_Radius = 0;   // metres; 0 none
  std::vector<tagAnchorMarker> m_Markers;

  // The host's own data for the anchor.
  std::string m_HostText1;
  std::string m_HostText2;
  int32_t m_HostCounters[2] = {0, 0};
  double m_HostValues[3] = {21.93, 21.93, 21.93};
  CAnchorProfile m_Profiles[2];
  std::vector<std::array<double, 5>> m_HostWork40;
  std::vector<std::array<double, 9>> m_HostWork72;
};

class CAnchorPattern {
 public:
  // Keys of the host's stored pattern and barge set-up.
  static constexpr const char* m_AnchorsTxt = "Anchors";
  static constexpr const char* m_ColoursTxt = "Colours";
  static constexpr const char* m_LaidTxt = "Laid";
  static constexpr const char* m_PlannedTxt = "Planned";
  static constexpr const char* m_LiveTxt = "Live";
  static constexpr const char* m_SeabedTxt = "Seabed";
  static constexpr const char* m_BargeTxt = "Barge";
  static constexpr const char* m_WaterDepthTxt = "Water Depth";
  static constexpr const char* m_DraftTxt = "Draft";
  static constexpr const char* m_WorkingDistanceTxt = "Working Distance";

  // The pen of a drawn status (2, 3, 4); null for any other.
  const tagPen* GetStatusPen(int status) const {
    return status >= ANCHOR_PLANNED && status <= ANCHOR_LIVE ? &m_Pens[status - ANCHOR_PLANNED] : nullptr;
  }

  CRecordArray<CAnchor> m_Anchors;
  // Pens of statuses 2, 3 and 4, then the connecting lines' pen.
  tagPen m_Pens[4] = {{0, 1, 0x00FFFF, -2}, {0, 1, 0x00FF00, -2}, {0, 1, 0x0000FF, -2}, {0, 1, 0xFFFFFF, -2}};
};
