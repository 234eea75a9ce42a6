/*
 * Holds the one hook table; without hooks the vessel mode is 0 and a notice goes to the Qt log as
 * text only.
 */
#include "velkar/ports/ports_hooks.h"

#include <QtGlobal>

namespace PortsHooks {

Hooks& H() {
  static Hooks hooks;
  return hooks;
}

void Reset() { H() = Hooks{}; }

int16_t VesselMode() { return H().GetVesselMode ? H().GetVesselMode() : 0; }

void Notice(const std::string& text, int flags, const std::string& title) {
  if (H().ShowNotice) {
    H().ShowNotice(text, flags, title);
  } else {
    qWarning("%s", text.c_str());
  }
}

}  // namespace PortsHooks
