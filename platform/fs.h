// Files as the data formats name them: backslash paths relative to a data
// folder, resolved case-insensitively one component at a time (CDs and old
// data use upper case), sorted listings, Windows wildcards, atomic rewrites.
// Failures throw Platform::VbError with the forms runtime's numbers:
// 53 file not found, 68 device unavailable, 71 disk not ready,
// 75 path/file access error, 76 path not found.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Fs {

namespace stdfs = std::filesystem;

// The one rule for paths: a path held as text anywhere in the suite (a
// std::string, a setting, the engine's data path) is native, the file
// system's own bytes (UTF-8), from the file system to the settings store and
// back. Only file contents and sentences are Windows-1252. A path crosses to
// Qt, or into a format that holds Windows-1252 text, through these functions
// alone.
QString PathToQString(const stdfs::path& path);
stdfs::path PathFromQString(const QString& text);
// For a format that can only hold Windows-1252: the path's text, or nullopt
// when the path has characters Windows-1252 cannot hold. Such a path is
// refused with a message, never stored converted.
std::optional<std::string> PathToCp1252(const stdfs::path& path);
// A path written in a Windows-1252 file (catalogues, old settings files).
stdfs::path PathFromCp1252(std::string_view text);

// "raschts\040\4000\4000.HDR" -> "raschts/040/4000/4000.HDR" (no lookup).
// Rejects nothing; see SafeRelative for text that came from outside.
stdfs::path FromBackslash(std::string_view path);
// base / relative, each component matched case-insensitively against what
// exists; components that do not exist are kept as written. Every folder
// whose name matches is tried before a lookup gives up; the exact spelling
// is tried first. Returns the best path (existing spelling where found).
// A folder read for a lookup is kept while it is unchanged.
stdfs::path Resolve(const stdfs::path& base, std::string_view relative);
// Same for an absolute or relative native path.
stdfs::path Resolve(const stdfs::path& path);
// The existing file or folder, or nullopt.
std::optional<stdfs::path> Find(const stdfs::path& base, std::string_view relative);

// True when `relative` (backslash or slash separated) stays inside its base:
// no "..", no absolute path, no drive letter, no empty component.
bool SafeRelative(std::string_view relative);

// Windows wildcard match, case-insensitive: "*" any run, "?" exactly one
// character ("qlx?????.rte" matches "QLX00000.RTE"; "*.*" matches all).
bool WildcardMatch(std::string_view pattern, std::string_view name);

enum class ListKind { Files, Folders, Both };
// Names (not paths) in `folder` matching `pattern`, sorted case-insensitively.
// Dot files (and so the temporary files of a write in progress) are left out.
// A missing folder gives an empty list.
std::vector<std::string> List(const stdfs::path& folder, std::string_view pattern = "*",
                              ListKind kind = ListKind::Files);

// Whole file as bytes. Throws 53 when missing, 75 when unreadable.
std::string ReadAll(const stdfs::path& file);
// Lines of a text file; CR LF, LF and lone CR all end a line; no line ends kept.
std::vector<std::string> ReadLines(const stdfs::path& file);
std::vector<std::string> SplitLines(std::string_view text);

// Writes `bytes` to a temporary file in the same folder, flushes it to disk
// and renames it over `file`. On any failure the old file is left untouched,
// the temporary file removed, and VbError thrown (75, or 76 for a missing folder).
void AtomicWrite(const stdfs::path& file, std::string_view bytes);
// Tests: called inside every AtomicWrite before each of its steps, with the
// file and the step: "fill" (the temporary file made, still empty),
// "rename" (it is written and flushed, not yet renamed over the file) and
// "sync" (renamed over the file, the folder not yet flushed). A process
// ended there is a machine stopped inside the write.
void SetAtomicWriteHook(std::function<void(const stdfs::path& file, const char* step)> hook);
// The mode a file written in place of `file` gets: the old file's mode when
// there is one, otherwise a new file's mode under the process umask.
unsigned ModeForReplacing(const stdfs::path& file);
// Joins lines with CR LF (or LF) and writes them atomically.
void AtomicWriteLines(const stdfs::path& file, const std::vector<std::string>& lines,
                      bool crlf = true);

// How many folders lookups have read so far (the lookup cache's misses).
long FolderListings();

// Maps an errno value to the forms runtime's error number.
int ErrorNumberFromErrno(int err);

}  // namespace Platform::Fs
