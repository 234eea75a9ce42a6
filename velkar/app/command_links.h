// Start-up's wiring of the commands that exist into the menus, the chart
// popups, the toolbar and the console: dividers and range/bearing lines, the
// chart popup's point commands, the console options, course to steer. The
// hooks whose subsystem is not built yet are listed in one table; the
// commands among them tell the user so in the status bar.
#pragma once

#include <string>
#include <vector>

namespace CommandLinks {

void Install();

// One hook left empty until its subsystem is built.
struct WaitingHook {
  const char* table;      // the hook table's namespace, e.g. "MenuServices"
  const char* hook;       // the member, e.g. "ViewWaypointDB"
  const char* subsystem;  // what it waits for, as the status bar names it
  bool (*filled)();       // whether something fills it now
  // For a command: fills the hook, while it is empty, with the status-bar
  // answer. Null for hooks whose empty value is their neutral answer.
  void (*answerNotAvailable)();
  // Empties the hook again (tests that start the program more than once).
  void (*clear)();
};
const std::vector<WaitingHook>& WaitingHooks();

// "<subsystem>: not available yet", shown in the prompt panel.
std::string NotAvailableText(const std::string& subsystem);
// Fills every waiting command with the status-bar answer.
void InstallNotAvailable();

}  // namespace CommandLinks
