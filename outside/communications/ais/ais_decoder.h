// The whole AIS decoder: lines in, the target table out. The library's
// exports hold one of these (with a lock and the program's clock).
#pragma once

#include <cstdint>
#include <string_view>

#include "outside/communications/ais/ais_report.h"
#include "outside/communications/ais/ais_sentence.h"
#include "outside/communications/ais/ais_targets.h"

namespace Ais {

class Decoder {
 public:
  // `capacity`: the most targets held (TargetTable).
  explicit Decoder(int capacity = 1000) : m_table(capacity) {}

  // One line heard at `nowMs`; true when it completed a message that
  // changed the table or the own vessel.
  bool Decode(std::string_view line, int64_t nowMs) {
    return m_lines.Feed(line) && DecodeReport(m_lines.Body(), m_report) &&
           m_table.Apply(m_report, m_lines.Own(), nowMs);
  }
  TargetTable& Table() { return m_table; }
  const TargetTable& Table() const { return m_table; }
  // Empties the table and forgets incomplete messages.
  void Clear() {
    m_table.Clear();
    m_lines.Clear();
  }

 private:
  LineDecoder m_lines;
  Report m_report;
  TargetTable m_table;
};

}  // namespace Ais
