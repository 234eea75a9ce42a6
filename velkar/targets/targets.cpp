#include "velkar/targets/targets.h"

#include "velkar/targets/ais_targets.h"
#include "velkar/targets/arpa_targets.h"

namespace Targets {

void Install() {
  InstallAisTargets();
  InstallArpa();
}

}  // namespace Targets
