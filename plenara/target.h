// The record of a moving object as the grid view draws it: the host's
// vessel, its AIS and ARPA targets and the intended location build on it.
// The host owns the targets; the library fixes their defaults, reset and
// copy, and reads the position, heading and the symbol set in use.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "plenara/heading/plenara_heading.h"
#include "plenara/plenara_api.h"
#include "plenara/render.h"
#include "plenara/units/plenara_units.h"

class CSpheroid;

// A value holding this is not available (positions, course, speed).
inline constexpr double kTargetNotAvailable = DBL_MAX;

// One of a target's three symbol sets: pen, colour, brush code (-2 hollow,
// -1 solid, 0-5 hatches), shape 1-6 of DrawTargetShape and size index.
struct tagTargetSymbol {
  int32_t penStyle = 0;
  int32_t penWidth = 1;
  COLORREF colour = 0;
  int32_t brush = -1;
  int32_t reserved = 0;
  int32_t shape = 2;
  int32_t size = 3;
};

// The host's track history settings: the derived value is the first divided
// by the second, less one when it divides exactly, and 0 unless the second
// lies between 0 and the first (both exclusive).
class CTrackHistory {
 public:
  void Set(int first, int second) {
    m_First = first;
    m_Second = second;
    Update();
  }
  int GetFirst() const { return m_First; }
  int GetSecond() const { return m_Second; }
  int GetValue() const { return m_Value; }

 private:
  void Update() {
    m_Value = 0;
    if (m_Second > 0 && m_Second < m_First) {
      m_Value = m_First / m_Second;
      if (m_First % m_Second == 0) --m_Value;
    }
  }
  int m_First = 5;
  int m_Second = 1;
  int m_Value = 4;
};

class PLENARA_API CTarget {
 public:
  // Text of a missing value.
  static constexpr const char* m_NotAvailableTxt = "n/a";

  CTarget();
  virtual ~CTarget() = default;
  CTarget(const CTarget&) = default;
  CTarget& operator=(const CTarget&) = default;

  // Clears positions and counters, sets heading, course and speed to -1
  // (none) and the texts to "n/a"; the symbol sets and dimensions stay.
  void Reset();

  // The ship's dimensions (metres from the reference point ahead, astern,
  // to port, to starboard); the outline is rebuilt from them.
  void SetDimensions(double ahead, double astern, double port, double starboard);
  double GetLength() const { return m_DimAhead + m_DimAstern; }
  double GetBeam() const { return m_DimPort + m_DimStarboard; }

  tagTargetSymbol& GetSymbol() { return m_Symbols[m_SymbolSet >= 0 && m_SymbolSet < 3 ? m_SymbolSet : 0]; }
  const tagTargetSymbol& GetSymbol() const {
    return m_Symbols[m_SymbolSet >= 0 && m_SymbolSet < 3 ? m_SymbolSet : 0];
  }

  // "(count) seconds Secs" with the seconds since the last update at `now`
  // (seconds on the same scale); ages above 9999 s show 9999.
  std::string GetAgeText(double now) const;
  // Counts an update at `now`.
  void Updated(double now) {
    ++m_UpdateCount;
    m_UpdateTime = now;
  }

  // The module's spheroid, WGS 84 once any target has been constructed.
  static const CSpheroid& GetSpheroid();

  bool m_Shown = true;
  std::string m_Name = "Target";
  std::string m_Text1 = m_NotAvailableTxt;
  std::string m_Text2 = m_NotAvailableTxt;
  double m_Easting = 0;   // metres
  double m_Northing = 0;  // metres
  // Geographical position (radians); kTargetNotAvailable when not known.
  double m_Latitude = kTargetNotAvailable;
  double m_Longitude = kTargetNotAvailable;
  // True heading in degrees (-1 none) with its grid heading.
  PlenaraHeading::HeadingText m_Heading;
  // Course (degrees) and speed (m/s) over ground; -1 after a reset,
  // kTargetNotAvailable when the source says it is not available.
  PlenaraHeading::HeadingText m_Course;
  PlenaraUnits::SpeedText m_Speed;
  tagTargetSymbol m_Symbols[3] = {{0, 1, 16711680, -1, 0, 2, 3}, {0, 1, 255, -1, 0, 5, 1}, {0, 1, 65280, -1, 0, 5, 1}};
  int32_t m_SymbolSet = 0;
  double m_DimAhead = 0;
  double m_DimAstern = 0;
  double m_DimPort = 0;
  double m_DimStarboard = 0;
  std::vector<tagOutlineVertex> m_Outline;      // built from the dimensions
  std::vector<tagOutlineVertex> m_FreeOutline;  // the host's own (shape 6)
  unsigned m_UpdateCount = 0;
  double m_UpdateTime = 0;  // seconds
  CTrackHistory m_TrackHistory;
};

