// The DDE feed's targets on the chart view after each full redraw (green
// when active, yellow, red alternating for a shown error; the active label
// red and bold; predictors), in the console panel "ActiveTarget (DDE)", on
// the chart printout, and found by name ("Targets Found...").
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "oravel/draw_target.h"
#include "velkar/targets/dde_feed.h"

namespace Targets {

// Colours, 0x00BBGGRR.
inline constexpr int32_t kDdeGreen = 0x00FF00;
inline constexpr int32_t kDdeYellow = 0x00FFFF;
inline constexpr int32_t kDdeRed = 0x0000FF;

// What the DDE drawer and console take from the main window; tests put
// recording fakes there.
struct DdeHooks {
  // The console's value label LabDDE(index), 0 to 4.
  std::function<void(int index, const std::string& text)> SetLabDDE;
  // Lets pending window events run (a command of the feed may arrive).
  std::function<void()> ProcessEvents;
};
DdeHooks& DdeH();

// Every received target while the feed is online, then the console.
void DrawAllDDETargets(OravelDc* dc);
// The five labels of the console panel.
void ShowDDEConsole();
// Every received target on the current print page while the feed is online.
void PrintChartAllDDETargets(int32_t unitX, int32_t unitY);
// "Targets Found...": one line per index (empty for one never sent); the
// chosen target's chart is offered by zoom to chart.
void FindTarget();
// Where a target's predictor ends for the predictor minutes, placed.
PositionRecord DdePredictorEnd(const DdeTargetRecord& t);

// Fills the redraw's, the print job's, the DDE menu's and the start-up's hooks.
void InstallDde();

}  // namespace Targets
