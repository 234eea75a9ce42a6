// Plan files: number and position fields, zone records, the datum shift,
// malformed files, LF-only copies and check points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "oravel/formats/chart_fields.h"
#include "oravel/georef/plan.h"
#include "plan_fixture.h"
#include "testenv/test_env.h"

namespace {

using namespace GeoTest;
using Oravel::ChartPlan;

constexpr double kDeg = 3600.0;

class GeoPlanFile : public TestSupport::TestEnv {
 protected:
  ChartPlan Parse(const std::string& bytes, int headerLength = kCrLfHeaderLength) {
    ChartPlan plan;
    std::string error;
    EXPECT_TRUE(Oravel::ParsePlanData(bytes, headerLength, plan, &error)) << error;
    return plan;
  }
};

TEST(GeoPlanNumber, FieldKeepsHighAndLowParts) {
  Oravel::PlanNumber n = Oravel::ParsePlanNumber("+1.2345678901234567E+02");
  EXPECT_DOUBLE_EQ(n.high, 123.45678);
  EXPECT_NEAR(n.low, 0.0000000901234567e2, 1e-22);
  EXPECT_DOUBLE_EQ(n.Value(), 123.45678901234567);

  Oravel::PlanNumber negative = Oravel::ParsePlanNumber("-2.5000000000000000E-01");
  EXPECT_DOUBLE_EQ(negative.Value(), -0.25);
  // The writer of the fixtures agrees with the field layout.
  EXPECT_EQ(NumberField(123.45678901234567), "+1.2345678901234567E+02");
  EXPECT_DOUBLE_EQ(Oravel::ParsePlanNumber(NumberField(-6.02214076e23)).Value(), -6.02214076e23);
}

TEST(GeoPlanTransform, IdentitySetMapsByItsOffsets) {
  Oravel::PlanCoefficientSet set;
  set.firstInputOffset = {100.0, 0.25};
  set.secondInputOffset = {-40.0, 0.0};
  set.firstOutputOffset = {7.0, 0.0};
  set.secondOutputOffset = {-3.0, 0.5};
  set.high[1] = 1.0;   // X
  set.high[12] = 1.0;  // Y of the second output
  for (auto [u, v] : {std::pair{0.0, 0.0}, {1234.5, -987.25}, {-1e5, 3e5}}) {
    double a = 0, b = 0;
    Oravel::ApplyCoefficientSet(set, u, v, a, b);
    EXPECT_DOUBLE_EQ(a, u - 100.25 + 7.0);
    EXPECT_DOUBLE_EQ(b, v + 40.0 - 2.5);
  }
}

TEST(GeoPlanTransform, SecondOutputHasTwelveTerms) {
  Oravel::PlanCoefficientSet set;
  const double x = 2.0, y = 3.0;
  const double terms[12] = {1, x, y, x * x, x * y, y * y, x * x * x, x * x * y, x * y * y,
                            y * y * y, y * y * y * y, y * y * y * y * y};
  for (int k = 0; k < 12; ++k) {
    set = {};
    set.high[10 + k] = 1.0;
    double a = 0, b = 0;
    Oravel::ApplyCoefficientSet(set, x, y, a, b);
    EXPECT_DOUBLE_EQ(b, terms[k]) << "term " << k;
    EXPECT_EQ(a, 0.0);
    if (k < 10) {
      set = {};
      set.low[k] = 1.0;  // low parts count as much as high ones
      Oravel::ApplyCoefficientSet(set, x, y, a, b);
      EXPECT_DOUBLE_EQ(a, terms[k]) << "term " << k;
    }
  }
}

TEST(GeoPlanTransform, PixelsRoundHalvesAwayFromZero) {
  struct Case {
    double value;
    int32_t pixel;
  };
  for (Case c : {Case{2.5, 3}, {-2.5, -3}, {-0.4, 0}, {0.4, 0}, {0.5, 1}, {-0.5, -1}, {0.0, 0},
                 {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {NAN, 0}}) {
    EXPECT_EQ(Oravel::RoundPixel(c.value), c.pixel) << c.value;
  }
  // Through GetPixelPt's road: an identity set that gives 2.5, -2.5 and -0.4.
  ChartPlan plan;
  plan.zoneCount = 1;
  plan.zones[0].sets[Oravel::kSetGeoToPixelChartDatum].high[1] = 1.0;
  plan.zones[0].sets[Oravel::kSetGeoToPixelChartDatum].high[12] = 1.0;
  int32_t x = 0, y = 0;
  Oravel::GeoToPixel(plan, 0, Oravel::kAnyZone, 2.5, -2.5, x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, -3);
  Oravel::GeoToPixel(plan, 0, Oravel::kAnyZone, -0.4, 0.4, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(GeoPlanFile, LinearZoneParsesAndRoundTrips) {
  LinearZone z = SquareZone(-5 * kDeg, 50 * kDeg);
  ChartPlan plan = Parse(PlanFile({z}));
  ASSERT_EQ(plan.zoneCount, 1);
  const Oravel::PlanZone& zone = plan.zones[0];
  EXPECT_FALSE(zone.hasShift);
  ASSERT_EQ(zone.border.size(), 4u);
  EXPECT_EQ(zone.border[2].x, 1000);
  EXPECT_EQ(zone.border[2].y, 800);
  EXPECT_DOUBLE_EQ(zone.border[2].lon, -5 * kDeg + 6000);
  EXPECT_NEAR(zone.latScale, 6.0f, 1e-5);
  EXPECT_NEAR(Oravel::PixelsPerNM(plan), 10.0, 1e-5);  // 60 seconds over 6 a pixel
  EXPECT_TRUE(plan.checkFailures.empty());

  for (int x : {0, 1, 499, 1000}) {
    for (int y : {0, 3, 800}) {
      double lon = 0, lat = 0;
      Oravel::PixelToGeo(plan, 0, Oravel::kAnyZone, x, y, lon, lat);
      EXPECT_NEAR(lon, z.lon0 + 6.0 * x, 1e-6);
      EXPECT_NEAR(lat, z.lat0 - 6.0 * y, 1e-6);
      int32_t px = 0, py = 0;
      Oravel::GeoToPixel(plan, 1, Oravel::kAnyZone, lon, lat, px, py);  // no shift: chart datum
      EXPECT_EQ(px, x);
      EXPECT_EQ(py, y);
    }
  }
}

TEST_F(GeoPlanFile, ShiftedZoneAnswersWgs84OnlyWhenAsked) {
  LinearZone z = SquareZone(10 * kDeg, -20 * kDeg);
  z.latShift = "+0.1000";
  z.lonShift = "-0.2000";
  z.latShiftSeconds = 6.0;
  z.lonShiftSeconds = -12.0;
  ChartPlan plan = Parse(PlanFile({z}));
  const Oravel::PlanZone& zone = plan.zones[0];
  ASSERT_TRUE(zone.hasShift);
  EXPECT_DOUBLE_EQ(zone.latShift, 6.0);
  EXPECT_DOUBLE_EQ(zone.lonShift, -12.0);

  double lonCd = 0, latCd = 0, lonW = 0, latW = 0;
  Oravel::PixelToGeo(plan, 0, Oravel::kAnyZone, 100, 200, lonCd, latCd);
  Oravel::PixelToGeo(plan, 1, Oravel::kAnyZone, 100, 200, lonW, latW);
  EXPECT_NEAR(lonCd - lonW, -12.0, 1e-9);  // chart datum = WGS84 + shift
  EXPECT_NEAR(latCd - latW, 6.0, 1e-9);
  int32_t x = 0, y = 0;
  Oravel::GeoToPixel(plan, 1, Oravel::kAnyZone, lonW, latW, x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
}

TEST_F(GeoPlanFile, ZoneChoiceTakesFirstBoxHoldingThePoint) {
  // Two zones whose boxes overlap by 1000 pixels of x; zone 2 has another scale.
  LinearZone a = SquareZone(0, 10 * kDeg, 1, 2);
  LinearZone b = SquareZone(4000, 10 * kDeg, 2, 2);  // starts 4000" east: overlaps a
  b.sx = 12;
  b.border = {{4000, 10 * kDeg}, {16000, 10 * kDeg}, {16000, 10 * kDeg - 4800}, {4000, 10 * kDeg - 4800}};
  b.checks = {b.GoodCheck(10000, 10 * kDeg - 2400)};
  ChartPlan plan = Parse(PlanFile({a, b}));
  ASSERT_EQ(plan.zoneCount, 2);
  EXPECT_EQ(Oravel::ChooseZoneForGeo(plan, 5000, 10 * kDeg - 100), 0);   // in both: the first
  EXPECT_EQ(Oravel::ChooseZoneForGeo(plan, 12000, 10 * kDeg - 100), 1);  // only in the second
  EXPECT_EQ(Oravel::ChooseZoneForGeo(plan, 6000, 10 * kDeg), 0);         // on the bounds
  EXPECT_EQ(Oravel::ChooseZoneForGeo(plan, 99999, 0), 0);                // in none
  int32_t x = 0, y = 0;
  Oravel::GeoToPixel(plan, 0, Oravel::kAnyZone, 12000, 10 * kDeg, x, y);
  EXPECT_EQ(x, 667);  // (12000 - 4000) / 12
  EXPECT_NEAR(Oravel::PixelsPerNM(plan), 10.0, 1e-4);  // both zones 6" of latitude a row

  // A one-zone plan uses its zone far outside its border.
  ChartPlan one = Parse(PlanFile({SquareZone(0, 0)}));
  Oravel::GeoToPixel(one, 0, Oravel::kAnyZone, 60000, -60000, x, y);
  EXPECT_EQ(x, 10000);
  EXPECT_EQ(y, 10000);
}

TEST_F(GeoPlanFile, PlanWithoutGeoreferencing) {
  ChartPlan plan = Parse(HeaderLine() + std::string(21, 'x'));
  EXPECT_EQ(plan.zoneCount, 0);
  EXPECT_DOUBLE_EQ(Oravel::PixelsPerNM(plan), 1.0);
  // An LF-only copy has a header line one byte shorter than the length passed.
  plan = Parse(HeaderLine(true) + std::string(21, 'x'), kCrLfHeaderLength);
  EXPECT_EQ(plan.zoneCount, 0);
  // A whole set copied with LF line ends: the 21 bytes' CR LF became LF too.
  plan = Parse(HeaderLine(true) + std::string(19, ' ') + "\n", kCrLfHeaderLength);
  EXPECT_EQ(plan.zoneCount, 0);
  // Twenty bytes that are not such a copy are no plan at all.
  EXPECT_FALSE(Oravel::ParsePlanData(HeaderLine() + std::string(20, 'x'), kCrLfHeaderLength, plan));
  EXPECT_FALSE(Oravel::ParsePlanData(HeaderLine() + std::string(18, ' ') + "\r\n", kCrLfHeaderLength, plan));
}

// Layouts a writer may choose: text between a block's 598 characters and its
// separator, and a border of 30 points or a list of 10 check points that ends
// without a separator.
TEST_F(GeoPlanFile, OptionalSeparatorsAndBlockPadding) {
  LinearZone z = SquareZone(-5 * kDeg, 50 * kDeg);
  z.border.clear();
  for (int i = 0; i < 30; ++i) {
    const double t = i / 30.0 * 2.0 * 3.14159265358979;
    z.border.push_back({z.lon0 + 3000 + 2400 * std::cos(t), z.lat0 - 2400 + 1800 * std::sin(t)});
  }
  z.checks.clear();
  for (int i = 0; i < 10; ++i) z.checks.push_back(z.GoodCheck(z.lon0 + 600 * (i + 1), z.lat0 - 420 * (i + 1)));
  const ChartPlan reference = Parse(PlanFile({z}));
  z.count = 2;
  const std::string plain = PlanFile({z, SquareZone(0, 0, 2, 2)});

  // The n-th separator (from 0) of the first zone record.
  auto sepAt = [&](const std::string& bytes, int n) {
    size_t pos = HeaderLine().size();
    for (int i = 0; i <= n; ++i) pos = bytes.find(kSep, i == 0 ? pos : pos + kSep.size());
    return pos;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  {
    std::string b = plain;  // separators 5 and 6 close the border and the check points
    b.erase(sepAt(b, 6), kSep.size());
    b.erase(sepAt(b, 5), kSep.size());
    cases.push_back({"full border and check lists without separators", b});
  }
  {
    std::string b = plain;
    for (int block = 4; block >= 1; --block) b.insert(sepAt(b, block), "  padding " + std::to_string(block));
    cases.push_back({"text after each block", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartPlan plan = Parse(c.bytes);
    ASSERT_EQ(plan.zoneCount, 2);
    EXPECT_EQ(plan.zones[0].border.size(), 30u);
    EXPECT_EQ(plan.zones[0].checkPoints.size(), 10u);
    EXPECT_EQ(plan.zones[1].border.size(), 4u);  // the next record starts where it should
    EXPECT_TRUE(plan.checkFailures.empty());
    EXPECT_FLOAT_EQ(plan.zones[0].latScale, reference.zones[0].latScale);
    double lon = 0, lat = 0, refLon = 0, refLat = 0;
    Oravel::PixelToGeo(plan, 0, 0, 321, 123, lon, lat);
    Oravel::PixelToGeo(reference, 0, 0, 321, 123, refLon, refLat);
    EXPECT_DOUBLE_EQ(lon, refLon);
    EXPECT_DOUBLE_EQ(lat, refLat);
  }
}

TEST_F(GeoPlanFile, LfOnlyCopyGeoreferencesAlike) {
  LinearZone z = SquareZone(-5 * kDeg, 50 * kDeg);
  ChartPlan crlf = Parse(PlanFile({z}));
  // Header line with LF only, the caller still passing the CR LF length.
  ChartPlan lf = Parse(PlanFile({z}, true), kCrLfHeaderLength);
  // Separators whose CR LF became LF as well.
  ChartPlan lfSep = Parse(PlanFile({z}, true, "\x0B\n"), kCrLfHeaderLength);
  for (const ChartPlan* p : {&lf, &lfSep}) {
    ASSERT_EQ(p->zoneCount, 1);
    EXPECT_EQ(p->zones[0].border.size(), 4u);
    EXPECT_TRUE(p->checkFailures.empty());
    double lon = 0, lat = 0;
    Oravel::PixelToGeo(*p, 0, Oravel::kAnyZone, 321, 123, lon, lat);
    double lon2 = 0, lat2 = 0;
    Oravel::PixelToGeo(crlf, 0, Oravel::kAnyZone, 321, 123, lon2, lat2);
    EXPECT_DOUBLE_EQ(lon, lon2);
    EXPECT_DOUBLE_EQ(lat, lat2);
  }
}

TEST_F(GeoPlanFile, LongerZoneHeaderAndFullBorder) {
  LinearZone z = SquareZone(0, 0);
  z.headerLength = 300;  // the separator may come later than character 251
  z.border.clear();
  for (int i = 0; i < 30; ++i) z.border.push_back({60.0 * i, -60.0 * (i % 3)});
  ChartPlan plan = Parse(PlanFile({z}));
  EXPECT_EQ(plan.zones[0].border.size(), 30u);
  EXPECT_EQ(plan.zones[0].border[29].x, 290);
}

TEST_F(GeoPlanFile, MalformedFilesFailWithoutReadingPastTheData) {
  const std::string good = PlanFile({SquareZone(0, 0)});
  const size_t zoneStart = HeaderLine().size();
  const size_t firstSep = good.find(kSep, zoneStart);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"zone number 0", std::string(good).replace(zoneStart, 1, "0")},
      {"zone number 7", std::string(good).replace(zoneStart, 1, "7")},
      {"zone number not a digit", std::string(good).replace(zoneStart, 1, " ")},
      {"zone count 9", std::string(good).replace(zoneStart + 1, 1, "9")},
      {"zone count 0", std::string(good).replace(zoneStart + 1, 1, "0")},
      {"no header separator", std::string(good).replace(firstSep, 3, "   ")},
      {"no block separator", std::string(good).replace(good.find(kSep, firstSep + 3), 3, "   ")},
      {"cut in the zone header", good.substr(0, zoneStart + 100)},
      {"cut in a block", good.substr(0, firstSep + 500)},
      {"cut in the border", good.substr(0, good.size() - 50)},
      {"cut before the last check point ends", good.substr(0, good.size() - 3)},
      {"zone count never reached", PlanFile({SquareZone(0, 0, 1, 2)})},
      // Zone records that do not number 1 to N once each.
      {"only zone numbered 2 of 2", PlanFile({SquareZone(0, 0, 2, 2)})},
      {"zone 1 twice, then 2 of 2", PlanFile({SquareZone(0, 0, 1, 2), SquareZone(0, 0, 1, 2),
                                             SquareZone(0, 0, 2, 2)})},
      {"zones 1 and 3 of 3", PlanFile({SquareZone(0, 0, 1, 3), SquareZone(0, 0, 3, 3)})},
      {"zone counts disagree", PlanFile({SquareZone(0, 0, 1, 3), SquareZone(0, 0, 2, 2)})},
      {"zone 3 of 2", PlanFile({SquareZone(0, 0, 1, 2), SquareZone(0, 0, 3, 2)})},
      {"header line only", HeaderLine()},
      {"shorter than the header line", HeaderLine().substr(0, 40)},
  };
  for (const Case& c : cases) {
    ChartPlan plan;
    std::string error;
    EXPECT_FALSE(Oravel::ParsePlanData(c.bytes, kCrLfHeaderLength, plan, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  ChartPlan plan;
  EXPECT_FALSE(Oravel::ParsePlanFile(Home() / "missing.P00", kCrLfHeaderLength, plan));
}

TEST_F(GeoPlanFile, CheckPointPixelWithExponentIsHeldInRange) {
  // A five-character pixel field can still hold an exponent.
  LinearZone z = SquareZone(-5 * kDeg, 50 * kDeg);
  const std::string good = PlanFile({z});
  ASSERT_EQ(z.checks.size(), 1u);
  const size_t fields = good.size() - kSep.size() - 10;  // the last check point's x and y
  struct Case {
    const char* x;
    const char* y;
    int32_t wantX, wantY;
  };
  for (const Case& c : {Case{"1E308", "-1E99", INT32_MAX, INT32_MIN},
                        Case{"9E999", "-9E99", INT32_MAX, INT32_MIN},
                        Case{" 1E10", "  250", INT32_MAX, 250}}) {
    ChartPlan plan = Parse(std::string(good).replace(fields, 10, std::string(c.x) + c.y));
    ASSERT_EQ(plan.zones[0].checkPoints.size(), 1u) << c.x;
    EXPECT_EQ(plan.zones[0].checkPoints[0].x, c.wantX) << c.x;
    EXPECT_EQ(plan.zones[0].checkPoints[0].y, c.wantY) << c.y;
    EXPECT_EQ(plan.checkFailures.size(), 1u) << c.x;
  }
}

TEST_F(GeoPlanFile, DisagreeingCheckPointsAreToldToTheUser) {
  LinearZone z = SquareZone(-5 * kDeg, 50 * kDeg);
  z.checks.push_back({z.lon0 + 600, z.lat0 - 600, 100, 104});  // 4 rows off
  const auto file = WriteFile("4000.P02", PlanFile({z}));
  ChartPlan plan;
  ASSERT_TRUE(Oravel::LoadPlanFile(file, kCrLfHeaderLength, 2, plan));  // the plan is still used
  ASSERT_EQ(plan.checkFailures.size(), 1u);
  EXPECT_EQ(plan.checkFailures[0].point, 1);
  EXPECT_EQ(plan.checkFailures[0].computedY, 100);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  const auto& shown = Prompter().Last();
  EXPECT_EQ(shown.kind, "MsgBox");
  EXPECT_NE(shown.text.find("Plan 2 (4000.P02): 1 check point does not agree"), std::string::npos)
      << shown.text;
  EXPECT_NE(shown.text.find("Zone 1, point 2: 49 50.000'N 004 50.000'W at pixel 100, 104; the plan "
                            "gives pixel 100, 100"),
            std::string::npos)
      << shown.text;

  // Opening the same plan again does not ask again.
  ASSERT_TRUE(Oravel::LoadPlanFile(file, kCrLfHeaderLength, 2, plan));
  EXPECT_EQ(plan.checkFailures.size(), 1u);
  EXPECT_EQ(Prompter().Records().size(), 1u);

  // Good check points say nothing, also far north where a pixel spans
  // several seconds of longitude.
  Prompter().Clear();
  LinearZone north = SquareZone(20 * kDeg, 75 * kDeg);
  north.sx = 24;  // 4 x the latitude scale, as at 75 degrees
  north.checks = {north.GoodCheck(north.lon0 + 7 * 60 + 3, north.lat0 - 1203),
                  north.GoodCheck(north.lon0 + 13 * 60 + 11, north.lat0 - 2011)};
  ASSERT_TRUE(Oravel::LoadPlanFile(WriteFile("4000.P03", PlanFile({north})), kCrLfHeaderLength, 3, plan));
  EXPECT_TRUE(plan.checkFailures.empty());
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST(GeoPlanCheckMessage, PositionsFarOutOfRangeAreWrittenInFull) {
  // Position fields with exponents give positions of any size.
  ChartPlan plan;
  Oravel::PlanCheckFailure f;
  f.stored.lat = 3.6e13 + 30 * 60;  // 10^10 degrees 30 minutes
  f.stored.lon = -3.6e16;
  plan.checkFailures.push_back(f);
  const std::string text = Oravel::CheckFailureMessage(plan, 1, "4000.P01");
  EXPECT_NE(text.find("Zone 1, point 1: 10000000000 30.000'N 10000000000000 00.000'W at pixel 0, 0"),
            std::string::npos)
      << text;
}

TEST(GeoDatumShift, OneParserForEngineAndMainProgram) {
  struct Case {
    const char* lat;
    const char* lon;
    bool present;
    double latMinutes, lonMinutes;
  };
  for (Case c : {Case{"+0.1000", "+0.0000", true, 0.1, 0.0},
                 Case{"-0.1000", "+1.2500", true, -0.1, 1.25},
                 Case{" 0.1000", "x0.2000", true, -0.1, -0.2},  // not "+": south, west
                 Case{"9999999", "+0.5000", false, 0, 0},       // no shift whatever the longitude
                 Case{"+  .050", "-  .050", true, 0.05, -0.05}}) {
    ChartFormats::DatumShift s = ChartFormats::ParseDatumShift(c.lat, c.lon);
    EXPECT_EQ(s.present, c.present) << c.lat;
    EXPECT_DOUBLE_EQ(s.latMinutes, c.latMinutes) << c.lat;
    EXPECT_DOUBLE_EQ(s.lonMinutes, c.lonMinutes) << c.lon;
  }
  // The plan reader stores what the shared parser reads, in seconds.
  LinearZone z = SquareZone(0, 0);
  z.latShift = " 0.1000";
  z.lonShift = "+0.3000";
  ChartPlan plan;
  ASSERT_TRUE(Oravel::ParsePlanData(PlanFile({z}), kCrLfHeaderLength, plan));
  EXPECT_DOUBLE_EQ(plan.zones[0].latShift, -6.0);
  EXPECT_DOUBLE_EQ(plan.zones[0].lonShift, 18.0);
}

// The identification line is skipped by its own line end when that lies
// within one byte of the length the caller passes, else by that length.
TEST_F(GeoPlanFile, IdentificationLineWhateverItsLineEnd) {
  const LinearZone z = SquareZone(-5 * kDeg, 50 * kDeg);
  const std::string records = ZoneRecord(z);
  std::string loneCr = HeaderLine(true);
  loneCr.back() = '\r';
  struct Case {
    const char* name;
    std::string line;
    int passed;
  };
  const Case cases[] = {
      {"CR LF", HeaderLine(), kCrLfHeaderLength},
      {"LF copy, CR LF length passed", HeaderLine(true), kCrLfHeaderLength},
      {"CR LF, LF length passed", HeaderLine(), kCrLfHeaderLength - 1},
      // No LF in the line: the first LF of the file is in a separator of the
      // zone record, which must not be taken for the line's end.
      {"lone CR", loneCr, kCrLfHeaderLength - 1},
  };
  double refLon = 0, refLat = 0;
  Oravel::PixelToGeo(Parse(HeaderLine() + records), 0, Oravel::kAnyZone, 321, 123, refLon, refLat);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.line + records;
    EXPECT_EQ(ChartFormats::HeaderLineLength(file, static_cast<size_t>(c.passed)), c.line.size());
    ChartPlan plan = Parse(file, c.passed);
    ASSERT_EQ(plan.zoneCount, 1);
    EXPECT_EQ(plan.zones[0].border.size(), 4u);
    EXPECT_TRUE(plan.checkFailures.empty());
    double lon = 0, lat = 0;
    Oravel::PixelToGeo(plan, 0, Oravel::kAnyZone, 321, 123, lon, lat);
    EXPECT_DOUBLE_EQ(lon, refLon);
    EXPECT_DOUBLE_EQ(lat, refLat);
    // The same line before a plan without georeferencing.
    plan = Parse(c.line + std::string(21, 'x'), c.passed);
    EXPECT_EQ(plan.zoneCount, 0);
  }
  // A lone-CR line read by a longer passed length loses the zone number:
  // the file is refused rather than read from a byte inside the records.
  ChartPlan plan;
  EXPECT_FALSE(Oravel::ParsePlanData(loneCr + records, kCrLfHeaderLength, plan));
}

TEST(GeoChartFields, HeaderLineLengthAndLeadingNumber) {
  EXPECT_EQ(ChartFormats::HeaderLineLength("abc\r\nrest", 5), 5u);
  EXPECT_EQ(ChartFormats::HeaderLineLength("abc\nrest", 5), 4u);
  EXPECT_EQ(ChartFormats::HeaderLineLength("abc\rX\nrest", 4), 4u);  // LF past the window
  EXPECT_EQ(ChartFormats::HeaderLineLength("no line end", 7), 7u);
  EXPECT_EQ(ChartFormats::HeaderLineLength("ab", 9), 9u);              // shorter than passed
  // No overflow of the window.
  EXPECT_EQ(ChartFormats::HeaderLineLength("ab\n", std::numeric_limits<size_t>::max()), 3u);
  EXPECT_DOUBLE_EQ(ChartFormats::LeadingNumber(" -1 2.5E+01xyz"), -125.0);
  EXPECT_DOUBLE_EQ(ChartFormats::LeadingNumber("abc"), 0.0);
  EXPECT_DOUBLE_EQ(ChartFormats::LeadingNumber(".5"), 0.5);
  EXPECT_DOUBLE_EQ(ChartFormats::LeadingNumber("3E"), 3.0);
}

}  // namespace
