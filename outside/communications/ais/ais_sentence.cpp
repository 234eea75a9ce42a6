/*
 * Checks one text line, splits it into a Sentence, and joins the fragments of longer messages into
 * one Payload. ParseSentence copies no text: the payload is a view into the line, so it must be
 * used while the line lives. The Assembler therefore copies fragments into its slots, and passes
 * single-sentence messages straight on.
 */
#include "outside/communications/ais/ais_sentence.h"

#include "platform/text.h"

namespace Ais {

namespace {

using Platform::Text::HexDigit;
using Platform::Text::NmeaChecksum;

// A one-digit field: its value, -1 when empty, -2 when anything else.
int SmallNumber(std::string_view f) {
  if (f.empty()) return -1;
  if (f.size() == 1 && f[0] >= '0' && f[0] <= '9') return f[0] - '0';
  return -2;
}

}  // namespace

bool ParseSentence(std::string_view line, Sentence& out) {
  // Leading blanks and a tag block ("\...\") may come before the "!".
  size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  // The tag block is skipped before the search for "*", because it has a checksum of its own.
  if (at < line.size() && line[at] == '\\') {
    const size_t close = line.find('\\', at + 1);
    if (close == std::string_view::npos) return false;
    at = close + 1;
  }
  if (at >= line.size() || line[at] != '!') return false;
  line.remove_prefix(at + 1);
  // The body ends at the checksum marker or at the end of the line.
  size_t end = line.find('*');
  if (end != std::string_view::npos) {
    // Both hex digits must be there: with "*" at index 10 the line needs at least 13 characters.
    if (end + 3 > line.size()) return false;
    const int hi = HexDigit(line[end + 1]), lo = HexDigit(line[end + 2]);
    if (hi < 0 || lo < 0) return false;
    // The sum covers the text between "!" and "*", both left out; "5C" stands for 5 * 16 + 12 =
    // 92.
    if (NmeaChecksum(line.substr(0, end)) != static_cast<unsigned>(hi * 16 + lo)) return false;
  } else {
    end = line.size();
    while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == '\n' || line[end - 1] == ' ' ||
                       line[end - 1] == '\t'))
      --end;
  }
  std::string_view body = line.substr(0, end);

  // Seven fields: address, total, number, sequence, channel, payload, fill.
  std::string_view f[7];
  int n = 0;
  size_t start = 0;
  // Exactly six commas are accepted. The seventh field takes the rest of the body, so one comma
  // more fails, as does one too few.
  for (;;) {
    size_t comma = body.find(',', start);
    if (n == 6) {
      if (comma != std::string_view::npos) return false;
      f[n++] = body.substr(start);
      break;
    }
    if (comma == std::string_view::npos) return false;
    f[n++] = body.substr(start, comma - start);
    start = comma + 1;
  }
  const std::string_view address = f[0];
  if (address.size() != 5 || address.substr(2, 2) != "VD") return false;
  if (address[4] == 'M') {
    out.own = false;
  } else if (address[4] == 'O') {
    out.own = true;
  } else {
    return false;
  }
  out.total = SmallNumber(f[1]);
  out.number = SmallNumber(f[2]);
  out.sequence = SmallNumber(f[3]);
  // An empty total or number is -1 and fails here, while an empty sequence is allowed.
  if (out.total < 1 || out.number < 1 || out.number > out.total || out.sequence == -2) return false;
  if (f[4].size() > 1) return false;
  out.channel = f[4].empty() ? 0 : f[4][0];
  out.payload = f[5];
  if (out.payload.empty() || out.payload.size() > 82) return false;
  for (unsigned char c : out.payload)
    if (SixBitValue(c) < 0) return false;
  out.fillBits = SmallNumber(f[6]);
  if (out.fillBits < 0 || out.fillBits > 5) return false;
  return true;
}

Assembler::Slot* Assembler::Find(const Sentence& s) {
  for (Slot& slot : m_slots)
    if (slot.used && slot.own == s.own && slot.channel == s.channel && slot.sequence == s.sequence)
      return &slot;
  return nullptr;
}

Assembler::Result Assembler::Feed(const Sentence& s, Payload& out) {
  // Counts every sentence, so a slot's age is the order in which it was last touched, not a time.
  ++m_counter;
  if (s.total == 1) return out.Assign(s.payload, s.fillBits) ? Result::Message : Result::None;

  Slot* slot = Find(s);
  if (s.number == 1) {
    if (!slot) {
      // A free slot, else the one untouched longest.
      slot = &m_slots[0];
      for (Slot& candidate : m_slots) {
        if (!candidate.used) {
          slot = &candidate;
          break;
        }
        if (candidate.age < slot->age) slot = &candidate;
      }
    }
    // Fragment 1 starts afresh, even over a message under the same key that is still incomplete.
    slot->used = true;
    slot->own = s.own;
    slot->channel = s.channel;
    slot->sequence = s.sequence;
    slot->total = s.total;
    slot->last = 1;
    slot->age = m_counter;
    slot->chars.assign(s.payload);
    return Result::None;
  }
  if (!slot) return Result::None;  // orphan: its first fragment never came
  // This must come before the gap test, which would take a repeated fragment for a break in the
  // order and drop the message.
  if (s.total == slot->total && s.number == slot->last) return Result::None;  // repeated
  if (s.total != slot->total || s.number != slot->last + 1) {
    slot->used = false;  // a gap: the message cannot be completed
    return Result::None;
  }
  slot->chars.append(s.payload);
  slot->last = s.number;
  slot->age = m_counter;
  if (s.number < s.total) return Result::None;
  slot->used = false;
  // The slot is free by now whether or not Assign succeeds. Only the last fragment's fill bits
  // count.
  return out.Assign(slot->chars, s.fillBits) ? Result::Message : Result::None;
}

void Assembler::Clear() {
  for (Slot& slot : m_slots) slot.used = false;
}

}  // namespace Ais
