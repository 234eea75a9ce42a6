/*
 * Reaches the outside stream functions by looking them up by name in libtidestream.so instead of
 * linking to them. Library() hands out the replacement put in by SetLibrary, or else the bound
 * library. The binding passes arguments and results on unconverted, so units and buffer rules are
 * those of the outside functions.
 */
#include "velkar/passage/stream_library.h"

#include "outside/tidestream/tidestream.h"
#include "platform/errors.h"
#include "platform/latebind.h"

namespace TideStream {

namespace {

Platform::LateLibrary& TideStreamLibrary() {
  static Platform::LateLibrary library("libtidestream.so");
  return library;
}

#define TIDESTREAM_BIND(name) LATEBIND_EXPORT(TideStreamLibrary(), name)

class BoundLibrary : public StreamLibrary {
 public:
  int32_t WrapperSetPath(char* path) override {
    TIDESTREAM_BIND(WrapperSetPath);
    return fn(path);
  }
  bool WrapperSetRegionFolder(char* path) override {
    using Fn = decltype(::WrapperSetRegionFolder);
    Fn* fn = nullptr;
    try {
      fn = TideStreamLibrary().Fn<Fn>("WrapperSetRegionFolder");
    } catch (const Platform::VbError& e) {
      // Error 453 means this one function is absent, which callers accept. Other errors, such as a
      // library that cannot be loaded, go on to the caller.
      if (e.number == 453) return false;
      throw;
    }
    fn(path);
    return true;
  }
  int32_t WrapperSetDataFileName(char* modelName, char* dataFileName, int16_t regionNumber) override {
    TIDESTREAM_BIND(WrapperSetDataFileName);
    return fn(modelName, dataFileName, regionNumber);
  }
  int32_t WrapperModelDomain(int32_t& east, int32_t& west, int32_t& north, int32_t& south) override {
    TIDESTREAM_BIND(WrapperModelDomain);
    return fn(&east, &west, &north, &south);
  }
  int32_t WrapperDoPrediction(int32_t first, int32_t& latitude, int32_t& longitude, int32_t day,
                              int32_t month, int32_t year, int32_t hour, int32_t minute, int32_t second,
                              int32_t tenth, int32_t& out1, int32_t& out2, int32_t& out3, int32_t& speed,
                              int32_t& direction) override {
    TIDESTREAM_BIND(WrapperDoPrediction);
    return fn(first, &latitude, &longitude, day, month, year, hour, minute, second, tenth, &out1, &out2,
              &out3, &speed, &direction);
  }
};

std::shared_ptr<StreamLibrary>& Replacement() {
  static std::shared_ptr<StreamLibrary> library;
  return library;
}

}  // namespace

StreamLibrary& Library() {
  static BoundLibrary bound;
  // Tested at every call, so a replacement counts from the next Library() call. Don't keep the
  // returned reference across SetLibrary, which may destroy the object behind it.
  if (Replacement()) return *Replacement();
  return bound;
}

void SetLibrary(std::shared_ptr<StreamLibrary> library) { Replacement() = std::move(library); }

}  // namespace TideStream
