// A moving object's trail of past positions and the vessel's fix log file,
// as the host keeps them and the grid view draws them. The view reads the
// log file itself; it keeps the fixes it has read and reads only what the
// host appended since, so a long log costs one pass over new lines a paint.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plenara/geometry.h"
#include "plenara/layers/record_array.h"
#include "plenara/plenara_api.h"
#include "plenara/render.h"

class PLENARA_API CTrail {
 public:
  static constexpr const char* m_PathTxt = "Path";
  static constexpr const char* m_FileNameTxt = "File Name";
  static constexpr const char* m_TrailTxt = "Trail";
  static constexpr const char* m_EnableTxt = "Enable";
  static constexpr const char* m_PenTxt = "Pen";
  static constexpr const char* m_ShowTxt = "Show";
  static constexpr const char* m_MaxSizeTxt = "Max Size";

  // The folder is the logs folder (GetLogFolder).
  CTrail();

  CRecordArray<tagXY> m_Points;  // easting, northing
  std::string m_Name = "Vessel";
  std::string m_Type = "VSL";
  std::string m_Folder;
  std::string m_Section = "Trail";
  uint8_t m_Enable = 0;
  uint8_t m_Show = 1;
  int32_t m_MaxSize = 1000;  // points
  COLORREF m_Colour = 0x00FFFF;
  double m_Further[2] = {0, 0};
};

// One fix of the log as the drawing reads it.
struct tagLogFix {
  int32_t number = 0;
  double easting = 0;
  double northing = 0;
  double heading = 0;  // degrees; -1 none
};

// The fixes read so far from one log file.
class CVesselLogCache;

// A log record's reading state, which a copy of the record does not take:
// the copy reads its file afresh.
class PLENARA_API CVesselLogReading {
 public:
  CVesselLogReading();
  ~CVesselLogReading();
  CVesselLogReading(const CVesselLogReading&);
  CVesselLogReading& operator=(const CVesselLogReading&);
  std::unique_ptr<CVesselLogCache> cache;
};

class PLENARA_API CVesselLog {
 public:
  static constexpr const char* m_VesselLogTxt = "Vessel Log";
  static constexpr const char* m_FileNameTxt = "File Name";
  static constexpr const char* m_EnabledTxt = "Enabled";
  static constexpr const char* m_FixNoTxt = "Fix No";
  static constexpr const char* m_IncrementFixNumberTxt = "Increment Fix Number";
  static constexpr const char* m_FixColourTxt = "Fix Colour";
  static constexpr const char* m_FixSymbolTxt = "Fix Symbol";
  static constexpr const char* m_LabelFixTxt = "Label Fix";
  static constexpr const char* m_TextSizeTxt = "Text Size";
  static constexpr const char* m_FontWeightTxt = "FontWeight";
  static constexpr const char* m_SymbolSizeTxt = "Symbol Size";
  static constexpr const char* m_DisplayFixTxt = "Display Fix";
  static constexpr const char* m_BeepTxt = "Beep";
  static constexpr const char* m_ModeTxt = "Mode";
  static constexpr const char* m_TimeIntervalTxt = "Time Interval";
  static constexpr const char* m_HeadingChangeTxt = "Heading Change";
  static constexpr const char* m_RangeToleranceTxt = "Range Tolerance";

  // "%s%s.%s" of folder, name and "LOG".
  std::string GetFileName() const;
  // The fixes of the whole file as it is now: the ones read before and the
  // lines appended since (a replaced or shorter file is read again); valid
  // until the next call. Null when the file cannot be opened.
  const std::vector<tagLogFix>* ReadFixes() const;
  // Bytes read from the file since construction (for tests and benchmarks).
  uint64_t GetBytesRead() const;

  std::string m_Folder;
  std::string m_Name;
  uint8_t m_Enabled = 0;
  uint8_t m_LabelFixes = 0;
  int32_t m_TextSize = 1;  // label height index
  int32_t m_FontWeight = 400;
  int32_t m_SymbolSize = 1;
  int32_t m_FixSymbol = 2;
  COLORREF m_FixColour = 0x00FFFF;

 private:
  mutable CVesselLogReading m_Reading;
};

// One line of the log: fix number, a hex double, a text, two hex doubles,
// five hex doubles (easting, northing, heading first), an integer, four hex
// doubles and three texts. False when the line holds no fix number.
PLENARA_API bool ParseLogLine(const std::string& line, tagLogFix& fix);
