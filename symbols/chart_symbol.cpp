/*
 * Keeps the bitmap strips of ten mark families and one strip of lights, and answers how many
 * symbols a family has and what each is called. The constructor loads all strips, and the lookups
 * then only read them. A request for a name is first checked against the family's count, which is
 * 0 for an unknown family, and only then picks a description table. An index therefore means the
 * same thing in a strip and in its table, and the two must be kept in the same order.
 */
#include "symbols/chart_symbol.h"

#include "symbols/symbol_bitmaps.h"

namespace {

constexpr int kLightsStrip = 22213;
// Indexed by the family value itself, with slot 0 for MARK_NONE, unlike m_Families, which starts
// at family 1. The numbers repeat the cell counts in SymbolStrips::kStrips, and nothing checks
// that they agree, so a strip that gains or loses cells needs its count changed here too.
constexpr int kFamilyCounts[11] = {0, 47, 47, 47, 47, 47, 47, 14, 10, 23, 16};

bool IsFamily(MARK_FAMILY family) { return family >= PORT_BUOYS && family <= MISCELLANEOUS_MARKS; }

// The description table of a family.
const char* const* Descriptions(MARK_FAMILY family) {
  switch (family) {
    case PREFERRED_CHANNEL_BUOYS: return CChartSymbol::m_PreferredChannelBuoyDescriptions;
    case CARDINALS: return CChartSymbol::m_CardinalDescriptions;
    case BEACONS: return CChartSymbol::m_BeaconDescriptions;
    case MISCELLANEOUS_MARKS: return CChartSymbol::m_MiscSymbolDescriptions;
    // The six colour families share one table, since their strips hold the same 47 shapes in the
    // same order. GetPrompt turns unknown families away before it gets here, so they never receive
    // buoy names.
    default: return CChartSymbol::m_BuoyDescriptions;
  }
}

}  // namespace

// Size of one picture, not of the strip: symbol 5 starts at x = 5 * 32 = 160, with its mask 96
// pixels lower.
const Platform::Size CChartSymbol::m_Size = {32, 96};
// The middle of the cell's width and two thirds of the way down, so a mark at (100, 100) has its
// cell's corner at (84, 36).
const Platform::Point CChartSymbol::m_Offset = {16, 64};

const char* const CChartSymbol::m_FamilyStr[11] = {
    "Symbols",         "Port Buoys",          "Starboard Buoys", "Special Buoys",
    "Racing Buoys",    "Red and White Buoys", "Black Buoys",     "Preferred Channel Buoys",
    "Cardinals",       "Beacons",             "Miscellaneous"};
const char* const CChartSymbol::m_LightsStr = "Lights";

// The first 28 names run in groups of seven, one group per body shape, with the topmarks in the
// same order in each. Index 16 is 2 * 7 + 2: the third shape, conical, with the third topmark, red
// cylindrical. From 28 on the pattern breaks.
const char* const CChartSymbol::m_BuoyDescriptions[47] = {
    "Pillar Buoy with Reflector Topmark",
    "Pillar Buoy with Radar Topmark",
    "Pillar Buoy with Red Cylindrical Topmark",
    "Pillar Buoy with Red Spherical Topmark",
    "pillar buoy with Black Conical Topmark",
    "Pillar buoy with White Conical Topmark",
    "Pillar buoy",
    "Spherical Buoy with Reflector Topmark",
    "Spherical Buoy with Radar Topmark",
    "Spherical Buoy with Red Cylindrical Topmark",
    "Spherical Buoy with Red Spherical Topmark",
    "Spherical buoy with Black Conical Topmark",
    "Spherical buoy with White Conical Topmark",
    "Spherical buoy",
    "Conical Buoy with Reflector Topmark",
    "Conical Buoy with Radar Topmark",
    "Conical Buoy with Red Cylindrical Topmark",
    "Conical Buoy with Red Spherical Topmark",
    "Conical buoy with Black Conical Topmark",
    "Conical buoy with White Conical Topmark",
    "Conical buoy",
    "Cylindrical Buoy with Reflector Topmark",
    "Cylindrical Buoy with Radar Topmark",
    "Cylindrical Buoy with Red Cylindrical Topmark",
    "Cylindrical Buoy with Red Spherical Topmark",
    "Cylindrical buoy with Black Conical Topmark",
    "Cylindrical buoy with White Conical Topmark",
    "Cylindrical buoy",
    "Lanby",
    "Cylindrical Mooring Buoy",
    "Spherical Mooring Buoy",
    "Super Buoy",
    "Spar Buoy with Reflector Topmark",
    "Spar Buoy with Radar Topmark",
    "Spar Buoy with Red Square Topmark",
    "Spar Buoy with Red Spherical Topmark",
    "Spar buoy with Black Conical Topmark",
    "Spar buoy with White Conical Topmark",
    "Spar buoy",
    "Barrel buoy",
    "Barrel Mooring Buoy",
    "Barrel Buoy with Reflector Topmark",
    "Barrel Buoy with Radar Topmark",
    "Barrel Buoy with Red Square Topmark",
    "Barrel Buoy with Red Spherical Topmark",
    "Barrel buoy with Black Conical Topmark",
    "Barrel buoy with White Conical Topmark",
};

// Entries 0 to 6 are the starboard shapes and 7 to 13 the same shapes to port, so adding 7
// switches sides. The family's count is 14, so GetPrompt does not reach the two empty entries.
const char* const CChartSymbol::m_PreferredChannelBuoyDescriptions[16] = {
    "Pillar Buoy To Starboard", "Spherical Buoy To Starboard", "Copnical Buoy To Starboard",
    "Cylindrical Buoy To Starboard", "Spar Buoy To Starboard", "Pillar Buoy To Starboard",
    "Barrel Buoy To Starboard", "Pillar Buoy To Port", "Spherical Buoy To Port", "Copnical Buoy To Port",
    "Cylindrical Buoy To Port", "Spar Buoy To Port", "Pillar Buoy To Port", "Barrel Buoy To Port", "", ""};

const char* const CChartSymbol::m_CardinalDescriptions[10] = {
    "East Pillar", "North Pillar", "South Pillar", "West Pillar", "West Pillar",
    "South Pillar", "East Spar", "North Spar", "South Spar", "West Spar"};

const char* const CChartSymbol::m_BeaconDescriptions[23] = {
    "Small Red Beacon with White Cylindrical Topmark",
    "Small East Beacon",
    "Small Black Beacon With Black Conical Topmark",
    "Small North Beacon",
    "Small West Beacon",
    "Small South Beacon",
    "Small Warning Beacon",
    "Major Lit Beacon",
    "Lit Beacon",
    "Manned Light Ship",
    "Lit Beacon",
    "Unmanned Light Ship",
    "Lanby",
    "Small Beacon With Red and White Cylindrical Topmark",
    "?Bar Beacon?",
    "Red Tower Beacon with White Cylindrical Topmark",
    "East Tower Beacon",
    "Black Tower Beacon With Black Conical Topmark",
    "North Tower Beacon",
    "West Tower Beacon",
    "South Tower Beacon",
    "Warning Tower Beacon",
    "Tower Beacon With Red and White Cylindrical Topmark",
};

const char* const CChartSymbol::m_MiscSymbolDescriptions[17] = {
    "Monument", "Dangerous Wreck", "Tower",    "Water Tower", "Platform", "Lighthouse",
    "Tower",    "Fort",            "?",        "Radio Mast",  "Cairn",    "Square",
    "Circle",   "Obstruction",     "Chimney",  "Anchorage",   "Submerged Wreck"};

// Entries 6 to 10 repeat the directions of 1 to 5, so a name does not identify a cell: 2 and 7 are
// both northeast.
const char* const CChartSymbol::m_LightDirectionDescriptions[11] = {
    "No Light",
    "Southwest Facing Light", "Northeast Facing Light", "North Facing Light", "South East Facing Light",
    "Northwest Facing Light",
    "Southwest Facing Light", "Northeast Facing Light", "North Facing Light", "South East Facing Light",
    "Northwest Facing Light"};

CChartSymbol::CChartSymbol() {
  for (int family = PORT_BUOYS; family <= MISCELLANEOUS_MARKS; ++family) {
    // The resource numbers follow the family values: family 10 loads 22210 into slot 9. A family
    // added to the enum needs a strip with the matching number.
    m_Families[static_cast<size_t>(family - 1)] = LoadSymbolBitmap(22200 + family);
  }
  m_Lights = LoadSymbolBitmap(kLightsStrip);
}

CChartSymbol::~CChartSymbol() = default;

const QImage* CChartSymbol::GetBitmap(MARK_FAMILY family) const {
  // The range check comes before the subtraction, as MARK_NONE would otherwise give index -1. The
  // pointer is valid only while this object lives.
  return IsFamily(family) ? &m_Families[static_cast<size_t>(family - 1)] : nullptr;
}

std::string CChartSymbol::GetPrompt(MARK_FAMILY family, unsigned char index) const {
  // The count is 0 for an unknown family, so this one test rejects both a bad family and a bad
  // index.
  if (index >= GetNoSymbols(family)) return {};
  return Descriptions(family)[index];
}

std::string CChartSymbol::GetLightsPrompt(unsigned char index) const {
  return index < GetNoLights() ? m_LightDirectionDescriptions[index] : std::string();
}

int CChartSymbol::GetNoSymbols(MARK_FAMILY family) const { return IsFamily(family) ? kFamilyCounts[family] : 0; }
