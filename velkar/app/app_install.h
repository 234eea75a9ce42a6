// Everything the program joins together before its start-up sequence runs:
// the error report, the drawn resources, each subsystem's hooks, the links
// between the ports, the menus and the commands, and the status-bar answer
// of the commands whose subsystem is not built yet. main() runs it, and so
// do the tests that start the program as a user does.
#pragma once

namespace AppInstall {

// The subsystems' own installs and the command links, without the
// "not available yet" answers (the wiring test looks at the tables here).
void InstallSubsystems();
// InstallSubsystems, then the "not available yet" answers.
void InstallModules();

}  // namespace AppInstall
