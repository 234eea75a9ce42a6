/*
 * Runs the vessel properties dialog on a model of named controls: ShowVesselProperties resets it,
 * fills the tabs from the own-vessel record, waits on the modal form and, when the tag is "OK",
 * copies the boxes back to the record and the settings. Fills and edits go through SetDialogText
 * and SetDialogCheck, which store the value and then run its handler, so a fill sets off the same
 * enabling and recalculation as typing. Twelve course, speed, set and drift texts live in
 * DialogBoxes() instead of the control map, and DialogText hides the difference. Because handlers
 * react to fills, the order of writes matters throughout.
 */
#include "velkar/vessel/vessel_dialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/units.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/navcalc/tides.h"
#include "velkar/ports/comm.h"
#include "velkar/vessel/autoscroll.h"
#include "velkar/vessel/frm_vessel.h"
#include "velkar/vessel/place_vessel.h"
#include "velkar/vessel/tide_track.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_bearings.h"
#include "velkar/vessel/vessel_services.h"

namespace Vessel {

namespace {

namespace Mb = Platform::Mb;
namespace Setting = Registry::Setting;
using Registry::WriteSetting;

// One model serves every opening. UnloadVesselDialog leaves the texts and the tag in place, and
// LoadVesselDialog is what resets them.
VesselDialogModel g_dialog;

int Ask(const std::string& text, int flags, const std::string& title = Globals::S().ProgramTitle) {
  return Platform::GetPrompter().MsgBox(text, flags, title);
}

// The callback is empty after UnloadVesselDialog; a change made then is stored without notice to a
// form.
void Changed() {
  if (g_dialog.changed) g_dialog.changed();
}

// An unknown name creates a blank control instead of failing, so a misspelt name shows up only as
// a control that does not respond.
DialogControl& Control(const std::string& name) { return g_dialog.controls[name]; }

void Enable(const std::string& name, bool on) { Control(name).enabled = on; }
void Enable(std::initializer_list<const char*> names, bool on) {
  for (const char* n : names) Enable(n, on);
}

// The course, speed, set and drift boxes, held where the vessel update
// recomputes them.
std::string* TrackBox(const std::string& name) {
  VesselDialogBoxes& b = DialogBoxes();
  // The table holds member pointers, so it is built once and still addresses the boxes that
  // DialogBoxes() returns on each call.
  static const std::map<std::string, std::string VesselDialogBoxes::*> boxes = {
      {"TxtCourse", &VesselDialogBoxes::TxtCourse},       {"TxtSpeed", &VesselDialogBoxes::TxtSpeed},
      {"TxtSet", &VesselDialogBoxes::TxtSet},             {"TxtDrift", &VesselDialogBoxes::TxtDrift},
      {"TxtCOG", &VesselDialogBoxes::TxtCOG},             {"TxtSOG", &VesselDialogBoxes::TxtSOG},
      {"TxtCogGPS", &VesselDialogBoxes::TxtCogGPS},       {"TxtSogGPS", &VesselDialogBoxes::TxtSogGPS},
      {"TxtCourseGPS", &VesselDialogBoxes::TxtCourseGPS}, {"TxtSpeedGPS", &VesselDialogBoxes::TxtSpeedGPS},
      {"TxtSetGPS", &VesselDialogBoxes::TxtSetGPS},       {"TxtDriftGPS", &VesselDialogBoxes::TxtDriftGPS},
  };
  const auto it = boxes.find(name);
  // A null result tells DialogText that the text is in the control map.
  return it == boxes.end() ? nullptr : &(b.*(it->second));
}

// The value of a box as every apply step reads it: "," becomes "." in the
// box, then the leading number counts (0 when there is none).
double ApplyValue(const std::string& name) {
  // The reference writes straight into the stored text, so no change handler runs in the middle of
  // an apply. A box with "12,5" becomes "12.5" and gives 12.5.
  std::string& text = DialogText(name);
  std::replace(text.begin(), text.end(), ',', '.');
  double value = 0;
  try {
    value = Vb::Val(text);
  } catch (const Platform::VbError&) {
    return 0.0;
  }
  // An infinite or not-a-number result also counts as 0, so it cannot reach the record.
  return std::isfinite(value) ? value : 0.0;
}

// Takes a speed in the display unit, as the boxes hold it; SpeedText goes the other way.
float Knots(double value) {
  float v = static_cast<float>(value);
  return Units::ToNauticalUnits(Units::KindSpeed, v);
}

// Takes a bearing as the boxes show it; BearingText goes the other way.
float ToTrue(double value) { return VesselBearingToTrue(static_cast<float>(value)); }

// A point or comma alone: the start of a number still being typed.
bool IsLoneMark(const std::string& text) { return text == "." || text == ","; }

// Settings: "True"/"False", and numbers with a blank before a value from 0 up.
void WriteFlag(Registry::SettingIndex index, bool on) { WriteSetting(index, Vb::BoolText(on)); }
// to_chars gives the shortest text that reads back to the same float and ignores the locale: 5 is
// stored as " 5", 0.5 as " 0.5" and -1 as "-1". The int16_t colour and style numbers fit a float
// exactly.
void WriteNumber(Registry::SettingIndex index, float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  const std::string number(text, end);
  WriteSetting(index, value >= 0 ? " " + number : number);
}

// The same shortest form as WriteNumber but without the leading blank, for use in a box: 15 gives
// "15" and 2.5 gives "2.5".
std::string Shortest(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// These modes already have a DR base, so a course change must move that base, and the vessel need
// not be placed on the chart first.
bool IsDRMode(int16_t mode) { return mode == kDeadReckoning || mode == kGpsNoFix || mode == kFileDR; }

// Takes 1 for the course text and another number for the set text. The answer is not used; the
// callers put the box back to "0" themselves.
void ShowAngleRangeWarning(int which) {
  Ask(which == 1 ? "Vessel course should be between 0 and 360 degrees."
                 : "Tidal set should be between 0 and 360 degrees.",
      Mb::Information | Mb::OKCancel);
}

// ---- change handlers

// TxtCourse and TxtSet: an angle 0 to 360.
void DrAngleChanged(const std::string& name, int warning) {
  const std::string text = DialogText(name);
  // A lone mark stays in the box without a recalculation; replacing it with "0" would make it
  // impossible to type ".5".
  if (IsLoneMark(text)) return;
  double value = 0;
  if (GenFuncs::ReadTypedNumber(text, value)) {
    // Both ends are allowed, so 360 is accepted as typed and not turned into 0.
    if (value >= 0 && value <= 360) {
      UpdateDialogGroundTrack();
      return;
    }
    ShowAngleRangeWarning(warning);
    // This write enters the handler again with "0", which passes the range check and recalculates
    // the ground track. Typing 361 therefore warns once, leaves "0" and ends one level down, which
    // is why the outer call returns without recalculating.
    SetDialogText(name, "0");
    if (warning == 1) g_dialog.focus = name;
    return;
  }
  SetDialogText(name, "0");
  g_dialog.focus = name;
}

// TxtSpeed and TxtDrift: any number.
void DrSpeedChanged(const std::string& name) {
  const std::string text = DialogText(name);
  if (IsLoneMark(text)) return;
  double value = 0;
  // There is no range check, so a negative number is accepted. Text that is not a number becomes
  // "0", and the nested call made by that write does the recalculation.
  if (!GenFuncs::ReadTypedNumber(text, value)) {
    SetDialogText(name, "0");
    return;
  }
  UpdateDialogGroundTrack();
}

void DeriveTideInDialog() {
  int16_t fromDialog = kTrue;
  DeriveTideFromTracks(fromDialog);
}

// The water track from the GPS tab's ground track and stream.
void DeriveWaterTrackInDialog() {
  double cog = 0, sog = 0, set = 0, drift = 0;
  GenFuncs::ReadTypedNumber(DialogText("TxtCogGPS"), cog);
  GenFuncs::ReadTypedNumber(DialogText("TxtSogGPS"), sog);
  GenFuncs::ReadTypedNumber(DialogText("TxtSetGPS"), set);
  GenFuncs::ReadTypedNumber(DialogText("TxtDriftGPS"), drift);
  // c and s go in as the ground track and come back as the water track, which is why they are
  // formatted into the course and speed boxes below.
  float c = static_cast<float>(cog), s = static_cast<float>(sog);
  float st = static_cast<float>(set), d = static_cast<float>(drift);
  DeriveWaterTrack(c, s, st, d);
  // This branch runs when option 0 is not selected, so GpsBoxChanged ignores these two writes to
  // the course row. Without that check the two rows would keep recalculating each other.
  SetDialogText("TxtCourseGPS", Vb::Format(c, "000"));
  SetDialogText("TxtSpeedGPS", Vb::Format(s, "0.0"));
}

void GpsBoxChanged(const std::string& name) {
  // Option 0 makes course and speed the row that is entered. Other values, including the -1 set at
  // load, make it set and drift.
  const bool courseLive = g_dialog.optGPS == 0;
  const bool isCourseRow = name == "TxtCourseGPS" || name == "TxtSpeedGPS";
  // A change in the row that is derived stops here; it comes from a fill or from the other row's
  // calculation.
  if (courseLive != isCourseRow) return;
  const std::string text = DialogText(name);
  if (IsLoneMark(text)) return;
  double value = 0;
  const bool numeric = GenFuncs::ReadTypedNumber(text, value);
  const bool angle = name == "TxtCourseGPS" || name == "TxtSetGPS";
  if (angle) {
    if (!numeric) {
      SetDialogText(name, "0");
      if (name == "TxtCourseGPS") g_dialog.focus = name;
      return;
    }
    if (value < 0 || value > 360) {
      ShowAngleRangeWarning(name == "TxtCourseGPS" ? 1 : 2);
      // As in the DR tab, the "0" runs this handler again and the nested call derives the other
      // row, so nothing more is done here.
      SetDialogText(name, "0");
      if (name == "TxtCourseGPS") g_dialog.focus = name;
      return;
    }
  } else if (!numeric) {
    SetDialogText(name, "0");
    return;
  }
  // The entered row determines the other one: course and speed give the stream, set and drift give
  // the water track.
  if (isCourseRow)
    DeriveTideInDialog();
  else
    DeriveWaterTrackInDialog();
}

void TextChanged(const std::string& name) {
  if (name == "TxtUpdateLat" || name == "TxtUpdateLong") {
    // ValidateVesselEntries rewrites the position boxes while checkingEntries is set. That rewrite
    // must not count as typing, or a position the user left alone would be applied as a new one.
    if (!g_dialog.checkingEntries) MarkVesselPositionEdited();
  } else if (name == "TxtCourse") {
    DrAngleChanged(name, 1);
  } else if (name == "TxtSet") {
    DrAngleChanged(name, 2);
  } else if (name == "TxtSpeed" || name == "TxtDrift") {
    DrSpeedChanged(name);
  } else if (name == "TxtCourseGPS" || name == "TxtSpeedGPS" || name == "TxtSetGPS" || name == "TxtDriftGPS") {
    GpsBoxChanged(name);
  }
}

// ---- click handlers

void EnabledDRClicked() {
  // Ticking the box in a GPS mode asks first. The fills do not raise the question, since
  // FillVesselDRTab ticks the box only in dead reckoning or GPS-without-fix mode.
  if (DialogChecked("ChkEnabledDR")) {
    const int16_t mode = GetVesselMode();
    if (mode == kGpsConnecting || mode == kGps) {
      const int answer = Ask("You are currently in GPS mode.\nConfirm change to dead reckoning mode.",
                             Mb::Question | Mb::YesNo, "Mode Change");
      if (answer == Mb::No) {
        // Unticking runs this handler again with the box off, and that inner run disables the DR
        // fields. The outer run must stop here.
        SetDialogCheck("ChkEnabledDR", false);
        return;
      }
      // GPS mode ends at the click, not at OK. ShowVesselProperties then finds another mode than
      // kGps and applies the DR tab, while Cancel does not start GPS again.
      Comm::StopGPSMode(false);
    }
  }
  const bool on = DialogChecked("ChkEnabledDR");
  Enable({"ChkUpdatePos", "LabSpeed", "LabCourse", "TxtSpeed", "TxtCourse", "LabUnitsSpeed", "LabUnitsCourse"}, on);
  // With tide data in use, set and drift are not typed, so their boxes stay disabled even when
  // dead reckoning is on.
  if (Tides::GetUseTideData())
    Enable({"TxtSet", "TxtDrift"}, false);
  else
    Enable({"LabSet", "LabDrift", "TxtSet", "TxtDrift", "LabUnitsSet", "LabUnitsDrift"}, on);
  Enable({"LabSOG", "LabCOG", "LabUnitsCOG", "LabUnitsSOG"}, on);
}

void TrackOnClicked() {
  const bool on = DialogChecked("ChkTrackOn");
  Enable({"FrameTrackConditions", "ChkTrackTime", "ChkTrackCourse", "ChkTrackDistance", "LabTrackTime1",
          "LabTrackTime2", "LabTrackCourse1", "LabTrackCourse2", "LabTrackDistance1", "LabTrackDistance2"},
         on);
  // An interval box needs both recording and its own check. Turning recording on leaves the boxes
  // of unticked conditions as they are, so they stay disabled.
  for (const auto& [check, box] : {std::pair{"ChkTrackTime", "TxtTrackTime"},
                                   std::pair{"ChkTrackCourse", "TxtTrackCourse"},
                                   std::pair{"ChkTrackDistance", "TxtTrackDistance"}}) {
    if (!on)
      Enable(box, false);
    else if (DialogChecked(check))
      Enable(box, true);
  }
}

void CheckClicked(const std::string& name) {
  // Enables what depends on the clicked check. A name not listed, such as ChkNameDisplay, has no
  // dependent controls.
  const bool on = DialogChecked(name);
  if (name == "ChkEnabledDR")
    EnabledDRClicked();
  else if (name == "ChkUpdatePos")
    Enable({"TxtUpdateLat", "TxtUpdateLong", "LabUpdateLat", "LabUpdateLong"}, on);
  else if (name == "ChkPredictor")
    Enable({"TxtPredictor", "LabPredictor"}, on);
  else if (name == "ChkTrackTime")
    Enable("TxtTrackTime", on);
  else if (name == "ChkTrackCourse")
    Enable("TxtTrackCourse", on);
  else if (name == "ChkTrackDistance")
    Enable("TxtTrackDistance", on);
  else if (name == "ChkTrackDisplay")
    Enable({"LabColour", "ColourCombo", "LabStyle", "StyleCombo"}, on);
  else if (name == "ChkTrackOn")
    TrackOnClicked();
}

const char* const kCourseRowGPS[] = {"LabCourseGPS", "TxtCourseGPS", "LabCourseUnitsGPS",
                                     "LabSpeedGPS",  "TxtSpeedGPS",  "LabSpeedUnitsGPS"};
const char* const kSetRowGPS[] = {"LabSetGPS", "TxtSetGPS", "LabSetUnitsGPS",
                                  "LabDriftGPS", "TxtDriftGPS", "LabDriftUnitsGPS"};

// The parameter is a reference to an array of exactly six names, so a row of another length does
// not compile.
void EnableRow(const char* const (&row)[6], bool on) {
  for (const char* n : row) Enable(n, on);
}

// ---- the fill's shared pieces

void PositionTexts(std::string& lat, std::string& lon) {
  // The comparison is exact and matches the "True" that WriteFlag stores; other text selects the
  // other datum argument.
  const bool wgs84 = Registry::ReadSetting(Setting::ForceWGS84Datum) == "True";
  GenFuncs::FormatLatLong(lat, lon, S().vessel.Position, wgs84 ? 1 : 0, 1);
}

std::string SpeedText(double knots) {
  return Units::FormatInUnits(Units::KindSpeed, static_cast<float>(knots), "0.0");
}
std::string BearingText(double bearingTrue) { return FormatVesselBearing(static_cast<float>(bearingTrue)); }
std::string BearingUnitLabel() { return VesselBearingUnit(0); }

// Steps B and C of the DR apply.
void ApplyDRCourseAndSpeed() {
  OwnVesselRecord& v = S().vessel;
  // The boxes are read before the record changes, because the test below needs the old course and
  // speed over ground beside the new ones.
  const float newCog = ToTrue(ApplyValue("TxtCOG"));
  const float sog = Knots(ApplyValue("TxtSOG"));
  const double course = ApplyValue("TxtCourse");
  const double speed = ApplyValue("TxtSpeed");
  // Both sides are compared as float, since a record value of higher precision would seldom equal
  // the float made from the box.
  if (IsDRMode(v.Mode) && (newCog != static_cast<float>(v.CourseOverGround) ||
                           sog != static_cast<float>(v.SpeedOverGround))) {
    // This has to come before the new course is stored, or the change would come out as zero.
    CheckTrackCourseChange(CourseChange(v.CourseOverGround, newCog));
    // The base moves to the present position and time before the new track takes effect. Reckoning
    // from the old base would apply the new values to time already run: an hour at 5 knots, then a
    // change to 8, would count as 8 miles instead of 5.
    v.DRBaseLongitude = v.Position.wgs84.lon;
    v.DRBaseLatitude = v.Position.wgs84.lat;
    v.DRBaseTime = Platform::GetClock().Timer();
  }
  v.CourseOverGround = newCog;
  v.SpeedOverGround = sog;
  v.Course = ToTrue(course);
  v.Speed = Knots(speed);
}

void ApplyDRSetAndDrift() {
  const double set = ApplyValue("TxtSet");
  const double drift = ApplyValue("TxtDrift");
  // The set goes in as typed, without ToTrue, because its box holds true degrees whatever bearing
  // display is chosen; the fills format it without conversion too. Only the drift changes units.
  Tides::SetTideSetDrift(static_cast<float>(set), Knots(drift));
}

}  // namespace

VesselDialogModel& Dialog() { return g_dialog; }

// The position in the list is the stored TrackColour, and the combo item is one more: "Red" is
// stored as 4 and selected as item 5. Reordering the names would change the meaning of saved
// settings.
const std::vector<std::string>& TrackColourNames() {
  static const std::vector<std::string> names = {
      "Black", "Blue",       "Green",       "Cyan",       "Red",           "Magenta",      "Yellow",      "White",
      "Gray",  "Light Blue", "Light Green", "Light Cyan", "Light Red", "Light Magenta", "Light Yellow", "Bright White"};
  return names;
}

// The same numbering as the colours: "Dash - Dot" is stored as 3 and selected as item 4.
const std::vector<std::string>& TrackStyleNames() {
  static const std::vector<std::string> names = {"Solid",         "Dash", "Dot", "Dash - Dot", "Solid - Thick",
                                                 "Solid - Thicker"};
  return names;
}

// Builds the controls with their starting texts and states. It writes to the map directly, so no
// handlers run and the changed callback is not called; it also leaves that callback as it was.
void LoadVesselDialog() {
  // References obtained earlier from DialogText for map controls are invalid after this.
  g_dialog.controls.clear();
  g_dialog.loaded = true;
  g_dialog.tab = 0;
  // No option is chosen yet. It stays at -1 unless FillVesselGPSTab or a click selects one, and
  // ApplyVesselGPSTab relies on telling that apart from 0.
  g_dialog.optGPS = -1;
  g_dialog.colourItem = g_dialog.styleItem = 0;
  g_dialog.colourItems.clear();
  g_dialog.styleItems.clear();
  g_dialog.checkingEntries = false;
  g_dialog.tag.clear();
  g_dialog.focus.clear();
  ResetDialogBoxes();
  auto add = [](const char* name, const std::string& text, bool enabled = true, bool checked = false) {
    g_dialog.controls[name] = DialogControl{text, enabled, checked};
  };
  // General
  add("TxtName", "");
  add("ChkNameDisplay", "Enable vessel name display");
  add("LabLat", "Latitude");
  add("TxtLat", "", false);
  add("LabLong", "Longitude");
  add("TxtLong", "", false);
  add("ChkPredictor", "Predictor on");
  add("TxtPredictor", "5", false);
  add("LabPredictor", "minutes ahead.", false);
  // DR Mode
  add("ChkEnabledDR", "Enable Dead Reckoning");
  add("ChkUpdatePos", "Set position", false);
  add("LabUpdateLat", "Lat", false);
  add("TxtUpdateLat", "", false);
  add("LabUpdateLong", "Long", false);
  add("TxtUpdateLong", "", false);
  // \xB0 is the degree sign as a single byte. The T after it is not a hex digit, so the escape
  // ends there; a letter from A to F would be taken into it.
  for (const auto& [lab, name, unit, unitText] :
       {std::tuple{"LabCourse", "Course", "LabUnitsCourse", "\xB0T"}, std::tuple{"LabSpeed", "Speed", "LabUnitsSpeed", "Kts"},
        std::tuple{"LabSet", "Set", "LabUnitsSet", "\xB0T"}, std::tuple{"LabDrift", "Drift", "LabUnitsDrift", "Kts"},
        std::tuple{"LabCOG", "COG", "LabUnitsCOG", "\xB0T"}, std::tuple{"LabSOG", "SOG", "LabUnitsSOG", "Kts"}}) {
    add(lab, name, false);
    add(unit, unitText, false);
  }
  // For these boxes the map entry serves for the enabled state alone, since DialogText takes their
  // text from DialogBoxes().
  for (const char* box : {"TxtCourse", "TxtSpeed", "TxtSet", "TxtDrift", "TxtCOG", "TxtSOG"}) add(box, "", false);
  // GPS Mode
  add("LabCogGPS", "COG");
  add("LabCogUnitsGPS", "\xB0T");
  add("LabSogGPS", "SOG");
  add("LabSogUnitsGPS", "Kts");
  add("TxtCogGPS", "", false);
  add("TxtSogGPS", "", false);
  add("OptGPS0", "Enter course and speed", false);
  add("OptGPS1", "Enter set and drift", false);
  for (const auto& [lab, name, unit, unitText] :
       {std::tuple{"LabCourseGPS", "Course", "LabCourseUnitsGPS", "\xB0T"},
        std::tuple{"LabSpeedGPS", "Speed", "LabSpeedUnitsGPS", "Kts"},
        std::tuple{"LabSetGPS", "Set", "LabSetUnitsGPS", "\xB0T"},
        std::tuple{"LabDriftGPS", "Drift", "LabDriftUnitsGPS", "Kts"}}) {
    add(lab, name, false);
    add(unit, unitText, false);
  }
  for (const char* box : {"TxtCourseGPS", "TxtSpeedGPS", "TxtSetGPS", "TxtDriftGPS"}) add(box, "", false);
  // Track
  add("ChkTrackOn", "Record track", true, true);
  add("ChkTrackDisplay", "Display Track", true, true);
  add("LabColour", "Display Colour");
  add("ColourCombo", "");
  add("LabStyle", "Display Style");
  add("StyleCombo", "");
  add("FrameTrackConditions", "");
  add("ChkTrackTime", "&Time Interval", true, true);
  add("LabTrackTime1", "every");
  add("TxtTrackTime", "15");
  add("LabTrackTime2", "Minutes");
  add("ChkTrackCourse", "&Course Change", true, true);
  add("LabTrackCourse1", "greater than");
  add("TxtTrackCourse", "5");
  add("LabTrackCourse2", "Degrees");
  add("ChkTrackDistance", "&Distance ", true, true);
  add("LabTrackDistance1", "every");
  add("TxtTrackDistance", "5");
  add("LabTrackDistance2", "NM");
  // Deviation
  add("ComDeviation", "E&dit deviation values");
  // The track boxes start at "0" (their texts live in DialogBoxes()).
  for (const char* box : {"TxtCourse", "TxtSpeed", "TxtSet", "TxtDrift", "TxtCOG", "TxtSOG", "TxtCogGPS",
                          "TxtSogGPS", "TxtCourseGPS", "TxtSpeedGPS", "TxtSetGPS", "TxtDriftGPS"})
    *TrackBox(box) = "0";
}

// Dropping the callback keeps later changes from calling into a form that no longer exists.
// ShowVesselProperties calls this after its form has been destroyed.
void UnloadVesselDialog() {
  g_dialog.loaded = false;
  g_dialog.changed = nullptr;
}

// Returns the stored text itself. Writing through the reference skips the handlers and the notice
// to the form, which suits the apply steps; other changes belong in SetDialogText.
std::string& DialogText(const std::string& name) {
  if (std::string* box = TrackBox(name)) return *box;
  return Control(name).text;
}

bool DialogChecked(const std::string& name) { return Control(name).checked; }
bool DialogEnabled(const std::string& name) { return Control(name).enabled; }

// The text is stored before the handler runs, because handlers read it back from the model. The
// handler may replace it, as 400 in a course box becomes "0", so the form is told last.
void SetDialogText(const std::string& name, const std::string& text) {
  DialogText(name) = text;
  TextChanged(name);
  Changed();
}

// The check is stored before its handler reads it. The handler can reverse it, as when the user
// declines to leave GPS mode, so the state after this call may differ from the argument.
void SetDialogCheck(const std::string& name, bool checked) {
  Control(name).checked = checked;
  CheckClicked(name);
  Changed();
}

// Switches which row can be typed into but recalculates nothing; the boxes keep their values until
// the next edit.
void ClickOptGPS(int16_t index) {
  g_dialog.optGPS = index;
  Control("OptGPS0").checked = index == 0;
  Control("OptGPS1").checked = index == 1;
  EnableRow(kSetRowGPS, index == 1);
  EnableRow(kCourseRowGPS, index != 1);
  Changed();
}

// Items count from 1, and 0 means none is selected.
void SelectTrackColour(int16_t item) { g_dialog.colourItem = item; }
void SelectTrackStyle(int16_t item) { g_dialog.styleItem = item; }

// An emptied DR box gets "0" only on leaving it. The write goes through SetDialogText, so the
// ground track is recalculated as well.
void DialogBoxLostFocus(const std::string& name) {
  if (name != "TxtCourse" && name != "TxtSpeed" && name != "TxtSet" && name != "TxtDrift") return;
  if (DialogText(name).empty()) SetDialogText(name, "0");
}

// Works on one typed key; a name set through SetDialogText does not pass through here.
char FilterNameKey(char typed) { return typed == '"' ? '\'' : typed; }

// The tag becomes "OK" only when the entries pass. After a failure it keeps its former value, and
// validation has already corrected the box and chosen the tab to show.
void ClickVesselOK() {
  g_dialog.checkingEntries = true;
  if (ValidateVesselEntries()) g_dialog.tag = "OK";
  g_dialog.checkingEntries = false;
  Changed();
}

// With an empty tag ShowVesselProperties skips all the apply steps.
void ClickVesselCancel() { g_dialog.tag.clear(); }

void FillVesselGeneralTab() {
  // Lets this tab be filled without a prior load; the other fills do not check.
  if (!g_dialog.loaded) LoadVesselDialog();
  const OwnVesselRecord& v = S().vessel;
  SetDialogText("TxtName", v.Name);
  if (IsVesselActive() != 0) {
    Enable({"LabLat", "LabLong"}, true);
    std::string lat, lon;
    PositionTexts(lat, lon);
    SetDialogText("TxtLat", lat);
    SetDialogText("TxtLong", lon);
  } else {
    Enable({"LabLat", "LabLong"}, false);
    SetDialogText("TxtLat", "N/A");
    SetDialogText("TxtLong", "N/A");
  }
  SetDialogCheck("ChkPredictor", v.Predictor.Enabled != 0);
  SetDialogText("TxtPredictor", Shortest(v.Predictor.Minutes));
  // Read from the settings, not from the record. Any text other than "False" ticks the box.
  SetDialogCheck("ChkNameDisplay", Registry::ReadSetting(Setting::VesselNameDisplay) != "False");
}

void FillVesselDRTab() {
  const std::string speedUnit = Units::UnitsLabel(Units::KindSpeed);
  for (const char* lab : {"LabUnitsSpeed", "LabUnitsSOG", "LabUnitsDrift"}) Control(lab).text = speedUnit;
  for (const char* lab : {"LabUnitsCourse", "LabUnitsCOG"}) Control(lab).text = BearingUnitLabel();
  // The unit labels are set even for an inactive vessel; the value boxes then keep their "0" from
  // loading.
  if (IsVesselActive() == 0) return;
  const OwnVesselRecord& v = S().vessel;
  if (v.Mode != kGps) {
    // File DR leaves the box unticked. OK then keeps that mode running, and ticking the box is
    // what makes ApplyVesselDRTab ask about cancelling it.
    SetDialogCheck("ChkEnabledDR", v.Mode == kDeadReckoning || v.Mode == kGpsNoFix);
    SetDialogCheck("ChkUpdatePos", false);
    std::string lat, lon;
    PositionTexts(lat, lon);
    SetDialogText("TxtUpdateLat", lat);
    SetDialogText("TxtUpdateLong", lon);
  } else {
    SetDialogCheck("ChkEnabledDR", false);
  }
  // Writing course, speed, set and drift recalculates the ground track each time, at first from
  // partly filled boxes. COG and SOG are therefore written last, so the record's own values are
  // what the user sees.
  SetDialogText("TxtCourse", BearingText(v.Course));
  SetDialogText("TxtSpeed", SpeedText(v.Speed));
  SetDialogText("TxtSet", Vb::Format(Tides::GetTideSet(), "000"));
  SetDialogText("TxtDrift", SpeedText(Tides::GetTideDrift()));
  Enable({"TxtSet", "TxtDrift"}, !Tides::GetUseTideData());
  SetDialogText("TxtCOG", BearingText(v.CourseOverGround));
  SetDialogText("TxtSOG", SpeedText(v.SpeedOverGround));
}

void FillVesselGPSTab() {
  const std::string speedUnit = Units::UnitsLabel(Units::KindSpeed);
  for (const char* lab : {"LabSpeedUnitsGPS", "LabSogUnitsGPS", "LabDriftUnitsGPS"}) Control(lab).text = speedUnit;
  for (const char* lab : {"LabCourseUnitsGPS", "LabCogUnitsGPS"}) Control(lab).text = BearingUnitLabel();
  if (IsVesselActive() == 0) return;
  const OwnVesselRecord& v = S().vessel;
  if (v.Mode == kGps) {
    Enable({"LabSpeedGPS", "LabCourseGPS"}, true);
    // With tide data in use neither row can be typed into, and optGPS stays at -1.
    if (Tides::GetUseTideData()) {
      Enable({"OptGPS0", "OptGPS1"}, false);
      EnableRow(kCourseRowGPS, false);
    } else {
      Enable({"OptGPS0", "OptGPS1"}, true);
      ClickOptGPS(0);
    }
    EnableRow(kSetRowGPS, false);
    Enable({"LabSogGPS", "LabCogGPS", "LabSogUnitsGPS", "LabCogUnitsGPS"}, true);
  }
  // The order decides what is shown. With option 0 the course and speed writes derive a stream
  // from half-filled boxes, and the later set and drift writes put back the kept values. Without
  // an option the set and drift writes derive the water track, which replaces the course and speed
  // written here.
  SetDialogText("TxtCourseGPS", BearingText(v.Course));
  SetDialogText("TxtSpeedGPS", SpeedText(v.Speed));
  SetDialogText("TxtCogGPS", BearingText(v.CourseOverGround));
  SetDialogText("TxtSogGPS", SpeedText(v.SpeedOverGround));
  SetDialogText("TxtSetGPS", Vb::Format(Tides::GetTideSet(), "000"));
  SetDialogText("TxtDriftGPS", SpeedText(Tides::GetTideDrift()));
}

void FillVesselTrackTab() {
  const OwnVesselRecord& v = S().vessel;
  SetDialogCheck("ChkTrackOn", v.TrackMode != 0);
  SetDialogCheck("ChkTrackDisplay", v.TrackDisplay != 0);
  SetDialogCheck("ChkTrackTime", v.TrackTimeMode != 0);
  SetDialogCheck("ChkTrackCourse", v.TrackCourseMode != 0);
  SetDialogCheck("ChkTrackDistance", v.TrackDistanceMode != 0);
  SetDialogText("TxtTrackTime", Shortest(v.TrackTimeInterval));
  SetDialogText("TxtTrackCourse", Shortest(v.TrackCourseChange));
  Control("LabTrackDistance2").text = Units::UnitsLabel(Units::KindDistance);
  SetDialogText("TxtTrackDistance", Units::FormatInUnits(Units::KindDistance, v.TrackDistance, "0.00"));
  // A stored value with no item (a hand-edited store) selects none.
  g_dialog.colourItems = TrackColourNames();
  const int colours = static_cast<int>(g_dialog.colourItems.size());
  // A stored colour of 0 to 15 becomes item 1 to 16; anything else gives 0, which
  // ApplyVesselTrackTab takes as no choice.
  g_dialog.colourItem = v.TrackColour >= 0 && v.TrackColour < colours ? static_cast<int16_t>(v.TrackColour + 1) : 0;
  g_dialog.styleItems = TrackStyleNames();
  const int styles = static_cast<int>(g_dialog.styleItems.size());
  g_dialog.styleItem = v.TrackLineStyle >= 0 && v.TrackLineStyle < styles ? static_cast<int16_t>(v.TrackLineStyle + 1) : 0;
  Changed();
}

void FillVesselDeviationTab() {
  Deviation::InitDeviation();
  Deviation::DrawDeviationCurve();
}

// Returns false at the first bad entry, after replacing its text and selecting the tab that holds
// it, so the dialog can stay open there.
bool ValidateVesselEntries() {
  if (DialogChecked("ChkPredictor")) {
    const std::string message = "Predictor interval from " + std::to_string(kPredictorMinMinutes) + " to " +
                                std::to_string(kPredictorMaxMinutes) + " minutes.";
    double value = 0;
    if (!GenFuncs::ReadTypedNumber(DialogText("TxtPredictor"), value)) {
      Ask(message, Mb::Exclamation | Mb::OKOnly);
      SetDialogText("TxtPredictor", "5");
      g_dialog.tab = 0;
      return false;
    }
    // The limits are tested on the rounded number, with halves going to the even side: 2.5 counts
    // as 2 and 3.5 as 4. An accepted text is not rewritten, so 7.4 is tested as 7 but applied as
    // 7.4.
    const double whole = Vb::RoundEven(value);
    // Written as a negated range so that a value that is not a number fails too.
    if (!(whole >= kPredictorMinMinutes && whole <= kPredictorMaxMinutes)) {
      Ask(message, Mb::Exclamation | Mb::OKOnly);
      const double clamped = Common::MaxOf(Common::MinOf(whole, kPredictorMaxMinutes), kPredictorMinMinutes);
      SetDialogText("TxtPredictor", Vb::CStr(clamped));
      g_dialog.tab = 0;
      return false;
    }
  }
  // The position matters only when dead reckoning and "Set position" are both ticked; otherwise
  // its text is left unread.
  if (!DialogChecked("ChkEnabledDR") || !DialogChecked("ChkUpdatePos")) return true;
  std::string lat = DialogText("TxtUpdateLat"), lon = DialogText("TxtUpdateLong");
  if (!GenFuncs::ParseLatLong(lat, lon)) {
    SetDialogText("TxtUpdateLat", "");
    SetDialogText("TxtUpdateLong", "");
    g_dialog.tab = 1;
    return false;
  }
  // The parsed form goes back into the boxes because ApplyVesselDRTab reads them as plain numbers,
  // where text in degrees and minutes would lose all but its leading number.
  SetDialogText("TxtUpdateLat", lat);
  SetDialogText("TxtUpdateLong", lon);
  return true;
}

void ApplyVesselGeneralTab() {
  OwnVesselRecord& v = S().vessel;
  const std::string& name = DialogText("TxtName");
  // The name is written to the settings only when it differs, while the flags below are written on
  // every OK.
  if (name != v.Name) {
    v.Name = name;
    WriteSetting(Setting::VesselName, name);
  }
  v.NameDisplay = ToVb(DialogChecked("ChkNameDisplay"));
  WriteFlag(Setting::VesselNameDisplay, v.NameDisplay != 0);
  v.Predictor.Enabled = ToVb(DialogChecked("ChkPredictor"));
  WriteFlag(Setting::VesselPredictor, v.Predictor.Enabled != 0);
  std::string& minutes = DialogText("TxtPredictor");
  std::replace(minutes.begin(), minutes.end(), ',', '.');
  double value = 0;
  // With the predictor off, the minutes in the record and in the settings keep their last value.
  if (v.Predictor.Enabled != 0 && GenFuncs::ReadTypedNumber(minutes, value)) {
    v.Predictor.Minutes = static_cast<float>(value);
    WriteNumber(Setting::VesselPredictorTime, v.Predictor.Minutes);
  }
}

void ApplyVesselTrackTab() {
  OwnVesselRecord& v = S().vessel;
  v.TrackDisplay = ToVb(DialogChecked("ChkTrackDisplay"));
  WriteFlag(Setting::VesselTrackDisplay, v.TrackDisplay != 0);
  // No item selected (a stored value outside the lists): the value stays.
  if (g_dialog.colourItem > 0) v.TrackColour = static_cast<int16_t>(g_dialog.colourItem - 1);
  // Writes the record's value, so with no item selected the stored number is kept as it was.
  WriteNumber(Setting::VesselTrackColour, v.TrackColour);
  if (g_dialog.styleItem > 0) v.TrackLineStyle = static_cast<int16_t>(g_dialog.styleItem - 1);
  WriteNumber(Setting::VesselTrackLineStyle, v.TrackLineStyle);
  v.TrackMode = ToVb(DialogChecked("ChkTrackOn"));
  WriteFlag(Setting::VesselTrackMode, v.TrackMode != 0);
  // With recording off, the conditions and their intervals stay unchanged in the record and the
  // settings, ready for when it is turned on again.
  if (v.TrackMode == 0) return;
  v.TrackTimeMode = ToVb(DialogChecked("ChkTrackTime"));
  WriteFlag(Setting::VesselTrackTimeMode, v.TrackTimeMode != 0);
  v.TrackCourseMode = ToVb(DialogChecked("ChkTrackCourse"));
  WriteFlag(Setting::VesselTrackCourseMode, v.TrackCourseMode != 0);
  v.TrackDistanceMode = ToVb(DialogChecked("ChkTrackDistance"));
  WriteFlag(Setting::VesselTrackDistanceMode, v.TrackDistanceMode != 0);
  double value = 0;
  if (v.TrackTimeMode != 0 && GenFuncs::ReadTypedNumber(DialogText("TxtTrackTime"), value)) {
    v.TrackTimeInterval = static_cast<float>(value);
    WriteNumber(Setting::VesselTrackTimeInterval, v.TrackTimeInterval);
  }
  if (v.TrackCourseMode != 0 && GenFuncs::ReadTypedNumber(DialogText("TxtTrackCourse"), value)) {
    v.TrackCourseChange = static_cast<float>(value);
    WriteNumber(Setting::VesselTrackCourseChange, v.TrackCourseChange);
  }
  if (v.TrackDistanceMode != 0 && GenFuncs::ReadTypedNumber(DialogText("TxtTrackDistance"), value)) {
    float distance = static_cast<float>(value);
    // The box holds the display unit and the record nautical units; the setting gets the converted
    // value, so it does not depend on the unit chosen.
    v.TrackDistance = Units::ToNauticalUnits(Units::KindDistance, distance);
    WriteNumber(Setting::VesselTrackDistance, v.TrackDistance);
  }
}

// Applies the water track and the stream. The COG and SOG boxes are display only in this mode and
// are not read.
void ApplyVesselGPSTab() {
  OwnVesselRecord& v = S().vessel;
  const double course = ApplyValue("TxtCourseGPS");
  const double speed = ApplyValue("TxtSpeedGPS");
  const double set = ApplyValue("TxtSetGPS");
  const double drift = ApplyValue("TxtDriftGPS");
  v.Course = ToTrue(course);
  v.Speed = Knots(speed);
  Tides::SetTideSetDrift(static_cast<float>(set), Knots(drift));
  // Marks the water track as entered by the user. With option 1, or with tide data in use, optGPS
  // is not 0 and the flag keeps the kFalse that ShowVesselProperties gave it.
  if (g_dialog.optGPS == 0) S().GpsWaterTrackEntered = kTrue;
}

void ApplyVesselDRTab() {
  OwnVesselRecord& v = S().vessel;
  if (!DialogChecked("ChkEnabledDR")) {
    // Unticking ends dead reckoning, also while GPS has no fix; other modes, file DR among them,
    // carry on untouched.
    if (v.Mode == kDeadReckoning || v.Mode == kGpsNoFix) {
      int16_t noRedraw = kFalse;
      SetVesselMode(kOffLine, noRedraw);
    }
    return;
  }
  // Yes switches to dead reckoning and goes on to apply the tab. Any other answer leaves file DR
  // in place, and the next test then drops everything typed here.
  if (v.Mode == kFileDR && Ask("Do you wish to cancel FILE DR mode.", Mb::YesNo) == Mb::Yes) {
    int16_t noRedraw = kFalse;
    SetVesselMode(kDeadReckoning, noRedraw);
  }
  if (v.Mode == kFileDR) return;
  // The position is taken only if the user edited it. The box holds formatted text, so applying it
  // unedited could shift the vessel by the rounding.
  if (DialogChecked("ChkUpdatePos") && S().VesselPositionEdited != 0) {
    // Step A: the typed position, always WGS84, is the new DR base.
    v.Position.wgs84.lon = ApplyValue("TxtUpdateLong");
    v.Position.wgs84.lat = ApplyValue("TxtUpdateLat");
    // The base is complete before the mode is switched, so dead reckoning does not start from an
    // old position or time.
    v.DRBaseLongitude = v.Position.wgs84.lon;
    v.DRBaseLatitude = v.Position.wgs84.lat;
    v.DRBaseTime = Platform::GetClock().Timer();
    if (!IsDRMode(v.Mode)) {
      int16_t noRedraw = kFalse;
      SetVesselMode(kDeadReckoning, noRedraw);
    }
    ApplyDRCourseAndSpeed();
    ApplyDRSetAndDrift();
    ChartDisplay::PlaceWGS84Position(v.Position);
    StartVesselTrackSegment();
    CentreOnVessel();
    return;
  }
  ApplyDRCourseAndSpeed();
  ApplyDRSetAndDrift();
  // Without a typed position, a vessel in no DR mode has no base to reckon from, so placing it on
  // the chart begins. The course, speed and stream are already in the record by then.
  if (!IsDRMode(v.Mode) && !Chart::IsNoChart()) StartPlaceVessel();
}

// Returns true only when OK was accepted and the values were applied; it is false without a chart
// or after Cancel.
bool ShowVesselProperties(int16_t tab) {
  if (Chart::IsNoChart()) {
    Ask("There is no chart displayed.", Mb::Exclamation | Mb::OKOnly);
    return false;
  }
  ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
  LoadVesselDialog();
  bool result = false;
  {
    // The inner block destroys the form before UnloadVesselDialog clears the model's callback.
    FrmVessel form;
    FillVesselGeneralTab();
    FillVesselDRTab();
    FillVesselGPSTab();
    FillVesselTrackTab();
    FillVesselDeviationTab();
    g_dialog.tab = tab;
    // The handlers run by the fills may have asked for the focus, and such requests must not carry
    // over to the user's first view.
    g_dialog.focus.clear();
    // Filling the position boxes can set this flag through TextChanged, so it is cleared after the
    // fills; from here on it stands for the user's own typing.
    S().VesselPositionEdited = kFalse;
    form.Refresh();
    Platform::GetPrompter().ShowModal(&form, "FrmVessel");
    if (g_dialog.tag == "OK") {
      // Cleared before the apply, because ApplyVesselGPSTab sets it again only when course and
      // speed were the entered row.
      S().GpsWaterTrackEntered = kFalse;
      ApplyVesselGeneralTab();
      ApplyVesselTrackTab();
      // The mode is read now and not at opening, since ticking the DR box may have ended GPS mode
      // in the meantime.
      if (S().vessel.Mode == kGps)
        ApplyVesselGPSTab();
      else
        ApplyVesselDRTab();
      RefreshVesselConsole();
      result = true;
    }
  }
  UnloadVesselDialog();
  // The chart is redrawn after Cancel as well.
  RedrawChartView();
  return result;
}

// Both modules open the same dialog through their own hook; the first passes the result on and the
// second drops it.
void InstallVesselDialog() {
  VesselHooks::H().ShowVesselProperties = [](int tab) { return ShowVesselProperties(static_cast<int16_t>(tab)); };
  ChartObjects::H().ShowVesselProperties = [](int16_t tab) { ShowVesselProperties(tab); };
}

}  // namespace Vessel
