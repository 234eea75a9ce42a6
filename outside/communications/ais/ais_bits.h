// An AIS message body as a string of bits: de-armoured from the six-bit
// characters of the sentences, read back field by field, most significant
// bit first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Ais {

// The longest body we keep: nine fragments of a full sentence each.
inline constexpr int kMaxPayloadChars = 9 * 82;
inline constexpr int kMaxPayloadBits = kMaxPayloadChars * 6;

// The six-bit value of an armoured payload character, -1 when the character
// is not one of the 64 the armouring uses ("0" to "W" and "`" to "w").
inline int SixBitValue(unsigned char c) {
  if (c < '0' || c > 'w' || (c > 'W' && c < '`')) return -1;
  int v = c - '0';
  return v > 40 ? v - 8 : v;
}

class Payload {
 public:
  // De-armours `chars` (checked by the caller or not: a bad character makes
  // the result false and the payload empty) and drops `fillBits` (0 to 5)
  // from the end.
  bool Assign(std::string_view chars, int fillBits);

  int BitCount() const { return m_bits; }
  const uint8_t* Bytes() const { return m_bytes; }

  // Unsigned field of `length` (1 to 32) bits at bit `start`; bits beyond the
  // end of the body read as 0.
  uint32_t U(int start, int length) const {
    if (start < 0 || start >= m_bits) return 0;
    const uint8_t* p = m_bytes + (start >> 3);
    uint64_t w = (uint64_t(p[0]) << 56) | (uint64_t(p[1]) << 48) | (uint64_t(p[2]) << 40) |
                 (uint64_t(p[3]) << 32) | (uint64_t(p[4]) << 24) | (uint64_t(p[5]) << 16) |
                 (uint64_t(p[6]) << 8) | uint64_t(p[7]);
    w <<= (start & 7);
    return static_cast<uint32_t>(w >> (64 - length));
  }
  // Two's complement field.
  int32_t S(int start, int length) const {
    uint32_t v = U(start, length);
    if (v & (1u << (length - 1))) return static_cast<int32_t>(v) - static_cast<int32_t>(1u << (length - 1)) * 2;
    return static_cast<int32_t>(v);
  }
  bool B(int start) const { return U(start, 1) != 0; }

  // Six-bit text of `count` characters at `start` into `out` (count + 1
  // bytes): ends at the first "@", trailing blanks removed, NUL-terminated.
  void Text(int start, int count, char* out) const;

 private:
  int m_bits = 0;
  // Eight spare zero bytes so a field read never runs past the array.
  uint8_t m_bytes[(kMaxPayloadBits + 7) / 8 + 8] = {};
};

}  // namespace Ais
