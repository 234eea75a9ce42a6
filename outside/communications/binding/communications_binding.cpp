#include "outside/communications/binding/communications_binding.h"

#include "platform/latebind.h"

namespace Communications {

Platform::LateLibrary& CommunicationsLibrary() {
  static Platform::LateLibrary library("libcommunications.so");
  return library;
}

#define COMMUNICATIONS_BIND(name) LATEBIND_EXPORT(CommunicationsLibrary(), name)

int16_t DecodeAIS(const std::string& line) {
  COMMUNICATIONS_BIND(DecodeAIS);
  return fn(line.c_str());
}

int16_t GetNoAisTargets() {
  COMMUNICATIONS_BIND(GetNoAisTargets);
  return fn();
}

int16_t GetAisTarget(int16_t index, AisRecordBlock& record) {
  COMMUNICATIONS_BIND(GetAisTarget);
  return fn(index, record.data());
}

int16_t GetOwnVessel(AisRecordBlock& record) {
  COMMUNICATIONS_BIND(GetOwnVessel);
  return fn(record.data());
}

void ClearAis() {
  COMMUNICATIONS_BIND(ClearAis);
  fn();
}

void AisTimeout(double seconds) {
  COMMUNICATIONS_BIND(AisTimeout);
  fn(seconds);
}

}  // namespace Communications
