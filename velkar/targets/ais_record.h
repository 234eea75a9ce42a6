// One AIS target as the program keeps it: the decoder's fixed 392-byte block
// (communications.h) read field by field into strings and numbers, and
// written back. The block's texts are fixed-length, blank-padded and not
// terminated: each is taken by its length, never up to a NUL, and kept
// without its leading and trailing blanks (an empty text means absent).
// Numbers are read little-endian whatever the machine.
#pragma once

#include <cstdint>
#include <string>

#include "outside/communications/binding/communications_binding.h"

namespace Targets {

struct AisTargetRecord {
  std::string Mmsi;      // 16
  std::string Imo;       // 16
  std::string CallSign;  // 8
  std::string Name;      // 24
  double Latitude = 0.0;   // degrees, north positive
  double Longitude = 0.0;  // degrees, east positive
  double Sog = 0.0;        // knots
  double Cog = 0.0;        // degrees true; negative: not available
  double Heading = 0.0;    // degrees true; negative: not available
  std::string ShipType;     // 80
  std::string NavStatus;    // 32
  std::string UpdateText;   // 24
  std::string Accuracy;     // 8
  std::string FixDevice;    // 16
  std::string SogText;      // 8
  std::string CogText;      // 8
  std::string HeadingText;  // 8
  std::string RotText;      // 8
  int16_t DimBow = 0, DimStern = 0, DimPort = 0, DimStarboard = 0;  // metres
  std::string LengthText;   // 8
  std::string WidthText;    // 8
  std::string DraftText;    // 8
  std::string Destination;  // 24
  std::string Eta;          // 16
  int16_t Highlight = 0;    // 1: drawn red
  int16_t FixQuality = 0;   // above 0 a fix, 2 differential
  int16_t ClassCode = 0;    // character code of the class letter; 88 "X"
  std::string Spare;        // 16
};

// The block's fields, texts trimmed.
AisTargetRecord DecodeAisRecord(const Communications::AisRecordBlock& block);
// The same into a record that keeps its texts' storage (no other field of
// the record is left as it was).
void DecodeAisRecord(const Communications::AisRecordBlock& block, AisTargetRecord& record);
// Only what the chart drawing reads: the MMSI, the name and the numbers; the
// record's other texts are left as they were.
void DecodeAisDrawnFields(const Communications::AisRecordBlock& block, AisTargetRecord& record);
// The record into the block: texts cut to their field and padded with
// blanks, the two filler bytes left as they are.
void EncodeAisRecord(const AisTargetRecord& record, Communications::AisRecordBlock& block);

}  // namespace Targets
