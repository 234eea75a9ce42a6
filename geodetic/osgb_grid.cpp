#include "geodetic/osgb_grid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/data_folders.h"
#include "geodetic/binary_fields.h"
#include "platform/fs.h"

namespace {

constexpr size_t kNodeBytes = 32;

bool SeparatorChar(char c) { return !((c >= '0' && c <= '9') || c == '.' || c == '-'); }
bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One number of a line as the C library's formatted input reads it: leading
// white space skipped, an optional sign.
template <typename T>
bool TakeNumber(std::string_view line, size_t& at, T& value) {
  while (at < line.size() && Space(line[at])) ++at;
  if (at < line.size() && line[at] == '+') {
    ++at;
    if (at < line.size() && line[at] == '-') return false;
  }
  const char* first = line.data() + at;
  std::from_chars_result r{};
  if constexpr (std::is_floating_point_v<T>) {
    r = std::from_chars(first, line.data() + line.size(), value, std::chars_format::general);
  } else {
    r = std::from_chars(first, line.data() + line.size(), value);
  }
  if (r.ec != std::errc()) return false;
  at = static_cast<size_t>(r.ptr - line.data());
  return true;
}

// A run of one or more characters other than digits, "." and "-".
bool TakeSeparator(std::string_view line, size_t& at) {
  const size_t start = at;
  while (at < line.size() && SeparatorChar(line[at])) ++at;
  return at > start;
}

struct TextNode {
  int point = 0, easting = 0, northing = 0, flag = 0;
  double se = 0, sn = 0, sg = 0;
};

// The seven fields of a line of the published text: point number, easting,
// northing, se, sn, sg and flag, separated by any run of characters other
// than digits, "." and "-". False unless all seven are read.
bool ParseTextNode(std::string_view line, TextNode& node) {
  size_t at = 0;
  return TakeNumber(line, at, node.point) && TakeSeparator(line, at) && TakeNumber(line, at, node.easting) &&
         TakeSeparator(line, at) && TakeNumber(line, at, node.northing) && TakeSeparator(line, at) &&
         TakeNumber(line, at, node.se) && TakeSeparator(line, at) && TakeNumber(line, at, node.sn) &&
         TakeSeparator(line, at) && TakeNumber(line, at, node.sg) && TakeSeparator(line, at) &&
         TakeNumber(line, at, node.flag);
}

bool InsideIndexes(int32_t east, int32_t north) {
  return east >= 0 && east < kOsgbColumns && north >= 0 && north < kOsgbRows;
}

}  // namespace

// ---------------------------------------------------------------------------

COsgbGrid::COsgbGrid() : m_folder(GetGlobalDataPath()) {}

COsgbGrid::~COsgbGrid() { StopLoader(); }

void COsgbGrid::StopLoader() {
  if (m_loader) m_loader->Stop();
}

void COsgbGrid::Allocate() {
  StopLoader();
  AllocateNodes();
}

void COsgbGrid::Free() {
  StopLoader();
  FreeNodes();
}

bool COsgbGrid::SetNode(int eastIndex, int northIndex, double se, double sn, double sg) {
  StopLoader();
  return StoreNode(eastIndex, northIndex, se, sn, sg);
}

void COsgbGrid::AllocateNodes() {
  m_loaded.store(false, std::memory_order_release);
  m_nodes.assign(static_cast<size_t>(kOsgbNodes) * 3, 0.0);
}

void COsgbGrid::FreeNodes() {
  m_loaded.store(false, std::memory_order_release);
  std::vector<double>().swap(m_nodes);
}

bool COsgbGrid::StoreNode(int eastIndex, int northIndex, double se, double sn, double sg) {
  if (!InsideIndexes(eastIndex, northIndex) || m_nodes.empty()) return false;
  double* node = &m_nodes[3 * (static_cast<size_t>(eastIndex) + static_cast<size_t>(kOsgbColumns) * northIndex)];
  node[0] = se;
  node[1] = sn;
  node[2] = sg;
  return true;
}

double COsgbGrid::Interpolate(double fy, double fx, int eastIndex, int northIndex, int which) const {
  if (which < 0 || which > 2 || eastIndex < 0 || eastIndex >= kOsgbColumns - 1 || northIndex < 0 ||
      northIndex >= kOsgbRows - 1 || !IsLoaded())
    return 0;
  auto value = [&](int i, int j) {
    return m_nodes[3 * (static_cast<size_t>(i) + static_cast<size_t>(kOsgbColumns) * j) + static_cast<size_t>(which)];
  };
  const double p00 = value(eastIndex, northIndex);
  const double p01 = value(eastIndex, northIndex + 1);
  const double p10 = value(eastIndex + 1, northIndex);
  const double p11 = value(eastIndex + 1, northIndex + 1);
  if (p00 == 0 || p01 == 0 || p10 == 0 || p11 == 0) return 0;
  return p00 * (1 - fy) * (1 - fx) + fy * p01 * (1 - fx) + fx * p10 * (1 - fy) + fx * fy * p11;
}

// The three values at a point; false outside the grid or where a corner of
// its cell has no data.
bool COsgbGrid::Shifts(double E, double N, double& se, double& sn, double& sg) const {
  const double i = std::floor(E * 0.001);
  const double j = std::floor(N * 0.001);
  if (!(i >= 0 && i <= kOsgbColumns - 2 && j >= 0 && j <= kOsgbRows - 2)) return false;
  const int east = static_cast<int>(i);
  const int north = static_cast<int>(j);
  const double fx = (E - 1000 * i) * 0.001;
  const double fy = (N - 1000 * j) * 0.001;
  se = Interpolate(fy, fx, east, north, 0);
  sn = Interpolate(fy, fx, east, north, 1);
  sg = Interpolate(fy, fx, east, north, 2);
  return se != 0 && sn != 0 && sg != 0;
}

bool COsgbGrid::Forward(double E, double N, double h, double& outE, double& outN, double* outH) const {
  outE = outN = 0;
  if (outH) *outH = 0;
  double se = 0, sn = 0, sg = 0;
  if (!IsLoaded() || !Shifts(E, N, se, sn, sg)) return false;
  outE = E + se;
  outN = N + sn;
  if (outH) *outH = h - sg;
  return true;
}

bool COsgbGrid::Inverse(double E, double N, double H, double& outE, double& outN, double* outh) const {
  auto fail = [&] {
    outE = outN = 0;
    if (outh) *outh = 0;
    return false;
  };
  double se = 0, sn = 0, sg = 0;
  if (!IsLoaded()) return fail();
  // The shifts at an estimate; one off the data (a point the forward took at
  // the grid's or the data's edge, shifted across it) takes those of the
  // nearest point of the last cell with data the estimates met. `exact`
  // says whether the estimate itself has data: the answer must.
  double cellE = 0, cellN = 0;
  const auto shiftsNear = [&](double e, double n, bool& exact) {
    exact = Shifts(e, n, se, sn, sg);
    if (exact) {
      cellE = 1000 * std::floor(e * 0.001);
      cellN = 1000 * std::floor(n * 0.001);
      return true;
    }
    return Shifts(std::clamp(e, cellE, cellE + 999.999), std::clamp(n, cellN, cellN + 999.999), se, sn, sg);
  };
  // The start: the shifts at the point, or a cell away from it.
  constexpr double kAway[][2] = {{0, 0},         {-1000, 0},    {1000, 0},     {0, -1000},  {0, 1000},
                                 {-1000, -1000}, {-1000, 1000}, {1000, -1000}, {1000, 1000}};
  bool started = false, exact = false;
  for (const auto& away : kAway)
    if ((started = Shifts(E + away[0], N + away[1], se, sn, sg))) {
      shiftsNear(E + away[0], N + away[1], exact);
      break;
    }
  if (!started) return fail();
  double e1 = E - se, n1 = N - sn, h1 = H + sg;
  double u = 0, v = 0, t = 0;
  for (int round = 1; round <= 10; ++round) {
    e1 += u;
    n1 += v;
    h1 += t;
    if (!shiftsNear(e1, n1, exact)) return fail();
    u = E - (se + e1);
    v = N - (sn + n1);
    t = H - (h1 - sg);
    if (exact && std::fabs(u) <= 0.001 && std::fabs(v) <= 0.001 && std::fabs(t) <= 0.001) {
      if (round == 10) break;
      outE = e1;
      outN = n1;
      if (outh) *outh = h1;
      return true;
    }
  }
  return fail();
}

// ---------------------------------------------------------------------------

int COsgbThread::Run(std::stop_token stop) {
  m_grid->AllocateNodes();
  Report(stop, 0, kOsgbNodes);
  m_grid->m_failed.store(false, std::memory_order_release);
  if (ReadNodeFile(stop) || (!stop.stop_requested() && ReadTextFile(stop))) {
    m_grid->m_loaded.store(true, std::memory_order_release);
  } else {
    m_grid->FreeNodes();
  }
  return 0;
}

// The node file when it is whole: a multiple of 32 bytes, every index inside
// the grid. Anything else is left for the text file to replace.
bool COsgbThread::ReadNodeFile(std::stop_token stop) {
  const auto file = Platform::Fs::Resolve(m_folder, std::string(kOsgbBaseName) + ".bin");
  std::string bytes;
  try {
    bytes = Platform::Fs::ReadAll(file);
  } catch (const std::exception&) {
    return false;
  }
  if (bytes.size() % kNodeBytes != 0) return false;
  for (size_t at = 0; at < bytes.size(); at += kNodeBytes) {
    if (!InsideIndexes(GeodeticFiles::GetInt32(bytes, at), GeodeticFiles::GetInt32(bytes, at + 4))) return false;
  }
  for (size_t at = 0; at < bytes.size(); at += kNodeBytes) {
    if (stop.stop_requested()) return false;
    m_grid->StoreNode(GeodeticFiles::GetInt32(bytes, at), GeodeticFiles::GetInt32(bytes, at + 4),
                      GeodeticFiles::GetDouble(bytes, at + 8), GeodeticFiles::GetDouble(bytes, at + 16),
                      GeodeticFiles::GetDouble(bytes, at + 24));
    Step(stop);
  }
  return true;
}

// The published text; its nodes go to the node file, which is written whole
// (temporary file, then rename) only once the last line has been read.
bool COsgbThread::ReadTextFile(std::stop_token stop) {
  const auto textFile = Platform::Fs::Resolve(m_folder, std::string(kOsgbBaseName) + ".txt");
  std::FILE* text = std::fopen(textFile.c_str(), "rb");
  if (!text) {
    m_grid->m_failed.store(true, std::memory_order_release);
    return false;
  }
  struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{text};
  std::string nodeBytes;
  char buffer[512];
  TextNode node;
  std::string line;
  while (std::fgets(buffer, sizeof buffer, text)) {
    line.assign(buffer);
    // A line longer than the buffer is one line, read on to its end.
    while (!line.empty() && line.back() != '\n' && std::fgets(buffer, sizeof buffer, text)) line += buffer;
    if (stop.stop_requested()) return false;
    if (!ParseTextNode(line, node) || (node.se == 0 && node.sn == 0 && node.sg == 0)) continue;
    const int east = node.easting / 1000;
    const int north = node.northing / 1000;
    if (m_grid->StoreNode(east, north, node.se, node.sn, node.sg)) {
      GeodeticFiles::PutInt32(nodeBytes, east);
      GeodeticFiles::PutInt32(nodeBytes, north);
      GeodeticFiles::PutDouble(nodeBytes, node.se);
      GeodeticFiles::PutDouble(nodeBytes, node.sn);
      GeodeticFiles::PutDouble(nodeBytes, node.sg);
    }
    Step(stop);
  }
  if (std::ferror(text) || stop.stop_requested()) return false;
  try {
    Platform::Fs::AtomicWrite(Platform::Fs::Resolve(m_folder, std::string(kOsgbBaseName) + ".bin"), nodeBytes);
  } catch (const std::exception&) {
    // A folder we cannot write to costs the next run the text again; the
    // nodes read are good.
  }
  return true;
}

// ---------------------------------------------------------------------------

bool StartOsgbLoader(COsgbGrid& grid, const std::string& folder, std::atomic<bool>* running,
                     GridLoadProgress progress) {
  if (grid.IsLoaded()) return false;
  grid.StopLoader();
  grid.m_loader = std::make_unique<COsgbThread>(&grid, folder, running, std::move(progress));
  grid.m_loader->Start();
  return true;
}
