#include "geodetic/ntv2_grid.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "common/data_folders.h"
#include "geodetic/binary_fields.h"
#include "geodetic/reach.h"
#include "platform/fs.h"

namespace {

constexpr size_t kRecordBytes = 16;
constexpr size_t kHeaderBytes = 11 * kRecordBytes;
constexpr double kRadiansToTenMicroSeconds = 20626480624.716;  // radians to 1e-5 arc second
constexpr double kRadiansToMilliSeconds = 206264806.24716002;
constexpr double kSecondsToDegrees = 0.0002777777777777778;
constexpr double kDegreesToRadians = 0.017453292519943;

// The value of header record `record` of the header at `at`.
size_t Value(size_t at, int record) { return at + static_cast<size_t>(record) * kRecordBytes + 8; }

std::string Text(std::string_view bytes, size_t at) { return std::string(bytes.substr(at, 8)); }

std::string TrimTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

float GetFloat(std::string_view bytes, size_t at) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  float value = 0;
  std::memcpy(&value, &u, 4);
  return value;
}

// Rows or columns of a lattice from its extent and step; 0 when they make
// no lattice.
int32_t Lines(double from, double to, double step) {
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step) || step <= 0 || to < from) return 0;
  const double lines = std::round((to - from) / step) + 1;
  return lines < 2147483647.0 ? static_cast<int32_t>(lines) : 0;
}

}  // namespace

int32_t CNTv2SubGrid::Rows() const { return Lines(m_sLat, m_nLat, m_latInc); }
int32_t CNTv2SubGrid::Columns() const { return Lines(m_eLong, m_wLong, m_longInc); }

// ---------------------------------------------------------------------------

CNTv2Grid::CNTv2Grid() : m_folder(GetGlobalDataPath()) {}

CNTv2Grid::~CNTv2Grid() { StopLoader(); }

void CNTv2Grid::StopLoader() {
  if (m_loader) m_loader->Stop();
}

void CNTv2Grid::RemoveAll() {
  StopLoader();
  m_loaded.store(false, std::memory_order_release);
  m_subGrids.clear();
}

void CNTv2Grid::SetFromSystem(const std::string& name, double majorAxis, double minorAxis) {
  StopLoader();
  m_fromSystem = TrimTrailingBlanks(name);
  m_fromMajor = majorAxis;
  m_fromMinor = minorAxis;
}

void CNTv2Grid::SetToSystem(const std::string& name, double majorAxis, double minorAxis) {
  StopLoader();
  m_toSystem = TrimTrailingBlanks(name);
  m_toMajor = majorAxis;
  m_toMinor = minorAxis;
}

const CNTv2SubGrid* CNTv2Grid::GetSubGrid(int index) const {
  if (index < 0 || index >= SubGridCount()) return nullptr;
  return &m_subGrids[static_cast<size_t>(index)];
}

bool CNTv2Grid::LoadBytes(std::string_view bytes) {
  StopLoader();
  m_finished.store(false, std::memory_order_release);
  const bool read = Read(bytes, {}, nullptr);
  m_finished.store(true, std::memory_order_release);
  return read;
}

// Every count is checked against the bytes that are there before anything
// is kept; a malformed file leaves the grid empty and not loaded.
bool CNTv2Grid::Read(std::string_view bytes, std::stop_token stop, CNTv2Thread* thread) {
  using GeodeticFiles::GetDouble;
  using GeodeticFiles::GetInt32;
  m_loaded.store(false, std::memory_order_release);
  m_subGrids.clear();
  if (bytes.size() < kHeaderBytes + kRecordBytes) return false;
  if (GetInt32(bytes, Value(0, 0)) != 11 || GetInt32(bytes, Value(0, 1)) != 11) return false;
  const int32_t subGrids = GetInt32(bytes, Value(0, 2));
  // Each sub-grid needs at least its header, and the file its end record.
  if (subGrids < 0 || static_cast<size_t>(subGrids) > (bytes.size() - kHeaderBytes - kRecordBytes) / kHeaderBytes)
    return false;

  std::vector<CNTv2SubGrid> read;
  read.reserve(static_cast<size_t>(subGrids));
  size_t at = kHeaderBytes;
  for (int32_t i = 0; i < subGrids; ++i) {
    if (stop.stop_requested()) return false;
    if (thread) thread->Report(stop, i, subGrids);
    if (bytes.size() - at < kHeaderBytes) return false;
    CNTv2SubGrid sub;
    sub.m_name = TrimTrailingBlanks(Text(bytes, Value(at, 0)));
    sub.m_parent = TrimTrailingBlanks(Text(bytes, Value(at, 1)));
    sub.m_created = Text(bytes, Value(at, 2));
    sub.m_updated = Text(bytes, Value(at, 3));
    sub.m_sLat = GetDouble(bytes, Value(at, 4));
    sub.m_nLat = GetDouble(bytes, Value(at, 5));
    sub.m_eLong = GetDouble(bytes, Value(at, 6));
    sub.m_wLong = GetDouble(bytes, Value(at, 7));
    sub.m_latInc = GetDouble(bytes, Value(at, 8));
    sub.m_longInc = GetDouble(bytes, Value(at, 9));
    const int32_t count = GetInt32(bytes, Value(at, 10));
    at += kHeaderBytes;
    const int64_t lattice = int64_t{sub.Rows()} * sub.Columns();
    if (count <= 0 || lattice != count || static_cast<size_t>(count) > (bytes.size() - at) / kRecordBytes)
      return false;
    sub.m_shifts.resize(static_cast<size_t>(count));
    for (NTv2Shift& s : sub.m_shifts) {
      s.latShift = GetFloat(bytes, at);
      s.longShift = GetFloat(bytes, at + 4);
      s.latAccuracy = GetFloat(bytes, at + 8);
      s.longAccuracy = GetFloat(bytes, at + 12);
      at += kRecordBytes;
    }
    read.push_back(std::move(sub));
  }
  // The end record.
  if (bytes.size() - at < kRecordBytes) return false;

  m_subGrids = std::move(read);
  m_version = Text(bytes, Value(0, 4));
  m_fromSystem = TrimTrailingBlanks(Text(bytes, Value(0, 5)));
  m_toSystem = TrimTrailingBlanks(Text(bytes, Value(0, 6)));
  m_fromMajor = GetDouble(bytes, Value(0, 7));
  m_fromMinor = GetDouble(bytes, Value(0, 8));
  m_toMajor = GetDouble(bytes, Value(0, 9));
  m_toMinor = GetDouble(bytes, Value(0, 10));
  if (thread) thread->Report(stop, subGrids, subGrids);
  m_loaded.store(true, std::memory_order_release);
  return true;
}

int CNTv2Grid::FindSubGrid(double latitude, double longitude) const {
  return IsLoaded() ? Find(latitude, longitude) : -1;
}

int CNTv2Grid::Find(double lat, double lon) const {
  std::string parent = "NONE";
  int result = -1;
  const double latRounded = std::round(lat);
  const double lonRounded = std::round(lon);
  // Each level goes one deeper; a file whose parents run in a circle still ends.
  for (size_t depth = 0; depth <= m_subGrids.size(); ++depth) {
    int taken = -1;
    bool edgeTaken = false;  // a match of kind 2 or 3 at this level
    for (size_t i = 0; i < m_subGrids.size(); ++i) {
      const CNTv2SubGrid& g = m_subGrids[i];
      if (g.m_parent != parent) continue;
      const bool latInside = g.m_sLat <= lat && lat < g.m_nLat;
      const bool lonInside = g.m_eLong <= lon && lon < g.m_wLong;
      if (latInside && lonInside) {
        taken = static_cast<int>(i);
        break;
      }
      if (latRounded == g.m_nLat && lonInside) {
        taken = static_cast<int>(i);
        edgeTaken = true;
      } else if (lonRounded == g.m_wLong && latInside && !edgeTaken) {
        taken = static_cast<int>(i);
        edgeTaken = true;
      } else if (latRounded == g.m_nLat && lonRounded == g.m_wLong) {
        taken = static_cast<int>(i);
      }
    }
    if (taken < 0) break;
    result = taken;
    parent = m_subGrids[static_cast<size_t>(taken)].m_name;
  }
  return result;
}

int CNTv2Grid::Forward(double phi, double lambda, double* outPhi, double* outLambda, double* latAccuracy,
                       double* longAccuracy) const {
  return IsLoaded() ? Shift(phi, lambda, outPhi, outLambda, latAccuracy, longAccuracy) : -1;
}

int CNTv2Grid::Shift(double phi, double lambda, double* outPhi, double* outLambda, double* latAccuracy,
                     double* longAccuracy) const {
  // Signed arc seconds, cut to 1e-5 second: north and west positive, as the file.
  const double lat = std::trunc(phi * kRadiansToTenMicroSeconds) * 0.00001;
  double lon = std::trunc(-lambda * kRadiansToTenMicroSeconds) * 0.00001;
  int index = Find(lat, lon);
  // The 180th meridian is one line, whichever sign it is written with.
  if (index < 0 && std::fabs(lon) == 648000) {
    lon = -lon;
    index = Find(lat, lon);
  }
  if (index < 0) return -1;
  const CNTv2SubGrid& g = m_subGrids[static_cast<size_t>(index)];
  const double row = (lat - g.m_sLat) / g.m_latInc;
  const double column = (lon - g.m_eLong) / g.m_longInc;
  const double r = std::floor(row), c = std::floor(column);
  const double fr = row - r, fc = column - c;
  const int64_t rows = g.Rows(), columns = g.Columns();
  // The row above and the column west are needed only when they carry weight.
  const int64_t up = fr > 0 ? columns : 0;
  const int64_t west = fc > 0 ? 1 : 0;
  if (!(r >= 0 && c >= 0 && r + (up ? 1 : 0) < static_cast<double>(rows) &&
        c + static_cast<double>(west) < static_cast<double>(columns)))
    return -1;
  const int64_t k = static_cast<int64_t>(r) * columns + static_cast<int64_t>(c);
  if (k + up + west >= static_cast<int64_t>(g.m_shifts.size())) return -1;
  auto interpolate = [&](float NTv2Shift::*field) {
    const double v0 = g.m_shifts[static_cast<size_t>(k)].*field;
    const double v1 = g.m_shifts[static_cast<size_t>(k + west)].*field;
    const double v2 = g.m_shifts[static_cast<size_t>(k + up)].*field;
    const double v3 = g.m_shifts[static_cast<size_t>(k + up + west)].*field;
    const double below = v0 + (v1 - v0) * fc;
    const double above = v2 + fc * (v3 - v2);
    return below + (above - below) * fr;
  };
  if (outPhi) *outPhi = (lat + interpolate(&NTv2Shift::latShift)) * kSecondsToDegrees * kDegreesToRadians;
  if (outLambda) *outLambda = (lon + interpolate(&NTv2Shift::longShift)) * kSecondsToDegrees * -kDegreesToRadians;
  if (latAccuracy) *latAccuracy = interpolate(&NTv2Shift::latAccuracy);
  if (longAccuracy) *longAccuracy = interpolate(&NTv2Shift::longAccuracy);
  return index;
}

// Moves a point outside every grid onto the nearest point of the nearest
// top-level grid, when that lies within `allowanceSeconds`: half a step of
// the lookup's truncation (to 1e-5 second) inside its edge, so that the
// truncation keeps it on the grid. False, the point unchanged, when none is
// that near.
bool CNTv2Grid::OntoGrid(double& phi, double& lambda, double allowanceSeconds) const {
  constexpr double kToSeconds = kRadiansToTenMicroSeconds * 0.00001, kHalfStep = 0.000005;
  const double lat = phi * kToSeconds, lon = -lambda * kToSeconds;
  double best = allowanceSeconds, bestLat = 0, bestLon = 0;
  bool found = false;
  for (const CNTv2SubGrid& g : m_subGrids) {
    if (g.m_parent != "NONE") continue;
    // The longitude as the turn nearest the grid writes it.
    const double centre = (g.m_eLong + g.m_wLong) / 2;
    const double near = centre + std::remainder(lon - centre, 1296000.0);
    const double onLat = std::clamp(lat, g.m_sLat + kHalfStep, g.m_nLat - kHalfStep);
    const double onLon = std::clamp(near, g.m_eLong + kHalfStep, g.m_wLong - kHalfStep);
    const double distance = std::hypot(onLat - lat, onLon - near);
    if (distance <= best) {
      best = distance;
      bestLat = onLat;
      bestLon = onLon;
      found = true;
    }
  }
  if (!found) return false;
  phi = bestLat / kToSeconds;
  lambda = -bestLon / kToSeconds;
  return true;
}

// Fixed-point iteration x <- x - (F(x) - y). An estimate that steps outside
// the grids (the image of a point on a south edge lies beyond it when the
// shift points south) takes the shift of the nearest grid point; the answer
// itself must lie on a grid, or a rounding beyond one (the shared
// allowance), as cs2cs -I has it.
int CNTv2Grid::Inverse(double phi, double lambda, double* outPhi, double* outLambda, double* latAccuracy,
                       double* longAccuracy) const {
  if (!IsLoaded()) return -1;
  double estimatePhi = phi, estimateLambda = lambda;
  for (int round = 0; round < 10; ++round) {
    double shiftedPhi = 0, shiftedLambda = 0, accuracyLat = 0, accuracyLong = 0;
    double lookPhi = estimatePhi, lookLambda = estimateLambda;
    int index = Shift(lookPhi, lookLambda, &shiftedPhi, &shiftedLambda, &accuracyLat, &accuracyLong);
    if (index < 0 && OntoGrid(lookPhi, lookLambda, std::numeric_limits<double>::infinity()))
      index = Shift(lookPhi, lookLambda, &shiftedPhi, &shiftedLambda, &accuracyLat, &accuracyLong);
    if (index < 0) return -1;
    const double dPhi = shiftedPhi - lookPhi + estimatePhi - phi;
    const double dLambda = shiftedLambda - lookLambda + estimateLambda - lambda;
    estimatePhi -= dPhi;
    estimateLambda -= dLambda;
    if (std::fabs(dPhi) * kRadiansToMilliSeconds <= 1 && std::fabs(dLambda) * kRadiansToMilliSeconds <= 1) {
      double onPhi = estimatePhi, onLambda = estimateLambda;
      if (Shift(onPhi, onLambda, nullptr, nullptr, nullptr, nullptr) < 0 &&
          !OntoGrid(onPhi, onLambda, Reach::kSlackSeconds))
        return -1;
      if (outPhi) *outPhi = estimatePhi;
      if (outLambda) *outLambda = estimateLambda;
      if (latAccuracy) *latAccuracy = accuracyLat;
      if (longAccuracy) *longAccuracy = accuracyLong;
      return index;
    }
  }
  return -1;
}

// ---------------------------------------------------------------------------

int CNTv2Thread::Run(std::stop_token stop) {
  m_grid->m_loaded.store(false, std::memory_order_release);
  m_grid->m_finished.store(false, std::memory_order_release);
  std::string bytes;
  bool opened = true;
  try {
    bytes = Platform::Fs::ReadAll(Platform::Fs::Resolve(m_folder, kNTv2FileName));
  } catch (const std::exception&) {
    opened = false;
  }
  if (opened) m_grid->Read(bytes, stop, this);
  m_grid->m_finished.store(true, std::memory_order_release);
  return 0;
}

bool StartNTv2Loader(CNTv2Grid& grid, const std::string& folder, std::atomic<bool>* running,
                     GridLoadProgress progress) {
  if (grid.IsLoaded()) return false;
  grid.StopLoader();
  grid.m_loader = std::make_unique<CNTv2Thread>(&grid, folder, running, std::move(progress));
  grid.m_loader->Start();
  return true;
}

std::string GetNTv2Notice() {
  QFile file(":/geodetic/ntv2_notice.txt");
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}
