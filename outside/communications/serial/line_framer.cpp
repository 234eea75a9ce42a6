#include "outside/communications/serial/line_framer.h"

namespace Serial {

void LineFramer::Feed(std::string_view bytes) {
  if (m_pos > 4096 || (m_pos > 0 && m_pos == m_buffer.size())) {
    m_buffer.erase(0, m_pos);
    m_pos = 0;
  }
  m_buffer.append(bytes);
}

void LineFramer::Clear() {
  m_buffer.clear();
  m_pos = 0;
}

bool LineFramer::Next(std::string& line) {
  while (true) {
    // Find a start character.
    size_t start = m_buffer.find_first_of("$!", m_pos);
    if (start == std::string::npos) {
      m_pos = m_buffer.size();
      return false;
    }
    m_pos = start;
    // Find the end of this line, or a new start before it.
    size_t i = start + 1;
    size_t end = std::string::npos;  // one past the last byte of the line
    bool restart = false;
    for (; i < m_buffer.size(); ++i) {
      char c = m_buffer[i];
      if (c == '\n') {
        end = i + 1;
        break;
      }
      if (c == '\r') {
        if (i + 1 >= m_buffer.size()) return false;  // wait: LF may follow
        end = m_buffer[i + 1] == '\n' ? i + 2 : i + 1;
        break;
      }
      if (c == '$' || c == '!') {
        restart = true;
        break;
      }
    }
    if (restart) {
      m_pos = i;
      continue;
    }
    if (end == std::string::npos) {
      // Partial line: keep it unless it is already too long to be one.
      if (m_buffer.size() - start > kMaxLine) {
        m_pos = m_buffer.size();
      }
      return false;
    }
    m_pos = end;
    if (end - start > kMaxLine) continue;
    line.assign(m_buffer, start, end - start);
    return true;
  }
}

}  // namespace Serial
