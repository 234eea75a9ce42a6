#include "platform/folders.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <mutex>
#include <optional>
#include <string>

namespace Platform::Folders {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSuite = "marine-suite";

// A folder without its trailing separator.
fs::path Clean(const fs::path& p) {
  fs::path out = p.lexically_normal();
  if (out.has_filename() || out == out.root_path()) return out;
  return out.parent_path();
}

// An absolute folder from the environment; XDG says relative values are ignored.
std::optional<fs::path> FromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  fs::path p(value);
  if (!p.is_absolute()) return std::nullopt;
  return Clean(p);
}

fs::path HomeFolder() {
  if (auto home = FromEnv("HOME")) return *home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return Clean(pw->pw_dir);
  return fs::path("/tmp");
}

fs::path DataHome() {
  if (auto p = FromEnv("XDG_DATA_HOME")) return *p;
  return HomeFolder() / ".local" / "share";
}

// A private folder of ours: exists, is a real folder, ours, closed to others.
bool PrivateFolder(const fs::path& p) {
  ::mkdir(p.c_str(), 0700);
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

}  // namespace

fs::path ProgramFolder() {
  if (auto p = FromEnv("SUITE_PROGRAM_DIR")) return *p;
  if (QCoreApplication::instance()) {
    const QString dir = QCoreApplication::applicationDirPath();
    if (!dir.isEmpty()) return Clean(fs::path(dir.toStdString()));
  }
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return Clean(exe.parent_path());
  return fs::current_path(ec);
}

fs::path ProgramData() { return DataHome() / kSuite; }

fs::path UserLogs() { return ProgramData() / "Logs"; }

fs::path CommonData() {
  if (auto p = FromEnv("SUITE_COMMON_DATA")) return *p;
  return ProgramData() / "common";
}

fs::path UserDocuments() {
  if (auto p = FromEnv("XDG_DOCUMENTS_DIR")) return *p;
  return HomeFolder() / "Documents";
}

fs::path Config() {
  if (auto p = FromEnv("XDG_CONFIG_HOME")) return *p;
  return HomeFolder() / ".config";
}

fs::path Runtime() {
  if (auto p = FromEnv("XDG_RUNTIME_DIR")) return *p;
  // No runtime folder: one of our own under /tmp, never one somebody else
  // made for us (a shared /tmp name could be a planted link).
  static std::mutex mutex;
  static fs::path made;
  std::lock_guard lock(mutex);
  if (!made.empty() && PrivateFolder(made)) return made;
  fs::path wanted = fs::path("/tmp") / (std::string(kSuite) + "-" + std::to_string(::getuid()));
  if (PrivateFolder(wanted)) {
    made = wanted;
    return made;
  }
  std::string tmpl = wanted.string() + "-XXXXXX";
  if (::mkdtemp(tmpl.data())) {
    made = tmpl;
    return made;
  }
  return wanted;
}

bool Ensure(const fs::path& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

}  // namespace Platform::Folders
