/*
 * Keeps waiting bytes in a circular block described by the oldest byte's position and a count; the
 * write position is derived from both. Append adds at the end and pushes out the oldest on
 * overflow, while TakeLine copies from the front and lets Remove advance. No lock is taken here,
 * so threads sharing a ring must take turns.
 */
#include "portutils/common/byte_ring.h"

#include <algorithm>
#include <cstring>

void CByteRing::Create(int capacity) {
  m_block.assign(static_cast<size_t>(capacity > 0 ? capacity : kDefaultCapacity), '\0');
  m_read = 0;
  m_count = 0;
}

void CByteRing::Discard() {
  m_block.clear();
  m_block.shrink_to_fit();
  m_read = 0;
  m_count = 0;
}

void CByteRing::Clear() {
  m_read = 0;
  m_count = 0;
}

void CByteRing::Append(const char* bytes, int length) {
  if (!bytes) return;
  if (length == 0) length = static_cast<int>(std::strlen(bytes));
  if (length <= 0) return;
  if (m_block.empty()) Create();
  const int capacity = Capacity();
  length = std::min(length, capacity);
  // With capacity 8, read position 6 and 3 bytes waiting, writing starts at (6 + 3) % 8 = 1.
  int write = (m_read + m_count) % capacity;
  for (int i = 0; i < length; ++i) {
    m_block[static_cast<size_t>(write)] = bytes[i];
    write = (write + 1) % capacity;
  }
  const int total = m_count + length;
  if (total > capacity) {
    // The oldest bytes were overwritten: reading goes on with the oldest
    // byte that survived, which follows the newest one.
    m_read = write;
    m_count = capacity;
  } else {
    m_count = total;
  }
}

std::string CByteRing::Peek() const {
  std::string out;
  out.reserve(static_cast<size_t>(m_count));
  for (int i = 0; i < m_count; ++i) out.push_back(m_block[static_cast<size_t>((m_read + i) % Capacity())]);
  return out;
}

// Needs an allocated block, as the modulo divides by the capacity, and a count no greater than the
// bytes waiting.
void CByteRing::Remove(int count) {
  m_count -= count;
  m_read = (m_read + count) % Capacity();
  if (m_count == 0) m_read = 0;
}

int CByteRing::TakeLine(std::string& line, char terminator, int limit) {
  line.clear();
  if (m_block.empty() || m_count == 0) return 0;
  const int capacity = Capacity();
  if (limit <= 0 || limit > capacity) limit = capacity;
  if (terminator == '\0') {
    const int n = std::min(limit, m_count);
    for (int i = 0; i < n; ++i) line.push_back(m_block[static_cast<size_t>((m_read + i) % capacity)]);
    Remove(n);
    return n;
  }
  int length = 0;
  for (int i = 0; i < m_count; ++i) {
    // A NUL is an ordinary byte of its line: it neither ends the search nor
    // holds back the lines after it.
    const char c = m_block[static_cast<size_t>((m_read + i) % capacity)];
    if (c == terminator) {
      length = i + 1;
      break;
    }
  }
  if (length == 0) return 0;
  const int keep = std::min(length, limit);
  // A line over the limit loses its beginning: of 10 bytes with limit 4, bytes 6 to 9 are
  // returned, terminator included, yet all 10 are removed.
  for (int i = length - keep; i < length; ++i)
    line.push_back(m_block[static_cast<size_t>((m_read + i) % capacity)]);
  Remove(length);
  return keep;
}
