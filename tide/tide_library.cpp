/*
 * Passes the tide library's exported calls on to the shared folder and settings code, a null
 * company becoming nullopt.
 */
#include "tide/tide_library.h"

#include "common/data_folders.h"
#include "common/settings.h"
#include "tide/engine/np159.h"

std::string TideDataFolder() { return GetTideDataPath(); }

std::string GetCommonDataPath() { return GetDataFolder(); }

void SetTideRegistryKey(const char* company) {
  SetRegistryKey(company ? std::optional<std::string>(company) : std::nullopt);
}
