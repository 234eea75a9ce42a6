// The host's own vessel as the grid view draws it: the hull as a target,
// its offsets (antennas, legs, cranes, transducers, lasers, sonars, clump
// weights), bearing lines, computed clump weights and anchor pattern; the
// tugs with their trails; and the host's tracking points.
#pragma once

#include <cstdint>
#include <string>

#include "plenara/devices.h"
#include "plenara/layers/anchors.h"
#include "plenara/layers/record_array.h"
#include "plenara/plenara_api.h"
#include "plenara/render.h"
#include "plenara/target.h"
#include "plenara/trail.h"

// One offset of the vessel (also the first part of a tug): its place in the
// vessel frame and the grid position the host computes from it.
class COffset {
 public:
  static constexpr const char* m_NameTxt = "Name";
  static constexpr const char* m_XTxt = "X";
  static constexpr const char* m_YTxt = "Y";
  static constexpr const char* m_ZTxt = "Z";
  static constexpr const char* m_CodeTxt = "Code";
  static constexpr const char* m_UseTxt = "Use";
  static constexpr const char* m_SymbolNumberTxt = "Symbol Number";
  static constexpr const char* m_ComputeModeTxt = "Compute Mode";
  static constexpr const char* m_AddGyroTxt = "Add Gyro";
  static constexpr const char* m_DisplayStatusTxt = "Display Status";
  static constexpr const char* m_NameDisplayStatusTxt = "Name Display Status";
  static constexpr const char* m_ColourTxt = "Colour";
  static constexpr const char* m_TextSizeTxt = "Text Size";
  static constexpr const char* m_FontWeightTxt = "Font Weight";
  static constexpr const char* m_SymbolSizeTxt = "Symbol Size";

  double GetCraneRadius() const { return m_Values[2]; }

  std::string m_Name;
  uint8_t m_Use = 0;  // 1 in use
  std::string m_Code;
  int32_t m_OffsetNumber = 0;
  double m_X = 0, m_Y = 0, m_Z = 0;  // metres in the vessel frame
  int32_t m_Integers[2] = {0, 0};
  double m_Values[3] = {0, 0, 0};  // the third: a crane's circle radius
  double m_Further[2] = {0, 0};
  double m_ComputedEasting = 0, m_ComputedNorthing = 0, m_ComputedHeight = 0;
  uint8_t m_AddGyro = 0;
  uint8_t m_SymbolDisplay = 1;
  uint8_t m_NameDisplay = 1;
  int32_t m_TextSize = 1;  // label height index
  int32_t m_FontWeight = 400;
  int32_t m_SymbolNumber = 2;
  int32_t m_SymbolSize = 2;
  COLORREF m_Colour = 0xFFFFFF;
  int32_t m_Spare = 0;
};

// Kinds of the vessel's offset arrays; 0 is the common reference point,
// the target position itself.
enum OFFSET_KINDS : int {
  OFFSET_CRP = 0,
  OFFSET_ANTENNA = 1,
  OFFSET_OFFSET = 2,
  OFFSET_LEG = 3,
  OFFSET_CRANE = 4,
  OFFSET_TRANSDUCER = 5,
  OFFSET_LASER = 6,
  OFFSET_CLUMP_WEIGHT = 7,
  OFFSET_SONAR = 8,
};

class COffsetArray : public CRecordArray<COffset> {
 public:
  int32_t m_Kind = 0;
};

// A clump weight's computed position; `valid` says whether the host has one.
struct tagClumpWeight {
  double easting = 0;
  double northing = 0;
  double further[4] = {0, 0, 0, 0};
  int32_t valid = 0;
};

class PLENARA_API CVessel : public CTarget {
 public:
  static constexpr const char* m_PrimaryGpsTxt = "Primary GPS";
  static constexpr const char* m_TrackingTxt = "Tracking";
  static constexpr const char* m_OffsetNumberTxt = "Offset Number";
  static constexpr const char* m_OffsetTypeTxt = "Offset Type";
  static constexpr const char* m_PathTxt = "Path";
  static constexpr const char* m_FileNameTxt = "File Name";

  CVessel();
  // The offset array of a kind 1-8; null for any other.
  COffsetArray* GetOffsets(int kind);
  const COffsetArray* GetOffsets(int kind) const;
  // The computed clump weight i; an all-zero record (not valid) outside the array.
  tagClumpWeight GetClumpWeight(int index) const;

  CTrail m_Trail;
  COffsetArray m_Offsets[8];  // kinds 1 to 8
  CEBL m_EBL;
  CRecordArray<tagClumpWeight> m_ClumpWeights;
  CAnchorPattern m_AnchorPattern;
};

// A tug: an offset record whose X and Y hold its easting and northing, with
// its heading and its trail.
class CTug : public COffset {
 public:
  double m_Heading = 0;  // degrees
  CTrail m_Trail;
};

class CTugs : public CRecordArray<CTug> {};

// A point the host tracks, drawn as a symbol.
struct TrackingPointDef {
  std::string name;
  double easting = 0;
  double northing = 0;
  double further[2] = {0, 0};
  int32_t symbolNumber = 2;
  int32_t symbolSize = 1;
  COLORREF colour = 0xFFFFFF;
};
