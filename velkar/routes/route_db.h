// The route database file (.rte) and the open database's place in the
// Routes folder: reading the four layouts, writing the current one, saving
// and opening, and the folder and index set up at start.
//
// The file is the value-by-value text form of the point files: a version
// line "Ver <version>", the database name, then per slot one route line
// (name, number, description, point count, displayed, show-leg-text,
// colour) and its point lines (the eleven point values and the type of the
// leg that starts there). Older layouts: 2.18 has no leg type in the point
// lines but one line of leg types after them; 2.17 has no colour; the old
// layout has no header lines either.
#pragma once

#include <string>
#include <vector>

#include "platform/errors.h"
#include "velkar/routes/route_table.h"
#include "velkar/foundation/db_text.h"

namespace Routes {

enum class RouteLayout { Current, V218, V217, Old };
// "2.25", "2.18", "2.17", "old".
const char* LayoutName(RouteLayout layout);
// The layout a file's first value asks for. Only "Ver " and a number is a
// version: anything else, "Verona" included, starts an old-layout file.
RouteLayout ChooseLayout(const std::string& firstValue);

// A route file's contents as read: slots 1..n of `routes` (element 0 empty).
struct RouteFile {
  RouteLayout layout = RouteLayout::Old;
  std::string version;  // the first value, "" for the old layout
  std::string name;
  std::vector<RouteRecord> routes = std::vector<RouteRecord>(1);
};

// One point line of the current layout: the eleven point values and the
// leg's type.
void WriteRoutePointRecord(DbText::Writer& file, const PointRecord& point, const PassageLegRecord& leg);
void ReadRoutePointRecord(DbText::Reader& file, PointRecord& point, PassageLegRecord& leg);

// The readers of the four layouts. Each fills `out` with the complete routes
// read; the end of the file inside a route line ends the file cleanly. Any
// other error is thrown, the route being read dropped.
void ReadRouteDB(DbText::Reader& file, RouteFile& out);
void ReadRouteDB218(DbText::Reader& file, RouteFile& out);
void ReadRouteDB217(DbText::Reader& file, RouteFile& out);
void ReadOldRouteDB(DbText::Reader& file, RouteFile& out);
// Chooses the layout by the first value and reads the whole file. False
// (with the error) when it could not be read whole; `out` then holds the
// complete routes before the error.
bool ReadRouteFile(const std::string& bytes, RouteFile& out, Platform::VbError& error);
// The current layout's bytes of a database: slots 1..count of `table`.
std::string WriteRouteFile(const std::string& name, const std::vector<RouteRecord>& table, int16_t count);

// Routes folder and index file, the folders made, the index made empty
// (errors reported as "InitRoutesData").
void InitRoutesData();
// Writes the open database; its first save takes the lowest free file name
// and registers it in the index once the file is whole. Failures are
// reported as "SaveRouteDB" and change neither the file nor the index.
void SaveRouteDB();
// The same save, its failure raised (with the file's path) to the caller,
// as the exit needs it to offer Retry or Cancel.
void SaveRouteDBOrRaise();
// Reads RouteDBFile into the table, then the passage plan is cleared and
// the points placed on the open chart. A file that cannot be read whole
// keeps the complete routes, is reported as "OpenRouteDB" and marked
// ReadWithErrors.
void OpenRouteDB();
// Takes routes read from a file as the open database's: each point's
// variation and each leg computed, the passage plan cleared, the points
// placed on the open chart. `file` is left without routes.
void TakeRouteFile(RouteFile& file);

// Fills the start-up's, the menus', the chart's and the console's hooks.
void Install();

}  // namespace Routes
