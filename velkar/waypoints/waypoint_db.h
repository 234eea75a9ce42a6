// The open waypoint database: its slot table in memory, its .way file, and
// the database commands of the waypoint menu (new, open, save, close,
// delete, export, import) with the opening by name at start-up.
//
// The .way file: a quoted "Ver 2.25" line, the quoted database name, then one
// point line per slot, free slots included. The old layout has point lines
// only; it is told apart by its first value alone, which in the current
// layout is "Ver" and a number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "velkar/waypoints/point_record.h"

namespace Waypoints {

namespace stdfs = std::filesystem;

struct State {
  // Slots 1..WaypointCount are WaypointTable[0..WaypointCount-1]; a slot
  // whose Number is 0 is free.
  std::vector<PointRecord> WaypointTable;
  int16_t WaypointCount = 0;
  int16_t SelectedWaypoint = 0;
  int16_t NewWaypointIndex = 0;
  int16_t ActiveWaypointIndex = 0;
  int16_t ActiveWaypointFlash = 0;
  std::string WaypointDBName;  // "" when none is open
  std::string WaypointDBFile;  // "" until its first save
  stdfs::path WaypointFolder;
  stdfs::path WaypointIndexPath;
  // The open database's file could not be read whole: a save asks first and
  // keeps the original beside it as <file>.bak.
  bool ReadWithErrors = false;
  // Where the waypoint being moved (mouse mode 9) started, for its cancel.
  struct MovedWaypoint {
    int16_t index = 0;
    PositionRecord position;
    float magVar = 0.0F;
    int16_t hasShiftData = 0;
  };
  MovedWaypoint MoveStart;
};
State& S();
void Reset();

// What the database needs of the waypoint pieces above it: placing the
// waypoints on the open chart, ending the steering to an active waypoint and
// the waypoint list window. Empty hooks do nothing; tests record calls.
struct Hooks {
  std::function<void()> ProjectWaypoints;
  std::function<void(int16_t noRedraw)> DeactivateWaypoint;
  std::function<void()> CreateWaypointList;
  // The list window: refilled after an edit or a deletion; after a deletion
  // from it, its selection moves one row up and this answers the waypoint in
  // that row (0 for none or when the first row was deleted); moved beside
  // the main window after its "Zoom".
  std::function<void()> FillWaypointList;
  std::function<int16_t()> SelectListRowAbove;
  std::function<void()> MoveWaypointListWindow;
};
Hooks& H();

void InitWayPointData();
void ClearWaypointDB();
void SaveWaypointDB();
void CreateNewWaypointDB();
bool OpenExistingWaypointDB();
void CloseWaypointDB(bool doNotSave);
void DeleteWaypointDB();
void ExportWaypointDB();
void ImportWaypointDB();
// Reads WaypointDBFile into the table (the current or the old layout). A
// file that cannot be read whole keeps the whole waypoints read before the
// error, is reported as "OpenWaypointDB" and marked ReadWithErrors.
void OpenWaypointDB();
std::string GetWaypointDBName();
// Opens the database whose name, or file name without ".way", equals
// `wanted` (upper case) in upper case.
void OpenWaypointDBByName(const std::string& wanted);

// A .way file's contents. Reading fills `points` with the whole records read;
// false (and the error) when the bytes could not be read whole.
struct WaypointFile {
  bool currentLayout = false;
  std::string name;
  std::vector<PointRecord> points;
};
bool ReadWaypointFile(const std::string& bytes, WaypointFile& file, Platform::VbError& error);
std::string WriteWaypointFile(const std::string& name, const std::vector<PointRecord>& points);
// True for a first value "Ver <number>".
bool IsVersionLine(const std::string& firstValue);

// Fills the start-up's, the menus' and the chart's hooks with these commands.
void Install();

}  // namespace Waypoints
