/*
 * Builds a table of stream regions from the names of the installed data files, and turns a
 * position and a moment into rate and set through the outside library. InitTideStream has to run
 * first: it gives the library its folders, then adds the regions with the limits the library
 * reports. GetTideStream finds a region by those limits, selects it and asks for the prediction,
 * in that order, because PredictStream does not name a region itself. The table and the shared
 * moment live in one State.
 */
#include "velkar/passage/tide_stream.h"

#include <QDate>

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "platform/errors.h"
#include "platform/fs.h"
#include "velkar/foundation/globals.h"
#include "velkar/passage/stream_library.h"

namespace TideStream {

namespace stdfs = std::filesystem;

namespace {

State g_state;

// A writable buffer of the fixed text, one more byte for a terminating NUL
// that a library writing all 100 characters cannot remove.
struct TextBuffer {
  explicit TextBuffer(const std::string& text) {
    bytes.fill(0);
    text.copy(bytes.data(), std::min(text.size(), kRegionTextLength));
  }
  // Takes all 100 characters, with the NUL and whatever follows it, so the text keeps its fixed
  // length and not just the part before the NUL.
  std::string Text() const { return std::string(bytes.data(), kRegionTextLength); }
  std::array<char, kRegionTextLength + 1> bytes{};
};

// A folder as the library takes it: native text ending in the separator.
std::string FolderText(const stdfs::path& folder) {
  std::string text = folder.string();
  // An empty folder stays empty: adding the separator would turn it into the root folder.
  if (!text.empty() && text.back() != '/') text += '/';
  return text;
}

// A NUL-terminated writable copy of a text, for the library.
std::vector<char> Buffer(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  return buffer;
}

// Appends the region a file names, its number the character at `digitAt`;
// a name without a digit there is skipped and kept in `skipped`.
void AddRegion(const std::string& file, std::size_t digitAt, const char* model, const char* dataFile,
               std::vector<std::string>& skipped) {
  // A name too short to have a character at `digitAt` gives 0, which is not a digit, so it is
  // skipped too. "REGION7.Hdr" with `digitAt` 6 gives '7' and so region number 7.
  const unsigned char digit = file.size() > digitAt ? static_cast<unsigned char>(file[digitAt]) : 0;
  if (!std::isdigit(digit)) {
    skipped.push_back(file);
    return;
  }
  State& s = S();
  StreamRegionRecord region;
  region.ModelName = FixedText(model);
  region.DataFileName = FixedText(dataFile);
  region.RegionNumber = static_cast<int16_t>(digit - '0');
  s.StreamRegions.push_back(region);
  StreamRegionRecord& added = s.StreamRegions.back();
  // The library reports the limits of its current selection, so the region must be selected before
  // WrapperModelDomain is called.
  SelectRegion(added);
  int32_t east = 0, west = 0, north = 0, south = 0;
  Library().WrapperModelDomain(east, west, north, south);
  // Ten-millionths of a degree to seconds of arc: 500000000 (50 degrees) becomes 180000.
  const auto seconds = [](int32_t value) { return static_cast<float>(value * 3600.0 / 10000000.0); };
  added.EastLimit = seconds(east);
  added.WestLimit = seconds(west);
  added.NorthLimit = seconds(north);
  added.SouthLimit = seconds(south);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The way back, from seconds of arc to ten-millionths of a degree: 180000 gives 500000000. Even
// 180 degrees, 1800000000, still fits 32 bits.
int32_t TenMillionths(double seconds) { return static_cast<int32_t>(std::nearbyint(seconds * 10000000.0 / 3600.0)); }

}  // namespace

State& S() { return g_state; }
void Reset() { g_state = State(); }

// At most 99 characters are kept, so that the NUL always has room. "NEA" becomes its 3 letters,
// the NUL and 96 blanks.
std::string FixedText(const std::string& text) {
  std::string fixed = text.substr(0, kRegionTextLength - 1);
  fixed += '\0';
  fixed.resize(kRegionTextLength, ' ');
  return fixed;
}

void SelectRegion(StreamRegionRecord& region) {
  // The library gets copies it may write to. What it leaves there goes back into the region and is
  // what the next selection passes.
  TextBuffer model(region.ModelName), dataFile(region.DataFileName);
  Library().WrapperSetDataFileName(model.bytes.data(), dataFile.bytes.data(), region.RegionNumber);
  region.ModelName = model.Text();
  region.DataFileName = dataFile.Text();
}

void InitTideStream() {
  // Kept outside the guarded block so that names skipped before an error are still reported after
  // it.
  std::vector<std::string> skipped;
  Platform::ErrorTail("InitTideStream", [&] {
    // The buffer is a temporary that lives just until the end of this statement, long enough for
    // the call itself.
    Library().WrapperSetPath(Buffer(FolderText(Globals::S().ProgramDatFolder)).data());
    State& s = S();
    s.StreamRegions.clear();
    // Set before the files are read: from here on an empty table means "no region" to
    // GetTideStream, not error 9. If WrapperSetPath raises, it is not reached.
    s.RegionsBuilt = true;
    const stdfs::path dat = Globals::S().ChartDatFolder;
    // Our addition: the tidal data folder, where the region models are installed.
    Library().WrapperSetRegionFolder(Buffer(FolderText(dat)).data());
    // Files are added without a check for repeated numbers. The REGION files come before the NEA
    // ones, and that order decides which region wins where limits overlap.
    for (const std::string& file : Platform::Fs::List(dat, "*.Hdr"))
      if (Upper(file).starts_with("REGION")) AddRegion(file, 6, "CS3_10HC", "CS3_", skipped);
    // The NEA_ files count only when NEA.dat is there as well. Their digit follows the underscore:
    // "NEA_2" gives 2.
    if (Platform::Fs::Find(dat, "NEA.dat"))
      for (const std::string& file : Platform::Fs::List(dat, "NEA_*.*")) AddRegion(file, 4, "NEA", "NEA_", skipped);
  });
  if (skipped.empty()) return;
  std::string names;
  for (const std::string& file : skipped) names += (names.empty() ? "" : ", ") + file;
  Platform::ReportToTail("InitTideStream",
                         Platform::VbError(13, "Type mismatch: no region number in the name of " + names +
                                                   "; skipped"));
}

int16_t GetTideStreamRegionCount() { return static_cast<int16_t>(S().StreamRegions.size()); }

int16_t FindStreamRegion(const GeoPosition& position) {
  // The limits are stored as float, so the position is narrowed in the same way before comparing.
  // Otherwise a point exactly on a limit could fall outside through rounding.
  const auto latitude = static_cast<float>(position.lat);
  const auto longitude = static_cast<float>(position.lon);
  const std::vector<StreamRegionRecord>& regions = S().StreamRegions;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const StreamRegionRecord& r = regions[i];
    if (r.SouthLimit <= latitude && latitude <= r.NorthLimit && r.WestLimit <= longitude &&
        longitude <= r.EastLimit)
      return static_cast<int16_t>(i + 1);
  }
  return 0;
}

bool GetTideStream(const GeoPosition& position, float& rate, float& set) {
  try {
    State& s = S();
    // A table never built is an error, as an unbuilt array is.
    if (!s.RegionsBuilt) Platform::Raise(9);
    const int16_t region = FindStreamRegion(position);
    if (region == 0) {
      rate = 0.0f;
      set = 0.0f;
      return false;
    }
    // Selected again for every request, because another caller may have left a different region
    // selected. Region n is at index n - 1.
    SelectRegion(s.StreamRegions[static_cast<std::size_t>(region - 1)]);
    if (!PredictStream(position, SplitDate(s.TideStreamTime), rate, set)) {
      rate = 0.0f;
      set = 0.0f;
      return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool PredictStream(const GeoPosition& position, const DateParts& when, float& rate, float& set) {
  // Local copies, since the library takes the position by reference and may change it.
  int32_t latitude = TenMillionths(position.lat), longitude = TenMillionths(position.lon);
  int32_t height = 0, east = 0, north = 0, speed = 0, direction = 0;
  const int32_t result = Library().WrapperDoPrediction(1, latitude, longitude, when.day, when.month, when.year,
                                                       when.hour, when.minute, when.second, 0, height, east, north,
                                                       speed, direction);
  if (result >= 1) return false;
  // The outputs are written only after a successful result, which is why a raised error leaves
  // them unchanged. A direction of 1234 is 123.4 degrees.
  set = static_cast<float>(direction / 10.0);
  // 0.54 knots per kilometre an hour: 1000 mm/s is 1.944 knots.
  rate = static_cast<float>(speed / 1000000.0 * 3600.0 * 0.54);
  return true;
}

void StartTideStream() {}

double TideStreamTime() { return S().TideStreamTime; }
void SetTideStreamTime(double when) { S().TideStreamTime = when; }

DateParts SplitDate(double when) {
  // Rounding down keeps the time of day positive before 1899-12-30 as well: -0.25 is day -1 and
  // 64800 seconds, so 1899-12-29 18:00.
  double days = std::floor(when);
  auto seconds = static_cast<int64_t>(std::llround((when - days) * 86400.0));
  // A time within half a second of midnight rounds to 86400 seconds. It becomes 0:00:00 of the
  // next day, not hour 24.
  if (seconds >= 86400) {
    seconds -= 86400;
    days += 1;
  }
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  DateParts parts;
  parts.day = date.day();
  parts.month = date.month();
  parts.year = date.year();
  parts.hour = static_cast<int32_t>(seconds / 3600);
  parts.minute = static_cast<int32_t>(seconds / 60 % 60);
  parts.second = static_cast<int32_t>(seconds % 60);
  return parts;
}

}  // namespace TideStream
