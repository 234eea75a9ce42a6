#include "common/settings.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "common/data_folders.h"
#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/folders.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace fs = std::filesystem;
namespace Registry = Platform::Registry;

namespace {

std::mutex g_hostMutex;
std::optional<std::string> g_registryKey;
std::optional<std::string> g_applicationName;

bool SameNoCase(std::string_view a, std::string_view b) {
  return Platform::Text::FromCp1252(a).compare(Platform::Text::FromCp1252(b), Qt::CaseInsensitive) == 0;
}

std::string Str(const char* s) { return s ? std::string(s) : std::string(); }

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The value part of "name=value" when the line's name is `name`. Names match
// as other INI readers match them: without regard to case, and blanks
// before the "=" are no part of the name.
std::optional<std::string> ValueOf(const std::string& line, const std::string& name) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return std::nullopt;
  std::string_view lineName = std::string_view(line).substr(0, eq);
  while (!lineName.empty() && (lineName.back() == ' ' || lineName.back() == '\t')) lineName.remove_suffix(1);
  if (lineName.size() != name.size() || !SameNoCase(lineName, name)) return std::nullopt;
  return line.substr(eq + 1);
}

bool IsHeaderOf(const std::string& line, const std::string& section) {
  return line.size() == section.size() + 2 && line.front() == '[' && line.back() == ']' &&
         SameNoCase(std::string_view(line).substr(1, section.size()), section);
}

// The lines of an existing file; nullopt when it exists but can't be read.
// A missing file has no lines.
std::optional<std::vector<std::string>> ReadLines(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec) && !fs::is_symlink(file, ec)) return std::vector<std::string>{};
  try {
    return Platform::Fs::ReadLines(file);
  } catch (const Platform::VbError&) {
    return std::nullopt;
  }
}

// A line break in a section, name or text would end the line early and let
// the rest stand as lines of its own: further values, or a section header.
bool FitsOneLine(const char* text) { return std::strpbrk(text, "\r\n") == nullptr; }

// A name is read up to the first "=", and a line starting with "[" is a
// header. Other INI readers also refuse an empty name, and take a line that
// starts with ";" or "#" as a comment and one that starts with a blank as
// more of the value above.
// A ":" ends the name for readers that take it as "=", and they drop blanks
// at its end, so that "k " would be "k" to them.
// The file is Windows-1252, which readers that take it for UTF-8 (crudini,
// python's reader by default) cannot read: section and value names are
// printable ASCII (and tabs), which every reader takes alike. Names outside
// it in a stored file are still read and kept.
bool AsciiName(const char* name) {
  for (const char* c = name; *c; ++c)
    if (*c != '\t' && (*c < 0x20 || *c > 0x7e)) return false;
  return true;
}

bool UsableValueName(const char* name) {
  const size_t size = std::strlen(name);
  return size > 0 && AsciiName(name) && std::strpbrk(name, "=:") == nullptr &&
         std::strchr("[;# \t", name[0]) == nullptr && name[size - 1] != ' ' && name[size - 1] != '\t';
}

// "[P]x]" ends its header early for other readers.
bool UsableSectionName(const char* section) {
  return AsciiName(section) && std::strpbrk(section, "[]") == nullptr;
}

int32_t ToInt32(const std::string& text) {
  // Read as a 64-bit number and kept modulo 2^32, so "%u" of a negative
  // number reads back as that number.
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(v)));
}

CIniFile ProgramIni() {
  CIniFile ini;
  const std::string app = CSettings::GetApplicationName();
  ini.SetLocation(nullptr, app.c_str(), "INI");
  return ini;
}

// Registry calls throw on a store that can't be read or written and on
// names the store refuses; the settings facade reports those as failures.
template <class F, class R>
R Guarded(F&& body, R onError) {
  try {
    return body();
  } catch (const Platform::VbError&) {
    return onError;
  }
}

}  // namespace

void SetRegistryKey(std::optional<std::string> company) {
  std::lock_guard lock(g_hostMutex);
  g_registryKey = std::move(company);
}

std::optional<std::string> GetRegistryKey() {
  std::lock_guard lock(g_hostMutex);
  return g_registryKey;
}

// ---- hex form ----------------------------------------------------------------

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

size_t HexToBinary(std::string_view text, void* buffer, size_t size) {
  if (!buffer || text.size() != 2 * (size + 1)) return 0;
  std::vector<unsigned char> bytes(size);
  unsigned sum = 0;
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<unsigned char>(HexDigitValue(text[2 * i]) * 16 + HexDigitValue(text[2 * i + 1]));
    sum = (sum + bytes[i]) & 0xFF;
  }
  const unsigned stored = static_cast<unsigned>(HexDigitValue(text[2 * size]) * 16 + HexDigitValue(text[2 * size + 1]));
  if (stored != sum) return 0;
  if (size) std::memcpy(buffer, bytes.data(), size);
  return size;
}

std::string BinaryToHex(const void* bytes, size_t size) {
  static const char digits[] = "0123456789ABCDEF";
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::string out;
  unsigned sum = 0;
  for (size_t i = 0; i < size; ++i) {
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
    sum = (sum + p[i]) & 0xFF;
  }
  out += digits[sum >> 4];
  out += digits[sum & 15];
  return out;
}

// ---- CIniFile ----------------------------------------------------------------

CIniFile::CIniFile()
    : m_folder(WithSeparator(Platform::Folders::ProgramFolder().string())),
      m_name(GetProgramName()),
      m_extension("INI") {}

void CIniFile::SetLocation(const char* folder, const char* name, const char* extension) {
  if (folder) m_folder = WithSeparator(folder);
  if (name) m_name = name;
  if (extension) m_extension = extension;
}

std::string CIniFile::GetFileName() const { return m_folder + m_name + "." + m_extension; }

bool CIniFile::WriteString(const char* section, const char* name, const char* text) {
  if (!section || !name) return false;
  if (!UsableSectionName(section) || !UsableValueName(name) || (text && !FitsOneLine(text))) return false;
  const std::string header = std::string("[") + section + "]";
  const std::string sectionName = section;
  const std::string valueName = name;
  const fs::path file(GetFileName());
  std::error_code ec;
  if (!fs::is_directory(file.parent_path(), ec)) return false;

  Platform::Fs::FolderLock lock(file.parent_path());
  // A file that is there but can't be read is never replaced by a shorter one.
  const auto old = ReadLines(file);
  if (!old) return false;

  std::vector<std::string> lines;
  bool inside = false;
  bool placed = false;
  const std::string valueLine = text ? valueName + "=" + text : std::string();
  for (std::string line : *old) {
    if (IsHeaderOf(line, sectionName)) {
      inside = true;
    } else if (inside && !line.empty() && line.front() == '[') {
      inside = false;
      if (!placed && text) {
        lines.push_back(valueLine);
        placed = true;
      }
    } else if (inside && ValueOf(line, valueName)) {
      // The first line of the name takes the value; any further one (a file
      // of an older writer that told names by case) goes, so that the name
      // stands once.
      line = text && !placed ? valueLine : std::string();
      placed = true;
    }
    if (!line.empty()) lines.push_back(std::move(line));
  }
  if (!placed && text) {
    if (!inside) lines.push_back(header);
    lines.push_back(valueLine);
  }
  // A value stored as it is already needs no rewrite (and no wait for the disk).
  if (lines == *old) return true;
  try {
    Platform::Fs::AtomicWriteLines(file, lines, true);
  } catch (const Platform::VbError&) {
    return false;
  }
  return true;
}

bool CIniFile::WriteInt(const char* section, const char* name, int32_t value) {
  const std::string text = std::to_string(value);
  return WriteString(section, name, text.c_str());
}

std::optional<std::string> CIniFile::Find(const char* section, const char* name) const {
  if (!section || !name) return std::nullopt;
  const auto lines = ReadLines(fs::path(GetFileName()));
  if (!lines) return std::nullopt;
  bool inside = false;
  for (const std::string& line : *lines) {
    if (IsHeaderOf(line, section)) {
      inside = true;
    } else if (!line.empty() && line.front() == '[') {
      inside = false;
    } else if (inside) {
      if (auto value = ValueOf(line, name)) return value;
    }
  }
  return std::nullopt;
}

std::string CIniFile::GetString(const char* section, const char* name, const char* defaultText) const {
  if (auto value = Find(section, name)) return *value;
  return Str(defaultText);
}

int32_t CIniFile::GetInt(const char* section, const char* name, int32_t defaultValue) const {
  const std::string fallback = std::to_string(static_cast<uint32_t>(defaultValue));
  return ToInt32(GetString(section, name, fallback.c_str()));
}

size_t CIniFile::GetBinary(const char* section, const char* name, void* buffer, size_t size) const {
  const auto value = Find(section, name);
  return value ? HexToBinary(*value, buffer, size) : 0;
}

double CIniFile::GetDouble(const char* section, const char* name, double defaultValue) const {
  double value = 0;
  return GetBinary(section, name, &value, sizeof value) == sizeof value ? value : defaultValue;
}

// ---- CSettings ---------------------------------------------------------------

CSettings::CSettings() = default;

bool CSettings::IsFileBased() {
  const auto key = GetRegistryKey();
  if (!key) return true;
  // The host's own profile value, read from its registry key.
  const std::string path = GetKeyPath("Settings");
  return Guarded([&] {
    if (Registry::KindOf(path, "File Based") != Registry::ValueKind::Dword) return false;
    return Registry::ReadDword(path, "File Based").value_or(0) == 1;
  }, false);
}

std::string CSettings::GetCompanyName() {
  const auto key = GetRegistryKey();
  if (!key || key->empty()) return kCompanyVostrel;
  return *key;
}

void SetApplicationName(std::optional<std::string> name) {
  std::lock_guard lock(g_hostMutex);
  g_applicationName = std::move(name);
}

std::string CSettings::GetApplicationName() {
  {
    std::lock_guard lock(g_hostMutex);
    if (g_applicationName) return *g_applicationName;
  }
  return GetProgramName();
}

std::string CSettings::GetKeyPath(const char* section) {
  std::string path = "Software\\" + GetCompanyName();
  const std::string app = GetApplicationName();
  if (!app.empty()) path += "\\" + app;
  if (section && *section) path += std::string("\\") + section;
  return path;
}

bool CSettings::WriteString(const char* section, const char* name, const char* text) {
  if (!name) return false;
  if (IsFileBased()) return ProgramIni().WriteString(section ? section : "", name, text);
  const std::string path = GetKeyPath(section);
  return Guarded([&] {
    if (text)
      Registry::WriteString(path, name, text);
    else
      Registry::DeleteValue(path, name);
    return true;
  }, false);
}

bool CSettings::WriteInt(const char* section, const char* name, int32_t value) {
  if (!name) return false;
  if (IsFileBased()) return ProgramIni().WriteInt(section ? section : "", name, value);
  const std::string path = GetKeyPath(section);
  return Guarded([&] {
    Registry::WriteDword(path, name, static_cast<uint32_t>(value));
    return true;
  }, false);
}

bool CSettings::WriteDWord(const char* section, const char* name, uint32_t value) {
  if (!name) return false;
  if (IsFileBased()) return ProgramIni().WriteString(section ? section : "", name, std::to_string(value).c_str());
  const std::string path = GetKeyPath(section);
  return Guarded([&] {
    Registry::WriteDword(path, name, value);
    return true;
  }, false);
}

bool CSettings::WriteBool(const char* section, const char* name, bool value) {
  return WriteInt(section, name, value ? 1 : 0);
}

bool CSettings::WriteBinary(const char* section, const char* name, const void* bytes, size_t size) {
  if (!name || (!bytes && size)) return false;
  if (IsFileBased()) {
    const std::string hex = BinaryToHex(bytes, size);
    return ProgramIni().WriteString(section ? section : "", name, hex.c_str());
  }
  const std::string path = GetKeyPath(section);
  return Guarded([&] {
    Registry::WriteBinary(path, name, std::string(static_cast<const char*>(bytes), size));
    return true;
  }, false);
}

bool CSettings::WriteDouble(const char* section, const char* name, double value) {
  return WriteBinary(section, name, &value, sizeof value);
}

std::string CSettings::GetString(const char* section, const char* name, const char* defaultText) {
  if (!name) return Str(defaultText);
  if (IsFileBased()) return ProgramIni().GetString(section ? section : "", name, defaultText);
  const std::string path = GetKeyPath(section);
  return Guarded([&] {
    if (auto value = Registry::ReadString(path, name)) return *value;
    // Missing: the default goes back into the store. A value that is there
    // but could not be read (the store threw) is never overwritten.
    if (defaultText) Registry::WriteString(path, name, defaultText);
    return Str(defaultText);
  }, Str(defaultText));
}

int32_t CSettings::GetInt(const char* section, const char* name, int32_t defaultValue) {
  if (!name) return defaultValue;
  if (IsFileBased()) return ProgramIni().GetInt(section ? section : "", name, defaultValue);
  const std::string path = GetKeyPath(section);
  return Guarded([&]() -> int32_t {
    const auto kind = Registry::KindOf(path, name);
    if (!kind) {
      Registry::WriteDword(path, name, static_cast<uint32_t>(defaultValue));
      return defaultValue;
    }
    if (*kind != Registry::ValueKind::Dword) return 0;  // another type: left as it is
    return static_cast<int32_t>(Registry::ReadDword(path, name).value_or(0));
  }, defaultValue);
}

uint32_t CSettings::GetDWord(const char* section, const char* name, uint32_t defaultValue) {
  if (!name) return defaultValue;
  if (IsFileBased()) {
    const std::string text = ProgramIni().GetString(section ? section : "", name, "");
    if (text.empty()) return defaultValue;
    return static_cast<uint32_t>(ToInt32(text));
  }
  const std::string path = GetKeyPath(section);
  return Guarded([&]() -> uint32_t {
    const auto kind = Registry::KindOf(path, name);
    if (!kind) return defaultValue;
    if (*kind != Registry::ValueKind::Dword) return 0;
    return Registry::ReadDword(path, name).value_or(0);
  }, defaultValue);
}

bool CSettings::GetBool(const char* section, const char* name, bool defaultValue) {
  return GetInt(section, name, defaultValue ? 1 : 0) != 0;
}

size_t CSettings::GetBinary(const char* section, const char* name, void* buffer, size_t size) {
  if (!name || !buffer) return 0;
  if (IsFileBased()) return ProgramIni().GetBinary(section ? section : "", name, buffer, size);
  const std::string path = GetKeyPath(section);
  return Guarded([&]() -> size_t {
    if (Registry::KindOf(path, name) != Registry::ValueKind::Binary) return 0;
    const auto bytes = Registry::ReadBinary(path, name);
    if (!bytes || bytes->size() > size) return 0;
    if (!bytes->empty()) std::memcpy(buffer, bytes->data(), bytes->size());
    return bytes->size();
  }, size_t{0});
}

double CSettings::GetDouble(const char* section, const char* name, double defaultValue) {
  double value = 0;
  return GetBinary(section, name, &value, sizeof value) == sizeof value ? value : defaultValue;
}
