// What Dravlo's command-line tools share: "--help" prints the usage, and
// "--settings-home DIR" keeps the settings under DIR; then Dravlo's own
// settings are used, whichever name the tool runs under.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace Dravlo {

// Reads the shared options from the front of `args`, leaving `at` on the
// first other argument. The status to end with (0 after the usage), or
// nothing to go on.
std::optional<int> ReadToolOptions(const std::vector<std::string>& args, size_t& at, void (*usage)(FILE*));
// The settings of the program "dravlo" under its company's key.
void UseDravloSettings();

}  // namespace Dravlo
