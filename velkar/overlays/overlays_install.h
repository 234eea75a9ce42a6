// The file overlays' place in the main program: the redraw and the
// printout call their drawers and printers, the chart click their hit test,
// the menus their set-up and loads.
#pragma once

namespace Overlays {

void Install();

}  // namespace Overlays
