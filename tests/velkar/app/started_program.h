// The start of the program as main() makes it, shared by the tests that use
// a command in the started program.
#pragma once

#include <filesystem>

#include "platform/prompter.h"

namespace StartedProgram {

// The settings of a start on the demo chart written into `charts` (chart 4000
// opened at start-up), the user's data in `user` when one is given.
void WriteDemoChartSettings(const std::filesystem::path& charts, const std::filesystem::path& user = {});

// What main() installs before the start-up, the start-up's waits skipped and
// its disclaimer accepted.
void InstallAndAcceptDisclaimer(Platform::ScriptedPrompter& prompter);

}  // namespace StartedProgram
