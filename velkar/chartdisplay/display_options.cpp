/*
 * Holds the display choices in one in-memory record and moves them between the saved settings, the
 * getters and the pages of the options dialog. LoadDisplayOptions fills the record from the
 * settings; until it runs the getters answer with the defaults, since they read memory and not the
 * settings. ShowOptions runs the dialog: it fills the pages, shows the form, stores the pages
 * unless cancelled and redraws the chart. Alarms, autoscroll time and units belong to other
 * subsystems and are fetched from and handed back to them. The palette is not on the pages;
 * SetChartPalette applies and saves it at once.
 */
#include "velkar/chartdisplay/display_options.h"

#include <cmath>

#include "oravel/binding/oravel_binding.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor_panel.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "platform/errors.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/units.h"

namespace ChartDisplay {

namespace {

using Registry::ReadSetting;
using Registry::WriteSetting;
namespace Setting = Registry::Setting;

// Red sits in the low byte: Rgb(255, 0, 0) is 0x0000FF, and kDusk below comes out as 0x393F39.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kDusk = Rgb(57, 63, 57);

const char* TrueFalse(bool on) { return on ? "True" : "False"; }
int16_t IntegerSetting(Registry::SettingIndex index) { return Vb::CInt(Vb::Val(ReadSetting(index))); }

// The index of the first checked button of a group, 0 when none is.
template <std::size_t N>
int16_t FirstChecked(const std::array<bool, N>& buttons) {
  for (std::size_t i = 0; i < N; ++i)
    if (buttons[i]) return static_cast<int16_t>(i);
  return 0;
}

// The reverse of FirstChecked: index 1 of 3 gives {false, true, false}. An index outside the group
// leaves every button clear, and FirstChecked then reads that back as 0.
template <std::size_t N>
std::array<bool, N> OnlyChecked(int16_t index) {
  std::array<bool, N> buttons{};
  if (index >= 0 && static_cast<std::size_t>(index) < N) buttons[static_cast<std::size_t>(index)] = true;
  return buttons;
}

// A range text of the alarms page: "," becomes "." in the box too. A number
// gives the range in nautical miles; anything else is refused and the old
// range stays.
float AlarmRange(std::string& text, float oldRange, const char* name) {
  for (char& c : text)
    if (c == ',') c = '.';
  // Tested before Val, because Val accepts a leading number and would take "5abc" as 5.
  if (Vb::IsNumeric(text)) {
    float value = static_cast<float>(Vb::Val(text));
    // The text is in the distance unit now in force, so this must run before new units are set.
    return Units::ToNauticalUnits(Units::KindDistance, value);
  }
  Platform::GetPrompter().MsgBox(std::string("The ") + name +
                                     " alarm range must be a number. The previous range is kept.",
                                 Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                 Globals::S().ProgramTitle);
  // Returned unconverted, as the stored range is already in nautical miles.
  return oldRange;
}

}  // namespace

DisplayOptions& Options() {
  // One record for the whole program, made on the first call. Callers get a reference, so a change
  // through it shows in the getters at once.
  static DisplayOptions options;
  return options;
}
void ResetOptions() { Options() = DisplayOptions{}; }

void LoadDisplayOptions() {
  DisplayOptions& o = Options();
  // Only the exact text "False" switches these two off; a missing or odd value leaves them on.
  o.zoomRect = ReadSetting(Setting::ZoomRect) != "False";
  o.activeCoord = ReadSetting(Setting::ActiveCoord) != "False";
  o.rangeDecimals = IntegerSetting(Setting::RangeDP);
  // The four settings follow one another, so use 2 reads CoDist1 + 2. The test is the other way
  // round from the one above: only "True" selects the great circle, and anything else means rhumb
  // line.
  for (int use = 0; use < 4; ++use)
    o.greatCircle[use] = ReadSetting(static_cast<Registry::SettingIndex>(Setting::CoDist1 + use)) == "True";
  o.waypointLabel = IntegerSetting(Setting::DisplayTypeWaypoint);
  o.routeLabel = IntegerSetting(Setting::DisplayTypeRoute);
  o.boundaryLabel = IntegerSetting(Setting::DisplayTypeBoundary);
}

bool IsZoomRectShown() { return Options().zoomRect; }
bool IsActivePositionDisplay() { return Options().activeCoord; }
std::string GetRangeFormat() { return Options().rangeDecimals == 2 ? "0.00" : "0.000"; }
// The range test comes first and guards the array index.
bool UseGreatCircle(int16_t use) { return use >= 0 && use < 4 && Options().greatCircle[use]; }
int16_t GetWaypointLabelMode() { return Options().waypointLabel; }
int16_t GetRouteLabelMode() { return Options().routeLabel; }
int16_t GetBoundaryLabelMode() { return Options().boundaryLabel; }
int16_t GetPaletteIndex() { return Options().palette; }

// Both tables are indexed by palette. Palette 1 is white on dusk and palette 2 dusk on black, so
// PaletteColour(1, 1) gives 0x393F39. The 0 for an unknown palette or kind is the same value as
// black, so a caller cannot tell them apart.
uint32_t PaletteColour(int16_t palette, int16_t kind) {
  static constexpr uint32_t kText[3] = {kBlack, kWhite, kDusk};
  static constexpr uint32_t kBack[3] = {kWhite, kDusk, kBlack};
  if (palette < 0 || palette > 2) return 0;
  if (kind == 0) return kText[palette];
  if (kind == 1 || kind == 2) return kBack[palette];
  return 0;
}

uint32_t GetPaletteColour(int16_t kind) { return PaletteColour(Options().palette, kind); }

// The palette is stored first because GetPaletteColour(2) reads it back for the picture's
// background. The setting, system palette and background change even with no chart open; only the
// layout, toolbars and reload are left out then.
void SetChartPalette(int16_t palette) {
  Platform::ErrorTail("SetChartPalette", [&] {
    Options().palette = palette;
    WriteSetting(Setting::PaletteMode, Vb::Str(palette));
    Oravel::ModifySystemPalette(palette);
    MainLayoutServices::SetPictureBackColour(GetPaletteColour(2));
    if (Chart::IsNoChart()) return;
    MainLayoutServices::ArrangeMainWindow();
    MainLayoutServices::RedrawToolbars();
    // The reload is given the centre the scroll bars show, so the view stays where it was.
    int32_t x = 0, y = 0;
    ViewCentre(x, y);
    Chart::ReloadChart(x, y);
  });
}

const char* LabelModeCaption(int16_t mode) {
  static constexpr const char* kCaptions[4] = {"No Label", "Name Only", "Position Only",
                                               "Name & Position"};
  return mode >= 0 && mode < 4 ? kCaptions[mode] : "";
}

void FillOptionsPages(OptionsPages& pages) {
  const DisplayOptions& o = Options();
  // Display
  pages.showZoomRect = o.zoomRect;
  pages.activeCoordDisplay = o.activeCoord;
  // The second button stands for every value but 2, so exactly one of the pair is checked.
  pages.rangeDP = {o.rangeDecimals == 2, o.rangeDecimals != 2};
  pages.waypointLabel = o.waypointLabel;
  pages.routeLabel = o.routeLabel;
  pages.boundaryLabel = o.boundaryLabel;
  // Units
  const Units::UnitsRecord units = Units::GetUnits();
  pages.speed = OnlyChecked<3>(units.speed);
  pages.distance = OnlyChecked<3>(units.distance);
  pages.angle = OnlyChecked<3>(units.bearing);
  // Alarms
  const AlarmSettings alarms = VesselOptionServices::GetAlarmSettings();
  pages.waypointArrival = alarms.waypointAlarm;
  // The sign of the stored range carries the alarm display choice, so the box shows the size
  // alone. With nautical miles in force, -0.5 fills the text "0.500" and checks
  // waypointAlarmDisplay.
  pages.waypointRangeText =
      Units::FormatInUnits(Units::KindDistance, std::fabs(alarms.waypointRange), "0.000");
  pages.waypointAlarmDisplay = alarms.waypointRange < 0;
  pages.xte = alarms.xteAlarm;
  pages.xteRangeText = Units::FormatInUnits(Units::KindDistance, alarms.xteRange, "0.000");
  pages.predictorTriggers = alarms.predictorAlarm;
  pages.rangeUnitsLabel = Units::UnitsLabel(Units::KindDistance);
  // Sailing
  for (std::size_t use = 0; use < 4; ++use) pages.greatCircle[use] = o.greatCircle[use];
  // Start-up
  pages.autoscrollText = Vb::CStr(VesselOptionServices::GetAutoscrollTime());
  pages.gpsStartOption = IntegerSetting(Setting::AutoStartupGPS);
  pages.autoChart = ReadSetting(Setting::AutoStartupChart) != "False";
  pages.forceWGS84 = ReadSetting(Setting::ForceWGS84Datum) != "False";
}

// Range texts are converted and the alarms saved before the units change. A refused range text
// does not stop the rest from being stored. An autoscroll text that is negative or not a number is
// passed over without a message, and the old time stays.
void StoreOptionsPages(OptionsPages& pages) {
  DisplayOptions& o = Options();
  // Display
  o.zoomRect = pages.showZoomRect;
  o.activeCoord = pages.activeCoordDisplay;
  o.rangeDecimals = pages.rangeDP[0] ? 2 : 3;
  o.waypointLabel = pages.waypointLabel;
  o.routeLabel = pages.routeLabel;
  o.boundaryLabel = pages.boundaryLabel;
  WriteSetting(Setting::ZoomRect, TrueFalse(o.zoomRect));
  WriteSetting(Setting::ActiveCoord, TrueFalse(o.activeCoord));
  WriteSetting(Setting::RangeDP, pages.rangeDP[0] ? "2" : "3");
  WriteSetting(Setting::DisplayTypeWaypoint, Vb::Str(o.waypointLabel));
  WriteSetting(Setting::DisplayTypeRoute, Vb::Str(o.routeLabel));
  WriteSetting(Setting::DisplayTypeBoundary, Vb::Str(o.boundaryLabel));
  // Alarms
  const AlarmSettings old = VesselOptionServices::GetAlarmSettings();
  AlarmSettings alarms;
  alarms.waypointAlarm = pages.waypointArrival;
  alarms.xteAlarm = pages.xte;
  alarms.predictorAlarm = pages.predictorTriggers;
  // The old range goes in without its sign, so the check box alone decides the sign below.
  // Otherwise a kept -0.5 with the box checked would be negated to 0.5.
  alarms.waypointRange = AlarmRange(pages.waypointRangeText, std::fabs(old.waypointRange), "waypoint");
  if (pages.waypointAlarmDisplay) alarms.waypointRange = -alarms.waypointRange;
  alarms.xteRange = AlarmRange(pages.xteRangeText, old.xteRange, "cross track");
  VesselOptionServices::SaveAlarmSettings(alarms);
  // Sailing
  for (int use = 0; use < 4; ++use) {
    o.greatCircle[use] = pages.greatCircle[static_cast<std::size_t>(use)];
    WriteSetting(static_cast<Registry::SettingIndex>(Setting::CoDist1 + use), TrueFalse(o.greatCircle[use]));
  }
  // Start-up
  if (Vb::IsNumeric(pages.autoscrollText) && Vb::Val(pages.autoscrollText) >= 0)
    VesselOptionServices::SetAutoscrollTime(static_cast<float>(Vb::Val(pages.autoscrollText)));
  WriteSetting(Setting::AutoStartupGPS, Vb::Str(pages.gpsStartOption));
  WriteSetting(Setting::AutoStartupChart, TrueFalse(pages.autoChart));
  WriteSetting(Setting::ForceWGS84Datum, TrueFalse(pages.forceWGS84));
  // -1 is True in Visual Basic's convention. The flag is set along with the setting, so the
  // running program does not depend on the setting being read again.
  Globals::S().ForceWGS84Display = pages.forceWGS84 ? -1 : 0;
  // Units
  Units::UnitsRecord units;
  units.speed = FirstChecked(pages.speed);
  units.distance = FirstChecked(pages.distance);
  units.bearing = FirstChecked(pages.angle);
  VesselOptionServices::SetVesselAngleUnit(units.bearing);
  // Set last, because AlarmRange converts with the units in force, which are those the texts were
  // filled in. Had a distance unit half as long been set first, an untouched range would be stored
  // at half its size.
  Units::SetUnits(units);
}

void ShowOptions() {
  Platform::ErrorTail("ShowOptions", [] {
    MainWindowServices::SetMouseMode(1);
    float speed = static_cast<float>(Vb::Val(RouteWindowServices::GetPlanningSpeedText()));
    // The planning speed exists as text in the current speed unit, so it is held in knots across
    // the dialog and written back in whatever unit was chosen. With knots replaced by a unit half
    // as large, "6.0" becomes "12.0".
    const float knots = Units::ToNauticalUnits(Units::KindSpeed, speed);
    OptionsPages pages;
    FillOptionsPages(pages);
    const std::string tag = MainLayoutServices::ShowOptionsForm(pages);
    // Any other tag, an empty one included, stores the pages. On "Cancel" the edited copy is
    // dropped and nothing is written.
    if (tag != "Cancel") {
      StoreOptionsPages(pages);
      RouteWindowServices::SetPlanningSpeedText(Units::FormatInUnits(Units::KindSpeed, knots, "##0.0"));
    }
  });
  // Runs after a cancel too.
  RedrawChartView();
}

}  // namespace ChartDisplay
