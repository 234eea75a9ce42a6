// The serial ports' line framing held to what their headers promise:
// Serial::LineFramer (each line starts at "$" or "!", holds no other start
// or line end, ends in LF, in CR LF where the line ended at a CR, and is at
// most 255 characters; the lines and their line numbers are the same
// whether the bytes come whole or in the pieces the input names),
// Serial::ReadLogLines (the same lines as a log file framer fed the whole
// file), and CByteRing against a plain queue of bytes that does what its
// header says.
// Input: 1 byte of options (bit 0: the log file framer; bits 1-7: the byte
// ring's capacity), 4 bytes of piece lengths (each 1-64; cycled), then the
// bytes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "outside/communications/serial/line_framer.h"
#include "portutils/common/byte_ring.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

using Lines = std::vector<std::pair<std::string, uint64_t>>;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckLine(const std::string& line, bool crEnded) {
  Check(line.size() >= 2 && line.size() <= Serial::LineFramer::kMaxLine);
  Check(line[0] == '$' || line[0] == '!');
  Check(line.back() == '\n');
  const size_t body = line.size() - (crEnded ? 2 : 1);
  if (crEnded) Check(line[body] == '\r');
  for (size_t i = 1; i < body; ++i) Check(line[i] != '$' && line[i] != '!' && line[i] != '\r' && line[i] != '\n');
}

Lines Frame(bool comments, std::string_view bytes, const uint8_t pieces[4]) {
  Serial::LineFramer framer(comments);
  Lines lines;
  std::string line;
  size_t at = 0;
  for (int k = 0; at < bytes.size(); ++k) {
    const size_t length = pieces ? std::min<size_t>(pieces[k % 4] % 64 + 1, bytes.size() - at) : bytes.size();
    framer.Feed(bytes.substr(at, length));
    at += length;
    while (framer.Next(line)) {
      lines.emplace_back(line, framer.LineNumber());
      Check(framer.Held() <= bytes.size());
    }
  }
  return lines;
}

// The byte ring against a queue: appends of the pieces, each followed by
// taking lines (or bytes) as the input's next byte says.
void RingAgainstQueue(int capacity, std::string_view bytes, const uint8_t pieces[4]) {
  CByteRing ring;
  ring.Create(capacity);
  const size_t size = static_cast<size_t>(capacity > 0 ? capacity : CByteRing::kDefaultCapacity);
  Check(ring.Capacity() == static_cast<int>(size));
  std::string queue;
  size_t at = 0;
  for (int k = 0; at < bytes.size(); ++k) {
    const size_t length = std::min<size_t>(pieces[k % 4] % 64 + 1, bytes.size() - at);
    const std::string chunk(bytes.substr(at, length));
    at += length;
    ring.Append(chunk.data(), static_cast<int>(chunk.size()));
    queue += chunk.substr(0, size);
    if (queue.size() > size) queue.erase(0, queue.size() - size);
    Check(ring.Count() == static_cast<int>(queue.size()));
    Check(ring.Peek() == queue);

    const unsigned how = at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
    const char terminator = (how & 1) ? '\0' : '\n';
    const int limit = static_cast<int>(how >> 1) % (static_cast<int>(size) + 4);
    const size_t most = limit <= 0 || static_cast<size_t>(limit) > size ? size : static_cast<size_t>(limit);
    std::string line;
    const int taken = ring.TakeLine(line, terminator, limit);
    std::string expected;
    if (terminator == '\0') {
      expected = queue.substr(0, most);
      queue.erase(0, expected.size());
    } else if (const size_t end = queue.find('\n'); end != std::string::npos) {
      expected = queue.substr(0, end + 1);
      queue.erase(0, end + 1);
      if (expected.size() > most) expected.erase(0, expected.size() - most);
    }
    Check(taken == static_cast<int>(expected.size()));
    if (taken > 0) Check(line == expected);
    Check(ring.Peek() == queue);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a line framed", "a log line read"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const bool comments = (data[0] & 1) != 0;
  const int capacity = data[0] >> 1;  // 0: the default
  const uint8_t* pieces = data + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 5), size - 5);

  const Lines whole = Frame(comments, bytes, nullptr);
  const Lines cut = Frame(comments, bytes, pieces);
  Check(whole == cut);
  for (const auto& [line, number] : whole) {
    // Where the line ended in the input: its last start and the bytes after it.
    CheckLine(line, line.size() >= 2 && line[line.size() - 2] == '\r');
    Check(number >= 1);
  }
  if (!whole.empty()) Fuzz::Reached("a line framed");

  // A log file: the framer for log files fed the file and a last line end.
  if (!bytes.empty()) {
    std::string file(bytes);
    Lines read;
    std::FILE* in = ::fmemopen(file.data(), file.size(), "rb");
    Check(in != nullptr);
    Check(Serial::ReadLogLines(in, [&](const std::string& line, uint64_t number) { read.emplace_back(line, number); }));
    std::fclose(in);
    Check(read == Frame(true, file + "\n", nullptr));
    if (!read.empty()) Fuzz::Reached("a log line read");
  }

  RingAgainstQueue(capacity, bytes, pieces);
  return 0;
}
