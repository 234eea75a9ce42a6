/*
 * Answers the tidal stream calls with values a test has set and keeps a log of what was asked.
 * CheckLoaded comes first in each entry point, so in the missing mode the error is raised before
 * anything is logged. WrapperSetDataFileName stores the region in `selected`, and the domain and
 * prediction calls read it later, so the last selection decides which region answers.
 */
#include "fake_stream_library.h"

#include <cstring>

#include "platform/errors.h"

namespace PassageTest {

namespace {
// The fixed text up to its NUL.
std::string Shown(const char* text) { return std::string(text); }
}  // namespace

void FakeStreamLibrary::CheckLoaded() const {
  if (missing) Platform::Raise(48);
}

int32_t FakeStreamLibrary::WrapperSetPath(char* path) {
  CheckLoaded();
  calls.push_back("WrapperSetPath " + Shown(path));
  return 0;
}

bool FakeStreamLibrary::WrapperSetRegionFolder(char* path) {
  CheckLoaded();
  // An absent export is told by false alone and leaves no entry in `calls`.
  if (!hasRegionFolder) return false;
  calls.push_back("WrapperSetRegionFolder " + Shown(path));
  return true;
}

int32_t FakeStreamLibrary::WrapperSetDataFileName(char* modelName, char* dataFileName, int16_t regionNumber) {
  CheckLoaded();
  calls.push_back("WrapperSetDataFileName " + Shown(modelName) + " " + Shown(dataFileName) + " " +
                  std::to_string(regionNumber));
  selected = regionNumber;
  // Logged above before this overwrites the caller's buffers, so the log keeps the texts as
  // passed. At most 100 bytes are copied, without a closing NUL.
  if (!rewriteModel.empty()) std::memcpy(modelName, rewriteModel.data(), std::min<std::size_t>(rewriteModel.size(), 100));
  if (!rewriteDataFile.empty())
    std::memcpy(dataFileName, rewriteDataFile.data(), std::min<std::size_t>(rewriteDataFile.size(), 100));
  return 0;
}

int32_t FakeStreamLibrary::WrapperModelDomain(int32_t& east, int32_t& west, int32_t& north, int32_t& south) {
  CheckLoaded();
  calls.push_back("WrapperModelDomain");
  const Domain d = domains.count(selected) ? domains.at(selected) : Domain{};
  east = d.east;
  west = d.west;
  north = d.north;
  south = d.south;
  return 0;
}

int32_t FakeStreamLibrary::WrapperDoPrediction(int32_t first, int32_t& latitude, int32_t& longitude, int32_t day,
                                               int32_t month, int32_t year, int32_t hour, int32_t minute,
                                               int32_t second, int32_t tenth, int32_t& out1, int32_t& out2,
                                               int32_t& out3, int32_t& speed, int32_t& direction) {
  CheckLoaded();
  calls.push_back("WrapperDoPrediction " + std::to_string(first) + " " + std::to_string(latitude) + " " +
                  std::to_string(longitude) + " " + std::to_string(day) + " " + std::to_string(month) + " " +
                  std::to_string(year) + " " + std::to_string(hour) + " " + std::to_string(minute) + " " +
                  std::to_string(second) + " " + std::to_string(tenth));
  // `first` and `tenth` are found in the logged text, not in the request.
  const StreamRequest request{latitude, longitude, day, month, year, hour, minute, second, selected};
  requests.push_back(request);
  const StreamAnswer answer = field ? field(request) : StreamAnswer{1, 0, 0};
  out1 = out2 = out3 = 0;
  speed = answer.speed;
  direction = answer.direction;
  return answer.result;
}

std::shared_ptr<FakeStreamLibrary> InstallFakeLibrary() {
  auto fake = std::make_shared<FakeStreamLibrary>();
  // The library slot and the test share the fake, so a test can still change its field or domains
  // after installing it.
  TideStream::SetLibrary(fake);
  return fake;
}

}  // namespace PassageTest
