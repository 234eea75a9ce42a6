/*
 * Brings single charts and the catalogue information up to date from an update CD. For a chart,
 * ChartSetUpdate runs UpdateAndValidate, which through UpdateKeepingCopy copies the chart's
 * folder, puts in the CD's files and calls the engine, and then checks the sums; a failure after
 * the copy is taken puts it back. InstallUpdateInfo stages catalogue and notices in one StagedCopy
 * and sets the publication date with them. That date is what the next CD is compared with and what
 * GetCorrectionState turns into a week. Catalogue look-ups depend on the shared sub-folder
 * setting, which EmptyCatalogueSubFolder changes and puts back.
 */
#include "velkar/chartlibrary/update_cd.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

#include "oravel/binding/oravel_binding.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/checks.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/chartlibrary/cd_marker.h"
#include "velkar/chartlibrary/chart_install.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/chartlibrary/pub_date.h"
#include "velkar/chartlibrary/tpnm.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/module_hooks.h"

namespace UpdateCD {

namespace {

namespace stdfs = std::filesystem;
namespace Mb = Platform::Mb;
using ChartFields::Fixed;
using ChartFields::Mid;
using ChartFields::Trim;

constexpr const char* kNoticePattern = "??_?????.txt";
const QDate kDayZero(1899, 12, 30);

EngineUpdate& Engine() {
  static EngineUpdate engine;
  return engine;
}

int16_t CallEngine(const std::string& chartIndex, const std::string& updateIndex, const CheckBytes& raster,
                   const CheckBytes& index) {
  // A function set through SetEngineUpdate takes the library's place; either way ApplyUpdate takes
  // a result of 0 as failure.
  if (Engine()) return Engine()(chartIndex, updateIndex, raster, index);
  return Oravel::UpdateChart(chartIndex, updateIndex, raster.data(), index.data());
}

int Ask(const std::string& text, int flags) {
  return Platform::GetPrompter().MsgBox(text, flags, Globals::S().ProgramTitle);
}

void Status(const std::string& text) { MainWindowServices::SetStatusPanel(1, text); }

// The catalogue sub-folder emptied for the scope's own look-ups and put back
// on every exit.
class EmptyCatalogueSubFolder {
 public:
  // Scopes may nest: the one in ApplyUpdate, opened inside that of ChartSetUpdate, saves what the
  // outer one set and puts just that back.
  EmptyCatalogueSubFolder() : m_saved(ChartCat::GetChartCatSubFolder()) { ChartCat::SetChartCatSubFolder(""); }
  ~EmptyCatalogueSubFolder() { Restore(); }
  void Restore() { ChartCat::SetChartCatSubFolder(m_saved); }
  EmptyCatalogueSubFolder(const EmptyCatalogueSubFolder&) = delete;
  EmptyCatalogueSubFolder& operator=(const EmptyCatalogueSubFolder&) = delete;

 private:
  std::string m_saved;
};

// The chart's folder below the chart data folder, from its header path.
stdfs::path ChartFolderOf(const std::string& headerPath) {
  return Platform::Fs::Resolve(Globals::S().ChartDataFolder, headerPath.substr(0, headerPath.rfind('\\')));
}

// A file copied whole over its namesake (any letter case) in `folder`.
void ReplaceFile(const stdfs::path& source, const stdfs::path& folder, const std::string& name) {
  ChartSet::InstallStep("write " + (folder / name).string());
  // The source is read in full before the write starts, so one that cannot be read leaves the old
  // file alone.
  Platform::Fs::AtomicWrite(ChartSet::Destination(folder, name), Platform::Fs::ReadAll(source));
}

void StageNotices(const stdfs::path& cdFolder, const stdfs::path& into, ChartSet::StagedCopy& copy) {
  // The folder is made at once, outside the staging, and stays even if the install is dropped;
  // only the files wait for Commit.
  stdfs::create_directories(into);
  for (const std::string& name : Platform::Fs::List(cdFolder, kNoticePattern))
    copy.Add(cdFolder / name, ChartSet::Destination(into, name));
}

// The CD's notice files added to an install based in the chart data folder,
// with the notice indexes rebuilt once they are in.
void StageNoticeFiles(const std::string& cdRoot, ChartSet::StagedCopy& copy) {
  const stdfs::path notices = Platform::Fs::Resolve(Globals::S().ChartDataFolder, "Temp_nm");
  stdfs::create_directories(notices);
  if (const auto onCd = Platform::Fs::Find(cdRoot, "Temp_nm")) StageNotices(*onCd, notices, copy);
  const stdfs::path general = Platform::Fs::Resolve(notices, "general");
  stdfs::create_directories(general);
  if (const auto onCd = Platform::Fs::Find(cdRoot, "Temp_nm\\general")) StageNotices(*onCd, general, copy);
  copy.RebuildNoticeIndexes();
}

// The update without the copy of the chart's folder: the CD's files, then the
// engine. False after a message.
bool ApplyUpdate(const std::string& number8, const std::string& headerPath, const std::string& cd) {
  EmptyCatalogueSubFolder subFolder;
  const std::string n = Trim(number8);
  // When the look-up answers "UPDATE" the chart's whole file set is copied from the CD; otherwise
  // only note files and the marker are, and the engine works on the files already installed.
  const bool whole = ChartCat::GetChartCDName(cd, number8, false) == "UPDATE";
  if (whole) {
    ChartSet::CopyChartFiles(cd, headerPath, number8);
  } else {
    const stdfs::path folder = ChartFolderOf(headerPath);
    stdfs::create_directories(folder);
    const size_t cut = headerPath.rfind('\\');
    if (const auto onCd = Platform::Fs::Find(cd, headerPath.substr(0, cut))) {
      // AB\1234.XYZ has cut 2 and its dot at 7, so four characters, 1234, are taken. This counts
      // on the first dot being in the file name, not in a folder name.
      const std::string stem = headerPath.substr(cut + 1, headerPath.find('.') - cut - 1);
      for (const std::string& name : Platform::Fs::List(*onCd, stem + ".N??")) {
        Status("Copying new note files.");
        // Renamed to the chart's number: 1234.N01 on the CD becomes n followed by .N01. The
        // pattern guarantees the last four characters.
        ReplaceFile(*onCd / name, folder, n + name.substr(name.size() - 4));
      }
    }
    if (const auto marker = Platform::Fs::Find(cd, "ReadMe.CDV")) ReplaceFile(*marker, folder, "ReadMe.CDV");
    Status("");
  }
  // The check values below are looked up with the caller's sub-folder in force again, so this must
  // come before them.
  subFolder.Restore();

  std::string indexCheck, rasterCheck;
  CheckBytes raster{}, index{};
  // Both sums must be found and parse before the engine runs. A return of false here comes after
  // files were copied; UpdateKeepingCopy undoes that.
  if (!ChartCat::GetChartCatCheckValues(number8, indexCheck, rasterCheck) ||
      !CheckValueBytes(rasterCheck, raster) || !CheckValueBytes(indexCheck, index)) {
    Ask("Cannot obtain checksums", Mb::OKOnly);
    return false;
  }
  const std::string base = headerPath.substr(0, headerPath.find('.'));
  const std::string chartIndex =
      Chart::ChartFilePath(Platform::Fs::Resolve(Globals::S().ChartDataFolder, headerPath).string(), "CHI");
  const auto updateIndex = Platform::Fs::Find(cd, base + ".UPI");
  Status("Updating installed chart.");
  Platform::ScopeGuard clear([] { Status(""); });
  // A chart copied whole needs no engine run when the CD has no .UPI file for it. For the others
  // the expected path is passed on all the same and the engine's result decides.
  if (whole && !updateIndex) return true;
  const std::string upi = updateIndex ? updateIndex->string() : Platform::Fs::Resolve(cd, base + ".UPI").string();
  ChartSet::InstallStep("update " + chartIndex);
  if (CallEngine(chartIndex, upi, raster, index) != 0) return true;
  Ask("Update process failed (DLL)", Mb::OKOnly);
  return false;
}

// UpdateChart keeping the copy of the chart's folder in `backup`, for the
// caller's validation; false after a message, the folder then put back.
bool UpdateKeepingCopy(const std::string& number, std::unique_ptr<ChartSet::FolderBackup>& backup) {
  ChartFields::BusyPointer busy;
  const std::string number8 = Fixed(number, 8);
  const std::string headerPath = GenFuncs::GetChartHeaderPath(number8);
  const std::string cd = GetUpdateCDPath();
  if (cd.empty()) {
    Ask("Blank Update Path", Mb::OKOnly);
    return false;
  }
  bool updated = false;
  Platform::ErrorTail("UpdateChart", [&] {
    if (headerPath.empty()) Platform::Raise(52, "\"" + Trim(number8) + "\" is not a valid chart number.");
    // Taken before the first change to the folder. If the copy itself fails, backup stays null and
    // there is nothing to put back.
    backup = std::make_unique<ChartSet::FolderBackup>(ChartFolderOf(headerPath), Trim(number8));
    updated = ApplyUpdate(number8, headerPath, cd);
  });
  Status("");
  // Restoring has its own ErrorTail so that a failure in it is told and does not leave this
  // function. After a success the copy passes to the caller, who can still call Restore.
  if (!updated && backup) Platform::ErrorTail("UpdateChart", [&] { backup->Restore(); });
  return updated;
}

// Updates one chart and validates it; false after the failure was told.
bool UpdateAndValidate(const std::string& number) {
  const std::string n = Trim(number);
  std::unique_ptr<ChartSet::FolderBackup> backup;
  bool updated = UpdateKeepingCopy(number, backup);
  if (!updated) {
    Ask("Update of chart " + n + " failed.", Mb::OKOnly | Mb::Exclamation);
  } else if (!Checks::CheckChartChecksums(number)) {
    Platform::ErrorTail("UpdateChart", [&] { backup->Restore(); });
    Ask("Validation of updated chart " + n + " failed.", Mb::OKOnly | Mb::Exclamation);
    updated = false;
  }
  if (!updated) QCoreApplication::processEvents();
  return updated;
}

QDate IssueDate(const std::string& markerLine) {
  bool yearOk = false, monthOk = false, dayOk = false;
  auto number = [](const std::string& digits, bool& ok) {
    ok = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
    return ok ? std::stoi(digits) : 0;
  };
  const int year = number(Mid(markerLine, 13, 4), yearOk);
  const int month = number(Mid(markerLine, 17, 2), monthOk);
  const int day = number(Mid(markerLine, 19, 2), dayOk);
  if (!yearOk || !monthOk || !dayOk) return {};
  // Digits that form no date, such as 20230230, give an invalid QDate like the null one above; the
  // caller's isValid test covers both.
  return QDate(year, month, day);
}

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

bool CheckValueBytes(const std::string& hex, CheckBytes& bytes) {
  // All eight characters are tested because std::stoul would also take signs and blanks; on false,
  // bytes is untouched.
  if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  // The last pair of digits comes first: 1A2B3C4D gives the bytes 4D, 3C, 2B, 1A.
  for (size_t k = 0; k < 4; ++k)
    bytes[3 - k] = static_cast<uint8_t>(std::stoul(hex.substr(2 * k, 2), nullptr, 16));
  return true;
}

void SetEngineUpdate(EngineUpdate update) { Engine() = std::move(update); }

std::string GetUpdateCDPath() { return ChartSet::FindUpdateCd(); }

// No notice file is replaced until Commit. Errors are not caught here but go to the caller, with
// the status line cleared on the way.
void CopyNoticeFiles(const std::string& cdRoot) {
  Status("Copying notices to mariners files.");
  Platform::ScopeGuard clear([] { Status(""); });
  ChartSet::StagedCopy copy(Globals::S().ChartDataFolder, "the notices of the CD in " + cdRoot);
  StageNoticeFiles(cdRoot, copy);
  copy.Commit();
}

bool InstallUpdateInfo(bool rebuildChartsDat) {
  const std::string cd = GetUpdateCDPath();
  if (cd.empty()) return false;
  ChartFields::BusyPointer busy;
  // Set only at the very end, so each early return and each raised error answers false.
  bool installed = false;
  Platform::ErrorTail("InstallUpdateInfo", [&] {
    const std::optional<CdMarker::Marker> marker = CdMarker::Read(cd);
    if (!marker) Platform::Raise(53, "File not found: readme.cdv on the update CD in " + cd);
    const QDate issued = IssueDate(marker->line);
    if (!issued.isValid()) {
      Ask("The issue date \"" + Mid(marker->line, 13, 8) +
              "\" of the update CD is not a calendar date: no update information has been installed.",
          Mb::OKOnly | Mb::Exclamation);
      return;
    }
    const double day = static_cast<double>(kDayZero.daysTo(issued));
    const double installedDay = PubDate::GetPubDate();
    // Only a newer CD goes in unasked: equal dates ask too, with other wording, and any answer but
    // Yes ends the install.
    if (day <= installedDay) {
      const std::string first = day < installedDay ? "The update information on this CD is older than that which"
                                                   : "The update information on this CD is the same as that which";
      if (Ask(first +
                  "\r\nis already installed on your hard drive.\r\n"
                  "Do you wish to overwrite the existing update information any way",
              Mb::YesNo | Mb::Question) != Mb::Yes)
        return;
    }
    // The catalogue, the notices and their indexes and the date go in as one
    // install: a stop at any point leaves all of them old or all new.
    ChartSet::StagedCopy install(Globals::S().ChartDataFolder, "update CD " + Trim(marker->Name()));
    // Until Commit the files are only staged, so a failure here or with the notices returns with
    // the old ones in place.
    const bool staged = Platform::ErrorTail("CopyChartCatFiles", [&] {
      Status("Copying chart catalogue information.");
      Platform::ScopeGuard clear([] { Status(""); });
      ChartSet::StageChartCatFiles(cd, install);
    });
    if (!staged) return;
    if (!Platform::ErrorTail("CopyNoticeFiles", [&] {
          Status("Copying notices to mariners files.");
          Platform::ScopeGuard clear([] { Status(""); });
          StageNoticeFiles(cd, install);
        }))
      return;
    install.SetPublicationDate(day);
    if (rebuildChartsDat) install.RebuildChartsDat();
    // A failure once the journal is written also gives false, although the start-up repair is then
    // left to finish that install.
    if (!Platform::ErrorTail("CopyChartCatFiles", [&] { install.Commit(); })) return;
    Ask("Catalogue information installed on hard drive.", Mb::OKOnly | Mb::Information);
    installed = true;
  });
  return installed;
}

// No checksum validation is made here: after a success the copy is given up when backup goes out
// of scope.
bool UpdateChart(const std::string& number) {
  std::unique_ptr<ChartSet::FolderBackup> backup;
  return UpdateKeepingCopy(number, backup);
}

void ChartSetUpdate() {
  const std::string open = Chart::GetChartNumber();
  bool reopen = false;
  auto update = [&](const std::string& number) {
    const bool ok = UpdateAndValidate(number);
    if (ok && !open.empty() && Trim(number) == open) reopen = true;
    return ok;
  };
  const Common::cListBox& grid = ChartManager::S().grid;
  if (ChartManager::CurrentSelection() == ChartManager::kSingleChart) {
    if (grid.Rows() <= 0 || grid.Selected() < 1 || grid.Selected() > grid.Rows()) {
      Ask("There is no chart selected", Mb::OKOnly | Mb::Exclamation);
      return;
    }
    const std::string number = grid.Item(1, grid.Selected());
    const std::string n = Trim(number);
    if (ChartSet::IsChartInstalled(Fixed(number, 8)) != -1) {
      Ask("Chart " + n + " is not installed on your system.", Mb::OKOnly | Mb::Exclamation);
      return;
    }
    EmptyCatalogueSubFolder subFolder;
    if (Checks::QuickCheckChart(number))
      Ask("Chart " + n + " is up to date.", Mb::OKOnly | Mb::Information);
    else if (update(number))
      Ask("Chart " + n + " updated successfully.", Mb::OKOnly | Mb::Information);
  } else {
    // Each flag falls at the first chart that disproves it. The order of the tests below matters,
    // because allUpdated is still true when no chart was installed or none needed updating. After
    // a failed update no closing message comes, as each failure was told at once.
    bool noneInstalled = true, allCurrent = true, allUpdated = true;
    {
      EmptyCatalogueSubFolder subFolder;
      std::vector<std::string> rows;
      // The numbers are copied out first, so the loop does not read the grid while
      // UpdateAndValidate lets events run.
      for (int r = 1; r <= grid.Rows(); ++r) rows.push_back(grid.Item(1, r));
      for (const std::string& number : rows) {
        if (ChartSet::IsChartInstalled(Fixed(number, 8)) != -1) continue;
        noneInstalled = false;
        if (Checks::QuickCheckChart(number)) continue;
        allCurrent = false;
        if (update(number))
          Status("Chart " + Trim(number) + " updated successfully.");
        else
          allUpdated = false;
      }
    }
    if (noneInstalled)
      Ask("None of the selected charts are installed on your hard drive.", Mb::OKOnly | Mb::Information);
    else if (allCurrent)
      Ask("All selected charts are up to date.", Mb::OKOnly | Mb::Information);
    else if (allUpdated)
      Ask("All selected charts updated successfully.", Mb::OKOnly | Mb::Information);
    Status("");
    ChartManager::SetCurrentSelection(ChartManager::kSingleChart);
  }
  // The sub-folder scopes of both branches have ended by now, so the chart is opened with the
  // saved setting back in force.
  if (reopen) Chart::NewChart(open);
}

// Week 1 starts on the year's first Thursday. If 1 January is a Friday that is 7 January, so 1 to
// 6 January count from the first Thursday of the year before. Days 0 to 6 from the start give week
// 1, day 7 week 2.
int CorrectionWeek(const QDate& date) {
  auto firstThursday = [](int year) {
    QDate d(year, 1, 1);
    while (d.dayOfWeek() != Qt::Thursday) d = d.addDays(1);
    return d;
  };
  QDate start = firstThursday(date.year());
  if (date < start) start = firstThursday(date.year() - 1);
  return 1 + static_cast<int>(start.daysTo(date) / 7);
}

std::string GetCorrectionState(const std::string& number) {
  const double day = PubDate::GetPubDate();
  if (day == 0) return "There is no update information on your system.";
  if (Trim(number).empty()) return {};
  if (!Checks::QuickCheckChart(number)) return "This chart needs to be updated";
  const QDate date = kDayZero.addDays(static_cast<qint64>(day));
  return "Chart correct to week " + TwoDigits(CorrectionWeek(date)) + "/" + TwoDigits(date.year() % 100);
}

void Install() {
  ChartManagerCommands::H().ChartSetUpdate = [] { ChartSetUpdate(); };
  // -1 and 0 are the command's true and false. This way charts.dat is rebuilt as well; the
  // start-up hook below leaves that out.
  ChartManagerCommands::H().InstallUpdateInfo = [] { return static_cast<int16_t>(InstallUpdateInfo(true) ? -1 : 0); };
  MainModules::H().InstallUpdateInfo = [] { InstallUpdateInfo(false); };
  ChartLibraryServices::H().GetCorrectionState = [](const std::string& number) {
    return GetCorrectionState(number);
  };
}

}  // namespace UpdateCD
