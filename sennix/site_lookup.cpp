/*
 * Reads tidal constants for a point from the model's data file, either those of the nearest grid
 * node or a blend of the four nodes around it. Both entry points take the same course: the domain
 * check comes first, because GridIndex clamps and would map a point outside the grid to an edge
 * node; then follow the node index, its computed position and the record reads, which compare that
 * position with the stored one. Results go to model.site. Outcomes are integer codes, positive for
 * a failure and negative for a blend of fewer than four corners. Each call opens the file anew, so
 * calls share no read position.
 */
#include "sennix/site_lookup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sennix/messages.h"
#include "sennix/model_files.h"

namespace Sennix {
namespace {

// The messages of a node's read: those of the nearest node without
// interpolation, and those of a corner of an interpolation cell.
struct RecordMessages {
  const char* readPosition;
  const char* latitude;
  const char* longitude;
  const char* readConstants;
};
constexpr RecordMessages kNearestMessages = {
    "Error in fread() of data record - A", "Problem with the lat,lng calculation or data read - A",
    "Problem with the lat,lng calculation or data read - B", "Error in fread() of data record - B"};
constexpr RecordMessages kCornerMessages = {
    "Error in fread() of data record - C", "Problem with the lat,lng calculation or data read - C",
    "Problem with the lat,lng calculation or data read - D", "Error in fread() of data record - D"};

// Reads `count` constant doubles of a node, after its position check when
// `checkPosition` is set.
int ReadNode(DataFile& file, const HarmonicsHeader& h, GridNode node, bool checkPosition,
             double* constants, std::size_t count, const RecordMessages& messages) {
  if (!file.Seek(HarmonicsRecordOffset(h, node.row, node.col))) {
    ShowMessage("Error in fseek()");
    return kSeekFailed;
  }
  // A record starts with the node's latitude and longitude, and the constants follow directly. The
  // pair is therefore read even when it is not checked: the read moves the file on to the
  // constants.
  double position[2];
  if (!file.ReadDoubles(position, 2)) {
    ShowMessage(messages.readPosition);
    return kShortRecord;
  }
  if (checkPosition) {
    double nodeLatitude = 0, nodeLongitude = 0;
    GridNodePosition(h, node, nodeLatitude, nodeLongitude);
    if (!LatitudeMatches(h, position[0], nodeLatitude)) {
      ShowMessage(messages.latitude);
      return kWrongRecord;
    }
    if (!LongitudeMatches(h, position[1], nodeLongitude)) {
      ShowMessage(messages.longitude);
      return kWrongRecord;
    }
  }
  if (!file.ReadDoubles(constants, count)) {
    ShowMessage(messages.readConstants);
    return kShortRecord;
  }
  return kOk;
}

// 1 when the first constituent has no height, 2 when it has no stream, 3 both.
int MissingMask(const double* firstConstituent) {
  // A negative amplitude marks missing data. Entries 0, 2 and 4 are the amplitudes of height, east
  // and north; a stream needs both components. A first constituent with amplitudes -1, 0.4 and 0.2
  // gives kHeight alone.
  int mask = 0;
  if (firstConstituent[0] < 0) mask += kHeight;
  if (firstConstituent[2] < 0 || firstConstituent[4] < 0) mask += kStream;
  return mask;
}

int OpenHarmonics(const DataFile& file) {
  if (file.IsOpen()) return kOk;
  ShowMessage("Harmonics data file missing");
  return kFileMissing;
}

}  // namespace

int RoundHalfAway(double x) {
  // The cast cuts towards zero, so the half is added away from zero first: 2.5 becomes 3.0 and
  // then 3, -2.5 becomes -3. The argument must fit an int.
  return static_cast<int>(x >= 0 ? x + 0.5 : x - 0.5);
}

GridNode GridIndex(const HarmonicsHeader& h, double latitude, double longitude) {
  GridNode node;
  // With the western edge at -10 and a spacing of 0.5, longitude -8.8 gives 1.2 / 0.5 + 1 = 3.4
  // and so column 3. Rows count southwards, hence the swapped subtraction below.
  node.col = RoundHalfAway((longitude - h.westLongitude) / h.longitudeSpacing + 1);
  node.row = RoundHalfAway((h.northLatitude - latitude) / h.latitudeSpacing + 1);
  // Inside the domain these are already in range; rounding at the edges is kept in.
  node.col = std::clamp(node.col, 1, h.cols);
  node.row = std::clamp(node.row, 1, h.rows);
  return node;
}

void GridNodePosition(const HarmonicsHeader& h, GridNode node, double& latitude,
                      double& longitude) {
  // The inverse of GridIndex: row 1 lies exactly on the northern edge and column 1 on the western
  // one.
  latitude = h.northLatitude - (node.row - 1) * h.latitudeSpacing;
  longitude = h.westLongitude + (node.col - 1) * h.longitudeSpacing;
}

int DomainCheck(const HarmonicsHeader& h, double latitude, double longitude) {
  // The negated form also rejects a NaN, for which both comparisons are false. Longitude is tested
  // first, so a point outside both ways reports the longitude.
  if (!(longitude >= h.westLongitude && longitude <= h.EastLongitude())) return kLongitudeOutside;
  if (!(latitude >= h.SouthLatitude() && latitude <= h.northLatitude)) return kLatitudeOutside;
  return kOk;
}

double CombineCorners(const std::array<double, 4>& v, const std::array<bool, 4>& dry, double m,
                      double o, int& code) {
  const int wet = 4 - int(std::count(dry.begin(), dry.end(), true));
  switch (wet) {
    case 4:
      code = 0;
      // Blends along the northern and southern edges by o, then between them by m. Corners 1, 3,
      // 5, 7 (NW, NE, SW, SE) with o = 0.5 and m = 0.25 give 2 and 6, then 0.75 * 2 + 0.25 * 6 =
      // 3.
      return (1 - m) * ((1 - o) * v[NW] + o * v[NE]) + m * ((1 - o) * v[SW] + o * v[SE]);
    case 3: {
      code = -1;
      double sum = 0;
      for (int c = 0; c < 4; ++c) {
        if (!dry[c]) sum += v[c];
      }
      // With one corner gone the weights are not used: the result is the plain mean of the other
      // three, wherever the point lies in the cell.
      return sum / 3;
    }
    case 2:
      code = -2;
      // Two wet corners on a diagonal are averaged. Two on a shared edge are blended along that
      // edge, using only the fraction that runs along it.
      if (dry[NW] && dry[SE]) return (v[NE] + v[SW]) / 2;
      if (dry[NE] && dry[SW]) return (v[NW] + v[SE]) / 2;
      if (dry[NW] && dry[NE]) return (1 - o) * v[SW] + o * v[SE];
      if (dry[SW] && dry[SE]) return (1 - o) * v[NW] + o * v[NE];
      if (dry[NW] && dry[SW]) return (1 - m) * v[NE] + m * v[SE];
      return (1 - m) * v[NW] + m * v[SW];  // NE and SE dry
    case 1:
      code = -3;
      for (int c = 0; c < 4; ++c) {
        if (!dry[c]) return v[c];
      }
      break;
    default:
      break;
  }
  code = -3;  // no wet corner: the caller never combines that
  return 0;
}

int CheckWeights(double m, double o) {
  if (!(m >= 0 && m <= 1 && o >= 0 && o <= 1)) return kBadWeights;
  return kOk;
}

int LookUpSiteConstants(HarmonicModel& model, double latitude, double longitude,
                        bool interpolate, int quantities) {
  const HarmonicsHeader& h = model.header;
  SiteConstants& site = model.site;
  if (const int code = DomainCheck(h, latitude, longitude)) return code;

  const GridNode node = GridIndex(h, latitude, longitude);
  double nodeLatitude = 0, nodeLongitude = 0;
  GridNodePosition(h, node, nodeLatitude, nodeLongitude);
  // From here on the site is being overwritten, so after a positive code it can hold a mixture of
  // new and old values. Only a failed domain check leaves it untouched.
  site.nodeLatitude = nodeLatitude;
  site.nodeLongitude = nodeLongitude;
  site.missingData = 0;
  site.meanLevel = site.meanEast = site.meanNorth = 0;

  if (model.extraData) {
    double values[kExtraDataValues];
    const int code =
        ReadExtraDataRecord(model, node.row, node.col, nodeLatitude, nodeLongitude, values);
    if (code) return code;
    site.meanLevel = values[2];
    site.meanEast = values[3];
    site.meanNorth = values[4];
  }

  DataFile file(model.harmonicsPath);
  if (const int code = OpenHarmonics(file)) return code;
  // Six doubles per constituent: amplitude and phase for height, east and north in turn.
  const std::size_t count = 6 * std::size_t(h.n);
  site.constituents.assign(h.n, {});

  if (!interpolate) {
    std::vector<double> constants(count);
    const int code = ReadNode(file, h, node, true, constants.data(), count, kNearestMessages);
    if (code) return code;
    // A node with just one of the two quantities still succeeds; missingData tells the caller
    // which one is absent.
    site.missingData = MissingMask(constants.data());
    if (site.missingData == (kHeight | kStream)) return kLand;
    for (int k = 0; k < h.n; ++k) {
      std::copy_n(constants.begin() + 6 * k, 6, site.constituents[k].v.begin());
    }
    return kOk;
  }

  // The cell around the point; the nearest node is one of its corners. On
  // the eastern or southern edge the cell is the last one of the grid.
  int west = longitude >= nodeLongitude ? node.col : node.col - 1;
  // A point north of its nearest node has that node on the cell's southern row: node row 4 gives
  // north 3 and south 4. A point exactly on the node takes it as the northern row.
  int north = latitude > nodeLatitude ? node.row - 1 : node.row;
  bool eastEdge = false, southEdge = false;
  if (west + 1 > h.cols) {
    west = std::max(1, h.cols - 1);
    eastEdge = true;
  }
  if (north + 1 > h.rows) {
    north = std::max(1, h.rows - 1);
    southEdge = true;
  }
  west = std::max(west, 1);
  north = std::max(north, 1);
  // In a grid with a single column east equals west, and likewise for a single row; the weight in
  // that direction is then 0 and no distance is divided.
  const int east = std::min(west + 1, h.cols);
  const int south = std::min(north + 1, h.rows);
  const GridNode corners[4] = {{north, west}, {north, east}, {south, west}, {south, east}};
  // Position in the order NW, NE, SW, SE: a nearest node on the southern row and western column
  // gives 2.
  const int nearest = (node.row == north ? 0 : 2) + (node.col == west ? 0 : 1);

  if (quantities == 0) quantities = kHeight | kStream;
  std::vector<double> records[4];
  std::array<bool, 4> dry{};
  for (int c = 0; c < 4; ++c) {
    records[c].resize(count);
    const int code =
        ReadNode(file, h, corners[c], c == nearest, records[c].data(), count, kCornerMessages);
    if (code) return code;
    // A corner is dry as soon as one wanted quantity is missing. One without stream is dry when
    // both are wanted but wet for height alone.
    dry[c] = (MissingMask(records[c].data()) & quantities) != 0;
  }
  // Wet corners elsewhere do not help when the nearest one is dry. This also ensures that
  // CombineCorners gets at least one wet corner.
  if (dry[nearest]) return kNearestNodeDry;

  double cornerLatitude = 0, cornerLongitude = 0;
  GridNodePosition(h, corners[NW], cornerLatitude, cornerLongitude);
  double m = north == south ? 0.0 : (cornerLatitude - latitude) / h.latitudeSpacing;
  double o = west == east ? 0.0 : (longitude - cornerLongitude) / h.longitudeSpacing;
  // The cell was moved back by one column or row at the edge, so the point lies on its far side.
  // Setting the weight to exactly 1 keeps rounding from pushing it past CheckWeights.
  if (southEdge && north != south) m = 1.0;
  if (eastEdge && west != east) o = 1.0;
  if (const int code = CheckWeights(m, o)) return code;

  int code = 0;
  for (int k = 0; k < h.n; ++k) {
    for (int q = 0; q < 3; ++q) {
      std::array<double, 4> x{}, y{};
      for (int c = 0; c < 4; ++c) {
        if (dry[c]) continue;
        const double a = records[c][6 * k + 2 * q];
        const double g = records[c][6 * k + 2 * q + 1] * kDegToRad;
        // Phases wrap at 360 degrees, so each wave is blended as a vector. Two waves of amplitude
        // 1 at 350 and 10 degrees, weighted equally, give about 0.985 at 0 degrees, where
        // averaging the phases would give 180.
        x[c] = a * std::cos(g);
        y[c] = a * std::sin(g);
      }
      const double cx = CombineCorners(x, dry, m, o, code);
      const double cy = CombineCorners(y, dry, m, o, code);
      site.constituents[k].v[2 * q] = std::sqrt(cx * cx + cy * cy);
      site.constituents[k].v[2 * q + 1] = std::atan2(cy, cx) * kRadToDeg;
    }
  }
  return code;
}

int CheckLocation(HarmonicModel& model, double latitude, double longitude) {
  if (!model.modelLoaded) return kNoModel;
  if (!(latitude >= -90 && latitude <= 90)) return kLatitudeOutside;
  if (!(longitude >= -180 && longitude <= 180)) return kLongitudeOutside;
  const HarmonicsHeader& h = model.header;
  if (const int code = DomainCheck(h, latitude, longitude)) return code;
  const GridNode node = GridIndex(h, latitude, longitude);
  double nodeLatitude = 0, nodeLongitude = 0;
  GridNodePosition(h, node, nodeLatitude, nodeLongitude);
  DataFile file(model.harmonicsPath);
  if (const int code = OpenHarmonics(file)) return code;
  // MissingMask looks at the first constituent alone, so six doubles are enough and the rest of
  // the record is not read.
  double first[6];
  if (const int code = ReadNode(file, h, node, true, first, 6, kNearestMessages)) return code;
  return MissingMask(first) == (kHeight | kStream) ? kLand : kOk;
}

}  // namespace Sennix
