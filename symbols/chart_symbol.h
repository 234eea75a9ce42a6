// Chart marks: the bitmap strips of the buoy, beacon, mark and light
// families, with the number of symbols in each family and their names.
#pragma once

#include <QImage>
#include <array>
#include <string>

#include "platform/dc.h"
#include "symbols/symbols_api.h"

enum MARK_FAMILY : int {
  MARK_NONE = 0,
  PORT_BUOYS = 1,
  STARBOARD_BUOYS = 2,
  SPECIAL_BUOYS = 3,
  RACING_BUOYS = 4,
  RED_AND_WHITE_BUOYS = 5,
  BLACK_BUOYS = 6,
  PREFERRED_CHANNEL_BUOYS = 7,
  CARDINALS = 8,
  BEACONS = 9,
  MISCELLANEOUS_MARKS = 10,
};

class SYMBOLS_API CChartSymbol {
 public:
  // Loads the ten family strips and the lights strip.
  CChartSymbol();
  ~CChartSymbol();

  // The family's strip (symbol i is cell i), null outside 1-10.
  const QImage* GetBitmap(MARK_FAMILY family) const;
  const QImage* GetLightsBitmap() const { return &m_Lights; }
  // The name of a symbol; empty for an unknown family or an index at or
  // past the family's count.
  std::string GetPrompt(MARK_FAMILY family, unsigned char index) const;
  // The name of a light cell; empty past the eleventh.
  std::string GetLightsPrompt(unsigned char index) const;
  // Symbols in the family; 0 for an unknown family.
  int GetNoSymbols(MARK_FAMILY family) const;
  static int GetNoLights() { return 11; }

  // A mark cell and the point of it that sits on the mark's position.
  static const Platform::Size m_Size;
  static const Platform::Point m_Offset;

  static const char* const m_FamilyStr[11];
  static const char* const m_LightsStr;
  static const char* const m_BuoyDescriptions[47];
  static const char* const m_PreferredChannelBuoyDescriptions[16];
  static const char* const m_CardinalDescriptions[10];
  static const char* const m_BeaconDescriptions[23];
  static const char* const m_MiscSymbolDescriptions[17];
  static const char* const m_LightDirectionDescriptions[11];

 private:
  std::array<QImage, 10> m_Families;
  QImage m_Lights;
};
