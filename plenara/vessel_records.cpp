// The vessel, trail, log and device records: defaults, element access, the
// devices' time-out and the log file's incremental reading.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/utilities.h"
#include "platform/clock.h"
#include "plenara/devices.h"
#include "plenara/trail.h"
#include "plenara/vessel.h"
#include "plenara/window_bitmap.h"

// ---- trail and log

CTrail::CTrail() : m_Folder(GetLogFolder()) {}

// What one log file gave so far: the fixes of its complete lines, then the
// fix of an unfinished last line, which is read again at the next refresh.
class CVesselLogCache {
 public:
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  uint64_t offset = 0;     // bytes of complete lines read
  std::string firstBytes;  // up to 64 bytes at the start and before offset,
  std::string lastBytes;   // to see the file was not rewritten
  timespec modified{};
  size_t complete = 0;    // fixes of complete lines
  std::vector<tagLogFix> fixes;
  uint64_t bytesRead = 0;

  void Restart() {
    offset = 0;
    firstBytes.clear();
    lastBytes.clear();
    complete = 0;
    fixes.clear();
  }
};

namespace {

// Reads [at, at + size) of the file into `out`; false on a short read.
bool ReadAt(int fd, uint64_t at, size_t size, std::string& out) {
  out.resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(at + done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ParseLogLine(const std::string& text, tagLogFix& fix) {
  CCsvLine line;
  line.SetLine(text);
  fix.number = line.ReadInt();
  if (line.End()) return false;
  line.ReadHexDouble();
  line.NextField();
  line.ReadHexDouble();
  line.ReadHexDouble();
  fix.easting = line.ReadHexDouble();
  fix.northing = line.ReadHexDouble();
  fix.heading = line.ReadHexDouble();
  // The rest of the line (two more doubles, an integer, four doubles and
  // three texts) is the host's; the drawing needs none of it.
  return true;
}

CVesselLogReading::CVesselLogReading() = default;
CVesselLogReading::~CVesselLogReading() = default;
CVesselLogReading::CVesselLogReading(const CVesselLogReading&) {}

CVesselLogReading& CVesselLogReading::operator=(const CVesselLogReading& other) {
  if (this != &other) cache.reset();
  return *this;
}

std::string CVesselLog::GetFileName() const { return m_Folder + m_Name + ".LOG"; }

uint64_t CVesselLog::GetBytesRead() const { return m_Reading.cache ? m_Reading.cache->bytesRead : 0; }

const std::vector<tagLogFix>* CVesselLog::ReadFixes() const {
  const std::string path = GetFileName();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  if (!m_Reading.cache) m_Reading.cache = std::make_unique<CVesselLogCache>();
  CVesselLogCache& c = *m_Reading.cache;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  // Another file, a shorter one, one changed without growing, or one whose
  // first bytes or bytes before the read part changed is read from the start.
  const bool touched = st.st_mtim.tv_sec != c.modified.tv_sec || st.st_mtim.tv_nsec != c.modified.tv_nsec;
  bool again = c.path != path || c.device != st.st_dev || c.inode != st.st_ino || size < c.offset ||
               (touched && size == c.offset);
  for (const auto& [at, expected] : {std::pair<uint64_t, const std::string*>{0, &c.firstBytes},
                                     {c.offset - c.lastBytes.size(), &c.lastBytes}}) {
    if (again || expected->empty()) continue;
    std::string check;
    again = !ReadAt(fd, at, expected->size(), check) || check != *expected;
    c.bytesRead += check.size();
  }
  if (again) {
    c.Restart();
    c.path = path;
    c.device = st.st_dev;
    c.inode = st.st_ino;
  }
  c.modified = st.st_mtim;
  c.fixes.resize(c.complete);
  std::string bytes;
  if (size > c.offset && !ReadAt(fd, c.offset, static_cast<size_t>(size - c.offset), bytes)) bytes.clear();
  ::close(fd);
  c.bytesRead += bytes.size();

  size_t start = 0;
  tagLogFix fix;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n' && bytes[i] != '\r') continue;
    if (i > start && ParseLogLine(bytes.substr(start, i - start), fix)) c.fixes.push_back(fix);
    start = i + 1;
  }
  c.complete = c.fixes.size();
  c.offset += start;
  if (start > 0) {
    const size_t keep = std::min<size_t>(64, start);
    c.lastBytes = bytes.substr(start - keep, keep);
    if (c.firstBytes.empty()) c.firstBytes = bytes.substr(0, keep);
  }
  // An unfinished last line counts as it stands now.
  if (start < bytes.size() && ParseLogLine(bytes.substr(start), fix)) c.fixes.push_back(fix);
  return &c.fixes;
}

// ---- vessel

CVessel::CVessel() {
  for (int kind = 1; kind <= 8; ++kind) m_Offsets[kind - 1].m_Kind = kind;
}

COffsetArray* CVessel::GetOffsets(int kind) { return kind >= 1 && kind <= 8 ? &m_Offsets[kind - 1] : nullptr; }

const COffsetArray* CVessel::GetOffsets(int kind) const {
  return kind >= 1 && kind <= 8 ? &m_Offsets[kind - 1] : nullptr;
}

tagClumpWeight CVessel::GetClumpWeight(int index) const {
  const tagClumpWeight* record = m_ClumpWeights.GetAt(index);
  return record ? *record : tagClumpWeight{};
}

// ---- devices

namespace {

double NowSeconds() { return static_cast<double>(Platform::GetClock().EpochMs()) / 1000.0; }

}  // namespace

CDevice::CDevice() : m_LastUpdate(NowSeconds() - m_TimeOut) {}

bool CDevice::IsTimedOut(double now) {
  if (!m_TimedOut && std::fabs(now - m_LastUpdate) > m_TimeOut) m_TimedOut = true;
  return m_TimedOut;
}

bool CDevice::IsTimedOut() { return IsTimedOut(NowSeconds()); }

void CDevice::Updated() { m_LastUpdate = NowSeconds(); }

bool CLaser::StationCounts(const tagLaserStation& station, bool laserMode) {
  return station.use != 0 && (!laserMode || station.status == 9);
}

void CLaser::StationPlace(const tagLaserStation& station, bool laserMode, double& easting, double& northing,
                          std::string& label) {
  if (laserMode) {
    easting = station.measuredEasting;
    northing = station.measuredNorthing;
    label = station.name;
  } else {
    easting = station.fixedEasting;
    northing = station.fixedNorthing;
    char text[16];
    std::snprintf(text, sizeof text, "%d", station.id);
    label = text;
  }
}

std::string CTransponder::GetDisplayName() const {
  if (!m_LabelName.empty()) return m_LabelName;
  char text[32];
  std::snprintf(text, sizeof text, "TPDR %d", m_Number);
  return text;
}

bool CSeaNet::SetBins(int position, const uint8_t* intensities, int count) {
  if (position < 0 || position / 4 >= kSlots || count < 0 || count > kMaxBins || (count > 0 && !intensities))
    return false;
  const size_t slot = static_cast<size_t>(position / 4);
  m_BinCounts[slot] = static_cast<uint16_t>(count);
  if (count > 0) std::memcpy(m_Intensities[slot].data(), intensities, static_cast<size_t>(count));
  return true;
}

int CSeaNet::GetBins(int position, const uint8_t** intensities) const {
  if (intensities) *intensities = nullptr;
  if (position < 0 || position / 4 >= kSlots) return 0;
  const size_t slot = static_cast<size_t>(position / 4);
  const int count = m_BinCounts[slot];
  if (count <= 0 || count > kMaxBins || slot >= m_Intensities.size()) return 0;
  if (intensities) *intensities = m_Intensities[slot].data();
  return count;
}

std::array<tagPen, 256> CSeaNet::MakeDefaultPens() {
  // Dark blue for weak returns through green to yellow and red for strong.
  std::array<tagPen, 256> pens{};
  for (int i = 0; i < 256; ++i) {
    const int r = i < 128 ? 0 : std::min(255, (i - 128) * 2);
    const int g = i < 128 ? i * 2 : 255 - std::max(0, (i - 192) * 4);
    const int b = i < 64 ? 128 + i * 2 : std::max(0, 255 - (i - 64) * 4);
    pens[static_cast<size_t>(i)] = tagPen{0, 1, static_cast<uint32_t>(r | (g << 8) | (b << 16)), -2};
  }
  return pens;
}
