// NADCON grid shifts of CDatum: the region files, the bilinear step and its
// inverse, and the datum type that chains them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "geodetic/binary_fields.h"
#include "geodetic/datum.h"
#include "platform/errors.h"
#include "platform/fs.h"

namespace fs = std::filesystem;

namespace {

// Moves points by interpolating in pairs of grids, one of latitude shifts and one of longitude
// shifts, in seconds of arc. A transformation becomes one or two steps, each a forward shift or
// its iterated inverse, and each working on one of two records kept between calls. A step first
// tries the grid its record holds; if the point lies outside, it loads the regions of one table in
// turn until a grid holds the point. That search overwrites the record as it goes, so a record's
// names, header and values belong together. In the grids longitude runs from 0 down to -360.
const NadconRegion kConterminous[] = {
    {"CONUS", "Conterminous U S (lower 48 states)"},
    {"ALASKA", "Alaska, incl. Aleutian Islands"},
    {"STLRNC", "St. Lawrence Is., Old Island Datum within Alaska"},
    {"STGEORGE", "St. George Is., Old Island Datum within Alaska"},
    {"STPAUL", "St. Paul Is., Old Island Datum within Alaska"},
};

// Searched from top to bottom, and the first grid that holds the point wins, so the order decides
// between overlapping grids. The first member is the file name without its extension; a state
// split at a meridian or parallel has two entries, each with its own pair of files.
const NadconRegion kHpgn[] = {
    {"ALHPGN", "Alabama"},
    {"ARHPGN", "Arkansas"},
    {"AZHPGN", "Arizona"},
    {"CNHPGN", "California (Above 37 degrees latitude)"},
    {"CSHPGN", "California  (Below 37 degrees latitude)"},
    {"COHPGN", "Colorado"},
    {"FLHPGN", "Florida"},
    {"GAHPGN", "Georgia"},
    {"GUHPGN", "Guam"},
    {"HIHPGN", "Hawaii"},
    {"EMHPGN", "Idaho-Montana (East of 113 degrees longitude)"},
    {"WMHPGN", "Idaho-Montana (West of 113 degrees longitude)"},
    {"IAHPGN", "Iowa"},
    {"ILHPGN", "Illinois"},
    {"INHPGN", "Indiana"},
    {"KSHPGN", "Kansas"},
    {"KYHPGN", "Kentucky"},
    {"LAHPGN", "Louisiana"},
    {"MDHPGN", "Maryland - Delaware"},
    {"MEHPGN", "Maine"},
    {"MIHPGN", "Michigan"},
    {"MNHPGN", "Minnesota"},
    {"MSHPGN", "Mississippi"},
    {"MOHPGN", "Missouri"},
    {"NBHPGN", "Nebraska"},
    {"NVHPGN", "Nevada"},
    {"NEHPGN", "New England"},
    {"NJHPGN", "New Jersey"},
    {"NMHPGN", "New Mexico"},
    {"NYHPGN", "New York"},
    {"NDHPGN", "North Dakota"},
    {"OHHPGN", "Ohio"},
    {"OKHPGN", "Oklahoma"},
    {"PVHPGN", "Puerto Rico-Virgin Isands"},
    {"ESHPGN", "Samoa (Eastern Islands)"},
    {"WSHPGN", "Samoa (Western Islands)"},
    {"SDHPGN", "South Dakota"},
    {"TNHPGN", "Tennessee"},
    {"ETHPGN", "Texas (East of 100 degrees longitude)"},
    {"WTHPGN", "Texas (West of 100 degrees longitude)"},
    {"UTHPGN", "Utah"},
    {"VAHPGN", "Virginia"},
    {"WOHPGN", "Washington-Oregon"},
    {"WVHPGN", "West Virginia"},
    {"WIHPGN", "Wisconsin"},
    {"WYHPGN", "Wyoming"},
};

// A second is 1/3600 of a degree: a grid value of 1.8 moves a point by 0.0005 degrees.
constexpr double kSecondsToDegrees = 0.0002777777777777778;
// An inverse that has not settled after this many corrections is reported as a failure.
constexpr int kInverseRounds = 10;
// Roughly 0.1 mm on the ground along a meridian.
constexpr double kInverseTolerance = 1e-9;  // degrees

// Copying the bits with memcpy avoids the aliasing rule that a pointer cast would break.
float GetFloat(std::string_view in, size_t at) {
  const int32_t bits = GeodeticFiles::GetInt32(in, at);
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Strips the padding of a fixed-width field. Leading blanks stay, and a field of nothing but
// padding becomes an empty string.
std::string CutBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return std::string(text.substr(0, end));
}

// Values lie row by row from the south, so the northern corners are nc entries further on. fx and
// fy are the fractions of the cell east and north of its south-west corner. With SW 1, SE 2, NW 3,
// NE 4, fx 0.5 and fy 0.25 the sum is 1 + 0.5 + 0.5 + 0 = 2. Nothing is checked here: the caller
// must pass a cell with a further row and column beyond it.
double Bilinear(const std::vector<float>& grid, int nc, int icol, int irow, double fx, double fy) {
  const size_t sw = static_cast<size_t>(icol) + static_cast<size_t>(nc) * static_cast<size_t>(irow);
  const size_t nw = sw + static_cast<size_t>(nc);
  const double SW = grid[sw], SE = grid[sw + 1], NW = grid[nw], NE = grid[nw + 1];
  return SW + (SE - SW) * fx + (NW - SW) * fy + (SW + NE - SE - NW) * fx * fy;
}

}  // namespace

std::span<const NadconRegion> CDatum::ConterminousRegions() { return kConterminous; }
std::span<const NadconRegion> CDatum::HpgnRegions() { return kHpgn; }

// Fills local copies and moves them out at the end, so a rejected file leaves the caller's header
// and values as they were. For the second file of a pair `expected` is the first one's header; a
// different grid is refused because one row and column index serves both.
bool CDatum::ReadNadconFile(std::string_view bytes, NadconHeader& header, std::vector<float>& values,
                            const NadconHeader* expected) {
  if (bytes.size() < kNadconHeaderSize) return false;
  NadconHeader h;
  h.identifier = CutBlanks(bytes.substr(0, 56));
  h.program = CutBlanks(bytes.substr(56, 8));
  h.nc = GeodeticFiles::GetInt32(bytes, 64);
  h.nr = GeodeticFiles::GetInt32(bytes, 68);
  h.nz = GeodeticFiles::GetInt32(bytes, 72);
  h.xmin = GetFloat(bytes, 76);
  h.dx = GetFloat(bytes, 80);
  h.ymin = GetFloat(bytes, 84);
  h.dy = GetFloat(bytes, 88);
  h.angle = GetFloat(bytes, 92);
  if (expected && !h.SameGrid(*expected)) return false;
  // The counts are signed, so they must be positive before the casts to unsigned types below.
  if (h.nc <= 0 || h.nr <= 0) return false;
  // Every record, the header's too, is one lead word and NC values long.
  const uint64_t record = (static_cast<uint64_t>(h.nc) + 1) * 4;
  // The header sits in the first record, so a record cannot be shorter than the header.
  if (record < kNadconHeaderSize || record > bytes.size()) return false;
  // Dividing instead of multiplying keeps the test free of overflow. It stands before the
  // allocation, so a wild row count cannot ask for more values than the file can fill. Bytes after
  // the last record are ignored.
  if (static_cast<uint64_t>(h.nr) + 1 > bytes.size() / record) return false;
  std::vector<float> v(static_cast<size_t>(h.nc) * static_cast<size_t>(h.nr));
  for (size_t r = 0; r < static_cast<size_t>(h.nr); ++r) {
    // Skips the header's record and this row's lead word. With nc = 99 a record is 400 bytes, so
    // row 0 starts at byte 404 and row 1 at 804.
    const size_t at = (r + 1) * record + 4;
    for (size_t c = 0; c < static_cast<size_t>(h.nc); ++c) v[r * static_cast<size_t>(h.nc) + c] = GetFloat(bytes, at + 4 * c);
  }
  header = std::move(h);
  values = std::move(v);
  return true;
}

void CDatum::ClearNadconRecord(NadconRecord& record) {
  record.description.clear();
  record.regionName.clear();
  record.header = NadconHeader{};
  record.latitudeShifts.clear();
  record.longitudeShifts.clear();
}

// The old grid is dropped first, so after a failed read the record holds no values and
// NadconInGrid refuses it. The region name and description are left alone; callers set them once
// the grid proves to hold the point.
bool CDatum::LoadNadconRegion(const std::string& baseName, NadconRecord& record) const {
  record.header = NadconHeader{};
  record.latitudeShifts.clear();
  record.longitudeShifts.clear();
  auto read = [&](const char* extension, std::string& bytes) {
    // A VbError while finding or reading a file becomes a plain false, which lets a search go on
    // to the next region.
    try {
      bytes = Platform::Fs::ReadAll(Platform::Fs::Resolve(fs::path(m_folder), baseName + extension));
      return true;
    } catch (const Platform::VbError&) {
      return false;
    }
  };
  std::string las, los;
  NadconHeader header, losHeader;
  std::vector<float> latitudes, longitudes;
  if (!read(".las", las) || !ReadNadconFile(las, header, latitudes)) return false;
  if (!read(".los", los) || !ReadNadconFile(los, losHeader, longitudes, &header)) return false;
  record.header = std::move(header);
  record.latitudeShifts = std::move(latitudes);
  record.longitudeShifts = std::move(longitudes);
  return true;
}

// Expects a longitude already reduced to zero or below. The outputs are optional and are written
// just when the point is inside. With ymin 40, dy 0.25 and nr 3, latitude 40.3 gives row 1.2 and
// index 1.
bool CDatum::NadconInGrid(double latitude, double longitude, const NadconRecord& record, double* row, double* column,
                          int* rowIndex, int* columnIndex) {
  const NadconHeader& h = record.header;
  if (record.latitudeShifts.empty() || record.longitudeShifts.empty() || h.nc < 2 || h.nr < 2) return false;
  const double ymin = h.ymin, dy = h.dy, xmin = h.xmin, dx = h.dx;
  // The outer edge counts as outside, because interpolation also needs the next row and column.
  // The negated form refuses NaN too, and a zero or negative spacing leaves nothing inside, so the
  // divisions below never meet a zero.
  if (!(latitude > ymin && latitude < ymin + (h.nr - 1) * dy)) return false;
  if (!(longitude > xmin && longitude < xmin + (h.nc - 1) * dx)) return false;
  const double r = (latitude - ymin) / dy, c = (longitude - xmin) / dx;
  if (row) *row = r;
  if (column) *column = c;
  if (rowIndex) *rowIndex = static_cast<int>(std::floor(r));
  if (columnIndex) *columnIndex = static_cast<int>(std::floor(c));
  return true;
}

namespace {
// Candidates are loaded into `record` itself: the grid it held is gone once the search begins, and
// on a hit the new one stays for later points.
bool SearchRegions(const CDatum& datum, std::span<const NadconRegion> regions, double latitude, double longitude,
                   NadconRecord& record) {
  for (const NadconRegion& region : regions) {
    if (datum.LoadNadconRegion(region.name, record) && CDatum::NadconInGrid(latitude, longitude, record)) {
      record.regionName = region.name;
      record.description = region.description;
      return true;
    }
  }
  CDatum::ClearNadconRecord(record);
  record.description = "Not Selected";
  return false;
}
}  // namespace

bool CDatum::FindNadconRegion(double latitude, double longitude, NadconRecord& record) const {
  return SearchRegions(*this, kConterminous, latitude, longitude, record);
}

bool CDatum::FindHpgnRegion(double latitude, double longitude, NadconRecord& record) const {
  return SearchRegions(*this, kHpgn, latitude, longitude, record);
}

// While the grid in hand holds the point no file is read, and `mode` matters just for a search.
// The inputs come by value, so a caller may name the same variables as outputs, as TransformNadcon
// does.
bool CDatum::NadconForward(double latitude, double longitude, double& outLatitude, double& outLongitude,
                           NadconRecord& record, int mode) const {
  // For example 144.8 east becomes -215.2; the result is brought back to -180 or above at the end.
  if (longitude > 0) longitude -= 360;
  if (!NadconInGrid(latitude, longitude, record)) {
    const bool found = mode <= 1 ? FindNadconRegion(latitude, longitude, record)
                                 : FindHpgnRegion(latitude, longitude, record);
    if (!found) return false;
  }
  double row = 0, column = 0;
  int irow = 0, icol = 0;
  // Asked again because the search may have put another grid in the record, and now for the cell
  // as well.
  if (!NadconInGrid(latitude, longitude, record, &row, &column, &irow, &icol)) return false;
  const double fy = row - irow, fx = column - icol;
  const int nc = record.header.nc;
  const double dLat = Bilinear(record.latitudeShifts, nc, icol, irow, fx, fy);
  const double dLon = Bilinear(record.longitudeShifts, nc, icol, irow, fx, fy);
  outLatitude = latitude + dLat * kSecondsToDegrees;
  // The grid counts longitude shifts positive westward, while the longitudes here are positive
  // eastward, hence the minus.
  outLongitude = longitude - dLon * kSecondsToDegrees;
  if (outLongitude < -180) outLongitude += 360;
  return true;
}

// Looks for the point whose forward shift gives the input, starting from the input and adding what
// each result misses. Suppose the shift is a constant 0.001 degrees of latitude and the input is
// 40.001: the first round reaches 40.002 and moves the estimate to 40.000, and the second finds no
// difference left and accepts.
bool CDatum::NadconInverse(double latitude, double longitude, double& outLatitude, double& outLongitude,
                           NadconRecord& record, int mode) const {
  const double lambdaN = longitude > 0 ? longitude - 360 : longitude;
  // The shifted point of an estimate. One just beyond the grid (a point the
  // forward took at an edge, shifted across it) takes the shift of the
  // nearest point inside the grid in hand; `exact` says whether the estimate
  // itself is inside: the answer must be.
  const auto shifted = [&](double phi, double lambda, double& phiF, double& lambdaF, bool& exact) {
    const double lambdaW = lambda > 0 ? lambda - 360 : lambda;
    // (outside the grid in hand the forward would search the regions and
    // let go of it)
    exact = NadconInGrid(phi, lambdaW, record) && NadconForward(phi, lambda, phiF, lambdaF, record, mode);
    if (exact) return true;
    const NadconHeader& h = record.header;
    if (record.latitudeShifts.empty() || h.nc < 2 || h.nr < 2) return false;
    const double dy = h.dy, dx = h.dx, inside = 1e-9;
    // Held a billionth of a cell inside, since NadconInGrid refuses the edges themselves.
    const double phiIn = std::clamp(phi, h.ymin + inside * dy, h.ymin + (h.nr - 1 - inside) * dy);
    const double lambdaIn = std::clamp(lambdaW, h.xmin + inside * dx, h.xmin + (h.nc - 1 - inside) * dx);
    if (!NadconForward(phiIn, lambdaIn, phiF, lambdaF, record, mode)) return false;
    // Adding the offset back makes the result the estimate itself plus the shift of the clamped
    // point.
    phiF += phi - phiIn;
    lambdaF += lambdaW - lambdaIn;
    return true;
  };
  // The start: the region of the shifted point itself, or of a point a
  // little away (NADCON's shifts are a few seconds of arc).
  constexpr double kAway = 0.01;  // degrees
  constexpr double kAround[][2] = {{0, 0},          {0, -kAway},    {0, kAway},      {-kAway, 0},   {kAway, 0},
                                   {-kAway, -kAway}, {-kAway, kAway}, {kAway, -kAway}, {kAway, kAway}};
  double phiF = 0, lambdaF = 0;
  bool exact = false;
  // Called to leave a suitable grid in the record; the first round below overwrites the
  // co-ordinates it returns.
  if (!NadconForward(latitude, longitude, phiF, lambdaF, record, mode)) {
    // One more pass over the regions, for one whose grid holds a point
    // around it.
    bool found = false;
    for (const NadconRegion& region : mode <= 1 ? ConterminousRegions() : HpgnRegions()) {
      if (!LoadNadconRegion(region.name, record)) continue;
      for (const auto& around : kAround)
        found = found || NadconInGrid(latitude + around[0], lambdaN + around[1], record);
      if (found) {
        record.regionName = region.name;
        record.description = region.description;
        break;
      }
    }
    if (!found) {
      ClearNadconRecord(record);
      record.description = "Not Selected";
      return false;
    }
  }
  double phi = latitude, lambda = longitude;
  for (int round = 0; round < kInverseRounds; ++round) {
    if (!shifted(phi, lambda, phiF, lambdaF, exact)) return false;
    const double dPhi = latitude - phiF;
    // Both longitudes are taken at or below zero before subtracting; otherwise two neighbours on
    // either side of 180 degrees would differ by nearly 360.
    const double dLambda = lambdaN - (lambdaF > 0 ? lambdaF - 360 : lambdaF);
    phi += dPhi;
    lambda += dLambda;
    // The corrections tested have just been added, so the accepted estimate includes them. An
    // estimate outside the grid does not end the loop, since a later one may fall inside.
    if (exact && std::fabs(dPhi) < kInverseTolerance && std::fabs(dLambda) < kInverseTolerance) {
      outLatitude = phi;
      outLongitude = lambda;
      return true;
    }
  }
  return false;
}

// Height passes through unchanged. The target is written when the whole chain succeeds, while
// m_description is set on failure too.
bool CDatum::TransformNadcon(const CCoords& source, CCoords& target, int sense) {
  double phi = 0, lambda = 0, h = 0;
  source.GetGeographicalsByDegrees(&phi, &lambda, &h);
  NadconRecord& conterminous = m_nadcon[0];
  NadconRecord& hpgn = m_nadcon[1];
  struct Step {
    bool inverse;
    int record, mode;
  };
  // The digit is the mode: 0 and 1 go with the conterminous record, 2 and 3 with the HPGN one. F
  // and I, not the mode, decide the direction of the shift.
  const Step F0{false, 0, 0}, I0{true, 0, 0}, F1{false, 0, 1}, I1{true, 0, 1};
  const Step F2{false, 1, 2}, I2{true, 1, 2}, F3{false, 1, 3}, I3{true, 1, 3};
  std::vector<Step> steps;
  const bool forward = sense == 1;
  switch (m_number) {
    case 0: steps = {forward ? F0 : I0}; break;
    case 1: steps = {forward ? I1 : F1}; break;
    case 2: steps = {forward ? F2 : I2}; break;
    case 3: steps = {forward ? I3 : F3}; break;
    // Numbers 4 and 5 run through both records and are each other's reverse. The way back takes
    // off the HPGN shift first, then the conterminous one.
    case 4: steps = forward ? std::vector<Step>{F0, F2} : std::vector<Step>{I3, I1}; break;
    case 5: steps = forward ? std::vector<Step>{I3, I1} : std::vector<Step>{F0, F2}; break;
    default: break;
  }
  bool ok = !steps.empty() && (sense == 1 || sense == -1);
  // The description has room for one region: the conterminous one for numbers 0 and 1, the HPGN
  // one for the rest, chains included.
  const int named = m_number <= 1 ? 0 : 1;
  bool namedReached = !ok;
  for (const Step& s : steps) {
    if (!ok) break;
    NadconRecord& record = m_nadcon[s.record];
    namedReached = namedReached || s.record == named;
    ok = s.inverse ? NadconInverse(phi, lambda, phi, lambda, record, s.mode)
                   : NadconForward(phi, lambda, phi, lambda, record, s.mode);
  }
  // A chain that stopped before the named record's step found no region
  // there either: its old region is not named.
  const std::string& region = (named == 0 ? conterminous : hpgn).regionName;
  if (namedReached && !region.empty()) {
    m_description = "  (" + region + ")";
  } else {
    m_description = m_number == 0 || m_number == 1 || m_number == 5 ? " (Out Of Limits)" : "(Out Of Limits)";
  }
  if (!ok) return false;
  target.SetGeographicalsByDegrees(phi, lambda, h);
  return true;
}
