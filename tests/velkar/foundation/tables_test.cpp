/*
 * Checks the lookups that turn short codes into names for depth units, vertical and horizontal
 * datums and countries, using one table whose rows each carry the function to call.
 */
#include <gtest/gtest.h>

#include "velkar/foundation/tables.h"

using namespace Tables;

namespace {

// Codes must match exactly in case, length and blanks: "Pt" gives Portugal but "PT" gives nothing,
// and "GB " with a trailing blank is not "GB". An unknown or empty code gives an empty text, not
// an error.
TEST(FoundationTables, Lookups) {
  const struct {
    // The lookups share this signature, so a plain function pointer lets one loop run them all.
    std::string (*lookup)(const std::string&);
    const char* code;
    const char* name;
  } cases[] = {
      {DepthUnitsName, "1", "METRES"},
      {DepthUnitsName, "3", "Fathoms/fractions"},
      {DepthUnitsName, "6", "No depths"},
      {DepthUnitsName, "7", ""},
      {DepthUnitsName, "", ""},
      {DepthUnitsName, " ", ""},
      {VerticalDatumName, "00", "Unspecified"},
      {VerticalDatumName, "11", "Approx Lowest AstronomicalTide"},
      {VerticalDatumName, "25", "Mean Low Water Springs"},
      {VerticalDatumName, "99", "Special or Multiple"},
      {VerticalDatumName, "31", ""},
      {VerticalDatumName, "5", ""},
      {CountryName, "Pt", "Portugal"},
      {CountryName, "PT", ""},
      {CountryName, "zr", "Zaire"},
      {CountryName, "ZR", ""},
      {CountryName, "GB", "United Kingdom"},
      {CountryName, "KP", "Republic of Korea"},
      {CountryName, "KR", "D.P.R. of Korea"},
      {CountryName, "CT", "Croatia"},
      {CountryName, "CO", "Columbia"},
      {CountryName, "TT", "Trinidad & Tobago"},
      {CountryName, "GB ", ""},
      {HorizontalDatumName, "WGD", "World Geodetic System 1984"},
      {HorizontalDatumName, "OGB", "Ordnance Survey of GB 1936"},
      {HorizontalDatumName, "wgd", ""},
      {HorizontalDatumName, "GEN", "Genoa , 1908, Italy"},
      {HorizontalDatumName, "IST", "ISTS 073 Astro'69 Diego Garcia"},
      {HorizontalDatumName, "PRI", "Principe , SinalDomorro / Papagaio"},
      {HorizontalDatumName, "ABI", "Abidjan, Ivory Coast"},
      {HorizontalDatumName, "YYY", "IRL & OGB"},
      {HorizontalDatumName, "   ", ""},
  };
  // The quotes in the message make empty and blank codes visible when a row fails.
  for (const auto& c : cases) EXPECT_EQ(c.lookup(c.code), c.name) << "'" << c.code << "'";
}

}  // namespace
