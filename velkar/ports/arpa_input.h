// The ARPA target table and the TTM sentences that keep it current, with the
// time-out that marks every target lost when the radar falls silent. The
// traffic-target module places, draws, lists and counts the table; it lives
// here, below it, because the port input writes it. The chart display's
// records (PositionRecord) are plain structs of a header: nothing of the
// chart display is linked.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "velkar/chartdisplay/chart_records.h"

namespace ArpaInput {

// The own vessel's predictor as a target carries it: on or off (-1/0), its
// length in minutes and where it ends.
struct TargetPredictor {
  int16_t Enabled = 0;
  float Minutes = 0;
  PositionRecord EndPosition;
};

struct ArpaTargetRecord {
  std::string Name;          // empty: a free entry
  PositionRecord Position;   // placed off the own vessel before each drawing
  float Range = 0;           // nautical miles
  float Bearing = 0;         // degrees true
  float Heading = 0;         // degrees (the target's course; -1 none)
  float Speed = 0;           // knots
  float Course = 0;          // degrees true
  int16_t Status = 0;        // 1 query
  int16_t Lost = 0;          // -1 true
  char UnitsLetter = '\0';   // K, N or S of the last TTM
  TargetPredictor Predictor; // copied from the own vessel's when placed
  int32_t Colour = 0;        // symbol fill, 0x00BBGGRR, set when placed
  float Cpa = 0;             // nautical miles, as the radar sent it
  float Tcpa = 0;            // minutes, as the radar sent it
};

// Entries 0 to 100; a TTM target number n lives in entry n - 1 (1 to 100).
inline constexpr int kEntries = 101;
inline constexpr int kHighestTargetNumber = 100;

struct State {
  std::array<ArpaTargetRecord, kEntries> targets{};
  int16_t highestUsed = -1;  // highest entry in use (entry 100 is never counted), -1 none
  bool ArpaSentenceSeen = false;
  int32_t LastArpaSecond = 0;
  uint64_t updates = 0;  // target entries written or removed by TTM since start
  int lastEntry = -1;    // the entry of the last one
};
State& S();
void Reset();

// Units letter factors to nautical miles (and knots).
inline constexpr double kKilometreFactor = 1000.0 / 1852.0;
inline constexpr double kStatuteMileFactor = 1609.344 / 1852.0;

void ParseTTM(std::string_view sentence);
void CheckArpaTimeout();

void ClearARPATarget(int entry);
void CountARPATargets();
// Empties the names of entries 0 to the highest that has one.
void ClearAllNames();

}  // namespace ArpaInput
