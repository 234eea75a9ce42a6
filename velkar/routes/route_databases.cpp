/*
 * Carries out the database commands by moving the shared State from one route database to another,
 * with DBCatalogue handling the index and the choice of file. State holds the open database's name
 * and file beside the route table, so a command that replaces it saves and clears the old contents
 * before it stores the new name. OpenLine is the common last step for opening an index entry, and
 * CloseRouteDB the common way of emptying the table.
 */
#include "velkar/routes/route_databases.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/main_layout.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/routes/route_activation.h"
#include "velkar/routes/route_db.h"
#include "velkar/waypoints/db_catalogue.h"

namespace Routes {

namespace {

namespace Fs = Platform::Fs;
namespace Mb = Platform::Mb;
using DBCatalogue::DBIndexEntry;

constexpr int16_t kRouteMenus = 1;  // the Routes menu of SetDBMenuCaptions

// The cast to unsigned char matters: toupper is undefined for the negative values that 8-bit
// letters can have as plain char.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A line of the index is used only when its file is a bare name inside the
// Routes folder; anything else is refused before a file is touched.
bool UsableLine(const DBIndexEntry& line, const char* procedure) {
  if (DBCatalogue::IsBareFileName(line.FileName)) return true;
  ErrorReport::ReportError(procedure, Platform::VbError(52, "Bad file name: \"" + line.FileName + "\""));
  return false;
}

// Name and file go into State first, since OpenRouteDB takes no argument to tell it which database
// to open.
void OpenLine(const DBIndexEntry& line) {
  State& s = S();
  s.RouteDBName = line.Name;
  s.RouteDBFile = line.FileName;
  ChartDisplay::SetDBMenuCaptions(kRouteMenus, s.RouteDBName);
  OpenRouteDB();
}

std::string DefaultNewName() {
  // The index read once, however many names it holds.
  std::unordered_set<std::string> used;
  for (const DBIndexEntry& e : DBCatalogue::ReadIndex(S().RouteIndexPath)) used.insert(e.Name);
  // Ends at the first gap: with RDB1 and RDB3 in the index, the offer is RDB2. The comparison is
  // case-sensitive.
  for (int n = 1;; ++n) {
    const std::string name = "RDB" + std::to_string(n);
    if (!used.contains(name)) return name;
  }
}

}  // namespace

void CreateNewRouteDB() {
  State& s = S();
  for (;;) {
    SaveRouteDB();
    ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
    const std::string answer =
        DBCatalogue::CleanDBName(Platform::GetPrompter().InputBox("Enter name of new database file.", "New Routes Database",
                                                     DefaultNewName()));
    // An empty answer leaves the open database in place, already saved, with the mouse mode idle.
    if (answer.empty()) return;
    if (DBCatalogue::IsDBNameUnused(s.RouteIndexPath, answer)) {
      // Must precede the new name: closing saves the old routes and blanks the menu caption.
      CloseRouteDB(false);
      s.RouteDBName = answer;
      s.RouteDBFile.clear();
      ChartDisplay::SetDBMenuCaptions(kRouteMenus, answer);
      return;
    }
    Platform::GetPrompter().MsgBox("The name entered already exists.", Mb::Exclamation, Globals::S().ProgramTitle);
  }
}

bool OpenExistingRouteDB() {
  SaveRouteDB();
  DBIndexEntry line;
  if (!DBCatalogue::SelectDB(S().RouteIndexPath, line)) return false;
  // Checked before the route is ended and the table cleared, so a refused entry leaves both as
  // they were.
  if (!UsableLine(line, "OpenRouteDB")) return false;
  if (S().ActiveRoute != 0) DeactivateRoute(false);
  ClearRouteTable();
  OpenLine(line);
  ChartDisplay::RedrawChartView();
  return true;
}

void OpenRouteDBByName(const std::string& name) {
  for (const DBIndexEntry& line : DBCatalogue::ReadIndex(S().RouteIndexPath)) {
    const std::string& f = line.FileName;
    // "harbour.rte" gives the stem "HARBOUR"; names under five characters give none. Only the
    // index side is upper-cased, so `name` has to arrive in capitals to match.
    const std::string stem = f.size() >= 5 ? Upper(f.substr(0, f.size() - 4)) : std::string();
    if (Upper(line.Name) != name && stem != name) continue;
    if (!UsableLine(line, "OpenRouteDB")) return;
    OpenLine(line);
    return;
  }
}

void CloseRouteDB(bool withoutSaving) {
  // Has to come before ClearRouteTable, which empties the table that is to be saved.
  if (!withoutSaving) SaveRouteDB();
  DeactivateRoute(false);
  ClearRouteTable();
  if (H().SetPassagePlanState) H().SetPassagePlanState(0);
  ChartDisplay::SetDBMenuCaptions(kRouteMenus, "");
  ChartDisplay::RedrawChartView();
}

void DeleteRouteDB() {
  const std::string name = DBCatalogue::DeleteDB(S().RouteIndexPath);
  // Closed without saving, because a save here would write out the routes of the database just
  // deleted.
  if (name == S().RouteDBName) CloseRouteDB(true);
}

void ExportRouteDB() {
  if (!OpenExistingRouteDB()) return;
  SaveRouteDB();
  DBCatalogue::ExportDBtoDisk(S().RouteDBFile);
}

void ImportRouteDB() {
  State& s = S();
  if (!DBCatalogue::ImportDBFromDisk("rte")) return;
  // The whole file is read before anything changes.
  RouteFile imported;
  if (!DBCatalogue::ReadLandedImport(s.RoutesFolder, "rte", "ImportRouteDB", [&](const std::string& bytes, Platform::VbError& error) {
        return ReadRouteFile(bytes, imported, error);
      }))
    return;
  std::string name;
  std::string file;  // "" registers the import under a new file
  if (!DBCatalogue::NameImport(s.RouteIndexPath, "Route", "ImportRouteDB", imported.name, name, file)) return;

  // The old database is saved and cleared while State still names it; only then do the imported
  // name, file and routes take its place.
  CloseRouteDB(false);
  s.RouteDBName = name;
  s.RouteDBFile = file;
  TakeRouteFile(imported);
  // A replaced database's file is written over whole, never deleted first.
  SaveRouteDB();
  ChartDisplay::SetDBMenuCaptions(kRouteMenus, s.RouteDBName);
  ChartDisplay::RedrawChartView();
}

}  // namespace Routes
