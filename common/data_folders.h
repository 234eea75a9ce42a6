// The shared data folder of the suite's libraries and programs, its
// sub-folders (above all "Global/", the geodetic files), folder creation and
// the base names of the running program and of loaded modules.
// Folders are native paths that end with "/".
#pragma once

#include <string>
#include <string_view>

// Names the library declares for its host programs' folder settings.
inline constexpr const char* kPathsSection = "Paths";
inline constexpr const char* kLogsValue = "Logs";
inline constexpr const char* kSnapShotValue = "Snap Shot";
inline constexpr const char* kWorkAreaValue = "WorkArea";
inline constexpr const char* kPathValue = "Path";
inline constexpr const char* kFileNameValue = "File Name";

// "Data Path" in the program's own key when set and existing, else the
// machine's shared data folder (Platform::Folders::CommonData). Creates nothing.
std::string GetDataFolder();
// GetDataFolder() + sub (backslashes read as separators); every missing level is created.
std::string GetDataSubFolder(std::string_view sub);
std::string GetGlobalDataPath();
// Creates every missing level of the path; true when at least one folder was created.
bool CreateFolders(std::string_view path);
// Base name (no folder, no extension) of the running program; empty when unknown.
std::string GetProgramName();
// Takes the base name of the module that holds `address` (null: the running
// program) and keeps it; asking again for the same module reads nothing again.
void GetModuleInformation(const void* address);
// The kept base name.
std::string GetModuleBaseName();
