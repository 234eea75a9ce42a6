// File faults are told to the host through one message callback; without one
// they go to standard error.
#pragma once

#include "sennix/sennix.h"

namespace Sennix {

void ShowMessage(const char* text);
void SetMessageCallback(SennixMessageCallback callback, void* context);

}  // namespace Sennix
