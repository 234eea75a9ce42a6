#include "velkar/mainwindow/chart_print_job.h"

namespace ChartPrintJob {

void MChartPrintClick(int16_t /*index*/) {}

}  // namespace ChartPrintJob
