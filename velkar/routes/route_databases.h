// The route database commands of the Routes menu: create, open, close,
// delete, export and import, and the opening by name that a command-line
// route start asks for. The index and the data files are the catalogue's
// (velkar/waypoints/db_catalogue.h); the file format is route_db.h.
#pragma once

#include <string>

namespace Routes {

// Asks for the new database's name ("RDB" + the lowest free number offered)
// until one not in the index is given; the open database is saved and closed
// first. The new database enters the index at its first save.
void CreateNewRouteDB();
// The database chosen from the index's list, the open one saved and an
// active route ended first; false when nothing was chosen.
bool OpenExistingRouteDB();
// Opens the first database of the index whose upper-cased name, or whose
// file name without its last four characters upper-cased, is `name`.
void OpenRouteDBByName(const std::string& name);
// Ends the active route, empties the table and clears the passage plan;
// saves first unless `withoutSaving`.
void CloseRouteDB(bool withoutSaving);
// Deletes a database chosen from the list; the open one is closed unsaved.
void DeleteRouteDB();
// Opens a database chosen from the list, saves it and copies its file to a
// folder the user chooses.
void ExportRouteDB();
// Reads a file the user chooses whole and, once its name is settled (a new
// name, replacing the database of that name, or another name typed), makes
// it the open database. A file that cannot be read, or Cancel, leaves the
// open database as it was; the landed copy qlx99999.rte goes in every case.
void ImportRouteDB();


}  // namespace Routes
