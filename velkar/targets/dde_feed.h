// The DDE target feed: another program on this computer feeds up to 101
// targets through the topic "QXDDE" of the service Velkar (served on a local
// socket by Platform::Ipc::TopicServer). A batch starts with "BEGINTRANS",
// brings one "POSITION" command per target and may end with "ENDTRANS".
// While the feed is online the update timer redraws the chart, which draws
// the targets (dde_display).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "velkar/chartdisplay/chart_records.h"
#include "velkar/vessel/vessel_records.h"

namespace Platform::Ipc {
class TopicServer;
}

namespace Targets {

struct DdeTargetRecord {
  std::string Name;
  double Speed = 0;   // knots as sent
  double Course = 0;  // degrees as sent; also the symbol's direction
  PositionRecord Position;            // WGS84 pair as sent; chart data while drawing
  Vessel::PredictorRecord Predictor;  // EndPosition, while drawing
  int32_t Colour = 0;                 // set while drawing
  int16_t ErrorFlag = 0;              // -1 once a reported error was shown
  // A command has brought this entry's position: entries never sent are
  // neither drawn, printed nor shown.
  bool Received = false;
};

inline constexpr int kDdeSlots = 101;  // target n at index n - 1

struct DdeState {
  std::array<DdeTargetRecord, kDdeSlots> Targets{};
  int16_t HighestDde = 0;  // the highest index a POSITION named; never lowered
  int16_t ActiveDde = 0;   // -1 none
  bool Online = false;
  int16_t ParseErrors = 0;
  bool Labels = false;          // "Target Labels"
  bool ShowParseErrors = false; // "Parse Errors"
  bool Predictors = false;      // "Target Predictors"
  float PredictorMinutes = 0;
  int32_t IntervalMs = 1000;    // tmrUpdateDDE
  std::string DataBuffer;       // the topic's data item
};
DdeState& Dde();

// The feed's state and its server and timer back to their start-up values.
void ResetDde();

// Runs one execute command; true when it was processed.
bool ExecuteDdeCommand(const std::string& command);
// The data item "DataBuffer", sent to the connections that advise it.
void SetDataBuffer(const std::string& text);
// The online flag; "&Online"'s check mark is the menu's own.
void SetDdeOnline(bool online);
// The update timer's interval; 0 stops its ticks.
void SetDdeInterval(int32_t ms);
// One tick of the update timer: a full redraw while online.
void UpdateDdeTick();

// Starts serving the topic and the update timer (the start-up's loading of
// the feed's form). A server that cannot start is reported once.
void StartDdeFeed();
Platform::Ipc::TopicServer* DdeServer();

// "Options...": the modal options dialog and its application.
void ShowDDEOptions();
// What the dialog's OK applies, from its texts.
struct DdeOptionTexts {
  bool labels = false, parseErrors = false, predictors = false;
  std::string activeTarget, interval, predictorTime;
};
DdeOptionTexts DdeOptionsNow();
void ApplyDdeOptions(const DdeOptionTexts& texts);

// A number field of a command: decimal with "." whatever the locale, blanks
// round it allowed; nothing when it is missing or no finite number.
bool ParseDdeNumber(const std::string& text, double& value);

}  // namespace Targets
