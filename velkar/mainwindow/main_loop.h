// The main loop: the main window's timer MainTimer, every 100 ms. Each tick
// polls the instrument ports, lets the tracking file be re-read, updates the
// own vessel at least once a second and at once after a position sentence,
// sends the NMEA output every 2 s and runs the chart look-ahead every 5 s
// (while a vessel is active), and writes the time into the status line.
// Times are seconds since local midnight (Platform::GetClock().Timer()).
#pragma once

#include <map>
#include <string>

#include "platform/error_once.h"

class FrmMain;

namespace MainLoop {

struct MainLoopState {
  double LastNMEATime = 0;
  double LastLookAheadTime = 0;
  double LastVesselUpdateTime = 0;
  bool Busy = false;
  // Each step's errors shown and not yet cleared by a run without one.
  std::map<std::string, Platform::ErrorOnce> StepErrors;
};
MainLoopState& S();
void Reset();  // the state to zero and the timer stopped

// One tick. A tick that arrives while another runs returns at once. Each step
// reports its own failure (under the name of the procedure it called) once
// per kind until the step has run without one again, and the tick goes on
// with the next step; Busy is cleared on every way out.
void MainTimerTick();

// The time as the status line shows it (the locale's short time format).
std::string ShortTimeText();

// Starts or stops the 100 ms timer (it exists once a main window is attached,
// or on its own without one).
void EnableTimer(bool enabled);
bool IsTimerEnabled();

// Gives the main window its timer and its resize and close handling: a
// resize stores the window's placement, closing it stores the placement and
// ends the program.
void AttachToMainWindow(FrmMain& window);

}  // namespace MainLoop
