// AIVDM/AIVDO sentences to whole message bodies: checksum, field checks and
// the reassembly of multi-sentence messages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "outside/communications/ais/ais_bits.h"

namespace Ais {

// One checked sentence, its fields pointing into the line.
struct Sentence {
  bool own = false;        // VDO: the own vessel's transmissions
  int total = 0;           // fragments in the message (1 to 9)
  int number = 0;          // this fragment (1 to total)
  int sequence = -1;       // sequential message id 0 to 9, -1 when empty
  char channel = 0;        // radio channel ("A", "B", "1", "2"), 0 when empty
  std::string_view payload;
  int fillBits = 0;
};

// Reads one "!" line: the sentence starts the line, after blanks or a tag
// block ("\s:...*hh\") at most; a checksum "*hh", when present, must
// match; text after it (receiver metadata) is ignored. False when the line
// is not a well-formed xxVDM/xxVDO sentence.
bool ParseSentence(std::string_view line, Sentence& out);

// Collects the fragments of multi-sentence messages. Fragments of one
// message share the sentence kind, channel and sequence id and must come in
// order; other sentences may come between them. An out-of-order or orphan
// fragment drops what was collected under its key; a fragment repeated at
// once is ignored.
class Assembler {
 public:
  enum class Result { None, Message };
  // Feeds one parsed sentence; when it completes a message, `out` holds the
  // body and the result is Message.
  Result Feed(const Sentence& s, Payload& out);
  void Clear();

 private:
  struct Slot {
    bool used = false;
    bool own = false;
    char channel = 0;
    int sequence = -1;
    int total = 0;
    int last = 0;           // number of the last fragment taken
    uint64_t age = 0;       // feed counter when last touched
    std::string chars;      // armoured characters so far
  };
  Slot* Find(const Sentence& s);
  std::array<Slot, 16> m_slots;
  uint64_t m_counter = 0;
};

}  // namespace Ais

namespace Ais {

// Lines to whole message bodies: ParseSentence, then the Assembler.
class LineDecoder {
 public:
  // True when `line` completed a message; Body() and Own() then describe it.
  bool Feed(std::string_view line) {
    Sentence s;
    if (!ParseSentence(line, s)) return false;
    m_own = s.own;
    return m_assembler.Feed(s, m_body) == Assembler::Result::Message;
  }
  const Payload& Body() const { return m_body; }
  bool Own() const { return m_own; }
  void Clear() { m_assembler.Clear(); }

 private:
  Assembler m_assembler;
  Payload m_body;
  bool m_own = false;
};

}  // namespace Ais
