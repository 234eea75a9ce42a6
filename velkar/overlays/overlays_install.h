// The file overlays' place in the main program: the redraw and the
// printout call their drawers and printers, the chart click their hit test,
// the menus their set-up and loads.
#pragma once

namespace Overlays {

void Install();
// Every overlay module and form back to its start-up state (for tests).
void ResetModules();

}  // namespace Overlays
