// Windows-1252 text. Inside the core, text is std::string holding Windows-1252
// bytes, exactly as files, sentences and checksums need it; it becomes a
// QString only at the Qt boundary, through these two functions.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace Platform::Text {

// Every byte maps to one character (the five unassigned bytes 81 8D 8F 90 9D
// map to the C1 controls of the same value, so any byte string round-trips).
QString FromCp1252(std::string_view bytes);
// Characters outside Windows-1252 become `replacement`.
std::string ToCp1252(const QString& text, char replacement = '?');

// UTF-8 <-> Windows-1252 conveniences for literals and std::string APIs.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view bytes);

// The value of a hexadecimal digit (either case), -1 for any other character.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The NMEA 0183 checksum of a sentence body: the characters between the
// leading "$" or "!" and the "*", combined by exclusive or.
inline unsigned NmeaChecksum(std::string_view body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  return sum & 0xFF;
}

// Text of unknown origin (a file name, a hand-edited setting): UTF-8 when it
// is valid UTF-8, otherwise Windows-1252 byte by byte, so that two different
// byte strings never decode to the same text.
QString FromUtf8OrCp1252(std::string_view bytes);

}  // namespace Platform::Text
