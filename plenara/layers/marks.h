// The host's point, waypoint, route and boundary records as the grid view
// constructs, copies and draws them. Every point object is a mark; waypoints
// carry range rings, route legs an exclusion zone of given widths on either
// side, boundaries are filled polygons. The lists and their storage belong
// to the host; these classes only fix the defaults, the reset and copy rules
// and the key names the host stores them under.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "plenara/geometry.h"
#include "plenara/layers/pen.h"
#include "plenara/layers/record_array.h"

using COLORREF = uint32_t;

// A font as the host stores it with a record (height 0 takes the drawing's
// own size). The character set, precisions, quality and pitch are kept for
// the host; the drawing reads the face and the weight.
struct tagLogFont {
  int32_t height = 0;
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 400;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;         // ANSI
  uint8_t outPrecision = 5;    // outline
  uint8_t clipPrecision = 2;   // stroke
  uint8_t quality = 2;         // proof
  uint8_t pitchAndFamily = 0;  // default pitch
  std::string face = "Arial";
};

// The packed symbol code of a mark.
//   bits 0-7   cell of the lights strip drawn over the symbol (0 none)
//   bits 8-13  colour index of the standard colour table
//   bits 14-15 size index (symbol size, label clearance, bitmap scale code)
//   bits 16-23 symbol number, or the cell column when a family is set
//   bits 24-31 symbol family of the chart symbol library (0 plain symbol)
namespace MarkCode {
inline constexpr uint32_t Make(int lights, int colourIndex, int sizeIndex, int symbol, int family) {
  return (static_cast<uint32_t>(lights) & 0xFFu) | ((static_cast<uint32_t>(colourIndex) & 0x3Fu) << 8) |
         ((static_cast<uint32_t>(sizeIndex) & 0x3u) << 14) | ((static_cast<uint32_t>(symbol) & 0xFFu) << 16) |
         ((static_cast<uint32_t>(family) & 0xFFu) << 24);
}
inline constexpr int Lights(uint32_t code) { return static_cast<int>(code & 0xFFu); }
inline constexpr int ColourIndex(uint32_t code) { return static_cast<int>((code >> 8) & 0x3Fu); }
inline constexpr int SizeIndex(uint32_t code) { return static_cast<int>((code >> 14) & 0x3u); }
inline constexpr int Symbol(uint32_t code) { return static_cast<int>((code >> 16) & 0xFFu); }
inline constexpr int Family(uint32_t code) { return static_cast<int>((code >> 24) & 0xFFu); }
}  // namespace MarkCode

// Label modes of a mark.
enum MARK_LABEL_MODES : int {
  LABEL_NONE = 0,
  LABEL_NAME = 1,
  LABEL_LATLON = 2,
  LABEL_NAME_LATLON = 3,
  LABEL_EASTING_NORTHING = 4,
  LABEL_NAME_EASTING_NORTHING = 5,
};

// The common point record: the first part of waypoints, route points and
// boundary marks. A copy takes the name, the second and third texts and
// every number; the two further texts stay with the record copied into.
class CMark {
 public:
  CMark() { Reset(0); }
  explicit CMark(uint32_t symbolCode) { Reset(symbolCode); }
  CMark(const CMark& other) { CopyFrom(other); }
  CMark& operator=(const CMark& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  virtual ~CMark() = default;

  // Empties the name and the second and third texts, zeroes the doubles
  // and sets the defaults with a new symbol code.
  void Reset(uint32_t symbolCode) {
    m_Name.clear();
    m_Text2.clear();
    m_Text3.clear();
    m_Longitude = m_Latitude = m_Easting = m_Northing = m_Extra = 0;
    m_LabelMode = LABEL_NAME;
    m_LabelPosition = 1;
    m_LabelColour = 0xFF00FF;
    m_LabelHeight = 1;
    m_LabelWeight = 400;
    m_Reserved1 = 0;
    m_Display = 1;
    m_SymbolCode = symbolCode;
    m_Highlight = 0;
    m_Reserved2 = 0;
  }

  int GetLights() const { return MarkCode::Lights(m_SymbolCode); }
  int GetColourIndex() const { return MarkCode::ColourIndex(m_SymbolCode); }
  int GetSizeIndex() const { return MarkCode::SizeIndex(m_SymbolCode); }
  int GetSymbol() const { return MarkCode::Symbol(m_SymbolCode); }
  int GetFamily() const { return MarkCode::Family(m_SymbolCode); }

  std::string m_Name;
  std::string m_Text2;
  std::string m_Text3;
  std::string m_Text4;  // kept for the host, not copied
  std::string m_Text5;  // kept for the host, not copied
  double m_Longitude = 0;  // radians
  double m_Latitude = 0;   // radians
  double m_Easting = 0;    // metres
  double m_Northing = 0;   // metres
  double m_Extra = 0;
  int32_t m_LabelMode = LABEL_NAME;
  int32_t m_LabelPosition = 1;  // DrawSymbolLabel's positions: 1 right
  COLORREF m_LabelColour = 0xFF00FF;
  int32_t m_LabelHeight = 1;  // height index: 1 is 10 points
  int32_t m_LabelWeight = 400;
  int32_t m_Reserved1 = 0;
  uint8_t m_Display = 1;  // 1 shown
  uint32_t m_SymbolCode = 0;
  uint8_t m_Highlight = 0;
  int32_t m_Reserved2 = 0;

 private:
  void CopyFrom(const CMark& o) {
    m_Name = o.m_Name;
    m_Text2 = o.m_Text2;
    m_Text3 = o.m_Text3;
    m_Longitude = o.m_Longitude;
    m_Latitude = o.m_Latitude;
    m_Easting = o.m_Easting;
    m_Northing = o.m_Northing;
    m_Extra = o.m_Extra;
    m_LabelMode = o.m_LabelMode;
    m_LabelPosition = o.m_LabelPosition;
    m_LabelColour = o.m_LabelColour;
    m_LabelHeight = o.m_LabelHeight;
    m_LabelWeight = o.m_LabelWeight;
    m_Reserved1 = o.m_Reserved1;
    m_Display = o.m_Display;
    m_SymbolCode = o.m_SymbolCode;
    m_Highlight = o.m_Highlight;
    m_Reserved2 = o.m_Reserved2;
  }
};

// Range rings about a waypoint. A copy takes everything but the font and
// the reserved integer, which stay with the record copied into.
class CRangeRings {
 public:
  CRangeRings() = default;
  CRangeRings(const CRangeRings& other) { CopyFrom(other); }
  CRangeRings& operator=(const CRangeRings& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  void Reset() { *this = CRangeRings(); m_Font = tagLogFont(); m_Reserved = 0; }

  uint8_t m_On = 0;
  uint8_t m_Labels = 1;
  uint8_t m_Fade = 0;             // fade the colour by range
  uint8_t m_FadeFromOutside = 1;  // the outermost ring darkest
  int32_t m_LabelPosition = 0;    // 0-7: eight placements round the ring
  double m_MaxRange = 18520;      // metres
  double m_Interval = 1852;       // metres
  double m_StartAngle = 0;        // radians clockwise from grid north
  double m_EndAngle = 2 * M_PI;
  int32_t m_Reserved = 0;
  tagLogFont m_Font;
  int32_t m_PenStyle = 2;  // dotted
  int32_t m_PenWidth = 1;
  COLORREF m_Colour = 0x80FF80;

 private:
  void CopyFrom(const CRangeRings& o) {
    m_On = o.m_On;
    m_Labels = o.m_Labels;
    m_Fade = o.m_Fade;
    m_FadeFromOutside = o.m_FadeFromOutside;
    m_LabelPosition = o.m_LabelPosition;
    m_MaxRange = o.m_MaxRange;
    m_Interval = o.m_Interval;
    m_StartAngle = o.m_StartAngle;
    m_EndAngle = o.m_EndAngle;
    m_PenStyle = o.m_PenStyle;
    m_PenWidth = o.m_PenWidth;
    m_Colour = o.m_Colour;
  }
};

class CWaypoint : public CMark {
 public:
  CWaypoint() = default;
  explicit CWaypoint(uint32_t symbolCode) : CMark(symbolCode) {}
  // The mark with a new symbol code and the rings at their defaults; the
  // host's three doubles stay.
  void Reset(uint32_t symbolCode) {
    CMark::Reset(symbolCode);
    m_RangeRings.Reset();
  }

  CRangeRings m_RangeRings;
  double m_Host1 = -1;
  double m_Host2 = 0;
  double m_Host3 = 0;
};

class CWaypointList : public CRecordArray<CWaypoint> {};

// A route point: a mark and its outgoing leg. The drawing reads the sine and
// cosine of the leg's bearing (grid north, clockwise).
class CRoutePoint : public CMark {
 public:
  CRoutePoint() = default;
  explicit CRoutePoint(uint32_t symbolCode) : CMark(symbolCode) {}

  double m_LegDistance = 0;
  double m_LegBearing = 0;
  double m_Sine = 0;
  double m_Cosine = 0;
  double m_LegExtra[3] = {0, 0, 0};
  double m_LegFactor = 1;
};

class CRoute {
 public:
  // Keys of the host's stored routes.
  static constexpr const char* m_DescriptionTxt = "Description";
  static constexpr const char* m_ColourTxt = "Colour";
  static constexpr const char* m_ActiveColourTxt = "Active Colour";
  static constexpr const char* m_StatusTxt = "Status";
  static constexpr const char* m_SymbolTxt = "Symbol";
  static constexpr const char* m_DeviationToleranceTxt = "Deviation Tolerance";
  static constexpr const char* m_StarboardExclusionZoneTxt = "Starboard Exclusion Zone";
  static constexpr const char* m_LineModeTxt = "Line Mode";
  static constexpr const char* m_CoordsModeTxt = "Coords Mode";
  static constexpr const char* m_ToleranceTxt = "Tolerance";
  static constexpr const char* m_ClearanceTxt = "Clearance";
  static constexpr const char* m_DiameterTxt = "Diameter";
  static constexpr const char* m_AutoAdvanceTxt = "Auto Advance Waypoint Status";
  static constexpr const char* m_DisplayLegTxt = "Display Leg Distance And Bearing";
  static constexpr const char* m_ExclusionZoneTxt = "Exclusion Zone";
  static constexpr const char* m_ExclusionZonePenTxt = "Exclusion Zone Pen";

  CRecordArray<CRoutePoint> m_Points;
  std::string m_Name;
  std::string m_Description;
  COLORREF m_Colour = 0x000000;
  COLORREF m_ActiveColour = 0x0000FF;
  tagPen m_ZonePen{0, 1, 0x0000FF, -2};
  uint8_t m_Status = 1;         // 1 shown
  uint8_t m_ExclusionZone = 0;  // 1 draws the zone
  // The host's route settings.
  int32_t m_HostSettings[9] = {0, 15, 1, 1, -1, -2, -1, -1, -1};
  double m_PortWidth = 0;       // metres
  double m_StarboardWidth = 0;  // metres
  double m_HostDoubles[4] = {0, 0, 0, 0};
  std::vector<std::vector<tagXY>> m_HostPointArrays;
  int32_t m_Reserved = 1;
};

class CRouteList : public CRecordArray<CRoute> {};

class CBoundary {
 public:
  // Keys of the host's stored boundaries.
  static constexpr const char* m_DescriptionTxt = "Description";
  static constexpr const char* m_ColourTxt = "Colour";
  static constexpr const char* m_StatusTxt = "Status";
  static constexpr const char* m_AlarmOnEntryTxt = "Alarm On Entry";
  static constexpr const char* m_FillStyleTxt = "Fill Style";
  static constexpr const char* m_SymbolTxt = "Symbol";

  CRecordArray<CMark> m_Marks;
  int32_t m_Reserved = 0;
  std::string m_Name;
  std::string m_Description;
  COLORREF m_Colour = 0x0000FF;
  uint8_t m_Status = 1;        // 1 shown
  uint8_t m_AlarmOnEntry = 1;
  int32_t m_FillStyle = 5;     // brush code: 5 diagonal cross hatch
  int32_t m_Symbol = 1;        // symbol number of its marks
  int32_t m_Host1 = 0;
  int32_t m_Host2 = -1;
};

class CBoundaryList : public CRecordArray<CBoundary> {};
