/*
 * Loads eight icon strips once, at construction, and afterwards hands out pointers to them and
 * names for single icons. A family value is its slot in the strip array plus one, so both the
 * loading order and the lookup depend on that shift. Names come from fixed tables and need no
 * bitmap.
 */
#include "symbols/chart_icon.h"

#include "symbols/symbol_bitmaps.h"

namespace {

// The order must follow ICON_FAMILY: FLAG_ICONS is 4, so its strip 2025 sits at index 3.
constexpr int kStrips[8] = {22214, 22212, 30710, 2025, 2027, 2015, 2019, 2028};
constexpr int kChartingIcons = 33;
constexpr int kDivingIcons = 3;

}  // namespace

const Platform::Size CChartIcon::m_Size = {32, 32};
const Platform::Point CChartIcon::m_Offset = {16, 16};
// A flag for position (100, 100) therefore has its cell's top left corner at (97, 70).
const Platform::Point CChartIcon::m_FlagOffset = {3, 30};

const char* const CChartIcon::m_FamilyStr[7] = {"Charting",          "Diving Marks",    "Flags", "Wreck Status",
                                                "Wreck/Obstruction", "Wreck Submerged", "Tide"};

const char* const CChartIcon::m_ChartIconDescriptions[33] = {
    "Tidal Height", "Telephone",   "Camera",       "Information",          "Man Overboard",
    "Question Mark", "Tide Diamond", "Route",       "Yellow Pages",         "Warning",
    "Notice To Mariners", "Marina", "Boat Hoist",  "Boatyard",             "Public House",
    "Restaurant",   "Bank/Exchange Office", "Doctor", "Chemist",           "Water tap",
    "Fuel Station", "Electricity", "Bottled Gas",  "Showers",              "Laundrete",
    "Public Toilets", "Post Box",  "Refuse Bin",   "Car Park",             "Camp Site",
    "Food/Provisions", "Correction", "Notice"};

const char* const CChartIcon::m_DivingIconDescriptions[6] = {"Fishing Ground", "Scuba Diving", "Diver Down",
                                                             "",               "",             ""};

CChartIcon::CChartIcon() {
  for (size_t i = 0; i < m_Families.size(); ++i) m_Families[i] = LoadSymbolBitmap(kStrips[i]);
}

CChartIcon::~CChartIcon() = default;

const QImage* CChartIcon::GetBitmap(ICON_FAMILY family) const {
  // Without this check ICON_NONE would index slot -1, which wraps to a huge size_t. The pointer
  // refers to a member, so it must not outlive this object.
  if (family < CHARTING_ICONS || family > TIDE_ICONS) return nullptr;
  return &m_Families[static_cast<size_t>(family - 1)];
}

std::string CChartIcon::GetPrompt(ICON_FAMILY family, unsigned char index) const {
  if (family == CHARTING_ICONS && index < kChartingIcons) return m_ChartIconDescriptions[index];
  if (family == DIVING_ICONS && index < kDivingIcons) return m_DivingIconDescriptions[index];
  return {};
}
