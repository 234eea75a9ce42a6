// Communications as the main program calls it: each function binds the
// export of the same name in libcommunications.so at its first call (a
// missing library raises VbError 48, a missing export 453, at that call).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "outside/communications/communications.h"

namespace Platform {
class LateLibrary;
}

namespace Communications {

// The library, bound on first use.
Platform::LateLibrary& CommunicationsLibrary();

// The record block the callers lend to the AIS functions.
using AisRecordBlock = std::array<uint8_t, AIS_RECORD_SIZE>;

int16_t DecodeAIS(const std::string& line);
int16_t GetNoAisTargets();
int16_t GetAisTarget(int16_t index, AisRecordBlock& record);
int16_t GetOwnVessel(AisRecordBlock& record);
void ClearAis();
void AisTimeout(double seconds);

}  // namespace Communications
