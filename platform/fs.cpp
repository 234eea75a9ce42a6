#include "platform/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <ctime>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "platform/errors.h"
#include "platform/text.h"

namespace Platform::Fs {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Splits on both separators; empty and "." components are dropped.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (IsSeparator(c)) {
      if (!current.empty() && current != ".") parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty() && current != ".") parts.push_back(current);
  return parts;
}

// A name as text: UTF-8 as the system writes names, or, for a name that is
// not valid UTF-8 (old Windows-1252 names from CDs and data files), byte by byte.
QString Decode(std::string_view name) { return Text::FromUtf8OrCp1252(name); }

// Orders names case-insensitively, then by bytes so the order is total.
bool NameLess(const std::string& a, const std::string& b) {
  const int c = Decode(a).toCaseFolded().compare(Decode(b).toCaseFolded());
  if (c != 0) return c < 0;
  return a < b;
}

// A name folded for case-insensitive lookup: ASCII names by byte, others as
// Unicode text.
std::string FoldName(std::string_view name) {
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
  }
  return Decode(name).toCaseFolded().toStdString();
}

std::atomic<long> g_listings{0};

// Folders read for lookups, kept while they are unchanged, so that many
// mis-cased lookups in one large folder cost one listing. A folder whose
// change time is too recent to tell a later change apart is read again at
// every lookup (the file system's clock is coarse).
class FolderIndex {
 public:
  // Every entry of `folder` whose name matches `name` ignoring case, sorted.
  std::vector<std::string> Matches(const stdfs::path& folder, const std::string& name) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    const std::string key = folder.native();
    const std::string folded = FoldName(name);
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_folders.find(key);
    if (it == m_folders.end() || !Same(it->second, st)) {
      Entry entry = Read(folder, st);
      if (!Settled(st)) return Pick(entry, folded);
      if (m_folders.size() >= kMaxFolders) m_folders.clear();
      it = m_folders.insert_or_assign(key, std::move(entry)).first;
    }
    return Pick(it->second, folded);
  }

 private:
  static constexpr size_t kMaxFolders = 64;
  struct Entry {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime {};
    struct timespec ctime {};
    std::unordered_map<std::string, std::vector<std::string>> byFolded;
  };

  static bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  }
  static bool Same(const Entry& e, const struct stat& st) {
    return e.dev == st.st_dev && e.ino == st.st_ino && SameTime(e.mtime, st.st_mtim) &&
           SameTime(e.ctime, st.st_ctim);
  }
  // True when the folder's entries last changed well before now: a later
  // change then gives it another modification time.
  static bool Settled(const struct stat& st) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - st.st_mtim.tv_sec >= 2;
  }
  static Entry Read(const stdfs::path& folder, const struct stat& st) {
    Entry e;
    e.dev = st.st_dev;
    e.ino = st.st_ino;
    e.mtime = st.st_mtim;
    e.ctime = st.st_ctim;
    ++g_listings;
    std::error_code ec;
    for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::string entry = it->path().filename().native();
      e.byFolded[FoldName(entry)].push_back(std::move(entry));
    }
    return e;
  }
  static std::vector<std::string> Pick(const Entry& e, const std::string& folded) {
    auto it = e.byFolded.find(folded);
    if (it == e.byFolded.end()) return {};
    std::vector<std::string> names = it->second;
    std::sort(names.begin(), names.end(), NameLess);
    return names;
  }

  std::mutex m_mutex;
  std::unordered_map<std::string, Entry> m_folders;
};

FolderIndex& Index() {
  static FolderIndex index;
  return index;
}

// The entries of `folder` whose names match `name` ignoring case: the exact
// spelling first, then the others in listing order.
std::vector<std::string> MatchesInFolder(const stdfs::path& folder, const std::string& name) {
  std::error_code ec;
  const stdfs::path listed = folder.empty() ? stdfs::path(".") : folder;
  std::vector<std::string> matches = Index().Matches(listed, name);
  auto exact = std::find(matches.begin(), matches.end(), name);
  if (exact != matches.end()) {
    std::rotate(matches.begin(), exact, exact + 1);
  } else if (stdfs::exists(listed / name, ec)) {
    matches.insert(matches.begin(), name);  // a name the listing folds otherwise
  }
  return matches;
}

// Resolves parts[i..] below `current`. Every folder whose name matches is
// tried (two folders that differ only in case, after merging two CDs), the
// first in which the whole path exists wins; when none has it, the first
// match is followed and the rest kept as written.
std::optional<stdfs::path> ResolveExisting(const stdfs::path& current,
                                           const std::vector<std::string>& parts, size_t i) {
  if (i == parts.size()) return current;
  if (parts[i] == "..") return ResolveExisting(current / parts[i], parts, i + 1);
  // The exact spelling first, without reading the folder.
  std::error_code ec;
  if (stdfs::exists(current / parts[i], ec))
    if (auto found = ResolveExisting(current / parts[i], parts, i + 1)) return found;
  const stdfs::path listed = current.empty() ? stdfs::path(".") : current;
  for (const std::string& match : Index().Matches(listed, parts[i]))
    if (match != parts[i])
      if (auto found = ResolveExisting(current / match, parts, i + 1)) return found;
  return std::nullopt;
}

stdfs::path ResolveParts(stdfs::path current, const std::vector<std::string>& parts) {
  if (auto found = ResolveExisting(current, parts, 0)) return *found;
  bool found = true;
  for (const std::string& part : parts) {
    if (found && part != "..") {
      const std::vector<std::string> matches = MatchesInFolder(current, part);
      if (!matches.empty()) {
        current /= matches.front();
        continue;
      }
      found = false;
    }
    current /= part;
  }
  return current;
}

std::string Describe(int number, const stdfs::path& path) {
  return ErrorDescription(number) + ": " + path.string();
}

// The error for an errno raised while opening `path`: a missing file in a
// missing folder is "path not found" rather than "file not found".
int ErrorNumberForPath(int err, const stdfs::path& path) {
  if (err == ENOENT) {
    std::error_code ec;
    const stdfs::path parent = path.parent_path();
    if (!parent.empty() && !stdfs::is_directory(parent, ec)) return 76;
  }
  return ErrorNumberFromErrno(err);
}

[[noreturn]] void RaiseForPath(int err, const stdfs::path& path) {
  const int number = ErrorNumberForPath(err, path);
  Raise(number, Describe(number, path));
}

// The mode a new file gets from the process umask (read without changing it).
mode_t NewFileMode() {
  mode_t mask = 022;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
      break;
    }
  }
  return 0666 & ~mask;
}

bool WriteFully(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

long FolderListings() { return g_listings.load(); }

int ErrorNumberFromErrno(int err) {
  switch (err) {
    case ENOENT: return 53;
    case ENOTDIR: return 76;
    case ENODEV:
    case ENXIO: return 68;
    case ENOMEDIUM:
    case EMEDIUMTYPE: return 71;
    case ENOSPC:
    case EDQUOT: return 61;  // disk full
    case EIO: return 57;     // device I/O error
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    default: return 75;
  }
}

QString PathToQString(const stdfs::path& path) {
  return Text::FromUtf8OrCp1252(path.native());
}

stdfs::path PathFromQString(const QString& text) { return stdfs::path(text.toStdString()); }

std::optional<std::string> PathToCp1252(const stdfs::path& path) {
  const QString text = PathToQString(path);
  std::string bytes = Text::ToCp1252(text);
  if (Text::FromCp1252(bytes) != text) return std::nullopt;
  return bytes;
}

stdfs::path PathFromCp1252(std::string_view text) { return stdfs::path(Text::Cp1252ToUtf8(text)); }

stdfs::path FromBackslash(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return stdfs::path(native);
}

stdfs::path Resolve(const stdfs::path& base, std::string_view relative) {
  return ResolveParts(base, SplitComponents(relative));
}

stdfs::path Resolve(const stdfs::path& path) {
  return ResolveParts(path.root_path(), SplitComponents(path.relative_path().string()));
}

std::optional<stdfs::path> Find(const stdfs::path& base, std::string_view relative) {
  stdfs::path resolved = Resolve(base, relative);
  std::error_code ec;
  if (stdfs::exists(resolved, ec)) return resolved;
  return std::nullopt;
}

bool SafeRelative(std::string_view relative) {
  if (relative.empty() || IsSeparator(relative.front())) return false;
  if (relative.find('\0') != std::string_view::npos) return false;
  if (relative.find(':') != std::string_view::npos) return false;  // drive letters, streams
  std::string current;
  auto componentOk = [](const std::string& c) { return !c.empty() && c != ".."; };
  for (char c : relative) {
    if (IsSeparator(c)) {
      if (!componentOk(current)) return false;
      current.clear();
    } else {
      current += c;
    }
  }
  return componentOk(current);
}

namespace {
bool GlobMatch(const QString& pattern, const QString& name) {
  qsizetype p = 0, n = 0, starP = -1, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' ||
                               (pattern[p] != u'*' &&
                                QStringView(pattern).mid(p, 1).compare(
                                    QStringView(name).mid(n, 1), Qt::CaseInsensitive) == 0))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP >= 0) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}
}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  const QString pat = Decode(pattern);
  const QString nm = Decode(name);
  if (pat.isEmpty()) return nm.isEmpty();
  if (GlobMatch(pat, nm)) return true;
  // Windows: "name.*" also matches "name" without an extension, and a
  // pattern ending in "." matches names that have none.
  if (pat.endsWith(u".*") && !nm.contains(u'.')) return GlobMatch(pat.chopped(2), nm);
  if (pat.endsWith(u'.') && !nm.contains(u'.')) return GlobMatch(pat.chopped(1), nm);
  return false;
}

std::vector<std::string> List(const stdfs::path& folder, std::string_view pattern, ListKind kind) {
  std::vector<std::string> names;
  std::error_code ec;
  stdfs::directory_iterator it(folder.empty() ? stdfs::path(".") : folder, ec);
  if (ec) {
    if (ec.value() == ENOENT || ec.value() == ENOTDIR) return names;
    RaiseForPath(ec.value(), folder);
  }
  for (stdfs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeEc;
    const bool isFolder = it->is_directory(typeEc);
    if (kind == ListKind::Files && isFolder) continue;
    if (kind == ListKind::Folders && !isFolder) continue;
    std::string name = it->path().filename().string();
    // Dot files are hidden, and the temporary files of a write in progress
    // (AtomicWrite, the printer) all start with a dot.
    if (name.front() == '.') continue;
    if (WildcardMatch(pattern, name)) names.push_back(std::move(name));
  }
  if (ec) RaiseForPath(ec.value(), folder);
  // Case-insensitive order, ties by bytes so the order is total.
  std::vector<std::pair<QString, std::string>> keyed;
  keyed.reserve(names.size());
  for (std::string& n : names) keyed.emplace_back(Decode(n).toCaseFolded(), std::move(n));
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    const int c = a.first.compare(b.first);
    return c != 0 ? c < 0 : a.second < b.second;
  });
  names.clear();
  for (auto& k : keyed) names.push_back(std::move(k.second));
  return names;
}

std::string ReadAll(const stdfs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseForPath(errno, file);
  ScopeGuard closer([fd] { ::close(fd); });
  struct stat st {};
  if (::fstat(fd, &st) != 0) RaiseForPath(errno, file);
  if (S_ISDIR(st.st_mode)) RaiseForPath(EISDIR, file);
  std::string bytes;
  if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseForPath(errno, file);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::string> ReadLines(const stdfs::path& file) { return SplitLines(ReadAll(file)); }

namespace {
std::function<void(const stdfs::path&, const char*)>& AtomicWriteHook() {
  static std::function<void(const stdfs::path&, const char*)> hook;
  return hook;
}
void AtomicWriteStep(const stdfs::path& file, const char* step) {
  if (AtomicWriteHook()) AtomicWriteHook()(file, step);
}
}  // namespace

void SetAtomicWriteHook(std::function<void(const stdfs::path& file, const char* step)> hook) {
  AtomicWriteHook() = std::move(hook);
}

void AtomicWrite(const stdfs::path& requested, std::string_view bytes) {
  std::error_code ec;
  stdfs::path file = requested;
  // Rewrite the file a link points to, not the link.
  if (stdfs::is_symlink(file, ec)) {
    stdfs::path target = stdfs::weakly_canonical(file, ec);
    if (!ec) file = target;
  }
  const stdfs::path folder = file.parent_path().empty() ? stdfs::path(".") : file.parent_path();
  // Only 75 or 76 come out of here: callers decide on those two.
  auto fail = [&](int err) {
    int number = (err == ENOENT || err == ENOTDIR) ? 76 : 75;
    Raise(number, Describe(number, requested) + " (" + std::strerror(err) + ")");
  };

  struct stat old {};
  const bool hadOld = ::stat(file.c_str(), &old) == 0;
  if (hadOld && S_ISDIR(old.st_mode)) fail(EISDIR);

  std::string tmpl = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) fail(errno);
  bool done = false;
  ScopeGuard cleanup([&] {
    if (!done) ::unlink(tmpl.c_str());
  });
  const mode_t mode = hadOld ? (old.st_mode & 07777) : NewFileMode();
  if (hadOld && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
    (void)!::fchown(fd, old.st_uid, old.st_gid);  // best effort: keep the owner
  AtomicWriteStep(file, "fill");
  if (!WriteFully(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    fail(err);
  }
  if (::close(fd) != 0) fail(errno);
  AtomicWriteStep(file, "rename");
  if (::rename(tmpl.c_str(), file.c_str()) != 0) fail(errno);
  done = true;
  AtomicWriteStep(file, "sync");
  // Make the rename itself durable.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

unsigned ModeForReplacing(const stdfs::path& file) {
  struct stat old {};
  if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
  return NewFileMode();
}

void AtomicWriteLines(const stdfs::path& file, const std::vector<std::string>& lines, bool crlf) {
  const char* eol = crlf ? "\r\n" : "\n";
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += eol;
  }
  AtomicWrite(file, text);
}

}  // namespace Platform::Fs
