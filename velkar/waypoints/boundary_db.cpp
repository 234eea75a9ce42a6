/*
 * Holds the one open boundary database in a shared State and moves it between memory and text
 * files listed in an index. InitBoundaries has to run first, as it sets the folder and index path
 * the rest relies on. Opening picks an index line, parses the file into a BoundaryFile and hands
 * its boundaries to TakeTable, which completes them for display; saving writes the table back as
 * one text. ReadWithErrors links the two: a file read only in part makes the next save ask before
 * overwriting it.
 */
#include "velkar/waypoints/boundary_db.h"

#include <algorithm>
#include <unordered_set>

#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/main_layout.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/waypoints/db_catalogue.h"
#include "velkar/waypoints/waypoint_db.h"

namespace Boundaries {

namespace {

namespace Fs = Platform::Fs;
namespace Mb = Platform::Mb;
using DBCatalogue::DBIndexEntry;

constexpr int16_t kBoundaryKind = 2;
// Slot numbers are int16_t, so 32767 is the highest a boundary can have.
constexpr size_t kMaxSlots = 32767;

Hooks& HooksStore() {
  static Hooks h;
  return h;
}

void Redraw() { ChartDisplay::RedrawChartView(); }

// The order of these reads is the file format and must match the writes in WriteBoundaryFile value
// for value.
void ReadBoundaryLine(DbText::Reader& file, BoundaryRecord& b, bool nineValues) {
  b.Name = file.Text();
  b.Number = file.Int16();
  b.Description = file.Text();
  b.PointCount = file.Int16();
  if (b.PointCount < 0) Platform::Raise(9, "Negative mark count in boundary \"" + b.Name + "\"");
  // Anything but 0 is shown: a hidden boundary is 0, a shown one -1.
  b.Displayed = file.Int16() != 0 ? -1 : 0;
  b.Filled = file.Int16();
  b.AlarmType = file.Int16();
  if (nineValues) {
    b.Colour = file.Int16();
    b.Pattern = file.Int16();
  } else {
    // Layouts without these two values get colour 0 and pattern 2, the same as a boundary newly
    // made on the chart.
    b.Colour = 0;
    b.Pattern = 2;
  }
}

// Takes the boundaries read from a file as the open database's.
void TakeTable(std::vector<BoundaryRecord> boundaries) {
  State& s = S();
  for (BoundaryRecord& b : boundaries)
    for (PointRecord& m : b.Marks) MagVar::GetMagVar(m.Position.wgs84, m.MagVar);
  s.BoundaryTable = std::move(boundaries);
  // The cast cannot overflow, because ReadBoundaryFile stops at kMaxSlots boundaries.
  s.BoundaryCount = static_cast<int16_t>(s.BoundaryTable.size());
  // Works on the table in State, so it must follow the move above.
  ProjectBoundaryMarks();
}

// A line of the index as the open database; a line naming anything but a
// file of the boundary folder is refused and nothing is read.
bool UsableLine(const DBIndexEntry& line, const char* procedure) {
  if (DBCatalogue::IsBareFileName(line.FileName)) return true;
  ErrorReport::ReportError(procedure, Platform::VbError(52, "Bad file name: \"" + line.FileName + "\""));
  return false;
}

bool MayOverwrite() {
  State& s = S();
  // There is something to lose only if the last read failed and the database already has a file;
  // otherwise no question is asked.
  if (!s.ReadWithErrors || s.BoundaryDBFile.empty()) return true;
  return DBCatalogue::MayOverwriteUnreadFile("Boundary", "boundaries", s.BoundaryDBName,
                                             DBCatalogue::DataFilePath(s.BoundaryIndexPath, s.BoundaryDBFile));
}

}  // namespace

State& S() {
  static State s;
  return s;
}

void Reset() {
  S() = State();
  HooksStore() = Hooks();
}

Hooks& H() { return HooksStore(); }

// Slots count from 1. An index outside the table, 0 included, makes at() throw.
BoundaryRecord& Slot(int16_t index) { return S().BoundaryTable.at(static_cast<size_t>(index - 1)); }

BoundaryLayout ChooseLayout(const std::string& firstValue) {
  if (!Waypoints::IsVersionLine(firstValue)) return BoundaryLayout::Unversioned;
  const double version = Vb::Val(firstValue.substr(4));
  // For a version line, "Ver 2.18" gives Current and "Ver 2.17" gives Old. Length counts too: "Ver
  // 3.0" has just 7 characters and is Old despite its higher number.
  if (version <= 2.17 || firstValue.size() <= 7) return BoundaryLayout::Old;
  return BoundaryLayout::Current;
}

// Returns false with `error` set when reading fails partway; `out` then still holds the complete
// boundaries read before that point, and OpenBoundaryDB keeps them.
bool ReadBoundaryFile(const std::string& bytes, BoundaryFile& out, Platform::VbError& error) {
  out = BoundaryFile();
  DbText::Reader file(bytes);
  if (file.AtEnd()) return true;  // an unversioned file without boundaries
  return Platform::CatchVbError(
      [&] {
        // A second reader looks at the first value so that `file` stays at the start. Without a
        // version line that value is already the first boundary's name and must be read again.
        out.layout = ChooseLayout(DbText::Reader(bytes).Text());
        if (out.layout != BoundaryLayout::Unversioned) {
          file.Text();
          out.name = file.Text();
        }
        while (!file.AtEnd()) {
          // A boundary cut short is not kept.
          BoundaryRecord b;
          ReadBoundaryLine(file, b, out.layout == BoundaryLayout::Current);
          // Marks are grown line by line, never sized from the count read.
          for (int i = 1; i <= b.PointCount; ++i) {
            PointRecord m;
            ReadPointRecord(file, m);
            b.Marks.push_back(std::move(m));
          }
          // One more than the table holds is an error and is not kept.
          if (out.boundaries.size() >= kMaxSlots) Platform::Raise(6, "More than 32767 boundaries");
          out.boundaries.push_back(std::move(b));
        }
      },
      [&](const Platform::VbError& e) { error = e; });
}

std::string WriteBoundaryFile(const std::string& name, const std::vector<BoundaryRecord>& boundaries) {
  DbText::Writer w;
  w.Text("Ver " + QuorvelMain::GetVersionString());
  w.EndLine();
  w.Text(name);
  w.EndLine();
  for (const BoundaryRecord& b : boundaries) {
    // Free slots are written too, as blank lines with their colour and pattern, so that later
    // boundaries keep their slot numbers when the file is read back.
    const bool used = b.Number > 0;
    // The count written is the marks there are, so the file reads back.
    const size_t n = used ? std::min(static_cast<size_t>(std::max<int16_t>(b.PointCount, 0)), b.Marks.size()) : 0;
    w.Text(used ? b.Name : "");
    w.Integer(used ? b.Number : 0);
    w.Text(used ? b.Description : "");
    w.Integer(static_cast<long>(n));
    w.Integer(used ? b.Displayed : 0);
    w.Integer(used ? b.Filled : 0);
    w.Integer(used ? b.AlarmType : 0);
    w.Integer(b.Colour);
    w.Integer(b.Pattern);
    w.EndLine();
    for (size_t i = 0; i < n; ++i) WritePointRecord(w, b.Marks[i]);
  }
  return w.Bytes();
}

void InitBoundaries() {
  State& s = S();
  ClearBoundaryDB();
  if (H().InitBoundaryLists) H().InitBoundaryLists();
  const stdfs::path folder = Fs::Resolve(DBCatalogue::UserDataFolder(), "Boundaries");
  std::error_code ec;
  if (!stdfs::is_directory(folder, ec)) {
    stdfs::create_directories(folder, ec);
    // The calls above report through `ec` and do not throw, so a failure is turned into the
    // program's own error here.
    if (ec) Platform::Raise(Fs::ErrorNumberFromErrno(ec.value()), "Cannot make " + folder.string() + ": " + ec.message());
  }
  s.BoundaryFolder = folder;
  s.BoundaryIndexPath = Fs::Resolve(folder, "qlx00000.bdy");
  // An empty index is created at first use, so later reads find a file.
  if (!stdfs::exists(s.BoundaryIndexPath, ec)) DBCatalogue::WriteFile(s.BoundaryIndexPath, "");
}

// Clears memory only and saves nothing, so callers save first where changes matter. The folder and
// index path stay set for the next database.
void ClearBoundaryDB() {
  State& s = S();
  s.BoundaryDBName.clear();
  s.BoundaryDBFile.clear();
  s.BoundaryTable.clear();
  s.BoundaryCount = 0;
  s.SelectedBoundary = 0;
  s.SelectedMark = 0;
  s.NewBoundaryIndex = 0;
  s.ReadWithErrors = false;
  s.MoveStart = State::MovedMark{};
}

void CreateNewBoundaryDB() {
  State& s = S();
  for (;;) {
    // Saved on each pass, before any name is asked for, because a good answer closes the open
    // database without saving.
    SaveBoundaryDB();
    ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
    // The index read once for the proposal, however many names it holds.
    std::unordered_set<std::string> used;
    for (const DBIndexEntry& e : DBCatalogue::ReadIndex(s.BoundaryIndexPath)) used.insert(e.Name);
    std::string proposal;
    // Takes the first unused number: with BDB1 and BDB2 in the index it proposes BDB3.
    for (int n = 1;; ++n) {
      proposal = "BDB" + std::to_string(n);
      if (!used.contains(proposal)) break;
    }
    const std::string answer = DBCatalogue::CleanDBName(
        Platform::GetPrompter().InputBox("Enter name of new database file.", "New Boundaries Database", proposal));
    // Giving no name leaves the current database open.
    if (answer.empty()) return;
    if (DBCatalogue::IsDBNameUnused(s.BoundaryIndexPath, answer)) {
      CloseBoundaryDB(true);  // saved (or its save declined) above
      // BoundaryDBFile stays empty after the close, so the new database has no file until it is
      // first saved.
      s.BoundaryDBName = answer;
      ChartDisplay::SetDBMenuCaptions(kBoundaryKind, answer);
      return;
    }
    Platform::GetPrompter().MsgBox("The name entered already exists.", Mb::Exclamation, Globals::S().ProgramTitle);
  }
}

bool OpenExistingBoundaryDB() {
  State& s = S();
  SaveBoundaryDB();
  DBIndexEntry line;
  if (!DBCatalogue::SelectDB(s.BoundaryIndexPath, line)) return false;
  if (!UsableLine(line, "OpenBoundaryDB")) return false;
  // Cleared only after both checks, so a cancelled choice or a refused line leaves the open
  // database in place.
  ClearBoundaryDB();
  s.BoundaryDBName = line.Name;
  s.BoundaryDBFile = line.FileName;
  OpenBoundaryDB();
  // Set after the read, which may have replaced the index name with the file's own.
  ChartDisplay::SetDBMenuCaptions(kBoundaryKind, s.BoundaryDBName);
  Redraw();
  return true;
}

void OpenBoundaryDB() {
  State& s = S();
  s.BoundaryTable.clear();
  s.BoundaryCount = 0;
  s.ReadWithErrors = false;
  BoundaryFile file;
  Platform::VbError error;
  bool whole = false;
  // Parsing errors come back through ReadBoundaryFile's result; this catch is for a path or file
  // that fails before parsing. Either way `whole` stays false.
  Platform::CatchVbError(
      [&] {
        const stdfs::path path = DBCatalogue::DataFilePath(s.BoundaryIndexPath, s.BoundaryDBFile);
        whole = ReadBoundaryFile(Fs::ReadAll(path), file, error);
      },
      [&](const Platform::VbError& e) { error = e; });
  // A versioned file's own name line replaces the name from the index.
  if (file.layout != BoundaryLayout::Unversioned && !file.name.empty()) s.BoundaryDBName = file.name;
  // Boundaries read before an error are kept and shown; the flag set below then guards the file
  // they came from.
  TakeTable(std::move(file.boundaries));
  if (!whole) {
    s.ReadWithErrors = true;
    ErrorReport::ReportError("OpenBoundaryDB", error);
  }
}

void SaveBoundaryDB() {
  State& s = S();
  if (s.BoundaryDBName.empty()) return;
  if (!MayOverwrite()) return;
  // Slots past BoundaryCount are not written, and a count larger than the table cannot run over
  // its end.
  const size_t count = std::min(s.BoundaryTable.size(), static_cast<size_t>(std::max<int16_t>(s.BoundaryCount, 0)));
  const std::string bytes = WriteBoundaryFile(
      s.BoundaryDBName,
      std::vector<BoundaryRecord>(s.BoundaryTable.begin(), s.BoundaryTable.begin() + static_cast<long>(count)));
  std::string attempted;
  // The file name returned is kept for the next save; a new database gets its first one here.
  s.BoundaryDBFile = DBCatalogue::WriteDatabase(s.BoundaryIndexPath, s.BoundaryDBName, s.BoundaryDBFile, bytes, attempted);
  s.ReadWithErrors = false;
}

void CloseBoundaryDB(bool skipSaving) {
  if (!skipSaving) SaveBoundaryDB();
  ClearBoundaryDB();
  ChartDisplay::SetDBMenuCaptions(kBoundaryKind, "");
  Redraw();
}

void DeleteBoundaryDB() {
  const std::string name = DBCatalogue::DeleteDB(S().BoundaryIndexPath);
  // Closed without saving, since a save would write the deleted database out again.
  if (!name.empty() && name == S().BoundaryDBName) CloseBoundaryDB(true);
}

void ExportBoundaryDB() {
  // The database picked for export becomes the open one and stays open afterwards.
  if (!OpenExistingBoundaryDB()) return;
  SaveBoundaryDB();
  DBCatalogue::ExportDBtoDisk(S().BoundaryDBFile);
}

void ImportBoundaryDB() {
  State& s = S();
  if (!DBCatalogue::ImportDBFromDisk("bdy")) return;
  // The whole file is read before anything changes.
  BoundaryFile imported;
  if (!DBCatalogue::ReadLandedImport(s.BoundaryFolder, "bdy", "ImportBoundaryDB", [&](const std::string& bytes, Platform::VbError& error) {
        return ReadBoundaryFile(bytes, imported, error);
      }))
    return;
  std::string name;
  std::string file;  // "" registers the import under a new file
  if (!DBCatalogue::NameImport(s.BoundaryIndexPath, "Boundary", "ImportBoundaryDB", imported.name, name, file)) return;

  // The open database is saved and closed only once the import has been read and named, so failing
  // earlier leaves it untouched.
  CloseBoundaryDB(false);
  // Name and file must be set before the save below, which does nothing while the name is empty.
  s.BoundaryDBName = name;
  s.BoundaryDBFile = file;
  TakeTable(std::move(imported.boundaries));
  // A replaced database's file is written over whole, never deleted first.
  SaveBoundaryDB();
  ChartDisplay::SetDBMenuCaptions(kBoundaryKind, s.BoundaryDBName);
  Redraw();
}

std::string GetBoundaryDBName() { return S().BoundaryDBName; }

// Without a chart the marks are left unprojected. Free slots are skipped.
void ProjectBoundaryMarks() {
  if (Chart::IsNoChart()) return;
  for (BoundaryRecord& b : S().BoundaryTable) {
    if (b.Number <= 0) continue;
    for (PointRecord& m : b.Marks) ChartDisplay::PlaceWGS84Position(m.Position);
  }
}

}  // namespace Boundaries
