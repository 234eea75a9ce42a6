#include "velkar/targets/targets.h"

namespace Targets {

void Install() {}

}  // namespace Targets
