#include "velkar/chartlibrary/staged_install.h"

#include <fcntl.h>
#include <stdio.h>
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
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/chartlibrary/pub_date.h"
#include "velkar/chartlibrary/tpnm.h"
#include "velkar/foundation/globals.h"

namespace ChartSet {

namespace {

constexpr const char* kStagingPrefix = ".install-";
constexpr const char* kBackupPrefix = ".update-";
constexpr const char* kMaking = ".new";  // before a folder's name: made, not yet named
constexpr const char* kDone = ".done";   // after a folder's name: its settled outcome
constexpr const char* kJournal = "journal";
constexpr const char* kAbout = "about";
constexpr const char* kComplete = "complete";
constexpr const char* kCopy = "copy";

// What became of a staging folder or an update copy, as its done mark says.
constexpr const char* kCompleted = "completed";    // the install is wholly in
constexpr const char* kDropped = "dropped";        // the install changed nothing
constexpr const char* kPutBack = "put back";       // the chart is as before its update
constexpr const char* kKept = "updated";           // the update stays; its copy is not needed

std::function<void(const stdfs::path&)>& CopyFault() {
  static std::function<void(const stdfs::path&)> fault;
  return fault;
}

std::function<void(int)>& CommitHook() {
  static std::function<void(int)> hook;
  return hook;
}

std::function<void(const std::string&)>& StepHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

void Step(const std::string& what) {
  if (StepHook()) StepHook()(what);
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

// Removes a file or a folder tree file by file, a step each; what cannot be
// removed is an error (the caller's mark then stays for the next start).
void RemoveTree(const stdfs::path& path) {
  std::error_code ec;
  const stdfs::file_status status = stdfs::symlink_status(path, ec);
  if (ec || !stdfs::exists(status)) return;
  if (stdfs::is_directory(status)) {
    std::vector<stdfs::path> entries;
    for (stdfs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    if (ec) RaiseErrno(ec.value(), "Cannot remove " + path.string());
    std::sort(entries.begin(), entries.end());
    for (const stdfs::path& entry : entries) RemoveTree(entry);
  }
  Step("remove " + path.string());
  stdfs::remove(path, ec);
  if (ec) RaiseErrno(ec.value(), "Cannot remove " + path.string());
}

// A folder `prefix`XXXXXX in `near` holding its "about" file: made under a
// name the repair drops unseen, and named once the file is in.
stdfs::path MakeNamedFolder(const stdfs::path& near, const char* prefix, const std::string& about) {
  std::error_code ec;
  stdfs::create_directories(near, ec);
  Step("make a folder in " + near.string());
  std::string pattern = (near / (std::string(kMaking) + prefix + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) RaiseErrno(errno, "Cannot make a staging folder in " + near.string());
  const stdfs::path made = pattern;
  try {
    Step("write " + (made / kAbout).string());
    WriteSynced(made / kAbout, about);
    SyncFolder(made);
    const std::string suffix = made.filename().string().substr(std::strlen(kMaking) + std::strlen(prefix));
    const stdfs::path named = near / (prefix + suffix);
    Step("name " + named.string());
    if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, named.c_str(), RENAME_NOREPLACE) != 0)
      RaiseErrno(errno, "Cannot make a staging folder in " + near.string());
    SyncFolder(near);
    return named;
  } catch (...) {
    stdfs::remove_all(made, ec);
    throw;
  }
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

stdfs::path DoneMark(const stdfs::path& dir) { return dir.parent_path() / (dir.filename().string() + kDone); }

void RemoveMark(const stdfs::path& mark) {
  Step("remove " + mark.string());
  std::error_code ec;
  stdfs::remove(mark, ec);
  if (ec) RaiseErrno(ec.value(), "Cannot remove " + mark.string());
  SyncFolder(mark.parent_path());
}

// The end of a folder whose outcome is settled: the mark, the folder, then
// (unless the caller keeps it until the user has been told) the mark again.
void Settle(const stdfs::path& dir, const std::string& what, const char* outcome, bool keepMark = false) {
  const stdfs::path mark = DoneMark(dir);
  Step("write " + mark.string());
  Platform::Fs::AtomicWrite(mark, what + "\n" + outcome + "\n");
  RemoveTree(dir);
  SyncFolder(dir.parent_path());
  if (!keepMark) RemoveMark(mark);
}

struct Journal {
  std::vector<std::pair<std::string, stdfs::path>> files;
  bool notices = false;
  std::optional<double> date;
  std::string installed;  // chart number, blanks cut
  bool chartsDat = false;
};

std::string JournalText(const Journal& j) {
  std::string text;
  if (j.notices) text += "notices\n";
  if (j.date) text += "date " + std::to_string(static_cast<long long>(*j.date)) + "\n";
  if (!j.installed.empty()) text += "installed " + j.installed + "\n";
  if (j.chartsDat) text += "charts.dat\n";
  for (const auto& [name, relative] : j.files) text += "file " + name + "\t" + relative.string() + "\n";
  return text;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The journal of a staging folder; a line it cannot take is an error (the
// folder is then left as it is, for the user or a later start).
Journal ReadJournal(const stdfs::path& file) {
  Journal j;
  for (const std::string& line : Platform::Fs::ReadLines(file)) {
    if (line == "notices") {
      j.notices = true;
    } else if (line == "charts.dat") {
      j.chartsDat = true;
    } else if (line.rfind("installed ", 0) == 0) {
      const std::string number = line.substr(10);
      if (number.empty() || number.size() > 8 || number.find_first_of(" \t\"") != std::string::npos)
        Platform::Raise(75, "Bad line in " + file.string() + ": " + line);
      j.installed = number;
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

// charts.dat with chart `number` (blanks cut) entered as installed.
void MarkInstalledInChartsDat(const std::string& number) {
  std::string number8 = number;
  number8.resize(8, ' ');
  std::vector<ChartListRecord>& list = S().ChartSetList;
  if (list.empty()) ReadChartsDat();
  auto entry = std::find_if(list.begin(), list.end(), [&](const ChartListRecord& e) { return e.chartNumber == number8; });
  if (entry != list.end()) {
    entry->installed = -1;
  } else {
    ChartListRecord added;
    added.chartNumber = number8;
    added.installed = -1;
    list.push_back(added);
  }
  SaveChartsDat();
}

// The chart an install's "about" names ("chart 4400"), blanks cut; empty
// when it names none.
std::string ChartOf(const std::string& what) {
  if (what.rfind("chart ", 0) != 0) return {};
  const std::string number = what.substr(6);
  if (number.empty() || number.size() > 8 || number.find_first_of(" \t\"") != std::string::npos) return {};
  return number;
}

bool InChartsDat(const std::string& number) {
  std::string number8 = number;
  number8.resize(8, ' ');
  if (S().ChartSetList.empty()) ReadChartsDat();
  return IsChartInstalled(number8) != 0;
}

// Moves the staged files of a journal in (those already moved are gone from
// the staging folder), rebuilds, dates, does the caller's follow-up, then
// settles the staging folder. Every step may be done again after a stop.
void RollForward(const stdfs::path& dir, const stdfs::path& base, const Journal& j, bool hook, bool keepMark) {
  std::set<stdfs::path> touched;
  int renamed = 0;
  if (hook && CommitHook()) CommitHook()(renamed);
  for (const auto& [name, relative] : j.files) {
    const stdfs::path staged = dir / name;
    const stdfs::path destination = base / relative;
    std::error_code ec;
    if (stdfs::exists(staged, ec)) {
      stdfs::create_directories(destination.parent_path(), ec);
      Step("rename " + destination.string());
      stdfs::rename(staged, destination, ec);
      if (ec) RaiseErrno(ec.value(), "Cannot replace " + destination.string());
      touched.insert(destination.parent_path());
    }
    ++renamed;
    if (hook && CommitHook()) CommitHook()(renamed);
  }
  for (const stdfs::path& folder : touched) SyncFolder(folder);
  if (hook && CommitHook()) CommitHook()(++renamed);  // all in; the indexes and the date to come
  if (j.notices) {
    Step("rebuild the notice indexes");
    TPNM::CreateTPNMDat();
  }
  if (j.date) {
    Step("write the publication date");
    PubDate::SetPubDate(*j.date);
  }
  if (!j.installed.empty()) {
    Step("mark chart " + j.installed + " installed");
    MarkInstalledInChartsDat(j.installed);
  }
  if (j.chartsDat) {
    Step("rebuild charts.dat");
    RebuildChartsDat();
  }
  Settle(dir, FirstLine(dir / kAbout), kCompleted, keepMark);
}

// The folders of `prefix` in `folder`, or with `suffix` the files.
std::vector<stdfs::path> Entries(const stdfs::path& folder, const std::string& prefix, const char* suffix = nullptr) {
  std::vector<stdfs::path> found;
  std::error_code ec;
  for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    std::error_code typeEc;
    const bool isFolder = it->is_directory(typeEc);
    if (suffix ? !isFolder && name.size() > std::strlen(suffix) &&
                     name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0
               : isFolder)
      found.push_back(it->path());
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

// Puts a complete update copy back in place of the chart folder. The mark
// says whether the folder was there ("copy") or not ("none"): a copy gone
// from the update copy was renamed into place already. Every step may be done again after a stop.
void PutBack(const stdfs::path& dir) {
  const std::optional<stdfs::path> folder = BackedUpFolder(dir);
  if (!folder) Platform::Raise(75, "The update copy " + dir.string() + " names no chart folder");
  const std::string mark = FirstLine(dir / kComplete);
  std::error_code ec;
  const bool copyThere = stdfs::exists(dir / kCopy, ec);
  // Put back already (an empty mark, of an older copy, is read the same:
  // keeping a folder is safe, removing it may lose the chart).
  if (mark != "none" && !copyThere) return;
  RemoveTree(*folder);
  if (copyThere) {
    Step("rename " + (dir / kCopy).string());
    stdfs::rename(dir / kCopy, *folder, ec);
    if (ec) RaiseErrno(ec.value(), "Cannot put back " + folder->string() + " from " + dir.string());
  }
  SyncFolder(dir.parent_path());
}

void CopyTreeSynced(const stdfs::path& from, const stdfs::path& to) {
  Step("make " + to.string());
  stdfs::create_directories(to);
  for (const auto& entry : stdfs::directory_iterator(from)) {
    const stdfs::path target = to / entry.path().filename();
    if (entry.is_directory()) {
      CopyTreeSynced(entry.path(), target);
    } else if (entry.is_regular_file()) {
      Step("write " + target.string());
      WriteSynced(target, Platform::Fs::ReadAll(entry.path()));
    }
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

std::string Named(const std::string& what, const char* otherwise) { return what.empty() ? otherwise : what; }

// The user's line for a settled outcome.
std::string Told(const std::string& what, const std::string& outcome, const stdfs::path& place) {
  if (outcome == kCompleted)
    return "The installation of " + Named(what, "an install") + " was interrupted; it has been completed.";
  if (outcome == kPutBack)
    return "The update of " + Named(what, "a chart") +
           " was interrupted; the chart has been put back as it was before the update.";
  if (outcome == kKept) return "The update of " + Named(what, "a chart") + " was interrupted; it has been completed.";
  if (what.empty()) return "An interrupted installation left files in " + place.string() + "; they have been removed.";
  return "The installation of " + what + " was interrupted before anything was changed; install it again.";
}

}  // namespace

// ---- StagedCopy

StagedCopy::StagedCopy(const stdfs::path& base, const std::string& what) : m_base(Plain(base)) {
  m_dir = MakeNamedFolder(m_base, kStagingPrefix, what + "\n");
}

StagedCopy::~StagedCopy() {
  if (m_keep) return;
  Platform::CatchVbError([this] { Settle(m_dir, FirstLine(m_dir / kAbout), kDropped); },
                         [](const Platform::VbError&) {});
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
  Step("write " + (m_dir / name).string());
  WriteSynced(m_dir / name, Platform::Fs::ReadAll(source));
  m_files.emplace_back(name, relative);
}

void StagedCopy::Commit() {
  SyncFolder(m_dir);
  Journal j;
  j.files = m_files;
  j.notices = m_notices;
  j.date = m_date;
  j.installed = Trimmed(m_installed);
  j.chartsDat = m_chartsDat;
  Step("write " + (m_dir / kJournal).string());
  Platform::Fs::AtomicWrite(m_dir / kJournal, JournalText(j));
  m_keep = true;
  RollForward(m_dir, m_base, j, true, false);
}

// ---- FolderBackup

FolderBackup::FolderBackup(const stdfs::path& folder, const std::string& number) : m_folder(folder) {
  std::error_code ec;
  m_existed = stdfs::is_directory(folder, ec);
  m_dir = MakeNamedFolder(folder.parent_path(), kBackupPrefix,
                          "chart " + number + "\n" + folder.filename().string() + "\n");
  try {
    if (m_existed) CopyTreeSynced(folder, m_dir / kCopy);
    SyncFolder(m_dir);
    Step("write " + (m_dir / kComplete).string());
    // Whether the copy was taken: once it is renamed into place, its absence
    // tells a put-back done from a folder that was not there.
    WriteSynced(m_dir / kComplete, m_existed ? std::string(kCopy) + "\n" : std::string("none\n"));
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
  // The update stays: a stop while the copy goes is told as such, not put back.
  Platform::CatchVbError([this] { Settle(m_dir, FirstLine(m_dir / kAbout), kKept); },
                         [](const Platform::VbError&) {});
}

void FolderBackup::Restore() {
  // Without the folder's name here a failed put-back leaves the copy, marked
  // complete, for the next start.
  const stdfs::path dir = m_dir;
  m_dir.clear();
  PutBack(dir);
  Settle(dir, FirstLine(dir / kAbout), kPutBack);
  std::error_code ec;
  if (m_existed ? !stdfs::is_directory(m_folder, ec) : stdfs::exists(m_folder, ec))
    Platform::Raise(75, "Cannot put back " + m_folder.string());
}

// ---- start-up

void RepairInterruptedInstalls() {
  const stdfs::path root = Globals::S().ChartDataFolder;
  if (root.empty()) return;
  std::vector<std::string> told;
  // The done marks stay until the user has been told: a stop before that
  // tells it again at the next start.
  std::vector<stdfs::path> marks;
  const bool repaired = Platform::ErrorTail("RepairInterruptedInstalls", [&] {
    struct Outcome {
      std::string what, outcome;
      stdfs::path place;
    };
    std::vector<Outcome> installs, updates;
    // Settled before: the folder of a done mark goes.
    for (const stdfs::path& place : StagingPlaces(root)) {
      for (const char* prefix : {kStagingPrefix, kBackupPrefix}) {
        for (const stdfs::path& mark : Entries(place, prefix, kDone)) {
          const std::vector<std::string> lines = Platform::Fs::ReadLines(mark);
          const std::string name = mark.filename().string();
          RemoveTree(place / name.substr(0, name.size() - std::strlen(kDone)));
          const Outcome o{lines.empty() ? std::string() : lines[0], lines.size() < 2 ? std::string() : lines[1], place};
          (prefix == kStagingPrefix ? installs : updates).push_back(o);
          marks.push_back(mark);
        }
      }
      // Made but never named: nothing of an install was in them.
      for (const char* prefix : {kStagingPrefix, kBackupPrefix})
        for (const stdfs::path& dir : Entries(place, std::string(kMaking) + prefix)) RemoveTree(dir);
    }
    for (const stdfs::path& place : StagingPlaces(root)) {
      for (const stdfs::path& dir : Entries(place, kStagingPrefix)) {
        const std::string what = FirstLine(dir / kAbout);
        std::error_code ec;
        if (stdfs::exists(dir / kJournal, ec)) {
          Journal j = ReadJournal(dir / kJournal);
          // A journal of a version that wrote no follow-up: a chart it puts
          // in is entered in charts.dat as its install did, unless it is
          // entered already (a whole chart updated).
          if (j.installed.empty() && !j.chartsDat) {
            const std::string number = ChartOf(what);
            if (!number.empty() && !InChartsDat(number)) j.installed = number;
          }
          RollForward(dir, place, j, false, true);
          installs.push_back({what, kCompleted, place});
        } else {
          Settle(dir, what, kDropped, true);
          installs.push_back({what, kDropped, place});
        }
        marks.push_back(DoneMark(dir));
      }
    }
    for (const stdfs::path& place : StagingPlaces(root)) {
      for (const stdfs::path& dir : Entries(place, kBackupPrefix)) {
        std::error_code ec;
        if (stdfs::exists(dir / kComplete, ec)) {
          const std::string what = FirstLine(dir / kAbout);
          PutBack(dir);
          Settle(dir, what, kPutBack, true);
          updates.push_back({what, kPutBack, place});
          marks.push_back(DoneMark(dir));
        } else {
          RemoveTree(dir);  // the chart was not touched yet
        }
      }
    }
    // An update put back makes the chart's own copy in it moot.
    std::set<std::string> putBack;
    for (const Outcome& o : updates)
      if (o.outcome == kPutBack) putBack.insert(o.what);
    for (const Outcome& o : installs)
      if (!putBack.count(o.what)) told.push_back(Told(o.what, o.outcome, o.place));
    for (const Outcome& o : updates) told.push_back(Told(o.what, o.outcome, o.place));
  });
  // After a failure the marks stay too, for the next start.
  if (!repaired) return;
  if (!told.empty()) {
    std::string text;
    for (const std::string& line : told) text += (text.empty() ? "" : "\r\n") + line;
    Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Information,
                                   Globals::S().ProgramTitle);
  }
  Platform::ErrorTail("RepairInterruptedInstalls", [&] {
    for (const stdfs::path& mark : marks) RemoveMark(mark);
  });
}

void RemoveUncommittedStaging(const stdfs::path& folder) {
  Platform::CatchVbError(
      [&] {
        std::error_code ec;
        for (const char* prefix : {kStagingPrefix, kBackupPrefix})
          for (const stdfs::path& dir : Entries(folder, std::string(kMaking) + prefix)) RemoveTree(dir);
        for (const stdfs::path& dir : Entries(folder, kStagingPrefix))
          if (!stdfs::exists(dir / kJournal, ec) && !stdfs::exists(DoneMark(dir), ec)) RemoveTree(dir);
        for (const stdfs::path& dir : Entries(folder, kBackupPrefix))
          if (!stdfs::exists(dir / kComplete, ec) && !stdfs::exists(DoneMark(dir), ec)) RemoveTree(dir);
      },
      [](const Platform::VbError&) {});
}

void SetCommitHook(std::function<void(int renamed)> hook) { CommitHook() = std::move(hook); }

void SetStepHook(std::function<void(const std::string& step)> hook) {
  StepHook() = std::move(hook);
  if (!StepHook()) {
    Platform::Fs::SetAtomicWriteHook(nullptr);
    return;
  }
  // The steps inside each rewrite of a file below the chart folders (the
  // journal, a done mark, the indexes, the date, charts.dat) are steps too.
  Platform::Fs::SetAtomicWriteHook([](const stdfs::path& file, const char* step) {
    const Globals::State& g = Globals::S();
    auto below = [&file](const stdfs::path& folder) {
      if (folder.empty()) return false;
      const stdfs::path relative = Plain(file).lexically_relative(Plain(folder));
      return !relative.empty() && *relative.begin() != "..";
    };
    if (!below(g.ChartDataFolder) && !below(g.ChartFolder)) return;
    const std::string s = step;
    const char* what = s == "fill"     ? "fill a temporary file for "
                       : s == "rename" ? "rename a temporary file over "
                                       : "sync the folder of ";
    Step(what + file.string());
  });
}

void InstallStep(const std::string& step) { Step(step); }

void SetCopyFault(std::function<void(const stdfs::path& destination)> fault) { CopyFault() = std::move(fault); }

}  // namespace ChartSet
