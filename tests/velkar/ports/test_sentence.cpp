// Checksums, the field split and the number rules shared by every handler.
#include "ports_fixture.h"

namespace {

// Feeds tables of text to the Sentence functions and compares the results, with no port and no
// fixture. The tests follow the way a line is used: first whether its checksum lets it pass, then
// how it is cut into pieces, then how a piece becomes a number. No state is shared between them,
// so a new case is one more row in a table.
TEST(SentenceChecksum, TestsEveryChecksumCarriedAndFollowsTheSettingWithoutOne) {
  // "$GPGLL,4916.45,N,12311.12,W,225444,A" has the checksum 31; one with 6A below.
  const std::string good = "$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n";
  // In hexadecimal: 47 ^ 50 = 17, ^ 54 = 43, ^ 58 = 1B, ^ 54 = 4F, ^ 2C = 63, ^ 41 = 22, ^ 48 =
  // 6A.
  const std::string body = "GPTXT,AH";  // XOR 0x6A
  ASSERT_EQ(Comm::NMEAChecksum(body), "*6A");
  struct Case {
    std::string sentence;
    bool setting;
    bool passes;
  };
  const std::vector<Case> cases = {
      {good, true, true},
      {good, false, true},
      {"$" + body + "*6A\r\n", true, true},
      {"$" + body + "*6a\r\n", true, true},   // either case of hexadecimal digit
      {"$" + body + "*6B\r\n", false, false},  // a wrong checksum fails whatever the setting
      {"$" + body + "*6B\r\n", true, false},
      {"$" + body + "*6\r\n", true, false},    // one digit
      {"$" + body + "*", false, false},
      {"$" + body + "*G0", false, false},
      {"$" + body + "\r\n", true, false},     // no "*": the setting decides
      {"$" + body + "\r\n", false, true},
      {"!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4A", true, true},
      {"*00", false, true},  // a "*" in first place is no checksum mark
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sentence::PassesChecksum(c.sentence, c.setting), c.passes) << c.sentence << " setting " << c.setting;
  }
  EXPECT_FALSE(Sentence::IsNMEAChecksumValid("*00"));
  // With "$" in front the body is empty, its XOR is 0 and the digits 00 match.
  EXPECT_TRUE(Sentence::IsNMEAChecksumValid("$*00"));
}

// A piece counts once a comma, "*", CR or LF ends it, so the unterminated 225444 is dropped and
// the count is 5. Without a comma the count is 0.
TEST(SentenceSplit, CountsChecksumDigitsAndTheEmptyPieceBetweenCrAndLf) {
  struct Case {
    std::string sentence;
    int count;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n", 9,
       {"$GPGLL", "4916.45", "N", "12311.12", "W", "225444", "A", "31", ""}},
      {"$GPGLL,4916.45,N,12311.12,W,225444,A\r\n", 8,
       {"$GPGLL", "4916.45", "N", "12311.12", "W", "225444", "A", ""}},
      {"$GPGLL,4916.45,N,12311.12,W,225444*2C\r\n", 8,
       {"$GPGLL", "4916.45", "N", "12311.12", "W", "225444", "2C", ""}},
      {"$GPGLL,4916.45,N,12311.12,W,225444\r\n", 7, {"$GPGLL", "4916.45", "N", "12311.12", "W", "225444", ""}},
      {"$GPGLL,4916.45,N,12311.12,W,225444", 5, {"$GPGLL", "4916.45", "N", "12311.12", "W"}},
      {"$GPGLL*00\r\n", 0, {}},
      {"$X,,\n", 3, {"$X", "", ""}},
  };
  for (const auto& c : cases) {
    // The second argument is the highest index wanted, not a number of pieces: the 2 further down
    // gives a count of 3.
    Sentence::Pieces p = Sentence::Split(c.sentence, 8);
    EXPECT_EQ(p.count, c.count) << c.sentence;
    for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(p[static_cast<int>(i)], c.pieces[i]) << c.sentence << " piece " << i;
    // Reading one past the last piece is allowed and gives an empty text.
    EXPECT_EQ(p[c.count], "");
  }
  // Only the pieces asked for are kept.
  EXPECT_EQ(Sentence::Split("$A,1,2,3,4,5\r\n", 2).count, 3);
  // Nine pieces less the address, the checksum digits and the empty last one.
  EXPECT_EQ(Sentence::DataFieldCount("$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n"), 6);
}

// IsNumeric judges the whole field, while Value takes the leading number or 0: "12A" is not
// numeric, yet its value is 12.
TEST(SentenceNumbers, NumericValueAndWholeNumbers) {
  struct Case {
    std::string field;
    bool numeric;
    double value;
  };
  const std::vector<Case> cases = {
      {"12.5", true, 12.5},   {" -3 ", true, -3},     {"+4", true, 4},     {".5", true, 0.5},
      {"1e3", true, 1000},    {"", false, 0},         {"A", false, 0},     {"12A", false, 12},
      {"inf", false, 0},      {"nan", false, 0},      {"&H10", false, 0},  {"1 2", false, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sentence::IsNumeric(c.field), c.numeric) << c.field;
    EXPECT_DOUBLE_EQ(Sentence::Value(c.field), c.value) << c.field;
  }
  // Halves go to the even neighbour.
  EXPECT_EQ(Sentence::Whole(2.5), 2);
  EXPECT_EQ(Sentence::Whole(3.5), 4);
  EXPECT_EQ(Sentence::Whole(-2.5), -2);
  EXPECT_EQ(Sentence::Whole(32767.4), 32767);
  // Rounding comes before the 16-bit limit: 32767.5 would become 32768.
  EXPECT_THROW(Sentence::Whole(32767.5), Sentence::HandlerFailure);
  EXPECT_THROW(Sentence::StrictWhole(""), Sentence::HandlerFailure);
  // The age runs across midnight: 1 - 86399 + 86400 = 2.
  EXPECT_EQ(Sentence::AgeOf(86399, 1.0), 2);
  EXPECT_EQ(Sentence::AgeOf(100, 110.4), 10);
}

}  // namespace
