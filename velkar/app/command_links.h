// Start-up's wiring of the commands that exist into the menus, the chart
// popups, the toolbar and the console: dividers and range/bearing lines, the
// chart popup's point commands, the console options, course to steer. The
// hooks whose subsystem is not built yet are listed in one table; the
// commands among them tell the user so in the status bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "velkar/chartdisplay/chart_services.h"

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

// Tests: an entry added to the table for the object's lifetime.
class TemporaryWaitingHook {
 public:
  explicit TemporaryWaitingHook(const WaitingHook& hook);
  ~TemporaryWaitingHook();
  TemporaryWaitingHook(const TemporaryWaitingHook&) = delete;
  TemporaryWaitingHook& operator=(const TemporaryWaitingHook&) = delete;

 private:
  const char* m_hook;
};

// "<subsystem>: not available yet", shown in the prompt panel.
std::string NotAvailableText(const std::string& subsystem);
// Fills every waiting command with the status-bar answer.
void InstallNotAvailable();

// Fills an empty command hook with the status-bar answer.
template <class R, class... A>
void AnswerNotAvailable(std::function<R(A...)>& hook, const char* subsystem) {
  if (hook) return;
  hook = [subsystem](A...) -> R {
    MainWindowServices::SetStatusPanel(1, NotAvailableText(subsystem));
    return R();
  };
}

}  // namespace CommandLinks

// A waiting command (answered in the status bar) and a waiting hook whose
// empty value is its neutral answer, in the table reached by `accessor`.
#define WAITING_COMMAND_AT(table, accessor, hook, subsystem)                                      \
  CommandLinks::WaitingHook {                                                                     \
    #table, #hook, subsystem, [] { return static_cast<bool>(table::accessor().hook); },           \
        [] { CommandLinks::AnswerNotAvailable(table::accessor().hook, subsystem); },              \
        [] { table::accessor().hook = {}; }                                                       \
  }
#define WAITING_AT(table, accessor, hook, subsystem)                                              \
  CommandLinks::WaitingHook {                                                                     \
    #table, #hook, subsystem, [] { return static_cast<bool>(table::accessor().hook); }, nullptr,  \
        [] { table::accessor().hook = {}; }                                                       \
  }
#define WAITING_COMMAND(table, hook, subsystem) WAITING_COMMAND_AT(table, H, hook, subsystem)
#define WAITING(table, hook, subsystem) WAITING_AT(table, H, hook, subsystem)
