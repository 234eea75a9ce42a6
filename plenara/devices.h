// The survey devices the host connects, as the grid view draws them: laser
// range finders with their stations, acoustic transponders, a mechanically
// scanned sector sonar, the traffic-light zone about a point and lists of
// electronic bearing lines (the vessel's own and the view's dividers). The
// host owns and fills them; the library fixes their defaults, copy, the
// time-out test and element access.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plenara/layers/pen.h"
#include "plenara/layers/record_array.h"
#include "plenara/plenara_api.h"
#include "plenara/render.h"
#include "plenara/trail.h"

// What every port device has: texts, a time-out and the latch that keeps a
// timed-out device hidden until the host resets it.
class PLENARA_API CDevice {
 public:
  static constexpr const char* m_ActiveTxt = "Active";
  static constexpr const char* m_PortNoTxt = "Port No";
  static constexpr const char* m_ComputeChecksumsTxt = "Compute Checksums";

  // Last updated a time-out ago: a device never updated counts as timed out
  // as soon as any time passes.
  CDevice();
  virtual ~CDevice() = default;

  // Unless the latch is set, sets it when |now - last update| exceeds the
  // time-out; returns the latch. Times in seconds of the program's clock
  // (milliseconds since 1970 / 1000).
  bool IsTimedOut(double now);
  bool IsTimedOut();
  // An update at `now` (or the clock's present); the latch stays as it is.
  void Updated(double now) { m_LastUpdate = now; }
  void Updated();
  // Clears the latch (the host's reset after an update).
  void ResetTimeOut() { m_TimedOut = false; }
  bool GetTimedOutLatch() const { return m_TimedOut; }

  std::string m_DeviceName = "Device";
  std::string m_DeviceType = "INI";
  std::string m_DeviceText;
  int32_t m_TimeOut = 15;  // seconds
  double m_LastUpdate = 0;

 private:
  bool m_TimedOut = false;
};

// A station of a laser: a fixed grid position and the measured one.
struct tagLaserStation {
  int32_t id = 0;
  std::string name;
  uint8_t use = 0;
  int32_t status = 0;  // 9: a measured position
  double fixedEasting = 0, fixedNorthing = 0;
  double measuredEasting = 0, measuredNorthing = 0;
};

class PLENARA_API CLaser {
 public:
  static constexpr const char* m_PathTxt = "Path";
  static constexpr const char* m_BcdTelegramTxt = "BCD Telegram";
  static constexpr const char* m_AddGyroTxt = "Add Gyro";
  static constexpr const char* m_OffsetNoTxt = "Offset No";
  static constexpr const char* m_LaserModeTxt = "Laser Mode";
  static constexpr const char* m_IdTxt = "ID";
  static constexpr const char* m_UseTxt = "Use";
  static constexpr const char* m_EastingTxt = "Easting";
  static constexpr const char* m_NorthingTxt = "Northing";
  static constexpr const char* m_DisplayTxt = "Display";
  static constexpr const char* m_DisplayNameTxt = "Display Name";
  static constexpr const char* m_TextSizeTxt = "Text Size";
  static constexpr const char* m_FontWeightTxt = "Font Weight";
  static constexpr const char* m_SymbolSizeTxt = "Symbol Size";
  static constexpr const char* m_SymbolTxt = "Symbol";
  static constexpr const char* m_ColourTxt = "Colour";

  // Whether a station counts in a laser mode, and where it is drawn and with
  // which label: measured (status 9) and named in laser mode, fixed and
  // numbered otherwise.
  static bool StationCounts(const tagLaserStation& station, bool laserMode);
  static void StationPlace(const tagLaserStation& station, bool laserMode, double& easting, double& northing,
                           std::string& label);

  bool m_Shown = true;
  bool m_Labels = true;
  std::string m_Name = "Laser";
  int32_t m_SymbolNumber = 2;
  COLORREF m_Colour = 0x0000FF;
  int32_t m_SymbolSize = 1;
  CRecordArray<tagLaserStation> m_Stations;
};

// A transponder of a USBL list.
class PLENARA_API CTransponder : public CDevice {
 public:
  static constexpr const char* m_TpdrDefaultTxt = "TPDR (Default)";
  static constexpr const char* m_NameTxt = "Name";
  static constexpr const char* m_DisplayTxt = "Display";
  static constexpr const char* m_DisplayNameTxt = "Display Name";
  static constexpr const char* m_TextSizeTxt = "Text Size";
  static constexpr const char* m_FontWeightTxt = "Font Weight";
  static constexpr const char* m_SymbolSizeTxt = "Symbol Size";
  static constexpr const char* m_SymbolTxt = "Symbol";
  static constexpr const char* m_SymbolColourTxt = "Symbol Colour";

  // The label name, or "TPDR %d" with the number when it is empty.
  std::string GetDisplayName() const;

  int32_t m_Number = 0;
  std::string m_Name = "Vessel";
  std::string m_ShortName = "VSL";
  std::string m_LabelName;
  double m_Easting = 0, m_Northing = 0;
  bool m_ShowSymbol = true;
  bool m_ShowLabel = true;
  int32_t m_TextSize = 1;
  int32_t m_FontWeight = 400;
  int32_t m_SymbolSize = 1;
  int32_t m_SymbolNumber = 12;
  COLORREF m_Colour = 65280;
  CTrail m_Trail;
};

class PLENARA_API CUsbl {
 public:
  static constexpr const char* m_StationsTxt = "Stations";
  static constexpr const char* m_OutputPortTxt = "Output Port";
  static constexpr const char* m_OutputFormatTxt = "Output Format";
  static constexpr const char* m_Add180ToBearingTxt = "Add 180 To Bearing";

  CRecordArray<CTransponder> m_Transponders;
};

// A mechanically scanned sector sonar: head positions in 1/6400 of a
// circle, and for each position (stored at the position divided by 4) the
// bins of the last ping with one intensity byte each.
class PLENARA_API CSeaNet {
 public:
  static constexpr const char* m_PortNoTxt = "Port No";
  static constexpr const char* m_SpeedOfSoundTxt = "Speed Of Sound";
  static constexpr const char* m_RangeTxt = "Range";
  static constexpr const char* m_LeftLimitTxt = "Left Limit";
  static constexpr const char* m_RightLimitTxt = "Right Limit";
  static constexpr const char* m_GainTxt = "Gain";
  static constexpr const char* m_StepSizeTxt = "Step Size";
  static constexpr const char* m_NoBinsTxt = "No Bins";
  static constexpr const char* m_InvertTxt = "Invert";
  static constexpr const char* m_AngleOffsetTxt = "Angle Offset";

  // Head positions 0-6399 in slots of 4; bins per ping at most this many.
  static constexpr int kSlots = 1600;
  static constexpr int kMaxBins = 1024;

  // Stores a ping's bins for a head position; false (nothing stored) for a
  // position outside 0-6399 or more bins than a slot holds.
  bool SetBins(int position, const uint8_t* intensities, int count);
  // The bins stored for a position; 0 (and null) for a position outside the
  // table or a count the table cannot hold.
  int GetBins(int position, const uint8_t** intensities) const;

  bool m_Shown = true;
  uint16_t m_Range = 500;  // tenths of a metre
  uint16_t m_LeftLimit = 0;
  uint16_t m_RightLimit = 6400;
  uint16_t m_StepSize = 16;
  bool m_Invert = false;
  double m_AngleOffset = 0;  // degrees
  std::array<uint16_t, kSlots> m_BinCounts{};
  std::vector<std::array<uint8_t, kMaxBins>> m_Intensities = std::vector<std::array<uint8_t, kMaxBins>>(kSlots);
  // Pens by intensity byte.
  std::array<tagPen, 256> m_Pens = MakeDefaultPens();

 private:
  static std::array<tagPen, 256> MakeDefaultPens();
};

class PLENARA_API CTrafficLight {
 public:
  double m_Easting = 0, m_Northing = 0;
  double m_OuterRadius = 100;  // metres
  double m_InnerRadius = 50;
  bool m_Shown = true;
  bool m_Filled = true;
  int32_t m_Brush = BRUSH_SOLID;
};

struct tagBearingLine {
  double startEasting = 0, startNorthing = 0;
  double endEasting = 0, endNorthing = 0;
  double bearing = 0;  // radians, start to end
  std::string name;
  std::string forwardText;
  std::string reverseText;
  bool displayText = false;
  bool displayForward = true;
  bool arrow = false;
  int32_t penStyle = 0;
  int32_t penWidth = 1;
  COLORREF colour = 0xFFFFFF;
  int32_t symbolNumber = 7;
};

class PLENARA_API CEBL {
 public:
  static constexpr const char* m_EblTxt = "EBL";
  static constexpr const char* m_PenTxt = "Pen";
  static constexpr const char* m_SaveEblsTxt = "Save EBLs";
  static constexpr const char* m_DisplayTextTxt = "Display Text";
  static constexpr const char* m_DisplayFwdBngTxt = "Display Fwd Bng";
  static constexpr const char* m_ArrowTxt = "Arrow";
  static constexpr const char* m_SymbolNumberTxt = "Symbol Number";

  // 1: lines from a point (far end marked); else lines between two points.
  int32_t m_Mode = 1;
  CRecordArray<tagBearingLine> m_Lines;
};
