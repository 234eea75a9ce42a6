/*
 * Installs zip archives of data files into a data folder, all of an archive or nothing. Unpack
 * checks each entry and writes it to a temporary folder, lets the caller's check look at the
 * result, and only then moves the files into place, keeping the replaced ones until the last move
 * has worked. Problems travel as phrases without a subject, which UnzipDataFiles completes to a
 * sentence for the user. The media variant feeds it every matching archive found on the removable
 * volumes.
 */
#include "outside/controls/data_archives.h"

#include <zip.h>

#include <QStorageInfo>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "common/data_folders.h"
#include "platform/folders.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

// One source for the whole process, made at first use. While it is empty, RemovableVolumes asks
// the system.
std::function<std::vector<std::string>()>& VolumeSource() {
  static std::function<std::vector<std::string>()> source;
  return source;
}

// Whether sysfs marks the block device (or the disk a partition is on) removable.
bool IsRemovableDevice(const std::string& device) {
  // Only device paths go on; a volume with a source such as tmpfs has no block device to look up.
  if (device.rfind("/dev/", 0) != 0) return false;
  std::error_code ec;
  const fs::path block = fs::path("/sys/class/block") / fs::path(device).filename();
  if (!fs::exists(block, ec)) return false;
  // The sysfs entry is a link. Resolved, sdb1 lies inside the folder of sdb, and as a partition
  // has no flag of its own, the parent's is read next. The first flag that can be read decides.
  const fs::path real = fs::canonical(block, ec);
  if (ec) return false;
  for (const fs::path& flag : {real / "removable", real.parent_path() / "removable"}) {
    std::ifstream in(flag);
    char c = 0;
    if (in >> c) return c == '1';
  }
  return false;
}

// Removes a folder tree on every way out unless released.
struct TreeGuard {
  fs::path path;
  ~TreeGuard() {
    // The error_code form does not throw, which a destructor must not do.
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

struct ZipCloser {
  // The archive is only read, so it is discarded rather than closed with zip_close, which is there
  // to write changes.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

namespace DataArchives {

std::vector<std::string> RemovableVolumes() {
  if (VolumeSource()) return VolumeSource()();
  std::vector<std::string> volumes;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QByteArray type = volume.fileSystemType();
    // Optical discs are known by their file system, other media by the kernel's flag.
    if (type == "iso9660" || type == "udf" || IsRemovableDevice(volume.device().toStdString()))
      volumes.push_back(volume.rootPath().toStdString());
  }
  return volumes;
}

void SetRemovableVolumeSource(std::function<std::vector<std::string>()> source) {
  VolumeSource() = std::move(source);
}

// "zip" gives "*.zip *.ZIP". The casts matter because tolower and toupper are undefined for
// negative char values.
std::string ExtensionPatterns(const std::string& extension) {
  std::string lower = extension, upper = extension;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "*." + lower + " *." + upper;
}

// Returns a phrase that follows the entry's name in a message, or an empty string when the name
// may be used.
std::string EntryNameProblem(const std::string& name) {
  if (name.empty()) return "has no name";
  if (name.front() == '/') return "has an absolute name";
  if (name.find('\\') != std::string::npos) return "holds a backslash";
  if (name.find(':') != std::string::npos) return "names a drive";
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return "holds a control character";
  size_t start = 0;
  // Compares whole parts between slashes, so "a/../b" is refused while "a..b/c" passes. After the
  // last part start becomes size + 1, which ends the loop.
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return "leads out of the data folder";
    start = end + 1;
  }
  return {};
}

UnpackResult Unpack(const std::string& archivePath, const std::string& targetFolder, const StagedCheck& check) {
  UnpackResult result;
  // Every failure leaves through here with installed at 0. An empty entry means that the trouble
  // is with the archive as a whole.
  const auto fail = [&result](std::string entry, std::string error) {
    result.installed = 0;
    result.entry = std::move(entry);
    result.error = std::move(error);
    return result;
  };
  int code = 0;
  // ZIP_CHECKCONS adds consistency checks at opening, so a broken directory is refused before
  // anything is written.
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = "is not a complete zip archive (";
    text += zip_error_strerror(&error);
    text += ")";
    zip_error_fini(&error);
    return fail({}, text);
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || count > kMaxEntries) return fail({}, "holds too many entries");

  const fs::path target = fs::path(targetFolder).lexically_normal();
  // "/data/tides/" has an empty last part; its parent path is the same folder without the slash.
  // The names of the sibling folders below are built from that last part.
  const fs::path targetDir = target.filename().empty() ? target.parent_path() : target;
  std::error_code ec;
  fs::create_directories(targetDir, ec);
  // The temporary folder sits beside the target (same file system, so the
  // files move with a rename) and starts with a dot, so no listing shows it.
  std::string pattern = (targetDir.parent_path() / ("." + targetDir.filename().string() + ".unzip-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return fail({}, "could not be unpacked: no temporary folder");
  // mkdtemp has put the real name into pattern, so the guard can be set only now.
  TreeGuard guard{pattern};
  const fs::path temp(pattern);

  uint64_t total = 0;
  std::vector<fs::path> files;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // A field of st counts only when its valid bit is set. Without a name the entry is called by
    // its place, from 1: index 0 is "#1".
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
      return fail("#" + std::to_string(i + 1), "cannot be read");
    const std::string name = st.name;
    if (std::string problem = EntryNameProblem(name); !problem.empty()) return fail(name, problem);
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive.get(), static_cast<zip_uint64_t>(i), 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
      // Unix archives keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, whose type
      // bits 0xA000 mean a symbolic link. A type of 0 says nothing about the kind and is let
      // through.
      const unsigned type = (attributes >> 16) & S_IFMT;
      if (type == S_IFLNK) return fail(name, "is a symbolic link");
      if (type != 0 && type != S_IFREG && type != S_IFDIR) return fail(name, "is not a plain file");
    }
    // Belt and braces: the name, made normal, stays under the folder.
    const fs::path out = (temp / name).lexically_normal();
    const fs::path relative = out.lexically_relative(temp);
    if (relative.empty() || *relative.begin() == "..") return fail(name, "leads out of the data folder");
    // A folder entry is made in the temporary folder only and is not listed in files, so an empty
    // folder does not reach the target and is not counted.
    if (name.back() == '/') {
      fs::create_directories(out, ec);
      if (ec) return fail(name, "could not be made as a folder");
      continue;
    }
    if (!(st.valid & ZIP_STAT_SIZE)) return fail(name, "has no size");
    // Tested before the sum, so total passes its limit by at most one entry's size before it is
    // refused.
    if (st.size > kMaxEntryBytes) return fail(name, "is larger than a data file may be");
    total += st.size;
    if (total > kMaxTotalBytes) return fail(name, "takes the archive past the size a data set may have");

    fs::create_directories(out.parent_path(), ec);
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
    if (!in) return fail(name, "cannot be read");
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (!file) return fail(name, "could not be written");
    char buffer[65536];
    uint64_t read = 0;
    for (;;) {
      const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
      if (n < 0) return fail(name, "is damaged (" + std::string(zip_file_strerror(in.get())) + ")");
      if (n == 0) break;
      read += static_cast<uint64_t>(n);
      // The limits above were tested on the declared size, so the bytes really unpacked must not
      // exceed it. Tested before the write, so the surplus does not reach the disk.
      if (read > st.size) return fail(name, "is larger than the archive says");
      file.write(buffer, n);
      if (!file) return fail(name, "could not be written");
    }
    if (read != st.size) return fail(name, "is shorter than the archive says");
    // The last buffered bytes are written at close, so a full disk may show only here.
    file.close();
    if (!file) return fail(name, "could not be written");
    files.push_back(relative);
  }

  // The target's files are still untouched, so a refusal only costs the temporary folder, which
  // its guard removes.
  if (check) {
    std::vector<std::string> names;
    for (const fs::path& relative : files) names.push_back(relative.generic_string());
    const StagedProblem refused = check(temp.string(), names);
    if (!refused.problem.empty()) return fail(refused.entry, refused.problem);
  }

  // Every entry is in: the files move into place, over older ones of the
  // same name in any letter case. An older file goes first to a folder of
  // its own beside the target, so that a move that fails puts everything
  // back as it was: the new files out, the older ones in, the new folders
  // gone.
  std::string undoPattern =
      (targetDir.parent_path() / ("." + targetDir.filename().string() + ".undo-XXXXXX")).string();
  if (!mkdtemp(undoPattern.data())) return fail({}, "could not be unpacked: no temporary folder");
  TreeGuard undoGuard{undoPattern};
  const fs::path undo(undoPattern);
  struct Moved {
    fs::path dest, older;  // older: where the file it replaced waits ("" when none)
  };
  std::vector<Moved> moved;
  std::vector<fs::path> madeFolders;  // deepest last
  // Goes backwards because two entries may land on one file. The second then set the first aside
  // as its older file, and only the reverse order ends with the original. Folders go deepest
  // first, and as remove takes only empty ones, a folder with other content stays.
  const auto putBack = [&] {
    std::error_code ignored;
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      fs::remove(it->dest, ignored);
      if (!it->older.empty()) fs::rename(it->older, it->dest, ignored);
    }
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it) fs::remove(*it, ignored);
  };
  for (const fs::path& relative : files) {
    const std::string name = relative.generic_string();
    const fs::path dest = Platform::Fs::Resolve(targetDir, name);
    std::vector<fs::path> missing;
    // Collects the missing folders from the file upwards; they are then made from the outside in.
    // For a/b/c.dat with neither present, a is made first and then a/b.
    for (fs::path p = dest.parent_path(); p != targetDir && !p.empty() && !fs::exists(p, ec); p = p.parent_path())
      missing.push_back(p);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      if (!fs::create_directory(*it, ec) || ec) {
        putBack();
        return fail(name, "could not be moved into place (" + (ec ? ec.message() : std::string("no folder")) + ")");
      }
      madeFolders.push_back(*it);
    }
    Moved step{dest, {}};
    // Looks at a link itself, not at what it points to, so a link in the way is set aside like a
    // file, even if its target is gone.
    const fs::file_status there = fs::symlink_status(dest, ec);
    if (fs::is_directory(there)) {
      putBack();
      return fail(name, "would replace a folder of the data folder");
    }
    if (fs::exists(there)) {
      // Named by the count of finished moves, which grows with each file, so no two set-aside
      // files share a name.
      step.older = undo / std::to_string(moved.size());
      fs::rename(dest, step.older, ec);
      if (ec) {
        putBack();
        return fail(name, "could not be moved into place (" + ec.message() + ")");
      }
    }
    fs::rename(temp / relative, dest, ec);
    if (ec) {
      const std::string why = ec.message();
      std::error_code ignored;
      // This step is not in moved yet, so putBack does not know of it and its older file must be
      // returned here.
      if (!step.older.empty()) fs::rename(step.older, dest, ignored);
      putBack();
      return fail(name, "could not be moved into place (" + why + ")");
    }
    // Recorded only when both renames are done; putBack relies on that.
    moved.push_back(step);
  }
  // From here the replaced files are lost: the guard deletes the undo folder on return.
  result.installed = static_cast<int>(moved.size());
  return result;
}

}  // namespace DataArchives

std::string FindFile(const std::string& description, const std::string& extension, QWidget*) {
  // "Tide data" and "zip" give "Tide data (*.zip *.ZIP);;All Files (*)"; the extension comes
  // without its dot.
  const std::string filter = description + " (" + DataArchives::ExtensionPatterns(extension) + ");;All Files (*)";
  return Platform::GetPrompter().OpenFile("Find " + description, Platform::Folders::UserDocuments().string(), filter);
}

bool UnzipDataFiles(const std::string& archive, const std::string& description, const std::string& subFolder,
                    QWidget*, const DataArchives::StagedCheck& check) {
  const std::string target = GetDataSubFolder(subFolder);
  const DataArchives::UnpackResult r = DataArchives::Unpack(archive, target, check);
  const std::string file = fs::path(archive).filename().string();
  std::string message;
  if (!r.Ok()) {
    message = "The " + description + " archive \"" + file + "\" was not installed: ";
    // Makes, for example: the entry "x" is a symbolic link.
    message += r.entry.empty() ? "the archive " + r.error : "the entry \"" + r.entry + "\" " + r.error;
    message += ".";
  } else if (r.installed == 0) {
    message = "The " + description + " archive \"" + file + "\" holds no files.";
  }
  if (!message.empty())
    Platform::GetPrompter().MsgBox(message, Platform::Mb::OKOnly | Platform::Mb::Exclamation, description);
  // An archive without files is no error to Unpack, but it still counts as not installed here.
  return r.installed > 0;
}

bool UnzipDataFilesFromMedia(const std::string& description, const std::string& extension,
                             const std::string& subFolder, QWidget* parent,
                             const DataArchives::StagedCheck& check) {
  bool installed = false;
  for (const std::string& volume : DataArchives::RemovableVolumes()) {
    for (const std::string& name : Platform::Fs::List(volume, "*." + extension)) {
      // A failed archive shows its own message and does not stop the rest; one success is enough
      // for true. With no volume or no match the result is false and no message appears.
      if (UnzipDataFiles((fs::path(volume) / name).string(), description, subFolder, parent, check)) installed = true;
    }
  }
  return installed;
}
