// Communications as the main program calls it: each function binds the
// export of the same name in libcommunications.so at its first call (a
// missing library raises VbError 48, a missing export 453, at that call).
#pragma once

#include <array>
#include <cstddef>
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

// The block's little-endian numbers at a byte offset (an IEEE double, a
// signed 16-bit integer), whatever the machine's byte order; 0 for a field
// that would pass the block's end.
double RecordDouble(const AisRecordBlock& record, std::size_t offset);
int16_t RecordInt16(const AisRecordBlock& record, std::size_t offset);

int16_t DecodeAIS(const std::string& line);
int16_t GetNoAisTargets();
int16_t GetAisTarget(int16_t index, AisRecordBlock& record);
int16_t GetOwnVessel(AisRecordBlock& record);
void ClearAis();
void AisTimeout(double seconds);

int16_t OpenComPort(int16_t port, int32_t baudRate);
int16_t CloseComPort(int16_t port);
int16_t ComPortStatus(int16_t port);
// Reads one line (at most `size` characters, at most 255) into `line`;
// returns its length, 0 for nothing waiting, below 0 for a failure.
int16_t ComPortRead(int16_t port, std::string& line, int16_t size = 255);
// Sends the text without waiting: its length (at most 32767) when it went,
// 0 when the device took none of it, below 0 when the port failed.
int16_t ComPortWrite(int16_t port, const std::string& text);
int16_t TotalComPorts();
// Lines the port dropped unread since it opened; -1 when it is not open.
int32_t ComPortDropped(int16_t port);

}  // namespace Communications
