// GetDataPath: the all-users data folder, the base of the chart and data
// folders the main program sets up on first run.
#include <cstring>
#include <string>

#include "oravel/oravel.h"
#include "platform/folders.h"

extern "C" ORAVEL_API int32_t GetDataPath(char* folder) {
  if (folder == nullptr) return 0;
  // Native text, as every path of the suite (Platform::Fs).
  std::string text = Platform::Folders::CommonData().native();
  if (text.empty() || text.back() != '/') text += '/';
  // The caller's buffer holds ORAVEL_DATA_PATH_SIZE bytes; a longer folder is
  // not cut short (a cut path names another folder): the result is empty.
  if (text.size() + 1 > ORAVEL_DATA_PATH_SIZE) {
    folder[0] = '\0';
    return 0;
  }
  std::memcpy(folder, text.c_str(), text.size() + 1);
  return static_cast<int32_t>(text.size());
}
