// Little-endian fields of the chart files, read and written byte by byte
// whatever the host's byte order.
#pragma once

#include <cstdint>

namespace Oravel::LittleEndian {

inline uint16_t Get16(const void* at) {
  const auto* b = static_cast<const unsigned char*>(at);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

inline uint32_t Get32(const void* at) {
  const auto* b = static_cast<const unsigned char*>(at);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

inline void Put16(void* at, uint16_t value) {
  auto* b = static_cast<unsigned char*>(at);
  b[0] = static_cast<unsigned char>(value);
  b[1] = static_cast<unsigned char>(value >> 8);
}

inline void Put32(void* at, uint32_t value) {
  auto* b = static_cast<unsigned char*>(at);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace Oravel::LittleEndian
