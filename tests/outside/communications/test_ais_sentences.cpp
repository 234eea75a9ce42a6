// Sentences to message bodies: checks of the sentence, de-armouring with
// fill bits, and the reassembly of multi-sentence messages.
#include <gtest/gtest.h>

#include <vector>

#include "ais_test_support.h"
#include "outside/communications/ais/ais_report.h"
#include "outside/communications/ais/ais_sentence.h"

namespace {

using AisTest::Sentence;

struct LineCase {
  const char* what;
  std::string line;
  bool valid;
};

TEST(AisSentence, AcceptsWellFormedLinesAndRefusesMalformedOnes) {
  const std::vector<LineCase> cases = {
      {"checksum", AisTest::kType1, true},
      {"no checksum", "!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0", true},
      {"no checksum, line end", "!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0\r\n", true},
      {"receiver metadata after the checksum", AisTest::kType1 + ",s22610,d-105,T48.3,x1,1234", true},
      {"tag block", "\\s:2573345,c:1671620143*0B\\" + AisTest::kType1, true},
      {"own vessel", Sentence("AIVDO,1,1,,,15RTgt0PAso;90TKcjM8h6g208CQ,0"), true},
      {"base station talker", Sentence("BSVDM,1,1,,B,15RTgt0PAso;90TKcjM8h6g208CQ,0"), true},
      {"wrong checksum", "!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4B", false},
      {"half a checksum", "!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4", false},
      {"fill bits 6", Sentence("AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,6"), false},
      {"fill bits not a digit", Sentence("AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,x"), false},
      {"fill bits missing", Sentence("AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,"), false},
      {"character outside the armouring", Sentence("AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CX,0"), false},
      {"empty payload", Sentence("AIVDM,1,1,,A,,0"), false},
      {"no fragments", Sentence("AIVDM,0,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0"), false},
      {"fragment beyond the count", Sentence("AIVDM,2,3,1,A,15RTgt0PAso;90TKcjM8h6g208CQ,0"), false},
      {"sequence id of two digits", Sentence("AIVDM,2,1,12,A,15RTgt0PAso;90TKcjM8h6g208CQ,0"), false},
      {"field missing", Sentence("AIVDM,1,1,A,15RTgt0PAso;90TKcjM8h6g208CQ,0"), false},
      {"field too many", Sentence("AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0,0"), false},
      {"not a VDM", Sentence("AIVDX,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0"), false},
      {"a comment quoting a sentence", "# " + AisTest::kType1, false},
      {"an NMEA sentence", "$GPGLL,4916.45,N,12311.12,W,225444,A*31", false},
      {"nothing", "", false},
  };
  for (const LineCase& c : cases) {
    Ais::Sentence s;
    EXPECT_EQ(Ais::ParseSentence(c.line, s), c.valid) << c.what;
  }
}

TEST(AisSentence, DeArmoursWithFillBitsAndReadsFields) {
  Ais::LineDecoder lines;
  ASSERT_TRUE(lines.Feed(AisTest::kType1));
  EXPECT_FALSE(lines.Own());
  EXPECT_EQ(lines.Body().BitCount(), 168);
  Ais::Report r;
  ASSERT_TRUE(Ais::DecodeReport(lines.Body(), r));
  EXPECT_EQ(r.type, 1);
  EXPECT_EQ(r.mmsi, 371798000u);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.turn, -127);
  EXPECT_EQ(r.speed, 123);
  EXPECT_TRUE(r.accuracy);
  EXPECT_NEAR(Ais::LongitudeDegrees(r), -123.395383333, 1e-8);
  EXPECT_NEAR(Ais::LatitudeDegrees(r), 48.38163333333, 1e-8);
  EXPECT_EQ(r.course, 2240);
  EXPECT_EQ(r.heading, 215);
  EXPECT_EQ(r.second, 33);

  // The same body with 2 fill bits: the last character gives 4 bits.
  ASSERT_TRUE(lines.Feed(Sentence("AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,2")));
  EXPECT_EQ(lines.Body().BitCount(), 166);
  EXPECT_EQ(lines.Body().U(162, 6), 0x21u & 0x3C) << "fill bits read as zero";
}

TEST(AisSentence, BodiesTooShortForTheirTypeAreNotReports) {
  Ais::LineDecoder lines;
  Ais::Report r;
  // A position report of 163 bits (5 fill bits): all but the radio status
  // is there, and the radio status is what there is of it.
  ASSERT_TRUE(lines.Feed("!AIVDM,1,1,,A,13aIkM@P00PJ@qPNL=e@0?wJ28JO,5*63"));
  ASSERT_TRUE(Ais::DecodeReport(lines.Body(), r));
  EXPECT_EQ(r.mmsi, 244740981u);
  EXPECT_EQ(r.radio, 34463u >> 5);
  for (const char* body : {"AIVDM,1,1,,A,1,0", "AIVDM,1,1,,A,5,0", "AIVDM,1,1,,A,H,0",
                           "AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g2,0", "AIVDM,1,1,,A,B5RTgt0PAso;,0",
                           "AIVDM,1,1,,A,E5RTgt0PAso;90TKcjM8h6g208CQ,0", "AIVDM,1,1,,A,K5RTgt0P,0"}) {
    ASSERT_TRUE(lines.Feed(Sentence(body))) << body;
    EXPECT_FALSE(Ais::DecodeReport(lines.Body(), r)) << body;
  }
}

// Feeds lines and returns the MMSI of each message completed.
std::vector<uint32_t> Messages(Ais::LineDecoder& lines, const std::vector<std::string>& input) {
  std::vector<uint32_t> out;
  for (const std::string& line : input)
    if (lines.Feed(line)) out.push_back(lines.Body().U(8, 30));
  return out;
}

TEST(AisFragments, ReassemblesAcrossOtherSentencesAndChannels) {
  using AisTest::kType1;
  using AisTest::kType5a;
  using AisTest::kType5b;
  const std::string onB1 = Sentence(std::string(kType5a.substr(1, kType5a.find('*') - 1)).replace(12, 1, "B"));
  const std::string onB2 = Sentence(std::string(kType5b.substr(1, kType5b.find('*') - 1)).replace(12, 1, "B"));
  Ais::LineDecoder lines;
  // Another sentence and a GPS sentence between the fragments.
  EXPECT_EQ(Messages(lines, {kType5a, kType1, "$GPGLL,4916.45,N,12311.12,W,225444,A*31", kType5b}),
            (std::vector<uint32_t>{371798000u, 351759000u}));
  EXPECT_EQ(lines.Body().BitCount(), 424);
  // The same sequence id on both channels, interleaved; then the key reused.
  EXPECT_EQ(Messages(lines, {kType5a, onB1, onB2, kType5b, kType5a, kType5b}),
            (std::vector<uint32_t>{351759000u, 351759000u, 351759000u}));
}

TEST(AisFragments, OrphanGapAndRepeatedFragmentsNeverCompleteAMessage) {
  using AisTest::kType5a;
  using AisTest::kType5b;
  Ais::LineDecoder lines;
  EXPECT_TRUE(Messages(lines, {kType5b}).empty()) << "second fragment without the first";
  // A repeated fragment is ignored; the message still completes once.
  EXPECT_EQ(Messages(lines, {kType5a, kType5a, kType5b, kType5b}).size(), 1u);
  // A three-fragment message missing its middle.
  const std::string f1 = Sentence("AIVDM,3,1,7,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0");
  const std::string f2 = Sentence("AIVDM,3,2,7,A,8888888888,0");
  const std::string f3 = Sentence("AIVDM,3,3,7,A,0,2");
  EXPECT_TRUE(Messages(lines, {f1, f3, f2}).empty());
  EXPECT_EQ(Messages(lines, {f1, f2, f3}).size(), 1u);
  // A fragment whose count differs from the first one's.
  EXPECT_TRUE(Messages(lines, {f1, Sentence("AIVDM,2,2,7,A,8888888888,0"), f3}).empty());
  // A second first fragment under the same key starts again.
  EXPECT_EQ(Messages(lines, {f1, f1, f2, f3}).size(), 1u);
  // Own-vessel fragments are kept apart from the others.
  const std::string o2 = Sentence("AIVDO,3,2,7,A,8888888888,0");
  EXPECT_TRUE(Messages(lines, {f1, o2, f3}).empty());
  lines.Clear();
  EXPECT_TRUE(Messages(lines, {f2, f3}).empty()) << "cleared";
}

}  // namespace
