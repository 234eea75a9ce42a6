// ARPA targets on the chart: each radar target of the table the TTM input
// keeps (ArpaInput) is placed by range and bearing off the own vessel, drawn
// with its name and predictor after each full redraw, shown in the console
// panel "ARPA - Active Target", picked by a right click, centred on from a
// list and printed on the chart printout. No target's CPA or TCPA is worked
// out here: `Cpa` and `Tcpa` are shown and kept as the radar sent them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "oravel/draw_target.h"
#include "velkar/ports/arpa_input.h"

namespace Selection {
struct PickRecord;
}

namespace Targets {

// The table's bookkeeping stays with the table.
using ArpaInput::ArpaTargetRecord;
using ArpaInput::ClearARPATarget;
using ArpaInput::CountARPATargets;

// Symbol colours, 0x00BBGGRR.
inline constexpr int32_t kArpaYellow = 0x00FFFF;
inline constexpr int32_t kArpaBlue = 0xFF0000;
inline constexpr int32_t kArpaRed = 0x0000FF;
inline constexpr int32_t kArpaBlack = 0x000000;

// What the ARPA drawer and console take from the main window. Install()
// binds them to the console's labels and the event loop; tests put
// recording fakes there.
struct ArpaHooks {
  // The console's value label LabARPA(index), 0 to 7.
  std::function<void(int index, const std::string& text)> SetLabARPA;
  // Lets pending window events run (the main timer may parse TTM meanwhile).
  std::function<void()> ProcessEvents;
};
ArpaHooks& ArpaH();

struct ArpaState {
  int16_t ActiveARPATarget = -1;  // -1 none
};
ArpaState& Arpa();
// The active target back to none and the hooks emptied.
void ResetArpa();

int16_t GetActiveARPATarget();
void SetActiveARPATarget(int16_t index);
// The stored name of a target, "" outside the table.
std::string ArpaTargetName(int16_t index);

// The target's position off the own vessel, its predictor settings and its
// colour (red lost, yellow active, blue otherwise).
void PlaceARPATarget(int16_t index);
// One target on the chart view (nothing without an active own vessel).
void DrawARPAObject(int16_t index, OravelDc* dc);
// Every named target up to the highest index, then the console; window
// events run after each index.
void DrawAllARPATargets(OravelDc* dc);
// The eight labels of the console panel.
void ShowARPAConsole();
// Adds the first target under a right click to the pick record.
void HitTestARPATargets(Selection::PickRecord& pick);
// "Select ARPA Target To Centre On": centres on the chosen target and makes
// it the active one.
void CentreOnARPATarget();
// Every named target on the current print page; unitX and unitY are the
// page's symbol units in full-resolution chart pixels.
void PrintChartAllARPAObjects(int32_t unitX, int32_t unitY);

// The console's "Brg", "Course" and "Hdg" texts: the single-precision value
// as plain number text.
std::string PlainNumber(float value);
// The printed predictor's end: dead reckoning from the target's position on
// its course at its speed for the predictor's minutes, placed on the chart.
PositionRecord PredictorEnd(const ArpaTargetRecord& target);

// Fills the redraw's, the pick's, the popup's, the main loop's, the ports'
// and the print job's hooks with the ARPA operations.
void InstallArpa();

}  // namespace Targets
