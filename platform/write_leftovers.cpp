/*
 * Recognises abandoned temporary files by name alone and deletes the matching plain files of one
 * folder. The name test drops the leading dot and the last suffix to recover the target name,
 * which must then pass the start and extension filters; names matched by prefix skip those
 * filters. The registry variant derives the folder from the settings path and runs the same sweep
 * under the folder lock. The general sweep takes no lock, so its caller must run it when no write
 * is under way there.
 */
#include "platform/write_leftovers.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/folder_lock.h"
#include "platform/registry.h"

namespace Platform::Fs {
namespace {

namespace stdfs = std::filesystem;

// The cast is needed because isalnum is undefined for a negative char, which a byte above 127 can
// be.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool SameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A target name the shapes cover: "<stem>.<one of the extensions>".
bool IsTarget(const std::string& target, const LeftoverShapes& shapes) {
  if (target.empty()) return false;
  if (!shapes.targetStart.empty() && target.rfind(shapes.targetStart, 0) != 0) return false;
  if (shapes.extensions.empty()) return true;
  const std::size_t dot = target.rfind('.');
  // A name that is all extension, such as ".way", has no stem and is refused.
  if (dot == std::string::npos || dot == 0) return false;
  const std::string extension = target.substr(dot + 1);
  return std::any_of(shapes.extensions.begin(), shapes.extensions.end(),
                     [&](const std::string& e) { return SameLetters(e, extension); });
}

bool EndsInSixRandom(const std::string& name, std::size_t from) {
  return name.size() == from + 6 && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from), name.end(), IsAlnum);
}

}  // namespace

bool IsWriteLeftover(const std::string& name, const LeftoverShapes& shapes) {
  for (const std::string& prefix : shapes.prefixes)
    if (name.rfind(prefix, 0) == 0 && EndsInSixRandom(name, prefix.size())) return true;
  if (name.size() < 3 || name.front() != '.') return false;
  const std::size_t dot = name.rfind('.');
  if (dot == 0) return false;
  // For ".line.way.Ab12Cd" the last dot is at index 9, so the target is "line.way" and the six
  // characters after the dot are the random part.
  const std::string target = name.substr(1, dot - 1);
  if (EndsInSixRandom(name, dot + 1)) return IsTarget(target, shapes);
  if (shapes.staged && name.substr(dot) == ".part") return IsTarget(target, shapes);
  return false;
}

int RemoveWriteLeftovers(const std::filesystem::path& folder, const LeftoverShapes& shapes) {
  int removed = 0;
  std::error_code ec;
  // With the error code, a folder that cannot be opened ends in a count of 0 instead of an
  // exception.
  stdfs::directory_iterator it(folder, ec);
  if (ec) return 0;
  for (; it != stdfs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const stdfs::path path = it->path();
    if (!IsWriteLeftover(path.filename().string(), shapes)) continue;
    std::error_code statEc;
    // The entry itself: a link is not followed, and only a plain file goes.
    if (!stdfs::is_regular_file(stdfs::symlink_status(path, statEc)) || statEc) continue;
    // A file that cannot be deleted, or is already gone, is not counted and the sweep goes on.
    if (stdfs::remove(path, statEc) && !statEc) ++removed;
  }
  return removed;
}

}  // namespace Platform::Fs

namespace Platform::Registry {

int RemoveWriteLeftovers(const std::string& registryPath) {
  const std::filesystem::path file(Locate(registryPath).file);
  const std::filesystem::path folder = file.parent_path();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return 0;
  // The writer holds this lock from its read to its rename: a temporary file
  // seen under it belongs to no write under way.
  Fs::FolderLock lock(folder);
  if (!lock.Held()) return 0;
  // With no start filter, a temporary of any .ini file in this folder qualifies.
  return Fs::RemoveWriteLeftovers(folder, Fs::LeftoverShapes{{"ini"}, false, {}});
}

}  // namespace Platform::Registry
