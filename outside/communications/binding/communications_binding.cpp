/*
 * Forwards calls from the main program to the C exports of a library loaded at run time, turning
 * strings and arrays into the pointers and 16-bit counts those exports take. The wrappers share
 * one library object, a function-local static built on first use, and each gets its callable `fn`
 * from the binding macro. The two record readers need no library: they pick numbers out of a block
 * that an AIS call has filled.
 */
#include "outside/communications/binding/communications_binding.h"

#include <algorithm>
#include <bit>

#include "platform/latebind.h"

namespace Communications {

Platform::LateLibrary& CommunicationsLibrary() {
  static Platform::LateLibrary library("libcommunications.so");
  return library;
}

#define COMMUNICATIONS_BIND(name) LATEBIND_EXPORT(CommunicationsLibrary(), name)

// The offset is compared with the size first because the unsigned subtraction would wrap
// otherwise. In a 392-byte record 384 is the last offset that passes. Bytes are gathered from the
// highest down, so the lowest address ends up least significant.
double RecordDouble(const AisRecordBlock& record, std::size_t offset) {
  if (offset > record.size() || record.size() - offset < 8) return 0.0;
  uint64_t bits = 0;
  for (std::size_t i = 8; i-- > 0;) bits = (bits << 8) | record[offset + i];
  return std::bit_cast<double>(bits);
}

int16_t RecordInt16(const AisRecordBlock& record, std::size_t offset) {
  if (offset > record.size() || record.size() - offset < 2) return 0;
  return static_cast<int16_t>(static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8)));
}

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

int16_t OpenComPort(int16_t port, int32_t baudRate) {
  COMMUNICATIONS_BIND(OpenComPort);
  return fn(port, baudRate);
}

int16_t CloseComPort(int16_t port) {
  COMMUNICATIONS_BIND(CloseComPort);
  return fn(port);
}

int16_t ComPortStatus(int16_t port) {
  COMMUNICATIONS_BIND(ComPortStatus);
  return fn(port);
}

int16_t ComPortRead(int16_t port, std::string& line, int16_t size) {
  COMMUNICATIONS_BIND(ComPortRead);
  char buffer[256];
  // Leaves the 256th byte of the buffer for the NUL that the export appends.
  if (size > 255) size = 255;
  int16_t n = size > 0 ? fn(port, buffer, size) : 0;
  line.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  return n;
}

int16_t ComPortWrite(int16_t port, const std::string& text) {
  COMMUNICATIONS_BIND(ComPortWrite);
  // Counts cross as 16-bit numbers: longer texts go in pieces.
  size_t sent = 0;
  // An empty text still enters the loop once, so the port's own answer is returned for it.
  while (sent < text.size() || text.empty()) {
    // 70000 bytes go as 32767, 32767 and 4466.
    size_t piece = std::min<size_t>(text.size() - sent, 32767);
    int16_t n = fn(port, text.data() + sent, static_cast<int16_t>(piece));
    if (n < 0 || text.empty()) return n;
    // Nothing taken: the device takes nothing now (the text is not sent),
    // or the rest of a long text waits (a short count).
    if (n == 0) return static_cast<int16_t>(std::min<size_t>(sent, 32767));
    sent += static_cast<size_t>(n);
  }
  return static_cast<int16_t>(std::min<size_t>(sent, 32767));
}

int16_t TotalComPorts() {
  COMMUNICATIONS_BIND(TotalComPorts);
  return fn();
}

int32_t ComPortDropped(int16_t port) {
  COMMUNICATIONS_BIND(ComPortDropped);
  return fn(port);
}

}  // namespace Communications
