/*
 * Loads one year of tidal data from seven yearly files and hands out its ports. A load first
 * checks the files' records and keeps nothing of the year when one is refused. Ports are built
 * from Part3, and the TableVI, Seasonal, M2 and S2 tables are then attached to them by port
 * number, so the ports must exist first. Loading another year destroys the port objects, and
 * pointers handed out earlier end with them. The free functions at the end put files through the
 * same record check before they are installed.
 */
#include "tide/engine/np159.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "common/clock_functions.h"
#include "common/data_folders.h"
#include "common/settings.h"
#include "platform/fs.h"

namespace {

constexpr const char* kTidesSection = "Tides";
constexpr const char* kDisplayPortsValue = "DisplayPorts";

// The cast to unsigned char matters: toupper is undefined for negative values other than EOF, and
// a char above 127 may be negative.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The kind and two-digit year of a yearly file's name; false for another name.
bool YearlyFileName(const std::string& path, std::string* kind, int* yy) {
  const size_t slash = path.find_last_of("/\\");
  const std::string name = Upper(slash == std::string::npos ? path : path.substr(slash + 1));
  for (const char* k : {"TAF", "MOON", "PART3", "TABLEVI", "SEASONAL", "M2", "S2"}) {
    const std::string upper = k;
    // Exactly six characters must follow the kind: for part326.dat, PART3 leaves 26.DAT and the
    // year is 26. The length test also guarantees the characters that are indexed below.
    if (name.size() != upper.size() + 6 || name.compare(0, upper.size(), upper) != 0) continue;
    const std::string rest = name.substr(upper.size());
    if (!std::isdigit(static_cast<unsigned char>(rest[0])) || !std::isdigit(static_cast<unsigned char>(rest[1])) ||
        rest.substr(2) != ".DAT")
      continue;
    // Matching is done in capitals, but the kind goes back in the mixed-case spelling that the
    // callers' lists of kinds use, since they compare it with case.
    static const std::map<std::string, std::string> kKinds = {{"PART3", "Part3"}, {"TABLEVI", "TableVI"},
                                                               {"SEASONAL", "Seasonal"}};
    const auto spelt = kKinds.find(upper);
    *kind = spelt == kKinds.end() ? upper : spelt->second;
    *yy = (rest[0] - '0') * 10 + (rest[1] - '0');
    return true;
  }
  return false;
}

std::string ReadOrEmpty(const std::string& path) {
  try {
    return Platform::Fs::ReadAll(path);
  } catch (...) {
    return {};
  }
}

// Folds only A to Z, whatever the locale; other bytes come back unchanged and so match only
// themselves.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void Give(MonthlyTable& table, const std::array<double, 13>& values) {
  table.found = true;
  table.values = values;
}

}  // namespace

std::string GetTideDataPath() { return GetDataSubFolder("Tides\\"); }

bool SamePortNumber(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

CNP159::CNP159() {
  m_DisplayPorts = CSettings::GetBool(kTidesSection, kDisplayPortsValue, false);
  m_Time = GetLocalSeconds();
  m_DisplayTime = m_Time;
  SetYearWindow(GetLocalYear());
  LoadYear(GetLocalYear());
  SelectPort(0);
  LoadTimeSettings();
}

CNP159::~CNP159() { ClearPorts(); }

void CNP159::SetYearWindow(int year) {
  // The end is taken as day 1 of the following year, so leap years need no case of their own.
  m_YearStart = DateToSeconds(1, year, 0);
  m_YearEnd = DateToSeconds(1, year + 1, 0);
}

void CNP159::LoadYear(int year) {
  if (year == 0) year = GetLocalYear();
  if (year == m_Year) return;
  const int previousIndex = m_PortIndex;
  // The number is copied as text because ClearPorts destroys the port that holds it.
  const std::string previousNumber = previousIndex >= 0 && previousIndex < static_cast<int>(m_Ports.size())
                                         ? m_Ports[previousIndex]->m_Number
                                         : std::string();
  ClearPorts();
  ++m_Loads;
  // Decided before anything is loaded, because LoadPorts consults m_LoadProblem.
  m_LoadProblem = YearProblem(year);
  if (m_LoadProblem.empty()) {
    LoadTidalFactors(year);
    LoadMoonPhases(year);
    LoadPorts(year);
  } else {
    // The ports are already gone; these tables must go too, or the previous year's factors and
    // moons would stand under the new year.
    m_TidalFactors.clear();
    m_MoonPhases.clear();
    m_SpringDays.clear();
  }
  m_Year = year;
  SetYearWindow(year);
  // SelectPort leaves the index alone when it is out of range, so without this reset a stale
  // position could survive. A port the new year does not list is replaced by the one at its old
  // place; if the old index was 40 and the new list has 30 ports, the index stays -1.
  m_PortIndex = -1;
  // The port that was current stays current when the new year lists it,
  // whatever its place in the new list.
  int index = previousIndex < 0 ? 0 : previousIndex;
  if (!previousNumber.empty()) {
    for (size_t i = 0; i < m_Ports.size(); ++i) {
      if (m_Ports[i]->m_Number == previousNumber) {
        index = static_cast<int>(i);
        break;
      }
    }
  }
  SelectPort(index);
}

void CNP159::ReloadYear() {
  const int year = m_Year;
  // Zero defeats the early return for a year already loaded. The year was saved first, as LoadYear
  // would take 0 for the current local year.
  m_Year = 0;
  LoadYear(year);
}

void CNP159::ClearPorts() { m_Ports.clear(); }

// Stops at the first file with a problem and reports its bare name without the folder. The bytes
// read here are not kept; each loader reads its file again.
std::string CNP159::YearProblem(int year) const {
  for (const char* kind : {"TAF", "MOON", "Part3", "TableVI", "Seasonal", "M2", "S2"}) {
    const std::string problem = Np159Records::RecordsProblem(kind, ReadDataFile(year, kind), year);
    if (problem.empty()) continue;
    const std::string path = GetDataFileName(year, kind);
    const size_t slash = path.find_last_of("/\\");
    return (slash == std::string::npos ? path : path.substr(slash + 1)) + ": " + problem +
           "; the tidal data of " + std::to_string(year) + " were not loaded.";
  }
  return {};
}

std::string CNP159::GetDataFileName(int year, const char* kind) const {
  char name[64];
  // Adding 100 before the second remainder keeps the two digits non-negative: 2026 gives 26, 2005
  // gives 05 and -1 gives 99.
  std::snprintf(name, sizeof name, "%s%02d.%s", kind, (year % 100 + 100) % 100, "DAT");
  return GetTideDataPath() + name;
}

std::string CNP159::ReadDataFile(int year, const char* kind) const {
  try {
    return Platform::Fs::ReadAll(Platform::Fs::Resolve(GetDataFileName(year, kind)));
  } catch (...) {
    return {};  // a missing or unreadable file leaves its table empty
  }
}

void CNP159::LoadTidalFactors(int year) { m_TidalFactors = Np159Records::ReadTaf(ReadDataFile(year, "TAF")); }

void CNP159::LoadMoonPhases(int year) {
  m_SpringDays.clear();
  m_MoonPhases = Np159Records::ReadMoon(ReadDataFile(year, "MOON"));
  for (const MoonPhaseDef& m : m_MoonPhases) {
    // Elements 0 and 2 are the new and full moon, numbered 1 and 3 by GetMoonPhase; the quarters
    // are left out of the spring days.
    for (const auto& phase : {m.phases[0], m.phases[2]})
      m_SpringDays.push_back(static_cast<int32_t>(DayNumberOfDate(phase.day, phase.month, phase.year)));
  }
}

void CNP159::LoadPorts(int year) {
  ClearPorts();
  // SelectPort and FindPort call this whenever the list is empty, so without the test the next
  // lookup would bring in the ports of a refused year. A good load passes, as its problem text is
  // empty.
  if (!m_LoadProblem.empty() && year == m_Year) return;  // the refused year stays without ports
  for (const Np159Records::Port& r : Np159Records::ReadPorts(ReadDataFile(year, "Part3"))) {
    auto port = std::make_unique<CTidalPort>();
    port->m_Number = r.number;
    port->m_Name = r.name;
    port->m_Country = r.country;
    // The file's degrees are converted here; the port holds its position in radians.
    port->m_Longitude = r.longitude * kRadiansPerDegree;
    port->m_Latitude = r.latitude * kRadiansPerDegree;
    const auto& c = r.constants;
    port->m_Z0 = c[0];
    port->m_M2g = c[1];
    port->m_M2H = c[2];
    port->m_S2g = c[3];
    port->m_S2H = c[4];
    port->m_K1g = c[5];
    port->m_K1H = c[6];
    port->m_O1g = c[7];
    port->m_O1H = c[8];
    port->m_f4 = c[9];
    port->m_F4 = c[10];
    port->m_f6 = c[11];
    port->m_F6 = c[12];
    port->m_ZoneOffset = Np159Records::ZoneSeconds(r.zone);
    m_Ports.push_back(std::move(port));
  }
  // These four look ports up in m_Ports and return at once when it is empty, so they must follow
  // the loop above.
  LoadShallowWaterCorrections(year);
  LoadSeasonalChanges(year);
  LoadM2Changes(year);
  LoadS2Changes(year);
}

// The pointer is borrowed from m_Ports and ends with ClearPorts. When ports share a number, only
// the first receives the corrections looked up through here.
CTidalPort* CNP159::FirstPortNumbered(const std::string& number) const {
  for (const auto& port : m_Ports)
    if (SamePortNumber(port->m_Number, number)) return port.get();
  return nullptr;
}

void CNP159::LoadShallowWaterCorrections(int year) {
  if (m_Ports.empty()) return;
  for (const Np159Records::TableVi& r : Np159Records::ReadTableVi(ReadDataFile(year, "TableVI"))) {
    CTidalPort* port = FirstPortNumbered(r.number);
    if (!port) continue;
    port->m_HasTableVI = true;
    port->m_SpringsLag = r.springsLag;
    port->m_AverageMeanLevel = r.averageMeanLevel;
    port->m_CorrectedMeanLevel = r.correctedLevels;
  }
}

void CNP159::LoadSeasonalChanges(int year) {
  if (m_Ports.empty()) return;
  for (const Np159Records::Seasonal& r : Np159Records::ReadSeasonal(ReadDataFile(year, "Seasonal"))) {
    // A record covers a run of ports by their place in the list, not by comparing numbers. With
    // ports 1, 2, 2a, 3 and a record from 2 to 3, port 1 is passed over and the other three get
    // the values. The last port met before the first is ignored, and if the last is not listed the
    // run goes on to the end of the list.
    bool inRun = false;
    for (const auto& port : m_Ports) {
      if (SamePortNumber(port->m_Number, r.first)) {
        inRun = true;
        Give(port->m_SeasonalMeanLevel, r.values);
        // A run of one port ends where it starts.
        if (SamePortNumber(r.first, r.last)) break;
      } else if (SamePortNumber(port->m_Number, r.last)) {
        if (inRun) {
          Give(port->m_SeasonalMeanLevel, r.values);
          break;
        }
      } else if (inRun) {
        Give(port->m_SeasonalMeanLevel, r.values);
      }
    }
  }
}

namespace {

// The member pointers let one loop serve both M2 and S2. A later record for the same port and kind
// overwrites the earlier one.
void LoadMonthlyChanges(const std::vector<Np159Records::Monthly>& records,
                        const std::function<CTidalPort*(const std::string&)>& find, MonthlyTable CTidalPort::*amplitude,
                        MonthlyTable CTidalPort::*phase) {
  for (const Np159Records::Monthly& r : records) {
    CTidalPort* port = find(r.number);
    if (!port) continue;
    // Hm matches in any letter case, but the phase kind must begin with a small g; other kinds are
    // skipped.
    if (SamePortNumber(r.kind, "Hm"))
      Give(port->*amplitude, r.values);
    else if (!r.kind.empty() && r.kind[0] == 'g')
      Give(port->*phase, r.values);
  }
}

}  // namespace

void CNP159::LoadM2Changes(int year) {
  if (m_Ports.empty()) return;
  LoadMonthlyChanges(Np159Records::ReadMonthly(ReadDataFile(year, "M2")),
                     [this](const std::string& n) { return FirstPortNumbered(n); }, &CTidalPort::m_M2HByMonth,
                     &CTidalPort::m_M2gByMonth);
}

void CNP159::LoadS2Changes(int year) {
  if (m_Ports.empty()) return;
  LoadMonthlyChanges(Np159Records::ReadMonthly(ReadDataFile(year, "S2")),
                     [this](const std::string& n) { return FirstPortNumbered(n); }, &CTidalPort::m_S2HByMonth,
                     &CTidalPort::m_S2gByMonth);
}

int CNP159::GetMoonPhase(int day, int month, int year) const {
  for (const MoonPhaseDef& m : m_MoonPhases) {
    for (int i = 0; i < 4; ++i) {
      const auto& p = m.phases[i];
      if (p.day == day && p.month == month && p.year == year) return i + 1;
    }
  }
  return 0;
}

CTidalPort* CNP159::SelectPort(int index) {
  // An empty list is read on demand, so a lookup after ClearPorts works again.
  if (m_Ports.empty()) LoadPorts(m_Year);
  if (m_Ports.empty()) return nullptr;
  CTidalPort* port = nullptr;
  if (index >= 0 && index < static_cast<int>(m_Ports.size())) {
    port = m_Ports[index].get();
    m_PortIndex = index;
  }
  // Also reached with a null port when the index is out of range; ComputeCurve does nothing for
  // null.
  ComputeCurve(port);
  return port;
}

CTidalPort* CNP159::GetPort() { return SelectPort(m_PortIndex); }

CTidalPort* CNP159::FindPort(const char* number, int& index) {
  if (m_Ports.empty()) LoadPorts(m_Year);
  if (!number || !*number || m_Ports.empty()) return nullptr;
  // The index is both hint and result: an out-of-range hint becomes 0 in the caller's variable
  // even when nothing is found.
  if (index < 0 || index >= static_cast<int>(m_Ports.size())) index = 0;
  const std::string wanted = number;
  // Trying the hinted port first, with case, lets a caller stay on a later port whose number
  // differs from an earlier one only in case, which the search below would not reach.
  if (m_Ports[index]->m_Number == wanted) return m_Ports[index].get();
  for (size_t i = 0; i < m_Ports.size(); ++i) {
    if (SamePortNumber(m_Ports[i]->m_Number, wanted)) {
      index = static_cast<int>(i);
      ComputeCurve(m_Ports[i].get());
      return m_Ports[i].get();
    }
  }
  return nullptr;
}

void CNP159::ToggleDisplayPorts() {
  m_DisplayPorts = !m_DisplayPorts;
  CSettings::WriteBool(kTidesSection, kDisplayPortsValue, m_DisplayPorts);
}

// The inner sum gives a difference from -50 to 49, so the result lies between 49 years before and
// 50 after. For 2026, 99 gives 77 - 50 = 27 and so 1999; 76 gives 0 - 50 = -50 and so 2076, the
// later year winning the tie.
int NearestYearEnding(int yy, int year) { return year - (((year % 100 - yy) % 100 + 150) % 100 - 50); }

TideFileProblem TideFilesProblem(const std::string& folder, const std::vector<std::string>& names, int loadedYear,
                                 const TafYearCheck& tafYear) {
  std::string kind;
  int yy = 0;
  std::set<std::string> loadedKinds;  // the kinds of the loaded year that come
  for (const std::string& name : names) {
    if (!YearlyFileName(name, &kind, &yy)) continue;
    // A file replaces the one of its name, which the engine reads as the
    // year nearest the loaded one: its own rows cannot move it to another century.
    const int year = NearestYearEnding(yy, loadedYear);
    const std::string bytes = ReadOrEmpty(folder + "/" + name);
    std::string problem = Np159Records::RecordsProblem(kind, bytes, year);
    // The year check runs only on a TAF file whose records passed, and only when the caller
    // supplied one.
    if (problem.empty() && kind == "TAF" && tafYear) problem = tafYear(bytes, year);
    if (!problem.empty()) return {name, "is not tidal data of " + std::to_string(year) + " (" + problem + ")"};
    if (year == loadedYear) loadedKinds.insert(kind);
  }
  // Files for other years alone leave the loaded year as it is, so its installed files are not
  // examined.
  if (loadedKinds.empty()) return {};
  // The loaded year as it would stand after: the kinds that do not come
  // stay as installed, and the reload must take them beside the new ones.
  for (const char* k : {"TAF", "MOON", "Part3", "TableVI", "Seasonal", "M2", "S2"}) {
    if (loadedKinds.count(k)) continue;
    char installed[64];
    // Must build the same name as GetDataFileName, or the file checked here would not be the one
    // the reload reads.
    std::snprintf(installed, sizeof installed, "%s%02d.DAT", k, (loadedYear % 100 + 100) % 100);
    std::string bytes;
    try {
      bytes = Platform::Fs::ReadAll(Platform::Fs::Resolve(GetTideDataPath() + installed));
    } catch (...) {
      continue;  // a missing file leaves its table empty, as the reload does
    }
    const std::string problem = Np159Records::RecordsProblem(k, bytes, loadedYear);
    if (!problem.empty())
      return {installed, "as installed would leave the tidal data of " + std::to_string(loadedYear) +
                             " unreadable (" + problem + ")"};
  }
  return {};
}
