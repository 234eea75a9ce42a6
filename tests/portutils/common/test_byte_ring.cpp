#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portutils/common/byte_ring.h"

namespace {

std::string Take(CByteRing& ring, char terminator, int limit, int* result = nullptr) {
  std::string line;
  int n = ring.TakeLine(line, terminator, limit);
  if (result) *result = n;
  EXPECT_EQ(static_cast<int>(line.size()), n);
  return line;
}

TEST(ByteRing, AChunkLongerThanTheRingKeepsItsFirstBytes) {
  CByteRing ring;
  ring.Create(4096);
  std::string chunk;
  for (int i = 0; i < 5000; ++i) chunk.push_back(static_cast<char>('A' + i % 26));
  ring.Append(chunk.data(), static_cast<int>(chunk.size()));
  EXPECT_EQ(ring.Count(), 4096);
  EXPECT_EQ(ring.Peek(), chunk.substr(0, 4096));
}

TEST(ByteRing, OverflowDropsTheOldestAndReadingGoesOnAcrossTheWrap) {
  CByteRing ring;
  ring.Create(8);
  ring.Append("12345678", 8);
  ring.Append("AB", 0);  // length 0: up to the NUL
  EXPECT_EQ(ring.Peek(), "345678AB");
  EXPECT_EQ(Take(ring, '8', 0), "345678");
  EXPECT_EQ(ring.Peek(), "AB");

  // A line that wraps past the end of the block comes out whole and in order.
  ring.Clear();
  ring.Append("abcde\n", 6);
  EXPECT_EQ(Take(ring, '\n', 0), "abcde\n");
  ring.Append("xyz", 3);  // the ring emptied, so this starts the block again
  EXPECT_EQ(Take(ring, 0, 2), "xy");
  ring.Append("fgh\nij", 6);  // from position 2: wraps
  EXPECT_EQ(Take(ring, '\n', 0), "zfgh\n");
  EXPECT_EQ(Take(ring, 0, 1), "i");
  EXPECT_EQ(Take(ring, 0, 0), "j");
  EXPECT_EQ(ring.Count(), 0);
}

TEST(ByteRing, TakeLineRules) {
  CByteRing ring;
  ring.Create(0);
  EXPECT_EQ(ring.Capacity(), 4096);

  // The whole line goes; only its last `limit` bytes come back.
  ring.Append("AB\n", 3);
  int n = -1;
  EXPECT_EQ(Take(ring, 10, 1, &n), "\n");
  EXPECT_EQ(n, 1);
  EXPECT_EQ(ring.Count(), 0);
  ring.Append("HELLO\nREST", 10);
  EXPECT_EQ(Take(ring, '\n', 3), "LO\n");
  EXPECT_EQ(ring.Peek(), "REST");

  // No terminator waiting: nothing is taken.
  EXPECT_EQ(Take(ring, '\n', 0, &n), "");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ring.Count(), 4);

  // Terminator 0 takes what waits, NUL bytes too.
  ring.Clear();
  ring.Append("A\0B\n", 4);
  EXPECT_EQ(Take(ring, 0, 0), std::string("A\0B\n", 4));
}

// A NUL is a byte of its line wherever it stands: the lines come whole and
// at once, none held back until the ring overflows.
TEST(ByteRing, ANulNeverHoldsBackOrCutsALine) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    std::string left;
  };
  const Case cases[] = {
      {"$A*00\r\n\0$B*00\r\n"s, {"$A*00\r\n", "\0$B*00\r\n"s}, ""},
      {"\0$A*00\r\n"s, {"\0$A*00\r\n"s}, ""},
      {"$A,\0,1\r\n$B\r\n"s, {"$A,\0,1\r\n"s, "$B\r\n"}, ""},
      {"$A\r\0\n$B\r\n"s, {"$A\r\0\n"s, "$B\r\n"}, ""},
      {"\0\0\n"s, {"\0\0\n"s}, ""},
      {"$A\n\0"s, {"$A\n"}, "\0"s},
  };
  for (const Case& c : cases) {
    CByteRing ring;
    ring.Create(64);
    ring.Append(c.bytes.data(), static_cast<int>(c.bytes.size()));
    std::vector<std::string> lines;
    std::string line;
    while (ring.TakeLine(line, '\n', 0) > 0) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.bytes.size();
    EXPECT_EQ(ring.Peek(), c.left);
  }
}

TEST(ByteRing, WithoutABlock) {
  CByteRing ring;
  EXPECT_EQ(Take(ring, '\n', 0), "");
  ring.Append("x\n", 2);  // makes the default block
  EXPECT_EQ(ring.Capacity(), 4096);
  ring.Discard();
  EXPECT_EQ(ring.Capacity(), 0);
  EXPECT_EQ(ring.Count(), 0);
  EXPECT_EQ(Take(ring, 0, 0), "");
}

}  // namespace
