// The drawing as a route database of the main program: each line a route
// "L<n>" of two points, each polyline a route "R<n>" of its vertices (the
// first again when closed), points in seconds of arc on WGS84; then the
// folder's route index rebuilt so the main program lists the new database.
#pragma once

#include <filesystem>
#include <string>

#include "dravlo/export_support.h"
#include "dravlo/gdd_export.h"

namespace Dravlo {

inline constexpr const char* kRouteIndexName = "qlx00000.RTE";

// The route database text of a drawing (`name` its description, in
// Windows-1252 as the main program reads route files). A figure
// with a point that could not be converted is left out whole (no route, no
// number), and `failed` (optional) counts them. Empty, with `cancelled`
// set, when `progress` cancels.
std::string RouteText(const DataBase::CDxf& dxf, const std::string& name, const DegreesOf& degrees,
                      const ExportProgress& progress = {}, size_t* failed = nullptr, bool* cancelled = nullptr);

// The index of a routes folder: one line "<description line>,\"<file>\""
// for every database whose extension is RTE in any case, the index itself
// left out, in the folder's name order. The file names are written in
// Windows-1252 like the rest; a file that can't be read, has fewer than
// two lines, or whose name can't stand in quotes or has characters
// Windows-1252 can't hold is left out.
std::string RouteIndexText(const std::filesystem::path& folder);

// Writes "<install>/routes/<name>.RTE" (found as "Routes" or in any case),
// then the index, each whole; waits first for a shift grid still loading.
// A double quote in the drawing's name becomes an apostrophe in the file
// name and the description. The description is the name in Windows-1252,
// '?' for each character it can't hold, which the message tells, as it
// tells a file name the index can't list.
ExportResult ExportRoutes(const ExportSetup& setup, const ExportProgress& progress = {});

}  // namespace Dravlo
