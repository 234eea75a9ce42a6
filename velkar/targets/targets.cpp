#include "velkar/targets/targets.h"

#include "velkar/targets/ais_targets.h"

namespace Targets {

void Install() { InstallAisTargets(); }

}  // namespace Targets
