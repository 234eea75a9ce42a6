// Placing or moving the own vessel with the mouse (mouse mode 8): the vessel
// follows the pointer, a click drops it as the new dead-reckoning base and
// Escape puts it back.
#pragma once

#include "velkar/chartdisplay/cursor.h"

namespace Vessel {

void StartPlaceVessel();
void DragVessel(const CursorRecord& cursor);
void DropVessel(const CursorRecord& cursor);
void CancelPlaceVessel();
// Puts the screen's pointer on a point of the chart picture (the moves of
// the chart's objects start from where the pointer was noted).
void MovePointerTo(const ChartPixelPoint& client);

// Fills the main window's hooks: the commands of the menus, toolbar and
// popups, the chart's mouse mode 8 and the main loop's look-ahead.
void InstallVesselView();

}  // namespace Vessel
