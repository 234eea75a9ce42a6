// The tide library's own services to its host programs.
#pragma once

#include <string>

#include "tide/tide_api.h"

// The folder the tide library reads its yearly data files from (created when missing).
TIDE_API std::string TideDataFolder();
