// The chart mouse modes: the one chart interaction active at a time, its
// status prompt and zoom rectangle, Enter and Escape, and the dispatcher of
// every mouse event on the chart picture PicMain with the chart drag.
#pragma once

#include <cstdint>
#include <string>

#include "velkar/foundation/geo_position.h"

namespace ChartMouse {

enum MouseModeValue : int16_t {
  kModeNone = 0,
  kModeIdle = 1,
  kModeAddWaypoint = 2,
  kModeRouteEntry = 3,
  kModeDropRoutePoint = 7,
  kModePlaceVessel = 8,
  kModeDropWaypoint = 9,
  kModeAnchorRadius = 10,
  kModeBoundaryEntry = 11,
  kModeDropBoundaryMark = 13,
  kModeVector = 14,
  kModeDivider = 15,
  kModeDropVectorEnd = 16,
  kModeDropDividerEnd = 17,
  kModeAppendToRoute = 18,
  kModeDragChart = 19,
};

enum EventKind : int16_t { kPress = 0, kMove = 1, kRelease = 2, kClick = 3, kDoubleClick = 4 };
enum ButtonCode : int16_t { kNoButton = 0, kLeft = 1, kRight = 2, kMiddle = 4 };

struct ChartDragRecord {
  ChartPixelPoint StartPixel;
  int32_t StartCentreX = 0, StartCentreY = 0;
  ChartPixelPoint LastPixel;
  int32_t StartHScroll = 0, StartVScroll = 0;
  bool Moved = false;
  float Scale = 1.0f;
};

// The prompt of a mode; nullptr for the values that have none (4, 5, 6, 12,
// above 19).
const char* ModePrompt(int16_t mode);

void SetMouseMode(int16_t mode);
int16_t GetMouseMode();
// Enter (13) finishes, Escape (27) cancels the current interaction.
void HandleChartKey(int key);
void ChartMouseEvent(int16_t kind, int16_t button);

// Qt delivers the second press of a double click as a press before the
// double click; this takes back what that press started (the click count, a
// chart drag, its pick), so that the double click follows the first click
// as if the second press had not been reported.
void AbsorbDoubleClickPress();

int16_t ChartClickState();
const ChartDragRecord& DragRecord();

// How the screen's mouse pointer is set during a drag (true: the four-way
// size pointer; false: back to the default). Default: the application's
// override pointer.
void SetDragPointerHook(void (*hook)(bool sizing));

// Mode 0, click state 0, an empty drag record.
void Reset();

}  // namespace ChartMouse
