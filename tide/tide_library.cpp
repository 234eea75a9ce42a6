#include "tide/tide_library.h"

#include "common/data_folders.h"
#include "tide/engine/np159.h"

std::string TideDataFolder() { return GetTideDataPath(); }

std::string GetCommonDataPath() { return GetDataFolder(); }
