// The growable array the display records are kept in: elements are values,
// constructed with their defaults when the array grows. The allocation grows
// by the array's own step or, when none is set, by an eighth of the current
// size (at least 4, at most 1024 elements), so a host adding one element at
// a time does not reallocate on every add.
#pragma once

#include <algorithm>
#include <vector>

template <class T>
class CRecordArray {
 public:
  int GetSize() const { return static_cast<int>(m_Data.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_Data.empty(); }
  // Elements the allocation holds before it has to grow again.
  int GetAllocated() const { return m_Allocated; }
  // A step of 0 or less goes back to growing by an eighth.
  void SetGrowBy(int step) { m_GrowBy = step; }

  void SetSize(int size) {
    if (size < 0) size = 0;
    if (size > m_Allocated) {
      int step = m_GrowBy;
      if (step <= 0) step = std::clamp(GetSize() / 8, 4, 1024);
      m_Allocated = std::max(size, m_Allocated + step);
      m_Data.reserve(static_cast<size_t>(m_Allocated));
    }
    m_Data.resize(static_cast<size_t>(size));
  }
  int Add(const T& element) {
    const int index = GetSize();
    SetSize(index + 1);
    m_Data[static_cast<size_t>(index)] = element;
    return index;
  }
  void RemoveAt(int index, int count = 1) {
    if (index < 0 || count <= 0 || index >= GetSize()) return;
    const int end = std::min(GetSize(), index + count);
    m_Data.erase(m_Data.begin() + index, m_Data.begin() + end);
  }
  void RemoveAll() {
    m_Data.clear();
    m_Data.shrink_to_fit();
    m_Allocated = 0;
  }

  // Null outside the array.
  T* GetAt(int index) { return index >= 0 && index < GetSize() ? &m_Data[static_cast<size_t>(index)] : nullptr; }
  const T* GetAt(int index) const {
    return index >= 0 && index < GetSize() ? &m_Data[static_cast<size_t>(index)] : nullptr;
  }
  T& operator[](int index) { return m_Data[static_cast<size_t>(index)]; }
  const T& operator[](int index) const { return m_Data[static_cast<size_t>(index)]; }
  T* GetData() { return m_Data.data(); }
  const T* GetData() const { return m_Data.data(); }
  auto begin() { return m_Data.begin(); }
  auto end() { return m_Data.end(); }
  auto begin() const { return m_Data.begin(); }
  auto end() const { return m_Data.end(); }

 private:
  std::vector<T> m_Data;
  int m_Allocated = 0;
  int m_GrowBy = 0;
};
