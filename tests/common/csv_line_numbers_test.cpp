// The comma-separated line reader's number fields: number texts, integers
// ("?" for none) and hex-coded doubles with their byte sum, field after
// field along one line.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

#include "common/file_paths.h"
#include "common/utilities.h"

namespace {

TEST(CsvLineNumbers, HexCodedDoubles) {
  const struct {
    const char* line;
    double value;
    const char* rest;
  } cases[] = {
      {"000000000000F03F2F,next", 1.0, "next"},  // the bytes of 1.0 and their sum
      {"000000000000F03F2E,next", DBL_MAX, "next"},
      {"000000000000F03F2,next", DBL_MAX, "next"},    // 17 digits
      {"000000000000F03F2F0,next", DBL_MAX, "next"},  // 19 digits
      {"  xy000000000000F03F2F", 1.0, ""},             // what stands before the digits is dropped
      {"000000000000f03f2f,next", DBL_MAX, "f03f2f,next"},  // lower case ends the run
      {"", DBL_MAX, ""},
  };
  for (const auto& c : cases) {
    CCsvLine line;
    line.SetLine(c.line);
    EXPECT_EQ(line.ReadHexDouble(), c.value) << c.line;
    EXPECT_EQ(line.Line(), c.rest) << c.line;
  }
  // Values written by the encoder come back, one field after another.
  const double values[] = {-0.0, 123456.789, -1, DBL_MIN, 6.02214076e23};
  std::string text;
  for (double v : values) text += HexEncodeWithSum(&v, sizeof v) + ",";
  CCsvLine line;
  line.SetLine(text);
  for (double v : values) EXPECT_EQ(line.ReadHexDouble(), v);
  EXPECT_FALSE(line.End());
  EXPECT_EQ(line.ReadHexDouble(), DBL_MAX);
  EXPECT_TRUE(line.End());
}

TEST(CsvLineNumbers, IntegersAndNumberTexts) {
  const struct {
    const char* line;
    int value;
    bool end;
  } ints[] = {
      {"12,x", 12, false}, {" -7 ,x", -7, false}, {"?,x", INT_MAX, false}, {"1?,x", INT_MAX, false},
      {"", INT_MAX, true}, {"   ", INT_MAX, true}, {"+3e2,x", 3, false},
  };
  for (const auto& c : ints) {
    CCsvLine line;
    line.SetLine(c.line);
    EXPECT_EQ(line.ReadInt(), c.value) << c.line;
    EXPECT_EQ(line.End(), c.end) << c.line;
  }
  CCsvLine line;
  line.SetLine("abc+1.5e3,word, 42,\"text, quoted\",9");
  EXPECT_EQ(line.ReadNumberText(), "+1.5e3");
  EXPECT_EQ(line.Line(), "word, 42,\"text, quoted\",9");
  EXPECT_EQ(line.ReadInt(), 42) << "the letters before the run are dropped, field and all";
  EXPECT_EQ(line.NextField(), "text, quoted");
  EXPECT_EQ(line.ReadInt(), 9);
  EXPECT_EQ(line.ReadNumberText(), "");
  EXPECT_TRUE(line.End());
}

}  // namespace
