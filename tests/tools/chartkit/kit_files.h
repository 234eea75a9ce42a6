// Reading back the files the chart kit wrote, for its tests: whole files, CR LF
// lines (only CR LF ends a line, as the formats demand), little-endian numbers
// and zlib's CRC-32 to check the kit's own against.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/chartkit/chartkit.h"

namespace KitFiles {

using ChartKit::Bytes;

inline Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::filesystem::path& path) {
    const Bytes b = ReadAll(path);
    return std::string(b.begin(), b.end());
}

// The lines of a text; a last line without CR LF counts, an empty rest does not.
inline std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Columns counted from 1, as the formats' tables give them.
inline std::string Cols(const std::string& line, int first, int last) {
    return line.substr(first - 1, last - first + 1);
}

inline unsigned Le16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
inline std::uint32_t Le32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// zlib's CRC-32 of the first `size` bytes.
inline std::uint32_t ZlibCrc(const Bytes& b, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), b.data(), static_cast<uInt>(size)));
}

}  // namespace KitFiles
