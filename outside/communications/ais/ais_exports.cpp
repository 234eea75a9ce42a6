// The AIS exports of the library: one decoder and one target table per
// process, guarded by a lock.
#include <cstring>
#include <mutex>

#include "outside/communications/ais/ais_decoder.h"
#include "outside/communications/communications.h"
#include "platform/clock.h"

namespace {

// Longest line looked at; real sentences are at most 82 characters, with
// receiver metadata somewhat more.
constexpr size_t kMaxLine = 1024;

struct AisState {
  std::mutex mutex;
  Ais::Decoder decoder;
  Ais::ZoneOffsets offsets;  // of the clock's zone, for the update times
  Ais::RecordCache records;
};

AisState& State() {
  static AisState state;
  return state;
}

}  // namespace

extern "C" {

COMMUNICATIONS_API int16_t DecodeAIS(const char* line) {
  if (!line) return 0;
  AisState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.decoder.Decode(std::string_view(line, strnlen(line, kMaxLine)), Platform::GetClock().EpochMs())
             ? 1
             : 0;
}

COMMUNICATIONS_API int16_t GetNoAisTargets(void) {
  AisState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<int16_t>(s.decoder.Table().Count());
}

COMMUNICATIONS_API int16_t GetAisTarget(int16_t index, uint8_t* record) {
  if (!record) return 0;
  AisState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  const Ais::Target* t = s.decoder.Table().At(index);
  if (!t) return 0;
  s.records.Write(index, *t, Platform::GetClock().Zone(), s.offsets, record);
  return 1;
}

COMMUNICATIONS_API int16_t GetOwnVessel(uint8_t* record) {
  if (!record) return 0;
  AisState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  const Ais::Target* t = s.decoder.Table().Own();
  if (!t) return 0;
  s.records.Write(-1, *t, Platform::GetClock().Zone(), s.offsets, record);
  return 1;
}

COMMUNICATIONS_API void ClearAis(void) {
  AisState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.decoder.Clear();
}

COMMUNICATIONS_API void AisTimeout(double seconds) {
  AisState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.decoder.Table().Timeout(seconds, Platform::GetClock().EpochMs());
}

}  // extern "C"
