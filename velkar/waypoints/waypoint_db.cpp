/*
 * Holds the one open waypoint database as shared state and moves it between memory, its .way file
 * and the index of databases. Opening takes a name and a file from an index line, parses the file
 * into the slot table and has the waypoints projected on the chart; saving writes the slots back
 * and keeps the file name it was given. The menu commands that switch databases save the open one
 * before they replace it. An empty WaypointDBName means that none is open, and the chart and
 * drawing code test it too. InitWayPointData has to run first, as it sets the index path the
 * commands use.
 */
#include "velkar/waypoints/waypoint_db.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "platform/fs.h"
#include "platform/prompter.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/main_layout.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/waypoints/db_catalogue.h"

namespace Waypoints {

namespace {

namespace Fs = Platform::Fs;
namespace Mb = Platform::Mb;
using DBCatalogue::DBIndexEntry;


Hooks& HooksStore() {
  static Hooks h;
  return h;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 127 can be.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

const std::string& Title() { return Globals::S().ProgramTitle; }

// The present year's variation of each waypoint read.
void SetVariations(std::vector<PointRecord>& points) {
  for (PointRecord& p : points)
    if (p.Number != 0) MagVar::GetMagVar(p.Position.wgs84, p.MagVar);
}

void Redraw() { ChartDisplay::RedrawChartView(); }

// Takes a table read from a file as the open database's.
void TakeTable(std::vector<PointRecord> points) {
  State& s = S();
  SetVariations(points);
  s.WaypointTable = std::move(points);
  // Fits the int16_t because ReadWaypointFile keeps no more than 32767 points.
  s.WaypointCount = static_cast<int16_t>(s.WaypointTable.size());
  // Comes last, since the hook projects what the shared table holds by then.
  if (H().ProjectWaypoints) H().ProjectWaypoints();
}

// A line of the index as the open database; a line naming anything but a
// file of the waypoint folder is refused and nothing is read.
bool UsableLine(const DBIndexEntry& line, const char* procedure) {
  if (DBCatalogue::IsBareFileName(line.FileName)) return true;
  ErrorReport::ReportError(procedure, Platform::VbError(52, "Bad file name: \"" + line.FileName + "\""));
  return false;
}

void OpenLine(const DBIndexEntry& line) {
  State& s = S();
  // Name and file are set before OpenWaypointDB, which builds its path from WaypointDBFile.
  s.WaypointDBName = line.Name;
  s.WaypointDBFile = line.FileName;
  ChartDisplay::SetDBMenuCaptions(0, s.WaypointDBName);
  OpenWaypointDB();
}

// Asks before a database read with errors is written over its file; on Yes
// the original is kept as <file>.bak first. False when the save is declined.
bool MayOverwrite() {
  State& s = S();
  // There is nothing to protect when the read was whole or when no file exists yet.
  if (!s.ReadWithErrors || s.WaypointDBFile.empty()) return true;
  return DBCatalogue::MayOverwriteUnreadFile("Waypoint", "waypoints", s.WaypointDBName,
                                             DBCatalogue::DataFilePath(s.WaypointIndexPath, s.WaypointDBFile));
}

}  // namespace

State& S() {
  static State s;
  return s;
}

// Assigns over the same objects, so references obtained from S() and H() stay valid.
void Reset() {
  S() = State();
  HooksStore() = Hooks();
}

Hooks& H() { return HooksStore(); }

// Allows one point, after a digit and not at the end: "Ver 2.25" passes, while "Ver .5", "Ver 2."
// and "Ver 1.2.3" do not.
bool IsVersionLine(const std::string& firstValue) {
  if (firstValue.rfind("Ver ", 0) != 0 || firstValue.size() == 4) return false;
  bool digit = false, point = false;
  for (size_t i = 4; i < firstValue.size(); ++i) {
    const char c = firstValue[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (c == '.' && !point && digit) {
      point = true;
    } else {
      return false;
    }
  }
  return digit && firstValue.back() != '.';
}

bool ReadWaypointFile(const std::string& bytes, WaypointFile& file, Platform::VbError& error) {
  file = WaypointFile();
  DbText::Reader reader(bytes);
  if (reader.AtEnd()) return true;  // an old-layout file without waypoints
  return Platform::CatchVbError(
      [&] {
        // A second reader looks at the first value, so with the old layout the main reader still
        // stands at the start of the first point line.
        file.currentLayout = IsVersionLine(DbText::Reader(bytes).Text());
        if (file.currentLayout) {
          reader.Text();
          file.name = reader.Text();
        }
        while (!reader.AtEnd()) {
          PointRecord slot;
          ReadPointRecord(reader, slot);  // a slot cut short is not kept
          // The table holds 32767 slots: one more is an error and is not kept.
          if (file.points.size() == 32767) Platform::Raise(6, "More than 32767 waypoints");
          file.points.push_back(std::move(slot));
        }
      },
      [&](const Platform::VbError& e) { error = e; });
}

std::string WriteWaypointFile(const std::string& name, const std::vector<PointRecord>& points) {
  DbText::Writer writer;
  writer.Text("Ver " + QuorvelMain::GetVersionString());
  writer.EndLine();
  writer.Text(name);
  writer.EndLine();
  // Free slots are written too, so each waypoint has the same slot number when the file is read
  // again.
  for (const PointRecord& slot : points) WritePointRecord(writer, slot);
  return writer.Bytes();
}

void InitWayPointData() {
  State& s = S();
  ClearWaypointDB();
  if (H().CreateWaypointList) H().CreateWaypointList();
  const stdfs::path user = DBCatalogue::UserDataFolder();
  const stdfs::path folder = Fs::Resolve(user, "Waypoint");
  std::error_code ec;
  // With the error code a failed check does not throw; it counts as no folder, and creating it
  // then reports the real error.
  if (!stdfs::is_directory(folder, ec)) {
    stdfs::create_directories(folder, ec);
    if (ec) Platform::Raise(Fs::ErrorNumberFromErrno(ec.value()), "Cannot make " + folder.string() + ": " + ec.message());
  }
  s.WaypointFolder = folder;
  s.WaypointIndexPath = Fs::Resolve(folder, "qlx00000.way");
  if (!stdfs::exists(s.WaypointIndexPath, ec)) DBCatalogue::WriteFile(s.WaypointIndexPath, "");
}

// Forgets the database but keeps the folder and index paths, which the next open or save needs.
void ClearWaypointDB() {
  State& s = S();
  s.WaypointDBFile.clear();
  s.WaypointDBName.clear();
  s.WaypointTable.clear();
  s.WaypointCount = 0;
  s.SelectedWaypoint = 0;
  s.ActiveWaypointIndex = 0;
  s.ActiveWaypointFlash = 0;
  s.ReadWithErrors = false;
}

void SaveWaypointDB() {
  State& s = S();
  if (s.WaypointDBName.empty()) return;
  // A declined save leaves ReadWithErrors set, so the next save asks again.
  if (!MayOverwrite()) return;
  // Slots 1..WaypointCount, free ones included.
  const size_t count = std::min(s.WaypointTable.size(), static_cast<size_t>(std::max<int16_t>(s.WaypointCount, 0)));
  const std::string bytes = WriteWaypointFile(
      s.WaypointDBName, std::vector<PointRecord>(s.WaypointTable.begin(), s.WaypointTable.begin() + static_cast<long>(count)));
  std::string attempted;
  // A new database has an empty file name here; the returned one is kept so that the next save
  // goes to the same file.
  s.WaypointDBFile = DBCatalogue::WriteDatabase(s.WaypointIndexPath, s.WaypointDBName, s.WaypointDBFile, bytes, attempted);
  s.ReadWithErrors = false;
}

void CreateNewWaypointDB() {
  State& s = S();
  // Repeats until the name is unused or the answer is empty. The open database is replaced only
  // after a usable name, so giving up keeps it.
  for (;;) {
    SaveWaypointDB();
    ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
    // The index read once for the proposal, however many names it holds.
    std::unordered_set<std::string> used;
    for (const DBIndexEntry& e : DBCatalogue::ReadIndex(s.WaypointIndexPath)) used.insert(e.Name);
    std::string proposal;
    // Proposes the lowest free number: with WPDB1 and WPDB3 in the index it offers WPDB2.
    for (int n = 1;; ++n) {
      proposal = "WPDB" + std::to_string(n);
      if (!used.contains(proposal)) break;
    }
    const std::string answer = DBCatalogue::CleanDBName(
        Platform::GetPrompter().InputBox("Enter name of new database file.", "New Waypoint Database", proposal));
    if (answer.empty()) return;
    if (DBCatalogue::IsDBNameUnused(s.WaypointIndexPath, answer)) {
      // Saved (or its save declined) above.
      CloseWaypointDB(true);
      // The name alone makes the database open; its file name stays empty until the first save.
      s.WaypointDBName = answer;
      ChartDisplay::SetDBMenuCaptions(0, answer);
      return;
    }
    Platform::GetPrompter().MsgBox("The name entered already exists.", Mb::Exclamation, Title());
  }
}

bool OpenExistingWaypointDB() {
  State& s = S();
  SaveWaypointDB();
  DBIndexEntry line;
  if (!DBCatalogue::SelectDB(s.WaypointIndexPath, line)) return false;
  if (!UsableLine(line, "OpenWaypointDB")) return false;
  // Cleared only once a usable line is chosen, so a cancelled or refused choice keeps the present
  // database open.
  ClearWaypointDB();
  OpenLine(line);
  Redraw();
  return true;
}

void CloseWaypointDB(bool doNotSave) {
  if (!doNotSave) SaveWaypointDB();
  // ClearWaypointDB only resets the index; the hook is what ends the vessel's steering to the
  // waypoint.
  if (H().DeactivateWaypoint) H().DeactivateWaypoint(0);
  ClearWaypointDB();
  ChartDisplay::SetDBMenuCaptions(0, "");
  Redraw();
}

void DeleteWaypointDB() {
  const std::string name = DBCatalogue::DeleteDB(S().WaypointIndexPath);
  // Closed without saving, because a save would write the deleted database again.
  if (name == S().WaypointDBName) CloseWaypointDB(true);
}

// The chosen database becomes the open one and stays open after the export. The save in between
// rewrites an old-layout file in the current layout, unless it is declined.
void ExportWaypointDB() {
  if (!OpenExistingWaypointDB()) return;
  SaveWaypointDB();
  DBCatalogue::ExportDBtoDisk(S().WaypointDBFile);
}

void ImportWaypointDB() {
  State& s = S();
  if (!DBCatalogue::ImportDBFromDisk("way")) return;
  // The whole file is read before anything changes.
  WaypointFile imported;
  if (!DBCatalogue::ReadLandedImport(s.WaypointFolder, "way", "ImportWaypointDB", [&](const std::string& bytes, Platform::VbError& error) {
        return ReadWaypointFile(bytes, imported, error);
      }))
    return;
  std::string name;
  std::string file;  // "" registers the import under a new file
  if (!DBCatalogue::NameImport(s.WaypointIndexPath, "Waypoint", "ImportWaypointDB", imported.name, name, file)) return;

  // The present database is saved and closed only now that the import has been read and named, so
  // giving up earlier leaves it open.
  CloseWaypointDB(false);
  s.WaypointDBName = name;
  s.WaypointDBFile = file;
  // Must follow the close, which empties the table.
  TakeTable(std::move(imported.points));
  // A replaced database's file is written over whole, never deleted first.
  SaveWaypointDB();
  ChartDisplay::SetDBMenuCaptions(0, s.WaypointDBName);
  Redraw();
}

void OpenWaypointDB() {
  State& s = S();
  s.WaypointTable.clear();
  s.WaypointCount = 0;
  s.ReadWithErrors = false;
  WaypointFile file;
  Platform::VbError error;
  bool whole = false;
  Platform::CatchVbError(
      [&] {
        const stdfs::path path = DBCatalogue::DataFilePath(s.WaypointIndexPath, s.WaypointDBFile);
        // A bad record makes this return false, while a file that cannot be read at all raises to
        // the catch below. Either way `whole` stays false and the records parsed so far are kept.
        whole = ReadWaypointFile(Fs::ReadAll(path), file, error);
      },
      [&](const Platform::VbError& e) { error = e; });
  // The file's own name line replaces the name from the index.
  if (file.currentLayout && !file.name.empty()) s.WaypointDBName = file.name;
  TakeTable(std::move(file.points));
  if (!whole) {
    s.ReadWithErrors = true;
    ErrorReport::ReportError("OpenWaypointDB", error);
  }
}

std::string GetWaypointDBName() { return S().WaypointDBName; }

void OpenWaypointDBByName(const std::string& wanted) {
  for (const DBIndexEntry& line : DBCatalogue::ReadIndex(S().WaypointIndexPath)) {
    const std::string& f = line.FileName;
    // The first match in index order wins. The size test wants at least one character before the
    // four-character ending: "a.way" compares as "A", while a bare ".way" cannot match an empty
    // `wanted`.
    if (Upper(line.Name) == wanted || (f.size() >= 5 && Upper(f.substr(0, f.size() - 4)) == wanted)) {
      if (!UsableLine(line, "OpenWaypointDB")) return;
      // The table in memory is dropped here without a save, unlike in OpenExistingWaypointDB.
      ClearWaypointDB();
      OpenLine(line);
      return;
    }
  }
}

}  // namespace Waypoints
