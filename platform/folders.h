// The program's folders, from XDG / QStandardPaths; no drive letters.
// Each ends without a separator; callers join with std::filesystem.
#pragma once

#include <filesystem>

namespace Platform::Folders {

// Read-only resources installed with the program (help, art, model files):
// $SUITE_PROGRAM_DIR when set, else the folder of the running executable.
std::filesystem::path ProgramFolder();
// Writable data of the program for this user: $XDG_DATA_HOME/<suite>.
std::filesystem::path ProgramData();
// The user's log files (pictures, track and fix logs written by the
// libraries' hosts): ProgramData()/Logs.
std::filesystem::path UserLogs();
// Data shared by all users (charts, catalogues): $SUITE_COMMON_DATA when set,
// else $XDG_DATA_HOME/<suite>/common (a per-machine folder needs root on Linux).
std::filesystem::path CommonData();
// The user's documents: $XDG_DOCUMENTS_DIR or ~/Documents.
std::filesystem::path UserDocuments();
// $XDG_CONFIG_HOME (or ~/.config).
std::filesystem::path Config();
// $XDG_RUNTIME_DIR, else a private folder under /tmp.
std::filesystem::path Runtime();

// Creates the folder and its parents; false when it cannot.
bool Ensure(const std::filesystem::path& folder);

}  // namespace Platform::Folders
