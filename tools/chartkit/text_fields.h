// Inside the kit: fixed-column text lines and file output.
#pragma once

#include "tools/chartkit/chartkit.h"

#include <string>

namespace ChartKit {

// A line of fixed columns, blank-filled; columns count from 1.
class FieldLine {
public:
    explicit FieldLine(std::size_t length) : m_text(length, ' ') {}
    // Puts text left-aligned in columns first..first+width-1 (cut to the width).
    FieldLine& Left(int first, int width, const std::string& text);
    // Puts text right-aligned; throws when it does not fit.
    FieldLine& Right(int first, int width, const std::string& text);
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Whole number right-aligned in width characters; throws when it does not fit.
std::string FormatInt(long value, int width);
// Zero-padded whole number of exactly width digits; throws when it does not fit.
std::string FormatZeroPadded(long value, int width);
// Real number right-aligned in width characters, with as many decimals as fit (at most 2).
std::string FormatReal(double value, int width);

std::string LineEnd(bool lfOnly);
void Append(Bytes& bytes, const std::string& text);
void AppendU16(Bytes& bytes, unsigned value);
void AppendU32(Bytes& bytes, std::uint32_t value);

// Creates the folders of a path and writes the bytes; throws on failure.
void WriteBytes(const std::string& path, const Bytes& bytes);
void WriteText(const std::string& path, const std::string& text);

// Joins a folder and a name with one '/'.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace ChartKit
