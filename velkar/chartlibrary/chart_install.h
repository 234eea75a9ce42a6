// Installing charts from chart CDs and update CDs: the Install button of the
// chart manager (by the selection option: the selected chart, the CD in the
// drive, or every listed chart CD by CD), finding and checking the CD that
// holds a chart, the two CD folders of the settings, and copying a CD's
// catalogue into the chart data folder. A CD "drive" is a folder, such as a
// mount point; settings 63 (update CD) and 64 (chart CDs) hold it with a
// trailing separator. Nothing is ever written to a CD.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "velkar/chartlibrary/staged_install.h"

namespace ChartSet {

namespace stdfs = std::filesystem;

// CD numbers: 0 the update CD ("UPDATE" in the catalogue), 1 to 11 the chart
// CDs "RC1" to "RC11".
inline constexpr int kLastChartCd = 11;
std::string CdName(int cdNumber);

// The chart manager's Install button.
void ChartSetAdd();
// Copies a chart's file set (.HDR .PAL .LOI .CHI .LOR .CHR, the plan and
// notes files from number 00 up to the first missing one, and the CD's
// readme.cdv as ReadMe.CDV) from below `sourceRoot` to below the chart data
// folder. The files are copied into a staging folder first and moved in only
// when all of them were copied: a failure leaves the installed chart as it
// was. Errors are thrown. `markInstalled` enters the chart in charts.dat as
// the last step of the install.
void CopyChartFiles(const std::string& sourceRoot, const std::string& headerPath, const std::string& number,
                    bool markInstalled = false);
// The root folder (with its trailing separator) of the CD holding the chart,
// once that CD has been found and checked; saved as setting 63 or 64. Empty
// when the chart has no catalogue record or the user gives up.
std::string GetUpdateCDPath(const std::string& number);
// The CD drive dialog; two folders, or nothing on Cancel.
void SetCDDrives();
// Replaces the chart data folder's Chart.CAT, Chart.PTR, Plan.CAT and
// quadrant indexes by the CD's. All are copied to a staging folder first, so
// a CD missing a file (reported under "CopyChartCatFiles" with the file's
// name) leaves the installed catalogue as it was; false then.
bool CopyChartCatFiles(const std::string& cdRoot);

// The CD's catalogue files added to an install based in the chart data
// folder (whose catalogue folders are made when missing); nothing installed
// changes until its Commit.
void StageChartCatFiles(const std::string& cdRoot, StagedCopy& copy);

// The existing entry of `folder` whose name matches `name` in any letter
// case, else folder/name.
stdfs::path Destination(const stdfs::path& folder, const std::string& name);

// The root folder (with its trailing separator) of an update CD of either
// kind in the update CD drive, once found; saved as setting 63. Empty when
// the user gives up.
std::string FindUpdateCd();

// A catalogue offset read as a number, when it lies in a file of `fileSize`
// bytes (0 to the size; NaN and infinities are outside); nullopt otherwise.
std::optional<int64_t> OffsetWithin(double offset, uintmax_t fileSize);

// The CD identifiers of a catalogue, read with one pass over Chart.PTR and
// one read of each record asked for: the installation looks up every listed
// chart for every CD.
class CdIndex {
 public:
  explicit CdIndex(const stdfs::path& root);
  // False when the root has no Chart.PTR.
  bool HasCatalogue() const { return m_hasCatalogue; }
  // The chart's CD identifier without blanks ("" when its record cannot be
  // read); nullopt when the catalogue has no record of it.
  std::optional<std::string> CdOf(const std::string& number);

 private:
  bool m_hasCatalogue = false;
  stdfs::path m_cat;
  std::ifstream m_in;  // Chart.CAT, opened at the first record read
  std::unordered_map<std::string, int64_t> m_offsets;
  std::unordered_map<std::string, std::string> m_cds;
};

// What "Single CD" and "All Charts" install: the listed charts (8-character
// numbers) whose catalogue CD is each of the CDs first..last, CD by CD in row
// order. A chart without a record becomes one line of the chart error list;
// `fatal` (no catalogue; its line added too) installs nothing.
struct CdInstallPlan {
  std::vector<std::pair<int, std::string>> charts;  // CD number, chart number
  bool fatal = false;
};
CdInstallPlan PlanCdInstall(CdIndex& index, const std::vector<std::string>& rows, int firstCd, int lastCd);

// Tests: called before each file of a copy is written to its staging place;
// a throw there is a write fault. nullptr removes it.
void SetCopyFault(std::function<void(const stdfs::path& destination)> fault);

// Fills the chart manager's Install command and start-up's SetCDDrives.
void InstallCdCommands();

}  // namespace ChartSet
