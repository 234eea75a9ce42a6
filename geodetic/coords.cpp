/*
 * Keeps one position in three linked forms: latitude and longitude, projected grid, and Cartesian.
 * Each position setter stores its input, records in m_mode which form is the source, and calls
 * Compute, which derives the other forms along with the trigonometric terms and radii they share.
 * The getters only read these stored results, so a setter has to run after the spheroid or
 * projection changes before the results reflect it. Angles are held in radians; the ByDegrees
 * methods convert at the boundary.
 */
#include "geodetic/coords.h"

#include <cmath>

namespace {
// One arc second in radians: pi / (180 * 3600).
constexpr double kOneSecond = 4.84813681109536e-6;
}

void CCoords::SetProjection(CProjection* projection) {
  m_projection = projection;
  // A null projection, or one without a spheroid, leaves the current spheroid in place.
  if (projection && projection->GetSpheroid()) m_spheroid = projection->GetSpheroid();
}

void CCoords::SetSpheroid(CSpheroid* spheroid) {
  // Dropping the projection means grid input cannot be converted until SetProjection is called
  // again.
  m_projection = nullptr;
  m_spheroid = spheroid;
}

void CCoords::SetGeographicals(double phi, double lambda) {
  m_latitude = phi;
  m_longitude = lambda;
  m_mode = COORDS_GEOGRAPHICALS;
  Compute();
}

void CCoords::SetGeographicals(double phi, double lambda, double h) {
  // The height must be stored first, because the call below runs Compute, which uses it for X, Y
  // and Z.
  m_height = h;
  SetGeographicals(phi, lambda);
}

void CCoords::SetGeographicalsByDegrees(double phiDeg, double lambdaDeg) {
  SetGeographicals(phiDeg * kDegToRad, lambdaDeg * kDegToRad);
}

void CCoords::SetGeographicalsByDegrees(double phiDeg, double lambdaDeg, double h) {
  SetGeographicals(phiDeg * kDegToRad, lambdaDeg * kDegToRad, h);
}

void CCoords::GetGeographicals(double* phi, double* lambda, double* h) const {
  if (phi) *phi = m_latitude;
  if (lambda) *lambda = m_longitude;
  if (h) *h = m_height;
}

void CCoords::GetGeographicalsByDegrees(double* phiDeg, double* lambdaDeg, double* h) const {
  if (phiDeg) *phiDeg = m_latitude * kRadToDeg;
  if (lambdaDeg) *lambdaDeg = m_longitude * kRadToDeg;
  if (h) *h = m_height;
}

void CCoords::SetGrid(double E, double N) {
  m_easting = E;
  m_northing = N;
  m_mode = COORDS_GRID;
  Compute();
}

void CCoords::SetGrid(double E, double N, double h) {
  m_height = h;
  SetGrid(E, N);
}

void CCoords::GetGrid(double* E, double* N, double* h) const {
  if (E) *E = m_easting;
  if (N) *N = m_northing;
  if (h) *h = m_height;
}

void CCoords::SetLatitude(double phi) { SetGeographicals(phi, m_longitude); }
void CCoords::SetLongitude(double lambda) { SetGeographicals(m_latitude, lambda); }
// The northing kept here may itself have been derived, for example by an earlier SetGeographicals;
// the call makes the grid the source form.
void CCoords::SetEasting(double E) { SetGrid(E, m_northing); }
void CCoords::SetNorthing(double N) { SetGrid(m_easting, N); }

void CCoords::SetHeight(double h) {
  m_height = h;
  // A position last set as Cartesian takes the else branch, so latitude and longitude become its
  // source and X, Y, Z are rebuilt for the new height.
  if (m_mode == COORDS_GRID)
    SetGrid(m_easting, m_northing);
  else
    SetGeographicals(m_latitude, m_longitude);
}

void CCoords::SetCartesian(double X, double Y, double Z) {
  m_x = X;
  m_y = Y;
  m_z = Z;
  m_mode = COORDS_CARTESIAN;
  Compute();
}

void CCoords::SetX(double X) { SetCartesian(X, m_y, m_z); }
void CCoords::SetY(double Y) { SetCartesian(m_x, Y, m_z); }
void CCoords::SetZ(double Z) { SetCartesian(m_x, m_y, Z); }

void CCoords::GetCartesian(double& X, double& Y, double& Z) const {
  X = m_x;
  Y = m_y;
  Z = m_z;
}

double CCoords::GetOneSecondLatitude() const { return m_rho * kOneSecond; }
double CCoords::GetOneSecondLongitude() const { return m_nu * m_cosPhi * kOneSecond; }

// Final step for geographic and Cartesian input. The sine, cosine, tangent and both radii must
// already match m_latitude. Without a projection it returns false, yet m_geogValid stays true.
bool CCoords::ProjectToGrid() {
  m_geogValid = true;
  if (!m_projection) return false;
  m_gridValid = m_projection->GeographicalsToGrid(m_latitude, m_longitude, m_sinPhi, m_cosPhi, m_tanPhi, m_rho, m_nu,
                                                  &m_easting, &m_northing, &m_convergence, &m_pointScaleFactor);
  m_valid = m_gridValid;
  return m_valid;
}

bool CCoords::Compute() {
  // Cleared first so that every early return below leaves the position marked invalid.
  m_valid = m_geogValid = m_gridValid = false;
  switch (m_mode) {
    case COORDS_GRID: {
      if (!m_projection) return false;
      // Results go into locals, so a failed conversion leaves the previous members untouched.
      double phi = m_latitude, lambda = m_longitude, gamma = 0, k = 0, s = 0, c = 0, rho = 0, nu = 0;
      if (!m_projection->GridToGeographicals(m_easting, m_northing, phi, lambda, &gamma, &k, &s, &c, &rho, &nu))
        return false;
      m_latitude = phi;
      m_longitude = lambda;
      m_convergence = gamma;
      m_pointScaleFactor = k;
      m_sinPhi = s;
      m_cosPhi = c;
      m_rho = rho;
      m_nu = nu;
      m_tanPhi = c != 0 ? s / c : 0.0;
      m_sinLambda = std::sin(lambda);
      m_cosLambda = std::cos(lambda);
      if (m_spheroid)
        m_spheroid->TermsToCartesian(m_sinPhi, m_cosPhi, m_nu, m_sinLambda, m_cosLambda, m_height, m_x, m_y, m_z);
      // Without a spheroid X, Y and Z are not refreshed, so only the grid flag is set and the
      // result is false.
      m_valid = m_geogValid = m_spheroid != nullptr;
      m_gridValid = true;
      return m_valid;
    }
    case COORDS_GEOGRAPHICALS: {
      if (!m_spheroid) return false;
      m_sinPhi = std::sin(m_latitude);
      m_cosPhi = std::cos(m_latitude);
      m_tanPhi = m_cosPhi != 0 ? m_sinPhi / m_cosPhi : 0.0;
      m_sinLambda = std::sin(m_longitude);
      m_cosLambda = std::cos(m_longitude);
      m_rho = m_spheroid->GetRho(m_sinPhi);
      m_nu = m_spheroid->GetNu(m_sinPhi);
      m_spheroid->TermsToCartesian(m_sinPhi, m_cosPhi, m_nu, m_sinLambda, m_cosLambda, m_height, m_x, m_y, m_z);
      return ProjectToGrid();
    }
    case COORDS_CARTESIAN: {
      if (!m_spheroid) return false;
      double phi = m_latitude, lambda = m_longitude, h = m_height, s = 0, c = 0, nu = 0, sl = 0, cl = 0;
      if (!m_spheroid->CartesianToGeographicals(m_x, m_y, m_z, phi, lambda, h, &s, &c, &nu, &sl, &cl)) return false;
      m_latitude = phi;
      m_longitude = lambda;
      m_height = h;
      m_sinPhi = s;
      m_cosPhi = c;
      m_nu = nu;
      m_sinLambda = sl;
      m_cosLambda = cl;
      m_tanPhi = c != 0 ? s / c : 0.0;
      // The conversion returns nu but not rho, so rho is computed from the new sine before
      // projecting.
      m_rho = m_spheroid->GetRho(s);
      return ProjectToGrid();
    }
    default:
      return false;
  }
}
