// One point in the three forms of the geodetic model: grid (on a projection),
// geographicals (on a spheroid) and geocentric cartesian, with the terms and
// radii at the point and the projection's scale factor and convergence there.
#pragma once

#include "geodetic/projection.h"
#include "geodetic/spheroid.h"

enum CoordsMode { COORDS_GRID = 0, COORDS_GEOGRAPHICALS = 1, COORDS_CARTESIAN = 2 };

class CCoords {
 public:
  void SetProjection(CProjection* projection);
  // Holds the point on a spheroid alone, without a projection.
  void SetSpheroid(CSpheroid* spheroid);
  CProjection* GetProjection() const { return m_projection; }
  CSpheroid* GetSpheroid() const { return m_spheroid; }

  void SetGeographicals(double phi, double lambda);
  void SetGeographicals(double phi, double lambda, double h);
  void SetGeographicalsByDegrees(double phiDeg, double lambdaDeg);
  void SetGeographicalsByDegrees(double phiDeg, double lambdaDeg, double h);
  void GetGeographicals(double* phi, double* lambda, double* h) const;
  void GetGeographicalsByDegrees(double* phiDeg, double* lambdaDeg, double* h) const;
  void SetGrid(double E, double N);
  void SetGrid(double E, double N, double h);
  void GetGrid(double* E, double* N, double* h) const;
  void SetLatitude(double phi);
  void SetLongitude(double lambda);
  void SetEasting(double E);
  void SetNorthing(double N);
  void SetHeight(double h);
  void SetCartesian(double X, double Y, double Z);
  void SetX(double X);
  void SetY(double Y);
  void SetZ(double Z);
  void GetCartesian(double& X, double& Y, double& Z) const;

  double GetLatitude() const { return m_latitude; }
  double GetLongitude() const { return m_longitude; }
  double GetHeight() const { return m_height; }
  double GetEasting() const { return m_easting; }
  double GetNorthing() const { return m_northing; }
  double GetX() const { return m_x; }
  double GetY() const { return m_y; }
  double GetZ() const { return m_z; }
  double GetPointScaleFactor() const { return m_pointScaleFactor; }
  double GetConvergence() const { return m_convergence; }
  double GetRho() const { return m_rho; }
  double GetNu() const { return m_nu; }
  double GetOneSecondLatitude() const;
  double GetOneSecondLongitude() const;
  int GetMode() const { return m_mode; }

  // Recomputes the two forms that were not given. False when they could not
  // be computed (no projection or spheroid, a point the projection can't
  // convert): the dependent forms are then left as they were.
  bool Compute();
  // Whether the last Compute produced all forms.
  bool IsValid() const { return m_valid; }
  // Whether the last Compute produced the geographical and cartesian forms
  // and the radii; the grid form may still be missing (a point its
  // projection refuses).
  bool HasGeographicals() const { return m_geogValid; }
  // Whether the grid form, its convergence and point scale factor belong to
  // the point the last Compute produced.
  bool HasGrid() const { return m_gridValid; }

 private:
  // The grid form from the geographical one, when a projection is set.
  bool ProjectToGrid();

  double m_longitude = 0, m_latitude = 0, m_height = 0;
  double m_easting = 0, m_northing = 0;
  double m_x = 0, m_y = 0, m_z = 0;
  double m_pointScaleFactor = 0, m_convergence = 0;
  double m_sinPhi = 0, m_cosPhi = 0, m_tanPhi = 0, m_sinLambda = 0, m_cosLambda = 0;
  double m_rho = 0, m_nu = 0;
  CProjection* m_projection = nullptr;
  CSpheroid* m_spheroid = nullptr;
  int m_mode = COORDS_GEOGRAPHICALS;
  bool m_valid = false;
  bool m_geogValid = false;
  bool m_gridValid = false;
};
