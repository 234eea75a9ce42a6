// What the chart display takes from the subsystems above it. Each of those
// fills in its hooks at start-up; until then a hook does nothing (or answers
// the neutral value given below), and tests put recording fakes there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
  // The main window's caption.
  std::function<void(const std::string& text)> SetCaption;
  // A panel of the status bar InfoLine (1 prompts, 4 depth units), shown at once.
  std::function<void(int panel, const std::string& text)> SetStatusPanel;
  // The warning banners: 0 clears them all, other codes show one banner.
  std::function<void(int16_t code)> ShowChartWarning;
  // The chart picture PicMain's size in pixels.
  std::function<void(int& width, int& height)> ChartPictureSize;
  // Both scroll bars of the chart picture to a value.
  std::function<void(int horizontal, int vertical)> SetScrollValues;
  // Loads the overview raster centred on a display point and shows it.
  std::function<void(int32_t x, int32_t y)> ReloadChart;
  // Every overlay places its positions again on the new chart.
  std::function<void()> ReprojectAllObjects;
  // Enables the toolbar buttons that need a chart.
  std::function<void()> EnableToolbarButtons;
  // The sources switched on at start-up: ARPA, AIS, vessel tracking, DDE feed.
  std::function<void(bool& arpa, bool& ais, bool& tracking, bool& dde)> FeatureSwitches;
};
Hooks& H();
void Reset();

// Calls through the hooks; an empty hook does nothing.
void SetMouseMode(int16_t mode);
void RefreshMainWindow();
void CentreHiResChart(const ChartPixelPoint& centre);
void MainWindowOrigin(int& left, int& top);  // 0, 0 without a hook
void SetCaption(const std::string& text);
void SetStatusPanel(int panel, const std::string& text);
void ShowChartWarning(int16_t code);
void ChartPictureSize(int& width, int& height);  // 0, 0 without a hook
void SetScrollValues(int horizontal, int vertical);
void ReloadChart(int32_t x, int32_t y);
void ReprojectAllObjects();
void EnableToolbarButtons();
void FeatureSwitches(bool& arpa, bool& ais, bool& tracking, bool& dde);  // all off without a hook

}  // namespace MainWindowServices

// The own vessel.
namespace VesselServices {

struct Hooks {
  // True for the vessel modes 1, 2, 4 and 5.
  std::function<bool()> IsVesselActive;
  // The vessel's position as placed on the open chart's plans.
  std::function<PositionRecord()> GetVesselPosition;
};
Hooks& H();
void Reset();

bool IsVesselActive();               // false without a hook
PositionRecord GetVesselPosition();  // an empty record without a hook

}  // namespace VesselServices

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
  // The validation dialog's "CD Licence Data": the CD chart data viewer.
  std::function<void()> ShowCDChartData;
};
Hooks& H();
void Reset();

int16_t FindChartInSet(const std::string& number, ChartListRecord& record, int16_t filter);  // 0
// Of a list of chart numbers, the installed chart with the smallest scale
// value (the number after the first ":" of its entry, rounded half to even;
// 999999999 without one); of equal values the later; "" when none is installed.
std::string SmallestScaleChart(const std::vector<std::string>& numbers);
void ListTPNM();
std::string GetCorrectionState(const std::string& number);  // ""
std::string GetPubDateText();                              // "Not available"
void ShowCDChartData();

}  // namespace ChartLibraryServices

// The chart view: placing positions on the open chart's plans and showing the
// full-resolution chart at a position.
namespace PositionServices {

struct Hooks {
  // Fills the record's chart-datum pair and its per-plan flags and pixels
  // for the open chart from its WGS84 pair.
  std::function<void(PositionRecord& record)> PlaceWGS84Position;
  // Shows the full-resolution chart centred on the record in the highest
  // plan that holds it.
  std::function<void(const PositionRecord& record)> ShowHiResAtPosition;
};
Hooks& H();
void Reset();

void PlaceWGS84Position(PositionRecord& record);  // the chart view's own without a hook
void ShowHiResAtPosition(const PositionRecord& record);

}  // namespace PositionServices
