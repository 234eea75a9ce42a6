// Cuts the bytes a serial port delivers into whole sentence lines: a line
// starts at "$" or "!" and ends after its LF (a CR LF pair stays together;
// a lone CR ends the line too). Bytes before a start are dropped, a partial
// line is held until the rest arrives, and a new "$" or "!" before the line
// end starts the line afresh. Lines longer than the limit are dropped whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Serial {

class LineFramer {
 public:
  static constexpr size_t kMaxLine = 255;

  // Adds received bytes.
  void Feed(std::string_view bytes);
  // Takes the next whole line into `line`; false when none is complete.
  bool Next(std::string& line);
  void Clear();
  // Bytes held (whole lines not yet taken and a partial line).
  size_t Held() const { return m_buffer.size() - m_pos; }

 private:
  std::string m_buffer;
  size_t m_pos = 0;
};

}  // namespace Serial
