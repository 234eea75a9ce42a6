// AIS targets: the decoder keeps its own table of the targets heard; this
// module reads them back one by one by index (0 to the decoder's count, both
// included) and shows them: drawn on the chart after each full redraw, the
// active one in the console panel "AIS - Active Target", centred on from a
// list, and found under a click. Nothing of a target is kept between calls;
// the only state is the active target's index.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "oravel/oravel.h"
#include "outside/communications/binding/communications_binding.h"
#include "velkar/chartdisplay/chart_records.h"
#include "velkar/targets/ais_record.h"

namespace Selection {
struct PickRecord;
}

namespace Targets {

// What the AIS module takes from the decoder and the main window. An empty
// hook does the real thing: the Communications library's functions, the
// application's event loop, the console's value labels LabAIS.
struct AisHooks {
  std::function<int16_t()> GetNoAisTargets;
  std::function<int16_t(int16_t index, Communications::AisRecordBlock& block)> GetAisTarget;
  // Lets pending window events run.
  std::function<void()> ProcessEvents;
  // Sets the console's value label LabAIS(index) (a Windows-1252 text).
  std::function<void(int index, const std::string& text)> SetAisLabel;
};
AisHooks& AisH();

struct AisState {
  int16_t ActiveAisTarget = -1;  // the decoder's index, -1 none
};
AisState& AisS();
// The state and the hooks back to their start-up values.
void ResetAis();

int16_t GetActiveAisTarget();
void SetActiveAisTarget(int16_t index);

// The decoder's count; 0 when the library fails.
int16_t GetNoAisTargets();
// Fetches the target at `index` into `record`, lending the decoder the
// record's own block: true when the decoder filled it. A 0 answer or a
// failing library leaves `record` as it was and gives false.
bool FetchAisTarget(int16_t index, AisTargetRecord& record);

// The target's position placed on the open chart's plans.
PositionRecord PlaceAisTarget(const AisTargetRecord& record);

// How a target is drawn: the engine's hull (pointing `direction` degrees),
// circle or square, and its colour (0x00BBGGRR).
struct AisSymbol {
  enum class Shape { Hull, Circle, Square };
  Shape shape = Shape::Circle;
  uint32_t colour = 0;
  float direction = 0.0F;
};
inline constexpr uint32_t kAisYellow = 0x00FFFF, kAisCyan = 0xFFFF00, kAisMagenta = 0xFF00FF,
                          kAisRed = 0x0000FF, kAisBlue = 0xFF0000;
inline constexpr int16_t kAisClassSquare = 88;  // "X": base stations and aids to navigation
AisSymbol ChooseAisSymbol(const AisTargetRecord& record);

// The name without surrounding blanks, else the MMSI; "" when both are blank.
std::string AisTargetLabel(const AisTargetRecord& record);
// The console's 21 value texts, label 0 to 20, each cut to its length; the
// latitude and longitude come from the caller.
std::array<std::string, 21> AisConsoleTexts(const AisTargetRecord& record,
                                           const std::string& latitude,
                                           const std::string& longitude);

// Draws every target on the chart picture, then refreshes the console.
void DrawAllAisTargets(OravelDc* dc);
// Shows the active target in the console panel.
void ShowAISConsole();
// Lets the user choose a target from a list and centres the chart on it.
void CentreOnAisTarget();
// Adds the first target under the click (in index order) to the pick record.
void HitTestAisTargets(Selection::PickRecord& pick);

// Puts the AIS drawer, console, hit test, centring and active target into
// the chart display's and the main window's hook tables.
void InstallAisTargets();

}  // namespace Targets
