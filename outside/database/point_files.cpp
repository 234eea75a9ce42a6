/*
 * Parses two kinds of text held in memory: comma-separated points with a pen number, and easting,
 * northing and height nodes that form a regular grid. Both go through the same line splitter,
 * field splitter and number parser, and a bad line throws a LineError that the reader turns into a
 * failed result. Results are built in local vectors and moved into the record once the checks have
 * passed. A grid is worked out from the nodes themselves, in any order, and then given its height
 * colours. The file versions pass these parsers to a shared helper.
 */
#include "outside/database/point_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "outside/database/read_support.h"

namespace DataBase {

namespace {

constexpr size_t kMaxPoints = 50'000'000;
constexpr size_t kMaxNodes = 100'000'000;

using Support::Trim;

// The fields of a line split at any of `separators`, empty fields dropped
// when `collapse` (blank-separated files).
std::vector<std::string_view> Fields(std::string_view line, std::string_view separators, bool collapse) {
  // Without collapse, "1,,2" gives three fields with the middle one empty, so a missing value
  // keeps its place and is refused later as a number. With collapse, a run of blanks counts as one
  // separator.
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t end = line.find_first_of(separators, start);
    const std::string_view f = Trim(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (!collapse || !f.empty()) out.push_back(f);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// The whole field must be used up, so "12x" fails, as does an empty field. from_chars takes no
// leading plus, hence the skip, and it does accept "inf" and "nan", which the finite test turns
// away.
bool Number(std::string_view t, double& v) {
  const char* first = t.data();
  const char* last = t.data() + t.size();
  if (first != last && *first == '+') ++first;
  auto r = std::from_chars(first, last, v);
  return r.ec == std::errc() && r.ptr == last && std::isfinite(v);
}

// Calls `line` with each line's number and text, blank lines left out.
template <typename F>
void Lines(std::string_view bytes, F&& line) {
  // Blank lines are still counted, so the numbers in error messages match the file. A last line
  // without a newline is handled too.
  size_t pos = 0, number = 0;
  while (pos < bytes.size()) {
    const size_t end = bytes.find('\n', pos);
    const std::string_view text = bytes.substr(pos, end == std::string_view::npos ? end : end - pos);
    ++number;
    if (!Trim(text).empty()) line(number, Trim(text));
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
}

// Thrown from inside the line callbacks, which have no return value to stop the loop with, and
// caught within the reader.
struct LineError {
  std::string what;
};

LineError At(size_t line, const std::string& what) { return {"line " + std::to_string(line) + ": " + what}; }

}  // namespace

DxfReadResult ReadDig(std::string_view bytes, CDig& dig) {
  std::vector<DigPoint> points;
  try {
    Lines(bytes, [&](size_t n, std::string_view text) {
      const auto f = Fields(text, ",", false);
      if (f.size() != 3) throw At(n, "a point needs easting, northing and pen");
      DigPoint p;
      double pen = 0;
      if (!Number(f[0], p.easting) || !Number(f[1], p.northing)) throw At(n, "the easting or northing is not a number");
      // The pen is parsed as a double, so "3.0" passes and "2.5" does not. The range test must
      // come before the cast to int16_t, which could not hold a larger value.
      if (!Number(f[2], pen) || pen != std::floor(pen) || pen < -32768 || pen > 32767)
        throw At(n, "the pen is not a whole number from -32768 to 32767");
      p.pen = static_cast<int16_t>(pen);
      if (points.size() >= kMaxPoints) throw At(n, "too many points");
      points.push_back(p);
    });
  } catch (const LineError& e) {
    dig.m_points.clear();
    return {false, e.what};
  }
  dig.m_points = std::move(points);
  // On an empty list minmax_element returns the end iterator, which must not be dereferenced.
  if (!dig.m_points.empty()) {
    const auto [minE, maxE] = std::minmax_element(dig.m_points.begin(), dig.m_points.end(),
                                                  [](const DigPoint& a, const DigPoint& b) { return a.easting < b.easting; });
    const auto [minN, maxN] = std::minmax_element(dig.m_points.begin(), dig.m_points.end(),
                                                  [](const DigPoint& a, const DigPoint& b) { return a.northing < b.northing; });
    dig.m_minEasting = minE->easting, dig.m_maxEasting = maxE->easting;
    dig.m_minNorthing = minN->northing, dig.m_maxNorthing = maxN->northing;
  }
  return {true, {}};
}

// The model's colour bands: kHeightBands of them over its heights from
// `low` to `high`, blue at the lowest through cyan, green and yellow to red
// at the highest, every one bright on a black and on a white background.
static void HeightBands(CDtm& dtm, double low, double high) {
  constexpr int kHeightBands = 16;
  dtm.m_bandColours.clear();
  for (int i = 0; i < kHeightBands; ++i) {
    // Hue from 240 (blue) down to 0 (red) at full saturation and value.
    const double hue = 240.0 * (kHeightBands - 1 - i) / (kHeightBands - 1) / 60;
    // The first band has hue 4.0, which would be a sector of its own; capping it at 3 leaves f at
    // 1, giving pure blue. Band 10 has hue 1.33, so sector 1 with red at 0.67 and green full.
    const int sector = std::min(3, static_cast<int>(hue));
    const double f = hue - sector;
    const auto byte = [](double x) { return static_cast<uint32_t>(std::lround(x * 255)); };
    double r = 0, g = 0, b = 0;
    switch (sector) {
      case 0: r = 1, g = f; break;      // red to yellow
      case 1: r = 1 - f, g = 1; break;  // yellow to green
      case 2: g = 1, b = f; break;      // green to cyan
      default: g = 1 - f, b = 1; break; // cyan to blue
    }
    // Red goes in the low byte, so pure red is 0x0000FF and yellow 0x00FFFF.
    dtm.m_bandColours.push_back(byte(r) | (byte(g) << 8) | (byte(b) << 16));
  }
  // With heights from 0 to 31 the band height is 31 / 15.5 = 2, and the top height lies 15.5 bands
  // up, within index 15. Equal heights use a band height of 1, which avoids a zero divisor.
  dtm.m_bandStart = low;
  // The highest height falls in the last band, not past it.
  dtm.m_bandHeight = high > low ? (high - low) / (kHeightBands - 0.5) : 1;
}

DxfReadResult ReadDtm(std::string_view bytes, CDtm& dtm) {
  struct Node {
    double e, n, h;
    size_t line;
  };
  std::vector<Node> nodes;
  const auto clear = [&] {
    dtm.m_heights.clear();
    dtm.m_columns = dtm.m_rows = 0;
    dtm.m_cell = 0;
  };
  try {
    Lines(bytes, [&](size_t n, std::string_view text) {
      const auto f = Fields(text, " \t,", true);
      Node node{0, 0, 0, n};
      if (f.size() != 3 || !Number(f[0], node.e) || !Number(f[1], node.n) || !Number(f[2], node.h))
        throw At(n, "a node needs three numbers: easting, northing and height");
      // Heights are stored as hundredths in an int32_t, whose limit is about 2.147e9, so this
      // keeps the later cast in range.
      if (std::fabs(node.h * 100) >= 2.1e9) throw At(n, "the height is out of range");
      if (nodes.size() >= kMaxNodes) throw At(n, "too many nodes");
      nodes.push_back(node);
    });
    if (nodes.empty()) {
      clear();
      return {true, {}};
    }
    // The grid's step: the smallest difference between distinct values.
    const auto step = [&](auto get) {
      // Sorting puts equal values side by side, so the smallest gap is found in one pass: 0, 0,
      // 10, 20 gives origin 0 and step 10. A step of 0 means all the values are the same.
      std::vector<double> v;
      v.reserve(nodes.size());
      for (const Node& node : nodes) v.push_back(get(node));
      std::sort(v.begin(), v.end());
      double s = 0;
      for (size_t i = 1; i < v.size(); ++i)
        if (v[i] > v[i - 1] && (s == 0 || v[i] - v[i - 1] < s)) s = v[i] - v[i - 1];
      return std::pair{v.front(), s};
    };
    auto [originE, cellE] = step([](const Node& x) { return x.e; });
    auto [originN, cellN] = step([](const Node& x) { return x.n; });
    // A single column of nodes has no easting step, so the northing step serves for both
    // directions.
    double cell = cellE > 0 ? cellE : cellN;
    if (cell <= 0) cell = 1;  // a single node
    // Cells are square, so the two steps must agree to a millionth of the cell; a line of nodes
    // along one axis has nothing to compare.
    if (cellE > 0 && cellN > 0 && std::fabs(cellE - cellN) > cell * 1e-6)
      throw LineError{"the eastings step by " + std::to_string(cellE) + " but the northings by " + std::to_string(cellN)};
    double maxE = originE, maxN = originN;
    for (const Node& node : nodes) maxE = std::max(maxE, node.e), maxN = std::max(maxN, node.n);
    // Both ends count, so eastings 0 to 20 in steps of 10 make 3 columns. The sizes stay as
    // doubles until the limit is checked, so a huge extent can't overflow an integer first.
    const double columns = std::round((maxE - originE) / cell) + 1, rows = std::round((maxN - originN) / cell) + 1;
    if (columns * rows > static_cast<double>(kMaxNodes)) throw LineError{"the grid would hold too many nodes"};
    // Positions that no node fills keep kNoHeight, so the grid may have gaps.
    std::vector<int32_t> heights(static_cast<size_t>(columns * rows), CDtm::kNoHeight);
    for (const Node& node : nodes) {
      // Eastings 0, 10 and 25 give a step of 10, which puts the last node at column 2.5, so it is
      // refused. The small tolerance allows for rounding in the division.
      const double c = (node.e - originE) / cell, r = (node.n - originN) / cell;
      if (std::fabs(c - std::round(c)) > 1e-6 || std::fabs(r - std::round(r)) > 1e-6)
        throw At(node.line, "the node is off the grid");
      // Rows run from the lowest northing upwards, each holding its columns from the lowest
      // easting.
      int32_t& slot = heights[static_cast<size_t>(std::lround(c) + std::lround(r) * static_cast<long>(columns))];
      // A repeat is refused even when both heights agree.
      if (slot != CDtm::kNoHeight) throw At(node.line, "a second height for the same node");
      slot = static_cast<int32_t>(std::lround(node.h * 100));
    }
    // Every check that can refuse the file is behind this point, so the grid's fields are set
    // together.
    dtm.m_originEasting = originE, dtm.m_originNorthing = originN;
    dtm.m_cell = cell;
    dtm.m_columns = static_cast<int32_t>(columns), dtm.m_rows = static_cast<int32_t>(rows);
    dtm.m_heights = std::move(heights);
    dtm.m_minEasting = originE, dtm.m_minNorthing = originN;
    dtm.m_maxEasting = maxE, dtm.m_maxNorthing = maxN;
    double low = nodes.front().h, high = low;
    for (const Node& node : nodes) low = std::min(low, node.h), high = std::max(high, node.h);
    HeightBands(dtm, low, high);
    return {true, {}};
  } catch (const LineError& e) {
    // An earlier model held by the record is dropped as well, so a failed read doesn't leave old
    // heights behind.
    clear();
    return {false, e.what};
  } catch (const std::bad_alloc&) {
    clear();
    return {false, "not enough memory for the model"};
  }
}


DxfReadResult ReadDigFile(CDig& dig) { return Support::ReadRecordFile(dig, ReadDig); }
DxfReadResult ReadDtmFile(CDtm& dtm) { return Support::ReadRecordFile(dtm, ReadDtm); }

}  // namespace DataBase
