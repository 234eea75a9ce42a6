/*
 * Turns grid nodes into byte offsets and reads little-endian records into host numbers, whatever
 * the host's byte order. ReadHarmonicsHeader comes first: it checks the grid and derives the
 * record sizes on which the offset functions rely without checks of their own. An extra-data read
 * then opens its file, seeks, reads and compares the stored position with the node's. Each failure
 * of these two readers sends a message and returns a code.
 */
#include "sennix/model_files.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include <sys/stat.h>

#include "sennix/messages.h"

namespace Sennix {

DataFile::DataFile(const std::string& path) : m_file(std::fopen(path.c_str(), "rb")) {
  // A folder opens for reading here but has no bytes to read: no data file.
  struct stat info {};
  // The check uses the descriptor already open, so it concerns the very file that will be read; a
  // failing fstat also counts as not open.
  if (m_file && (::fstat(::fileno(m_file), &info) != 0 || S_ISDIR(info.st_mode))) {
    std::fclose(m_file);
    m_file = nullptr;
  }
}

DataFile::~DataFile() {
  if (m_file) std::fclose(m_file);
}

// An offset beyond the end of the file can still succeed here; it is the read after it that fails,
// so a truncated file shows up as a short record.
bool DataFile::Seek(int64_t offset) {
  if (offset < 0 || offset > std::numeric_limits<off_t>::max()) return false;
  return fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool DataFile::ReadBytes(unsigned char* out, std::size_t size) {
  return std::fread(out, 1, size, m_file) == size;
}

bool DataFile::ReadDoubles(double* out, std::size_t count) {
  unsigned char b[8];
  for (std::size_t i = 0; i < count; ++i) {
    if (!ReadBytes(b, 8)) return false;
    uint64_t v = 0;
    // Starts with the highest byte, so the first byte in the file ends up lowest.
    for (int k = 7; k >= 0; --k) v = (v << 8) | b[k];
    out[i] = std::bit_cast<double>(v);
  }
  return true;
}

bool DataFile::ReadInts(int32_t* out, std::size_t count) {
  unsigned char b[4];
  for (std::size_t i = 0; i < count; ++i) {
    if (!ReadBytes(b, 4)) return false;
    // Each byte is widened to unsigned before its shift, because a byte of 128 or more shifted by
    // 24 would not fit a signed int.
    const uint32_t v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                       uint32_t(b[3]) << 24;
    out[i] = static_cast<int32_t>(v);
  }
  return true;
}

int ReadHarmonicsHeader(const std::string& path, HarmonicsHeader& header) {
  DataFile file(path);
  if (!file.IsOpen()) {
    ShowMessage("DLL data file missing");
    return kFileMissing;
  }
  // Everything is read into this local copy and moved out at the end, so any failure leaves the
  // caller's header intact.
  HarmonicsHeader h;
  int32_t size[2];
  double geometry[4];
  if (!file.ReadInts(size, 2) || !file.ReadDoubles(geometry, 4) || !file.ReadInts(&h.n, 1)) {
    ShowMessage("Error in fread() of the harmonics file header");
    return kShortRecord;
  }
  h.rows = size[0];
  h.cols = size[1];
  h.northLatitude = geometry[0];
  h.westLongitude = geometry[1];
  h.latitudeSpacing = geometry[2];
  h.longitudeSpacing = geometry[3];
  const auto finite = [](double x) { return std::isfinite(x); };
  // The bounds on n must hold before the sizes are derived from it and the number list is
  // allocated.
  bool valid = h.rows >= 1 && h.cols >= 1 && h.n >= 1 && h.n <= kConstituentCount &&
               finite(h.northLatitude) && finite(h.westLongitude) && finite(h.latitudeSpacing) &&
               finite(h.longitudeSpacing) && h.latitudeSpacing > 0 && h.longitudeSpacing > 0;
  if (valid) {
    // 44 bytes are the two ints, four doubles and n just read. With n = 8 the header takes 76
    // bytes and a record 400.
    h.headerSize = 44 + 4 * int64_t(h.n);
    h.recordSize = 16 + 48 * int64_t(h.n);
    // Every record must have an address a file can hold, in the harmonics
    // file and in the extra-data file beside it (whose records are larger
    // than a harmonics record of one constituent).
    const int64_t nodes = int64_t(h.rows) * h.cols;
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    // Written with divisions so that the test itself cannot overflow; the product of two 32-bit
    // counts fits in 64 bits.
    valid = nodes <= (most - h.headerSize) / h.recordSize - 1 && nodes <= most / kExtraDataRecordBytes - 1;
  }
  if (!valid) {
    ShowMessage("Harmonics file header out of range");
    return kShortRecord;
  }
  h.numbers.resize(h.n);
  if (!file.ReadInts(h.numbers.data(), h.numbers.size())) {
    ShowMessage("Error in fread() of the harmonics file header");
    return kShortRecord;
  }
  // These numbers later index the constituent table directly, so one outside 1 to 115 would reach
  // past its arrays.
  for (int32_t number : h.numbers) {
    if (number < 1 || number > kConstituentCount) {
      ShowMessage("Harmonics file header out of range");
      return kShortRecord;
    }
  }
  header = std::move(h);
  return kOk;
}

// With n = 8 and 10 columns, node (2, 3) has 12 records before it: 76 + 12 * 400 = 4876.
int64_t HarmonicsRecordOffset(const HarmonicsHeader& header, int row, int col) {
  return header.headerSize + ((int64_t(row) - 1) * header.cols + col - 1) * header.recordSize;
}

// Unlike the harmonics offset this does not subtract 1 from the column, so node (1, 1) starts at
// byte 128, after one record's length.
int64_t ExtraDataRecordOffset(const HarmonicsHeader& header, int row, int col) {
  return ((int64_t(row) - 1) * header.cols + col) * kExtraDataRecordBytes;
}

bool LatitudeMatches(const HarmonicsHeader& header, double recordLatitude, double nodeLatitude) {
  return std::fabs(recordLatitude - nodeLatitude) <= header.latitudeSpacing / 10.0;
}

bool LongitudeMatches(const HarmonicsHeader& header, double recordLongitude,
                      double nodeLongitude) {
  return std::fabs(recordLongitude - nodeLongitude) <= header.longitudeSpacing / 10.0;
}

int ReadExtraDataRecord(const HarmonicModel& model, int row, int col, double nodeLatitude,
                        double nodeLongitude, double (&values)[kExtraDataValues]) {
  DataFile file(model.extraDataPath);
  if (!file.IsOpen()) {
    ShowMessage("Extra Data file missing");
    return kFileMissing;
  }
  if (!file.Seek(ExtraDataRecordOffset(model.header, row, col))) {
    ShowMessage("Error in fseek() of Extra Data Set");
    return kSeekFailed;
  }
  if (!file.ReadDoubles(values, kExtraDataValues)) {
    ShowMessage("Error in fread() of Extra Data.");
    return kShortRecord;
  }
  // Values 0 and 1 are the record's own position; a mismatch means that the file or the address
  // does not fit this grid.
  if (!LatitudeMatches(model.header, values[0], nodeLatitude) ||
      !LongitudeMatches(model.header, values[1], nodeLongitude)) {
    ShowMessage("Problem with the lat,lng calculation or extra data read");
    return kWrongRecord;
  }
  for (int i = 2; i <= 4; ++i) {
    if (values[i] < -999999) values[i] = 0;
  }
  return kOk;
}

}  // namespace Sennix
