// Little-endian int32 and IEEE doubles of the geodetic user files, read and
// written byte by byte whatever the host's byte order.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace GeodeticFiles {

inline void PutInt32(std::string& out, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

inline void PutDouble(std::string& out, double value) {
  uint64_t u = 0;
  std::memcpy(&u, &value, 8);
  for (int i = 0; i < 8; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

inline int32_t GetInt32(std::string_view in, size_t at) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(in[at + static_cast<size_t>(i)]);
  return static_cast<int32_t>(u);
}

inline double GetDouble(std::string_view in, size_t at) {
  uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(in[at + static_cast<size_t>(i)]);
  double value = 0;
  std::memcpy(&value, &u, 8);
  return value;
}

// Reads one LF-ended line from `at`; false when there is no line feed.
inline bool GetLine(std::string_view in, size_t& at, std::string& line) {
  const size_t lf = in.find('\n', at);
  if (lf == std::string_view::npos) return false;
  line = std::string(in.substr(at, lf - at));
  at = lf + 1;
  return true;
}

}  // namespace GeodeticFiles
