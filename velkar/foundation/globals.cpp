/*
 * Sets up the program-wide folders and edition texts once at start-up and keeps them in the single
 * State that S() hands out. InitGlobals first derives the settings section from the edition
 * number, because the Registry calls after it are refused while no section is set. It then finds
 * or creates the program, user and chart folders, writing a default path back when the setting is
 * empty. FoldersReady turns true only after the last step, and RequireFolders lets commands test
 * it. Other functions change the chart folder later, convert between setting text and paths, and
 * find the tide program.
 */
#include "velkar/foundation/globals.h"
#include "velkar/foundation/tide_program.h"

#include <QDebug>
#include <system_error>

#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/registry.h"

namespace Globals {
namespace {

constexpr const char* kMakerFolder = "Kestavo Lumbrine Limited";
constexpr const char* kChartsFolder = "VozeCharts";
constexpr const char* kChartFolderFailure = "Can't Create Directory for Charts";

// Several editions may name the same section and then share their stored settings, as the first
// and fourth rows do.
struct Edition {
  const char* title;
  const char* section;
};
// The row order is the edition number minus one, so moving a row changes which settings an
// installation reads.
constexpr Edition kEditions[] = {
    {"Quorvel (Skipper Service)", "Quorvel"},
    {"Quorvel (Navigator Service)", "Pelvoran"},
    {"Dasmira (Skipper Service)", "Hollivar"},
    {"Quorvel Lite", "Quorvel"},
    {"Dasmira (Navigator Service)", "Dasmira"},
};

// Holds an empty function until SetDataPathSource fills it, and AllUsersData takes that emptiness
// as the sign to use the platform's folder.
DataPathSource& Source() {
  static DataPathSource source;
  return source;
}

// The error-code form answers false for a missing or unreadable path instead of throwing, so
// callers can raise their own numbered error.
bool IsFolder(const stdfs::path& p) {
  std::error_code ec;
  return stdfs::is_directory(p, ec);
}

// A folder error names the folder, as the file errors name their file.
[[noreturn]] void RaiseForFolder(int number, const stdfs::path& folder) {
  Platform::Raise(number, Platform::ErrorDescription(number) + ": " + folder.string());
}

// Makes one missing folder level, as a folder chosen by the user may sit on a
// mount that is absent: its parent is never made up.
void MakeFolder(const stdfs::path& folder) {
  if (IsFolder(folder)) return;
  std::error_code ec;
  if (!IsFolder(folder.parent_path())) RaiseForFolder(76, folder);
  // create_directory also returns false when the folder already exists, so the second IsFolder
  // accepts one that appeared since the first check. Without an error code the failure is reported
  // as 75.
  if (!stdfs::create_directory(folder, ec) && !IsFolder(folder))
    RaiseForFolder(ec ? Platform::Fs::ErrorNumberFromErrno(ec.value()) : 75, folder);
}

// Makes a default folder under the all-users data folder with its parents
// (that folder need not exist yet on a fresh account).
void EnsureDefaultFolder(const stdfs::path& folder) {
  if (!Platform::Folders::Ensure(folder)) RaiseForFolder(75, folder);
}

stdfs::path AllUsersData() {
  stdfs::path base = Source() ? Source()() : Platform::Folders::CommonData();
  // An empty base must stop here: joining a name to it would give a relative path, and the folders
  // would be made under the current directory.
  if (base.empty()) Platform::Raise(76);
  return base;
}

// The existing spelling of a sub-folder (CDs and old data use upper case), or
// base/name when there is none.
stdfs::path SubFolder(const stdfs::path& base, const char* name) {
  // A plain file of that name is passed over, since the result is used as a folder.
  if (auto found = Platform::Fs::Find(base, name); found && IsFolder(*found)) return *found;
  return base / name;
}

}  // namespace

std::string EditionTitle(int edition) {
  // Editions 1 to 5 map to rows 0 to 4, so 3 reads row 2; the range test keeps other numbers from
  // indexing outside the table.
  return (edition >= 1 && edition <= 5) ? kEditions[edition - 1].title : "";
}

std::string EditionSection(int edition) {
  return (edition >= 1 && edition <= 5) ? kEditions[edition - 1].section : "";
}

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

void SetDataPathSource(DataPathSource source) { Source() = std::move(source); }

// Drops trailing slashes but keeps a lone root: "/data/charts//" becomes "/data/charts", while "/"
// stays "/".
stdfs::path PathFromSetting(const std::string& text) {
  std::string native = text;
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return stdfs::path(native);
}

std::string PathToSetting(const stdfs::path& folder, bool trailingSeparator) {
  std::string text = folder.native();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // The last test keeps the root from becoming "//", and an empty folder stays empty rather than
  // turning into the root.
  if (trailingSeparator && !text.empty() && text.back() != '/') text += '/';
  return text;
}

bool InitGlobals() {
  State& s = S();
  // Cleared first, so that a repeated call that fails does not leave the flag from an earlier
  // success.
  s.FoldersReady = false;
  const char* step = "InitGlobals";
  try {
    // Edition.
    s.ProgramTitle = EditionTitle(s.EditionNumber);
    s.SettingsSection = EditionSection(s.EditionNumber);

    // Program folders.
    s.ProgramFolder = Platform::Folders::ProgramFolder();
    s.MarivexDirDefault = s.ProgramFolder;
    s.HelpFile = s.ProgramFolder / "Velkar.hlp";
    s.TideProgramFolder = s.ProgramFolder / "Marivex";
    stdfs::path dat = SubFolder(s.ProgramFolder, "dat");
    MakeFolder(dat);
    s.ProgramDatFolder = dat;

    s.ChartLabelMode = 0;
    s.RouteIconsOff = 0;
    s.CoastDisplayOn = 0;
    s.ForceWGS84Display =
        Registry::ReadSettingOrThrow(Registry::Setting::ForceWGS84Datum) != "False" ? -1 : 0;

    // User data folder, stored without a trailing separator.
    std::string user = Registry::ReadSettingOrThrow(Registry::Setting::UserDataPath);
    // On a first run the default is written with a separator, and the next block strips it and
    // writes again. That block also takes off a final backslash, which PathFromSetting would leave
    // in place.
    if (user.empty()) {
      stdfs::path folder = AllUsersData() / kMakerFolder;
      EnsureDefaultFolder(folder);
      user = PathToSetting(folder, true);
      Registry::WriteSetting(Registry::Setting::UserDataPath, user);
    }
    if (user.size() > 1 && (user.back() == '/' || user.back() == '\\')) {
      user.pop_back();
      Registry::WriteSetting(Registry::Setting::UserDataPath, user);
    }
    s.UserDataFolder = PathFromSetting(user);

    // Chart data folder, stored with a trailing separator.
    std::string charts = Registry::ReadSettingOrThrow(Registry::Setting::MainDataPath);
    if (charts.empty()) {
      stdfs::path folder = AllUsersData() / kMakerFolder / kChartsFolder;
      EnsureDefaultFolder(folder);
      charts = PathToSetting(folder, true);
      Registry::WriteSetting(Registry::Setting::MainDataPath, charts);
    }
    s.ChartDataFolder = PathFromSetting(charts);
    s.ChartFolder = s.ChartDataFolder;
    stdfs::path chartDat = SubFolder(s.ChartFolder, "Dat");
    s.ChartDatFolder = chartDat;

    // Errors from here on are reported under this title instead of "InitGlobals".
    step = kChartFolderFailure;
    MakeFolder(chartDat);
    s.SeafishFolder = s.ChartDataFolder / "SeaFish";
    s.TervikFolder = s.ChartDataFolder / "Tervik";

    std::string gdd = Registry::ReadSettingOrThrow(Registry::Setting::GDDFileName);
    // A refused name is emptied for this run only; the stored setting keeps its text and start-up
    // goes on.
    if (!gdd.empty() && !GenFuncs::IsSafeName(gdd)) {
      qWarning("setting %s refused: not a plain file name",
               Registry::SettingKey(Registry::Setting::GDDFileName).c_str());
      gdd.clear();
    }
    s.GDDFileName = gdd;
    s.FoldersReady = true;
  } catch (const Platform::VbError& e) {
    ErrorReport::ReportError(step, e);
  } catch (const std::exception& e) {
    // Exceptions without a number of their own are reported as 75 with their text.
    ErrorReport::ReportError(step, Platform::VbError(75, e.what()));
  }
  return s.FoldersReady;
}

bool RequireFolders() {
  if (S().FoldersReady) return true;
  Platform::GetPrompter().MsgBox(
      "The program's data folders could not be set up, so this command is not available.",
      Platform::Mb::OKOnly | Platform::Mb::Exclamation, S().ProgramTitle);
  return false;
}

void SetChartDataFolder(const stdfs::path& folder) {
  State& s = S();
  s.ChartDataFolder = folder;
  s.ChartFolder = folder;
  stdfs::path chartDat = SubFolder(folder, "Dat");
  // This may throw, and the setting is written after it, so a folder that cannot hold Dat never
  // replaces the stored path.
  MakeFolder(chartDat);
  s.ChartDatFolder = chartDat;
  Registry::WriteSetting(Registry::Setting::MainDataPath, PathToSetting(folder, true));
}

std::optional<stdfs::path> FindTideProgram() {
  // Both names are tried in the tide folder before the program folder is searched. The folders are
  // empty until InitGlobals has set them, hence the skip.
  for (const stdfs::path& folder : {S().TideProgramFolder, S().ProgramFolder}) {
    if (folder.empty()) continue;
    for (const char* name : {"MARIVEX.EXE", "marivex"}) {
      if (auto found = Platform::Fs::Find(folder, name)) {
        std::error_code ec;
        // The program folder can hold a sub-folder named like the program, so only a regular file
        // counts as found.
        if (stdfs::is_regular_file(*found, ec)) return found;
      }
    }
  }
  return std::nullopt;
}

}  // namespace Globals
