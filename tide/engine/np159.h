// The NP159 tide engine: one calendar year of tidal data for the standard
// ports (the seven yearly files of the tide data folder), the current port
// and the chosen time. Built into the tide library and the tide
// application; not exported.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/angle.h"
#include "tide/engine/np159_records.h"
#include "tide/engine/tidal_port.h"

// A height that cannot be predicted (no tidal factors for the day, or a
// zero factor): callers draw, export and print nothing for it.
inline constexpr double kNoHeight = kNoValue;
inline bool HasHeight(double height) { return height != kNoHeight; }

// One constituent at `hours` into the day from the day's (A) and the next
// day's (B) tidal angle and factor: phase p in degrees and amplitude a.
// False when either factor is exactly 0. `limit` is the least daily change
// of angle (600 for the semi-diurnals, 300 for the diurnals).
bool ComputeConstituent(double angleA, double factorA, double angleB, double factorB, double g, double H, double limit,
                        double hours, double* phase, double* amplitude);

// The tide data folder: "Tides/" under the suite's data folder, created when missing.
std::string GetTideDataPath();

class CNP159 {
 public:
  CNP159();
  ~CNP159();
  CNP159(const CNP159&) = delete;
  CNP159& operator=(const CNP159&) = delete;

  // 0 loads the current year of the local clock; the loaded year loads nothing.
  // A year whose files hold impossible records (RecordsProblem) is not
  // loaded: no factors, moon phases or ports, and m_LoadProblem says why.
  void LoadYear(int year);
  // Reads the loaded year's files again.
  void ReloadYear();
  void ClearPorts();
  // "<tide data folder><kind><yy>.DAT".
  std::string GetDataFileName(int year, const char* kind) const;

  void LoadTidalFactors(int year);
  void LoadMoonPhases(int year);
  void LoadPorts(int year);
  void LoadShallowWaterCorrections(int year);
  void LoadSeasonalChanges(int year);
  void LoadM2Changes(int year);
  void LoadS2Changes(int year);

  // 1 new moon, 2 first quarter, 3 full moon, 4 last quarter on that date; 0 none.
  int GetMoonPhase(int day, int month, int year) const;
  // The port at `index` becomes current; out of range takes none and keeps
  // the current index. Null when there is no port.
  CTidalPort* SelectPort(int index);
  CTidalPort* GetPort();
  // The port numbered `number` (the port at `index` when it matches with
  // case, else the first match without regard to case, whose position goes
  // to `index`). The current port does not change.
  CTidalPort* FindPort(const char* number, int& index);
  void ToggleDisplayPorts();
  // The port's high and low waters over the loaded year, once per load;
  // nothing for a null port or a port that has them already.
  void ComputeCurve(CTidalPort* port);

  // The port's height in metres at a port zone time; kNoHeight when the
  // day or the next has no tidal factors or a zero factor.
  double GetHeight(int dayOfYear, int year, double secondsOfDay, const CTidalPort* port) const;
  // Days from the nearest spring day, -7..7 (negative before it).
  int GetDaysFromSprings(int dayOfYear, int year) const;

  // 0 UTC, 1 Local, 2 Port.
  void SetTimeZoneMode(int mode);
  // 0 Off, 1 On, 2 Auto, as the zone mode allows.
  void SetDaylightSavingMode(int mode);
  // UTC, kept inside the loaded year.
  void SetTime(double utc);
  void SetDisplayTime(double display);
  double ToDisplayTime(double utc) const;
  double FromDisplayTime(double display) const;
  // Seconds, UTC = local + bias.
  double GetLocalBias() const;
  std::string GetTimeZoneName() const;
  void SaveTimeSettings() const;
  // "TimeZoneMode" then "DaylightSavingMode" of the "Tides" settings, applied in that order.
  void LoadTimeSettings();

  int32_t m_Year = 0;
  int32_t m_PortIndex = -1;
  double m_YearStart = 0;
  double m_YearEnd = 0;
  double m_Time = 0;
  double m_DisplayTime = 0;
  int32_t m_TimeZoneMode = 0;
  int32_t m_DaylightSavingMode = 2;
  bool m_DisplayPorts = false;
  std::vector<TidalFactorDef> m_TidalFactors;  // element 0 is 1 January
  std::vector<MoonPhaseDef> m_MoonPhases;
  std::vector<int32_t> m_SpringDays;  // day numbers of each new and full moon
  std::vector<std::unique_ptr<CTidalPort>> m_Ports;
  // How often the ports were read afresh: a run that holds a port across
  // events sees the port it holds has gone when this changed.
  int m_Loads = 0;
  // Why the loaded year's data were refused ("TAF26.DAT: record 3: ..."); "" when they were not.
  std::string m_LoadProblem;

 private:
  // The first impossible record among the year's files, named by file; "" when none.
  std::string YearProblem(int year) const;
  // The file's bytes; empty when it is missing or unreadable.
  std::string ReadDataFile(int year, const char* kind) const;
  // The current port without computing anything; null when none.
  const CTidalPort* CurrentPort() const;
  CTidalPort* FirstPortNumbered(const std::string& number) const;
  void SetYearWindow(int year);
};

// The first of a folder's files (names relative to it) that is a yearly
// tide file ("<kind><yy>.DAT" in any letter case) the engine would refuse
// once installed in the tide data folder: its name and why ("is not tidal
// data of 2026 (record 3: ...)"); two empty texts when there is none. Other
// files pass. Each file is judged against the year it would stand for, the
// year ending in its two digits nearest `loadedYear`, whatever its own rows
// say; and when files of the loaded year come, that year as it would stand
// after (each kind as it comes, else as installed) must load. TAF records
// hold no year: `tafYear` tells why a TAF file's bytes are not the year's
// own ("" when they are; TafYearProblem of tide/yearcheck, which the engine
// does not link); an empty one leaves their year unjudged.
struct TideFileProblem {
  std::string name, problem;
};
using TafYearCheck = std::function<std::string(std::string_view bytes, int year)>;
TideFileProblem TideFilesProblem(const std::string& folder, const std::vector<std::string>& names, int loadedYear,
                                 const TafYearCheck& tafYear);
// The year ending in the two digits `yy` nearest `year`.
int NearestYearEnding(int yy, int year);

// Port numbers are compared without regard to (ASCII) case.
bool SamePortNumber(const std::string& a, const std::string& b);
