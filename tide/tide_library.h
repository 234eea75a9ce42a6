// The tide library's own services to its host programs.
#pragma once

#include <string>

#include "tide/tide_api.h"

// The folder the tide library reads its yearly data files from (created when missing).
TIDE_API std::string TideDataFolder();

// The suite's data folder as the tide library finds it: "Data Path" of the
// program's settings when it names an existing folder, else the machine's
// all-users data folder; always with a trailing separator.
TIDE_API std::string GetCommonDataPath();

// The host program's registry key (its company name), which the library's
// own settings go under too; null: the host keeps its settings in its INI file.
TIDE_API void SetTideRegistryKey(const char* company);
