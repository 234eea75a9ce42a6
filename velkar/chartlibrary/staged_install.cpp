#include "velkar/chartlibrary/staged_install.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "velkar/chartlibrary/chart_install.h"
#include "velkar/chartlibrary/pub_date.h"
#include "velkar/chartlibrary/tpnm.h"
#include "velkar/foundation/globals.h"

namespace ChartSet {

namespace {

constexpr const char* kStagingPrefix = ".install-";
constexpr const char* kBackupPrefix = ".update-";
constexpr const char* kJournal = "journal";
constexpr const char* kAbout = "about";
constexpr const char* kComplete = "complete";
constexpr const char* kCopy = "copy";

std::function<void(const stdfs::path&)>& CopyFault() {
  static std::function<void(const stdfs::path&)> fault;
  return fault;
}

std::function<void(int)>& CommitHook() {
  static std::function<void(int)> hook;
  return hook;
}

[[noreturn]] void RaiseErrno(int err, const std::string& what) {
  Platform::Raise(Platform::Fs::ErrorNumberFromErrno(err), what + " (" + std::strerror(err) + ")");
}

void SyncFolder(const stdfs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A new file holding `bytes`, flushed to disk.
void WriteSynced(const stdfs::path& file, const std::string& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) RaiseErrno(errno, "Cannot write " + file.string());
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      RaiseErrno(err, "Cannot write " + file.string());
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    RaiseErrno(err, "Cannot write " + file.string());
  }
  if (::close(fd) != 0) RaiseErrno(errno, "Cannot write " + file.string());
}

stdfs::path MakeTempFolder(const stdfs::path& near, const char* prefix) {
  std::error_code ec;
  stdfs::create_directories(near, ec);
  std::string pattern = (near / (std::string(prefix) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) RaiseErrno(errno, "Cannot make a staging folder in " + near.string());
  return pattern;
}

// A relative path recorded in a journal: plain components only.
bool SafeRelative(const stdfs::path& relative) {
  if (relative.empty() || relative.is_absolute()) return false;
  for (const stdfs::path& part : relative) {
    const std::string s = part.string();
    if (s.empty() || s == "." || s == "..") return false;
  }
  return true;
}

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string FirstLine(const stdfs::path& file) {
  std::error_code ec;
  if (!stdfs::is_regular_file(file, ec)) return {};
  const std::vector<std::string> lines = Platform::Fs::ReadLines(file);
  return lines.empty() ? std::string() : lines.front();
}

struct Journal {
  std::vector<std::pair<std::string, stdfs::path>> files;
  bool notices = false;
  std::optional<double> date;
};

std::string JournalText(const Journal& j) {
  std::string text;
  if (j.notices) text += "notices\n";
  if (j.date) text += "date " + std::to_string(static_cast<long long>(*j.date)) + "\n";
  for (const auto& [name, relative] : j.files) text += "file " + name + "\t" + relative.string() + "\n";
  return text;
}

// The journal of a staging folder; a line it cannot take is an error (the
// folder is then left as it is, for the user or a later start).
Journal ReadJournal(const stdfs::path& file) {
  Journal j;
  for (const std::string& line : Platform::Fs::ReadLines(file)) {
    if (line == "notices") {
      j.notices = true;
    } else if (line.rfind("date ", 0) == 0) {
      char* end = nullptr;
      const double day = std::strtod(line.c_str() + 5, &end);
      if (!end || *end != '\0' || !std::isfinite(day) || std::fabs(day) > 3e6)
        Platform::Raise(75, "Bad line in " + file.string() + ": " + line);
      j.date = day;
    } else if (line.rfind("file ", 0) == 0 && line.find('\t') != std::string::npos) {
      const size_t tab = line.find('\t');
      const std::string name = line.substr(5, tab - 5);
      const stdfs::path relative = line.substr(tab + 1);
      if (!PlainName(name) || !SafeRelative(relative))
        Platform::Raise(75, "Bad line in " + file.string() + ": " + line);
      j.files.emplace_back(name, relative);
    } else if (!line.empty()) {
      Platform::Raise(75, "Bad line in " + file.string() + ": " + line);
    }
  }
  return j;
}

// Moves the staged files of a journal in (those already moved are gone from
// the staging folder), rebuilds, dates, then drops the staging folder. Every
// step may be done again after a stop.
void RollForward(const stdfs::path& dir, const stdfs::path& base, const Journal& j, bool hook) {
  std::set<stdfs::path> touched;
  int renamed = 0;
  if (hook && CommitHook()) CommitHook()(renamed);
  for (const auto& [name, relative] : j.files) {
    const stdfs::path staged = dir / name;
    const stdfs::path destination = base / relative;
    std::error_code ec;
    if (stdfs::exists(staged, ec)) {
      stdfs::create_directories(destination.parent_path(), ec);
      stdfs::rename(staged, destination, ec);
      if (ec) RaiseErrno(ec.value(), "Cannot replace " + destination.string());
      touched.insert(destination.parent_path());
    }
    ++renamed;
    if (hook && CommitHook()) CommitHook()(renamed);
  }
  for (const stdfs::path& folder : touched) SyncFolder(folder);
  if (hook && CommitHook()) CommitHook()(++renamed);  // all in; the indexes and the date to come
  if (j.notices) TPNM::CreateTPNMDat();
  if (j.date) PubDate::SetPubDate(*j.date);
  std::error_code ec;
  stdfs::remove(dir / kJournal, ec);
  SyncFolder(dir);
  stdfs::remove_all(dir, ec);
}

std::vector<stdfs::path> Entries(const stdfs::path& folder, const char* prefix) {
  std::vector<stdfs::path> found;
  std::error_code ec;
  for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (it->path().filename().string().rfind(prefix, 0) == 0 && it->is_directory(typeEc)) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The folders a staging folder or an update copy can lie in: the chart data
// folder, its catalogue folder and the chart group folders.
std::vector<stdfs::path> StagingPlaces(const stdfs::path& root) {
  std::vector<stdfs::path> places{root};
  if (const auto cat = Platform::Fs::Find(root, "ChartCat")) places.push_back(*cat);
  if (const auto charts = Platform::Fs::Find(root, "raschts"))
    for (const std::string& group : Platform::Fs::List(*charts, "*", Platform::Fs::ListKind::Folders))
      places.push_back(*charts / group);
  return places;
}

// The chart folder named by an update copy's "about" file (its second line).
std::optional<stdfs::path> BackedUpFolder(const stdfs::path& dir) {
  const std::vector<std::string> about = Platform::Fs::ReadLines(dir / kAbout);
  if (about.size() < 2 || !PlainName(about[1])) return std::nullopt;
  return dir.parent_path() / about[1];
}

// Puts a complete update copy back in place of the chart folder; drops an
// incomplete one (the folder was not touched yet).
bool PutBack(const stdfs::path& dir) {
  std::error_code ec;
  bool restored = false;
  if (stdfs::exists(dir / kComplete, ec)) {
    const std::optional<stdfs::path> folder = BackedUpFolder(dir);
    if (!folder) Platform::Raise(75, "The update copy " + dir.string() + " names no chart folder");
    stdfs::remove_all(*folder, ec);
    if (stdfs::exists(dir / kCopy, ec)) {
      stdfs::rename(dir / kCopy, *folder, ec);
      if (ec) RaiseErrno(ec.value(), "Cannot put back " + folder->string() + " from " + dir.string());
    }
    SyncFolder(dir.parent_path());
    restored = true;
  }
  stdfs::remove(dir / kComplete, ec);
  stdfs::remove_all(dir, ec);
  return restored;
}

void CopyTreeSynced(const stdfs::path& from, const stdfs::path& to) {
  stdfs::create_directories(to);
  for (const auto& entry : stdfs::directory_iterator(from)) {
    const stdfs::path target = to / entry.path().filename();
    if (entry.is_directory())
      CopyTreeSynced(entry.path(), target);
    else if (entry.is_regular_file())
      WriteSynced(target, Platform::Fs::ReadAll(entry.path()));
  }
  SyncFolder(to);
}

// A folder path without "." or ".." parts and without a trailing separator,
// so that paths below it compare part by part.
stdfs::path Plain(const stdfs::path& path) {
  stdfs::path plain = path.lexically_normal();
  if (!plain.has_filename() && plain.has_parent_path() && plain != plain.root_path()) plain = plain.parent_path();
  return plain;
}

}  // namespace

// ---- StagedCopy

StagedCopy::StagedCopy(const stdfs::path& base, const std::string& what) : m_base(Plain(base)) {
  m_dir = MakeTempFolder(m_base, kStagingPrefix);
  WriteSynced(m_dir / kAbout, what + "\n");
}

StagedCopy::~StagedCopy() {
  if (m_keep) return;
  std::error_code ec;
  stdfs::remove_all(m_dir, ec);
}

void StagedCopy::Add(const stdfs::path& source, const stdfs::path& destination) {
  const stdfs::path relative = Plain(destination).lexically_relative(m_base);
  if (!SafeRelative(relative) || *relative.begin() == "..")
    Platform::Raise(75, "Cannot replace " + destination.string() + ": outside " + m_base.string());
  std::error_code ec;
  if (stdfs::is_directory(destination, ec))
    Platform::Raise(75, "Cannot replace " + destination.string() + ": a folder of that name is in the way");
  if (CopyFault()) CopyFault()(destination);
  const std::string name = std::to_string(m_files.size());
  WriteSynced(m_dir / name, Platform::Fs::ReadAll(source));
  m_files.emplace_back(name, relative);
}

void StagedCopy::Commit() {
  SyncFolder(m_dir);
  Journal j;
  j.files = m_files;
  j.notices = m_notices;
  j.date = m_date;
  Platform::Fs::AtomicWrite(m_dir / kJournal, JournalText(j));
  m_keep = true;
  RollForward(m_dir, m_base, j, true);
}

// ---- FolderBackup

FolderBackup::FolderBackup(const stdfs::path& folder, const std::string& number) : m_folder(folder) {
  std::error_code ec;
  m_existed = stdfs::is_directory(folder, ec);
  m_dir = MakeTempFolder(folder.parent_path(), kBackupPrefix);
  try {
    WriteSynced(m_dir / kAbout, "chart " + number + "\n" + folder.filename().string() + "\n");
    if (m_existed) CopyTreeSynced(folder, m_dir / kCopy);
    SyncFolder(m_dir);
    WriteSynced(m_dir / kComplete, "");
    SyncFolder(m_dir);
  } catch (const stdfs::filesystem_error& e) {
    stdfs::remove_all(m_dir, ec);
    Platform::Raise(75, "Cannot keep a copy of " + folder.string() + " (" + e.what() + ")");
  } catch (...) {
    stdfs::remove_all(m_dir, ec);
    throw;
  }
}

FolderBackup::~FolderBackup() {
  if (m_dir.empty()) return;
  std::error_code ec;
  // The mark goes first: a stop while the rest goes leaves a copy the repair drops.
  stdfs::remove(m_dir / kComplete, ec);
  SyncFolder(m_dir);
  stdfs::remove_all(m_dir, ec);
}

void FolderBackup::Restore() {
  // Without the folder's name here a failed put-back leaves the copy, marked
  // complete, for the next start.
  const stdfs::path dir = m_dir;
  m_dir.clear();
  PutBack(dir);
  std::error_code ec;
  if (m_existed ? !stdfs::is_directory(m_folder, ec) : stdfs::exists(m_folder, ec))
    Platform::Raise(75, "Cannot put back " + m_folder.string());
}

// ---- start-up

void RepairInterruptedInstalls() {
  const stdfs::path root = Globals::S().ChartDataFolder;
  if (root.empty()) return;
  std::vector<std::string> told;
  std::set<std::string> putBack;
  Platform::ErrorTail("RepairInterruptedInstalls", [&] {
    std::vector<std::pair<std::string, std::string>> installs;  // what, message
    for (const stdfs::path& place : StagingPlaces(root)) {
      for (const stdfs::path& dir : Entries(place, kStagingPrefix)) {
        const std::string what = FirstLine(dir / kAbout);
        std::error_code ec;
        if (stdfs::exists(dir / kJournal, ec)) {
          RollForward(dir, place, ReadJournal(dir / kJournal), false);
          installs.emplace_back(what, "The installation of " + what + " was interrupted; it has been completed.");
        } else {
          stdfs::remove_all(dir, ec);
          installs.emplace_back(
              what, what.empty() ? "An interrupted installation left files in " + place.string() +
                                       "; they have been removed."
                                 : "The installation of " + what +
                                       " was interrupted before anything was changed; install it again.");
        }
      }
    }
    for (const stdfs::path& place : StagingPlaces(root)) {
      for (const stdfs::path& dir : Entries(place, kBackupPrefix)) {
        const std::string what = FirstLine(dir / kAbout);
        if (PutBack(dir)) putBack.insert(what);
      }
    }
    // An update put back makes the chart's own copy in it moot.
    for (const auto& [what, message] : installs)
      if (!putBack.count(what)) told.push_back(message);
    for (const std::string& what : putBack)
      told.push_back("The update of " + (what.empty() ? std::string("a chart") : what) +
                     " was interrupted; the chart has been put back as it was before the update.");
  });
  if (told.empty()) return;
  std::string text;
  for (const std::string& line : told) text += (text.empty() ? "" : "\r\n") + line;
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Information,
                                 Globals::S().ProgramTitle);
}

void RemoveUncommittedStaging(const stdfs::path& folder) {
  std::error_code ec;
  for (const stdfs::path& dir : Entries(folder, kStagingPrefix))
    if (!stdfs::exists(dir / kJournal, ec)) stdfs::remove_all(dir, ec);
  for (const stdfs::path& dir : Entries(folder, kBackupPrefix))
    if (!stdfs::exists(dir / kComplete, ec)) stdfs::remove_all(dir, ec);
}

void SetCommitHook(std::function<void(int renamed)> hook) { CommitHook() = std::move(hook); }

void SetCopyFault(std::function<void(const stdfs::path& destination)> fault) { CopyFault() = std::move(fault); }

}  // namespace ChartSet
