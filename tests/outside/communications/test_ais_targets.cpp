// The target table behind the library's exports, called as the main program
// calls them (bound by name): the index range, the 392-byte record, the own
// vessel, ageing on the program's clock and clearing.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <cstring>
#include <string>

#include "ais_test_support.h"
#include "outside/communications/ais/ais_report.h"
#include "outside/communications/ais/ais_targets.h"
#include "outside/communications/binding/communications_binding.h"
#include "testenv/test_env.h"

namespace {

namespace C = Communications;
using C::AisRecordBlock;

using AisTest::Double;
using AisTest::Int16;
using AisTest::RawText;

std::string Trimmed(const AisRecordBlock& r, int offset, int width) { return AisTest::Text(r, offset, width); }

class AisTargets : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    C::ClearAis();
    C::AisTimeout(0);  // the own vessel too
  }
  void TearDown() override {
    C::ClearAis();
    TestEnv::TearDown();
  }
};

TEST_F(AisTargets, RecordCarriesTheTargetInTheFixedLayout) {
  EXPECT_EQ(C::DecodeAIS(AisTest::kType1), 1);
  EXPECT_EQ(C::DecodeAIS(AisTest::kType5a), 0);
  EXPECT_EQ(C::DecodeAIS(AisTest::kType5b), 1);
  ASSERT_EQ(C::GetNoAisTargets(), 2);

  AisRecordBlock r;
  r.fill(0xEE);  // the caller's previous content
  ASSERT_EQ(C::GetAisTarget(0, r), 1);
  EXPECT_EQ(RawText(r, AIS_MMSI, 16), "371798000       ");
  EXPECT_EQ(RawText(r, AIS_NAME, 24), std::string(24, ' '));
  EXPECT_DOUBLE_EQ(Double(r, AIS_LATITUDE), 48.38163333333333);
  EXPECT_DOUBLE_EQ(Double(r, AIS_LONGITUDE), -123.39538333333333);
  EXPECT_DOUBLE_EQ(Double(r, AIS_SOG), 12.3);
  EXPECT_DOUBLE_EQ(Double(r, AIS_COG), 224.0);
  EXPECT_DOUBLE_EQ(Double(r, AIS_HEADING), 215.0);
  EXPECT_EQ(Trimmed(r, AIS_NAV_STATUS, 32), "Under way using engine");
  EXPECT_EQ(Trimmed(r, AIS_UPDATE_TEXT, 24), "12:00:00");
  EXPECT_EQ(Trimmed(r, AIS_ACCURACY, 8), "High");
  EXPECT_EQ(Trimmed(r, AIS_SOG_TEXT, 8), "12.3");
  EXPECT_EQ(Trimmed(r, AIS_COG_TEXT, 8), "224.0");
  EXPECT_EQ(Trimmed(r, AIS_HEADING_TEXT, 8), "215");
  EXPECT_EQ(Trimmed(r, AIS_ROT_TEXT, 8), ">5/30s L");
  EXPECT_EQ(Int16(r, AIS_FIX_QUALITY), 2);
  EXPECT_EQ(Int16(r, AIS_CLASS_CODE), 'A');
  EXPECT_EQ(Int16(r, AIS_HIGHLIGHT), 0);
  EXPECT_EQ(RawText(r, AIS_SPARE, 16), std::string(16, ' '));
  EXPECT_EQ(r[390], 0);
  EXPECT_EQ(r[391], 0);

  // The second row: the static report, and then its position.
  EXPECT_EQ(C::GetAisTarget(1, r), 0) << "no position yet";
  EXPECT_EQ(C::DecodeAIS(AisTest::kType1Diadem), 1);
  ASSERT_EQ(C::GetAisTarget(1, r), 1);
  EXPECT_EQ(Trimmed(r, AIS_MMSI, 16), "351759000");
  EXPECT_EQ(RawText(r, AIS_NAME, 24), "EVER DIADEM             ");
  EXPECT_EQ(Trimmed(r, AIS_CALL_SIGN, 8), "3FOF8");
  EXPECT_EQ(Trimmed(r, AIS_IMO, 16), "9134270");
  EXPECT_EQ(Trimmed(r, AIS_SHIP_TYPE, 80), "Cargo - all ships of this type");
  EXPECT_EQ(Int16(r, AIS_DIM_BOW), 225);
  EXPECT_EQ(Int16(r, AIS_DIM_STERN), 70);
  EXPECT_EQ(Int16(r, AIS_DIM_PORT), 1);
  EXPECT_EQ(Int16(r, AIS_DIM_STARBOARD), 31);
  EXPECT_EQ(Trimmed(r, AIS_LENGTH_TEXT, 8), "295");
  EXPECT_EQ(Trimmed(r, AIS_WIDTH_TEXT, 8), "32");
  EXPECT_EQ(Trimmed(r, AIS_DRAFT_TEXT, 8), "12.2");
  EXPECT_EQ(Trimmed(r, AIS_DESTINATION, 24), "NEW YORK");
  EXPECT_EQ(Trimmed(r, AIS_ETA, 16), "05-15 14:00");
  EXPECT_EQ(Trimmed(r, AIS_FIX_DEVICE, 16), "GPS");
  EXPECT_EQ(Trimmed(r, AIS_ROT_TEXT, 8), "0");
  EXPECT_DOUBLE_EQ(Double(r, AIS_LATITUDE), 40.5);
  EXPECT_DOUBLE_EQ(Double(r, AIS_LONGITUDE), -73.9);
  EXPECT_DOUBLE_EQ(Double(r, AIS_HEADING), 44.0);
}

TEST_F(AisTargets, IndexRangeIsHalfOpenAndEveryIndexIsChecked) {
  AisRecordBlock r{};
  EXPECT_EQ(C::GetNoAisTargets(), 0);
  EXPECT_EQ(C::GetAisTarget(0, r), 0);
  C::DecodeAIS(AisTest::kType1);
  C::DecodeAIS(AisTest::kType1Diadem);
  const int n = C::GetNoAisTargets();
  ASSERT_EQ(n, 2);
  // Callers ask from 0 up to and including the count.
  for (int i : {-32768, -1, n, n + 1, 32767}) {
    r.fill(0x55);
    EXPECT_EQ(C::GetAisTarget(static_cast<int16_t>(i), r), 0) << i;
    EXPECT_EQ(r[0], 0x55) << "record left alone for index " << i;
  }
}

TEST_F(AisTargets, TargetsAgeOutOnTheClockAndSlotsAreReused) {
  AisRecordBlock r{};
  C::DecodeAIS(AisTest::kType1);                                                   // slot 0
  Clock().AdvanceSeconds(100);
  C::DecodeAIS(AisTest::kType1Diadem);  // slot 1
  Clock().AdvanceSeconds(250);
  C::AisTimeout(300);  // the first is 350 s old, the second 250 s
  EXPECT_EQ(C::GetAisTarget(0, r), 0);
  ASSERT_EQ(C::GetAisTarget(1, r), 1);
  EXPECT_EQ(Trimmed(r, AIS_UPDATE_TEXT, 24), "12:01:40");
  EXPECT_EQ(C::GetNoAisTargets(), 2) << "the later target keeps its index";
  // Hearing the first again puts it in the free slot.
  C::DecodeAIS(AisTest::kType1);
  ASSERT_EQ(C::GetAisTarget(0, r), 1);
  EXPECT_EQ(Trimmed(r, AIS_MMSI, 16), "371798000");
  Clock().AdvanceSeconds(301);
  C::AisTimeout(300);
  EXPECT_EQ(C::GetNoAisTargets(), 0);
  // A nonsensical age removes nothing.
  C::DecodeAIS(AisTest::kType1);
  Clock().AdvanceSeconds(1000);
  C::AisTimeout(std::nan(""));
  C::AisTimeout(-5);
  EXPECT_EQ(C::GetNoAisTargets(), 1);
  C::ClearAis();
  EXPECT_EQ(C::GetNoAisTargets(), 0);
  EXPECT_EQ(C::GetAisTarget(0, r), 0);
}

// The update time is the time heard, read on the clock's zone at each fetch:
// the same target fetched again after the zone changed, and targets heard on
// either side of a daylight-saving change, read as Qt reads them.
TEST_F(AisTargets, UpdateTimeFollowsTheZoneAndItsTransitions) {
  const QTimeZone berlin("Europe/Berlin"), newYork("America/New_York");
  if (!berlin.isValid() || !newYork.isValid()) GTEST_SKIP() << "no zone data";
  auto expected = [](const QDateTime& heard, const QTimeZone& zone) {
    return heard.toTimeZone(zone).toString(QStringLiteral("HH:mm:ss")).toStdString();
  };
  // 2026-03-29 01:00 UTC: Berlin moves from +1 to +2 hours.
  const QDateTime change(QDate(2026, 3, 29), QTime(1, 0), QTimeZone::utc());
  struct Case {
    qint64 fromChangeMs;
    const char* berlinText;
  };
  const Case cases[] = {{-1000, "01:59:59"}, {0, "03:00:00"}, {-3600 * 1000 + 500, "01:00:00"},
                        {4 * 3600 * 1000, "07:00:00"}, {-86400LL * 1000 * 200, "03:00:00"}};
  AisRecordBlock r{};
  for (const Case& c : cases) {
    const QDateTime heard = change.addMSecs(c.fromChangeMs);
    Clock().Set(heard.toTimeZone(berlin));
    C::ClearAis();
    ASSERT_EQ(C::DecodeAIS(AisTest::kType1), 1);
    ASSERT_EQ(C::GetAisTarget(0, r), 1);
    EXPECT_EQ(Trimmed(r, AIS_UPDATE_TEXT, 24), c.berlinText) << heard.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(Trimmed(r, AIS_UPDATE_TEXT, 24), expected(heard, berlin));
    // The clock's zone changes; the target was not heard again.
    Clock().Set(heard.toTimeZone(newYork));
    ASSERT_EQ(C::GetAisTarget(0, r), 1);
    EXPECT_EQ(Trimmed(r, AIS_UPDATE_TEXT, 24), expected(heard, newYork));
    Clock().Set(heard.toTimeZone(berlin));
    ASSERT_EQ(C::GetAisTarget(0, r), 1);
    EXPECT_EQ(Trimmed(r, AIS_UPDATE_TEXT, 24), c.berlinText);
  }
}

// A record fetched again reads what the table holds now: the same ship
// after a message that told more, and another ship in a slot reused after
// the table was cleared.
TEST_F(AisTargets, FetchAgainReadsTheTargetAsItIsNow) {
  AisRecordBlock r{};
  ASSERT_EQ(C::DecodeAIS(AisTest::kType1Diadem), 1);
  ASSERT_EQ(C::GetAisTarget(0, r), 1);
  EXPECT_EQ(Trimmed(r, AIS_MMSI, 16), "351759000");
  EXPECT_EQ(Trimmed(r, AIS_NAME, 24), "");
  ASSERT_EQ(C::GetAisTarget(0, r), 1);  // unchanged: the same record
  EXPECT_EQ(Trimmed(r, AIS_NAME, 24), "");
  Clock().AdvanceSeconds(5);
  EXPECT_EQ(C::DecodeAIS(AisTest::kType5a), 0);
  ASSERT_EQ(C::DecodeAIS(AisTest::kType5b), 1);
  ASSERT_EQ(C::GetAisTarget(0, r), 1);
  EXPECT_EQ(Trimmed(r, AIS_NAME, 24), "EVER DIADEM");
  EXPECT_EQ(Trimmed(r, AIS_UPDATE_TEXT, 24), "12:00:05");
  EXPECT_NEAR(Double(r, AIS_LATITUDE), 40.5, 1e-6);

  C::ClearAis();
  ASSERT_EQ(C::DecodeAIS(AisTest::kType1), 1);
  ASSERT_EQ(C::GetNoAisTargets(), 1);
  ASSERT_EQ(C::GetAisTarget(0, r), 1);
  EXPECT_EQ(Trimmed(r, AIS_MMSI, 16), "371798000");
  EXPECT_EQ(Trimmed(r, AIS_NAME, 24), "");
  EXPECT_DOUBLE_EQ(Double(r, AIS_LATITUDE), 48.38163333333333);
}

TEST_F(AisTargets, OwnVesselComesFromVdoOnly) {
  AisRecordBlock r{};
  EXPECT_EQ(C::GetOwnVessel(r), 0);
  // A Saab R4 transponder's own position (gpsdecode: 244121341 at
  // 50.213188 N 8.114667 W, 0.5 kn, course 3.0, heading 4, high accuracy).
  EXPECT_EQ(C::DecodeAIS("!AIVDO,1,1,,B,13`kvwO005wJnb0Lfo:@7P8F05`L,0*5B"), 1);
  EXPECT_EQ(C::GetNoAisTargets(), 0) << "the own vessel is not a target";
  ASSERT_EQ(C::GetOwnVessel(r), 1);
  EXPECT_EQ(Trimmed(r, AIS_MMSI, 16), "244121341");
  EXPECT_NEAR(Double(r, AIS_LATITUDE), 50.213188, 1e-6);
  EXPECT_NEAR(Double(r, AIS_LONGITUDE), -8.114667, 1e-6);
  EXPECT_NEAR(Double(r, AIS_SOG), 0.5, 1e-9);
  EXPECT_NEAR(Double(r, AIS_COG), 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(Double(r, AIS_HEADING), 4.0);
  EXPECT_EQ(Int16(r, AIS_FIX_QUALITY), 2);
  Clock().AdvanceSeconds(400);
  C::AisTimeout(300);
  EXPECT_EQ(C::GetOwnVessel(r), 0);
}

TEST_F(AisTargets, GarbageNeverMakesATarget) {
  for (const std::string& line : {
           // Short payload, bad fill bits, orphan fragment, wrong checksum.
           AisTest::Sentence("AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6,0"),
           AisTest::Sentence("AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,7"),
           AisTest::kType5b,
           std::string("!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*00"),
           // A base station report at 109 N 205 E.
           std::string("!AIVDM,1,1,,A,402<HhiuiPd00fbJV0vGdh700000,0*5F"),
       }) {
    EXPECT_EQ(C::DecodeAIS(line), 0) << line;
  }
  EXPECT_EQ(C::GetNoAisTargets(), 0);
}

// The table itself, below the exports: impossible values and a full table.
TEST(AisTable, RefusesImpossibleValuesAndMakesRoomWhenFull) {
  Ais::TargetTable table(2);
  Ais::Report r;
  r.type = 1;
  r.mmsi = 0;
  r.hasPosition = true;
  r.lat = 10 * 600000;
  r.lon = 20 * 600000;
  EXPECT_FALSE(table.Apply(r, false, 0)) << "MMSI 0";
  r.mmsi = 1000000000;
  EXPECT_FALSE(table.Apply(r, false, 0)) << "MMSI of ten digits";
  r.mmsi = 211000001;
  r.lat = 95 * 600000;
  EXPECT_FALSE(table.Apply(r, false, 0)) << "latitude 95";
  r.lat = Ais::kLatNotAvailable;
  EXPECT_TRUE(table.Apply(r, false, 0)) << "latitude not available";
  EXPECT_EQ(table.At(0), nullptr) << "held, but without a position";
  r.type = 8;
  EXPECT_FALSE(table.Apply(r, false, 0)) << "binary broadcasts are not stations";

  r.type = 1;
  r.lat = 10 * 600000;
  ASSERT_TRUE(table.Apply(r, false, 1000));
  r.mmsi = 211000002;
  ASSERT_TRUE(table.Apply(r, false, 500));
  r.mmsi = 211000003;
  ASSERT_TRUE(table.Apply(r, false, 2000));
  // The station heard longest ago (211000002, slot 1) gave way.
  EXPECT_EQ(table.Count(), 2);
  ASSERT_NE(table.At(1), nullptr);
  EXPECT_EQ(table.At(1)->mmsi, 211000003u);
  EXPECT_EQ(table.Find(211000002), nullptr);
  EXPECT_NE(table.Find(211000001), nullptr);
}

// A full table keeps the stations it can draw: a station without a position
// gives way first, and never pushes out one that has a position.
TEST(AisTable, FullTableEvictsStationsWithoutAPositionFirst) {
  Ais::TargetTable table(3);
  auto hear = [&](uint32_t mmsi, bool position, int64_t at) {
    Ais::Report r;
    r.type = position ? 1 : 5;
    r.mmsi = mmsi;
    r.hasPosition = position;
    r.lat = 54 * 600000;
    r.lon = 4 * 600000;
    return table.Apply(r, false, at);
  };
  ASSERT_TRUE(hear(211000001, true, 100));   // slot 0, heard longest ago
  ASSERT_TRUE(hear(211000002, false, 200));  // slot 1, static data only
  ASSERT_TRUE(hear(211000003, true, 300));   // slot 2
  // A new ship with a position takes the place of the one without.
  EXPECT_TRUE(hear(211000004, true, 400));
  EXPECT_EQ(table.Find(211000002), nullptr);
  ASSERT_NE(table.At(1), nullptr);
  EXPECT_EQ(table.At(1)->mmsi, 211000004u);
  EXPECT_NE(table.Find(211000001), nullptr);
  // Full of ships with positions: static data of a new station is not kept...
  EXPECT_FALSE(hear(211000005, false, 500));
  EXPECT_EQ(table.Find(211000005), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_NE(table.At(i), nullptr) << i;
  // ...and a new position pushes out the ship heard longest ago.
  EXPECT_TRUE(hear(211000005, true, 600));
  EXPECT_EQ(table.Find(211000001), nullptr);
  ASSERT_NE(table.At(0), nullptr);
  EXPECT_EQ(table.At(0)->mmsi, 211000005u);
}

}  // namespace
