/*
 * Chooses a datum, moves points across it and keeps its parameters in files. SetDatum stores the
 * selection, then fills both sides from a built-in row or from a file in m_folder, and for
 * direction -1 it can have Reverse swap the sides. Transform then works from m_type: it reads the
 * grid, geographical or cartesian form of the source point and sets one form of the target. It
 * does not call Compute on either point, so the source form must be up to date beforehand. The to
 * side is reached through the caller's pointers, so choosing, reversing or loading a datum can
 * write into the caller's spheroid and projection.
 */
#include "geodetic/datum.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/data_folders.h"
#include "common/settings.h"
#include "geodetic/binary_fields.h"
#include "geodetic/datum_table.h"
#include "platform/errors.h"
#include "platform/fs.h"

using namespace GeodeticFiles;
namespace fs = std::filesystem;

namespace {

// Indexed by the DatumType value, so the order must follow the enum.
const char* const kTypeNames[kDatumTypes] = {
    "No datum Shift",   "WGS84 Shifts",  "OSGB Shifts",         "Norwegian Shifts", "NADCON Shifts",
    "NTv2 Shifts",      "Other Shifts",  "User Defined Shifts", "Lat / Lon Shifts", "Grid Shifts",
};

struct RotationMethodText {
  const char* convention;
  const char* authority;
};
// Indexed by the RotationMethod value; RotationMethodName takes its upper bound from the size of
// this table.
const RotationMethodText kRotationMethods[] = {
    {"Position Vector", "(European Bursa-Wolf)"},
    {"Co-ordinate Frame", "( US Dept of Defense)"},
};

// A null pointer becomes an empty string, because constructing std::string from null is undefined.
std::string Str(const char* s) { return s ? std::string(s) : std::string(); }

// The exact coefficients R and the two scale factors give (SetGridShift).
struct Coefficients {
  double sfE, sfN, A, B, C, D;
};
// A scale factor that is zero, negative or NaN counts as not given. The easting factor then
// becomes 1, and the northing factor takes the easting one, or 1 when both are missing. With
// rotation 0, sfE 0.9996 and sfN 0, A and D are both 0.9996 and sfN comes back as 0.9996. The
// factors returned are the ones really used, so deriving again from them gives the same
// coefficients.
Coefficients DerivedCoefficients(double rotationDeg, double sfE, double sfN) {
  const double s = std::sin(rotationDeg * kDegToRad), c = std::cos(rotationDeg * kDegToRad);
  Coefficients k{};
  if (sfE > 0) {
    k.sfE = sfE;
    k.A = c * sfE;
    k.B = s * sfE;
  } else {
    k.sfE = 1;
    k.A = c;
    k.B = s;
  }
  if (sfN > 0) {
    k.sfN = sfN;
    k.C = -s * sfN;
    k.D = c * sfN;
  } else if (sfE > 0) {
    k.sfN = sfE;
    k.C = -s * sfE;
    k.D = c * sfE;
  } else {
    k.sfN = 1;
    k.C = -s;
    k.D = c;
  }
  return k;
}

// Copies the whole identity and figure of a spheroid (names, a, b, 1/f,
// the derived constants), exactly as they are.
void CopySpheroid(CSpheroid& to, const CSpheroid& from) { to = from; }

}  // namespace

// m_fromProjection points at this object and m_workProjection at a member, which is why a datum
// can't be copied member by member. The work pair gets the same projection selection that the OSGB
// row gives the from side, but stays apart from it, so TransformOsgb can convert its inverse
// results whatever the from projection has become.
CDatum::CDatum() : m_folder(GetGlobalDataPath()) {
  m_fromProjection.SetSpheroid(this);
  m_workProjection.SetSpheroid(&m_workSpheroid);
  m_workProjection.SetProjection(1, PROJ_TRANSVERSE_MERCATOR, 0);
  ResetParameters();
}

// The body runs before any member is destroyed. The loading flags are declared after the grids and
// so go before them; stopping the loaders here keeps all of these alive until both have ended.
CDatum::~CDatum() {
  m_osgbGrid.StopLoader();
  m_ntv2Grid.StopLoader();
}

const char* CDatum::TypeName(int type) { return type >= 0 && type < kDatumTypes ? kTypeNames[type] : ""; }

std::string CDatum::RotationMethodName(int method) {
  if (method < 0 || method >= static_cast<int>(std::size(kRotationMethods))) return std::string();
  return std::string(kRotationMethods[method].convention) + " " + kRotationMethods[method].authority;
}

// ---- names --------------------------------------------------------------------

void CDatum::SetNames(const char* from, const char* to) {
  m_fromName = Str(from);
  m_toName = Str(to);
}

void CDatum::SetNames(const char* from, const char* to, const char* description) {
  SetNames(from, to);
  SetDescription(description);
}

void CDatum::SetDescription(const char* description) { m_description = Str(description); }

// Rebuilt on each call, so it follows a later Reverse or renaming. The NTv2 row reads "NAD83 to
// NAD27 (Canada NTv2)"; without a description the brackets are left out.
std::string CDatum::GetDisplayName() {
  m_displayName = m_fromName + " to " + m_toName;
  if (!m_description.empty()) m_displayName += " (" + m_description + ")";
  return m_displayName;
}

void CDatum::SetFileName(const char* title) { m_fileTitle = Str(title); }

// ---- set-ups ------------------------------------------------------------------

void CDatum::SetTo(CSpheroid* spheroid, CProjection* projection) {
  m_toSpheroid = spheroid;
  m_toProjection = projection;
  // The projection is put on the given spheroid, so that both to-side pointers describe one
  // figure.
  if (projection) projection->SetSpheroid(spheroid);
}

void CDatum::SetToProjection(CProjection* projection) {
  if (!projection) return;
  m_toProjection = projection;
  // The opposite of SetTo: here the projection decides the spheroid. If it has none, the earlier
  // to-spheroid stays.
  if (projection->GetSpheroid()) m_toSpheroid = projection->GetSpheroid();
}

// ---- parameters ---------------------------------------------------------------

void CDatum::SetHelmert(double dx, double dy, double dz, double rx, double ry, double rz, double scale, int method) {
  m_dx = dx;
  m_dy = dy;
  m_dz = dz;
  m_rx = rx;
  m_ry = ry;
  m_rz = rz;
  m_scale = scale;
  m_rotationMethod = method;
}

// Overwrites all of A to D, so coefficients of one's own must be set after this call, as LoadFile
// does.
void CDatum::SetGridShift(double dE, double dN, double rotationDeg, double sfE, double sfN) {
  m_dE = dE;
  m_dN = dN;
  m_gridRotation = rotationDeg;
  const Coefficients k = DerivedCoefficients(rotationDeg, sfE, sfN);
  m_sfE = k.sfE;
  m_sfN = k.sfN;
  m_A = k.A;
  m_B = k.B;
  m_C = k.C;
  m_D = k.D;
}

bool CDatum::HasOwnCoefficients() const {
  // Exact comparison works because SetGridShift stored the factors that the same function
  // returned, so the same inputs give bit-identical results. Any difference comes from a
  // coefficient or factor set another way.
  const Coefficients k = DerivedCoefficients(m_gridRotation, m_sfE, m_sfN);
  return k.A != m_A || k.B != m_B || k.C != m_C || k.D != m_D;
}

void CDatum::ResetParameters() {
  m_fromName.clear();
  m_toName.clear();
  m_description.clear();
  m_displayName.clear();
  SetHelmert(0, 0, 0, 0, 0, 0, 0, ROTATION_POSITION_VECTOR);
  m_longitudeShift = m_latitudeShift = m_heightShift = 0;
  m_dE = m_dN = m_gridRotation = 0;
  // All zeros is not the identity: the determinant is 0, so TransformGridShift refuses the inverse
  // until SetGridShift or the single setters have filled these in.
  m_A = m_B = m_C = m_D = 0;
  m_sfE = m_sfN = 1;
  std::memset(m_reserved, 0, sizeof m_reserved);
  for (NadconRecord& record : m_nadcon) ClearNadconRecord(record);
}

// SaveChoice fills this aggregate by position, so a field added or moved here must be added or
// moved there too, and copied back in RestoreChoice.
struct CDatum::Choice {
  CSpheroid from;
  CProjection fromProjection;
  int type, direction, number;
  std::string fileTitle, folder, fromName, toName, description;
  double dx, dy, dz, rx, ry, rz, scale;
  int rotationMethod;
  double longitudeShift, latitudeShift, heightShift;
  double dE, dN, gridRotation, sfE, sfN, A, B, C, D;
  char reserved[112];
};

std::shared_ptr<const CDatum::Choice> CDatum::SaveChoice() const {
  auto c = std::make_shared<Choice>(Choice{static_cast<const CSpheroid&>(*this), m_fromProjection, m_type,
                                           m_direction, m_number, m_fileTitle, m_folder, m_fromName, m_toName,
                                           m_description, m_dx, m_dy, m_dz, m_rx, m_ry, m_rz, m_scale,
                                           m_rotationMethod, m_longitudeShift, m_latitudeShift, m_heightShift, m_dE,
                                           m_dN, m_gridRotation, m_sfE, m_sfN, m_A, m_B, m_C, m_D, {}});
  // An array can't be initialised from another array, so the reserved bytes start as zeros above
  // and are copied here.
  std::memcpy(c->reserved, m_reserved, sizeof m_reserved);
  return c;
}

void CDatum::RestoreChoice(const Choice& c) {
  // Assigns only the spheroid base of this datum; the remaining members follow one by one.
  static_cast<CSpheroid&>(*this) = c.from;
  m_fromProjection = c.fromProjection;
  // The from-projection works on this datum's own spheroid.
  m_fromProjection.SetSpheroid(this);
  m_type = c.type;
  m_direction = c.direction;
  m_number = c.number;
  m_fileTitle = c.fileTitle;
  m_folder = c.folder;
  m_fromName = c.fromName;
  m_toName = c.toName;
  m_description = c.description;
  m_displayName.clear();
  m_dx = c.dx, m_dy = c.dy, m_dz = c.dz, m_rx = c.rx, m_ry = c.ry, m_rz = c.rz, m_scale = c.scale;
  m_rotationMethod = c.rotationMethod;
  m_longitudeShift = c.longitudeShift, m_latitudeShift = c.latitudeShift, m_heightShift = c.heightShift;
  m_dE = c.dE, m_dN = c.dN, m_gridRotation = c.gridRotation, m_sfE = c.sfE, m_sfN = c.sfN;
  m_A = c.A, m_B = c.B, m_C = c.C, m_D = c.D;
  std::memcpy(m_reserved, c.reserved, sizeof m_reserved);
  // The NADCON records are not part of a choice. They may hold a region loaded for the datum being
  // dropped, so they are emptied and not carried over.
  for (NadconRecord& record : m_nadcon) ClearNadconRecord(record);
}

// ---- selection ----------------------------------------------------------------

void CDatum::SetBuiltInRow(int type, int number) {
  // The Helmert table is asked first for every type, and the branches below serve the types
  // without a row there. SetDatum has already checked the number, which is why the NADCON row is
  // used without a null test.
  if (const DatumTable::HelmertRow* row = DatumTable::Helmert(type, number)) {
    SetSpheroid(row->fromSpheroid);
    SetNames(row->fromName, row->toName, row->description);
    if (m_toSpheroid) m_toSpheroid->SetSpheroid(row->toSpheroid);
    const double* p = row->parameters;
    SetHelmert(p[0], p[1], p[2], p[3], p[4], p[5], p[6], row->rotationMethod);
  } else if (type == DATUM_OSGB) {
    SetNames("OSTN02", "OSGB 36", "1km Squares");
    m_fromProjection.SetProjection(1, PROJ_TRANSVERSE_MERCATOR, 0);
    if (m_toProjection) m_toProjection->SetProjection(0, PROJ_TRANSVERSE_MERCATOR, 0);
  } else if (type == DATUM_NADCON) {
    const DatumTable::GridRow* grid = DatumTable::Nadcon(number);
    SetNames(grid->fromName, grid->toName);
    SetSpheroid(grid->fromSpheroid);
    if (m_toSpheroid) m_toSpheroid->SetSpheroid(grid->toSpheroid);
  } else if (type == DATUM_NTV2) {
    SetNames("NAD83", "NAD27", "Canada NTv2");
    SetSpheroid(0);
    if (m_toSpheroid) m_toSpheroid->SetSpheroid(9);
  }
  // The constants depend on the spheroids, so they are computed only after both sides have their
  // final figures.
  m_fromProjection.ComputeConstants();
  if (m_toProjection) m_toProjection->ComputeConstants();
}

bool CDatum::SetDatum(int type, int number, int direction) {
  for (NadconRecord& record : m_nadcon) {
    // Only the header and the shifts are dropped here; the description and region name of the
    // record keep their text.
    record.header = NadconHeader{};
    record.latitudeShifts.clear();
    record.longitudeShifts.clear();
  }
  // Stored before the checks below, so a refused selection has already changed type, number and
  // direction. A caller that must get the old datum back takes a SaveChoice first.
  m_direction = direction;
  m_type = type;
  m_number = number;
  switch (type) {
    case DATUM_NONE:
      m_fromName = GetName();
      m_toName.clear();
      m_description = "Grid To Grid";
      if (m_toSpheroid) {
        // Transform passes latitude and longitude through unchanged for this type, which describes
        // the same point only if both sides have the same spheroid.
        CopySpheroid(*m_toSpheroid, FromSpheroid());
        m_toName = m_toSpheroid->GetName();
        if (m_toProjection) m_toProjection->ComputeConstants();
      }
      SetHelmert(0, 0, 0, 0, 0, 0, 0, m_rotationMethod);
      return true;
    case DATUM_WGS84:
    case DATUM_NORWEGIAN:
    case DATUM_OTHER:
      if (!DatumTable::Helmert(type, number)) return false;
      break;
    case DATUM_OSGB:
    case DATUM_NTV2:
      if (number != 0) return false;
      break;
    case DATUM_NADCON:
      if (!DatumTable::Nadcon(number)) return false;
      break;
    case DATUM_USER:
    case DATUM_LATLON:
    case DATUM_GRID: {
      const FileKind kind = type == DATUM_USER     ? FileKind::Helmert
                            : type == DATUM_LATLON ? FileKind::LatLonShift
                                                   : FileKind::GridShift;
      std::vector<std::string> files;
      try {
        // For the file types the number is a position in this listing, not an identity: adding or
        // removing a file in the folder can make the same number mean another datum.
        files = Platform::Fs::List(fs::path(m_folder), std::string("*.") + Extension(kind));
      } catch (const Platform::VbError&) {
        return false;
      }
      if (number < 0 || number >= static_cast<int>(files.size())) return false;
      const bool loaded = LoadFile(kind, files[static_cast<size_t>(number)].c_str());
      // The load chose its own type and direction; the selection's stand.
      m_type = type;
      m_number = number;
      m_direction = direction;
      if (loaded && direction == -1) Reverse();
      return loaded;
    }
    default:
      return false;
  }
  SetBuiltInRow(type, number);
  // NADCON keeps its names and spheroids in table order; its direction is left in m_direction.
  if (direction == -1 && type != DATUM_NADCON) Reverse();
  return true;
}

// ---- transformation -----------------------------------------------------------

void CDatum::HelmertWith(double X, double Y, double Z, double& outX, double& outY, double& outZ, double dx,
                         double dy, double dz, double rx, double ry, double rz, double scale, int method,
                         int direction) {
  // The direction multiplies every parameter, so -1 negates them instead of inverting the matrix.
  // A round trip is therefore close but not exact: with a scale of 20 ppm and no shifts or
  // rotations the factors are 1.00002 and 0.99998, whose product is short of 1 by 4e-10, about 2.6
  // mm on 6,400,000 m.
  const double t = direction;
  const double k = t * kArcSecond;
  double ax = k * rx, ay = k * ry, az = k * rz;
  // The two conventions differ only in the sign of the rotations. With rz of 1 arc second and X of
  // 6,000,000 m, Y changes by about +29.09 m as a position vector and by -29.09 m as a coordinate
  // frame. Using the wrong method doubles the rotation error instead of removing it.
  if (method == ROTATION_COORDINATE_FRAME) {
    ax = -ax;
    ay = -ay;
    az = -az;
  }
  const double m = 1.0 + t * scale * 1e-6;
  // The linear form for small angles, with sines replaced by the angles and cosines by 1. The
  // inputs are passed by value, so the outputs may be the caller's same variables.
  outX = m * (X - az * Y + ay * Z) + t * dx;
  outY = m * (Y + az * X - ax * Z) + t * dy;
  outZ = m * (Z + ax * Y - ay * X) + t * dz;
}

void CDatum::Helmert(double X, double Y, double Z, double& outX, double& outY, double& outZ, int direction) const {
  HelmertWith(X, Y, Z, outX, outY, outZ, m_dx, m_dy, m_dz, m_rx, m_ry, m_rz, m_scale, m_rotationMethod, direction);
}

bool CDatum::TransformOsgb(const CCoords& source, CCoords& target, int sense) {
  double E = 0, N = 0, h = 0;
  source.GetGrid(&E, &N, &h);
  double outE = 0, outN = 0, outH = 0;
  // The product tells which way to go through the grid: a datum chosen with direction -1 and
  // transformed with sense -1 goes forward again. Forward reads and sets grid coordinates.
  if (sense * m_direction == 1) {
    if (!m_osgbGrid.Forward(E, N, h, outE, outN, &outH)) return false;
    target.SetGrid(outE, outN, outH);
    return true;
  }
  if (!m_osgbGrid.Inverse(E, N, h, outE, outN, &outH)) return false;
  double phi = 0, lambda = 0;
  // The inverse ends in grid coordinates of the work projection and is handed on as geographicals.
  // The target is set only when both steps succeed, so a failure leaves it alone.
  if (!m_workProjection.GridToGeographicals(outE, outN, phi, lambda)) return false;
  target.SetGeographicals(phi, lambda, outH);
  return true;
}

bool CDatum::TransformNTv2(const CCoords& source, CCoords& target, int sense) const {
  const double phi = source.GetLatitude(), lambda = source.GetLongitude();
  double outPhi = 0, outLambda = 0;
  // The built-in row runs from NAD83 to NAD27, the grid file the other way.
  const int found = sense * m_direction == 1 ? m_ntv2Grid.Inverse(phi, lambda, &outPhi, &outLambda)
                                             : m_ntv2Grid.Forward(phi, lambda, &outPhi, &outLambda);
  // A negative result means the grid gave no shift; the outputs are then not used. The height
  // passes through unchanged.
  if (found < 0) return false;
  target.SetGeographicals(outPhi, outLambda, source.GetHeight());
  return true;
}

bool CDatum::TransformGridShift(const CCoords& source, CCoords& target, int sense) const {
  const double E = source.GetEasting(), N = source.GetNorthing();
  if (sense == 1) {
    // With a rotation of 90 degrees, unit scale and dE 100, A to D are 0, 1, -1 and 0, so (10, 20)
    // becomes (120, -10). The inverse has det 1, e 20 and n -10, and gives (10, 20) back.
    target.SetGrid(m_dE + m_A * E + m_B * N, m_dN + m_C * E + m_D * N);
    return true;
  }
  const double det = m_D * m_A - m_B * m_C;
  // A zero determinant maps the plane onto a line or a point and has no inverse; NaN or infinite
  // coefficients are refused as well.
  if (det == 0 || !std::isfinite(det)) return false;
  const double e = E - m_dE, n = N - m_dN;
  target.SetGrid((e * m_D - n * m_B) / det, (n * m_A - e * m_C) / det);
  return true;
}

bool CDatum::Transform(CCoords* a, CCoords* b, int direction) {
  if (!a || !b) return false;
  if (direction != 1 && direction != -1) {
    // NADCON still names its region (none) in the description.
    if (m_type == DATUM_NADCON) TransformNadcon(*a, *b, direction);
    return false;
  }
  const CCoords& source = direction == 1 ? *a : *b;
  CCoords& target = direction == 1 ? *b : *a;
  switch (m_type) {
    case DATUM_NONE:
      target.SetGeographicals(source.GetLatitude(), source.GetLongitude(), source.GetHeight());
      return true;
    case DATUM_WGS84:
    case DATUM_OTHER:
    case DATUM_USER: {
      double X = 0, Y = 0, Z = 0, outX = 0, outY = 0, outZ = 0;
      // Needs the cartesian form of the source, so its height and spheroid take part in the result
      // as well as its latitude and longitude.
      source.GetCartesian(X, Y, Z);
      Helmert(X, Y, Z, outX, outY, outZ, direction);
      target.SetCartesian(outX, outY, outZ);
      return true;
    }
    case DATUM_OSGB:
      return TransformOsgb(source, target, direction);
    case DATUM_NTV2:
      return TransformNTv2(source, target, direction);
    case DATUM_LATLON:
      // The shifts are arc seconds and are turned into radians; the height shift is already in
      // metres. A latitude shift of 3600 adds one degree, about 0.0174533, and direction -1 takes
      // it off again.
      target.SetGeographicals(source.GetLatitude() + direction * m_latitudeShift * kArcSecond,
                              source.GetLongitude() + direction * m_longitudeShift * kArcSecond,
                              source.GetHeight() + direction * m_heightShift);
      return true;
    case DATUM_GRID:
      return TransformGridShift(source, target, direction);
    // Its row fills in Helmert parameters like the types above, but the points go through their
    // own method.
    case DATUM_NORWEGIAN:
      return TransformNorwegian(source, target, direction);
    case DATUM_NADCON:
      return TransformNadcon(source, target, direction);
    default:
      return false;
  }
}

void CDatum::Reverse() {
  // Without a to-spheroid there is nothing to exchange, so not even the names or the signs change.
  if (!m_toSpheroid) return;
  std::swap(m_fromName, m_toName);
  // Held by value, because the next line overwrites this datum's own spheroid.
  const CSpheroid fromSpheroid = FromSpheroid();
  CopySpheroid(FromSpheroid(), *m_toSpheroid);
  CopySpheroid(*m_toSpheroid, fromSpheroid);
  if (m_toProjection) {
    // The projections exchange identities; each stays on its own spheroid.
    const CProjection from = m_fromProjection;
    m_fromProjection = *m_toProjection;
    *m_toProjection = from;
    // Binding again after the exchange keeps each projection from working with the figure of the
    // other side.
    m_fromProjection.SetSpheroid(this);
    m_toProjection->SetSpheroid(m_toSpheroid);
  } else {
    m_fromProjection.ComputeConstants();
  }
  // The signs change just as they do in HelmertWith for direction -1, so a reversed datum used
  // with +1 gives the numbers the datum gave with -1. The rotation method stays, and reversing
  // twice restores the parameters.
  m_dx = -m_dx;
  m_dy = -m_dy;
  m_dz = -m_dz;
  m_rx = -m_rx;
  m_ry = -m_ry;
  m_rz = -m_rz;
  m_scale = -m_scale;
  m_latitudeShift = -m_latitudeShift;
  m_longitudeShift = -m_longitudeShift;
  m_heightShift = -m_heightShift;
}

// ---- files --------------------------------------------------------------------

const char* CDatum::Extension(FileKind kind) {
  switch (kind) {
    case FileKind::Helmert:
      return "DMF";
    case FileKind::LatLonShift:
      return "GEO";
    case FileKind::GridShift:
      return "GRD";
  }
  return "";
}

bool CDatum::SaveHelmertFile() { return SaveFile(FileKind::Helmert); }
bool CDatum::SaveLatLonShiftFile() { return SaveFile(FileKind::LatLonShift); }
bool CDatum::SaveGridShiftFile() { return SaveFile(FileKind::GridShift); }

bool CDatum::SaveFile(FileKind kind) {
  if (m_fileTitle.empty()) m_fileTitle = "Default";
  std::string bytes = m_fromName + "\n" + m_toName + "\n" + m_description + "\n";
  bytes += GetName() + "\n" + GetCountry() + "\n";
  // Without a to-spheroid two empty lines are written, which LoadFile takes as a to side that is
  // not named.
  bytes += (m_toSpheroid ? m_toSpheroid->GetName() : std::string()) + "\n";
  bytes += (m_toSpheroid ? m_toSpheroid->GetCountry() : std::string()) + "\n";
  switch (kind) {
    case FileKind::Helmert:
      // Seven doubles take 56 bytes, then the method and a zero int32 fill the block to the 64
      // that LoadFile demands.
      for (double v : {m_dx, m_dy, m_dz, m_rx, m_ry, m_rz, m_scale}) PutDouble(bytes, v);
      PutInt32(bytes, m_rotationMethod);
      PutInt32(bytes, 0);
      break;
    case FileKind::LatLonShift:
      for (double v : {m_longitudeShift, m_latitudeShift, m_heightShift}) PutDouble(bytes, v);
      break;
    case FileKind::GridShift: {
      // Nine doubles take 72 bytes and the 112 reserved bytes bring the block to 184.
      for (double v : {m_dE, m_dN, m_gridRotation, m_sfE, m_sfN, m_A, m_B, m_C, m_D}) PutDouble(bytes, v);
      // The reserved bytes say which form the coefficients are in, so that
      // four coefficients set one by one come back as they were, and a datum
      // in the four-coefficient form (number not 0) opens in that form again.
      std::string reserved(m_reserved, sizeof m_reserved);
      // Replaces as many bytes as the marker has, as the next replacement does with its four, so
      // the length stays 112. The form goes in at byte 8, right behind the marker.
      reserved.replace(0, kGridFormMarker.size(), kGridFormMarker);
      std::string form;
      PutInt32(form, m_number != 0 || HasOwnCoefficients() ? 1 : 0);
      reserved.replace(kGridFormAt - kGridFormMarkerAt, 4, form);
      bytes += reserved;
      break;
    }
  }
  try {
    Platform::Fs::AtomicWrite(Platform::Fs::Resolve(fs::path(m_folder), m_fileTitle + "." + Extension(kind)), bytes);
  } catch (const Platform::VbError&) {
    return false;
  }
  return true;
}

bool CDatum::LoadHelmertFile(const char* name) { return LoadFile(FileKind::Helmert, name); }
bool CDatum::LoadLatLonShiftFile(const char* name) { return LoadFile(FileKind::LatLonShift, name); }
bool CDatum::LoadGridShiftFile(const char* name) { return LoadFile(FileKind::GridShift, name); }

bool CDatum::LoadFile(FileKind kind, const char* name) {
  if (!name || !*name) return false;
  const char* extension = Extension(kind);
  const std::string title = FileTitleOf(name, extension);
  if (title.empty()) return false;
  std::string bytes;
  try {
    bytes = Platform::Fs::ReadAll(Platform::Fs::Resolve(fs::path(m_folder), title + "." + extension));
  } catch (const Platform::VbError&) {
    return false;
  }
  // The whole file is checked before anything changes: seven lines, then
  // exactly the block of its kind.
  std::string lines[7];
  size_t at = 0;
  for (std::string& line : lines)
    if (!GetLine(bytes, at, line)) return false;
  const size_t block = kind == FileKind::Helmert       ? kHelmertBlock
                       : kind == FileKind::LatLonShift ? kLatLonShiftBlock
                                                       : kGridShiftBlock;
  // Bytes left over are refused like missing ones, so a file of another kind fails here even if
  // its seven lines read well.
  if (bytes.size() - at != block) return false;
  std::vector<double> values;
  for (size_t i = 0; i < (kind == FileKind::GridShift ? 9u : kind == FileKind::Helmert ? 7u : 3u); ++i)
    values.push_back(GetDouble(bytes, at + 8 * i));
  for (double v : values)
    if (!std::isfinite(v)) return false;

  // The names are looked up in copies, so an unknown spheroid returns false while the datum and
  // the caller's to side are still untouched.
  CSpheroid from = FromSpheroid();
  if (!from.FindByName(lines[3].c_str(), lines[4].c_str())) return false;
  CSpheroid to;
  // The to side is changed only if the caller has set one and the file names one; otherwise it
  // stays as it is.
  const bool toNamed = m_toSpheroid && !(lines[5].empty() && lines[6].empty());
  if (toNamed) {
    to = *m_toSpheroid;
    if (!to.FindByName(lines[5].c_str(), lines[6].c_str())) return false;
  }

  // From here on nothing returns false, so the old parameters can go. The reset comes before the
  // names and values are set, since it clears them.
  ResetParameters();
  m_fileTitle = title;
  SetNames(lines[0].c_str(), lines[1].c_str(), lines[2].c_str());
  CopySpheroid(FromSpheroid(), from);
  m_fromProjection.ComputeConstants();
  if (toNamed) {
    CopySpheroid(*m_toSpheroid, to);
    if (m_toProjection) m_toProjection->ComputeConstants();
  }
  switch (kind) {
    case FileKind::Helmert:
      SetHelmert(values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                 GetInt32(bytes, at + 56));
      m_type = DATUM_USER;
      break;
    case FileKind::LatLonShift:
      m_longitudeShift = values[0];
      m_latitudeShift = values[1];
      m_heightShift = values[2];
      m_type = DATUM_LATLON;
      break;
    case FileKind::GridShift: {
      // Kept so that SaveFile can write the reserved bytes back, apart from the marker and the
      // form it sets itself.
      std::memcpy(m_reserved, bytes.data() + at + 72, sizeof m_reserved);
      const bool marked = bytes.compare(at + kGridFormMarkerAt, kGridFormMarker.size(), kGridFormMarker) == 0;
      // Must come before the four coefficients are read, because it writes A to D. In the
      // single-factor form its results stand and the four stored values are ignored.
      SetGridShift(values[0], values[1], values[2], values[3], values[4]);
      // The form is the number: 0 single scale factor, 1 four coefficients.
      m_number = marked && GetInt32(bytes, at + kGridFormAt) == 1 ? 1 : 0;
      if (m_number == 1) {
        m_A = values[5];
        m_B = values[6];
        m_C = values[7];
        m_D = values[8];
      }
      m_type = DATUM_GRID;
      break;
    }
  }
  m_direction = 1;
  // Gives the display name something in brackets that tells datum files apart.
  if (m_description.empty()) m_description = m_fileTitle;
  return true;
}

void CDatum::SaveSettings() {
  // The "(From)" suffix keeps the from side's spheroid and projection apart from those of the to
  // side, which are saved without one.
  CSpheroid::SaveSettings("(From)");
  m_fromProjection.SaveSettings("(From)");
  if (m_toSpheroid) m_toSpheroid->SaveSettings(nullptr);
  if (m_toProjection) m_toProjection->SaveSettings(nullptr);
  CSettings::WriteInt("Settings", "Datum Type", m_type);
  CSettings::WriteInt("Settings", "Datum Direction", m_direction);
  CSettings::WriteInt("Settings", "Datum Number", m_number);
  // The title, not the number, is what finds the file again for types 7 to 9.
  CSettings::WriteString("Settings", "Datum File Name", m_fileTitle.c_str());
}
