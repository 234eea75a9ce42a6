// The edition, its title and settings section, and the program's folders.
// InitGlobals runs once at start-up, after EditionNumber is set and before any
// setting is read. Folders are native absolute paths; join them with
// std::filesystem or Platform::Fs::Resolve for backslash paths of the data
// formats ("raschts\040\4000\4000.HDR").
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace Globals {

namespace stdfs = std::filesystem;

// The title and settings section of an edition (1 to 5); "" outside that range.
std::string EditionTitle(int edition);
std::string EditionSection(int edition);

struct State {
  // Set by start-up before InitGlobals; 1 when nothing else is configured.
  int16_t EditionNumber = 1;

  std::string ProgramTitle;     // caption of the program's message boxes
  std::string SettingsSection;  // section of the settings store

  stdfs::path ProgramFolder;       // read-only resources of the program
  stdfs::path MarivexDirDefault;   // default of setting 65 (the program folder)
  stdfs::path TideProgramFolder;   // ProgramFolder/Marivex
  stdfs::path ProgramDatFolder;    // ProgramFolder/dat (created when missing)
  stdfs::path HelpFile;            // ProgramFolder/Velkar.hlp

  stdfs::path UserDataFolder;   // setting 5
  stdfs::path ChartDataFolder;  // setting 6
  stdfs::path ChartFolder;      // chart and catalogue paths start here
  stdfs::path ChartDatFolder;   // ChartFolder/Dat (created when missing)
  stdfs::path SeafishFolder;    // ChartDataFolder/SeaFish (not created)
  stdfs::path TervikFolder;     // ChartDataFolder/Tervik (not created)
  std::string GDDFileName;      // setting 180, a plain file name without extension

  int16_t ForceWGS84Display = 0;  // -1 true, 0 false
  // The display state the View and Tools menus switch (main_menus), read by
  // every overlay drawer and printer; not stored in the settings.
  int16_t ChartLabelMode = 0;     // 0 own label setting, 1 all on, 2 all off
  int16_t RouteIconsOff = 0;      // -1 forced off
  int16_t CoastDisplayOn = 0;     // -1 while Tools > Coast Data > Display is checked

  // True once InitGlobals has set up every folder; commands that need the
  // folders call RequireFolders first.
  bool FoldersReady = false;
};
State& S();
// Back to the start-up values (EditionNumber 1, everything else empty).
void Reset();

// Sets the edition's globals, finds or creates the folders and reads the
// settings the whole program consults. A failure is reported through the
// common error report (under "InitGlobals", or "Can't Create Directory for
// Charts" once the chart folders are being made) and leaves FoldersReady
// false. Returns FoldersReady.
bool InitGlobals();

// True when the folders are ready; otherwise tells the user that the command
// cannot run and returns false.
bool RequireFolders();

// Where the all-users data folder comes from (the chart engine's data path at
// start-up); by default Platform::Folders::CommonData(). A source that throws
// or returns an empty path makes InitGlobals fail when setting 5 or 6 is empty.
using DataPathSource = std::function<stdfs::path()>;
void SetDataPathSource(DataPathSource source);  // nullptr restores the default

// The chart folder dialog's choice: sets ChartDataFolder and ChartFolder,
// creates the Dat folder when missing, sets ChartDatFolder and writes setting 6.
// Throws VbError 75/76 when the Dat folder cannot be made.
void SetChartDataFolder(const stdfs::path& folder);

// Setting text <-> folder. Path settings hold native text (Platform::Fs).
stdfs::path PathFromSetting(const std::string& text);
// With trailingSeparator the text ends in "/" (MainDataPath keeps one).
std::string PathToSetting(const stdfs::path& folder, bool trailingSeparator);

}  // namespace Globals
