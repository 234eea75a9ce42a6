/*
 * Keeps the per-kind database catalogues on disk and runs the dialogs that choose, delete, import,
 * export and name databases. Each operation starts from an index path, an extension or a data file
 * name; its last three characters pick a row of one table, which supplies the folder and the
 * wording. An index is read whole, changed in memory and written back whole, and names taken from
 * it pass a bare-name check before they become paths. An import lands under a fixed name, is read
 * and removed by ReadLandedImport, and is named by NameImport; WriteDatabase stores the bytes. The
 * state kept between calls is the write hook and the two remembered folders.
 */
#include "velkar/waypoints/db_catalogue.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/foundation/ui/small_dialogs.h"
#include "velkar/foundation/ui/win_help.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/foundation/db_text.h"

namespace DBCatalogue {

namespace {

namespace Fs = Platform::Fs;
namespace Mb = Platform::Mb;

// One row for each database kind. The extension is held in lower case because KindOf lowers the
// name before comparing.
struct Kind {
  const char* extension;
  const char* folder;
  const char* selectCaption;
  int selectHelp;
  const char* deleteCaption;
  int deleteHelp;
  const char* importPrompt;
};
const Kind kKinds[] = {
    {"way", "Waypoint", "Select Waypoint Database", 110, "Delete Waypoint Database", 114,
     "Select Waypoint DB file for import."},
    {"rte", "Routes", "Select Route Database", 124, "Delete Route Database", 149,
     "Select Route DB file for import."},
    {"bdy", "Boundaries", "Select Alarm Database", 135, "Delete Alarm Database", 138,
     "Select Boundary DB file for import."},
};

// The cast to unsigned char matters: tolower is undefined for the negative values that
// Windows-1252 letters above 127 give in a signed char.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The kind of a path or name by its last three characters.
const Kind& KindOf(const std::string& name) {
  // Both a bare extension and a whole path work here: "way" and "qlx00003.WAY" each give "way". A
  // name shorter than three characters is compared as it stands and matches no row.
  const std::string ext = Lower(name.size() >= 3 ? name.substr(name.size() - 3) : name);
  for (const Kind& k : kKinds)
    if (ext == k.extension) return k;
  // The function has no value to return past this point, so it relies on Raise leaving by an
  // exception.
  Platform::Raise(5, "Unknown database kind: " + name);
}

struct State {
  FileHooks files;
  std::string lastExportFolder;
  std::string lastImportFolder;
};
// Built on first use, so that Files() can be called from any start-up code without regard to the
// order in which globals are made.
State& S() {
  static State s;
  return s;
}

const std::string& Title() { return Globals::S().ProgramTitle; }

// The list dialog of SelectDB and DeleteDB: the chosen line from 0, or -1.
int ShowList(const char* caption, int help, const char* button, const std::vector<std::string>& items,
             bool preselectFirst) {
  Common::FrmList form;
  form.setWindowTitle(Platform::Text::FromCp1252(caption));
  WINHELP::SetHelpContext(&form, help);
  form.ComSelect()->setText(Platform::Text::FromCp1252(button));
  form.Fill(items);
  // Row -1 leaves nothing highlighted, so a deletion needs a deliberate choice. An empty list gets
  // -1 too, as it has no row 0.
  form.SelectionList()->setCurrentRow(preselectFirst && !items.empty() ? 0 : -1);
  Platform::GetPrompter().ShowModal(&form, "FrmList");
  const int index = form.ListIndex();
  // The range check lets callers index their entries directly with any answer that is not
  // negative.
  return index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
}

// Keeps the order of the entries, duplicates included, because the row chosen in the list is used
// as an index back into them.
std::vector<std::string> Names(const std::vector<DBIndexEntry>& entries) {
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const DBIndexEntry& e : entries) names.push_back(e.Name);
  return names;
}

// Runs one step of the export; a failure is shown with Retry and Cancel
// until the step works or the user cancels. False when cancelled.
template <class F>
bool ExportStep(F&& step) {
  // The step runs again from its start on each Retry, so it must be repeatable and set its results
  // afresh.
  for (;;) {
    Platform::VbError failure;
    if (Platform::CatchVbError(step, [&](const Platform::VbError& e) { failure = e; })) return true;
    const int answer = Platform::GetPrompter().MsgBox(
        "Error in 'ExportDBtoDisk'\r\n" + failure.description, Mb::RetryCancel | Mb::Exclamation, Title());
    // Any answer other than Retry ends the loop, not just Cancel.
    if (answer != Mb::Retry) return false;
  }
}

}  // namespace

FileHooks& Files() { return S().files; }

// The hook is looked up at each call, so one set or cleared later takes effect from the next
// write.
void WriteFile(const stdfs::path& file, std::string_view bytes) {
  if (S().files.Write)
    S().files.Write(file, bytes);
  else
    Fs::AtomicWrite(file, bytes);
}

void Reset() { S() = State(); }

// The setting wins over the folder held in Globals; with neither, error 76 is raised rather than
// handing back an empty path that would resolve against the current folder.
stdfs::path UserDataFolder() {
  const std::string setting = Registry::ReadSetting(Registry::Setting::UserDataPath);
  if (!setting.empty()) return Globals::PathFromSetting(setting);
  // Never the current folder: without a user data folder there is none.
  if (Globals::S().UserDataFolder.empty()) Platform::Raise(76, "The user data folder is not set");
  return Globals::S().UserDataFolder;
}

stdfs::path KindFolder(const std::string& extension) {
  return Fs::Resolve(UserDataFolder(), KindOf(extension).folder);
}

// Takes the texts in pairs, name then file name. The entries are returned only after the last pair
// is read, so an error part way gives the caller no partial list.
std::vector<DBIndexEntry> ReadIndex(const stdfs::path& indexPath) {
  DbText::Reader file(Fs::ReadAll(indexPath));
  std::vector<DBIndexEntry> entries;
  while (!file.AtEnd()) {
    DBIndexEntry e;
    e.Name = file.Text();
    e.FileName = file.Text();
    entries.push_back(std::move(e));
  }
  return entries;
}

// The whole text is built in memory first and handed over in a single write, so an error while
// building it leaves the index on disk as it was.
void WriteIndex(const stdfs::path& indexPath, const std::vector<DBIndexEntry>& entries) {
  DbText::Writer file;
  for (const DBIndexEntry& e : entries) {
    file.Text(e.Name);
    file.Text(e.FileName);
    file.EndLine();
  }
  WriteFile(indexPath, file.Bytes());
}

// Adding one line rewrites the file. An index that cannot be read therefore stops the addition
// before anything is written.
void AppendIndexEntry(const stdfs::path& indexPath, const DBIndexEntry& entry) {
  std::vector<DBIndexEntry> entries = ReadIndex(indexPath);
  entries.push_back(entry);
  WriteIndex(indexPath, entries);
}

// The ".." test looks anywhere in the name, so "a..b" is refused as well as "..". A NUL is refused
// because system calls would end the name there.
bool IsBareFileName(std::string_view name) {
  // "." names the folder itself.
  return !name.empty() && name != "." && name.find_first_of("/\\") == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

stdfs::path DataFilePath(const stdfs::path& indexPath, const std::string& fileName) {
  if (!IsBareFileName(fileName)) Platform::Raise(52, "Bad file name: \"" + fileName + "\"");
  // The index is Windows-1252 text; the file system's names are its own.
  // A file found by the index's very bytes (a name copied over as it was)
  // is still taken.
  const stdfs::path named = Fs::Resolve(indexPath.parent_path(), Fs::PathFromCp1252(fileName).native());
  // The error_code forms of exists report a failed lookup as not found instead of throwing.
  std::error_code ec;
  if (!stdfs::exists(named, ec)) {
    const stdfs::path raw = Fs::Resolve(indexPath.parent_path(), fileName);
    if (stdfs::exists(raw, ec)) return raw;
  }
  // Returned even when no such file exists, since WriteDatabase uses this path to create a new
  // one.
  return named;
}

// The comparison is exact, so "Home" and "home" count as two databases. The index is read anew at
// each call.
bool IsDBNameUnused(const stdfs::path& indexPath, const std::string& name) {
  for (const DBIndexEntry& e : ReadIndex(indexPath))
    if (e.Name == name) return false;
  return true;
}

// Finds the lowest gap by counting. With the index and two data files the count is 3, so numbers 1
// to 3 are tried; two files can fill at most two of them and one must be free. Files 00001 and
// 00003 give 00002, and files 00001 and 00002 give 00003.
std::string GetNextDBFileName(const stdfs::path& indexPath) {
  const std::string indexName = Fs::PathToCp1252(indexPath.filename()).value_or("qlx00000.way");
  const size_t zeros = indexName.find("00000");
  if (zeros == std::string::npos) Platform::Raise(52, "Bad index file name: \"" + indexName + "\"");
  // Swaps the five zeros of the index's own name for other text: "00003" turns qlx00000.way into
  // qlx00003.way, and five question marks make the pattern for the listing.
  auto numbered = [&](const std::string& digits) {
    std::string name = indexName;
    return name.replace(zeros, 5, digits);
  };
  const stdfs::path folder = indexPath.parent_path();
  // The index counts, the import's landing name does not.
  long count = 0;
  for (const std::string& name : Fs::List(folder, numbered("?????")))
    if (Lower(name) != Lower(numbered("99999"))) ++count;
  for (long n = 1; n <= count; ++n) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%05ld", n);
    const std::string name = numbered(digits);
    if (!Fs::Find(folder, name)) return name;
  }
  // Only when the folder changed while it was counted.
  Platform::Raise(75, "No free data file name in " + folder.string());
}

// Sets the chosen entry only when a row was picked; on an error or a closed list the caller's
// value stays as it was and the result is false.
bool SelectDB(const stdfs::path& indexPath, DBIndexEntry& chosen) {
  bool selected = false;
  Platform::ErrorTail("SelectDB", [&] {
    const Kind& kind = KindOf(indexPath.string());
    const std::vector<DBIndexEntry> entries = ReadIndex(indexPath);
    ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
    const int index = ShowList(kind.selectCaption, kind.selectHelp, "Select", Names(entries), true);
    if (index < 0) return;
    chosen = entries[static_cast<size_t>(index)];
    selected = true;
  });
  return selected;
}

// The name is set as the very last step, so an empty result covers a closed list, a declined
// confirmation and an error alike.
std::string DeleteDB(const stdfs::path& indexPath) {
  std::string deleted;
  Platform::ErrorTail("DeleteDB", [&] {
    const Kind& kind = KindOf(indexPath.string());
    std::vector<DBIndexEntry> entries = ReadIndex(indexPath);
    ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
    const int index = ShowList(kind.deleteCaption, kind.deleteHelp, "Delete", Names(entries), false);
    if (index < 0) return;
    // A copy, because the entry is erased from the vector before its name is returned.
    const DBIndexEntry chosen = entries[static_cast<size_t>(index)];
    // A line naming anything but a file in this folder deletes nothing.
    const stdfs::path data = DataFilePath(indexPath, chosen.FileName);
    if (GenFuncs::ConfirmDeletion(0) != Mb::OK) return;
    entries.erase(entries.begin() + index);
    // The index goes first: should the removal then fail, a data file is left without a line,
    // rather than a line that points at no file.
    WriteIndex(indexPath, entries);
    std::error_code ec;
    // For a missing file, remove returns false with no error set, and that passes as done. Only a
    // real failure, such as a denied access, is raised.
    if (!stdfs::remove(data, ec) && ec && ec != std::errc::no_such_file_or_directory)
      Platform::Raise(Fs::ErrorNumberFromErrno(ec.value()), "Cannot delete " + data.string() + ": " + ec.message());
    deleted = chosen.Name;
  });
  return deleted;
}

bool ImportDBFromDisk(const std::string& extension) {
  bool copied = false;
  Platform::ErrorTail("ImportDBFromDisk", [&] {
    const Kind& kind = KindOf(extension);
    Common::BrowseRequest request;
    request.Caption = "Browse";
    request.Prompt = kind.importPrompt;
    request.Path = S().lastImportFolder;
    request.Pattern = std::string("*.") + kind.extension;
    const std::string source = Common::ShowFrmBrowse(request);
    if (source.empty()) return;
    // Remembered before the file is read, so the next browse starts here even if this import
    // fails.
    S().lastImportFolder = Common::GetFolderOfPath(source);
    const std::string bytes = Fs::ReadAll(source);
    // Written whole over any leftover of an earlier import.
    WriteFile(Fs::Resolve(KindFolder(extension), std::string("qlx99999.") + kind.extension), bytes);
    copied = true;
  });
  return copied;
}

// Checks the target, asks before overwriting, then copies. The remembered folder changes as soon
// as one is chosen, whether or not the copy goes through.
void ExportDBtoDisk(const std::string& dataFileName) {
  const Kind& kind = KindOf(dataFileName);
  Common::BrowseRequest request;
  request.Caption = "Browse";
  request.Prompt = "Select path for export.";
  request.Path = S().lastExportFolder;
  request.FoldersOnly = true;
  const std::string folder = Common::ShowFrmBrowse(request);
  if (folder.empty()) return;
  S().lastExportFolder = folder;

  // A refusal is not an error: it leaves the step normally and is carried out in this flag, so
  // that no Retry question appears for it.
  bool refused = false;
  stdfs::path source, target;
  if (!ExportStep([&] {
        if (Fs::Find(folder, std::string("qlx00000.") + kind.extension)) {
          refused = true;
          return;
        }
        // DataFilePath uses only the folder of the index path it is given, so the index name here
        // serves to form that path and the index is not read.
        source = DataFilePath(KindFolder(kind.extension) / (std::string("qlx00000.") + kind.extension), dataFileName);
        target = Fs::Resolve(stdfs::path(folder), dataFileName);
      }))
    return;
  if (refused) {
    Platform::GetPrompter().MsgBox("Cannot export to a directory that contains an index file", Mb::Exclamation,
                                   Title());
    return;
  }
  std::error_code ec;
  if (stdfs::exists(target, ec)) {
    const int answer = Platform::GetPrompter().MsgBox(
        target.string() + " already exists!\r\nDo you wish to overwrite it?", Mb::YesNo | Mb::Question, Title());
    if (answer != Mb::Yes) return;
  }
  {
    MainWindowServices::SetStatusPanel(1, "Exporting files");
    ChartFields::BusyPointer busy;
    // The copy takes the mode of the file it replaces: a read-only copy
    // stays read-only.
    const bool copied = ExportStep([&] { WriteFile(target, Fs::ReadAll(source)); });
    MainWindowServices::SetStatusPanel(1, "");
    if (!copied) return;
  }
  Platform::GetPrompter().MsgBox("Database Exported", Mb::OKOnly, Title());
  MainWindowServices::SetStatusPanel(1, "");
}

std::string WriteDatabase(const stdfs::path& indexPath, const std::string& dbName, const std::string& fileName,
                          std::string_view bytes, std::string& attempted) {
  // Set before anything can fail, so the caller can name the file in its message. It stays empty
  // if no free name can be found.
  attempted = fileName;
  if (!fileName.empty()) {
    WriteFile(DataFilePath(indexPath, fileName), bytes);
    return fileName;
  }
  attempted = GetNextDBFileName(indexPath);
  const stdfs::path file = DataFilePath(indexPath, attempted);
  WriteFile(file, bytes);
  try {
    AppendIndexEntry(indexPath, {dbName, attempted});
  } catch (...) {
    std::error_code ec;
    // Uses the error_code form so that a failed clean-up cannot replace the error that is about to
    // be rethrown.
    stdfs::remove(file, ec);
    throw;
  }
  return attempted;
}

bool SettleImportName(const stdfs::path& indexPath, const std::string& kind, const char* procedure, std::string& name,
                      std::string& file, const std::function<std::string(const std::string& proposal)>& askOther) {
  // An empty file name on a true result means a new database, which WriteDatabase then gives a
  // free number.
  file.clear();
  for (;;) {
    if (IsDBNameUnused(indexPath, name)) return true;
    const int answer = Platform::GetPrompter().MsgBox(
        "A " + kind + " Database called \"" + name + "\" already exists.\n\n" + "Do you wish to replace the existing " +
            kind + " Database?",
        Mb::YesNoCancel, kind + " Database Import");
    if (answer == Mb::Cancel) return false;
    if (answer == Mb::Yes) {
      // The first line with the name wins if the index lists it more than once.
      for (const DBIndexEntry& line : ReadIndex(indexPath))
        if (line.Name == name) {
          if (!IsBareFileName(line.FileName)) {
            ErrorReport::ReportError(procedure, Platform::VbError(52, "Bad file name: \"" + line.FileName + "\""));
            return false;
          }
          file = line.FileName;
          break;
        }
      return true;
    }
    // An empty answer leaves the name unchanged, so the next turn finds it listed and puts the
    // same question again. A new name is checked against the index in the same way.
    const std::string other = askOther(name);
    if (!other.empty()) name = other;
  }
}

// For example, a typed name of two blanks, My "Home" and one blank becomes My 'Home'. Only blanks
// are trimmed, not tabs, and a name of blanks alone becomes empty.
std::string CleanDBName(const std::string& typed) {
  std::string name = typed;
  std::replace(name.begin(), name.end(), '"', '\'');
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool ReadLandedImport(const stdfs::path& folder, const std::string& extension, const char* procedure,
                      const std::function<bool(const std::string& bytes, Platform::VbError& error)>& read) {
  const stdfs::path landed = Fs::Resolve(folder, "qlx99999." + extension);
  // Set up before the read, so the landed copy also goes when the read throws.
  Platform::ScopeGuard removeLanded([&] {
    std::error_code ec;
    stdfs::remove(landed, ec);
  });
  // Filled in one of two ways: by the reader itself when it returns false, or by the handler when
  // the reader or ReadAll raises.
  Platform::VbError error;
  bool whole = false;
  const bool done = Platform::CatchVbError([&] { whole = read(Fs::ReadAll(landed), error); },
                                           [&](const Platform::VbError& e) { error = e; });
  if (done && whole) return true;
  ErrorReport::ReportError(procedure, error);
  return false;
}

bool NameImport(const stdfs::path& indexPath, const std::string& kind, const char* procedure,
                const std::string& importedName, std::string& name, std::string& file) {
  const std::string title = kind + " Database Import";
  const auto ask = [&title](const std::string& prompt, const std::string& proposal) {
    ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
    return CleanDBName(Platform::GetPrompter().InputBox(prompt, title, proposal));
  };
  name = CleanDBName(importedName);
  // The question is put only when the import brings no usable name. An empty answer here gives up
  // the import, unlike in the later question for an alternative name.
  if (name.empty() && (name = ask("Enter a name for the imported " + kind + " Database", "")).empty()) return false;
  return SettleImportName(indexPath, kind, procedure, name, file, [&](const std::string& proposal) {
    return ask("Enter an alternative " + kind + " Database name", proposal);
  });
}

// The second button, No, is the default, so a hasty Enter does not overwrite the file.
bool MayOverwriteUnreadFile(const std::string& kind, const std::string& items, const std::string& dbName,
                            const stdfs::path& dataFile) {
  const std::string fileName = Fs::PathToCp1252(dataFile.filename()).value_or("");
  const int answer = Platform::GetPrompter().MsgBox(
      "The " + kind + " Database \"" + dbName + "\" could not be read whole when it was opened.\r\n" +
          "Saving it replaces its file with the " + items + " that were read; the original is kept as " + fileName +
          ".bak.\r\n\r\nDo you wish to save it?",
      Mb::YesNo | Mb::Exclamation | Mb::DefaultButton2, Title());
  if (answer != Mb::Yes) return false;
  std::error_code ec;
  if (stdfs::exists(dataFile, ec)) {
    stdfs::path backup = dataFile;
    backup += ".bak";
    // Done before true is returned, so an error while making the copy leaves this function by
    // exception and the caller does not go on to save.
    WriteFile(backup, Fs::ReadAll(dataFile));
  }
  return true;
}

std::optional<std::string> SelectGDDFile() {
  std::vector<std::string> names;
  for (const std::string& file : Fs::List(Fs::Resolve(UserDataFolder(), "AutoCAD"), "*.GDD"))
    names.push_back(file.substr(0, file.size() - 4));
  names.push_back(kNoDrawing);
  Common::FrmList form;
  form.setWindowTitle(QStringLiteral("Geographical Autocad GDD File"));
  form.Fill(names);
  form.SelectionList()->setCurrentRow(-1);
  Platform::GetPrompter().ShowModal(&form, "FrmList");
  const int index = form.ListIndex();
  if (index < 0 || index >= static_cast<int>(names.size())) return std::nullopt;
  // The entry for no drawing is known by its place at the end, not by its text, so a drawing file
  // of the same name could still be chosen.
  if (index == static_cast<int>(names.size()) - 1) return std::string();
  return names[static_cast<size_t>(index)];
}

}  // namespace DBCatalogue
