#include <gtest/gtest.h>

#include <string>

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

  // The search ends at a NUL byte.
  ring.Clear();
  ring.Append("A\0B\n", 4);
  EXPECT_EQ(Take(ring, '\n', 0), "");
  EXPECT_EQ(ring.Count(), 4);
  // Terminator 0 takes what waits, NUL bytes too.
  EXPECT_EQ(Take(ring, 0, 0), std::string("A\0B\n", 4));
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
