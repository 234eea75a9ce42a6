/*
 * Builds a merged raster and index in temporary files, then swaps them in for the chart's own.
 * Tiles are walked in chart index order, each copied from the update raster when the next update
 * entry names it, else from the chart raster, while a checksum runs over the copied data. The
 * given check values are appended, and compared with what was written before anything is replaced.
 * The file checker that serves a lone chart check also reads back the temporary pair. Early
 * returns rely on destructors to close descriptors and remove temporary files.
 */
#include "oravel/update/update_chart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "oravel/file_set.h"
#include "oravel/little_endian.h"
#include "oravel/update/crc32.h"
#include "platform/errors.h"
#include "platform/fs.h"

namespace Oravel {

namespace {

namespace fs = std::filesystem;

constexpr size_t kEntrySize = 8;
constexpr size_t kCheckSize = 4;
constexpr size_t kCopyChunk = 64 * 1024;

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// A file descriptor closed on every path.
class Fd {
 public:
  explicit Fd(int fd = -1) : m_fd(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return m_fd; }
  bool Valid() const { return m_fd >= 0; }
  bool Close() {
    if (m_fd < 0) return true;
    int rc = ::close(m_fd);
    // Forgotten even when close fails, so the destructor cannot close a number that may by then
    // belong to another file.
    m_fd = -1;
    return rc == 0;
  }

 private:
  int m_fd;
};

// Reads exactly `length` bytes at `offset`, or from the current position
// when offset < 0.
bool ReadFull(int fd, void* buffer, size_t length, off_t offset = -1) {
  auto* p = static_cast<char*>(buffer);
  while (length > 0) {
    // pread leaves the descriptor's position alone, so positioned and sequential reads do not
    // disturb each other.
    ssize_t n = offset < 0 ? ::read(fd, p, length) : ::pread(fd, p, length, offset);
    if (n < 0 && errno == EINTR) continue;
    // End of file before `length` bytes counts as failure, as callers need the whole tile or check
    // value.
    if (n <= 0) return false;
    p += n;
    length -= static_cast<size_t>(n);
    if (offset >= 0) offset += n;
  }
  return true;
}

bool WriteFull(int fd, const void* buffer, size_t length) {
  const auto* p = static_cast<const char*>(buffer);
  while (length > 0) {
    ssize_t n = ::write(fd, p, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

bool FileSize(int fd, uint64_t& size) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<uint64_t>(st.st_size);
  return true;
}

// The bytes of a regular file; nullopt when it is missing, not a regular
// file or unreadable.
std::optional<std::string> ReadRegularFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  try {
    return Platform::Fs::ReadAll(file);
  } catch (const Platform::VbError&) {
    return std::nullopt;
  }
}

// The whole entries of index bytes (bytes after the last whole entry, such
// as the check value, fall away).
std::vector<TileIndexEntry> IndexEntries(std::string_view data) {
  // Integer division drops the tail: 20 bytes give 2 entries and leave 4.
  return *ParseTileIndex(data, static_cast<int64_t>(data.size() / kEntrySize));
}

bool ReadEntries(const fs::path& file, std::vector<TileIndexEntry>& entries, std::string* error) {
  std::optional<std::string> data = ReadRegularFile(file);
  if (!data) return Fail(error, "cannot read " + file.string());
  entries = IndexEntries(*data);
  return true;
}

// A temporary file made beside its target; removed unless kept.
class TempFile {
 public:
  TempFile(const fs::path& folder, const std::string& prefix) {
    std::string pattern = (folder / (prefix + "XXXXXX")).string();
    // mkostemp writes the chosen name over the X's, so it needs a writable, NUL-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
      m_fd = std::make_unique<Fd>(fd);
      m_path = name.data();
    }
  }
  ~TempFile() {
    if (m_fd) m_fd->Close();
    if (!m_path.empty() && !m_kept) ::unlink(m_path.c_str());
  }
  bool Valid() const { return m_fd && m_fd->Valid(); }
  int Get() const { return m_fd->Get(); }
  const fs::path& Path() const { return m_path; }
  // fsync comes first because Close gives up the descriptor; a failure in either means the data
  // may not have reached the disk. Valid is false afterwards, but Path still names the file.
  bool Finish() { return ::fsync(m_fd->Get()) == 0 && m_fd->Close(); }
  void Keep() { m_kept = true; }

 private:
  std::unique_ptr<Fd> m_fd;
  fs::path m_path;
  bool m_kept = false;
};

// Copies `length` bytes from `in` (at `offset`, or from its current position
// when offset < 0) to `out`, in chunks, adding them to `crc`.
bool CopyBytes(int in, int64_t offset, int out, size_t length, std::vector<char>& buffer,
               Crc32& crc) {
  while (length > 0) {
    const size_t chunk = std::min(length, buffer.size());
    bool ok = ReadFull(in, buffer.data(), chunk, static_cast<off_t>(offset));
    if (!ok || !WriteFull(out, buffer.data(), chunk)) return false;
    crc.Add(buffer.data(), chunk);
    // A negative offset is left alone, so later chunks go on reading sequentially.
    if (offset >= 0) offset += static_cast<int64_t>(chunk);
    length -= chunk;
  }
  return true;
}

bool CopyWhole(const fs::path& from, int out, std::vector<char>& buffer) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.Valid()) return false;
  for (;;) {
    ssize_t n = ::read(in.Get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteFull(out, buffer.data(), static_cast<size_t>(n))) return false;
  }
}

}  // namespace

fs::path SiblingFile(const fs::path& file, const std::string& extension) {
  fs::path wanted = file;
  wanted.replace_extension(extension);
  return Platform::Fs::Resolve(wanted.parent_path(), wanted.filename().string());
}

// The order is: read both indexes, build the new pair beside the old, flush, check, back up,
// rename. The chart's own files are only read until the first rename, so a failure before it
// leaves them untouched.
bool MergeChartUpdate(const fs::path& chartIndex, const fs::path& updateIndex,
                      const uint8_t rasterCheck[4], const uint8_t indexCheck[4],
                      std::string* error) {
  std::vector<TileIndexEntry> updates, entries;
  if (!ReadEntries(updateIndex, updates, error)) return false;
  if (!ReadEntries(chartIndex, entries, error)) return false;

  const fs::path chartRaster = SiblingFile(chartIndex, ".CHR");
  const fs::path updateRaster = SiblingFile(updateIndex, ".UPR");
  Fd chartIn(::open(chartRaster.c_str(), O_RDONLY | O_CLOEXEC));
  if (!chartIn.Valid()) return Fail(error, "cannot open " + chartRaster.string());
  Fd updateIn(::open(updateRaster.c_str(), O_RDONLY | O_CLOEXEC));
  if (!updateIn.Valid()) return Fail(error, "cannot open " + updateRaster.string());

  // Temporary files go in the folder of the file they replace, since rename cannot move a file
  // across file systems.
  const fs::path rasterFolder = chartRaster.has_parent_path() ? chartRaster.parent_path() : ".";
  const fs::path indexFolder = chartIndex.has_parent_path() ? chartIndex.parent_path() : ".";
  TempFile newRaster(rasterFolder, "chr");
  TempFile newIndex(indexFolder, "chi");
  if (!newRaster.Valid() || !newIndex.Valid())
    return Fail(error, "cannot make temporary files beside the chart");

  // Merge: update entries are taken in the chart index's order.
  std::vector<char> buffer(kCopyChunk);
  Crc32 rasterCrc;
  size_t u = 0;
  uint64_t written = 0;
  for (TileIndexEntry& e : entries) {
    // Only the next unused update entry is compared, so both lists must share one order. With
    // chart tiles 1, 2, 3, updates 1, 3 both match; with updates 3, 1 the entry for tile 1 is
    // still waiting at the end and the merge fails.
    bool fromUpdate = u < updates.size() && e.column == updates[u].column && e.row == updates[u].row;
    const size_t size = fromUpdate ? updates[u].size : e.size;
    // The update raster is read straight through from its start (offset -1), so its tiles must lie
    // in index order without gaps; the offsets in the update's entries are not used. Chart tiles
    // are read at their own offsets.
    bool ok = fromUpdate ? CopyBytes(updateIn.Get(), -1, newRaster.Get(), size, buffer, rasterCrc)
                         : CopyBytes(chartIn.Get(), e.offset, newRaster.Get(), size, buffer, rasterCrc);
    if (!ok) {
      return Fail(error, std::string("cannot copy tile ") + std::to_string(e.column) + "," +
                             std::to_string(e.row) + (fromUpdate ? " from the update" : " from the chart"));
    }
    if (fromUpdate) ++u;
    // `written` is 64 bits wide so that an excess is seen before it is cut to the entry's 32-bit
    // offset.
    if (written > UINT32_MAX) return Fail(error, "merged raster too large");
    e.size = static_cast<uint16_t>(size);
    e.offset = static_cast<uint32_t>(written);
    written += size;
  }
  // Checked again because the last tile's size was added after the check in the loop.
  if (written > UINT32_MAX) return Fail(error, "merged raster too large");
  if (u < updates.size()) {
    return Fail(error, "update entry " + std::to_string(u + 1) + " (tile " +
                           std::to_string(updates[u].column) + "," + std::to_string(updates[u].row) +
                           ") matches no tile in the chart's order");
  }

  std::vector<unsigned char> indexBytes(entries.size() * kEntrySize);
  for (size_t i = 0; i < entries.size(); ++i) {
    unsigned char* p = indexBytes.data() + i * kEntrySize;
    p[0] = entries[i].column;
    p[1] = entries[i].row;
    LittleEndian::Put16(p + 2, entries[i].size);
    LittleEndian::Put32(p + 4, entries[i].offset);
  }
  // The check values go in as given and are compared with the computed sums further down. An empty
  // index gets its check value alone.
  if (!WriteFull(newRaster.Get(), rasterCheck, kCheckSize) ||
      (!indexBytes.empty() && !WriteFull(newIndex.Get(), indexBytes.data(), indexBytes.size())) ||
      !WriteFull(newIndex.Get(), indexCheck, kCheckSize))
    return Fail(error, "cannot write the merged files");

  // The new files keep the permissions of the ones they replace.
  struct stat st;
  // mkostemp creates files for the owner alone. The mode must be set before Finish closes the
  // descriptors.
  if (::stat(chartRaster.c_str(), &st) == 0) ::fchmod(newRaster.Get(), st.st_mode & 07777);
  if (::stat(chartIndex.c_str(), &st) == 0) ::fchmod(newIndex.Get(), st.st_mode & 07777);
  if (!newRaster.Finish() || !newIndex.Finish()) return Fail(error, "cannot write the merged files");

  // The check values given for the update must describe what was merged.
  if (rasterCrc.Value() != LittleEndian::Get32(rasterCheck))
    return Fail(error, "the merged raster does not match its check value");
  if (ComputeCrc32(indexBytes.data(), indexBytes.size()) != LittleEndian::Get32(indexCheck))
    return Fail(error, "the merged index does not match its check value");
  if (!CheckChartFiles(newIndex.Path(), newRaster.Path()))
    return Fail(error, "the merged files do not read back with their check values");

  // Replace both. The old raster is kept until the index is in place, so a
  // failure leaves the chart's pair as it was.
  TempFile backup(rasterFolder, "chb");
  // A copy rather than a rename, so the chart raster keeps its name until the new one takes it
  // over.
  if (!backup.Valid() || !CopyWhole(chartRaster, backup.Get(), buffer))
    return Fail(error, "cannot keep a copy of the chart raster");
  if (::stat(chartRaster.c_str(), &st) == 0) ::fchmod(backup.Get(), st.st_mode & 07777);
  if (!backup.Finish())
    return Fail(error, "cannot keep a copy of the chart raster");
  if (::rename(newRaster.Path().c_str(), chartRaster.c_str()) != 0)
    return Fail(error, "cannot replace " + chartRaster.string());
  newRaster.Keep();
  if (::rename(newIndex.Path().c_str(), chartIndex.c_str()) != 0) {
    // The old raster goes back under its name to match the old index, which is still in place.
    if (::rename(backup.Path().c_str(), chartRaster.c_str()) == 0) backup.Keep();
    return Fail(error, "cannot replace " + chartIndex.string());
  }
  newIndex.Keep();
  // The backup, not marked as kept, is removed on return.
  return true;
}

bool CheckChartFiles(const fs::path& index, const fs::path& raster) {
  const std::optional<std::string> indexBytes = ReadRegularFile(index);
  if (!indexBytes || indexBytes->size() < kCheckSize) return false;
  const size_t contentSize = indexBytes->size() - kCheckSize;
  if (ComputeCrc32(indexBytes->data(), contentSize) !=
      LittleEndian::Get32(indexBytes->data() + contentSize))
    return false;

  Fd rasterFd(::open(raster.c_str(), O_RDONLY | O_CLOEXEC));
  uint64_t rasterSize = 0;
  if (!rasterFd.Valid() || !FileSize(rasterFd.Get(), rasterSize) || rasterSize < kCheckSize)
    return false;
  unsigned char stored[kCheckSize];
  if (!ReadFull(rasterFd.Get(), stored, kCheckSize, static_cast<off_t>(rasterSize - kCheckSize)))
    return false;
  const uint32_t storedRaster = LittleEndian::Get32(stored);

  // The check value is cut off first: 12 content bytes give one entry, but with the 4 check bytes
  // there would be 16 and a false second entry.
  const std::vector<TileIndexEntry> entries =
      IndexEntries(std::string_view(*indexBytes).substr(0, contentSize));
  // The CRC-32 of no bytes is 0, so an index without entries needs a stored 0; the raster's data
  // is not read.
  if (entries.empty()) return storedRaster == 0;
  const uint64_t dataEnd = rasterSize - kCheckSize;
  Crc32 crc;
  std::vector<char> buffer(kCopyChunk);
  // Tiles are summed in index order wherever they lie in the raster; bytes that no entry covers
  // take no part in the sum.
  for (const TileIndexEntry& e : entries) {
    // Widened to 64 bits so the range test cannot wrap: offset 4294967290 plus size 100 gives
    // 4294967390, not 94.
    uint64_t offset = e.offset;
    size_t size = e.size;
    if (offset + size > dataEnd) return false;  // a tile outside the raster's data
    while (size > 0) {
      const size_t chunk = std::min(size, buffer.size());
      if (!ReadFull(rasterFd.Get(), buffer.data(), chunk, static_cast<off_t>(offset))) return false;
      crc.Add(buffer.data(), chunk);
      offset += chunk;
      size -= chunk;
    }
  }
  return crc.Value() == storedRaster;
}

bool CheckChartCrc(const fs::path& chartIndex) {
  return CheckChartFiles(chartIndex, SiblingFile(chartIndex, ".CHR"));
}

}  // namespace Oravel
