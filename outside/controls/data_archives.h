// Data archives: finding a data file, and installing zip archives of data
// files into a sub-folder of the suite's data folder, from a chosen file or
// from every removable volume. An archive comes from outside, so nothing in
// it is trusted: an entry that would land outside the sub-folder, a link, a
// size that does not hold or passes the limits refuses the whole archive,
// and the installed files change only when every entry unpacked well.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace DataArchives {
// The first unpacked file refused by a data check, and why ("" when none is).
struct StagedProblem {
  std::string entry;
  std::string problem;
};
// A check of an archive's files once unpacked, before they replace
// anything: the folder they wait in and their names relative to it.
using StagedCheck = std::function<StagedProblem(const std::string& folder, const std::vector<std::string>& names)>;
}  // namespace DataArchives

// Asks the user for a file of the type ("Tide Data", "TDZ"): its path, or ""
// when the user chose none.
std::string FindFile(const std::string& description, const std::string& extension, QWidget* parent);

// Unpacks one archive into GetDataSubFolder(subFolder). True when files were
// installed; a refused archive is named in a message with its first bad
// entry and the sub-folder is left as it was. `check`, when given, judges
// the unpacked files first; a file it refuses refuses the archive.
bool UnzipDataFiles(const std::string& archive, const std::string& description, const std::string& subFolder,
                    QWidget* parent, const DataArchives::StagedCheck& check = {});

// Unpacks every archive "*.<extension>" at the top of each removable volume
// (any letter case). True when one of them installed files; false when there
// were none or none could be installed.
bool UnzipDataFilesFromMedia(const std::string& description, const std::string& extension,
                             const std::string& subFolder, QWidget* parent,
                             const DataArchives::StagedCheck& check = {});

namespace DataArchives {

// The limits of one archive.
inline constexpr uint64_t kMaxEntryBytes = 512ull << 20;
inline constexpr uint64_t kMaxTotalBytes = 2ull << 30;
inline constexpr int64_t kMaxEntries = 20000;

// The mount points of the volumes the system reports as removable (a block
// device whose "removable" flag is set, or an optical disc).
std::vector<std::string> RemovableVolumes();
// Replaces the volume list (tests and hosts without sysfs); nullptr restores it.
void SetRemovableVolumeSource(std::function<std::vector<std::string>()> source);

// The result of one unpack: files installed, or the reason for refusing and
// the entry it concerns ("" when it concerns the archive as a whole).
struct UnpackResult {
  int installed = 0;
  std::string entry;
  std::string error;
  bool Ok() const { return error.empty(); }
};
// The unpack itself, without messages: into `target`, through a temporary
// folder beside it, where `check` (when given) judges the files before any
// moves. A move that fails puts back every file moved before it.
UnpackResult Unpack(const std::string& archive, const std::string& target, const StagedCheck& check = {});
// The file-dialog patterns of an extension in both letter cases ("*.tdz *.TDZ").
std::string ExtensionPatterns(const std::string& extension);
// Why an entry name may not be unpacked under a folder ("" when it may).
std::string EntryNameProblem(const std::string& name);

}  // namespace DataArchives
