// Writers of shift-grid files for the grid tests and benchmarks: NTv2 files
// with any tree of sub-grids, and the British grid's published text layout.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace GridFiles {

// One sub-grid: extent and steps in arc seconds (longitude positive west) and
// the four values of the record in row r (from the south), column c (from
// the east).
struct NTv2SubGridLayout {
  std::string name, parent = "NONE";
  double sLat = 0, nLat = 0, eLong = 0, wLong = 0, latInc = 0, longInc = 0;
  std::function<std::vector<float>(int r, int c)> values;
};

// A whole NTv2 file, with the labels, GS_TYPE and end record as published.
std::string NTv2File(const std::vector<NTv2SubGridLayout>& subGrids, const std::string& fromSystem = "FROM",
                     const std::string& toSystem = "TO");

// Offsets in an NTv2 file: the value of overview record `record`, and of
// record `record` of the header of the sub-grid that starts at `subGridAt`.
inline size_t OverviewValue(int record) { return 16 * static_cast<size_t>(record) + 8; }
inline size_t SubGridValue(size_t subGridAt, int record) { return subGridAt + 16 * static_cast<size_t>(record) + 8; }

// One line of the British grid's published text: point number, easting,
// northing, three shifts and the flag, comma separated, CR LF ended.
std::string OsgbTextLine(int point, int easting, int northing, double se, double sn, double sg, int flag = 1);
// A full-size published text: every one of the 876,951 nodes, smooth
// made-up values over a band of land and zeros at sea.
std::string OsgbFullText();

// NADCON region files in the published layout, with an NTv2 twin of the
// same shift field for PROJ.
// A NADCON grid: its header and one shift function per file, arc seconds,
// of column (from the west) and row (from the south).
struct NadconGrid {
  int nc = 0, nr = 0;
  float xmin = 0, dx = 0, ymin = 0, dy = 0;
  std::function<double(int c, int r)> lat, lon;
  double LatAt(double lonDeg, double latDeg) const {
    return lat ? Interp(lat, lonDeg, latDeg) : 0;
  }
  double LonAt(double lonDeg, double latDeg) const { return Interp(lon, lonDeg, latDeg); }
  // The shift functions are bilinear, so the grid's interpolation is exact.
  double Interp(const std::function<double(int, int)>& f, double lonDeg, double latDeg) const {
    const double c = (lonDeg - xmin) / dx, r = (latDeg - ymin) / dy;
    const int ic = static_cast<int>(std::floor(c)), ir = static_cast<int>(std::floor(r));
    const double fx = c - ic, fy = r - ir;
    const double sw = f(ic, ir), se = f(ic + 1, ir), nw = f(ic, ir + 1), ne = f(ic + 1, ir + 1);
    return sw * (1 - fx) * (1 - fy) + se * fx * (1 - fy) + nw * (1 - fx) * fy + ne * fx * fy;
  }
};

// One file in the published layout: the 96-byte header padded to one record
// of (NC + 1) x 4 bytes, then rows south to north, each led by one word. NC
// and NR in the header may be given other than the grid's own.
constexpr int kOwn = INT32_MIN;  // the grid's own count
std::string NadconFile(const NadconGrid& g, bool latitude, int nc = kOwn, int nr = kOwn);
// The same shift field as an NTv2 file (rows from the south, columns from
// the east, longitude positive west, arc seconds).
std::string NTv2Twin(const NadconGrid& g);

// Waits up to ten seconds for a loader's running flag to clear.
inline void WaitCleared(const std::atomic<bool>& running) {
  for (int i = 0; i < 10000 && running; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Holds a grid loader at one progress count until opened (or until the
// loader is asked to stop), so that a test can act in the middle of a load.
// The gate is polled rather than a wait on a condition with the stop token:
// the thread sanitizer does not follow the standard library's stop callbacks.
class LoaderGate {
 public:
  explicit LoaderGate(int32_t holdAt) : m_holdAt(holdAt) {}
  std::function<void(std::stop_token, int32_t, int32_t)> Progress() {
    return [this](std::stop_token stop, int32_t count, int32_t) {
      if (count != m_holdAt) return;
      m_held = true;
      while (!m_open && !stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      m_held = false;
    };
  }
  // True once the loader waits at the count (within ten seconds).
  bool WaitHeld() const {
    for (int i = 0; i < 10000 && !m_held; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_held;
  }
  void Open() { m_open = true; }

 private:
  int32_t m_holdAt;
  std::atomic<bool> m_held{false}, m_open{false};
};

}  // namespace GridFiles
