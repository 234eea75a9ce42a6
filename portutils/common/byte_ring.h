// A fixed-size ring of bytes in which a port's received bytes wait until a
// whole line can be taken. When more bytes arrive than it holds, the oldest
// are overwritten.
#pragma once

#include <string>
#include <vector>

class CByteRing {
 public:
  static constexpr int kDefaultCapacity = 4096;

  // Discards any old block and allocates a zeroed one (0 means 4096).
  void Create(int capacity = kDefaultCapacity);
  // Frees the block; capacity and positions return to 0.
  void Discard();
  // Empties the ring, keeping the block.
  void Clear();
  // Writes the bytes after the newest ones (length 0: up to the first NUL),
  // creating the default block when there is none. A chunk longer than the
  // capacity is cut to its first bytes; on overflow the oldest bytes go.
  void Append(const char* bytes, int length);
  int Count() const { return m_count; }
  int Capacity() const { return static_cast<int>(m_block.size()); }
  // All waiting bytes, oldest first.
  std::string Peek() const;
  // With `terminator` not 0: when the waiting bytes (NUL bytes among them,
  // as ordinary bytes) hold the terminator, removes the line up to and including it and returns its
  // last `limit` bytes at most; else takes nothing. With terminator 0:
  // removes and returns up to `limit` waiting bytes. A limit of 0, or above
  // the capacity, means the capacity. `line` receives the bytes; the result
  // is their number.
  int TakeLine(std::string& line, char terminator, int limit);

 private:
  void Remove(int count);

  std::vector<char> m_block;
  int m_read = 0;   // the oldest waiting byte
  int m_count = 0;  // bytes waiting
};
