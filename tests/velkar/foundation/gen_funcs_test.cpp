/*
 * Pins down the general helpers by tables of input and expected result: position and date texts,
 * bearings, chart numbers and their paths, point-in-polygon and the confirmation questions.
 * Helpers that prompt are checked through the fixture's prompter, which records the text, title
 * and flags of a box and hands back queued answers. The tables hold the limits next to the
 * ordinary values, so a changed rule shows up in the row that depends on it.
 */
#include <QGuiApplication>
#include <cmath>

#include "foundation_env.h"
#include "velkar/foundation/gen_funcs.h"

using namespace GenFuncs;

namespace {

class FoundationGenFuncs : public FoundationEnv {
 protected:
  void SetUp() override {
    FoundationEnv::SetUp();
    // The edition must be set before a test runs, since the expected box titles are those of
    // edition 1.
    StartEdition(1);
  }
};

const char* const kFormatMessage =
    "Invalid Latitude and/or Longitude\r\n\r\nCorrect Format:\r\n\t51 28.57 N\r\n\t2 36.6 W\r\n"
    "\r\ni.e Degrees space minutes space N, S, E, or W.";

TEST_F(FoundationGenFuncs, ParseLatLongAccepts) {
  // Results are in seconds of arc, south and west negative: 51 28.57 N is 51 * 3600 + 28.57 * 60 =
  // 185314.2. The literals are split after \xB0 because a hex escape would otherwise take the
  // digits that follow as part of itself. Sixty minutes are accepted as long as the sum stays
  // within 90 or 180 degrees, as in 89 60 N.
  const struct {
    const char* lat;
    const char* lon;
    double latSeconds, lonSeconds;
  } cases[] = {
      {"51 28.57 N", "2 36.6 W", 185314.2, -9396.0},
      {"51\xB0" "28.570\xB4N", "2\xB0" "36.600\xB4W", 185314.2, -9396.0},
      {"51\xB0" "28.570\xB4N *", "2\xB0" "36.600\xB4W *", 185314.2, -9396.0},
      {"51 28,57 n", "2 36,6 e", 185314.2, 9396.0},
      {"  0 0 s  ", "0 0 w", 0.0, 0.0},
      {"89 60 N", "179 60 E", 324000.0, 648000.0},
      {"90 0 S", "180 0 W", -324000.0, -648000.0},
      {"45 30 N", "10'15 E", 163800.0, 36900.0},
  };
  for (const auto& c : cases) {
    // ParseLatLong replaces both texts with the seconds, so it needs writable copies, and the
    // table's texts stay available for the failure messages.
    std::string lat = c.lat, lon = c.lon;
    ASSERT_TRUE(ParseLatLong(lat, lon)) << c.lat << " / " << c.lon;
    EXPECT_NEAR(std::stod(lat), c.latSeconds, 0.01) << lat;
    EXPECT_NEAR(std::stod(lon), c.lonSeconds, 0.01) << lon;
  }
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(FoundationGenFuncs, ParseLatLongRejects) {
  // A row has at least one bad field. The limit applies to the sum: 90 60 N would be 91 degrees
  // and is refused although 90 alone is allowed. A missing or doubled space, a sign in place of a
  // letter, and a latitude letter on a longitude fail too.
  const struct {
    const char* lat;
    const char* lon;
  } cases[] = {
      {"51 28.57N", "2 36.6 W"},   {"51  28.57 N", "2 36.6 W"}, {"91 00 N", "2 36.6 W"},
      {"51 61 N", "2 36.6 W"},     {"90 60 N", "2 36.6 W"},     {"90 60.1 N", "2 36.6 W"},
      {"51 28.57 N", "180 60 E"},  {"51 28.57 N", "181 0 E"},   {"51 28.57 X", "2 36.6 W"},
      {"51 28.57 N", "2 36.6 N"},  {"-5 10 N", "2 36.6 W"},     {"5 -10 N", "2 36.6 W"},
      {"abc 10 N", "2 36.6 W"},    {"", ""},                    {"N", "W"},
      {"99999999999 0 N", "0 0 E"},
      // Numbers beyond the range of a double are format errors, not overflows.
      {"1E999 0 N", "2 36.6 W"},   {"51 28.57 N", "2 1D400 W"},
  };
  for (const auto& c : cases) {
    // Cleared for every row, so the count of 1 below also proves that two bad fields, as in the
    // empty pair, give a single box.
    Prompter().Clear();
    std::string lat = c.lat, lon = c.lon;
    EXPECT_FALSE(ParseLatLong(lat, lon)) << c.lat << " / " << c.lon;
    ASSERT_EQ(Prompter().Records().size(), 1u);
    EXPECT_EQ(Prompter().Last().text, kFormatMessage);
    EXPECT_EQ(Prompter().Last().title, "Quorvel (Skipper Service)");
    EXPECT_EQ(Prompter().Last().flags, Platform::Mb::OKOnly | Platform::Mb::Exclamation);
  }
}

TEST_F(FoundationGenFuncs, ParseLatLongWritesFifteenDigitsWithAPoint) {
  std::string lat = "51 28.57 N", lon = "2 36.6 W";
  ASSERT_TRUE(ParseLatLong(lat, lon));
  // The digits are those of 28.57 * 60 held in single precision, 1714.199951171875, added to
  // 183600 and written with 15 significant digits. Arithmetic wholly in double precision would
  // give 185314.2 and break this check.
  EXPECT_EQ(lat, "185314.199951172");
  EXPECT_EQ(lon, "-9396");
}

TEST_F(FoundationGenFuncs, CatalogueFields) {
  // The fields have fixed columns: a sign, two degree digits for latitude or three for longitude,
  // two minute digits and three for thousandths of a minute. So -5130500 is -(51 * 3600 + 30.500 *
  // 60) = -185430. A blank sign counts as plus, and unreadable degrees count as 0 while the
  // minutes are still used.
  const struct {
    const char* lat;
    const char* lon;
    double latSeconds, lonSeconds;
  } cases[] = {
      {"-5130500", "+00145250", -185430.0, 6315.0},
      {" 5000000", "-17959999", 180000.0, -(179 * 3600.0 + 59.999 * 60)},
      {"", "", 0.0, 0.0},
      {"-xx30500", "+abc45250", -1830.0, 2715.0},
  };
  for (const auto& c : cases) {
    const GeoPosition p = ParseCatalogueLatLong(c.lat, c.lon);
    EXPECT_NEAR(p.lat, c.latSeconds, 1e-6) << c.lat;
    EXPECT_NEAR(p.lon, c.lonSeconds, 1e-6) << c.lon;
  }
}

TEST_F(FoundationGenFuncs, DateText) {
  EXPECT_EQ(ParseDateText(""), 0.0);
  EXPECT_EQ(ParseDateText("18991230"), 0.0);
  EXPECT_EQ(ParseDateText("19000101"), 2.0);
  EXPECT_EQ(ParseDateText("20240229"), QDate(1899, 12, 30).daysTo(QDate(2024, 2, 29)));
  EXPECT_EQ(ParseDateText("20261216"), QDate(1899, 12, 30).daysTo(QDate(2026, 12, 16)));
  // Impossible months and days are refused, not rolled into another date.
  for (const char* bad : {"20231301", "20230229", "20230431", "20230100", "20230001", "abcdefgh",
                          "2023", "99999999"}) {
    EXPECT_FALSE(TryParseDateText(bad).has_value()) << bad;
    // A refused text gives 0, the same value as 18991230, so a caller that must tell them apart
    // needs TryParseDateText.
    EXPECT_EQ(ParseDateText(bad), 0.0) << bad;
  }
}

TEST_F(FoundationGenFuncs, BearingsAndAngles) {
  // The angle is 90 minus the bearing, brought into 0 to 360: bearing 100 gives -10, which becomes
  // 350.
  const double pairs[][2] = {{0, 90},    {90, 0},     {180, 270},  {270, 180}, {45, 45},
                             {135, 315}, {225, 225}, {315, 135},  {10, 80},   {100, 350},
                             {359, 91},  {360, 90},  {1.5, 88.5}, {-45, 135}};
  for (const auto& p : pairs) {
    EXPECT_NEAR(BearingToAngle(p[0]), p[1], 1e-9) << p[0];
    // The way back yields a bearing from 0 up to but not including 360, so 360 returns as 0 and
    // -45 as 315.
    EXPECT_NEAR(AngleToBearing(p[1]), std::fmod(p[0] + 360.0, 360.0), 1e-9) << p[1];
  }
  EXPECT_EQ(BearingToAngle(0), 90.0);
  EXPECT_EQ(BearingToAngle(90), 0.0);
}

TEST_F(FoundationGenFuncs, SortChartNumbers) {
  // Digits compare by value and then by suffix, so 2 comes before 10 and 2A before 2B; plain text
  // order would put 10 first. Numbers that begin with a letter follow the others.
  std::vector<std::string> list = {"10", "9", "A1", "2B", "2A", "2"};
  SortChartNumbers(list);
  EXPECT_EQ(list, (std::vector<std::string>{"2", "2A", "2B", "9", "10", "A1"}));
  // With a leading letter the digits still count by value, so L99 precedes L1234. 0999 sorts as
  // 999, and the duplicate 1234A is kept.
  list = {"L1234", "1234A", "1234", "123", "L99", "0999", "1234A"};
  SortChartNumbers(list);
  EXPECT_EQ(list, (std::vector<std::string>{"123", "0999", "1234", "1234A", "1234A", "L99", "L1234"}));
  // Element 0 of a 1-based list is left alone.
  list = {"zz", "10", "9"};
  SortChartNumbers(list, 1);
  EXPECT_EQ(list, (std::vector<std::string>{"zz", "9", "10"}));
  std::vector<std::string> empty;
  SortChartNumbers(empty);
  EXPECT_TRUE(empty.empty());
}

TEST_F(FoundationGenFuncs, ChartHeaderPaths) {
  // The middle folder is the number without its hundreds remainder, in three digits: 4000 gives
  // 040, 12345 gives 123 and 5 gives 000. A leading letter or a suffix stays out of it but remains
  // in the folder and file names. Trailing blanks are dropped, whereas a leading blank is refused.
  const struct {
    const char* number;
    const char* path;
  } cases[] = {
      {"4000", "raschts\\040\\4000\\4000.HDR"},
      {"4000    ", "raschts\\040\\4000\\4000.HDR"},
      {"1234A", "raschts\\012\\1234A\\1234A.HDR"},
      {"12345", "raschts\\123\\12345\\12345.HDR"},
      {"L1234", "raschts\\012\\L1234\\L1234.HDR"},
      {"5", "raschts\\000\\5\\5.HDR"},
      {"", ""},
      // Anything but letters and digits never becomes part of a path.
      {"..\\..\\x", ""},
      {"12/34", ""},
      {"4000.HDR", ""},
      {" 4000", ""},
      {"123456789", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetChartHeaderPath(c.number), c.path) << c.number;
}

TEST_F(FoundationGenFuncs, ChartNumberFromPath) {
  // The result is padded with blanks to eight characters, a form that GetChartHeaderPath accepts.
  // Both kinds of slash separate folders.
  EXPECT_EQ(GetChartNumberFromPath("C:\\charts\\raschts\\040\\4000\\4000.HDR"), "4000    ");
  EXPECT_EQ(GetChartNumberFromPath("/srv/charts/raschts/012/1234A/1234A.HDR"), "1234A   ");
  EXPECT_EQ(GetChartNumberFromPath("x\\L1234"), "L1234   ");
  EXPECT_EQ(GetChartNumberFromPath("x\\1234567890.HDR"), "");
  EXPECT_EQ(GetChartNumberFromPath("x\\a b.HDR"), "");
  EXPECT_TRUE(Prompter().Records().empty());
  // Only a path without a separator brings up the box; the unusable names above return an empty
  // text silently.
  EXPECT_EQ(GetChartNumberFromPath("4000.HDR"), "");
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "Unable to re-create chart number");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::OKOnly | Platform::Mb::Exclamation);
}

// Pairs are longitude first, matching the x, y order of the calls below, and the first vertex is
// not repeated at the end.
std::vector<PolygonVertex> Polygon(std::initializer_list<std::pair<double, double>> lonLat) {
  std::vector<PolygonVertex> v;
  for (auto [lon, lat] : lonLat) v.push_back({{lon, lat}, {}});
  return v;
}

TEST_F(FoundationGenFuncs, PointInPolygonCases) {
  const auto diamond = Polygon({{50, 0}, {100, 50}, {50, 100}, {0, 50}});
  const auto square = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  // A vertex on the point's latitude east of the point, whose neighbours'
  // chord crosses that latitude west of it.
  const auto kite = Polygon({{0, 0}, {100, 50}, {0, 100}, {-10, 50}});
  // Points at y = 50 lie level with vertices of the diamond and the kite, where a crossing could
  // be counted twice or missed. At y = 20 the kite's eastern edge is at x = 40, so 20 is inside
  // and 60 outside; y = 80 mirrors this.
  const struct {
    const std::vector<PolygonVertex>* poly;
    double x, y;
    bool inside;
  } cases[] = {
      {&diamond, 50, 50, true},  {&diamond, 50, 10, true},   {&diamond, 90, 90, false},
      {&square, 50, 50, true},   {&square, 150, 50, false},  {&square, -50, 50, false},
      {&kite, 60, 50, true},     {&kite, 5, 50, true},       {&kite, 120, 50, false},
      {&kite, -20, 50, false},   {&kite, 20, 20, true},      {&kite, 20, 80, true},
      {&kite, 60, 20, false},     {&kite, 60, 80, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PointInPolygon(1, c.x, c.y, *c.poly), c.inside) << c.x << "," << c.y;
  EXPECT_FALSE(PointInPolygon(1, 0, 0, {}));
}

TEST_F(FoundationGenFuncs, ConfirmQuestions) {
  const char* moves[] = {"Do you wish to move this Vessel.", "Do you wish to move this Waypoint.",
                         "Do you wish to move this Boundary Mark."};
  for (int kind = 0; kind < 3; ++kind) {
    Prompter().QueueMsgBox(Platform::Mb::Yes);
    // Yes gives 0 and No gives 1, so the result must not be read as a true-for-yes flag.
    EXPECT_EQ(ConfirmMove(kind), 0);
    EXPECT_EQ(Prompter().Last().text, moves[kind]);
    EXPECT_EQ(Prompter().Last().flags, Platform::Mb::YesNo | Platform::Mb::Question);
    Prompter().QueueMsgBox(Platform::Mb::No);
    EXPECT_EQ(ConfirmMove(kind), 1);
  }
  const char* deletions[] = {"Confirm deletion.", "Confirm deletion of waypoint.",
                             "Confirm deletion of route."};
  for (int kind = 0; kind < 3; ++kind) {
    Prompter().QueueMsgBox(Platform::Mb::Cancel);
    // Unlike ConfirmMove, this returns the pressed button itself, so callers compare with OK or
    // Cancel.
    EXPECT_EQ(ConfirmDeletion(kind), Platform::Mb::Cancel);
    EXPECT_EQ(Prompter().Last().text, deletions[kind]);
    EXPECT_EQ(Prompter().Last().flags, Platform::Mb::OKCancel | Platform::Mb::Question);
    EXPECT_EQ(Prompter().Last().title, "Quorvel (Skipper Service)");
  }
  Prompter().QueueMsgBox(Platform::Mb::OK);
  EXPECT_EQ(ConfirmDeletion(1), Platform::Mb::OK);
}

}  // namespace
