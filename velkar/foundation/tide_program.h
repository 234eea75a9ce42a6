// Where the tide program is: the one lookup of the Run menu, the navigation
// bar's tide button and the start of the program.
#pragma once

#include <filesystem>
#include <optional>

namespace Globals {

// In TideProgramFolder the file as shipped ("MARIVEX.EXE", any letter case)
// or the suite's own "marivex", else either beside the program
// (ProgramFolder, where the build puts it). Empty when neither place has it.
std::optional<std::filesystem::path> FindTideProgram();

}  // namespace Globals
