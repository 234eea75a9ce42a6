// The user's database catalogues: for each kind (waypoints "way", routes
// "rte", boundaries "bdy") a folder in the user data folder with an index
// file qlx00000.<ext> of "Name","qlxNNNNN.<ext>" lines, and the operations
// the three kinds share: checking a name, the next free data file, choosing
// and deleting a database, importing and exporting a data file. The kind is
// known by the extension of the path or name given.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace DBCatalogue {

namespace stdfs = std::filesystem;

struct DBIndexEntry {
  std::string Name;      // as the user gave it; compared exactly
  std::string FileName;  // the data file's name, compared without regard to case
};

// Every file this module and the database modules rewrite goes through
// Write (Platform::Fs::AtomicWrite unless a test puts a failing writer
// there).
struct FileHooks {
  std::function<void(const stdfs::path& file, std::string_view bytes)> Write;
};
FileHooks& Files();
void WriteFile(const stdfs::path& file, std::string_view bytes);

// The remembered export and import folders empty, the file hooks cleared.
void Reset();

// The user data folder (setting 5).
stdfs::path UserDataFolder();
// The kind's folder in the user data folder ("Waypoint", "Routes",
// "Boundaries"), matched without regard to case; for "way", "rte", "bdy".
stdfs::path KindFolder(const std::string& extension);

// The index's lines in order. Errors (a missing index, a line cut short) are
// thrown.
std::vector<DBIndexEntry> ReadIndex(const stdfs::path& indexPath);
// Rewrites the index with these lines.
void WriteIndex(const stdfs::path& indexPath, const std::vector<DBIndexEntry>& entries);
void AppendIndexEntry(const stdfs::path& indexPath, const DBIndexEntry& entry);

// A name read from an index is used only as a bare file in the kind's
// folder: no separator, no "..", not empty.
bool IsBareFileName(std::string_view name);
// The data file `fileName` beside the index (matched without regard to case;
// as written when it does not exist). The index holds Windows-1252 text: the
// name is taken in the file system's form (Fs::PathFromCp1252), or as its
// very bytes where only those name a file. A name that is not bare raises 52.
stdfs::path DataFilePath(const stdfs::path& indexPath, const std::string& fileName);

bool IsDBNameUnused(const stdfs::path& indexPath, const std::string& name);
// The 12-character name of the lowest free data file (qlx00003.way).
std::string GetNextDBFileName(const stdfs::path& indexPath);
// The list of the index's databases, the first preselected; true with the
// chosen line, false when nothing was chosen (errors reported as "SelectDB").
bool SelectDB(const stdfs::path& indexPath, DBIndexEntry& chosen);
// The delete list, nothing preselected, then the confirmation; rewrites the
// index without the line and deletes its data file (one already missing
// counts as deleted). The deleted database's name, or "" (errors reported
// as "DeleteDB").
std::string DeleteDB(const stdfs::path& indexPath);
// Copies a file the user chooses in as qlx99999.<ext> of the kind's folder;
// true when copied (errors reported as "ImportDBFromDisk").
bool ImportDBFromDisk(const std::string& extension);
// Copies the kind's data file to a folder the user chooses. A failing step
// offers Retry and Cancel.
void ExportDBtoDisk(const std::string& dataFileName);

// Writes a database's bytes to its data file and returns the file's name.
// A database never saved (`fileName` empty) takes the lowest free name, and
// its index line is added only once the file is whole (a failing index
// write removes the new file again); `attempted` tells which file a failure
// was about.
std::string WriteDatabase(const stdfs::path& indexPath, const std::string& dbName, const std::string& fileName,
                          std::string_view bytes, std::string& attempted);

// Settles an imported database's name against the index: while the name is
// listed, asks (titled "<kind> Database Import") whether to replace that
// database (Yes: `file` becomes its file, a bare name only), to give another
// name (No: `askOther` with the present name; an empty answer asks again) or
// to stop (Cancel). True with `name` and `file` ("" for a new file); false
// on Cancel or an index line naming anything but a bare file (reported
// under `procedure`).
bool SettleImportName(const stdfs::path& indexPath, const std::string& kind, const char* procedure, std::string& name,
                      std::string& file, const std::function<std::string(const std::string& proposal)>& askOther);

// A database name as typed or read: blanks trimmed, a double quote made an
// apostrophe (as the files' writer writes it).
std::string CleanDBName(const std::string& typed);

// Reads the file ImportDBFromDisk landed as qlx99999.<extension> in `folder`
// whole with `read`, and removes the landed copy again on every way out.
// False, the error reported under `procedure`, when it was not read whole.
bool ReadLandedImport(const stdfs::path& folder, const std::string& extension, const char* procedure,
                      const std::function<bool(const std::string& bytes, Platform::VbError& error)>& read);

// Names an import read whole: its own name, or (an old layout carries none)
// one asked for, then settled against the index as SettleImportName does,
// asking "Enter an alternative <kind> Database name". False when no name is
// given or the import is given up.
bool NameImport(const stdfs::path& indexPath, const std::string& kind, const char* procedure,
                const std::string& importedName, std::string& name, std::string& file);

// Before a database whose file could not be read whole is saved over that
// file: asks, and on Yes keeps the original beside it as <file>.bak. False
// when the save is declined. `kind` names the database in the question
// ("Waypoint"), `items` what was read of it ("waypoints").
bool MayOverwriteUnreadFile(const std::string& kind, const std::string& items, const std::string& dbName,
                            const stdfs::path& dataFile);

// The caption of the GDD list's entry that turns the drawing off.
inline constexpr const char* kNoDrawing = "(No drawing)";
// The GDD drawings of the user data folder's AutoCAD folder, without
// ".GDD", and the entry that turns the drawing off: the chosen name ("" for
// no drawing), or nullopt when the list was closed without a choice.
std::optional<std::string> SelectGDDFile();

}  // namespace DBCatalogue
