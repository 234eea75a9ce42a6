#include "velkar/targets/tracked_vessels.h"

#include <sys/stat.h>

#include <QDate>
#include <QDebug>

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "velkar/foundation/globals.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/targets/target_bounds.h"

namespace Targets {

namespace {

constexpr int kBadValue = 13;  // type mismatch: a date or span that cannot be read

std::optional<TrackingFileStamp> StatStamp(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  TrackingFileStamp stamp;
  stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.size = static_cast<uint64_t>(st.st_size);
  return stamp;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

// Whole numbers of 1 to `maxDigits` digits separated by ':'; trailing blanks
// allowed. Nothing when the text is not of that form.
std::optional<std::vector<int>> ColonFields(std::string_view text, std::size_t count, int maxDigits) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  std::vector<int> fields;
  std::size_t i = 0;
  while (fields.size() < count) {
    std::size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t digits = i - start;
    if (digits == 0 || digits > static_cast<std::size_t>(maxDigits)) return std::nullopt;
    int value = 0;
    std::from_chars(text.data() + start, text.data() + i, value);
    fields.push_back(value);
    if (fields.size() == count) break;
    if (i >= text.size() || text[i] != ':') return std::nullopt;
    ++i;
  }
  if (i != text.size()) return std::nullopt;
  return fields;
}

// A time of day "H:MM:SS" (or "H:MM"), as a fraction of a day.
double TimeOfDay(std::string_view text) {
  auto f = ColonFields(text, 3, 2);
  if (!f) f = ColonFields(text, 2, 2);
  if (!f) throw Platform::VbError{kBadValue, "Type mismatch"};
  const int h = (*f)[0], m = (*f)[1], s = f->size() > 2 ? (*f)[2] : 0;
  if (h > 23 || m > 59 || s > 59) throw Platform::VbError{kBadValue, "Type mismatch"};
  return (h * 3600 + m * 60 + s) / 86400.0;
}

// A time span "H:MM:SS", hours of any reasonable size, in days.
double TimeSpan(std::string_view text) {
  const auto f = ColonFields(SkipBlanks(text), 3, 6);
  if (!f || (*f)[1] > 59 || (*f)[2] > 59) throw Platform::VbError{kBadValue, "Type mismatch"};
  return ((*f)[0] * 3600.0 + (*f)[1] * 60.0 + (*f)[2]) / 86400.0;
}

// The date rule of a "DATE/TIME:" line: day, month and year found by the
// slashes after the key, the time of day after the blank that follows the
// year. Nothing when a slash or the blank is missing (the line is ignored).
std::optional<double> DateTimeValue(std::string_view line, std::size_t d) {
  const std::size_t slash1 = line.find('/', d);
  if (slash1 == std::string_view::npos) return std::nullopt;
  const std::size_t m = slash1 + 1;
  const std::size_t slash2 = line.find('/', m);
  if (slash2 == std::string_view::npos) return std::nullopt;
  const std::size_t y = slash2 + 1;
  const std::size_t blank = line.find(' ', y);
  if (blank == std::string_view::npos) return std::nullopt;
  const std::size_t t = blank + 1;
  const double day = LeadingNumber(line.substr(d, 3));
  const double month = LeadingNumber(line.substr(m, 2));
  const double year = LeadingNumber(line.substr(y, 4));
  const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
  if (day != std::trunc(day) || month != std::trunc(month) || year != std::trunc(year) || year < 100 ||
      !date.isValid())
    throw Platform::VbError{kBadValue, "Type mismatch"};
  const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
  return days + TimeOfDay(SkipBlanks(line.substr(t)));
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The file's lines with their numbers from 1: CR, CR LF and LF all end
// one; empty lines left out.
template <class F>
void ForEachLine(std::string_view text, F&& handle) {
  std::size_t start = 0;
  int number = 1;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    if (i > start) handle(text.substr(start, i - start), number);
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    ++number;
    start = i + 1;
  }
}

// The vessel leaves its slot (its other fields stay as they were).
void FreeSlot(int index) {
  TrackingState& s = Tracking();
  s.Vessels[static_cast<std::size_t>(index)].VesselID.clear();
  // A vessel that later takes the slot must not become the active one.
  if (s.ActiveTarget == index) s.ActiveTarget = -1;
}

}  // namespace

TrackingState& Tracking() {
  static TrackingState state;
  return state;
}

TrackingFileHooks& TrackingFileH() {
  static TrackingFileHooks hooks;
  return hooks;
}

void ResetTracking() {
  Tracking() = TrackingState{};
  TrackingFileH() = TrackingFileHooks{};
}

double LeadingNumber(std::string_view text) {
  text = SkipBlanks(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digitsStart = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  std::size_t digits = i - digitsStart;
  if (i < text.size() && text[i] == '.') {
    const std::size_t after = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    digits += i - after;
  }
  if (digits == 0) return 0.0;
  std::string number(text.substr(0, i));
  if (number[0] == '+') number.erase(0, 1);
  if (number.back() == '.') number.pop_back();
  double value = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

std::vector<TrackingBlock> ParseTrackingText(std::string_view text, double startOfReading,
                                             std::vector<SkippedTrackingBlock>* skipped) {
  static const char* const kKeys[] = {"VESSEL ID:", "LATITUDE:", "LONGITUDE:", "SPEED:",
                                      "HEADING:",   "POS AGE:",  "DATE/TIME:"};
  std::vector<TrackingBlock> blocks;
  TrackingBlock block;
  block.reportTime = startOfReading;
  bool latitudeFound = false, longitudeFound = false;
  int badLine = 0;  // the first line of the block whose value could not be read
  auto storeBlock = [&] {
    if (badLine != 0) {
      if (skipped) skipped->push_back({block.name, badLine});
    } else if (latitudeFound && longitudeFound && !block.name.empty()) {
      blocks.push_back(block);
    }
  };
  ForEachLine(text, [&](std::string_view line, int number) {
    // A value beyond its bounds (off the globe, an absurd speed or heading)
    // costs its block, as an unreadable date does.
    const auto refuse = [&] {
      if (badLine == 0) badLine = number;
    };
    const std::string upper = Upper(line);
    for (int key = 0; key < 7; ++key) {
      const std::size_t at = upper.find(kKeys[key]);
      if (at == std::string::npos) continue;
      const std::size_t from = at + std::char_traits<char>::length(kKeys[key]);
      const std::string_view value = line.substr(from);
      switch (key) {
        case 0:
          storeBlock();
          // Each block starts clean: nothing of the block before carries over.
          block = TrackingBlock{};
          block.reportTime = startOfReading;
          latitudeFound = longitudeFound = false;
          badLine = 0;
          block.name = std::string(SkipBlanks(value));
          break;
        case 1:
          block.position.lat = LeadingNumber(value) * 3600.0;
          latitudeFound = true;
          if (!IsPositionOnGlobe({0.0, block.position.lat})) refuse();
          break;
        case 2:
          block.position.lon = LeadingNumber(value) * 3600.0;
          longitudeFound = true;
          if (!IsPositionOnGlobe({block.position.lon, 0.0})) refuse();
          break;
        case 3:
          // -1 is the writer's "not known".
          block.speed = LeadingNumber(value);
          if (block.speed != -1 && !IsTargetSpeed(block.speed)) refuse();
          break;
        case 4:
          block.heading = LeadingNumber(value);
          if (block.heading != -1 && !IsTargetCourse(block.heading)) refuse();
          break;
        case 5:
        case 6:
          // A date or span that cannot be read costs its own block only.
          Platform::CatchVbError(
              [&] {
                if (key == 5)
                  block.reportTime = startOfReading - TimeSpan(value);
                else if (const auto when = DateTimeValue(line, from))
                  block.reportTime = *when;
              },
              [&](const Platform::VbError&) {
                if (badLine == 0) badLine = number;
              });
          break;
      }
      return;
    }
  });
  storeBlock();
  return blocks;
}

std::optional<std::filesystem::path> TrackingFilePath() {
  const std::filesystem::path& base = Globals::S().ChartDataFolder;
  if (base.empty()) return std::nullopt;
  return Platform::Fs::Resolve(base, "FileData\\Tracking.dat");
}

void ReadTrackingFile() {
  const auto path = TrackingFilePath();
  if (!path) return;
  TrackingFileHooks& h = TrackingFileH();
  const auto stamp = h.StampOf ? h.StampOf(*path) : StatStamp(*path);
  if (!stamp) return;  // no file: nothing read, removed or moved
  TrackingState& s = Tracking();
  if (stamp != s.LastStamp) {
    const double start = Platform::GetClock().Now();
    std::vector<TrackingBlock> blocks;
    std::vector<SkippedTrackingBlock> skipped;
    // A reading is complete or changes nothing: a failure leaves the stamp
    // as it was, so the next tick tries again.
    const bool read = Platform::CatchVbError(
        [&] {
          if (stamp->size > kMaxTrackingFileBytes) throw Platform::VbError{7, "Out of memory"};
          const std::string text = h.ReadFile ? h.ReadFile(*path) : Platform::Fs::ReadAll(*path);
          blocks = ParseTrackingText(text, start, &skipped);
        },
        [](const Platform::VbError&) {});
    if (read) {
      for (int i = 0; i <= s.HighestTracked && i < kTrackedVessels; ++i)
        s.Vessels[static_cast<std::size_t>(i)].Seen = 0;
      for (const TrackingBlock& b : blocks)
        StoreVesselReport(b.name, b.position, b.speed, b.heading, b.reportTime, start);
      // A vessel whose block was left out keeps its earlier report. The
      // file is not read again until it changes, so this is said once.
      for (const SkippedTrackingBlock& b : skipped) {
        for (int i = 0; i <= s.HighestTracked && i < kTrackedVessels; ++i)
          if (!b.name.empty() && s.Vessels[static_cast<std::size_t>(i)].VesselID == b.name)
            s.Vessels[static_cast<std::size_t>(i)].Seen = 1;
        qWarning().noquote() << "Tracking.dat line" << b.line << ": a value of vessel"
                             << QString::fromLatin1(b.name.data(), static_cast<qsizetype>(b.name.size()))
                             << "cannot be read or is out of bounds: its block is left out";
      }
      for (int i = 0; i <= s.HighestTracked && i < kTrackedVessels; ++i)
        if (s.Vessels[static_cast<std::size_t>(i)].Seen == 0) FreeSlot(i);
      FindHighestTrackedIndex();
      s.LastStamp = stamp;
    }
  }
  DeadReckonTrackedVessels();
}

float CutCourse(double course) {
  double cut = std::floor(course * 100.0) / 100.0;
  if (cut < 0) cut += 360.0;
  else if (cut >= 360.0) cut -= 360.0;
  return static_cast<float>(cut);
}

void StoreVesselReport(const std::string& name, const GeoPosition& position, double speed,
                       double heading, double reportTime, double startOfReading) {
  TrackingState& s = Tracking();
  int slot = -1, firstFree = -1;
  for (int i = 0; i <= s.HighestTracked && i < kTrackedVessels; ++i) {
    const std::string& id = s.Vessels[static_cast<std::size_t>(i)].VesselID;
    if (id.empty()) {
      if (firstFree < 0) firstFree = i;
    } else if (id == name) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    slot = firstFree >= 0 ? firstFree : s.HighestTracked + 1;
    if (slot >= kTrackedVessels) return;  // the table is full: dropped for this reading
    TrackedVesselRecord& taken = s.Vessels[static_cast<std::size_t>(slot)];
    taken.ReportTime = -1;
    taken.ReportCount = 0;
    taken.DRMode = 0;
    if (slot > s.HighestTracked) s.HighestTracked = static_cast<int16_t>(slot);
  }
  TrackedVesselRecord& v = s.Vessels[static_cast<std::size_t>(slot)];
  if (reportTime != v.ReportTime) {
    v.Position.wgs84 = position;
    if (v.ReportCount == 0) {
      v.DRSpeed = 0;
      v.DRCourse = 0;
    } else {
      double course = 0, distance = 0;
      RLGC::CourseDistance(false, v.LastReport.wgs84, position, course, distance);
      v.DRCourse = CutCourse(course);
      v.DRSpeed = reportTime > v.ReportTime
                      ? static_cast<float>(distance / ((reportTime - v.ReportTime) * 86400.0 / 3600.0))
                      : 0.0F;
    }
    v.LastReport = v.Position;
    v.ReportTime = reportTime;
    v.ReadTime = startOfReading;
    v.VesselID = name;
    v.Range = -1;
    v.Bearing = -1;
    v.Speed = static_cast<float>(speed);
    v.Heading = static_cast<float>(heading);
    ++v.ReportCount;
  }
  v.Seen = 1;
}

void FindHighestTrackedIndex() {
  TrackingState& s = Tracking();
  s.HighestTracked = -1;
  for (int i = kTrackedVessels - 1; i >= 0; --i)
    if (!s.Vessels[static_cast<std::size_t>(i)].VesselID.empty()) {
      s.HighestTracked = static_cast<int16_t>(i);
      return;
    }
}

void DeadReckonTrackedVessels() {
  TrackingState& s = Tracking();
  const double now = Platform::GetClock().Now();
  for (int i = 0; i <= s.HighestTracked && i < kTrackedVessels; ++i) {
    TrackedVesselRecord& v = s.Vessels[static_cast<std::size_t>(i)];
    if (v.VesselID.empty() || v.DRMode == 0 || v.ReportCount <= 1) continue;
    const auto elapsed = static_cast<float>(86400.0 * (now - v.ReadTime));
    // One vessel that cannot be moved does not stop the others.
    Platform::CatchVbError(
        [&] { v.Position.wgs84 = RLGC::DeadReckon(v.LastReport.wgs84, v.DRCourse, v.DRSpeed, elapsed); },
        [](const Platform::VbError&) {});
  }
}

TrackedVesselRecord* TrackedVessel(int index) {
  if (index < 0 || index >= kTrackedVessels) return nullptr;
  TrackedVesselRecord& v = Tracking().Vessels[static_cast<std::size_t>(index)];
  return v.VesselID.empty() ? nullptr : &v;
}

int16_t GetActiveTrackedVessel() { return Tracking().ActiveTarget; }
void SetActiveTrackedVessel(int16_t index) { Tracking().ActiveTarget = index; }

std::string TrackedVesselName(int16_t index) {
  const TrackedVesselRecord* v = TrackedVessel(index);
  return v ? v->VesselID : std::string{};
}

int16_t TrackedVesselDRFlag(int16_t index) {
  const TrackedVesselRecord* v = TrackedVessel(index);
  return v ? v->DRMode : int16_t{0};
}

int32_t TrackedVesselReports(int16_t index) {
  const TrackedVesselRecord* v = TrackedVessel(index);
  return v ? v->ReportCount : 0;
}

void SetTrackedVesselDR(int16_t index) {
  TrackedVesselRecord* v = TrackedVessel(index);
  if (v && v->ReportCount > 1) v->DRMode = -1;
}

void SetTrackedVesselLastUpdate(int16_t index) {
  TrackedVesselRecord* v = TrackedVessel(index);
  if (!v) return;
  v->DRMode = 0;
  v->Position = v->LastReport;
}

}  // namespace Targets
