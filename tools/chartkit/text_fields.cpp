/*
 * Lays out fixed-column text and little-endian bytes, then puts them on disk. The number helpers
 * and Right refuse a value that is too wide, because it would spill into neighbouring columns;
 * Left cuts its text instead. Text and bytes share one writer in binary mode, so line ends reach
 * the file exactly as built.
 */
#include "tools/chartkit/text_fields.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace ChartKit {

FieldLine& FieldLine::Left(int first, int width, const std::string& text) {
    // The whole field must lie in the line, even when the text is shorter. Columns the text does
    // not fill keep what they held.
    if (first < 1 || first - 1 + width > static_cast<int>(m_text.size()))
        throw std::logic_error("field outside the line");
    std::string cut = text.substr(0, width);
    m_text.replace(first - 1, cut.size(), cut);
    return *this;
}

FieldLine& FieldLine::Right(int first, int width, const std::string& text) {
    if (static_cast<int>(text.size()) > width)
        throw std::invalid_argument("value \"" + text + "\" does not fit a " + std::to_string(width) +
                                    "-character field");
    // Passes on just the occupied columns: Right(10, 6, "42") becomes Left(14, 2, "42").
    return Left(first + width - static_cast<int>(text.size()), static_cast<int>(text.size()), text);
}

std::string FormatInt(long value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) > width)
        throw std::invalid_argument("value " + text + " does not fit " + std::to_string(width) + " characters");
    return std::string(width - text.size(), ' ') + text;
}

std::string FormatZeroPadded(long value, int width) {
    if (value < 0) throw std::invalid_argument("negative value in a digit field");
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*ld", width, value);
    std::string text = buffer;
    if (static_cast<int>(text.size()) > width)
        throw std::invalid_argument("value " + text + " does not fit " + std::to_string(width) + " digits");
    return text;
}

// Drops decimals until the text fits: 123.456 in 5 characters fails as 123.46 and is returned as
// 123.5.
std::string FormatReal(double value, int width) {
    for (int decimals = 2; decimals >= 0; --decimals) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        std::string text = buffer;
        if (static_cast<int>(text.size()) <= width) return std::string(width - text.size(), ' ') + text;
    }
    throw std::invalid_argument("real value does not fit " + std::to_string(width) + " characters");
}

std::string LineEnd(bool lfOnly) { return lfOnly ? "\n" : "\r\n"; }

void Append(Bytes& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

// Low byte first, so 0x1234 becomes 34 12; bits above the sixteenth are dropped.
void AppendU16(Bytes& bytes, unsigned value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void AppendU32(Bytes& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::filesystem::path p(path);
    // A bare file name has no parent folder to create.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check after it also catches a write that fails late.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // An empty folder must not gain a slash, which would turn a relative name into one at the
    // root.
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace ChartKit
