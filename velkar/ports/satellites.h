// Satellites in view from GSV sentences: one table per talker (GP, GL, GA,
// GB...), each as long as the counts its sentences give.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Satellites {

struct SatInfoRecord {
  int16_t PRN = 0;
  int16_t Elevation = 0;
  int16_t Azimuth = 0;
  int16_t SNR = 0;
  bool Written = false;  // a GSV has filled this entry
};

struct TalkerTable {
  std::string talker;        // "GP", "GL", ...
  int16_t SatsInView = 0;    // from the last GSV of this talker that gave one
  std::vector<SatInfoRecord> sats;  // entry i is satellite i + 1 of the sequence
};

// The most satellites one talker's table holds (16 messages of four).
inline constexpr int kMaxPerTalker = 64;

struct State {
  std::vector<TalkerTable> tables;
  int16_t SatsInView = 0;  // from the last GSV that gave one, any talker
};
State& S();
void Reset();

void ParseGSV(std::string_view sentence);

// The table of a talker, or nullptr.
const TalkerTable* Table(std::string_view talker);
// The satellites to draw: entries within the count in view that a GSV wrote.
std::vector<SatInfoRecord> InView(const TalkerTable& table);

}  // namespace Satellites
