/*
 * Keeps the radar target table current from TTM sentences. ParseTTM frees, refuses or updates the
 * entry for a target number and notes the second of arrival; CheckArpaTimeout compares that second
 * with the clock and marks the named targets lost after too long a silence. An entry is in use
 * while its Name is not empty. Code that fills or empties a name must therefore bring highestUsed
 * up to date, since the time-out stops at that entry.
 */
#include "velkar/ports/arpa_input.h"

#include <cstdio>

#include "platform/prompter.h"
#include "velkar/foundation/globals.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/heading.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/ports/sentence.h"

namespace ArpaInput {

using Sentence::IsNumeric;
using Sentence::Num;
using Sentence::Value;

namespace {

std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// A distance or speed field converted by the units letter; an empty or
// non-numeric field, or an unknown letter, keeps the old value.
void TakeScaled(float& target, std::string_view field, char units) {
  if (!IsNumeric(field)) return;
  double factor = 0;
  switch (units) {
    case 'K': factor = kKilometreFactor; break;
    case 'N': factor = 1.0; break;
    case 'S': factor = kStatuteMileFactor; break;
    default: return;
  }
  // With 'K', 18.52 becomes 10 nautical miles (18.52 * 1000 / 1852).
  target = static_cast<float>(Value(field) * factor);
}

// An angle field, turned from relative to true with the own heading.
void TakeAngle(float& target, std::string_view field, bool relative, double ownHeading) {
  if (!IsNumeric(field)) return;
  double v = Value(field);
  // A relative 350 with a heading of 20 gives 370 before it is normalised.
  target = static_cast<float>(Heading::Normalise360(relative ? v + ownHeading : v));
}

}  // namespace

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

void ClearARPATarget(int entry) {
  // An entry outside the table is ignored. highestUsed is not changed here, so the caller runs
  // CountARPATargets after its last clearing.
  if (entry < 0 || entry >= kEntries) return;
  S().targets[entry] = ArpaTargetRecord{};
}

void CountARPATargets() {
  State& s = S();
  s.highestUsed = -1;
  // Searches down from entry 99 (101 - 2), so the first name found is the highest and free entries
  // below it do not matter.
  for (int i = kEntries - 2; i >= 0; --i) {
    if (!s.targets[i].Name.empty()) {
      s.highestUsed = static_cast<int16_t>(i);
      return;
    }
  }
}

void ClearAllNames() {
  State& s = S();
  for (auto& t : s.targets) t.Name.clear();
  s.highestUsed = -1;
}

void ParseTTM(std::string_view sentence) {
  State& s = S();
  Sentence::Pieces p = Sentence::Split(sentence, 17);
  if (!IsNumeric(p[1])) return;
  // Number 1 is entry 0 and number 100 is entry 99. A sentence refused by these checks does not
  // restart the time-out either.
  int index = Sentence::Whole(Value(p[1]) - 1);
  if (index < 0 || index >= kHighestTargetNumber) return;
  ArpaTargetRecord& t = s.targets[index];
  std::string_view status = p[12];
  bool relativeBearing = p[4] == "R";
  bool relativeCourse = p[7] == "R";
  double ownHeading = 0;
  if (status.empty() || status == "L") {
    // The lost entry may have been the highest in use, so the count is made again.
    t.Name.clear();
    t.Lost = -1;
    CountARPATargets();
    ++s.updates;
    s.lastEntry = index;
  } else if ((relativeBearing || relativeCourse) && !Heading::CurrentTrueHeading(ownHeading)) {
    // Relative angles cannot be placed without the own heading: the target
    // is not taken.
  } else {
    t.Status = status == "Q" ? 1 : 0;
    std::string_view name = Trim(p[11]);
    char number[16];
    std::snprintf(number, sizeof number, "T#%02d", index + 1);
    // A free entry takes the radar's name or, without one, its number: entry 4 becomes "T#05". A
    // number gives way to a name sent later. A real name stays until the name field comes empty,
    // which brings the number back.
    if (t.Name.empty()) {
      t.Name = name.empty() ? std::string(number) : std::string(name);
      CountARPATargets();
    } else if (t.Name.rfind("T#", 0) == 0) {
      if (!name.empty()) t.Name = name;
    } else if (name.empty()) {
      t.Name = number;
    }
    // Must be set before the scaled fields. Without a letter, range, speed and CPA keep their old
    // values.
    t.UnitsLetter = p[10].empty() ? '\0' : p[10][0];
    TakeScaled(t.Range, p[2], t.UnitsLetter);
    TakeScaled(t.Speed, p[5], t.UnitsLetter);
    TakeScaled(t.Cpa, p[8], t.UnitsLetter);
    TakeAngle(t.Bearing, p[3], relativeBearing, ownHeading);
    TakeAngle(t.Course, p[6], relativeCourse, ownHeading);
    t.Heading = t.Course;
    if (auto v = Num(p[9])) t.Tcpa = static_cast<float>(*v);
    t.Lost = 0;
    ++s.updates;
    s.lastEntry = index;
  }
  // Also reached for a lost target and for one refused for want of a heading: both show that the
  // radar is still sending.
  s.ArpaSentenceSeen = true;
  s.LastArpaSecond = Sentence::WholeSecond(Sentence::LocalClock());
}

void CheckArpaTimeout() {
  State& s = S();
  if (!s.ArpaSentenceSeen) return;
  if (Sentence::AgeOf(s.LastArpaSecond, Sentence::LocalClock()) < Comm::S().settings.ARPADelay) return;
  // Cleared so that one silence gives one notice; the next accepted sentence starts the watch
  // again. The names stay, so the lost targets remain in the table.
  s.ArpaSentenceSeen = false;
  for (int i = 0; i <= s.highestUsed; ++i) {
    if (!s.targets[i].Name.empty()) s.targets[i].Lost = -1;
  }
  PortsHooks::Notice("No ARPA information has been received\nduring the specified timeout period.",
                     Platform::Mb::Exclamation, Globals::S().ProgramTitle);
}

}  // namespace ArpaInput
