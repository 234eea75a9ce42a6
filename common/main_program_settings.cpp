/*
 * Searches the editions' registry stores in order; the first one with any value ends the search,
 * even if it lacks the requested path.
 */
#include "common/main_program_settings.h"

#include <vector>

#include "platform/errors.h"
#include "platform/registry.h"

MainProgramPath ReadMainProgramPath(const char* key) {
  MainProgramPath found;
  for (const char* edition : {"Pelvoran", "Dasmira"}) {
    const std::string store = std::string("VB and VBA Program Settings\\Kestavo\\") + edition;
    std::vector<std::string> names;
    Platform::CatchVbError(
        [&] {
          // The names are read first, so an error from ReadPath still leaves the edition
          // recognised, just without a path.
          names = Platform::Registry::ValueNames(store);
          found.path = Platform::Registry::ReadPath(store, key);
        },
        [](const Platform::VbError&) {});
    if (names.empty()) {
      found.path.reset();
      continue;  // no such edition: the next one
    }
    found.edition = true;
    return found;
  }
  return found;
}
