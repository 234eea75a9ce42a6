// The engine's exports for chart updates and check values. They work on
// files only and need no open chart.
#include "oravel/file_set.h"
#include "oravel/oravel.h"
#include "oravel/update/update_chart.h"

using Oravel::ChartFilePath;

extern "C" {

int16_t UpdateChart(const char* chartIndexPath, const char* updateIndexPath,
                    const uint8_t* rasterCheck, const uint8_t* indexCheck) {
  if (!chartIndexPath || !updateIndexPath || !rasterCheck || !indexCheck) return 0;
  try {
    return Oravel::MergeChartUpdate(ChartFilePath(chartIndexPath), ChartFilePath(updateIndexPath),
                                    rasterCheck, indexCheck)
               ? 1
               : 0;
  } catch (...) {
    return 0;  // nothing escapes a C export
  }
}

int16_t CheckCRC(const char* chartIndexPath) {
  if (!chartIndexPath) return 0;
  try {
    return Oravel::CheckChartCrc(ChartFilePath(chartIndexPath)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
