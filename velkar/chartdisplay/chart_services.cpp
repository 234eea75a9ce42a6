/*
 * Passes calls from the chart display on to functions that other subsystems install. Each
 * namespace keeps one table of hooks, shared by the whole program, and each wrapper tests its
 * entry first because calling an empty std::function throws. Without a hook a wrapper does nothing
 * or gives a neutral answer, except that the feature switches and the two position calls fall back
 * to the chart display's own code.
 */
#include "velkar/chartdisplay/chart_services.h"

#include "platform/vbnum.h"

#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"

namespace MainWindowServices {

// The table is built on the first call, so it is ready even for code that runs during static
// initialisation. The reference is to the table itself: assigning through it installs a hook.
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
  // Both outputs are set first, so the caller gets defined values without a hook.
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

void FeatureSwitches(bool& arpa, bool& ais, bool& tracking, bool& dde) {
  if (H().FeatureSwitches) {
    // Cleared first, so a switch the hook leaves alone reads as off and not as the caller's old
    // value.
    arpa = ais = tracking = dde = false;
    H().FeatureSwitches(arpa, ais, tracking, dde);
    return;
  }
  // Without a hook of its own, the switches the chart view draws by.
  const ChartViewServices::FeatureSwitches on = ChartViewServices::GetFeatureSwitches();
  arpa = on.arpa, ais = on.ais, tracking = on.tracking, dde = on.dde;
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
  // The empty record has no per-plan entries, so check the size of inside and pixels before
  // indexing them by plan.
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
  // Without a hook the record is left untouched and 0 means not found.
  return H().FindChartInSet ? H().FindChartInSet(number, record, filter) : 0;
}

std::string SmallestScaleChart(const std::vector<std::string>& numbers) {
  // Serves both as the starting limit and as the scale of an entry without a colon, so such a
  // chart can still be chosen when no real scale is found.
  constexpr double kNoScale = 999999999;
  double smallest = kNoScale;
  std::string chosen;
  for (const std::string& number : numbers) {
    // A fresh record for each number keeps an earlier chart's scale text from carrying over.
    ChartListRecord record;
    if (FindChartInSet(number, record, 1) != -1) continue;
    const std::size_t colon = record.scaleText.find(':');
    const double scale =
        colon == std::string::npos ? kNoScale : Vb::RoundEven(Vb::Val(record.scaleText.substr(colon + 1)));
    // With "1:50000", "1:25000" and "SoP" in turn, smallest goes to 50000, then 25000, and the
    // last, at 999999999, is passed over.
    if (scale <= smallest) {
      smallest = scale;
      chosen = number;
    }
  }
  return chosen;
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

void ShowCDChartData() {
  if (H().ShowCDChartData) H().ShowCDChartData();
}

}  // namespace ChartLibraryServices

namespace PositionServices {

Hooks& H() {
  static Hooks hooks;
  return hooks;
}

void Reset() { H() = Hooks{}; }

void PlaceWGS84Position(PositionRecord& record) {
  // A hook replaces the built-in placing entirely; the two do not both run.
  if (H().PlaceWGS84Position) {
    H().PlaceWGS84Position(record);
  } else {
    ChartDisplay::PlaceWGS84Position(record);
  }
}

void ShowHiResAtPosition(const PositionRecord& record) {
  if (H().ShowHiResAtPosition) {
    H().ShowHiResAtPosition(record);
  } else {
    Chart::ShowHiResAtPosition(record);
  }
}

}  // namespace PositionServices
