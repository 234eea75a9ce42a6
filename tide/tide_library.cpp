#include "tide/tide_library.h"

#include "tide/engine/np159.h"

std::string TideDataFolder() { return GetTideDataPath(); }
