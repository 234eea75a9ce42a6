/*
 * Takes the shared options off the front of a tool's arguments and names the settings to use.
 */
#include "dravlo/tool_options.h"

#include <cstdlib>

#include "common/settings.h"

namespace Dravlo {

std::optional<int> ReadToolOptions(const std::vector<std::string>& args, size_t& at, void (*usage)(FILE*)) {
  if (at < args.size() && (args[at] == "--help" || args[at] == "-h")) {
    usage(stdout);
    return 0;
  }
  // Without a folder after it, the option stays in place for the caller.
  if (at + 1 < args.size() && args[at] == "--settings-home") {
    setenv("XDG_CONFIG_HOME", args[at + 1].c_str(), 1);
    at += 2;
  }
  return std::nullopt;
}

void UseDravloSettings() {
  SetRegistryKey(kCompanyVostrel);
  SetApplicationName("dravlo");
}

}  // namespace Dravlo
