// The chart header file: fields by column, the header line length from the
// file's own line end, and the files that must fail to read.
#include <gtest/gtest.h>

#include "chartdisplay_env.h"

namespace {

using HeaderTest = ChartDisplayEnv;

// The tile counts and line length are compared with what the kit reports having written, so the
// test does not repeat the kit's own arithmetic.
TEST_F(HeaderTest, KitHeaderReadsFieldByField) {
  ChartKit::ChartDescription c = ThreePlanChart();
  c.countryCode = "FR";
  c.fileIssueDate = "20261203";
  c.editionDate = "20250615";
  c.lowResDivisor = 2;
  c.lowResMultiplier = 7;
  c.transformXOffset = 12.5;
  c.transformYOffset = -3.25;
  c.transformDivisor = 4;
  c.specialWarnings = "Caution: depths in feet";
  ChartKit::WrittenChart w = Write(c);

  ChartHeaderRecord h;
  // These three fields are filled before the read to check that the reader fills in the record it
  // is given and does not start from a blank one.
  h.firstPlan = 1;
  h.outOfDate = true;
  h.notices = {"202600012"};
  ASSERT_TRUE(Chart::ReadHeaderFile(w.headerPath, h));
  EXPECT_EQ(h.code, "RAS");
  EXPECT_EQ(h.countryCode, "FR");
  // The number keeps its full width of eight characters, padded with blanks on the right, so a
  // comparison with plain "4000" would fail.
  EXPECT_EQ(h.chartNumber, "4000    ");
  EXPECT_EQ(h.issueDate, "20261203");
  EXPECT_EQ(h.editionDate, "20250615");
  EXPECT_EQ(h.planCount, 2);
  EXPECT_FLOAT_EQ(h.line1Real, 1.0F);
  EXPECT_EQ(h.title, ChartFields::Fixed(c.title, 100));
  EXPECT_EQ(h.lowResDivisor, 2);
  EXPECT_EQ(h.lowResMultiplier, 7);
  EXPECT_EQ(h.fullColumns, w.fullColumns);
  EXPECT_EQ(h.fullRows, w.fullRows);
  EXPECT_EQ(h.lowColumns, w.lowColumns);
  EXPECT_EQ(h.lowRows, w.lowRows);
  EXPECT_FLOAT_EQ(h.transformX, 12.5F);
  EXPECT_FLOAT_EQ(h.transformY, -3.25F);
  EXPECT_FLOAT_EQ(h.transformDivisor, 4.0F);
  EXPECT_EQ(h.specialWarnings, "Caution: depths in feet");
  EXPECT_EQ(h.headerLineLength, w.headerLineLength);
  // The plans are numbered from 0 to planCount, so a count of 2 needs three entries. Their titles
  // are still empty after the header alone is read.
  ASSERT_EQ(h.plans.size(), 3u);
  EXPECT_TRUE(h.plans[1].title.empty());
  // What the opening put there stays.
  EXPECT_EQ(h.firstPlan, 1);
  EXPECT_TRUE(h.outOfDate);
  EXPECT_EQ(h.notices.size(), 1u);
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(HeaderTest, HeaderLineLengthFollowsTheFilesLineEnd) {
  ChartKit::ChartDescription c = ThreePlanChart();
  // With CR and LF the length would be 38 + 2 = 40; with LF alone it is 38 + 1 = 39. A fixed 40
  // would put later reads one byte off.
  c.lfOnly = true;
  ChartKit::WrittenChart w = Write(c);
  ChartHeaderRecord h;
  ASSERT_TRUE(Chart::ReadHeaderFile(w.headerPath, h));
  // 38 characters and LF: the engine skips exactly that much in the other files.
  EXPECT_EQ(h.headerLineLength, 39);
  EXPECT_EQ(h.fullColumns, w.fullColumns);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct BadHeader {
  const char* name;
  std::string text;
};

class HeaderFailureTest : public ChartDisplayEnv,
                          public ::testing::WithParamInterface<BadHeader> {};

// A good first line of 38 characters: code 3, country 2, chart number 8, two dates of 8, plan
// count 2, a real number 5 and two blanks.
const std::string kLine1 = "RASGB4000    2026120320260101 1 1.00  ";
// Counted from 0, the low resolution divisor lies in columns 118 to 120 and the multiplier in 121
// to 124. The cases below cut the line at these places.
const std::string kLine2 = std::string(9, ' ') + std::string(100, 'T') + std::string(9, ' ') +
                           "  1   4  5  3 2 1 0.00 0.00 0.00";

TEST_P(HeaderFailureTest, FailsWithTheErrorReport) {
  const auto path = WriteFile("charts/4000.HDR", GetParam().text);
  ChartHeaderRecord h;
  h.title = "kept";
  EXPECT_FALSE(Chart::ReadHeaderFile(path.string(), h));
  EXPECT_TRUE(ReportedUnder("ReadHeaderFile"));
  EXPECT_EQ(Prompter().Last().title, Globals::S().ProgramTitle);
}

// Each case spoils one thing in an otherwise good file. Replaced fields keep their width ("9E99"
// for "   4", "-1" for " 1"), so the columns behind them stay in place and the failure comes from
// the intended field. A blank divisor is refused like a zero one.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderFailureTest,
    ::testing::Values(
        BadHeader{"EmptyLine3", kLine1 + "\r\n" + kLine2 + "\r\n\r\nEND\r\n"},
        BadHeader{"ThreeLines", kLine1 + "\r\n" + kLine2 + "\r\nW \r\n"},
        BadHeader{"MultiplierOverflow",
                  kLine1 + "\r\n" + kLine2.substr(0, 121) + "9E99" + kLine2.substr(125) +
                      "\r\nW \r\nEND\r\n"},
        BadHeader{"BlankLowResDivisor", kLine1 + "\r\n" + kLine2.substr(0, 118) + "   " + kLine2.substr(121) +
                                            "\r\nW \r\nEND\r\n"},
        BadHeader{"ZeroLowResDivisor", kLine1 + "\r\n" + kLine2.substr(0, 118) + "  0" + kLine2.substr(121) +
                                           "\r\nW \r\nEND\r\n"},
        BadHeader{"NegativePlanCount",
                  "RASGB4000    2026120320260101-1 1.00  \r\n" + kLine2 + "\r\nW \r\nEND\r\n"},
        BadHeader{"EmptyFile", ""}),
    [](const ::testing::TestParamInfo<BadHeader>& c) { return std::string(c.param.name); });

TEST_F(HeaderTest, MissingFileFails) {
  ChartHeaderRecord h;
  EXPECT_FALSE(Chart::ReadHeaderFile((Home() / "none.HDR").string(), h));
  EXPECT_TRUE(ReportedUnder("ReadHeaderFile"));
}

TEST_F(HeaderTest, BlankNumericsReadAsZeroAndNumbersAreTrimmed) {
  // Blank plan count, blank tile counts and transform; a chart number with
  // blanks before and after; line 3 of one character.
  const std::string line1 =
      std::string("RAS") + "GB" + "  4000  " + "20261203" + "20260101" + "  " + " 1.00" + "  ";
  // The divisor and multiplier are filled in because a blank divisor is refused. The 25 blanks
  // bring the line to the 150 characters of a full one.
  const std::string line2 = std::string(118, ' ') + "  1   4" + std::string(25, ' ');
  const auto path = WriteFile("charts/4000.HDR", line1 + "\r\n" + line2 + "\r\nX\r\nEND");
  ChartHeaderRecord h;
  ASSERT_TRUE(Chart::ReadHeaderFile(path.string(), h));
  // The blanks in front are removed and the number is padded to eight characters again.
  EXPECT_EQ(h.chartNumber, "4000    ");
  EXPECT_EQ(h.planCount, 0);
  EXPECT_EQ(h.fullColumns, 0);
  EXPECT_EQ(h.lowRows, 0);
  EXPECT_FLOAT_EQ(h.transformDivisor, 0.0F);
  EXPECT_EQ(h.specialWarnings, "");
  EXPECT_EQ(h.headerLineLength, static_cast<int16_t>(line1.size() + 2));
  // Plan 0 exists even when the plan count is 0.
  EXPECT_EQ(h.plans.size(), 1u);
}

}  // namespace
