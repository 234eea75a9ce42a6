/*
 * Holds the one hook table that H shares and Reset empties.
 */
#include "velkar/vessel/vessel_services.h"

namespace VesselHooks {

namespace {
Hooks g_hooks;
}

Hooks& H() { return g_hooks; }
void Reset() { g_hooks = Hooks(); }

}  // namespace VesselHooks
