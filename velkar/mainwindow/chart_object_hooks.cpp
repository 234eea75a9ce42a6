/*
 * Keeps the one shared hook table, which Reset empties again.
 */
#include "velkar/mainwindow/chart_object_hooks.h"

namespace ChartObjects {

Hooks& H() {
  static Hooks hooks;
  return hooks;
}

void Reset() { H() = Hooks{}; }

}  // namespace ChartObjects
