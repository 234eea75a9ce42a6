#include "outside/communications/serial/line_framer.h"

#include <algorithm>
#include <cstddef>

namespace Serial {

void LineFramer::Feed(std::string_view bytes) {
  if (m_pos > 4096 || (m_pos > 0 && m_pos == m_buffer.size())) {
    m_buffer.erase(0, m_pos);
    m_pos = 0;
  }
  m_buffer.append(bytes);
}

void LineFramer::Clear() {
  *this = LineFramer(m_comments);
}

size_t LineFramer::DropOldest(size_t limit) {
  if (Held() <= limit) return 0;
  size_t cut = m_buffer.size() - limit;
  while (cut < m_buffer.size() && m_buffer[cut] != '$' && m_buffer[cut] != '!') ++cut;
  size_t lines = 0;
  if (m_comments) {
    // Log files count their input lines byte by byte.
    while (m_pos < cut) {
      const char c = m_buffer[m_pos];
      if (c == '$' || c == '!') ++lines;
      Skip();
    }
  } else if (m_pos < cut) {
    const auto from = m_buffer.begin() + static_cast<std::ptrdiff_t>(m_pos);
    const auto to = m_buffer.begin() + static_cast<std::ptrdiff_t>(cut);
    lines = static_cast<size_t>(std::count(from, to, '$') + std::count(from, to, '!'));
    const char last = m_buffer[cut - 1];
    m_afterCr = last == '\r';
    m_lineStart = last == '\r' || last == '\n';
    m_inComment = false;
    m_pos = cut;
  }
  m_buffer.erase(0, m_pos);
  m_pos = 0;
  return lines;
}

void LineFramer::Skip() {
  const char c = m_buffer[m_pos++];
  const bool lineEnd = c == '\r' || (c == '\n' && !m_afterCr);
  if (c == '#' && m_comments && m_lineStart) m_inComment = true;
  if (lineEnd) {
    ++m_inputLine;
    m_inComment = false;
  }
  m_lineStart = c == '\r' || c == '\n';
  m_afterCr = c == '\r';
}

bool LineFramer::Next(std::string& line) {
  const size_t size = m_buffer.size();
  while (m_pos < size) {
    // Between lines: pass over everything up to a start character.
    const char first = m_buffer[m_pos];
    if (m_inComment || (first != '$' && first != '!')) {
      Skip();
      continue;
    }
    // A line from here to its CR or LF, unless a new start comes first.
    size_t end = m_pos + 1;
    while (end < size) {
      const char c = m_buffer[end];
      if (c == '\r' || c == '\n' || c == '$' || c == '!') break;
      ++end;
    }
    if (end == size) {
      // Partial line: keep it unless it is already too long to be one.
      if (size - m_pos > kMaxLine) {
        while (m_pos < size) Skip();
      }
      return false;
    }
    const char last = m_buffer[end];
    if (last == '$' || last == '!') {
      while (m_pos < end) Skip();  // cut off: start afresh at `end`
      continue;
    }
    const size_t start = m_pos;
    const uint64_t number = m_inputLine;
    // The line's own bytes are passed at once: none is a CR, so an LF that
    // ends it is a line end of its own even after a bare CR before it.
    m_pos = end;
    m_afterCr = false;
    Skip();  // the CR or LF
    if (last == '\r' && m_pos < size && m_buffer[m_pos] == '\n') Skip();
    const size_t length = end - start + (last == '\r' ? 2 : 1);
    if (length > kMaxLine) continue;
    line.assign(m_buffer, start, end - start);
    line += last == '\r' ? "\r\n" : "\n";
    m_lineNumber = number;
    return true;
  }
  return false;
}

bool ReadLogLines(std::FILE* in, const std::function<void(const std::string&, uint64_t)>& take) {
  LineFramer framer(true);
  std::string line;
  char chunk[4096];
  size_t count;
  while ((count = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
    framer.Feed(std::string_view(chunk, count));
    while (framer.Next(line)) take(line, framer.LineNumber());
  }
  // A last line without its line end is still a line.
  framer.Feed("\n");
  while (framer.Next(line)) take(line, framer.LineNumber());
  return std::ferror(in) == 0;
}

}  // namespace Serial
