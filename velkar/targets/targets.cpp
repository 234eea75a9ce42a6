#include "velkar/targets/targets.h"

#include "velkar/mainwindow/module_hooks.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/targets/ais_targets.h"
#include "velkar/targets/arpa_targets.h"
#include "velkar/targets/dde_display.h"
#include "velkar/targets/tracked_display.h"

namespace Targets {

void ClearActiveTargets() {
  SetActiveAisTarget(-1);
  SetActiveARPATarget(-1);
}

void Install() {
  InstallAisTargets();
  InstallArpa();
  InstallTracking();
  InstallDde();
  // Start-up and the end of GPS mode clear the active target of every source.
  MainModules::H().ClearActiveTargets = [] { ClearActiveTargets(); };
  PortsHooks::H().ClearActiveTargets = [] { ClearActiveTargets(); };
}

}  // namespace Targets
