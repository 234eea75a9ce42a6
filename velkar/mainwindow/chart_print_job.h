// The Print submenu of the Chart menu: the printer set-up, the listing
// printouts, the chart printouts and "Save Chart as Bitmap".
#pragma once

#include <cstdint>

namespace ChartPrintJob {

// The click on item `index` of the Print submenu.
void MChartPrintClick(int16_t index);

}  // namespace ChartPrintJob
