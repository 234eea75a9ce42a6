/*
 * Cuts columns and numbers out of text lines, and reads those lines from a file opened in binary.
 * The line reader finds the line ends itself and remembers the length of the last one, so a caller
 * can follow byte positions: each ReadLine moves on by the line's length plus LastLineEnd().
 */
#include "velkar/chartdisplay/fixed_fields.h"

#include <system_error>

#include "oravel/formats/chart_fields.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/vbnum.h"

namespace ChartFields {

std::string Mid(std::string_view text, std::size_t start, std::size_t length) {
  // Without this test a start of 0 would wrap round to a huge offset, and one beyond the end would
  // make substr throw. Mid("ABCDE", 4, 5) passes it and gives "DE".
  if (start < 1 || start > text.size()) return {};
  return std::string(text.substr(start - 1, length));
}

std::string MidToEnd(std::string_view text, std::size_t start) {
  if (start < 1 || start > text.size()) return {};
  return std::string(text.substr(start - 1));
}

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string Fixed(std::string_view text, std::size_t width) {
  std::string t(text.substr(0, width));
  t.resize(width, ' ');
  return t;
}

double Number(std::string_view field) { return ChartFormats::LeadingNumber(field); }

int16_t IntField(std::string_view field) { return Vb::CInt(Number(field)); }

int16_t StrictIntField(std::string_view field) {
  if (!Vb::IsNumeric(field)) Platform::Raise(13);
  return Vb::CInt(Vb::Val(field));
}

LineFile::LineFile(const std::filesystem::path& file) {
  const std::filesystem::path path = Platform::Fs::Resolve(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    const std::filesystem::path parent = path.parent_path();
    // The folder is tested before 53 is raised, since a missing folder makes the file missing too.
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec))
      Platform::Raise(76, Platform::ErrorDescription(76) + ": " + path.string());
    Platform::Raise(53, Platform::ErrorDescription(53) + ": " + path.string());
  }
  // Text mode on Windows would turn CR LF into LF, and the byte positions would no longer match
  // the file.
  m_in.open(path, std::ios::binary);
  if (!m_in) Platform::Raise(75, Platform::ErrorDescription(75) + ": " + path.string());
  m_size = std::filesystem::file_size(path, ec);
}

void LineFile::Seek(int64_t position) {
  if (position < 1) Platform::Raise(63);
  // Peeking at the end sets eofbit and peeking again sets failbit, which would make seekg fail if
  // it stayed.
  m_in.clear();
  m_in.seekg(position - 1);
  if (!m_in) Platform::Raise(62);
}

bool LineFile::AtEnd() {
  return m_in.peek() == std::char_traits<char>::eof();
}

std::string LineFile::ReadLine() {
  if (AtEnd()) Platform::Raise(62);
  std::string line;
  std::streambuf* buf = m_in.rdbuf();
  m_lastEnd = 0;
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) break;
    if (c == '\n') {
      m_lastEnd = 1;
      break;
    }
    if (c == '\r') {
      m_lastEnd = 1;
      // sgetc looks without taking, so after a lone CR the next character still starts the next
      // line.
      if (buf->sgetc() == '\n') {
        buf->sbumpc();
        m_lastEnd = 2;
      }
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

std::optional<std::filesystem::path> FindFile(const std::filesystem::path& path) {
  const std::filesystem::path resolved = Platform::Fs::Resolve(path);
  std::error_code ec;
  if (std::filesystem::is_regular_file(resolved, ec)) return resolved;
  return std::nullopt;
}

}  // namespace ChartFields
