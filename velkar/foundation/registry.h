// The main program's settings store: every persistent preference is a text
// named by a small integer index; a fixed table maps each index to its key,
// its default and the form of its text. Values live in the per-user settings
// store under the application "Kestavo" and the edition's section
// (Globals::S().SettingsSection); MarivexDir alone lives in section "Marivex".
//
// Where the values land: "VB and VBA Program Settings\Kestavo\<section>", i.e.
// $XDG_CONFIG_HOME/Kestavo.ini, group [<section>] (see Platform::Registry::Locate).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Registry {

using SettingIndex = int16_t;

// The application name and the section shared by every edition.
inline constexpr const char* AppName = "Kestavo";
inline constexpr const char* MarivexSection = "Marivex";
// Caption of the chart list's installed-charts entry; the default of ChartManList.
inline constexpr const char* InstalledChartsCaption = "Installed Charts";

// How the text of a setting is written and read.
enum class SettingForm {
  None,        // index without a key
  BoolTrue,    // "True"/"False"; on only when the text is "True"
  BoolFalse,   // "True"/"False"; on unless the text is "False"
  Flag,        // "-1" on, "0" off
  Integer,     // decimal integer (codes)
  Real,        // decimal real, "." as decimal point
  Path,        // folder path
  Date,        // date
  Text,        // plain text
};

// Indices by their key names (keys with blanks drop the blanks).
namespace Setting {
enum : SettingIndex {
  MainInstall = 0, ColourWarning = 2, LastFileDataStamp = 4, UserDataPath = 5, MainDataPath = 6,
  LastChartNumber = 8, InitialSelect = 9, ChartManList = 10, PaletteMode = 11,
  ChartPrintOptions = 12, VesselName = 13, VesselNameDisplay = 14, WindowState = 15,
  WindowLeft = 16, WindowTop = 17, WindowWidth = 18, WindowHeight = 19, UnitsDistance = 20,
  UnitsSpeed = 21, UnitsAngle = 22, UnitsVesselAngle = 23, ZoomRect = 24, ActiveCoord = 25,
  RangeDP = 26, CoDist1 = 27, CoDist2 = 28, CoDist3 = 29, CoDist4 = 30, DisplayTypeWaypoint = 31,
  DisplayTypeRoute = 32, DisplayTypeBoundary = 33, WaypointAlarmStatus = 34,
  WaypointAlarmRange = 35, XTEAlarmStatus = 36, XTEAlarmRange = 37, PredictorAlarmStatus = 38,
  AutoscrollTime = 39, Fixora = 40, GPSBaudRate = 41, GPSDelay = 42, DiffGPS = 43,
  Checksums = 44, WPMode = 45, NMEA_GGA = 46, NMEA_GLL = 47, NMEA_RMC = 48, AISPort = 49,
  AISBaudRate = 50, AISLabels = 51, AISEnable = 52, AISUseFixora = 53, AISTimeout = 54,
  ARPAPort = 55, ARPABaudRate = 56, ARPADelay = 57, ARPALabels = 58, ARPAEnable = 59,
  PublicationDate = 60, PathUpdateCD = 63, PathChartCD = 64, MarivexDir = 65,
  CoastLinestyle = 75, AutopilotActive = 80, AutopilotAdvance = 81, AutopilotSettings = 82,
  NMEA_AIVDO = 85, AISChecksums = 86, GyroPort = 90, GyroBaudRate = 91, GyroUseCOG = 92,
  GyroUseFixora = 93, GyroUseGyroPort = 94,
  ConsoleVisible = 100, ConsoleVesselPoistion = 101, ConsoleVesselCourse = 102,
  ConsoleVesselSpeed = 103, ConsoleVesselCOG = 104, ConsoleVesselSOG = 105,
  ConsoleCursorPosition = 106, ConsoleCursorRange = 107, ConsoleCursorBearing = 108,
  ConsoleWaypointName = 109, ConsoleWaypointPosition = 110, ConsoleWaypointRange = 111,
  ConsoleWaypointBearing = 112, ConsoleWaypointVMG = 113, ConsoleWaypointTTG = 114,
  ConsoleWaypointETATime = 115, ConsoleWaypointETADate = 116, ConsoleWaypointXTE = 117,
  ConsoleWaypointSteer = 118, ConsoleTideSet = 119, ConsoleTideDrift = 120, ConsoleAISID = 121,
  ConsoleAISCallSign = 122, ConsoleAISName = 123, ConsoleAISType = 124, ConsoleAISStatus = 125,
  ConsoleAISUpdate = 126, ConsoleAISPosition = 127, ConsoleAISAccuracy = 128,
  ConsoleAISGpsType = 129, ConsoleAISSog = 130, ConsoleAISCog = 131, ConsoleVesselHDG = 132,
  ConsoleAISGyro = 133, ConsoleAISSize = 134, ConsoleAISEta = 135, ConsoleARPAName = 136,
  ConsoleARPAPosition = 137, ConsoleARPARange = 138, ConsoleARPABearing = 139,
  AutoStartupGPS = 140, AutoStartupChart = 141, ForceWGS84Datum = 142, ConsoleDDEName = 143,
  ConsoleDDEPosition = 144, ConsoleDDESpeed = 145, ConsoleDDECourse = 146,
  ConsoleARPACourse = 147, ConsoleARPASpeed = 148, ConsoleARPAHeading = 149, ConsoleAISRot = 151,
  FullSYSMOptions = 150, VesselPredictor = 160, VesselPredictorTime = 161,
  VesselTrackMode = 162, VesselTrackTimeMode = 163, VesselTrackTimeInterval = 164,
  VesselTrackCourseMode = 165, VesselTrackCourseChange = 166, VesselTrackDistanceMode = 167,
  VesselTrackDistance = 168, VesselTrackDisplay = 169, VesselTrackColour = 170,
  VesselTrackLineStyle = 171, GDDFileName = 180, TileCompleteChart = 200,
};
}  // namespace Setting

// One row of the key table.
struct SettingEntry {
  SettingIndex index;
  const char* key;
  const char* defaultValue;  // MarivexDir's default is the program folder, filled in at read time
  SettingForm form;
  bool writable;             // FullSYSMOptions has a reader key only
};

// The whole table, in index order.
const std::vector<SettingEntry>& SettingTable();
// The row of an index, or nullptr for an index without a key.
const SettingEntry* FindSetting(SettingIndex index);
std::string SettingKey(SettingIndex index);      // "" without a key
std::string SettingDefault(SettingIndex index);  // "" without a key
SettingForm FormOf(SettingIndex index);
// The section an index lives in: "Marivex" for 65, else the edition's section.
std::string SectionOf(SettingIndex index);
// The store path of an index: "VB and VBA Program Settings\Kestavo\<section>".
std::string StorePath(SettingIndex index);

// The stored text, or the default when the key holds no value (an empty value
// stays empty). An index without a key gives "". A failing store gives the
// default, so a failure is never mistaken for a stored text; the first failure
// is logged; so does a read while no section is set (before InitGlobals, or
// an edition without a section). Never shows a message, never throws.
std::string ReadSetting(SettingIndex index);
// Stores the text under the index's key, replacing the old value. An index
// without a key, or one that is read only, and any write while no section is
// set throw VbError 5; a failing store throws its error (75).
void WriteSetting(SettingIndex index, const std::string& value);

// As ReadSetting, but nullopt when the store failed (the failure is logged
// once); an index without a key gives "".
std::optional<std::string> TryReadSetting(SettingIndex index);
// As ReadSetting, but the store's failure is thrown (VbError 75).
std::string ReadSettingOrThrow(SettingIndex index);

// The setting read as a Boolean by its form: B(T) on only for "True", B(F) on
// unless "False", N and I on for a non-zero number; a failing store gives the
// default's meaning.
bool IsSettingOn(SettingIndex index);

struct State {
  bool failureLogged = false;  // the first failing read or write has been logged
  int failures = 0;            // failing store operations since start
};
State& S();
void Reset();

}  // namespace Registry
