/*
 * Keeps one shared hook table, built on first use.
 */
#include "velkar/mainwindow/main_window_links.h"

namespace MainWindowLinks {

Hooks& H() {
  static Hooks hooks;
  return hooks;
}

// Empties the hooks; references from H() stay valid.
void Reset() { H() = Hooks{}; }

}  // namespace MainWindowLinks
