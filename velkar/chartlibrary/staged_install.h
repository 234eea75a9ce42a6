// Installs that survive a crash. The files of an install (a CD's catalogue
// and notices, a chart's file set) are first copied into a staging folder
// ".install-XXXXXX" below a base folder and flushed to disk; then a journal
// is written into that folder (the commit point), the staged files are
// renamed over their destinations in turn, the notice indexes rebuilt and the
// publication date set, and the folder removed. A run stopped at any instant
// leaves either a staging folder without a journal (nothing changed: the
// folder goes) or one with a journal (the start-up repair renames what is
// left, rebuilds and dates, so the install is wholly in).
//
// An update of a chart in place keeps a copy of the chart's folder in
// ".update-XXXXXX" beside it; the copy counts once its "complete" mark is
// written, and the start-up repair puts such a copy back.
//
// Each folder is named only once its "about" (what it installs or keeps) is
// in it: it is made as ".new.install-XXXXXX" or ".new.update-XXXXXX" and
// renamed. Once the outcome of a folder is settled (the install completed or
// dropped, the copy put back or no longer needed) a mark "<folder>.done"
// beside it records the outcome before the folder goes, and goes last: a stop
// at any step of the clean-up, or of the start-up repair itself, leaves what
// the next start needs to finish the job and to tell the user truly what
// became of the install. A journal also carries what the caller does once the
// files are in (a chart marked installed, charts.dat rebuilt), so the repair
// does it too.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ChartSet {

namespace stdfs = std::filesystem;

class StagedCopy {
 public:
  // `base` holds the staging folder; every destination lies below it.
  // `what` names the install in the repair's message ("update CD WK50_26",
  // "chart 4000").
  StagedCopy(const stdfs::path& base, const std::string& what);
  ~StagedCopy();
  StagedCopy(const StagedCopy&) = delete;
  StagedCopy& operator=(const StagedCopy&) = delete;

  // Copies `source` into the staging folder for `destination`, flushed. A
  // destination that is a folder, or outside the base, is refused (75).
  void Add(const stdfs::path& source, const stdfs::path& destination);
  // After the files: the notice indexes rebuilt, then this publication date.
  void RebuildNoticeIndexes() { m_notices = true; }
  void SetPublicationDate(double serialDay) { m_date = serialDay; }
  // After those: chart `number` entered as installed in charts.dat.
  void MarkChartInstalled(const std::string& number) { m_installed = number; }
  // Last: charts.dat rebuilt from its installed charts and the catalogue.
  void RebuildChartsDat() { m_chartsDat = true; }
  // Writes the journal and moves everything in. A failure after the journal
  // leaves the staging folder for the start-up repair to finish.
  void Commit();

 private:
  stdfs::path m_base, m_dir;
  std::vector<std::pair<std::string, stdfs::path>> m_files;  // staged name, destination relative to m_base
  bool m_notices = false;
  std::optional<double> m_date;
  std::string m_installed;
  bool m_chartsDat = false;
  bool m_keep = false;  // the journal is written: the folder belongs to the repair
};

// The copy of a chart folder taken before it is updated in place.
class FolderBackup {
 public:
  // `number` names the chart in the repair's message.
  FolderBackup(const stdfs::path& folder, const std::string& number);
  ~FolderBackup();
  FolderBackup(const FolderBackup&) = delete;
  FolderBackup& operator=(const FolderBackup&) = delete;
  // Puts the folder back byte for byte (files added since go).
  void Restore();

 private:
  stdfs::path m_folder, m_dir;
  bool m_existed = false;
};

// Start-up, before the chart set is read: finishes or drops every staging
// folder below the chart data folder, puts back every complete update copy,
// and tells the user once what was done. Nothing when all is clean.
void RepairInterruptedInstalls();

// Removes staging folders and update copies that are not committed (no
// journal, no complete mark) from `folder`: the chart removal's group folder.
void RemoveUncommittedStaging(const stdfs::path& folder);

// Tests: called during a commit once the journal is written (0), after each
// rename (1 to the number of files) and once more before the notice indexes
// and the date; a throw there is a failure of the commit.
void SetCommitHook(std::function<void(int renamed)> hook);

// Tests: called before every step that changes the file system in an
// install, an update copy and their repair (a folder made or named, a file
// written, renamed or removed, an index or list rewritten), with a short
// description of the step; a process ended there is a machine stopped between
// two steps.
void SetStepHook(std::function<void(const std::string& step)> hook);
// The step hook, for the steps of an update made outside this file.
void InstallStep(const std::string& step);

}  // namespace ChartSet
