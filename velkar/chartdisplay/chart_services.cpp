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

void SetCaption(const std::string& text) {
  if (H().SetCaption) H().SetCaption(text);
}

void SetStatusPanel(int panel, const std::string& text) {
  if (H().SetStatusPanel) H().SetStatusPanel(panel, text);
}

void ShowChartWarning(int16_t code) {
  if (H().ShowChartWarning) H().ShowChartWarning(code);
}

void ChartPictureSize(int& width, int& height) {
  width = 0;
  height = 0;
  if (H().ChartPictureSize) H().ChartPictureSize(width, height);
}

void SetScrollValues(int horizontal, int vertical) {
  if (H().SetScrollValues) H().SetScrollValues(horizontal, vertical);
}

void ReloadChart(int32_t x, int32_t y) {
  if (H().ReloadChart) H().ReloadChart(x, y);
}

void ReprojectAllObjects() {
  if (H().ReprojectAllObjects) H().ReprojectAllObjects();
}

void EnableToolbarButtons() {
  if (H().EnableToolbarButtons) H().EnableToolbarButtons();
}

}  // namespace MainWindowServices

namespace VesselServices {

Hooks& H() {
  static Hooks hooks;
  return hooks;
}

void Reset() { H() = Hooks{}; }

bool IsVesselActive() { return H().IsVesselActive ? H().IsVesselActive() : false; }

PositionRecord GetVesselPosition() {
  return H().GetVesselPosition ? H().GetVesselPosition() : PositionRecord{};
}

}  // namespace VesselServices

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
