// Running a peer program beside a bench and checking what it wrote. A peer
// that fails, prints an error line, answers fewer or more lines than it was
// given or answers the first point otherwise than the library does stops the
// bench with its message and a non-zero exit, so that no figure is ever
// measured on a peer's error path.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace BenchPeer {

// Stops the bench: "<peer>: <what>" on standard error, exit status 1.
[[noreturn]] inline void Fail(const std::string& peer, const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "\n%s: %s\n", peer.c_str(), what.c_str());
  std::exit(EXIT_FAILURE);
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first line of `text` (at most 200 characters), for a message.
inline std::string FirstLine(std::string_view text) {
  const size_t end = text.find('\n');
  std::string line(text.substr(0, std::min<size_t>(end, 200)));
  return line.empty() ? std::string("(nothing)") : line;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Runs `command` (a shell command line) with `input` as its standard input,
// its standard output to `output` and its standard error to `output`.err.
// Stops the bench when the peer cannot start, exits non-zero or writes
// anything on its standard error.
inline void Run(const std::string& peer, const std::string& command, const std::string& input,
                const std::string& output) {
  const std::string errors = output + ".err";
  const std::string line = command + " < " + Quoted(input) + " > " + Quoted(output) + " 2> " + Quoted(errors);
  const int status = std::system(line.c_str());
  const std::string said = ReadText(errors);
  if (status == -1) Fail(peer, "could not be started");
  if (!WIFEXITED(status)) Fail(peer, "stopped by a signal: " + FirstLine(said));
  if (WEXITSTATUS(status) != 0)
    Fail(peer, "exited with status " + std::to_string(WEXITSTATUS(status)) + ": " + FirstLine(said));
  if (!said.empty()) Fail(peer, "wrote an error: " + FirstLine(said));
}

// The numbers at the start of `line`, as many as `count`; false when the
// line holds fewer (an error text, "*" for a refused point, garbage).
inline bool ReadNumbers(std::string_view line, size_t count, std::vector<double>& out) {
  out.clear();
  std::string copy(line);
  const char* p = copy.c_str();
  while (out.size() < count) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(p, &end);
    if (end == p || errno == ERANGE || !std::isfinite(value)) return false;
    out.push_back(value);
    p = end;
  }
  return true;
}

// Checks a peer's numeric output in `output`: exactly `lines` lines, each
// starting with `expected.size()` numbers, and the first line's numbers each
// within `tolerance` of `expected` (the library's answer for the first input
// point).
inline void CheckColumns(const std::string& peer, const std::string& output, size_t lines,
                         const std::vector<double>& expected, double tolerance) {
  const std::string text = ReadText(output);
  size_t count = 0, start = 0;
  std::vector<double> numbers, first;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    if (!ReadNumbers(line, expected.size(), numbers))
      Fail(peer, "line " + std::to_string(count + 1) + " is no answer: " + FirstLine(line));
    if (count == 0) first = numbers;
    ++count;
    start = end + 1;
  }
  if (count != lines)
    Fail(peer, "answered " + std::to_string(count) + " lines for " + std::to_string(lines) + " points");
  for (size_t i = 0; i < expected.size(); ++i) {
    if (!(std::fabs(first[i] - expected[i]) <= tolerance)) {
      std::ostringstream message;
      message.precision(12);
      message << "the first point's value " << i + 1 << " is " << first[i] << ", the library's " << expected[i]
              << " (tolerance " << tolerance << ")";
      Fail(peer, message.str());
    }
  }
}

}  // namespace BenchPeer
