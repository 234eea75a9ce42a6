/*
 * Finds and creates the data folders and names the running program or module. GetDataSubFolder
 * builds on GetDataFolder and creates the folder it returns, so asking for a path can change the
 * disk. The module name is shared state behind a mutex: GetModuleInformation sets it from an
 * address, and GetModuleBaseName returns a copy, empty until then.
 */
#include "common/data_folders.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "common/settings.h"
#include "platform/folders.h"
#include "platform/fs.h"

namespace fs = std::filesystem;

namespace {

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string BaseName(const fs::path& file) { return file.stem().string(); }

struct ModuleInfo {
  std::mutex mutex;
  bool held = false;
  const void* module = nullptr;  // the module's base address; null for the program
  std::string baseName;
};
// A local static is built at the first call, so it is ready even for callers that run before main.
ModuleInfo& Modules() {
  static ModuleInfo info;
  return info;
}

}  // namespace

std::string GetDataFolder() {
  CSettings settings;
  const std::string stored = settings.GetString("", "Data Path", nullptr);
  std::error_code ec;
  if (!stored.empty()) {
    const fs::path folder = Platform::Fs::FromBackslash(stored);
    // A stored path that is no existing directory is passed over for the common data folder.
    if (fs::is_directory(folder, ec)) return WithSeparator(folder.string());
  }
  return WithSeparator(Platform::Folders::CommonData().string());
}

std::string GetDataSubFolder(std::string_view sub) {
  const std::string base = GetDataFolder();
  // Existing folders are found whatever their case.
  std::string path = Platform::Fs::Resolve(fs::path(base), sub).string();
  if (!sub.empty() && (sub.back() == '\\' || sub.back() == '/')) path = WithSeparator(path);
  CreateFolders(path);
  return path;
}

std::string GetGlobalDataPath() { return GetDataSubFolder("Global\\"); }

bool CreateFolders(std::string_view path) {
  const fs::path native = Platform::Fs::FromBackslash(path).lexically_normal();
  if (native.empty()) return false;
  bool created = false;
  fs::path level;
  for (const fs::path& part : native) {
    level /= part;
    // /data/Global/ splits into the root, data, Global and an empty last part. Only the two names
    // are created, outermost first, as create_directory makes one level at a time.
    if (part.empty() || part == level.root_path() || part == "." || part == "..") continue;
    std::error_code ec;
    // The result stays false both when the levels were there already and when creating them
    // failed.
    if (fs::create_directory(level, ec)) created = true;
  }
  return created;
}

std::string GetProgramName() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : BaseName(exe);
}

void GetModuleInformation(const void* address) {
  const void* module = nullptr;
  std::string file;
  if (address) {
    Dl_info info{};
    if (dladdr(address, &info) && info.dli_fname) {
      module = info.dli_fbase;
      file = info.dli_fname;
    }
  }
  ModuleInfo& m = Modules();
  std::lock_guard lock(m.mutex);
  // An empty name does not count as held, so a failed read is tried again.
  if (m.held && m.module == module && !m.baseName.empty()) return;
  m.module = module;
  m.baseName = module ? BaseName(fs::path(file)) : GetProgramName();
  // /usr/lib/libcharts.so has the stem libcharts and becomes charts.
  if (m.baseName.rfind("lib", 0) == 0 && module) m.baseName.erase(0, 3);
  m.held = true;
}

std::string GetModuleBaseName() {
  ModuleInfo& m = Modules();
  std::lock_guard lock(m.mutex);
  return m.baseName;
}
