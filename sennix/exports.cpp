// The library's exported C functions over the one process-wide model.
#include <cmath>
#include <cstring>

#include "sennix/harmonic_model.h"
#include "sennix/messages.h"
#include "sennix/model_files.h"
#include "sennix/prediction.h"
#include "sennix/sennix.h"
#include "sennix/site_lookup.h"

namespace Sennix {

// The model is built on the first call and lives until the process ends. The exports that need
// state all reach this same object, so a new lookup or prediction overwrites what the one before
// it left there.
HarmonicModel& Model() {
  static HarmonicModel model;
  return model;
}

namespace {

// Accepts 1 to 99 characters, not counting the closing zero byte; a null pointer is refused before
// strlen can read through it.
bool PathUsable(const char* path) {
  if (!path) return false;
  const std::size_t length = std::strlen(path);
  return length > 0 && length <= kMaxPathLength;
}

// Writes the node's position back unless the point lay outside the model.
void WriteBackNode(const HarmonicModel& model, int lookup, double* latitude, double* longitude) {
  // With these two codes the caller's coordinates stay as given. With any other code, failures
  // included, they are replaced by the node position held in model.site.
  if (lookup == kLongitudeOutside || lookup == kLatitudeOutside) return;
  *latitude = model.site.nodeLatitude;
  *longitude = model.site.nodeLongitude;
}

// Looks up the site for a prediction request (steps shared by the single and
// the series prediction): the result is above 0 on failure, else the
// interpolation code.
int LocateForPrediction(HarmonicModel& model, int selector, int interpolate, double* latitude,
                        double* longitude) {
  // Fills model.site, which the later sums read; the selector tells the lookup which quantities
  // are wanted.
  const int lookup =
      LookUpSiteConstants(model, *latitude, *longitude, interpolate != 0, selector);
  // This runs before the failure return below, so a caller whose point fails for a reason other
  // than lying outside still gets the node's position back.
  if (interpolate == 0) WriteBackNode(model, lookup, latitude, longitude);
  // Only values above 0 are failures; zero and negative values are interpolation codes and go on
  // to the caller as success.
  if (lookup > 0) return lookup;
  model.interpolationCode = lookup;
  // missingData uses the selector's bits, so each quantity is tested by itself. At a node without
  // stream data (2), selector 1 still succeeds, while selectors 2 and 3 return 9. The mask has a
  // meaning only without interpolation, hence the outer test.
  if (interpolate == 0) {
    if ((selector & kHeight) && (model.site.missingData & kHeight)) return kQuantityMissing;
    if ((selector & kStream) && (model.site.missingData & kStream)) return kQuantityMissing;
  }
  return lookup;
}

// Each quantity asked for has its outputs; a speed output needs its direction.
bool OutputsGiven(int selector, const double* height, const double* east, const double* north,
                  const double* speed, const double* direction) {
  // A quantity that is not asked for may have null outputs, so selector 0 needs none. For the
  // stream, east and north are required, and speed may be null, in which case direction is not
  // written either.
  if ((selector & kHeight) && !height) return false;
  return !(selector & kStream) || (east && north && (!speed || direction));
}

// The steps a single and a series prediction share: checks, the request
// kept, the site looked up. Above 0 on failure, else the interpolation code.
// Every argument is checked before anything is written.
// A date and time that exists, in the years the astronomical tables cover.
bool RealInstant(int day, int month, int year, int hour, int minute, int second) {
  // The month must be known to be 1 to 12 before it indexes kDays below.
  if (year < 1700 || year > 2100 || month < 1 || month > 12) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 1900 is not a leap year, 2000 is.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  // Seconds end at 59, so a leap second written as 60 is refused.
  return day >= 1 && day <= days && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
         second <= 59;
}

// The order of the checks decides the code returned: no model (11) comes before a bad selector or
// argument, which share the value 2. The air pressure is only checked here and not kept in the
// request, so the callers pass it on to the prediction themselves.
int StartPrediction(HarmonicModel& model, int selector, int interpolate, double* latitude,
                    double* longitude, int day, int month, int year, int hour, int minute,
                    int second, double levelOffset, double airPressure, bool outputsGiven) {
  if (!model.modelLoaded) return kNoModel;
  if (selector < 0 || selector > 3) return kBadSelector;
  if (!latitude || !longitude || !outputsGiven || !std::isfinite(levelOffset) ||
      !std::isfinite(airPressure) || !RealInstant(day, month, year, hour, minute, second))
    return kBadArgument;
  // Cleared first, so that a lookup that fails does not leave the code of an earlier request
  // behind.
  model.interpolationCode = 0;
  Request& r = model.request;
  r.interpolate = interpolate;
  // The position is stored as the caller gave it; the lookup below may afterwards change the
  // caller's variables to the node's position, but not these copies.
  r.latitude = *latitude;
  r.longitude = *longitude;
  r.day = day;
  r.month = month;
  r.year = year;
  r.hour = hour;
  r.minute = minute;
  r.second = second;
  r.levelOffset = levelOffset;
  return LocateForPrediction(model, selector, interpolate, latitude, longitude);
}

}  // namespace

// Both flags fall before anything can fail, so a failed load leaves no model in use, and an
// extra-data file must be set again after every load. The cached day table may stay, because it
// depends on the date and covers all 115 constituents, whatever the file carries.
int LoadHarmonicsFile(const std::string& path) {
  HarmonicModel& model = Model();
  model.modelLoaded = false;
  model.extraData = false;
  if (path.empty()) return kBadPath;
  model.harmonicsPath = path;
  const int code = ReadHarmonicsHeader(model.harmonicsPath, model.header);
  if (code) return code;
  // Set only once the header has been read and found valid; the exports use this flag to decide
  // whether the header may be used.
  model.modelLoaded = true;
  return kOk;
}

}  // namespace Sennix

using namespace Sennix;

extern "C" {

void SennixSetMessageCallback(SennixMessageCallback callback, void* context) {
  Sennix::SetMessageCallback(callback, context);
}

int SetHarmonicsFile(const char* path) {
  // A path refused here unloads the current model too, just as a failed load does.
  if (!PathUsable(path)) {
    Model().modelLoaded = false;
    Model().extraData = false;
    return kBadPath;
  }
  return LoadHarmonicsFile(path);
}

// Needs a loaded model, because extra-data records are addressed through the harmonics header's
// grid. Each failure return leaves an extra-data file set earlier in use.
int SetXtradataFile(const char* path) {
  HarmonicModel& model = Model();
  if (!model.modelLoaded) return kNoModel;
  if (!PathUsable(path)) return kBadPath;
  // The temporary DataFile only tests that the file opens and is closed again at once; the
  // contents are checked record by record in ReadExtraDataRecord.
  if (!DataFile(path).IsOpen()) return kFileMissing;
  model.extraDataPath = path;
  model.extraData = true;
  return kOk;
}

// The limits are the positions of the outermost nodes, not of cell edges: west 10 with 5 columns
// spaced 0.25 gives east 10 + 4 * 0.25 = 11.
int ModelDomain(double* east, double* west, double* north, double* south) {
  const HarmonicModel& model = Model();
  if (!model.modelLoaded) return kNoModel;
  if (!east || !west || !north || !south) return kBadArgument;
  *west = model.header.westLongitude;
  *north = model.header.northLatitude;
  *east = model.header.EastLongitude();
  *south = model.header.SouthLatitude();
  return kOk;
}

int CheckIfValidLocation(double latitude, double longitude) {
  return CheckLocation(Model(), latitude, longitude);
}

int DoPrediction(int selector, int interpolate, double* latitude, double* longitude, int day,
                 int month, int year, int hour, int minute, int second, double levelOffset,
                 double airPressure, double* height, double* east, double* north, double* speed,
                 double* direction) {
  HarmonicModel& model = Model();
  const int code = StartPrediction(model, selector, interpolate, latitude, longitude, day, month,
                                   year, hour, minute, second, levelOffset, airPressure,
                                   OutputsGiven(selector, height, east, north, speed, direction));
  // On failure no prediction output has been written, though latitude and longitude may already
  // hold the node's position.
  if (code > 0) return code;
  // The pressure term goes into the caller's value only; model.height keeps the level without it.
  if (selector & kHeight) *height = PredictHeight(model) + InverseBarometer(airPressure);
  if (selector & kStream) {
    PredictStream(model, *east, *north);
    if (speed) StreamSpeedDirection(*east, *north, *speed, *direction);
  }
  return code;
}

int DoSeriesPrediction(int selector, int interpolate, double* latitude, double* longitude, int day,
                       int month, int year, int hour, int minute, int second, double levelOffset,
                       double airPressure, int stepCount, int stepMinutes, double* heights,
                       double* easts, double* norths, double* speeds, double* directions) {
  HarmonicModel& model = Model();
  // Every instant must be one a single prediction takes: a series that would
  // leave the tables' years on the way is refused before anything is written.
  const bool inYears = RealInstant(day, month, year, hour, minute, second) &&
                       SeriesInTablesYears(year, month, day, hour, minute, stepCount, stepMinutes);
  // Without a model this test is passed over, so that StartPrediction can report 11 rather than 2.
  if (model.modelLoaded && !inYears) return kBadArgument;
  const int code = StartPrediction(model, selector, interpolate, latitude, longitude, day, month,
                                   year, hour, minute, second, levelOffset, airPressure,
                                   OutputsGiven(selector, heights, easts, norths, speeds, directions));
  if (code > 0) return code;
  // The step data enter the request only after a successful lookup; PredictSeries works from its
  // own parameters.
  model.request.stepCount = stepCount;
  model.request.stepMinutes = stepMinutes;
  PredictSeries(model, selector, airPressure, stepCount, stepMinutes, heights, easts, norths, speeds,
                directions);
  return code;
}

int GetHarmonicConstants(int interpolate, double* latitude, double* longitude, double* m2,
                         double* s2, double* o1, double* k1) {
  HarmonicModel& model = Model();
  if (!model.modelLoaded) return kNoModel;
  if (!latitude || !longitude || !m2 || !s2 || !o1 || !k1) return kBadArgument;
  // Both quantities are requested, since each output record holds height, east and north values.
  const int lookup = LookUpSiteConstants(model, *latitude, *longitude, interpolate != 0,
                                         kHeight | kStream);
  if (interpolate == 0) WriteBackNode(model, lookup, latitude, longitude);
  if (lookup > 0) return lookup;
  model.interpolationCode = lookup;
  // Table numbers in the order of the output pointers below. The header lists its constituents in
  // its own order, so each number has to be searched for to find its place k in the site
  // constants.
  const int numbers[4] = {31, 36, 10, 17};
  double* records[4] = {m2, s2, o1, k1};
  for (int i = 0; i < 4; ++i) {
    int k = 0;
    while (k < model.header.n && model.header.numbers[k] != numbers[i]) ++k;
    for (int v = 0; v < 6; ++v) {
      // The search ran to the end, so the model does not carry this constituent: all six values
      // become -999.99 and the call still succeeds.
      if (k == model.header.n) {
        records[i][v] = -999.99;
        continue;
      }
      double value = model.site.constituents[k].v[v];
      // Odd places hold phases, and a negative one is moved up a turn, so -30 becomes 330.
      // Amplitudes at the even places pass unchanged.
      if (v % 2 == 1 && value < 0) value += 360;
      records[i][v] = value;
    }
  }
  return lookup;
}

int GetExtraData(double* latitude, double* longitude, int index, double* value) {
  HarmonicModel& model = Model();
  // The flag also stands for a loaded model: it is set only while one is loaded and cleared
  // whenever the model is replaced or dropped.
  if (!model.extraData) return kNoExtraData;
  if (index < 0 || index >= kExtraDataValues) return kBadSelector;
  if (!latitude || !longitude || !value) return kBadArgument;
  // The point must pass the domain check before a grid node is computed for it.
  if (const int code = DomainCheck(model.header, *latitude, *longitude)) return code;
  const GridNode node = GridIndex(model.header, *latitude, *longitude);
  double nodeLatitude = 0, nodeLongitude = 0;
  GridNodePosition(model.header, node, nodeLatitude, nodeLongitude);
  // The whole record is read into a local array, so the caller's value is written only after the
  // record has proved to belong to the node. The caller's coordinates are never changed here.
  double values[kExtraDataValues];
  const int code =
      ReadExtraDataRecord(model, node.row, node.col, nodeLatitude, nodeLongitude, values);
  if (code) return code;
  *value = values[index];
  return kOk;
}

// A month outside 1 to 12 gives 0, but the day is not checked: day 31 of month 2 gives 31 + 31 =
// 62.
int Date2DayNum(int day, int month, int year) { return DayOfYear(day, month, year); }

const char* DLLVersionInfo(void) { return "Varnholt Labs Sennix DLL : 32-bit release 2.004"; }

int Test0A(void) { return 54321; }
float Test0B(void) { return 3.1415927f; }
int Test1(int year) { return IsLeapYear(year) ? 1 : 0; }
// The product is formed in unsigned arithmetic, where overflow wraps, since overflow of a signed
// int would be undefined.
int Test2(int n) { return static_cast<int>(static_cast<unsigned>(n) * 3u); }
float Test3(float x) { return x * 2.5f; }
// Scales the caller's float in place and returns the same pointer; null comes straight back.
float* Test4(float* x) {
  if (x) *x *= 2.5f;
  return x;
}
const char* Test5(void) { return "Sennix DLL r.2.004"; }

}  // extern "C"
