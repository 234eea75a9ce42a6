/*
 * Checks that angles in radians become degree, minute, second or gradian text, and that such text
 * is read back to the same radians. Calls take one flag word that joins a kind of angle with a
 * format: the kind decides sign, letter, digits and limit, the format decides the fields. Table
 * tests compare single rows, and a random test at the end ties the formatter to the parser.
 * Preferences are read from CSettings at the time of the call, so a test writes them before the
 * calls that depend on them.
 */
#include <cmath>
#include <random>

#include "common/angle.h"
#include "common/settings.h"
#include "common_test.h"

namespace {

// Radians of degrees, minutes and seconds, by the library's own degree factor.
double Dms(double d, double m = 0, double s = 0) { return (d + m / 60.0 + s / 3600.0) / kDegreesPerRadian; }

using AngleTest = CommonTest;

TEST_F(AngleTest, FormatterTable) {
  // The unit mark stands before the decimal point, as in 12".3456, and \xB0 is the degree mark as
  // one byte. Degrees have two digits for latitudes and three for longitudes and bearings.
  // Gradians are degrees / 0.9, so 45 degrees give 050g. A missing value, an unknown kind and an
  // unknown format all give an empty text.
  struct Case {
    double radians;
    int flags;
    int decimals;
    const char* text;
  } cases[] = {
      {-Dms(51, 30, 12.3456), ANGLE_LATITUDE | ANGLE_DMS, -1, "51\xB0 30' 12\".3456S"},
      {-Dms(51, 30, 12.3456), ANGLE_LATITUDE | ANGLE_DM, -1, "51\xB0 30'.205760S"},
      {Dms(45.5), ANGLE_BEARING | ANGLE_DEGREES, -1, "045\xB0.50000000"},
      {-Dms(12.25), ANGLE_SIGNED | ANGLE_DEGREES, -1, "-012\xB0.25000000"},
      // The carry: 59.99999 seconds shown with 4 decimals is the next minute, and the next degree.
      {Dms(10, 59, 59.99999), ANGLE_LATITUDE | ANGLE_DMS, 4, "11\xB0 00' 00\".0000N"},
      {Dms(10, 58, 59.99999), ANGLE_LATITUDE | ANGLE_DMS, 4, "10\xB0 59' 00\".0000N"},
      {Dms(10, 59, 59.4), ANGLE_LATITUDE | ANGLE_DMS, 0, "10\xB0 59' 59\"N"},
      {Dms(10, 59, 59.6), ANGLE_LATITUDE | ANGLE_DMS, 0, "11\xB0 00' 00\"N"},
      // Degrees and minutes never show 60 minutes.
      {Dms(10, 59.9999999), ANGLE_LATITUDE | ANGLE_DM, 6, "11\xB0 00'.000000N"},
      {Dms(10, 59.96), ANGLE_LATITUDE | ANGLE_DM, 1, "11\xB0 00'.0N"},
      // Signed decimal degrees: the number's own sign only.
      {-Dms(12.25), ANGLE_SIGNED | ANGLE_SIGNED_DEGREES, -1, "-12\xB0.25000000"},
      {Dms(12.25), ANGLE_VERTICAL_DD | ANGLE_SIGNED_DEGREES, 2, "+12\xB0.25"},
      {-Dms(3.5), ANGLE_LONGITUDE | ANGLE_SIGNED_DEGREES, 3, "-003\xB0.500"},
      {-Dms(3.5), ANGLE_LONGITUDE | ANGLE_DMS, 1, "003\xB0 30' 00\".0W"},
      {Dms(45), ANGLE_LATITUDE | ANGLE_GRADIANS, 4, "050g.0000N"},
      {Dms(30), ANGLE_VERTICAL | ANGLE_DMS, 2, "+30\xB0 00' 00\".00"},
      {Dms(30), ANGLE_BEARING | ANGLE_DMS, 0, "030\xB0 00' 00\""},
      {kNoValue, ANGLE_LATITUDE | ANGLE_DMS, -1, ""},
      {1.0, 3 | ANGLE_DMS, -1, ""},                  // no such kind
      {1.0, ANGLE_LATITUDE | 0x300, -1, ""},         // no such format
      // The preference: latitudes and longitudes in DM, other angles in decimal degrees.
      {Dms(1, 30), ANGLE_LATITUDE | ANGLE_PREFERENCE, -1, "01\xB0 30'.000000N"},
      {Dms(1, 30), ANGLE_BEARING | ANGLE_PREFERENCE, -1, "001\xB0.50000000"},
      {Dms(1, 30), ANGLE_BEARING_DD | ANGLE_PREFERENCE, -1, "001\xB0.50"},
  };
  // The expected text is added to the message because the failing row can't be told from the line
  // number.
  for (const Case& c : cases)
    EXPECT_EQ(FormatAngleDecimals(c.radians, c.flags, c.decimals), c.text) << c.text;
}

// The settings written here stay in force for the calls after them, so the order of the steps
// matters: the template near the end still depends on the vertical origin set in the middle.
TEST_F(AngleTest, SettingsOfTheFormatter) {
  CSettings::WriteInt("Angle Format", "North/South", 'S');
  CSettings::WriteInt("Angle Format", "East/West", 'W');
  // Zero has no sign to choose a hemisphere, so the letter comes from the settings, which hold it
  // as a character code.
  EXPECT_EQ(FormatAngleDecimals(0.0, ANGLE_LATITUDE | ANGLE_DMS, 0), "00\xB0 00' 00\"S");
  EXPECT_EQ(FormatAngleDecimals(0.0, ANGLE_LONGITUDE | ANGLE_DEGREES, 1), "000\xB0.0W");
  // Zenith distances: shown as 90 degrees minus the elevation, read back the same way.
  CSettings::WriteInt("Angle Format", "Vertical Angle Origin", 1);
  // 90 - 30 = 60. A zenith distance has three digits and no plus sign, unlike the elevation +30 in
  // the formatter's table.
  EXPECT_EQ(FormatAngleDecimals(Dms(30), ANGLE_VERTICAL | ANGLE_DEGREES, 2), "060\xB0.00");
  bool ok = false;
  // A zenith distance of 90 degrees is the horizon, elevation 0. A result of 0 is also what a
  // failed parse gives, so the flag has to be checked with it.
  EXPECT_NEAR(ParseAngle("90", ANGLE_VERTICAL, &ok), 0.0, 1e-12);
  EXPECT_TRUE(ok);
  EXPECT_NEAR(ParseAngle("60", ANGLE_VERTICAL), Dms(30), 1e-12);
  // The text's unit is converted before it is taken from the right angle: 150g are 135 degrees, so
  // the elevation is 90 - 135 = -45 degrees.
  EXPECT_NEAR(ParseAngle("150g", ANGLE_VERTICAL), 1.5707963267948966 - 150 * kRadiansPerGradian, 1e-12);
  // The origin changes the template too: up to 179 degrees without a sign, where an elevation
  // would have +89.
  EXPECT_EQ(BuildAngleTemplate(ANGLE_VERTICAL | ANGLE_DEGREES, 2), "179\xB0.99");
  // Preferences lose their low bits.
  CSettings::WriteInt("Angle Format", "Angle Preference", ANGLE_DMS | 7);
  // 7 sets the three lowest bits, where the kind of angle has its place in a flag word; left in,
  // they would mix with the kind a caller adds.
  EXPECT_EQ(GetAnglePreference(), ANGLE_DMS);
  EXPECT_EQ(FormatAngle(Dms(1, 30), ANGLE_BEARING | ANGLE_PREFERENCE), "001\xB0 30' 00\".0000");
}

// Fields that are zero are left out from the right only. 51 30 00 becomes 51 30, but in 51 00 12
// the minutes stay, since without them the 12 would be read as minutes. Decimals lose their
// trailing zeros as well, and flags of 0 are shown like a longitude.
TEST_F(AngleTest, ShortForms) {
  struct Case {
    double radians;
    int flags;
    const char* text;
  } cases[] = {
      {Dms(51, 30), ANGLE_LATITUDE, "51\xB0 30'N"},
      {Dms(51), ANGLE_LATITUDE, "51\xB0N"},
      {Dms(51, 0, 12), ANGLE_LATITUDE, "51\xB0 00' 12\"N"},
      {-Dms(51, 30, 12.34), ANGLE_LATITUDE, "51\xB0 30' 12\".34S"},
      {-Dms(1), ANGLE_LONGITUDE, "001\xB0W"},
      {Dms(1, 0, 0.5), 0, "001\xB0 00' 00\".5E"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatAngleShort(c.radians, c.flags), c.text) << c.text;
}

// A minus sign or a letter S or W makes the angle negative, and the kind decides which letters
// count. Commas are decimal points unless the text has a real point: "51,5" is 51.5 degrees, while
// "51.5,30" is 51.5 degrees and 30 minutes, 52 in all. Limits apply to the angle and not to the
// number typed, so 100g is a valid latitude and 101g, 90.9 degrees, is not.
TEST_F(AngleTest, ParserTable) {
  const double lat = Dms(51, 30, 15.5);
  // Rows that are not valid expect 0 radians, the value returned on failure.
  struct Case {
    const char* text;
    int flags;
    bool valid;
    double radians;
  } cases[] = {
      {"51 30 15.5 N", ANGLE_LATITUDE, true, lat},
      {"51 30 15.5N", ANGLE_LATITUDE, true, lat},
      {"51 30 15.5 s", ANGLE_LATITUDE, true, -lat},
      {"-51 30 15.5", ANGLE_LATITUDE, true, -lat},
      {"51.504305", ANGLE_LATITUDE, true, Dms(51.504305)},
      {"51,5", ANGLE_LATITUDE, true, Dms(51.5)},
      {"51,30,15", ANGLE_LATITUDE, true, Dms(51.3)},  // every comma a decimal point
      {"51.5,30", ANGLE_LATITUDE, true, Dms(51.5, 30)},
      {"89 60 00", ANGLE_LATITUDE, true, Dms(89)},     // 60 minutes drop minutes and seconds
      {"10 20 60", ANGLE_LATITUDE, true, Dms(10, 20)},
      {"-12 30 N", ANGLE_LATITUDE, true, -Dms(12.5)},  // after a minus no letter is read
      {"+12 30", ANGLE_SIGNED, true, Dms(12.5)},
      {"100g", ANGLE_LATITUDE, true, 1.5707963267948966},
      {"12 30 W", ANGLE_LONGITUDE, true, -Dms(12.5)},
      {"12 30 W", ANGLE_LATITUDE, true, Dms(12.5)},    // not a latitude's letter
      {"12 30 S", 0, true, -Dms(12.5)},
      {"051\xB0 30'.205760S", ANGLE_LATITUDE, true, -Dms(51, 30.20576)},
      {"045\xB0.50000000", ANGLE_BEARING, true, Dms(45.5)},
      {"359 59 59", ANGLE_BEARING, true, Dms(359, 59, 59)},
      {"90 00 01", ANGLE_LATITUDE, false, 0},   // the total is over the limit
      {"91 00 00", ANGLE_LATITUDE, false, 0},
      {"181", ANGLE_LONGITUDE, false, 0},
      {"361", ANGLE_BEARING, false, 0},
      {"101g", ANGLE_LATITUDE, false, 0},
      {"201g", ANGLE_LONGITUDE, false, 0},
      {"", ANGLE_LATITUDE, false, 0},
      {"N", ANGLE_LATITUDE, false, 0},
      {"abc", ANGLE_BEARING, false, 0},
  };
  for (const Case& c : cases) {
    // Starting from the opposite of the expected answer shows that the parser writes the flag on
    // success and on failure alike.
    bool ok = !c.valid;
    EXPECT_NEAR(ParseAngle(c.text, c.flags, &ok), c.radians, 1e-11) << c.text;
    EXPECT_EQ(ok, c.valid) << c.text;
  }
  // An invalid text leaves a CAngle as it was.
  CAngle a(0.5, ANGLE_LATITUDE);
  // 95 is over a latitude's 90 degrees. The comparison after it is exact because no calculation
  // may have touched the stored 0.5.
  EXPECT_FALSE(a.Parse("95 00 00"));
  EXPECT_EQ(a.Radians(), 0.5);
  EXPECT_TRUE(a.Parse("45 30 S"));
  // The letter alone gives the sign: 45 30 S is -(45 + 30 / 60) = -45.5.
  EXPECT_NEAR(a.Degrees(), -45.5, 1e-9);
  EXPECT_NEAR(a.Sine(), std::sin(a.Radians()), 1e-15);
}

// A template holds the highest digits that each field can show, so a latitude ends at 89 59
// 59.9999 and not at 90. The mask is the limit without its closing zeros: 90 gives "9", 180 gives
// "18", 360 gives "36" and 400 gradians give "4". Signed decimal degrees have neither template nor
// mask.
TEST_F(AngleTest, TemplatesAndMasks) {
  struct Case {
    int flags;
    int decimals;
    const char* text;
    const char* mask;
  } cases[] = {
      {ANGLE_LATITUDE | ANGLE_DMS, 4, "89\xB0 59' 59\".9999N", "9"},
      {ANGLE_SIGNED | ANGLE_DEGREES, 8, "+179\xB0.99999999", "18"},
      {ANGLE_BEARING | ANGLE_DM, 6, "359\xB0 59'.999999", "36"},
      {ANGLE_BEARING | ANGLE_DEGREES, 0, "359\xB0", "36"},
      {ANGLE_LONGITUDE | ANGLE_DMS, 0, "179\xB0 59' 59\"E", "18"},
      {ANGLE_LATITUDE | ANGLE_GRADIANS, 8, "099g.99999999N", "1"},
      {ANGLE_LONGITUDE | ANGLE_GRADIANS, 2, "199g.99E", "2"},
      {ANGLE_BEARING | ANGLE_GRADIANS, 1, "399g.9", "4"},
      {ANGLE_VERTICAL | ANGLE_DM, 2, "+89\xB0 59'.99", "9"},
      {ANGLE_SIGNED | ANGLE_SIGNED_DEGREES, 8, "", ""},
  };
  for (const Case& c : cases) {
    // The mark shows whether the mask was written: for signed decimal degrees it has to be
    // emptied, not left alone.
    std::string mask = "?";
    EXPECT_EQ(BuildAngleTemplate(c.flags, c.decimals, &mask), c.text) << c.text;
    EXPECT_EQ(mask, c.mask) << c.text;
    // The length counts bytes, and the degree mark is one of them. It has to agree with the
    // template even where that is empty.
    EXPECT_EQ(GetAngleTemplateLength(c.flags, c.decimals), static_cast<int>(std::string(c.text).size()));
  }
  // A template is as wide as the widest text of its format.
  CAngle bearing(Dms(359, 59, 59.9999), ANGLE_BEARING);
  // The angle has four decimals in its seconds, so the text isn't rounded up to 360 degrees. Text
  // and template both come to 17 characters.
  bearing.SetDecimals(4);
  EXPECT_EQ(bearing.Format(ANGLE_DMS).size(), static_cast<size_t>(bearing.GetTextLength(ANGLE_DMS)));
  // A null pointer is allowed for a caller that doesn't want the mask.
  EXPECT_EQ(bearing.GetTemplate(nullptr, ANGLE_DMS), "359\xB0 59' 59\".9999");
  // Any number of decimals: no fixed buffer.
  EXPECT_EQ(BuildAngleTemplate(ANGLE_BEARING | ANGLE_DEGREES, 20).size(), 3u + 1 + 1 + 20);
}

// The first two functions change the text in place. A mark behind the decimals moves in front of
// the point, and a text without a mark stays as it is.
TEST_F(AngleTest, MarksAndLetters) {
  std::string t = "12.5\xB0";
  MoveAngleMark(t);
  EXPECT_EQ(t, "12\xB0.5");
  t = "12.5 N";
  MoveAngleMark(t);
  EXPECT_EQ(t, "12.5 N");
  t = "1\xB0 2' 3\"";
  // The result tells which marks were found: 1 for degree marks, 2 for gradians, 0 for none. The
  // blanks between the fields stay, because the numbers are told apart by them.
  EXPECT_EQ(StripAngleMarks(t), 1);
  EXPECT_EQ(t, "1 2 3");
  t = "50g";
  EXPECT_EQ(StripAngleMarks(t), 2);
  t = "50";
  EXPECT_EQ(StripAngleMarks(t), 0);
  // Small letters are accepted and returned as capitals; a letter that names no hemisphere gives
  // 0.
  EXPECT_EQ(HemisphereLetter('w'), 'W');
  EXPECT_EQ(HemisphereLetter('x'), 0);
}

// Whatever the formatter writes, the parser reads back within the printed precision.
TEST_F(AngleTest, ParseOfFormatRoundTrips) {
  // A fixed seed repeats the same angles on every run with the same library, so a failure can be
  // reproduced.
  std::mt19937 random(20261216);
  // The limits stay a tenth of a degree inside the range of each kind. Bearings are drawn from 0
  // upwards, as they have no negative form.
  struct Kind {
    int flags;
    double limit;  // degrees
    bool negative;
  } kinds[] = {
      {ANGLE_SIGNED, 179.9, true}, {ANGLE_BEARING, 359.9, false}, {ANGLE_VERTICAL, 89.9, true},
      {ANGLE_LATITUDE, 89.9, true}, {ANGLE_LONGITUDE, 179.9, true},
  };
  // The last column turns a rounding error in the last printed field into degrees: a second is 1 /
  // 3600 of a degree and a gradian is 0.9.
  struct Format {
    int flags;
    int maxDecimals;
    double unitDegrees;  // degrees in one unit of the last field
  } formats[] = {
      {ANGLE_DMS, 4, 1 / 3600.0}, {ANGLE_DM, 6, 1 / 60.0}, {ANGLE_DEGREES, 8, 1.0},
      {ANGLE_SIGNED_DEGREES, 8, 1.0}, {ANGLE_GRADIANS, 8, 0.9},
  };
  // Five kinds and five formats make 25 pairs, so 4000 rounds give each pair about 160 angles.
  for (int i = 0; i < 4000; ++i) {
    const Kind& k = kinds[random() % 5];
    const Format& f = formats[random() % 5];
    // The remainder by maxDecimals + 1 includes both ends, from 0 to maxDecimals.
    const int decimals = static_cast<int>(random() % static_cast<unsigned>(f.maxDecimals + 1));
    std::uniform_real_distribution<double> degrees(k.negative ? -k.limit : 0.0, k.limit);
    const double radians = degrees(random) / kDegreesPerRadian;
    const int flags = k.flags | f.flags;
    const std::string text = FormatAngleDecimals(radians, flags, decimals);
    bool ok = false;
    const double back = ParseAngle(text, flags, &ok);
    ASSERT_TRUE(ok) << text;
    // Rounding may move the angle by half a unit of the last printed decimal. For seconds with 2
    // decimals that is 0.005 / 3600 degrees, about 2.4e-8 radians. The small terms allow for
    // floating-point error, and the constant one still leaves room when the angle is close to
    // zero.
    const double tolerance = 0.5 * std::pow(10.0, -decimals) * f.unitDegrees / kDegreesPerRadian * (1 + 1e-9) +
                             1e-12 * std::fabs(radians) + 1e-15;
    ASSERT_NEAR(back, radians, tolerance) << text << " flags " << flags << " decimals " << decimals;
  }
}

}  // namespace
