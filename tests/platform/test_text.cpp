#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/text.h"

namespace {

using namespace Platform::Text;

std::string AllBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

TEST(Cp1252, EveryByteRoundTrips) {
  const std::string bytes = AllBytes();
  const QString text = FromCp1252(bytes);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(ToCp1252(text), bytes);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(bytes)), bytes);
}

// The system's own iconv converter is the reference for every assigned byte;
// the five bytes it leaves unassigned map to the C1 control of the same value.
TEST(Cp1252, AgreesWithIconvOnEveryAssignedByte) {
  iconv_t cd = iconv_open("UTF-16LE", "CP1252");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv has no CP1252";
  int compared = 0;
  for (int i = 0; i < 256; ++i) {
    char in = static_cast<char>(i);
    char16_t out[2] = {};
    char* inp = &in;
    size_t inLeft = 1;
    char* outp = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const QChar ours = FromCp1252(std::string(1, in)).at(0);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) {
      EXPECT_TRUE(i == 0x81 || i == 0x8D || i == 0x8F || i == 0x90 || i == 0x9D) << i;
      EXPECT_EQ(ours.unicode(), i);
      continue;
    }
    EXPECT_EQ(ours.unicode(), out[0]) << "byte " << i;
    ++compared;
  }
  iconv_close(cd);
  EXPECT_GE(compared, 251);
}

TEST(Cp1252, SymbolsOfTheDataFiles) {
  struct Case { unsigned char byte; char16_t unicode; const char* utf8; };
  const Case cases[] = {
      {0xB0, u'\u00B0', "\u00B0"},  // degree
      {0xB4, u'\u00B4', "\u00B4"},  // acute accent, used as the minutes sign
      {0xAB, u'\u00AB', "\u00AB"},
      {0xBB, u'\u00BB', "\u00BB"},
      {0x97, u'\u2014', "\u2014"},  // em dash
      {0x80, u'\u20AC', "\u20AC"},
      {0x92, u'\u2019', "\u2019"},
  };
  for (const auto& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(FromCp1252(byte), QString(QChar(c.unicode))) << int(c.byte);
    EXPECT_EQ(ToCp1252(QString(QChar(c.unicode))), byte) << int(c.byte);
    EXPECT_EQ(Cp1252ToUtf8(byte), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), byte);
  }
  EXPECT_EQ(Utf8ToCp1252("52\u00B0 30.5\u00B4 N"), "52\xB0 30.5\xB4 N");
}

TEST(Cp1252, CharactersOutsideBecomeTheReplacement) {
  // CJK, a character beyond the basic plane (one replacement, not two), and
  // U+0080, whose byte Windows-1252 gives to the euro sign.
  EXPECT_EQ(ToCp1252(QString::fromUtf8("a\u6C34b\U0001F600c\u0080")), "a?b?c?");
  EXPECT_EQ(ToCp1252(QString::fromUtf8("\u6C34"), '_'), "_");
  EXPECT_EQ(Utf8ToCp1252(""), "");
}

}  // namespace
