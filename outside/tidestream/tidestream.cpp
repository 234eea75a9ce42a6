// The stand-in's exports: the folders, the selected region's model and the
// prediction, over its own copy of the harmonic library's core.
#include "outside/tidestream/tidestream.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/fs.h"
#include "sennix/harmonic_model.h"
#include "sennix/sennix.h"

namespace {

namespace stdfs = std::filesystem;

// One set of values for the whole process, shared by the exports. A failed selection still leaves
// its name in selection, so modelLoaded alone tells whether a model can be used.
struct State {
  stdfs::path dataFolder;    // WrapperSetPath
  stdfs::path regionFolder;  // WrapperSetRegionFolder
  stdfs::path modelPath;     // the model loaded; empty when none
  std::string selection;     // the model file name of the region selected
  bool modelLoaded = false;
  bool messagesRouted = false;
};

// Built on the first call, so any export may come first. Nothing here locks, so calls must not
// overlap.
State& S() {
  static State state;
  return state;
}

// The model's file faults go to the log (standard error), never to a window.
void LogMessage(const char* text, void*) { std::fprintf(stderr, "TideStream: %s\n", text); }

// Each of the three setters calls this, since any of them may be the first call; the flag keeps
// the callback from being registered again.
void RouteMessages() {
  if (S().messagesRouted) return;
  SennixSetMessageCallback(&LogMessage, nullptr);
  S().messagesRouted = true;
}

// A null buffer counts as empty text. The copy lets ModelFileName trim and upper-case without
// touching the caller's buffer.
std::string TextOf(const char* buffer) { return buffer ? std::string(buffer) : std::string(); }

// "CS3_10HC" -> REGIONn.Hrm, "NEA" -> NEA_n.Hrm; nullopt for any other model.
std::optional<std::string> ModelFileName(std::string model, int16_t region) {
  while (!model.empty() && (model.back() == ' ' || model.back() == '\0')) model.pop_back();
  // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
  // have.
  for (char& c : model) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "cs3_10hc  " with region 3 gives "REGION3.Hrm": trailing blanks and letter case don't count.
  if (model == "CS3_10HC") return "REGION" + std::to_string(region) + ".Hrm";
  if (model == "NEA") return "NEA_" + std::to_string(region) + ".Hrm";
  return std::nullopt;
}

// The data folder wins when both hold the model. A folder not yet set is skipped, and a directory
// bearing the model's name doesn't end the search.
std::optional<stdfs::path> FindModel(const std::string& name) {
  for (const stdfs::path& folder : {S().dataFolder, S().regionFolder}) {
    if (folder.empty()) continue;
    if (auto found = Platform::Fs::Find(folder, name); found && stdfs::is_regular_file(*found)) return found;
  }
  return std::nullopt;
}

// 51.5 degrees becomes 515000000. Even 180 degrees, 1800000000, fits in 32 bits.
int32_t Tenths7(double degrees) { return static_cast<int32_t>(std::lround(degrees * 1e7)); }

int32_t Rounded(double value) { return static_cast<int32_t>(std::lround(value)); }

}  // namespace

extern "C" {

// A folder set anew makes the next selection look for its model again.
void ForgetSelection() {
  // modelPath stays, but with modelLoaded false neither early return of WrapperSetDataFileName can
  // apply, so the next selection searches and reads again. Until then there is no domain and no
  // prediction.
  S().selection.clear();
  S().modelLoaded = false;
}

int32_t WrapperSetPath(char* path) {
  RouteMessages();
  S().dataFolder = TextOf(path);
  ForgetSelection();
  return 0;
}

int32_t WrapperSetRegionFolder(char* path) {
  RouteMessages();
  S().regionFolder = TextOf(path);
  ForgetSelection();
  return 0;
}

int32_t WrapperSetDataFileName(char* modelName, char* dataFileName, int16_t regionNumber) {
  (void)dataFileName;
  RouteMessages();
  State& s = S();
  const std::optional<std::string> name = ModelFileName(TextOf(modelName), regionNumber);
  // The region already selected keeps its model.
  if (name && s.modelLoaded && *name == s.selection) return 0;
  // Stored before the search; after a failure modelLoaded is false, so asking for the same region
  // again retries.
  s.selection = name.value_or("");
  const std::optional<stdfs::path> path = name ? FindModel(*name) : std::nullopt;
  // An unknown model name and a file that isn't found both end here, and the previous region's
  // model stops being used.
  if (!path) {
    std::fprintf(stderr, "TideStream: no model %s for region %d\n",
                 name ? name->c_str() : TextOf(modelName).c_str(), regionNumber);
    s.modelPath.clear();
    s.modelLoaded = false;
    return 1;
  }
  if (s.modelLoaded && *path == s.modelPath) return 0;
  s.modelPath = *path;
  s.modelLoaded = Sennix::LoadHarmonicsFile(path->string()) == 0;
  if (!s.modelLoaded) {
    std::fprintf(stderr, "TideStream: the model %s cannot be read\n", path->string().c_str());
    s.modelPath.clear();
    return 1;
  }
  return 0;
}

int32_t WrapperModelDomain(int32_t* east, int32_t* west, int32_t* north, int32_t* south) {
  if (!east || !west || !north || !south) return 1;
  double e = 0, w = 0, n = 0, so = 0;
  // The library is asked only once a model is loaded. If it fails, the caller gets the same
  // inverted limits as with no model.
  if (!S().modelLoaded || ModelDomain(&e, &w, &n, &so) != 0) {
    *east = -1800000000;
    *west = 1800000000;
    *north = -900000000;
    *south = 900000000;
    return 1;
  }
  *east = Tenths7(e);
  *west = Tenths7(w);
  *north = Tenths7(n);
  *south = Tenths7(so);
  return 0;
}

int32_t WrapperDoPrediction(int32_t interpolate, int32_t* latitude, int32_t* longitude, int32_t day,
                            int32_t month, int32_t year, int32_t hour, int32_t minute, int32_t second,
                            int32_t levelOffset, int32_t* height, int32_t* east, int32_t* north,
                            int32_t* speed, int32_t* direction) {
  // Both early codes are positive, which callers read as no prediction.
  if (!latitude || !longitude || !height || !east || !north || !speed || !direction) return 2;
  if (!S().modelLoaded) return 11;
  double lat = *latitude / 1e7, lon = *longitude / 1e7;
  double h = 0, e = 0, n = 0, v = 0, d = 0;
  // Position and results pass through locals, so the caller's position is never changed.
  const int code = DoPrediction(2, interpolate, &lat, &lon, day, month, year, hour, minute, second,
                                static_cast<double>(levelOffset), 0.0, &h, &e, &n, &v, &d);
  // Leaves the caller's outputs untouched. Zero and negative codes go on to the scaling, where a
  // direction of 359.97 rounds to 3600 and the remainder turns it into 0.
  if (code > 0) return code;
  *height = Rounded(h * 1000.0);
  *east = Rounded(e * 1000.0);
  *north = Rounded(n * 1000.0);
  *speed = Rounded(v * 1000.0);
  *direction = Rounded(d * 10.0) % 3600;
  return code;
}

}  // extern "C"
