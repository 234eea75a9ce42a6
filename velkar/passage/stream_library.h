// The outside tidal stream library as the main program calls it: the four
// functions (and our folder addition) in one binding, which tests replace by
// a recording fake.
#pragma once

#include <cstdint>
#include <memory>

namespace TideStream {

class StreamLibrary {
 public:
  virtual ~StreamLibrary() = default;
  // Text arguments are writable NUL-terminated buffers; the library may
  // rewrite them. A missing library or function raises VbError 48 / 453.
  virtual int32_t WrapperSetPath(char* path) = 0;
  // The tidal data folder; false when the library has no such function
  // (a library without it is still used).
  virtual bool WrapperSetRegionFolder(char* path) = 0;
  virtual int32_t WrapperSetDataFileName(char* modelName, char* dataFileName, int16_t regionNumber) = 0;
  // Limits in ten-millionths of a degree.
  virtual int32_t WrapperModelDomain(int32_t& east, int32_t& west, int32_t& north, int32_t& south) = 0;
  // Result 0 or below: a prediction was made; speed mm/s, direction tenths
  // of a degree.
  virtual int32_t WrapperDoPrediction(int32_t first, int32_t& latitude, int32_t& longitude, int32_t day,
                                      int32_t month, int32_t year, int32_t hour, int32_t minute,
                                      int32_t second, int32_t tenth, int32_t& out1, int32_t& out2,
                                      int32_t& out3, int32_t& speed, int32_t& direction) = 0;
};

// libtidestream.so, bound by name at the first call of each function,
// unless a test put another library in its place.
StreamLibrary& Library();
void SetLibrary(std::shared_ptr<StreamLibrary> library);  // nullptr: the bound library again

}  // namespace TideStream
