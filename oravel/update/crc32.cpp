/*
 * Computes a CRC-32 byte by byte from a table built at compile time; the state stays
 * uncomplemented between Add calls, so chunked data gives the same value as one piece.
 */
#include "oravel/update/crc32.h"

#include <array>

namespace Oravel {

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Each round shifts one bit out, so eight rounds cover a byte.
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

void Crc32::Add(const void* data, size_t length) {
  const auto* p = static_cast<const unsigned char*>(data);
  uint32_t c = m_state;
  for (size_t i = 0; i < length; ++i) c = kTable[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
  m_state = c;
}

uint32_t ComputeCrc32(const void* data, size_t length) {
  Crc32 crc;
  crc.Add(data, length);
  return crc.Value();
}

}  // namespace Oravel
