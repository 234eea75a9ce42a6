// The vessel update: the own vessel's heartbeat, called by the main loop at
// least once a second and at once after a position sentence. One call moves
// the vessel by its mode (GPS fix, dead reckoning, the position file), makes
// the mode changes the fix calls for, and then runs everything that depends
// on the position, in a fixed order, each step on its own: a failing step is
// reported under "UpdateVesselPos" and the next one runs.
//
// Nothing modal happens inside a call: the keep-trying question, the
// first-position chart picker and error reports are queued and shown after
// the tick (RunAfterTick), while updates and alarms go on; an error is shown
// once per kind and then only logged until that step works again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "velkar/ports/gps_fix.h"
#include "velkar/ports/heading.h"
#include "platform/error_once.h"
#include "velkar/vessel/vessel_records.h"

namespace VesselUpdate {

using Vessel::ActiveWaypointRecord;
using Vessel::PredictorRecord;

// What the update takes from the modules around it. Reset() fills each with
// the real operation where one exists in the program today; the others (the
// logbook, the alarms, the boundaries) do nothing until their owners fill
// them, and tests put recording fakes in every one.
struct Hooks {
  // ---- instrument ports
  std::function<void(GpsFix::GpsFixRecord& fix)> GetGPSFix;
  std::function<void(Heading::HeadingRecord& heading)> GetHeadingData;
  std::function<void()> StopGPSMode;  // with the redraw

  // ---- the follow-up chain, in its order
  std::function<void()> ShowVesselConsole;                   // 1
  std::function<void(int16_t kind)> AddLogEntry;             // 2 (and the loss entry)
  std::function<void()> ShowARPAConsole;                     // 3
  std::function<void()> ShowTrackingConsole;                 // 3
  std::function<void()> CheckTrackTimeDistance;              // 4
  std::function<void()> ShowActiveWaypointConsole;           // 5
  std::function<void()> RedrawChartView;                     // 6
  std::function<void(const PositionRecord& position, const PredictorRecord& predictor)> CheckBoundaries;  // 7
  std::function<void(const PositionRecord& position)> CheckAnchorAlarm;                                // 8
  std::function<void(ActiveWaypointRecord& target)> CheckArrivalAlarm;                                 // 9
  std::function<void(ActiveWaypointRecord& target)> CheckXTEAlarm;                                     // 9
  std::function<void()> ShowCursorPosition;                  // 10
  std::function<void()> RefreshVesselVariation;              // 11
  std::function<void()> CheckAutoLog;                        // 12
  std::function<void()> UpdateVesselTide;                    // 13
  std::function<void()> RefreshSatInfo;                      // 14

  // ---- the first-position chart choice
  std::function<void(const PositionRecord& position)> ZoomToChart;  // the picker (modal: after the tick)
  std::function<void(const std::string& number)> NewChart;
  std::function<void(const PositionRecord& position)> ShowHiResAtPosition;

  // ---- after the tick: runs the queued work once the event loop is back
  // (a zero-time timer); empty: RunAfterTick is called by hand (tests).
  std::function<void()> ScheduleAfterTick;
};
Hooks& H();
// The hooks back to the real operations, the state to start-up.
void Reset();

struct State {
  bool questionPending = false;           // the keep-trying question is queued or up
  bool chartChoicePending = false;        // the chart picker is queued or up
  std::map<std::string, Platform::ErrorOnce> stepErrors;  // each step's errors shown and not yet cleared
  std::vector<std::function<void()>> afterTick;
  bool afterTickScheduled = false;
};
State& S();

// The update itself; the result is the fix status (1 valid, 0 poor or none, -1 lost).
int16_t UpdateVesselPos();

// Reckons the vessel from its DR base to now: in DR mode the base moves to
// the reckoned position and time.
void ReckonFromBase(float now);

// The age line GenLabel(50): prefix and age in seconds.
std::string AgeText(const std::string& prefix, double age);

// The first-position chart choice at the vessel's position.
void ChooseFirstChart();

// Shows what the last calls queued (questions, the chart picker, error
// reports), in order. Updates go on while a shown dialog waits.
void RunAfterTick();

// Fills the main loop's and the chart library's hooks: UpdateVesselPos, the
// GPS port's poll and GPS mode, and the installed-chart look-up from the
// chart catalogue.
void Install();

}  // namespace VesselUpdate
