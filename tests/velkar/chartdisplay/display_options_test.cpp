// The display options, the palette colours and the options dialog's round trip.
#include <gtest/gtest.h>

#include "display_env.h"
#include "velkar/foundation/units.h"

namespace {

using DisplayOptionsTest = DisplayEnv;
using Registry::ReadSetting;
using Registry::WriteSetting;
namespace Setting = Registry::Setting;

// A stored text is compared exactly, letter case included, and the settings differ in which side
// wins. ZoomRect and ActiveCoord are off only for "False", so "false" and "0" leave them on. The
// CoDist settings are on only for "True", so "true" leaves them off.
TEST_F(DisplayOptionsTest, StoredTextsReadByTheirOwnRule) {
  struct Case {
    Registry::SettingIndex index;
    const char* text;
    bool (*getter)();
    bool expected;
  };
  // UseGreatCircle counts from 0, so CoDist4 answers to index 3. Index 4 and -1 lie outside the
  // four settings and give false even while a "True" is stored.
  const std::vector<Case> cases = {
      {Setting::ZoomRect, "false", ChartDisplay::IsZoomRectShown, true},
      {Setting::ZoomRect, "False", ChartDisplay::IsZoomRectShown, false},
      {Setting::ActiveCoord, "0", ChartDisplay::IsActivePositionDisplay, true},
      {Setting::ActiveCoord, "False", ChartDisplay::IsActivePositionDisplay, false},
      {Setting::CoDist1, "true", [] { return ChartDisplay::UseGreatCircle(0); }, false},
      {Setting::CoDist1, "True", [] { return ChartDisplay::UseGreatCircle(0); }, true},
      {Setting::CoDist4, "True", [] { return ChartDisplay::UseGreatCircle(3); }, true},
      {Setting::CoDist4, "True", [] { return ChartDisplay::UseGreatCircle(4); }, false},
      {Setting::CoDist1, "True", [] { return ChartDisplay::UseGreatCircle(-1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " = " + c.text);
    // Without this reset a case could pass on the value the case before it had loaded.
    ChartDisplay::ResetOptions();
    WriteSetting(c.index, c.text);
    ChartDisplay::LoadDisplayOptions();
    EXPECT_EQ(c.getter(), c.expected);
    // Putting the default back means a case differs from the start-up settings in one place, and
    // the checks after the loop still see default label modes.
    WriteSetting(c.index, Registry::SettingDefault(c.index));
  }
  // Numbers are read by value, the leading blank of the dialog's texts ignored.
  WriteSetting(Setting::RangeDP, " 2");
  WriteSetting(Setting::DisplayTypeBoundary, " 3");
  ChartDisplay::LoadDisplayOptions();
  EXPECT_EQ(ChartDisplay::GetRangeFormat(), "0.00");
  EXPECT_EQ(ChartDisplay::GetBoundaryLabelMode(), 3);
  // This setting was not written above, so the load must supply the default's value and not the 3
  // given to the boundary mode beside it.
  EXPECT_EQ(ChartDisplay::GetWaypointLabelMode(), 1);  // default "1"
  EXPECT_EQ(ChartDisplay::GetRouteLabelMode(), 1);
  // The same setting without the leading blank: the number becomes the count of zeros after the
  // point, so 2 gave "0.00" and 3 gives "0.000".
  WriteSetting(Setting::RangeDP, "3");
  ChartDisplay::LoadDisplayOptions();
  EXPECT_EQ(ChartDisplay::GetRangeFormat(), "0.000");
}

TEST_F(DisplayOptionsTest, PaletteColourTable) {
  // Red sits in the low byte, then green, then blue. The dusk colour is therefore 57 + 63 * 256 +
  // 57 * 65536 = 3751737.
  auto rgb = [](uint32_t r, uint32_t g, uint32_t b) { return r + g * 256 + b * 65536; };
  const uint32_t dusk = rgb(57, 63, 57);
  struct Row {
    int16_t palette;
    uint32_t text, back;
  };
  // Palette 0 is black on white, 1 is white on dusk, and 2 is dusk on black. The dusk colour thus
  // changes from background to text between palettes 1 and 2.
  for (const Row& r : std::vector<Row>{{0, 0, rgb(255, 255, 255)},
                                       {1, rgb(255, 255, 255), dusk},
                                       {2, dusk, 0}}) {
    SCOPED_TRACE(r.palette);
    ChartDisplay::Options().palette = r.palette;
    EXPECT_EQ(ChartDisplay::GetPaletteIndex(), r.palette);
    EXPECT_EQ(ChartDisplay::GetPaletteColour(0), r.text);
    EXPECT_EQ(ChartDisplay::GetPaletteColour(1), r.back);
    // Colour indexes 1 and 2 share the background colour. Indexes outside 0 to 2 give 0, which is
    // the same value as black, so a caller cannot tell the two apart by the result.
    EXPECT_EQ(ChartDisplay::GetPaletteColour(2), r.back);
    EXPECT_EQ(ChartDisplay::GetPaletteColour(3), 0u);
    EXPECT_EQ(ChartDisplay::GetPaletteColour(-1), 0u);
  }
  // A palette number with no row in the table also falls back to 0 and does not use the last
  // palette.
  ChartDisplay::Options().palette = 3;
  EXPECT_EQ(ChartDisplay::GetPaletteColour(1), 0u);
}

// The setting and the picture's background change whether or not a chart is open. The new layout,
// the toolbar redraw and the reload of the view happen only with a chart.
TEST_F(DisplayOptionsTest, PaletteChangeWithoutAndWithAChart) {
  ChartDisplay::SetChartPalette(2);
  EXPECT_EQ(ReadSetting(Setting::PaletteMode), " 2");
  // An ASSERT, because the next line indexes the list and must not run on an empty one.
  ASSERT_EQ(backColours.size(), 1u);
  EXPECT_EQ(backColours[0], 0u);  // night: black behind the chart
  EXPECT_EQ(arranged, 0);
  EXPECT_EQ(toolbarRedraws, 0);

  OpenPlain(2048, 1536, "4310");
  // Counted after the chart is opened, so the loads of the opening itself cannot satisfy the check
  // below.
  const std::size_t loads = ranges.size();
  ChartDisplay::SetChartPalette(1);
  EXPECT_EQ(ReadSetting(Setting::PaletteMode), " 1");
  EXPECT_EQ(backColours.back(), 57u + 63u * 256 + 57u * 65536);
  EXPECT_EQ(arranged, 1);
  EXPECT_EQ(toolbarRedraws, 1);
  // Only growth is checked, which leaves the number of ranges one reload takes open.
  EXPECT_GT(ranges.size(), loads);  // the view was loaded again
  EXPECT_EQ(ChartViewServices::GetPaletteIndex(), 0);  // the view's own hook is untouched
}

// The options dialog with a scripted form: each test edits the pages it
// was given and answers with a Tag.
class OptionsDialogTest : public DisplayEnv {
 protected:
  // The base SetUp has to come first, since it puts the hook tables back to their start-up state.
  // The hooks set here work on members, so a value saved by one dialog is what the next dialog in
  // the same test reads.
  void SetUp() override {
    DisplayEnv::SetUp();
    MainLayoutServices::H().ShowOptionsForm = [this](OptionsPages& pages) {
      // Copied before the edit runs, so this holds what the dialog was given to show and not what
      // the test then typed into it.
      shown = pages;
      // A test clears the function to leave the pages as they came, and calling an empty
      // std::function would throw.
      if (edit) edit(pages);
      return tag;
    };
    auto& v = VesselOptionServices::H();
    v.GetAlarmSettings = [this] { return alarms; };
    v.SaveAlarmSettings = [this](const AlarmSettings& a) {
      alarms = a;
      ++alarmSaves;
    };
    v.SetVesselAngleUnit = [this](int16_t unit) { vesselAngleUnits.push_back(unit); };
    v.GetAutoscrollTime = [this] { return autoscroll; };
    v.SetAutoscrollTime = [this](float m) { autoscroll = m; };
    auto& r = RouteWindowServices::H();
    r.GetPlanningSpeedText = [this] { return planningSpeed; };
    r.SetPlanningSpeedText = [this](const std::string& t) { planningSpeed = t; };
    MainWindowServices::H().SetMouseMode = [this](int16_t mode) { mouseModes.push_back(mode); };
    alarms = {true, 0.5f, true, 0.3f, true};
  }

  std::function<void(OptionsPages&)> edit;
  // "Cancel" drops the pages. The tests store them with "OK" and also with an empty tag.
  std::string tag = "OK";
  OptionsPages shown;
  AlarmSettings alarms;
  int alarmSaves = 0;
  std::vector<int16_t> vesselAngleUnits;
  float autoscroll = 0;
  std::string planningSpeed = "5";
};

// The stored texts are compared letter by letter because the loader is strict about "True" and
// "False". The test then runs the other way: it clears the options, loads them again and looks at
// what a second dialog is given.
TEST_F(OptionsDialogTest, OkWritesTheExactSettingTexts) {
  edit = [](OptionsPages& p) {
    p.showZoomRect = false;
    p.activeCoordDisplay = true;
    // Of the two choices the first stands for two decimals, so the setting becomes "2".
    p.rangeDP = {true, false};
    p.waypointLabel = 3;
    p.routeLabel = 0;
    p.boundaryLabel = 2;
    p.greatCircle = {true, false, true, false};
    p.gpsStartOption = 2;
    p.autoChart = false;
    p.forceWGS84 = true;
    p.autoscrollText = "12.5";
    // The set position in these groups is the stored unit number: speed third is 2, distance
    // second is 1, angle third is 2.
    p.speed = {false, false, true};
    p.distance = {false, true, false};
    p.angle = {false, false, true};
  };
  ChartDisplay::ShowOptions();
  EXPECT_EQ(mouseModes, std::vector<int16_t>{1});
  // The label modes and the GPS start option are written with a leading blank, while RangeDP is
  // written without one. Both forms load, because numbers are read by value.
  const std::vector<std::pair<Registry::SettingIndex, std::string>> expected = {
      {Setting::ZoomRect, "False"},       {Setting::ActiveCoord, "True"},
      {Setting::RangeDP, "2"},            {Setting::CoDist1, "True"},
      {Setting::CoDist2, "False"},        {Setting::CoDist3, "True"},
      {Setting::CoDist4, "False"},        {Setting::DisplayTypeWaypoint, " 3"},
      {Setting::DisplayTypeRoute, " 0"},  {Setting::DisplayTypeBoundary, " 2"},
      {Setting::AutoStartupGPS, " 2"},    {Setting::AutoStartupChart, "False"},
      {Setting::ForceWGS84Datum, "True"},
  };
  for (const auto& [index, text] : expected) EXPECT_EQ(ReadSetting(index), text) << index;
  // True is held as -1 in this field, not 1; after a cancelled dialog it is still 0.
  EXPECT_EQ(Globals::S().ForceWGS84Display, -1);
  EXPECT_FALSE(ChartDisplay::IsZoomRectShown());
  EXPECT_EQ(ChartDisplay::GetRangeFormat(), "0.00");
  EXPECT_TRUE(ChartDisplay::UseGreatCircle(2));
  // The angle choice goes to two places, the vessel options through this hook and the bearing unit
  // of the units record below.
  EXPECT_EQ(vesselAngleUnits, std::vector<int16_t>{2});
  const Units::UnitsRecord u = Units::GetUnits();
  EXPECT_EQ(u.speed, 2);
  EXPECT_EQ(u.distance, 1);
  EXPECT_EQ(u.bearing, 2);
  EXPECT_FLOAT_EQ(autoscroll, 12.5f);
  EXPECT_EQ(alarmSaves, 1);

  // Read back, the next dialog shows what was stored.
  ChartDisplay::ResetOptions();
  // The options were just reset in memory, so whatever the second dialog shows for them has to
  // come from the settings.
  ChartDisplay::LoadDisplayOptions();
  edit = nullptr;
  // Cancelling keeps the second dialog from storing anything, so this pass only reads.
  tag = "Cancel";
  ChartDisplay::ShowOptions();
  EXPECT_FALSE(shown.showZoomRect);
  EXPECT_EQ(shown.rangeDP, (std::array<bool, 2>{true, false}));
  EXPECT_EQ(shown.waypointLabel, 3);
  EXPECT_EQ(shown.boundaryLabel, 2);
  EXPECT_EQ(shown.greatCircle, (std::array<bool, 4>{true, false, true, false}));
  EXPECT_EQ(shown.gpsStartOption, 2);
  EXPECT_FALSE(shown.autoChart);
  EXPECT_TRUE(shown.forceWGS84);
  EXPECT_EQ(shown.speed, (std::array<bool, 3>{false, false, true}));
  EXPECT_EQ(shown.rangeUnitsLabel, "M");
  EXPECT_EQ(shown.autoscrollText, "12.5");
}

// The edits touch units, a display option, an alarm range and the WGS84 switch, so a value stored
// too early from any of these groups would show up. The redraw comes regardless of the answer.
TEST_F(OptionsDialogTest, CancelStoresNothingButRedraws) {
  OpenPlain(1024, 768, "4311");
  const int before = redraws;
  edit = [](OptionsPages& p) {
    p.distance = {false, false, true};
    p.showZoomRect = false;
    p.waypointRangeText = "9";
    p.forceWGS84 = true;
  };
  tag = "Cancel";
  ChartDisplay::ShowOptions();
  EXPECT_EQ(redraws, before + 1);
  EXPECT_EQ(alarmSaves, 0);
  EXPECT_EQ(Units::GetUnits().distance, 0);
  EXPECT_EQ(ReadSetting(Setting::ZoomRect), "True");
  EXPECT_EQ(ReadSetting(Setting::UnitsDistance), Registry::SettingDefault(Setting::UnitsDistance));
  EXPECT_EQ(Globals::S().ForceWGS84Display, 0);
  EXPECT_EQ(planningSpeed, "5");
  EXPECT_TRUE(ChartDisplay::IsZoomRectShown());
  // An empty tag (the form gone another way) is no Cancel: the pages are stored.
  tag = "";
  // The edit is still in force, so the third distance choice is now stored as 2.
  ChartDisplay::ShowOptions();
  EXPECT_EQ(redraws, before + 2);
  EXPECT_EQ(Units::GetUnits().distance, 2);
}

// The alarm record has no separate field for showing the circle: the sign of the range carries it.
// With "Show Alarm" checked, 0.5 is stored as -0.5, and the dialog splits the value again into a
// text and a check mark.
TEST_F(OptionsDialogTest, AlarmRangesWithADecimalCommaAndRefusedText) {
  alarms = {true, 0.25f, false, 0.3f, false};
  edit = [](OptionsPages& p) {
    // A comma is accepted as the decimal sign, so this reads as 0.5 and no message appears.
    p.waypointRangeText = "0,5";
    p.waypointAlarmDisplay = true;
    p.xteRangeText = "1,25";
  };
  ChartDisplay::ShowOptions();
  EXPECT_FLOAT_EQ(alarms.waypointRange, -0.5f);
  EXPECT_FLOAT_EQ(alarms.xteRange, 1.25f);
  EXPECT_TRUE(alarms.waypointAlarm);
  EXPECT_FALSE(alarms.xteAlarm);
  EXPECT_TRUE(Prompter().Records().empty());
  // Shown back in the dialog: the absolute value, "Show Alarm" checked.
  edit = nullptr;
  tag = "Cancel";
  ChartDisplay::ShowOptions();
  EXPECT_EQ(shown.waypointRangeText, "0.500");
  EXPECT_TRUE(shown.waypointAlarmDisplay);
  EXPECT_EQ(shown.xteRangeText, "1.250");

  // A range that is not a number is refused; the range stored before stays.
  tag = "OK";
  // The two ranges are judged one by one: the refused waypoint text does not stop the valid
  // cross-track range from being stored.
  edit = [](OptionsPages& p) {
    p.waypointRangeText = "half";
    p.xteRangeText = "0.4";
  };
  // The refusal shows a message box, and its answer must be queued before the dialog runs.
  Prompter().QueueMsgBox(Platform::Mb::OK);
  ChartDisplay::ShowOptions();
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_NE(Prompter().Last().text.find("waypoint alarm range must be a number"), std::string::npos);
  EXPECT_EQ(Prompter().Last().title, Globals::S().ProgramTitle);
  EXPECT_FLOAT_EQ(alarms.waypointRange, -0.5f);  // still shown as a circle
  EXPECT_FLOAT_EQ(alarms.xteRange, 0.4f);
}

// The planning speed is converted when the speed unit changes and is written with one decimal. 5 *
// 1.852 = 9.26 becomes "9.3", and 9.3 / 1.852 = 5.02 comes back as "5.0", so the rounding does not
// show after one round trip.
TEST_F(OptionsDialogTest, PlanningSpeedKeepsItsValueInTheNewUnit) {
  edit = [](OptionsPages& p) { p.speed = {false, false, true}; };
  ChartDisplay::ShowOptions();
  EXPECT_EQ(planningSpeed, "9.3");  // 5 knots in km/h
  edit = [](OptionsPages& p) { p.speed = {true, false, false}; };
  ChartDisplay::ShowOptions();
  EXPECT_EQ(planningSpeed, "5.0");
}

}  // namespace
