// What the chart display takes from the subsystems above it. Each of those
// fills in its hooks at start-up; until then a hook does nothing (or answers
// the neutral value given below), and tests put recording fakes there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "velkar/chartdisplay/chart_records.h"

// The main window and its chart interaction.
namespace MainWindowServices {

struct Hooks {
  // Makes the chart interaction current (0 none, 1 while a dialog is up).
  std::function<void(int16_t mode)> SetMouseMode;
  // Repaints the main window now.
  std::function<void()> RefreshMainWindow;
  // Loads the full-resolution raster centred on a full-resolution point.
  std::function<void(const ChartPixelPoint& centre)> CentreHiResChart;
  // The main window's top-left corner on the screen, in pixels.
  std::function<void(int& left, int& top)> MainWindowOrigin;
};
Hooks& H();
void Reset();

// Calls through the hooks; an empty hook does nothing.
void SetMouseMode(int16_t mode);
void RefreshMainWindow();
void CentreHiResChart(const ChartPixelPoint& centre);
void MainWindowOrigin(int& left, int& top);  // 0, 0 without a hook

}  // namespace MainWindowServices

// The chart library management: the installed-chart and whole-catalogue
// lists, notices to mariners and the update state of a chart.
namespace ChartLibraryServices {

struct Hooks {
  // Filter 1: installed charts (-1 found, 0 not); 4: whole catalogue (-1 found,
  // 1 declined to build the list, 0 not found); other filters 0.
  std::function<int16_t(const std::string& number, ChartListRecord& record, int16_t filter)>
      FindChartInSet;
  // Fills the notice lists of the chart information window.
  std::function<void()> ListTPNM;
  // "Chart correct to week yy/ww" and the other correction texts.
  std::function<std::string(const std::string& number)> GetCorrectionState;
  // The installed update data's publication date, or "Not available".
  std::function<std::string()> GetPubDateText;
};
Hooks& H();
void Reset();

int16_t FindChartInSet(const std::string& number, ChartListRecord& record, int16_t filter);  // 0
void ListTPNM();
std::string GetCorrectionState(const std::string& number);  // ""
std::string GetPubDateText();                              // "Not available"

}  // namespace ChartLibraryServices
