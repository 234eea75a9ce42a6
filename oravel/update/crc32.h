// The standard reflected CRC-32 (polynomial 0xEDB88320, initial value
// 0xFFFFFFFF, final complement), as the chart files' check values use it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Oravel {

class Crc32 {
 public:
  void Add(const void* data, size_t length);
  uint32_t Value() const { return ~m_state; }

 private:
  uint32_t m_state = 0xFFFFFFFFu;
};

uint32_t ComputeCrc32(const void* data, size_t length);

}  // namespace Oravel
