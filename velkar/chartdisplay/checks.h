// The Checks module: before a chart is shown, its files must be complete,
// of the issue the catalogue names, and carry the catalogue's check values.
#pragma once

#include <cstdint>
#include <string>

#include "velkar/chartdisplay/chart_records.h"

namespace Checks {

// Every file of the set (HDR, LOI, LOR, CHI, CHR, PAL, then Nii and Pii for
// plans 0 .. planCount); the first missing one is named to the user.
bool CheckChartFilesPresent(const std::string& headerPath, int16_t planCount);

// 0 do not open, 1 quick check failed, 2 checks passed (a wrong file issue
// date only when the user chose to go on). Errors go to the error report
// under "DisplayChecks".
int16_t DisplayChecks(const std::string& headerPath, const ChartCatRecord& record);

// True only when the check values at the ends of the .CHI and the .CHR match
// the catalogue's. A missing file is named to the user and fails the check;
// a file too short to hold a check value throws VbError 62.
bool QuickCheckChart(const std::string& number);

// The check value of a file: its last four bytes read as a little-endian
// 32-bit number, as 8 upper-case hexadecimal digits. Throws VbError 62 for a
// file of fewer than four bytes.
std::string FileCheckValue(const std::string& path);

// The quick check of an installed chart told to the user: "Chart needs to
// be updated." or "Quick check of chart completed successfully"; nothing
// more when the chart cannot be checked (its own messages have said why).
void QuickCheckChartReport(const std::string& number);

// The engine's integrity check of the tile index and raster, with the status
// bar telling the user meanwhile.
bool CheckChartChecksums(const std::string& number);

// The header path of a chart of the chart folder ("" for a number that
// cannot name a chart).
std::string ChartHeaderFile(const std::string& number);

}  // namespace Checks
