/*
 * Reads entries from "File1" up; an empty one is skipped without ending the search, so later files
 * move up.
 */
#include "common/frame/doc_template.h"

#include "common/settings.h"

std::vector<std::string> LoadRecentFileList(int count) {
  std::vector<std::string> files;
  for (int i = 1; i <= count; ++i) {
    const std::string name = "File" + std::to_string(i);
    const std::string file = CSettings::GetString("Recent File List", name.c_str(), nullptr);
    if (!file.empty()) files.push_back(file);
  }
  return files;
}
