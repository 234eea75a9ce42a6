// A recording stand-in for the tidal stream library: regions with the limits
// a test gives them, a stream field it programs, every call logged with its
// arguments, and a mode in which the library is missing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "velkar/passage/stream_library.h"

namespace PassageTest {

struct Domain {
  int32_t east = 0, west = 0, north = 0, south = 0;  // ten-millionths of a degree
};

// What the program asked a prediction for.
struct StreamRequest {
  int32_t latitude = 0, longitude = 0;  // ten-millionths of a degree
  int32_t day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
  int16_t region = 0;  // the selection in force
};
struct StreamAnswer {
  int32_t result = 0;
  int32_t speed = 0;      // mm/s
  int32_t direction = 0;  // tenths of a degree
};

class FakeStreamLibrary : public TideStream::StreamLibrary {
 public:
  std::map<int16_t, Domain> domains;  // by region number; others get 0s
  // The stream field; by default no stream anywhere (result 1).
  std::function<StreamAnswer(const StreamRequest&)> field;
  bool missing = false;          // every call raises 48 (error loading library)
  bool hasRegionFolder = true;   // WrapperSetRegionFolder exported
  // Texts the library writes over the two region buffers (empty: none).
  std::string rewriteModel, rewriteDataFile;
  std::vector<std::string> calls;  // every call with its arguments
  std::vector<StreamRequest> requests;
  int16_t selected = 0;

  int32_t WrapperSetPath(char* path) override;
  bool WrapperSetRegionFolder(char* path) override;
  int32_t WrapperSetDataFileName(char* modelName, char* dataFileName, int16_t regionNumber) override;
  int32_t WrapperModelDomain(int32_t& east, int32_t& west, int32_t& north, int32_t& south) override;
  int32_t WrapperDoPrediction(int32_t first, int32_t& latitude, int32_t& longitude, int32_t day, int32_t month,
                              int32_t year, int32_t hour, int32_t minute, int32_t second, int32_t tenth,
                              int32_t& out1, int32_t& out2, int32_t& out3, int32_t& speed,
                              int32_t& direction) override;

 private:
  void CheckLoaded() const;
};

// A fake put in the library's place for the test's lifetime.
std::shared_ptr<FakeStreamLibrary> InstallFakeLibrary();

}  // namespace PassageTest
