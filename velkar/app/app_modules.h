// The modules the program fills the main window's hook tables with at
// start-up, in their order; main() and the tests of the started program
// call this one function.
#pragma once

namespace AppModules {

void Install();

}  // namespace AppModules
