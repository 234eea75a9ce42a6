// The harmonics file (header and one record per grid node) and the extra-data
// file (one 128-byte record per node): reading, record addresses and the
// check that a record read belongs to its node.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "sennix/harmonic_model.h"

namespace Sennix {

// A data file opened for one lookup and closed when it goes out of scope.
// A folder never counts as open.
class DataFile {
 public:
  explicit DataFile(const std::string& path);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  bool IsOpen() const { return m_file != nullptr; }
  bool Seek(int64_t offset);
  // Reads `count` little-endian doubles; false when fewer are there.
  bool ReadDoubles(double* out, std::size_t count);
  bool ReadInts(int32_t* out, std::size_t count);

 private:
  bool ReadBytes(unsigned char* out, std::size_t size);
  std::FILE* m_file = nullptr;
};

// 0, 1 (cannot be opened, with its message) or 6 (short or out-of-range
// header, with its message). `header` is changed only on success.
int ReadHarmonicsHeader(const std::string& path, HarmonicsHeader& header);

// Byte offsets of node (row, col), both from 1.
int64_t HarmonicsRecordOffset(const HarmonicsHeader& header, int row, int col);
int64_t ExtraDataRecordOffset(const HarmonicsHeader& header, int row, int col);
constexpr int kExtraDataValues = 16;
constexpr int64_t kExtraDataRecordBytes = 128;  // one node's record of the extra-data file

// The record's stored position lies within a tenth of the spacing of the node.
bool LatitudeMatches(const HarmonicsHeader& header, double recordLatitude, double nodeLatitude);
bool LongitudeMatches(const HarmonicsHeader& header, double recordLongitude, double nodeLongitude);

// Reads and checks the extra-data record of a node: 0, 1, 5, 6 or 7 (with
// their messages); values 2, 3 and 4 below -999999 (the missing marker) are
// returned as 0.
int ReadExtraDataRecord(const HarmonicModel& model, int row, int col, double nodeLatitude,
                        double nodeLongitude, double (&values)[kExtraDataValues]);

}  // namespace Sennix
