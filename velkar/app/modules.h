// The modules of the main program filling one another's hooks, in the order
// the program does it before its start-up sequence runs.
#pragma once

namespace AppModules {

// The error report, the program's pictures and texts, the chart display, the
// own vessel, the traffic targets and the port commands.
void InstallModules();

}  // namespace AppModules
