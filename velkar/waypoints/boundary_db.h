// The open boundary database: its slot table in memory, its .bdy file, and
// the database commands of the Boundaries menu (new, open, save, close,
// delete, export, import), with the start-up's folder and the re-projection
// of every mark when another chart is opened.
//
// The .bdy file: a quoted "Ver 2.25" line, the quoted database name, then per
// slot (free ones included) a nine-value boundary line (name, number,
// description, mark count, displayed, filled, alarm type, colour, pattern)
// and one point line per mark. Two older layouts are read, never written:
// seven-value boundary lines under a "Ver" line of 2.17 or less (or of 7
// characters or fewer), and files without any header. The layout is told by
// the first value alone, which is "Ver <number>" in a versioned file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "velkar/waypoints/point_record.h"

namespace Boundaries {

namespace stdfs = std::filesystem;

struct BoundaryRecord {
  std::string Name;
  int16_t Number = 0;  // its slot; 0 is a free slot
  std::string Description;
  int16_t PointCount = 0;
  int16_t Displayed = 0;  // -1 drawn, picked and watched; 0 hidden
  int16_t Filled = 0;     // 1 hatched with Pattern, 0 outline only
  int16_t Colour = 0;     // 0..15
  int16_t Pattern = 0;    // 0..5
  int16_t AlarmType = 0;  // 0 on entry, 1 on exit
  // Kept in memory only.
  int16_t VesselEntryAck = 0;
  int16_t VesselExitAck = 0;
  int16_t PredictorEntryAck = 0;
  int16_t PredictorExitAck = 0;
  // Mark i (1..PointCount) is Marks[i-1].
  std::vector<PointRecord> Marks;
};

struct State {
  // Slot i (1..BoundaryCount) is BoundaryTable[i-1].
  std::vector<BoundaryRecord> BoundaryTable;
  int16_t BoundaryCount = 0;
  int16_t NewBoundaryIndex = 0;
  int16_t SelectedBoundary = 0;
  int16_t SelectedMark = 0;
  std::string BoundaryDBName;  // "" when none is open
  std::string BoundaryDBFile;  // "" until its first save
  stdfs::path BoundaryFolder;
  stdfs::path BoundaryIndexPath;
  // The open database's file could not be read whole: a save asks first and
  // keeps the original beside it as <file>.bak.
  bool ReadWithErrors = false;
  // Editing on the chart: where the "Boundaries" popup was opened on an edge,
  // the mark that follows the pointer while a boundary is entered, and where
  // the mark being moved (mouse mode 13) started, for its cancel.
  PositionRecord BoundaryPopupPosition;
  PointRecord NewMarkTemplate;
  struct MovedMark {
    int16_t boundary = 0, mark = 0;
    PositionRecord position;
    float magVar = 0.0F;
    int16_t hasShiftData = 0;
  };
  MovedMark MoveStart;
};
State& S();
void Reset();

// Slot `index` (1-based) of the table.
BoundaryRecord& Slot(int16_t index);

// What the database needs of the boundary windows not built here. Empty
// hooks do nothing.
struct Hooks {
  std::function<void()> InitBoundaryLists;
  std::function<void()> FillBoundaryList;
  std::function<void()> EditBoundaryProperties;
  // After a deletion from the list window its selection moves one row up and
  // this answers the boundary in that row (0 for none).
  std::function<int16_t()> SelectListRowAbove;
};
Hooks& H();

void InitBoundaries();
void ClearBoundaryDB();
void CreateNewBoundaryDB();
bool OpenExistingBoundaryDB();
// Reads BoundaryDBFile into the table. A file that cannot be read whole keeps
// the whole boundaries read before the error, is reported as
// "OpenBoundaryDB" and marked ReadWithErrors.
void OpenBoundaryDB();
void SaveBoundaryDB();
void CloseBoundaryDB(bool skipSaving);
void DeleteBoundaryDB();
void ExportBoundaryDB();
void ImportBoundaryDB();
std::string GetBoundaryDBName();
void ProjectBoundaryMarks();

enum class BoundaryLayout { Unversioned, Old, Current };
// The layout a file's first value names.
BoundaryLayout ChooseLayout(const std::string& firstValue);

// A .bdy file's contents. Reading fills `boundaries` with the whole boundaries
// read; false (and the error) when the bytes could not be read whole.
struct BoundaryFile {
  BoundaryLayout layout = BoundaryLayout::Unversioned;
  std::string name;
  std::vector<BoundaryRecord> boundaries;
};
bool ReadBoundaryFile(const std::string& bytes, BoundaryFile& file, Platform::VbError& error);
std::string WriteBoundaryFile(const std::string& name, const std::vector<BoundaryRecord>& boundaries);

// Fills the start-up's, the shut-down's and the Boundaries menu's hooks.
void Install();

}  // namespace Boundaries
