// What interrupted temp-and-rename writes leave behind: the temporary file
// written whole (or half) beside its target and never renamed over it. A
// program removes them at start-up, before it reads the folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Platform::Fs {

// The shapes of the temporary names a folder may hold.
struct LeftoverShapes {
  // Fs::AtomicWrite's ".<name>.XXXXXX" (six letters or digits), for targets
  // whose name ends with one of these extensions, any letter case ("way",
  // "log"); every target name when empty.
  std::vector<std::string> extensions;
  // ".<name>.part", a staged copy, for targets of those extensions.
  bool staged = false;
  // "<prefix>XXXXXX" exactly, a temporary file the chart engine names by a
  // prefix ("chr", "chi").
  std::vector<std::string> prefixes;
  // When not empty: only targets whose name starts with this ("_" for the
  // grid-shift copies beside the drawings).
  std::string targetStart = {};
};

// True when `name` has one of the shapes.
bool IsWriteLeftover(const std::string& name, const LeftoverShapes& shapes);

// Removes the regular files of `folder` (not below it; no link followed)
// whose names have one of the shapes; every other file stays. Returns how
// many were removed. A folder that is missing or unreadable holds none.
int RemoveWriteLeftovers(const std::filesystem::path& folder, const LeftoverShapes& shapes);

}  // namespace Platform::Fs

namespace Platform::Registry {

// Removes the leftovers of interrupted settings writes beside the settings
// file of `registryPath` (".<file>.ini.XXXXXX"), under the folder's lock, as
// other programs write there too. Returns how many were removed.
int RemoveWriteLeftovers(const std::string& registryPath);

}  // namespace Platform::Registry
