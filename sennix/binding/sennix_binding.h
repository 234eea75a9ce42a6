// A program's side of the harmonic prediction library: libsennix.so bound by
// name on first use, and its fault messages shown in the program's message
// boxes (the platform prompter) in place of standard error.
#pragma once

#include "sennix/sennix.h"

namespace Platform {
class LateLibrary;
}

namespace Sennix {

// The library, found beside the program first (VbError 48 at the first call
// when it is missing, 453 for a missing export).
Platform::LateLibrary& HarmonicLibrary();

// Hands every message of the library to the prompter as an OK message box
// with the exclamation icon, titled "Sennix".
void ShowMessagesThroughPrompter();

}  // namespace Sennix
