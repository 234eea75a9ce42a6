/*
 * Installs charts and the chart catalogue from CDs into the chart data folder. ChartSetAdd calls
 * RunInstall, which turns the chart manager's selection into charts; for each, InstallChart
 * settles re-installation, finds the CD through GetUpdateCDPath and SearchCd, and calls
 * CopyChartFiles. CdIndex and PlanCdInstall use the local catalogue to group a longer run by CD.
 * Copies are first added to a StagedCopy and then committed together. Lookups during an install
 * need the catalogue subfolder to be empty, which ChartSetAdd sets and restores.
 */
#include "velkar/chartlibrary/chart_install.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <fstream>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/chartlibrary/cd_marker.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/folder_lists.h"
#include "velkar/foundation/ui/frm_cd_paths.h"
#include "velkar/foundation/ui/frm_chart_errors.h"
#include "velkar/foundation/ui/small_dialogs.h"
#include "velkar/mainwindow/module_hooks.h"

namespace ChartSet {

namespace {

namespace Mb = Platform::Mb;
using ChartFields::Fixed;
using ChartFields::Mid;
using ChartFields::Trim;
namespace Setting = Registry::Setting;
using Registry::SettingIndex;

// "Single CD" reads an empty readme.cdv again this many times (a drive that
// is still spinning up), then says so.
constexpr int kMarkerTries = 5;
constexpr unsigned long kMarkerWaitMs = 100;

int Ask(const std::string& text, int flags, const std::string& title = Globals::S().ProgramTitle) {
  return Platform::GetPrompter().MsgBox(text, flags, title);
}

void Status(const std::string& text) { MainWindowServices::SetStatusPanel(1, text); }

// Visual Basic error numbers: 68 device unavailable, 71 disk not ready, 75 path or file access
// error, 76 path not found. These lead to a question to the user; SearchCd raises other errors.
bool IsDriveError(int error) { return error == 68 || error == 71 || error == 75 || error == 76; }

// An empty folder stays empty, because callers read that as no answer; adding a separator would
// turn it into the root folder.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string ReadFolderSetting(SettingIndex index) { return Registry::ReadSetting(index); }

// A folder answer that names the raschts folder (or one below it) is cut to
// the CD's root, the folder that holds raschts.
std::string CutAtRaschts(const std::string& folder) {
  // The search runs on a lower-case copy, but the cut is made in the original, so the letter case
  // of the path survives: "/media/cd/RASCHTS/x" becomes "/media/cd/".
  std::string lower = folder;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const size_t at = lower.find("raschts");
  return at == std::string::npos ? folder : folder.substr(0, at);
}

bool HasFolder(const std::string& root, const char* name) {
  const auto found = Platform::Fs::Find(root, name);
  std::error_code ec;
  return found && stdfs::is_directory(*found, ec);
}

// Creates missing parent folders too and accepts a folder that already exists; a failure to create
// one throws.
stdfs::path MakeFolder(const stdfs::path& base, const std::string& relative) {
  const stdfs::path folder = Platform::Fs::Resolve(base, relative);
  stdfs::create_directories(folder);
  return folder;
}

// ---- the CD search of GetUpdateCDPath

// Chart: the chart CD named in a chart's record; Update: the update CD of
// the first kind for a chart it carries; AnyUpdate: an update CD of either
// kind, for its update information and chart updates.
enum class Search { Chart, Update, AnyUpdate };

// The drive test failed with a drive error on `p`: the drive dialog. True
// with `p` to test again; false when the user gave up.
bool AskDrive(Search kind, const std::string& cdId, std::string& p) {
  // Yes means the path is right and only the disc is missing, so p stays as it is and Retry tests
  // it again. No means the path is wrong, and the folder typed next replaces p. Cancel or an empty
  // folder gives up.
  const bool chart = kind == Search::Chart;
  const char* which = chart ? " the correct path for the chart CD."
                      : kind == Search::Update ? " the correct path for the update CD."
                                               : " the correct path for the Update CD.";
  if (Ask("Is " + p + which, Mb::YesNo | Mb::Question) == Mb::Yes) {
    const std::string insert = chart ? "Insert " + cdId + " into your CD drive." : "Insert Update CD into your CD drive.";
    return Ask(insert, Mb::RetryCancel | Mb::Exclamation) == Mb::Retry;
  }
  const std::string answer = Common::InputFolderPath(
      chart ? "Enter the correct path for the chart CD." : "Enter the correct path for the Update CD.", p);
  if (answer.empty()) return false;
  p = answer;
  return true;
}

// Repeats until a CD fits or the user gives up; the result is the CD's root with a trailing
// separator, or empty. The padded cdId10 is what a marker's 10-character name is compared with,
// while the trimmed copy appears only in prompts.
std::string SearchCd(Search kind, const std::string& number, const std::string& cdId10) {
  const SettingIndex setting = kind == Search::Chart ? Setting::PathChartCD : Setting::PathUpdateCD;
  const std::string cdId = Trim(cdId10);
  std::string p = ReadFolderSetting(setting);
  for (;;) {
    const int error = Common::CheckFolder(p);
    if (error != 0) {
      if (!IsDriveError(error)) Platform::Raise(error);
      if (!AskDrive(kind, cdId, p)) return {};
      continue;
    }
    // A folder without the identification file leaves right false and so leads to the prompts
    // below, just like a wrong CD.
    const std::optional<CdMarker::Marker> marker = CdMarker::Read(p);
    bool right = false;
    if (marker) {
      if (kind == Search::Chart)
        right = marker->Name() == cdId10;
      else
        right = marker->Kind() == CdMarker::kUpdateCdKind ||
                (kind == Search::AnyUpdate && marker->Kind() == CdMarker::kSecondUpdateKind);
    }
    if (right) {
      std::string root = WithSeparator(p);
      // The marker fits but raschts is not beside it, so the user is asked where it is. The answer
      // may name raschts itself or a folder below it, hence the cut afterwards.
      if (!HasFolder(root, "raschts"))
        root = Common::InputFolderPath(kind == Search::Chart ? "Enter path to the raschts directory on the chart CD."
                                                             : "Enter path to the raschts directory on the update CD.",
                                       root);
      if (!root.empty()) {
        root = WithSeparator(CutAtRaschts(root));
        // The update information is taken from any update CD; a chart only
        // from a CD whose own catalogue lists it.
        if (kind == Search::AnyUpdate || ChartCat::FindChartCatRecord(root, number, false) > 0) {
          // Stored only after the CD has been accepted, so the next search begins at a root that
          // worked.
          Registry::WriteSetting(setting, root);
          return root;
        }
      }
    }
    // For an update CD the user only changes the disc: the path comes from the setting again, and
    // a path typed in the drive dialog during this search is dropped.
    if (kind == Search::Update) {
      if (Ask("Insert latest update CD into your CD drive.", Mb::OKCancel | Mb::Information) == Mb::Cancel) return {};
      p = ReadFolderSetting(setting);
      continue;
    }
    const std::string prompt =
        kind == Search::Chart ? "Insert " + cdId + " into your CD drive." : "Insert latest update CD into your CD drive.";
    // The prompt offers the current path as its default, in code page 1252; a path that cannot be
    // written in it is offered as empty text.
    const std::string answer = Platform::Fs::PathFromCp1252(Platform::GetPrompter().InputBox(
                                                                prompt,
                                                                Globals::S().ProgramTitle,
                                                                Platform::Fs::PathToCp1252(p).value_or(std::string())))
                                   .native();
    if (answer.empty()) return {};
    // Stored before it is tested, unlike the accepted root above; the next turn of the loop tests
    // it.
    Registry::WriteSetting(setting, answer);
    p = ReadFolderSetting(setting);
  }
}

// ---- installing

enum class Outcome { Installed, Skipped, Cancel };

// Choices that hold for a whole run. single decides whether problems and results are shown in
// message boxes at once, and yesToAll, once set, suppresses the re-install question for the
// remaining charts.
struct Run {
  bool single = false;
  bool yesToAll = false;
};

// Installs one chart. Skipped lets a longer run go on with the next chart, while Cancel, which
// comes only from the re-install dialog of such a run, ends it.
Outcome InstallChart(const std::string& listed, Run& run) {
  const std::string number = Fixed(listed, 8);
  const std::string n = Trim(number);
  const std::string header = GenFuncs::GetChartHeaderPath(number);
  // No header path can be formed from this number. In a longer run the text goes to the error
  // list, so the run is not held up by a message box.
  if (header.empty()) {
    const std::string text = "\"" + n + "\" is not a valid chart number: nothing has been installed for it.";
    if (run.single)
      Ask(text, Mb::OKOnly | Mb::Exclamation);
    else
      Common::AddChartError(text);
    return Outcome::Skipped;
  }
  // IsChartInstalled is compared with -1, Visual Basic's True, so other results go straight on to
  // the install.
  if (IsChartInstalled(number) == -1 && !run.yesToAll) {
    const std::string text = "Chart " + n + " is already installed on your system.\r\nDo you wish to re-install it.";
    if (run.single) {
      if (Ask(text, Mb::YesNo | Mb::Question | Mb::DefaultButton2) != Mb::Yes) return Outcome::Skipped;
    } else {
      const int answer = Common::ShowFrmYesNoAll("Install Chart", text);
      ChartManager::RepaintManager();
      if (answer == Mb::Cancel) return Outcome::Cancel;
      if (answer == Mb::No) return Outcome::Skipped;
      // The answer 1 covers this chart and those after it; a plain Yes covers only this one.
      if (answer == 1) run.yesToAll = true;
    }
  }
  // Empty when the chart is not in the catalogue, an error occurred or the user gave up the
  // search. Only this chart is skipped, so in a longer run the next one starts a new search.
  const std::string cd = GetUpdateCDPath(number);
  if (cd.empty()) return Outcome::Skipped;
  Status("Installing chart " + n);
  // The chart is entered in charts.dat as part of the install, so a repair
  // of an interrupted one enters it too.
  CopyChartFiles(cd, header, number, true);
  Status("");
  if (run.single)
    Ask("Chart " + n + " installed.", Mb::OKOnly | Mb::Information, "Install");
  else
    Status("Chart " + n + " installed");
  return Outcome::Installed;
}

// "Single CD": the number of the CD in the chart CD drive, or nullopt when
// the user gave up (or the drive's readme.cdv stayed empty).
std::optional<int> CdInDrive() {
  // Stays empty unless the user agrees to install the CD. The returns inside the lambda leave only
  // the lambda.
  std::optional<int> result;
  std::string folder = WithSeparator(Trim(ReadFolderSetting(Setting::PathChartCD)));
  const bool ran = Platform::CatchVbError(
      [&] {
        for (;;) {
          const int error = Common::CheckFolder(folder);
          // No such folder (the setting's default "<CD>:\" among them): ask
          // for the CD's folder below; one that is there but cannot be read
          // is a CD not yet ready.
          const bool missing = error == 68 || error == 76;
          if (IsDriveError(error) && !missing) {
            if (Ask("Insert the required CD into your CD drive.", Mb::RetryCancel | Mb::Exclamation) == Mb::Retry)
              continue;
            return;
          }
          std::optional<CdMarker::Marker> marker;
          // Read only when the folder test succeeded. A missing folder and an error that is not a
          // drive error leave marker empty, which leads to the folder question below.
          if (error == 0) marker = CdMarker::Read(folder);
          // The first read counts as one try, so an empty file is read four more times, 100 ms
          // apart: about 0.4 seconds in all before the message.
          for (int tries = 1; marker && marker->line.empty() && tries < kMarkerTries; ++tries) {
            QThread::msleep(kMarkerWaitMs);
            marker = CdMarker::Read(folder);
          }
          if (!marker) {
            folder = Common::InputFolderPath("Enter the source path of the CD you wish to install", folder);
            if (folder.empty()) return;
            continue;
          }
          if (marker->line.empty()) {
            Ask("The identification file readme.cdv in " + folder + " stays empty: the CD cannot be read.",
                Mb::OKOnly | Mb::Exclamation);
            return;
          }
          // 0 stands for an update CD, and also for a chart CD whose number columns hold no usable
          // number.
          const int cd = marker->IsChartCd() ? marker->CdNumber() : 0;
          const std::string question =
              cd > 0 ? "RC" + std::to_string(cd) + " is in the drive. Would you like to install this CD?"
                     : "An update CD was found in the drive. Would you like to install the charts on this CD?";
          if (Ask(question, Mb::YesNo | Mb::Question, "Chart Manager") == Mb::Yes) result = cd;
          return;
        }
      },
      [](const Platform::VbError& e) {
        Status("");
        Platform::ReportToTail("ChartSingleCDInstall", e);
      });
  // After an error the result is discarded and the caller sees the same as a refusal.
  return ran ? result : std::nullopt;
}

std::vector<std::string> ListedCharts() {
  std::vector<std::string> rows;
  const Common::cListBox& grid = ChartManager::S().grid;
  for (int r = 1; r <= grid.Rows(); ++r) rows.push_back(grid.Item(1, r));
  return rows;
}

// Installs by the selection option; false when the run ended early (the
// user said No, or gave up looking for the CD).
bool RunInstall() {
  Run run;
  const int option = ChartManager::CurrentSelection();
  // A single chart needs no plan and no error list. This branch returns true even when nothing was
  // selected or installed, so ChartSetAdd refreshes the list in those cases too.
  if (option == ChartManager::kSingleChart) {
    run.single = true;
    const Common::cListBox& grid = ChartManager::S().grid;
    if (grid.Rows() > 0 && grid.Selected() >= 1 && grid.Selected() <= grid.Rows()) {
      ChartFields::BusyPointer busy;
      InstallChart(grid.Item(1, grid.Selected()), run);
    } else {
      Ask("There is no chart selected", Mb::OKOnly | Mb::Exclamation);
    }
    return true;
  }
  ChartFields::BusyPointer busy;
  // The full range starts at 0, the update CD in CdName's numbering; "Single CD" narrows it to the
  // one in the drive.
  int first = 0, last = kLastChartCd;
  if (option == ChartManager::kSingleCd) {
    const std::optional<int> cd = CdInDrive();
    if (!cd) return false;
    first = last = *cd;
  }
  // Lets pending window updates through before the catalogue is read.
  QCoreApplication::processEvents();
  Common::ClearChartErrors();
  // Built from the catalogue in the local data folder, not from the disc in the drive.
  CdIndex index(Globals::S().ChartDataFolder);
  const CdInstallPlan plan = PlanCdInstall(index, ListedCharts(), first, last);
  // A plan without a catalogue holds no charts; counting it as stopped keeps the success text from
  // appearing. Skipped charts do not count as a stop.
  bool stopped = plan.fatal;
  for (const auto& [cd, number] : plan.charts) {
    if (InstallChart(number, run) == Outcome::Cancel) {
      stopped = true;
      break;
    }
  }
  if (!stopped) Status("All the specified charts have been installed.");
  Common::ShowChartErrorsIfAny();
  return true;
}

}  // namespace

// An existing file keeps its own spelling and is replaced under that name. On a file system that
// tells letter case apart, this avoids a second file that differs only in case.
stdfs::path Destination(const stdfs::path& folder, const std::string& name) {
  if (const auto found = Platform::Fs::Find(folder, name)) return *found;
  return folder / name;
}

// 0 gives "UPDATE" and 5 gives "RC5". PlanCdInstall compares the result with the trimmed
// identifier of the catalogue record, so the two spellings must agree.
std::string CdName(int cdNumber) { return cdNumber == 0 ? "UPDATE" : "RC" + std::to_string(cdNumber); }

// ---- CdIndex

std::optional<int64_t> OffsetWithin(double offset, uintmax_t fileSize) {
  // Written as a negated range so that a NaN, for which each comparison is false, is refused as
  // well. An offset equal to the file size passes; reading there yields nothing.
  if (!(offset >= 0 && offset <= static_cast<double>(fileSize))) return std::nullopt;
  return static_cast<int64_t>(offset);
}

CdIndex::CdIndex(const stdfs::path& root) {
  // Without the pointer file the index stays empty and HasCatalogue is false, which PlanCdInstall
  // treats as fatal.
  const auto ptr = Platform::Fs::Find(root, "ChartCat\\Chart.PTR");
  if (!ptr) return;
  m_hasCatalogue = true;
  m_cat = Platform::Fs::Resolve(root, "ChartCat\\Chart.CAT");
  std::error_code ec;
  const uintmax_t size = stdfs::file_size(m_cat, ec);
  for (const std::string& line : Platform::Fs::SplitLines(Platform::Fs::ReadAll(*ptr))) {
    // The chart number takes eight characters, and at least one more is needed for the offset,
    // which is read from the last eight characters of the line.
    if (line.size() < 9) continue;
    const std::string key = Mid(line, 1, 8);
    // An offset outside Chart.CAT is a bad record, checked before any cast.
    const std::optional<int64_t> offset = OffsetWithin(ChartFields::Number(line.substr(line.size() - 8)), ec ? 0 : size);
    // The first line of a number counts, as in a search from the top.
    if (offset) m_offsets.emplace(key, *offset);
  }
}

// Finds the CD that carries a chart. nullopt means that the number has no entry in the index; an
// empty string means that it has one, but its record could not be read or belongs to another
// chart. PlanCdInstall reports only the first case.
std::optional<std::string> CdIndex::CdOf(const std::string& number) {
  const std::string key = Fixed(number, 8);
  if (const auto known = m_cds.find(key); known != m_cds.end()) return known->second;
  const auto at = m_offsets.find(key);
  if (at == m_offsets.end()) return std::nullopt;
  std::string cd;
  // Opened at the first lookup and kept open for those that follow.
  if (!m_in.is_open()) m_in.open(m_cat, std::ios::binary);
  // A record near the end of the file can leave the end and fail flags set, and without this the
  // read for the next chart would fail as well.
  m_in.clear();
  if (m_in && m_in.seekg(at->second)) {
    std::string line(200, '\0');
    m_in.read(line.data(), static_cast<std::streamsize>(line.size()));
    // The last record may be shorter than 200 characters, so only what was really read is kept.
    line.resize(static_cast<size_t>(std::max<std::streamsize>(0, m_in.gcount())));
    line = line.substr(0, line.find_first_of("\r\n"));
    // A record of another chart (a catalogue mixed from two CDs) is never
    // taken for this one.
    if (Mid(line, 3, 8) == key) cd = Trim(Mid(line, 159, 10));
  }
  // Unusable records are remembered too, as an empty name, so a repeated question does not go back
  // to the file.
  m_cds.emplace(key, cd);
  return cd;
}

CdInstallPlan PlanCdInstall(CdIndex& index, const std::vector<std::string>& rows, int firstCd, int lastCd) {
  CdInstallPlan plan;
  if (!index.HasCatalogue()) {
    Common::AddChartError("There is no catalogue information installed on your system!");
    plan.fatal = true;
    return plan;
  }
  // Runs parallel to rows: cds[r] belongs to rows[r], so each row must add exactly one element,
  // also when its chart is not found.
  std::vector<std::optional<std::string>> cds;
  cds.reserve(rows.size());
  for (const std::string& row : rows) {
    cds.push_back(index.CdOf(row));
    if (!cds.back()) Common::AddChartError("Chart " + Trim(row) + " is not in your chart catalogue.");
  }
  // CDs outside, rows inside: the charts of one CD come together, in list order. Rows A on RC2, B
  // on UPDATE and C on RC2, with the range 0 to 2, give B, A, C. A row whose CD is unknown or
  // outside the range matches nothing.
  for (int cd = firstCd; cd <= lastCd; ++cd) {
    const std::string name = CdName(cd);
    for (size_t r = 0; r < rows.size(); ++r)
      if (cds[r] && *cds[r] == name) plan.charts.emplace_back(cd, rows[r]);
  }
  return plan;
}

// ---- the operations

void ChartSetAdd() {
  // The install looks charts up with no subfolder set, so the user's choice is put aside; the
  // guard brings it back on each way out, including an early return.
  const std::string savedSubFolder = ChartCat::GetChartCatSubFolder();
  ChartCat::SetChartCatSubFolder("");
  Platform::ScopeGuard restore([&] { ChartCat::SetChartCatSubFolder(savedSubFolder); });
  bool completed = false;
  const bool ok = Platform::CatchVbError([&] { completed = RunInstall(); },
                                         [](const Platform::VbError& e) {
                                           Status("");
                                           Platform::ReportToTail("ChartSetAdd", e);
                                         });
  if (!ok || !completed) return;
  // Restored here already, because the refill below needs the saved subfolder; the guard later
  // sets the same value again.
  ChartCat::SetChartCatSubFolder(savedSubFolder);
  ChartFields::BusyPointer busy;
  Status("");
  Platform::ErrorTail("ChartSetAdd", [] { ChartManager::FillChartManagerList(); });
}

void CopyChartFiles(const std::string& sourceRoot, const std::string& headerPath, const std::string& number,
                    bool markInstalled) {
  const std::string n = Trim(number);
  Status("Copying files for chart " + n);
  // For a header path "A\B\C.HDR" the folder part is "A\B" and the stem "A\B\C". The dot is the
  // first one in the path and the backslash the last.
  const size_t dot = headerPath.find('.');
  const size_t cut = headerPath.rfind('\\');
  // Has to come before MakeFolder, since the folder to create is taken from this path.
  if (dot == std::string::npos || cut == std::string::npos || !Platform::Fs::SafeRelative(headerPath))
    Platform::Raise(52, "Bad chart path " + headerPath);
  const stdfs::path root = Globals::S().ChartDataFolder;
  const stdfs::path folder = MakeFolder(root, headerPath.substr(0, cut));
  const std::string stem = headerPath.substr(0, dot);
  StagedCopy copy(folder.parent_path(), "chart " + n);
  // Adds one file to the copy when the CD has it, under the chart's trimmed number and not the
  // stem. The result tells the numbered loops below where to stop.
  auto take = [&](const std::string& extension) {
    const auto source = Platform::Fs::Find(sourceRoot, stem + extension);
    std::error_code ec;
    if (!source || !stdfs::is_regular_file(*source, ec)) return false;
    copy.Add(*source, Destination(folder, n + extension));
    return true;
  };
  for (const char* extension : {".HDR", ".PAL", ".LOI", ".CHI", ".LOR", ".CHR"}) take(extension);
  for (const char kind : {'P', 'N'}) {
    // Numbered files run from 00 to 99 and end at the first gap: with .P00, .P01 and .P03 on the
    // CD, only the first two are taken.
    for (int k = 0; k < 100; ++k) {
      const std::string two = (k < 10 ? "0" : "") + std::to_string(k);
      if (!take(std::string(".") + kind + two)) break;
    }
  }
  if (const auto marker = Platform::Fs::Find(sourceRoot, "ReadMe.CDV")) {
    std::error_code ec;
    if (stdfs::is_regular_file(*marker, ec)) copy.Add(*marker, Destination(folder, "ReadMe.CDV"));
  }
  // Added to the same staged copy before the commit, so the entry belongs to the same operation as
  // the files.
  if (markInstalled) copy.MarkChartInstalled(n);
  copy.Commit();
  Status("");
}

// Looks the chart up in the local catalogue to learn which CD carries it, then searches for that
// CD. result is filled only by the last step, so a missing record, an unreadable entry or an error
// gives an empty string.
std::string GetUpdateCDPath(const std::string& number) {
  std::string result;
  Platform::ErrorTail("GetUpdateCDPath", [&] {
    const stdfs::path root = Globals::S().ChartDataFolder;
    const int32_t position = ChartCat::FindChartCatRecord(root, number, false);
    if (position <= 0) return;
    ChartCatRecord record;
    if (!ChartCat::ReadChartCatEntry(root, position, record, false)) return;
    // Padded to ten characters, because both the comparison with "UPDATE    " and the one with the
    // marker's name expect that width.
    const std::string cd = Fixed(record.cdIdentifier, 10);
    result = SearchCd(cd == "UPDATE    " ? Search::Update : Search::Chart, Fixed(number, 8), cd);
  });
  return result;
}

void SetCDDrives() {
  Common::FrmCDPaths form;
  form.ChartCDDrive()->SetDrive(Platform::Fs::PathToQString(ReadFolderSetting(Setting::PathChartCD)));
  form.UpdateCDDrive()->SetDrive(Platform::Fs::PathToQString(ReadFolderSetting(Setting::PathUpdateCD)));
  Platform::GetPrompter().ShowModal(&form, "FrmCDPaths");
  // Cancel leaves both settings as they were.
  if (form.Tag() == "Cancel") return;
  auto folder = [](const QString& drive) { return WithSeparator(Platform::Fs::PathFromQString(drive).native()); };
  Registry::WriteSetting(Setting::PathChartCD, folder(form.ChartCDDrive()->Drive()));
  Registry::WriteSetting(Setting::PathUpdateCD, folder(form.UpdateCDDrive()->Drive()));
}

// Adds the catalogue files to the caller's copy and does not commit. The three main files are
// required and a missing one raises an error, whereas a quadrant folder missing on the CD is
// passed over. The target folders are created at once, not at the commit.
void StageChartCatFiles(const std::string& cdRoot, StagedCopy& copy) {
  const stdfs::path catalogue = MakeFolder(Globals::S().ChartDataFolder, "ChartCat");
  for (const char* name : {"Chart.CAT", "Chart.PTR", "Plan.CAT"}) {
    const auto source = Platform::Fs::Find(cdRoot, std::string("ChartCat\\") + name);
    if (!source) Platform::Raise(53, std::string("File not found: ChartCat\\") + name + " on the CD in " + cdRoot);
    copy.Add(*source, Destination(catalogue, name));
  }
  struct Quadrant {
    const char* folder;
    char lat, lon;
  };
  for (const Quadrant& q : {Quadrant{"Ne", 'N', 'E'}, Quadrant{"Nw", 'N', 'W'}, Quadrant{"Sw", 'S', 'W'},
                            Quadrant{"Se", 'S', 'E'}}) {
    const stdfs::path into = MakeFolder(catalogue, q.folder);
    const auto from = Platform::Fs::Find(cdRoot, std::string("ChartCat\\") + q.folder);
    if (!from) continue;
    // The pattern asks for seven characters before the extension, which the index tests below rely
    // on.
    for (const std::string& name : Platform::Fs::List(*from, "???????.ptr")) {
      // Nxxexxx.ptr: latitude 00 to 80 and longitude 000 to 170 in tens.
      auto at = [&](size_t k) { return static_cast<char>(std::toupper(static_cast<unsigned char>(name[k]))); };
      auto digit = [&](size_t k) { return name[k] >= '0' && name[k] <= '9'; };
      if (at(0) != q.lat || at(3) != q.lon) continue;
      if (!digit(1) || name[2] != '0' || !digit(4) || !digit(5) || name[6] != '0') continue;
      // "N50e010.ptr" in Ne passes: latitude 50, longitude 1 in tens. "N55e010.ptr" has already
      // failed on its third character, and a longitude of 180 gives 18 and is refused here.
      if (name[1] > '8' || (name[4] - '0') * 10 + (name[5] - '0') > 17) continue;
      copy.Add(*from / name, Destination(into, name));
    }
  }
}

bool CopyChartCatFiles(const std::string& cdRoot) {
  return Platform::ErrorTail("CopyChartCatFiles", [&] {
    Status("Copying chart catalogue information.");
    // Clears the status text even when a file is missing and the staging throws.
    Platform::ScopeGuard clear([] { Status(""); });
    StagedCopy copy(Globals::S().ChartDataFolder, "the chart catalogue of the CD in " + cdRoot);
    StageChartCatFiles(cdRoot, copy);
    copy.Commit();
  });
}

std::string FindUpdateCd() {
  std::string result;
  // The chart number and CD name can be empty here: for this kind SearchCd goes by the marker's
  // kind alone, skips the catalogue lookup and shows no CD name in its prompts.
  Platform::ErrorTail("GetUpdateCDPath", [&] { result = SearchCd(Search::AnyUpdate, "", ""); });
  return result;
}

// Puts the two commands into the hook tables, so it has to run before the chart manager or the
// main window calls them.
void InstallCdCommands() {
  ChartManagerCommands::H().ChartSetAdd = [] { ChartSetAdd(); };
  MainModules::H().SetCDDrives = [] { SetCDDrives(); };
}

}  // namespace ChartSet
