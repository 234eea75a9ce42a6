// Cuts the bytes a serial port delivers into whole sentence lines: a line
// starts at "$" or "!" and ends at its CR or LF. A CR ends the line at once
// (an LF right after it, now or in a later feed, is part of that line end),
// and a line ended by a CR is delivered ending in CR LF, whether or not the
// LF came, so a device that ends its lines with a bare CR gives the same
// lines as one that ends them with CR LF. Bytes before a start are dropped,
// a partial line is held until the rest arrives, and a new "$" or "!" before
// the line end starts the line afresh. Lines longer than the limit are
// dropped whole. Any other byte, NUL included, is an ordinary character.
//
// For log files, a framer made with `comments` also drops every input line
// that begins with "#", and counts input lines (ended by LF, CR LF or a
// bare CR) so that a reader can say where each sentence came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace Serial {

class LineFramer {
 public:
  static constexpr size_t kMaxLine = 255;

  LineFramer() = default;
  explicit LineFramer(bool comments) : m_comments(comments) {}

  // Adds received bytes.
  void Feed(std::string_view bytes);
  // Takes the next whole line into `line`; false when none is complete.
  bool Next(std::string& line);
  void Clear();
  // Keeps at most `limit` bytes: the oldest go, in whole lines (up to a line
  // start). Returns how many lines were begun in what went.
  size_t DropOldest(size_t limit);
  // Bytes held (whole lines not yet taken and a partial line).
  size_t Held() const { return m_buffer.size() - m_pos; }
  // The input line, counted from 1, on which the line last taken began.
  uint64_t LineNumber() const { return m_lineNumber; }

 private:
  // Passes over the byte at m_pos, which is not part of a line.
  void Skip();

  std::string m_buffer;
  size_t m_pos = 0;
  bool m_comments = false;
  bool m_afterCr = false;     // the last byte passed was a CR
  bool m_lineStart = true;    // the next byte begins an input line
  bool m_inComment = false;   // passing over a "#" line
  uint64_t m_inputLine = 1;   // input line of the byte at m_pos
  uint64_t m_lineNumber = 0;
};

// Reads `in` to its end by bytes through a framer for log files and calls
// `take` with each line and the input line it began on. False on a read
// error (the lines read before it have been taken).
bool ReadLogLines(std::FILE* in, const std::function<void(const std::string& line, uint64_t number)>& take);

}  // namespace Serial
