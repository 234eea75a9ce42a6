// Reading the fixed-column text files of a chart and of the catalogue:
// 1-based column cuts, fixed-width texts, numeric fields, and a line reader
// that seeks to byte positions and tells each line's own line end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace ChartFields {

// Columns start .. start + length - 1 (1-based); what lies beyond the text is
// left out, so a short line gives a short or empty field.
std::string Mid(std::string_view text, std::size_t start, std::size_t length);
// The text from column start to its end.
std::string MidToEnd(std::string_view text, std::size_t start);
// Blanks removed at both ends.
std::string Trim(std::string_view text);
// Left-aligned, padded with blanks or cut to `width`.
std::string Fixed(std::string_view text, std::size_t width);
// A numeric field: its leading number (blanks skipped; nothing numeric gives 0).
double Number(std::string_view field);
// A 16-bit integer field: the leading number rounded, halves to even; out of
// range throws VbError 6.
int16_t IntField(std::string_view field);
// A field converted strictly: the whole field must be a number (VbError 13
// "Type mismatch" otherwise), rounded to a 16-bit integer.
int16_t StrictIntField(std::string_view field);

// A text file read line by line from its start or from a byte position.
// CR LF, LF and a lone CR each end a line. Opening a missing file throws
// VbError 53 (76 when its folder is missing); reading past the end throws 62.
class LineFile {
 public:
  explicit LineFile(const std::filesystem::path& file);
  // Moves to a 1-based byte position (the catalogue's offset + 1); a position
  // below 1 throws VbError 63.
  void Seek(int64_t position);
  bool AtEnd();
  // The next line without its line end; throws 62 at the end of the file.
  std::string ReadLine();
  // Length of the line end that closed the last line read (2, 1, or 0 at the
  // end of the file).
  std::size_t LastLineEnd() const { return m_lastEnd; }
  std::uintmax_t Size() const { return m_size; }

 private:
  std::ifstream m_in;
  std::uintmax_t m_size = 0;
  std::size_t m_lastEnd = 0;
};

// The existing file at a native path, matched without regard to case one
// folder at a time; nullopt when there is none.
std::optional<std::filesystem::path> FindFile(const std::filesystem::path& path);

}  // namespace ChartFields
