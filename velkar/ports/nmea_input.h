// Sentence input: the polls of the GPS, AIS, gyro and ARPA ports, each line's
// first-character, length and checksum tests, and the dispatch by sentence
// type to the handlers of the fix, the heading, the ARPA targets, the
// satellites and the AIS decoder.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace NmeaInput {

struct State {
  std::string MagellanCSMReply;  // the two characters of the last sign-on reply
  bool polling = false;          // a poll is running (polls do not nest)
  std::set<int16_t> floodTold;   // ports whose dropped input the user was told of
};
State& S();
void Reset();

// The most lines one poll takes; the rest wait for the next tick (the port
// holds a few seconds of input and drops the oldest lines past that).
inline constexpr int kMaxLinesPerPoll = 2000;

// One line as read from each port, through that port's tests and dispatch.
// HandleGPSLine returns true when a position sentence was handed to its
// handler or an own-vessel AIS report was taken.
bool HandleGPSLine(std::string_view line);
void HandleAISLine(std::string_view line);
void HandleGyroLine(std::string_view line);
void HandleARPALine(std::string_view line);

// The polls: read each port until it has nothing waiting.
bool PollGPSInput();
void PollAISInput();
void PollGyroInput();
void PollARPAInput();

}  // namespace NmeaInput
