// The start of the program as main() makes it, shared by the tests that use
// a command in the started program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/prompter.h"

namespace StartedProgram {

// The settings of a start on the demo chart written into `charts` (chart 4000
// opened at start-up), the user's data in `user` when one is given.
void WriteDemoChartSettings(const std::filesystem::path& charts, const std::filesystem::path& user = {});

// What main() installs before the start-up, the start-up's waits skipped and
// its disclaimer accepted.
void InstallAndAcceptDisclaimer(Platform::ScriptedPrompter& prompter);

// Opens a top menu of the main window's menu bar and triggers one item of an
// item array, as the user does; false when the item is disabled.
bool ClickMenu(const std::string& top, const std::string& array, int16_t index);
// The caption an item of the main window's menu bar shows.
std::string MenuCaption(const std::string& array, int16_t index);

// The Chart menu's "&Complete Chart" printed to `pdf` with only the print
// option box named `box` ticked ("VesselTargets", "DDEObjects", ...); the
// page's text as poppler's pdftotext reads it, "" when the menu item is off.
std::string PrintCompleteChartText(Platform::ScriptedPrompter& prompter, const std::filesystem::path& pdf,
                                   const std::string& box);

}  // namespace StartedProgram
