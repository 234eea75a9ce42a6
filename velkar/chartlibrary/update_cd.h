// The UpdateCD module: bringing an update CD onto the system. Installing its
// update information (the catalogue, the notices to mariners and the CD's
// issue date as the publication date), updating the installed charts that no
// longer match the installed catalogue through the chart engine, and telling
// a chart's state of correction.
#pragma once

#include <QDate>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace UpdateCD {

using CheckBytes = std::array<uint8_t, 4>;

// A check value of 8 hexadecimal digits as the engine takes it: the 32-bit
// number's bytes, least significant first ("1A2B3C4D" gives 4D 3C 2B 1A).
// False for a text that is not 8 hexadecimal digits.
bool CheckValueBytes(const std::string& hex, CheckBytes& bytes);

// The chart engine's update: chart index (.CHI), update index (.UPI), the
// raster and index check bytes; non-zero when the chart was updated.
using EngineUpdate = std::function<int16_t(const std::string& chartIndex, const std::string& updateIndex,
                                           const CheckBytes& raster, const CheckBytes& index)>;
// Tests: replaces the engine's update (nullptr: the engine again).
void SetEngineUpdate(EngineUpdate update);

// The root folder of an update CD of either kind (saved as setting 63);
// empty when the user gives up.
std::string GetUpdateCDPath();

// The New Update CD command and the first start: installs the CD's catalogue
// and notices, then makes its issue date the publication date. True when
// installed; a failure on the way is reported and leaves the installed
// catalogue and publication date as they were. `rebuildChartsDat` (New
// Update CD) rebuilds charts.dat from the new catalogue as the install's
// last step.
bool InstallUpdateInfo(bool rebuildChartsDat = false);
// Copies the CD's notice files (each file replaced whole) and rebuilds the
// notice indexes. Errors are thrown.
void CopyNoticeFiles(const std::string& cdRoot);

// Applies the update CD's whole chart or update to an installed chart (an
// 8-character or trimmed number). On a refusal or an error the chart's
// folder is put back as it was; true when updated.
bool UpdateChart(const std::string& number);

// The chart manager's Update button.
void ChartSetUpdate();

// The week of the state of correction: weeks begin on Thursday, week 1 on
// the year's first Thursday; a day before it belongs to the previous year's
// last week (52 or 53).
int CorrectionWeek(const QDate& date);
// "Chart correct to week ww/yy" of the publication date, or why not.
std::string GetCorrectionState(const std::string& number);

// Fills the chart manager's Update and New Update CD commands, start-up's
// first-run installation of the update information and the chart display's
// correction state.
void Install();

}  // namespace UpdateCD
