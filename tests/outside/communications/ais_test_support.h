// Shared by the AIS tests: real sentences, a helper that gives a sentence
// body its checksum, and readers of the 392-byte target record.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "outside/communications/communications.h"

namespace AisTest {

// Type 1 from 371798000 (decoded independently in gpsd's sample by the
// noaadata tools: 48.3816333 N, 123.3953833 W, SOG 12.3, COG 224, heading 215).
inline const std::string kType1 = "!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4A";
// Type 5 in two fragments, sequence id 1 on channel A: EVER DIADEM, 351759000.
inline const std::string kType5a =
    "!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C";
inline const std::string kType5b = "!AIVDM,2,2,1,A,88888888880,2*25";
// Type 1 from the same ship (made for these tests and checked with gpsdecode:
// 40.5 N 73.9 W, SOG 10.0, COG 45.0, heading 44, turn 0, high accuracy).
inline const std::string kType1Diadem = "!AIVDM,1,1,,A,15?MbV001TreeW0G;9p1hQHt0000,0*15";

// "!" + body + "*hh".
inline std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X", sum);
  return "!" + body + tail;
}

using Block = std::array<uint8_t, AIS_RECORD_SIZE>;

// A text field as it stands, and without its padding blanks.
inline std::string RawText(const Block& b, int offset, int width) {
  return std::string(reinterpret_cast<const char*>(b.data()) + offset, static_cast<size_t>(width));
}
inline std::string Text(const Block& b, int offset, int width) {
  std::string t = RawText(b, offset, width);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}
inline double Double(const Block& b, int offset) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[static_cast<size_t>(offset + i)];
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}
inline int Int16(const Block& b, int offset) {
  return static_cast<int16_t>(b[static_cast<size_t>(offset)] | (b[static_cast<size_t>(offset + 1)] << 8));
}

}  // namespace AisTest
