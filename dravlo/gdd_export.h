// The GDD overlay of a drawing, which the main program draws over its
// charts: one line "latitude,longitude,pen" per vertex (WGS84 degrees, 12
// decimals, CR LF), a negative pen on the first vertex of each figure.
#pragma once

#include <functional>
#include <string>

#include "dravlo/export_support.h"

namespace Dravlo {

// The GDD text of a drawing. A figure with a point that could not be
// converted is left out whole, and `failed` (optional) counts them. Empty,
// with `cancelled` set, when `progress` cancels.
std::string GddText(const DataBase::CDxf& dxf, const DegreesOf& degrees, const ExportProgress& progress = {},
                    size_t* failed = nullptr, bool* cancelled = nullptr);

// Writes "<install>/AutoCAD/<drawing name>.GDD" whole, replacing an old one
// only once the new one is complete; waits first for a shift grid still
// loading.
ExportResult ExportGdd(const ExportSetup& setup, const ExportProgress& progress = {});

}  // namespace Dravlo
