#include "velkar/ports/satellites.h"

#include "velkar/ports/sentence.h"

namespace Satellites {

using Sentence::IsNumeric;
using Sentence::Num;
using Sentence::Value;

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

const TalkerTable* Table(std::string_view talker) {
  for (const auto& t : S().tables) {
    if (t.talker == talker) return &t;
  }
  return nullptr;
}

std::vector<SatInfoRecord> InView(const TalkerTable& table) {
  std::vector<SatInfoRecord> out;
  for (size_t i = 0; i < table.sats.size() && i < static_cast<size_t>(table.SatsInView); ++i) {
    if (table.sats[i].Written) out.push_back(table.sats[i]);
  }
  return out;
}

void ParseGSV(std::string_view sentence) {
  Sentence::Pieces p = Sentence::Split(sentence, 21);
  if (!IsNumeric(p[1])) return;
  int message = 1;
  if (auto v = Num(p[2])) message = Sentence::Whole(*v);
  int base = 4 * (message - 1);
  if (message < 1 || base + 4 > kMaxPerTalker) return;
  std::string talker(sentence.size() >= 3 ? sentence.substr(1, 2) : std::string_view());
  State& s = S();
  TalkerTable* table = nullptr;
  for (auto& t : s.tables) {
    if (t.talker == talker) table = &t;
  }
  if (!table) {
    s.tables.push_back(TalkerTable{talker, 0, {}});
    table = &s.tables.back();
  }
  if (IsNumeric(p[3])) {
    int16_t n = Sentence::Whole(Value(p[3]));
    if (n < 0) n = 0;
    if (n > kMaxPerTalker) n = kMaxPerTalker;
    table->SatsInView = n;
    s.SatsInView = n;
  }
  // Only data fields count: the checksum digits after the last block are no
  // satellite number.
  int dataFields = Sentence::DataFieldCount(sentence);
  auto field = [&](int f) { return f <= dataFields ? p[f] : std::string_view(); };
  for (int k = 1; k <= 4; ++k) {
    // A block the sentence does not carry leaves its entry alone.
    if (field(4 * k).empty()) continue;
    size_t entry = static_cast<size_t>(base + k - 1);
    if (table->sats.size() <= entry) table->sats.resize(entry + 1);
    SatInfoRecord& r = table->sats[entry];
    SatInfoRecord next = r;
    if (auto v = Num(field(4 * k))) next.PRN = Sentence::Whole(*v);
    // An empty field keeps what this satellite last sent, never what another
    // satellite left in the same place of the table.
    if (!r.Written || next.PRN != r.PRN) next = SatInfoRecord{next.PRN, 0, 0, 0, false};
    if (auto v = Num(field(4 * k + 1))) next.Elevation = Sentence::Whole(*v);
    if (auto v = Num(field(4 * k + 2))) next.Azimuth = Sentence::Whole(*v);
    if (auto v = Num(field(4 * k + 3))) next.SNR = Sentence::Whole(*v);
    next.Written = true;
    r = next;
  }
}

}  // namespace Satellites
