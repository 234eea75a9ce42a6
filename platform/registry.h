// The per-user settings store. A registry path such as
// "Software\Company\Program\Section" (or the forms runtime's
// "VB and VBA Program Settings\App\Section") maps to one INI file per
// application under $XDG_CONFIG_HOME; values keep their type.
// One function (IniLocation) holds the mapping, because one program writes
// what another reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Registry {

struct IniLocation {
  std::string file;     // absolute path of the INI file
  std::string section;  // group inside it ("" for the top of the application)
};
// "Software\Company\Program\Section\Sub" -> <config>/Company/Program.ini, group "Section/Sub".
// "VB and VBA Program Settings\App\Section" -> <config>/App.ini, group "Section".
// Case of the leading "Software" and of the VB prefix does not matter.
IniLocation Locate(const std::string& registryPath);

// Typed values. Reads return nullopt when the key (or the store) is missing.
// A store that exists but cannot be read or written throws VbError 75.
std::optional<std::string> ReadString(const std::string& registryPath, const std::string& key);
std::optional<uint32_t> ReadDword(const std::string& registryPath, const std::string& key);
std::optional<std::string> ReadBinary(const std::string& registryPath, const std::string& key);
// The type a value was stored with, or nullopt when it is missing.
enum class ValueKind { String, Dword, Binary };
std::optional<ValueKind> KindOf(const std::string& registryPath, const std::string& key);
void WriteString(const std::string& registryPath, const std::string& key, const std::string& value);
void WriteDword(const std::string& registryPath, const std::string& key, uint32_t value);
void WriteBinary(const std::string& registryPath, const std::string& key, const std::string& bytes);
void DeleteValue(const std::string& registryPath, const std::string& key);
void DeleteKey(const std::string& registryPath);  // the section and its subsections
std::vector<std::string> ValueNames(const std::string& registryPath);

// The forms runtime's GetSetting/SaveSetting/DeleteSetting on
// "VB and VBA Program Settings\<app>\<section>".
std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue = "");
void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value);
void DeleteSetting(const std::string& app, const std::string& section, const std::string& key);

}  // namespace Platform::Registry
