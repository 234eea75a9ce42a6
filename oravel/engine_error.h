// The engine's error box: no owner, information icon, the engine's own text
// as caption and the system's description of the failure as body.
#pragma once

#include <string>

namespace Oravel {

// `errorNumber` is an errno value; 0 takes the current errno.
void ShowEngineError(const std::string& caption, int errorNumber = 0);

// The description the box shows for `errorNumber` (0: the current errno).
std::string SystemErrorText(int errorNumber);

}  // namespace Oravel
