#include "velkar/chartdisplay/chart_services.h"

namespace MainWindowServices {

Hooks& H() {
  static Hooks hooks;
  return hooks;
}

void Reset() { H() = Hooks{}; }

void SetMouseMode(int16_t mode) {
  if (H().SetMouseMode) H().SetMouseMode(mode);
}

void RefreshMainWindow() {
  if (H().RefreshMainWindow) H().RefreshMainWindow();
}

void CentreHiResChart(const ChartPixelPoint& centre) {
  if (H().CentreHiResChart) H().CentreHiResChart(centre);
}

void MainWindowOrigin(int& left, int& top) {
  left = 0;
  top = 0;
  if (H().MainWindowOrigin) H().MainWindowOrigin(left, top);
}

}  // namespace MainWindowServices

namespace ChartLibraryServices {

Hooks& H() {
  static Hooks hooks;
  return hooks;
}

void Reset() { H() = Hooks{}; }

int16_t FindChartInSet(const std::string& number, ChartListRecord& record, int16_t filter) {
  return H().FindChartInSet ? H().FindChartInSet(number, record, filter) : 0;
}

void ListTPNM() {
  if (H().ListTPNM) H().ListTPNM();
}

std::string GetCorrectionState(const std::string& number) {
  return H().GetCorrectionState ? H().GetCorrectionState(number) : std::string();
}

std::string GetPubDateText() {
  return H().GetPubDateText ? H().GetPubDateText() : std::string("Not available");
}

}  // namespace ChartLibraryServices
