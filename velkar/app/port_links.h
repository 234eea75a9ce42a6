// Start-up's wiring of the instrument ports into the main window: the Vessel
// menu's GPS commands and port dialogs, the locking of the port items while
// GPS mode holds the port, and the vessel mode the menus' rules read. The
// main window sits below the ports, so the program's main() joins them.
#pragma once

namespace PortLinks {

void Install();

}  // namespace PortLinks
