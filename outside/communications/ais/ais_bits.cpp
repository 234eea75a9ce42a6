/*
 * Packs six-bit characters into bytes, most significant bit first, and turns six-bit fields back
 * into text. A failed Assign leaves the bit count at 0, so field reads give zeros.
 */
#include "outside/communications/ais/ais_bits.h"

#include <cstring>

namespace Ais {

bool Payload::Assign(std::string_view chars, int fillBits) {
  m_bits = 0;
  const int bits = static_cast<int>(chars.size()) * 6 - fillBits;
  if (chars.empty() || chars.size() > static_cast<size_t>(kMaxPayloadChars) || fillBits < 0 ||
      fillBits > 5 || bits <= 0)
    return false;
  uint8_t* out = m_bytes;
  uint32_t acc = 0;
  int held = 0;
  for (unsigned char c : chars) {
    const int v = SixBitValue(c);
    if (v < 0) return false;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    held += 6;
    // After two characters 12 bits are held: the upper 8 go out and 4 stay at the low end of `acc`
    // for the next byte.
    if (held >= 8) {
      held -= 8;
      *out++ = static_cast<uint8_t>(acc >> held);
    }
  }
  if (held > 0) *out++ = static_cast<uint8_t>(acc << (8 - held));
  // Clear what follows the body, so reads past its end see zeros (the fill
  // bits included).
  std::memset(out, 0, static_cast<size_t>(m_bytes + sizeof m_bytes - out));
  const int fullBytes = bits >> 3;
  // For 12 bits the mask is 0xF0, keeping the top 4 bits of byte 1.
  if (bits & 7) m_bytes[fullBytes] &= static_cast<uint8_t>(0xFF00u >> (bits & 7));
  std::memset(m_bytes + fullBytes + ((bits & 7) ? 1 : 0), 0,
              sizeof m_bytes - static_cast<size_t>(fullBytes + ((bits & 7) ? 1 : 0)));
  m_bits = bits;
  return true;
}

void Payload::Text(int start, int count, char* out) const {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const uint32_t v = U(start + 6 * i, 6);
    if (v == 0) break;  // "@" ends the text
    // Value 1 becomes "A" (65); 32 to 63 are already ASCII.
    out[n++] = static_cast<char>(v < 32 ? v + 64 : v);
  }
  while (n > 0 && out[n - 1] == ' ') --n;
  out[n] = '\0';
}

}  // namespace Ais
