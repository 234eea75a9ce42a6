// The engine's exports for chart updates and check values. They work on
// files only and need no open chart.
#include <filesystem>
#include <string>

#include "oravel/oravel.h"
#include "oravel/update/update_chart.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

std::filesystem::path NativePath(const char* cp1252Path) {
  return Platform::Fs::Resolve(std::filesystem::path(Platform::Text::Cp1252ToUtf8(cp1252Path)));
}

}  // namespace

extern "C" {

int16_t UpdateChart(const char* chartIndexPath, const char* updateIndexPath,
                    const uint8_t* rasterCheck, const uint8_t* indexCheck) {
  if (!chartIndexPath || !updateIndexPath || !rasterCheck || !indexCheck) return 0;
  try {
    return Oravel::MergeChartUpdate(NativePath(chartIndexPath), NativePath(updateIndexPath),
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
    return Oravel::CheckChartCrc(NativePath(chartIndexPath)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
