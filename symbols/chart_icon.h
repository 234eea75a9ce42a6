// Chart icons: the charting, diving, status, flag, wreck and tide icon
// strips, with the names of the charting and diving icons.
#pragma once

#include <QImage>
#include <array>
#include <string>

#include "platform/dc.h"
#include "symbols/symbols_api.h"

enum ICON_FAMILY : int {
  ICON_NONE = 0,
  CHARTING_ICONS = 1,
  DIVING_ICONS = 2,
  STATUS_ICONS = 3,
  FLAG_ICONS = 4,
  WRECK_OBSTRUCTION_ICONS = 5,
  WRECK_STATUS_ICONS = 6,
  WRECK_SUBMERGED_ICONS = 7,
  TIDE_ICONS = 8,
};

class SYMBOLS_API CChartIcon {
 public:
  // Loads the eight icon strips.
  CChartIcon();
  ~CChartIcon();

  // The family's strip, null outside 1-8.
  const QImage* GetBitmap(ICON_FAMILY family) const;
  // The name of a charting or diving icon; empty for the other families and
  // for an index at or past the family's count.
  std::string GetPrompt(ICON_FAMILY family, unsigned char index) const;

  static const Platform::Size m_Size;
  static const Platform::Point m_Offset;
  // The point of a flag icon that sits on the position (the pole's foot).
  static const Platform::Point m_FlagOffset;

  static const char* const m_FamilyStr[7];
  static const char* const m_ChartIconDescriptions[33];
  static const char* const m_DivingIconDescriptions[6];

 private:
  std::array<QImage, 8> m_Families;
};
