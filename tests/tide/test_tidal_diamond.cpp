// Tidal diamond streams over a port with known high waters, and the clearance settings.
#include <gtest/gtest.h>

#include <cmath>

#include "common/clock_functions.h"
#include "common/common_test.h"
#include "tools/tidekit/np159_writer.h"
#include "tide/engine/clearance.h"
#include "tide/engine/np159.h"
#include "tide/engine/tidal_diamond.h"

namespace {

using namespace Np159Files;

// Checks the stream computed from a diamond's table, the arrow drawn for it, and the clearance
// settings. The fixture writes a year of files for one port with high water at 06:00 and a set of
// moon phases in June, and the stream tests build their engine from these. ComputeSetAndRate takes
// a date and time, places it between the table's rows by the hours from high water and between
// springs and neaps by the moon, and writes the result into the definition passed to it.
class TidalDiamondTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    Clock().Set(QDateTime(QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc()));
    // A daily K1 tide with high water at 06:00 and low water at 18:00.
    std::string taf;
    for (int i = 0; i < 367; ++i) taf += Taf({0, 1, 0, 1, 0, 1, 0, 1});
    Write(2024, "TAF", taf);
    Write(2024, "Part3", Port("0007", "Ref", "Land", 0, 0, {0, 0, 0, 0, 0, 90, 1, 0, 0, 0, 0, 0, 0}, 0));
    // Springs on 1 and 15 June.
    Write(2024, "MOON", Moon({Phase{2024, 6, 1, 0, 0}, {2024, 6, 8, 0, 0}, {2024, 6, 15, 0, 0}, {2024, 6, 22, 0, 0}}));
  }
  static TidalDiamondDef Table(std::initializer_list<TidalDiamondRow> rows) {
    TidalDiamondDef def;
    def.portNumber = "0007";
    // rowCount is both the next free index and the count, so the rows must fit the fixed table and
    // come in order of their hours. The port number has to match the one in Part3.
    for (const TidalDiamondRow& r : rows) def.rows[def.rowCount++] = r;
    return def;
  }
  static int June(int day) { return DayOfYear(day, 6, 2024); }
};

TEST_F(TidalDiamondTest, SetAndRateBetweenRows) {
  CNP159 engine;
  CTidalDiamond diamond;
  // HW-2 .. HW+2: 350 degrees to 10 degrees passes north.
  TidalDiamondDef def = Table({{-2, 350, 1.0, 0.3}, {0, 350, 1.0, 0.3}, {2, 10, 2.0, 0.6}, {4, 90, 0, 0}});
  // 07:00 lies halfway between the rows at 0 and +2, so the rate is (1.0 + 2.0) / 2 = 1.5 and the
  // set goes 10 of the 20 degrees from 350 to 10.
  diamond.ComputeSetAndRate(June(1), 2024, 7 * 3600, &engine, &def);  // HW+1 at springs
  EXPECT_NEAR(std::fmod(def.set, 360), 0, 1e-9);  // 0 or 360, never 180
  EXPECT_NEAR(def.rate, 1.5, 1e-9);
  struct Case {
    int day;
    double rate;
  } cases[] = {{1, 1.5}, {8, 0.45}, {4, 1.5 + (0.45 - 1.5) * 3 / 7}, {12, 1.5 + (0.45 - 1.5) * 3 / 7}};
  for (const Case& c : cases) {
    diamond.ComputeSetAndRate(June(c.day), 2024, 7 * 3600, &engine, &def);
    EXPECT_NEAR(def.rate, c.rate, 1e-9) << c.day;
  }
  // Before the first row the first two rows extrapolate; past the last row its stream holds.
  diamond.ComputeSetAndRate(June(1), 2024, 3 * 3600, &engine, &def);  // HW-3
  EXPECT_NEAR(def.set, 350, 1e-9);
  diamond.ComputeSetAndRate(June(1), 2024, 11 * 3600, &engine, &def);  // HW+5
  EXPECT_NEAR(def.set, 90, 1e-9);
  EXPECT_EQ(def.rate, 0);
  EXPECT_EQ(def.arrow[0].y, 0);
  // 45 degrees between 0 and 90 at HW+3.
  diamond.ComputeSetAndRate(June(1), 2024, 9 * 3600, &engine, &def);
  EXPECT_NEAR(def.set, 50, 1e-9);
}

TEST_F(TidalDiamondTest, TablesThatChangeNothing) {
  CNP159 engine;
  CTidalDiamond diamond;
  TidalDiamondDef one = Table({{0, 45, 1.0, 0.5}});
  // Marker values: a single row gives nothing to interpolate between, and both must come back
  // untouched. An unknown port and a null engine leave the set alone in the same way.
  one.set = 123;
  one.rate = 0.7;
  diamond.ComputeSetAndRate(June(1), 2024, 7 * 3600, &engine, &one);
  EXPECT_EQ(one.set, 123);
  EXPECT_EQ(one.rate, 0.7);
  TidalDiamondDef unknown = Table({{0, 45, 1.0, 0.5}, {1, 50, 1.0, 0.5}});
  unknown.portNumber = "9999";
  unknown.set = 5;
  diamond.ComputeSetAndRate(June(1), 2024, 7 * 3600, &engine, &unknown);
  EXPECT_EQ(unknown.set, 5);
  diamond.ComputeSetAndRate(June(1), 2024, 7 * 3600, nullptr, &unknown);
  EXPECT_EQ(unknown.set, 5);
}

TEST(TidalDiamondArrow, OutlineTurnsWithTheSet) {
  TidalDiamondDef def;
  def.rate = 0.4;
  def.set = 0;
  CTidalDiamond::ComputeArrow(&def);
  // The y axis points down, so the tip of a north arrow is at -8. The outline runs clockwise from
  // the tip and ends at the centre.
  const std::array<std::pair<int, int>, 8> north = {{{0, -8}, {8, 0}, {4, 0}, {4, 8}, {-4, 8}, {-4, 0}, {-8, 0}, {0, 0}}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(std::make_pair(def.arrow[i].x, def.arrow[i].y), north[i]) << i;
  // East: the tip on positive x.
  def.set = 90;
  CTidalDiamond::ComputeArrow(&def);
  EXPECT_EQ(def.arrow[0].x, 8);
  EXPECT_EQ(def.arrow[0].y, 0);
  // Without a stream there is no arrow: the points collapse to the origin whatever the set.
  def.rate = 0;
  CTidalDiamond::ComputeArrow(&def);
  for (const auto& p : def.arrow) EXPECT_TRUE(p.x == 0 && p.y == 0);
}

TEST_F(TidalDiamondTest, ClearanceSettings) {
  {
    CClearance clearance;
    EXPECT_FALSE(clearance.m_Use);
    EXPECT_EQ(clearance.m_Draught, 0);
    clearance.m_Use = true;
    clearance.m_Draught = 2.0;
    clearance.m_Depth = 1.5;
    clearance.m_Keel = 0.5;
    // Draught plus keel less depth: 2.0 + 0.5 - 1.5 = 1.0.
    EXPECT_DOUBLE_EQ(clearance.GetRequiredHeight(), 1.0);
  }
  EXPECT_TRUE(CSettings::GetBool("Clearance", "Use", false));
  EXPECT_EQ(CSettings::GetDouble("Clearance", "Draft", 0), 2.0);
  EXPECT_EQ(CSettings::GetDouble("Clearance", "Depth", 0), 1.5);
  EXPECT_EQ(CSettings::GetDouble("Clearance", "Keel", 0), 0.5);
  CClearance again;
  EXPECT_TRUE(again.m_Use);
  EXPECT_EQ(again.m_Keel, 0.5);
}

}  // namespace
