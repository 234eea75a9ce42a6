/*
 * Translates small setting indices into keys of the per-user store and reads or writes their
 * texts. Each access looks up the index's row in a sorted table built on first use, builds the
 * store path from the current section, and chooses the path or string call by the row's form.
 * Reads come in three strengths over the same ReadRaw: one falls back to the default, one returns
 * nullopt and one throws. Failures pass through NoteFailure, which keeps a shared count and logs
 * the first. The section comes from Globals, so apart from MarivexDir no setting can be reached
 * before InitGlobals has set it.
 */
#include "velkar/foundation/registry.h"

#include <QDebug>
#include <algorithm>

#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/vbnum.h"
#include "velkar/foundation/globals.h"

namespace Registry {
namespace {

using F = SettingForm;

// Joins the grouped rows and the console rows into one table. A new setting needs an index no
// other row uses and a matching name in the Setting enum. The key texts identify values already
// stored, so they must keep their exact spelling, odd ones included; a changed key would make
// existing values read as missing.
std::vector<SettingEntry> BuildTable() {
  // The form decides more than the default does: with an empty stored text, ZoomRect (BoolFalse)
  // counts as on while CoDist1 (BoolTrue) counts as off. Path rows also use a different store call
  // from the rest.
  std::vector<SettingEntry> t = {
      // Program state and folders.
      {0, "MainInstall", "0", F::Integer, true},
      {2, "ColourWarning", "0", F::Integer, true},
      {4, "LastFileDataStamp", "", F::Text, true},
      {5, "UserDataPath", "", F::Path, true},
      {6, "MainDataPath", "", F::Path, true},
      {8, "LastChartNumber", "4000    ", F::Text, true},
      {9, "InitialSelect", "256", F::Integer, true},
      {10, "ChartManList", InstalledChartsCaption, F::Text, true},
      {11, "PaletteMode", "0", F::Integer, true},
      {12, "ChartPrintOptions", "1048548", F::Integer, true},
      {60, "PublicationDate", "0", F::Date, true},
      {63, "PathUpdateCD", "<CD>:\\", F::Path, true},
      {64, "PathChartCD", "<CD>:\\", F::Path, true},
      {65, "MarivexDir", "", F::Path, true},
      {180, "GDD File Name", "", F::Text, true},
      // Main window.
      {15, "WindowState", "2", F::Integer, true},
      {16, "WindowLeft", "-1", F::Real, true},
      {17, "WindowTop", "-1", F::Real, true},
      {18, "WindowWidth", "-1", F::Real, true},
      {19, "WindowHeight", "-1", F::Real, true},
      {140, "AutoStartupGPS", "0", F::Integer, true},
      {141, "AutoStartupChart", "False", F::BoolFalse, true},
      {142, "ForceWGS84Datum", "False", F::BoolFalse, true},
      // Units.
      {20, "UnitsDistance", "NauticalMiles", F::Text, true},
      {21, "UnitsSpeed", "Knots", F::Text, true},
      {22, "UnitsAngle", "True", F::Text, true},
      {23, "UnitsVesselAngle", "0", F::Integer, true},
      // Display options.
      {24, "ZoomRect", "True", F::BoolFalse, true},
      {25, "ActiveCoord", "True", F::BoolFalse, true},
      {26, "RangeDP", "3", F::Integer, true},
      {27, "CoDist1", "False", F::BoolTrue, true},
      {28, "CoDist2", "False", F::BoolTrue, true},
      {29, "CoDist3", "False", F::BoolTrue, true},
      {30, "CoDist4", "False", F::BoolTrue, true},
      {31, "DisplayTypeWaypoint", "1", F::Integer, true},
      {32, "DisplayTypeRoute", "1", F::Integer, true},
      {33, "DisplayTypeBoundary", "0", F::Integer, true},
      // Own vessel, alarms and tracks.
      {13, "VesselName", "Kestavo", F::Text, true},
      {14, "VesselNameDisplay", "False", F::BoolFalse, true},
      {34, "WaypointAlarmStatus", "True", F::BoolFalse, true},
      {35, "WaypointAlarmRange", "0.5", F::Real, true},
      {36, "XTEAlarmStatus", "True", F::BoolFalse, true},
      {37, "XTEAlarmRange", "0.3", F::Real, true},
      {38, "PredictorAlarmStatus", "False", F::BoolTrue, true},
      {39, "AutoscrollTime", "0", F::Real, true},
      {160, "VesselPredictor", "False", F::BoolTrue, true},
      {161, "VesselPredictorTime", "5.0", F::Real, true},
      {162, "VesselTrackMode", "True", F::BoolTrue, true},
      {163, "VesselTrackTimeMode", "True", F::BoolTrue, true},
      {164, "VesselTrackTimeInterval", "5.0", F::Real, true},
      {165, "VesselTrackCourseMode", "True", F::BoolTrue, true},
      {166, "VesselTrackCourseChange", "10.0", F::Real, true},
      {167, "VesselTrackDistanceMode", "False", F::BoolTrue, true},
      {168, "VesselTrackDistance", "5.0", F::Real, true},
      {169, "VesselTrackDisplay", "True", F::BoolTrue, true},
      {170, "VesselTrackColour", "10", F::Integer, true},
      {171, "VesselTrackLineStyle", "2", F::Integer, true},
      // Instrument ports.
      {40, "Fixora", "1", F::Integer, true},
      {41, "GPSBaudRate", "4800", F::Integer, true},
      {42, "GPSDelay", "20", F::Integer, true},
      {43, "DiffGPS", "0", F::Flag, true},
      {44, "Checksums", "False", F::BoolTrue, true},
      {45, "WPMode", "0", F::Integer, true},
      {46, "NMEA_GGA", "True", F::BoolTrue, true},
      {47, "NMEA_GLL", "False", F::BoolTrue, true},
      {48, "NMEA_RMC", "False", F::BoolTrue, true},
      {85, "NMEA_AIVDO", "False", F::BoolTrue, true},
      {49, "AISPort", "2", F::Integer, true},
      {50, "AISBaudRate", "4800", F::Integer, true},
      {51, "AISLabels", "0", F::Flag, true},
      {52, "AISEnable", "0", F::Flag, true},
      {53, "AISUseFixora", "False", F::BoolTrue, true},
      {54, "AISTimeout", "300", F::Real, true},
      {86, "AISChecksums", "False", F::BoolTrue, true},
      {55, "ARPAPort", "2", F::Integer, true},
      {56, "ARPABaudRate", "4800", F::Integer, true},
      {57, "ARPADelay", "20", F::Integer, true},
      {58, "ARPALabels", "0", F::Flag, true},
      {59, "ARPAEnable", "0", F::Flag, true},
      {80, "AutopilotActive", "0", F::Flag, true},
      {81, "AutopilotAdvance", "0", F::Flag, true},
      {82, "AutopilotSettings", "511", F::Integer, true},
      {90, "GyroPort", "2", F::Integer, true},
      {91, "GyroBaudRate", "4800", F::Integer, true},
      {92, "GyroUseCOG", "False", F::BoolTrue, true},
      {93, "GyroUseFixora", "True", F::BoolTrue, true},
      {94, "GyroUseGyroPort", "False", F::BoolTrue, true},
      // Chart overlays.
      {75, "Coast Linestyle", "0", F::Integer, true},
      // Kept with no caller.
      {150, "FullSYSMOptions", "0", F::Integer, false},
      {200, "TileCompleteChart", "0", F::Integer, true},
  };
  // Console rows: every one "True", B (T).
  static const struct { SettingIndex index; const char* key; } console[] = {
      {100, "ConsoleVisible"}, {101, "ConsoleVesselPoistion"}, {102, "ConsoleVesselCourse"},
      {103, "ConsoleVesselSpeed"}, {104, "ConsoleVesselCOG"}, {105, "ConsoleVesselSOG"},
      {106, "ConsoleCursorPosition"}, {107, "ConsoleCursorRange"}, {108, "ConsoleCursorBearing"},
      {109, "ConsoleWaypointName"}, {110, "ConsoleWaypointPosition"},
      {111, "ConsoleWaypointRange"}, {112, "ConsoleWaypointBearing"}, {113, "ConsoleWaypointVMG"},
      {114, "ConsoleWaypointTTG"}, {115, "ConsoleWaypointETATime"},
      {116, "ConsoleWaypointETADate"}, {117, "ConsoleWaypointXTE"},
      {118, "ConsoleWaypointSteer"}, {119, "ConsoleTideSet"}, {120, "ConsoleTideDrift"},
      {121, "ConsoleAISID"}, {122, "ConsoleAISCallSign"}, {123, "ConsoleAISName"},
      {124, "ConsoleAISType"}, {125, "ConsoleAISStatus"}, {126, "ConsoleAISUpdate"},
      {127, "ConsoleAISPosition"}, {128, "ConsoleAISAccuracy"}, {129, "ConsoleAISGpsType"},
      {130, "ConsoleAISSog"}, {131, "ConsoleAISCog"}, {132, "ConsoleVesselHDG"},
      {133, "ConsoleAISGyro"}, {134, "ConsoleAISSize"}, {135, "ConsoleAISEta"},
      {136, "ConsoleARPAName"}, {137, "ConsoleARPAPosition"}, {138, "ConsoleARPARange"},
      {139, "ConsoleARPABearing"}, {143, "ConsoleDDEName"}, {144, "ConsoleDDEPosition"},
      {145, "ConsoleDDESpeed"}, {146, "ConsoleDDECourse"},
      // The ARPA course, speed and heading rows and the AIS rate of turn.
      {147, "ConsoleARPACourse"}, {148, "ConsoleARPASpeed"}, {149, "ConsoleARPAHeading"},
      {151, "ConsoleAISRot"},
  };
  // The console rows differ only in index and key, so the shared default, form and writable flag
  // are added here.
  for (const auto& c : console) t.push_back({c.index, c.key, "True", F::BoolTrue, true});
  // FindSetting searches by halves and depends on this order. The groups above are not in index
  // order, and the console rows interleave with them: 150 comes from the first list, 149 and 151
  // from the second.
  std::sort(t.begin(), t.end(),
            [](const SettingEntry& a, const SettingEntry& b) { return a.index < b.index; });
  return t;
}

// Counts each failure it is given but logs only the first, so a broken store does not flood the
// log when many settings are read. Reset clears both the count and the flag, after which the next
// failure is logged again.
void NoteFailure(const char* what, SettingIndex index, const Platform::VbError& e) {
  State& s = S();
  ++s.failures;
  if (!s.failureLogged) {
    s.failureLogged = true;
    qWarning("settings store: %s of setting %d (%s) failed: error %d %s", what, int(index),
             SettingKey(index).c_str(), e.number, e.description.c_str());
  }
}

// The table cannot hold MarivexDir's default, because the program folder is known only at run
// time. Before InitGlobals has set that folder the result is an empty text; afterwards it ends in
// a separator.
std::string DefaultOf(const SettingEntry& e) {
  if (e.index == Setting::MarivexDir)
    return Globals::PathToSetting(Globals::S().MarivexDirDefault, true);
  return e.defaultValue;
}

// A section is needed to find a value: before InitGlobals, and for an edition
// without one, the store refuses the call (invalid argument) rather than
// reading or writing values outside every edition's section.
void RequireSection(SettingIndex index) {
  // MarivexDir passes even before InitGlobals, as its section is a constant.
  if (SectionOf(index).empty()) Platform::Raise(5);
}

// The stored text or the default; throws the store's error.
std::string ReadRaw(const SettingEntry& e) {
  // Checked before the store is touched, so a missing section surfaces as error 5 and not as a
  // value that merely seems absent.
  RequireSection(e.index);
  // Paths are native text; every other setting is Windows-1252 text.
  std::optional<std::string> v = e.form == SettingForm::Path
                                     ? Platform::Registry::ReadPath(StorePath(e.index), e.key)
                                     : Platform::Registry::ReadString(StorePath(e.index), e.key);
  // Only an absent value takes the default. A stored empty text is returned as it is, which is how
  // a user's deliberately blank VesselName stays blank.
  return v ? *v : DefaultOf(e);
}

}  // namespace

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

// Built on the first call and constant afterwards, so the row pointers that FindSetting returns
// stay valid for the rest of the run.
const std::vector<SettingEntry>& SettingTable() {
  static const std::vector<SettingEntry> table = BuildTable();
  return table;
}

const SettingEntry* FindSetting(SettingIndex index) {
  const auto& t = SettingTable();
  // Finds the first row whose index is not below the one asked for, which may belong to another
  // setting: 3 lands on row 4 and 201 on the end. The equality test below turns both into nullptr.
  auto it = std::lower_bound(t.begin(), t.end(), index,
                             [](const SettingEntry& e, SettingIndex i) { return e.index < i; });
  return (it != t.end() && it->index == index) ? &*it : nullptr;
}

std::string SettingKey(SettingIndex index) {
  const SettingEntry* e = FindSetting(index);
  return e ? e->key : "";
}

// Goes through DefaultOf rather than the row's text, so MarivexDir yields the program folder here
// too.
std::string SettingDefault(SettingIndex index) {
  const SettingEntry* e = FindSetting(index);
  return e ? DefaultOf(*e) : "";
}

SettingForm FormOf(SettingIndex index) {
  const SettingEntry* e = FindSetting(index);
  return e ? e->form : SettingForm::None;
}

// The edition's section is read afresh on each call, so a change of edition takes effect at once
// without rebuilding the table.
std::string SectionOf(SettingIndex index) {
  return index == Setting::MarivexDir ? std::string(MarivexSection) : Globals::S().SettingsSection;
}

// For edition 1 a normal setting gives "VB and VBA Program Settings\Kestavo\Quorvel". With no
// section the path would end in a bare backslash, which is why reads and writes call
// RequireSection first.
std::string StorePath(SettingIndex index) {
  return std::string("VB and VBA Program Settings\\") + AppName + "\\" + SectionOf(index);
}


std::optional<std::string> TryReadSetting(SettingIndex index) {
  const SettingEntry* e = FindSetting(index);
  // An unknown index is not a store failure: the caller gets an empty text, not nullopt, and
  // nothing is counted.
  if (!e) return std::string();
  try {
    return ReadRaw(*e);
  } catch (const Platform::VbError& err) {
    NoteFailure("reading", index, err);
  } catch (const std::exception& ex) {
    // Wrapped as error 75 because NoteFailure logs a number and a description.
    NoteFailure("reading", index, Platform::VbError(75, ex.what()));
  }
  return std::nullopt;
}

std::string ReadSetting(SettingIndex index) {
  const SettingEntry* e = FindSetting(index);
  if (!e) return "";
  // A failing store gives the index's default, never an empty text.
  std::optional<std::string> value = TryReadSetting(index);
  // A nullopt can only mean failure here, since the unknown index has already returned, so the
  // default is the right answer.
  return value ? *value : DefaultOf(*e);
}

// For callers that must not mistake a failure for a default. InitGlobals uses it for the folder
// settings: a default of "" after a failed read would look like a first run and make it overwrite
// the user's path.
std::string ReadSettingOrThrow(SettingIndex index) {
  const SettingEntry* e = FindSetting(index);
  if (!e) return "";
  try {
    return ReadRaw(*e);
  } catch (const Platform::VbError& err) {
    NoteFailure("reading", index, err);
    throw;
  }
}

void WriteSetting(SettingIndex index, const std::string& value) {
  const SettingEntry* e = FindSetting(index);
  // Raised outside the try block, so an unknown or read-only index is treated as a caller's error
  // and does not add to the failure count. A missing section, tested inside it, does.
  if (!e || !e->writable) Platform::Raise(5);
  try {
    RequireSection(index);
    // This choice must mirror the one in ReadRaw, or a value would be written in one encoding and
    // read back in another.
    if (e->form == SettingForm::Path)
      Platform::Registry::WritePath(StorePath(index), e->key, value);
    else
      Platform::Registry::WriteString(StorePath(index), e->key, value);
  } catch (const Platform::VbError& err) {
    NoteFailure("writing", index, err);
    throw;
  }
}

bool IsSettingOn(SettingIndex index) {
  const SettingEntry* e = FindSetting(index);
  if (!e) return false;
  // A failed read yields the default text, so XTEAlarmStatus, whose default is "True", still
  // counts as on when the store cannot be read.
  const std::string text = ReadSetting(index);
  switch (e->form) {
    case SettingForm::BoolTrue:
      return text == "True";
    case SettingForm::BoolFalse:
      // An unexpected text leaves the setting on, the reverse of the case above: "yes" is on here
      // and off there.
      return text != "False";
    default:
      // Flags store "-1" for on, so the test is for non-zero rather than for 1. Text without a
      // leading number evaluates to 0 and counts as off.
      return Vb::Val(text) != 0.0;
  }
}

}  // namespace Registry
