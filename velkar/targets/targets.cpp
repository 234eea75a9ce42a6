#include "velkar/targets/targets.h"

#include "velkar/targets/arpa_targets.h"

namespace Targets {

void Install() { InstallArpa(); }

}  // namespace Targets
