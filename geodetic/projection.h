// One map projection: its type (one of sixteen) and method, its defining
// parameters, the spheroid it is computed on (not owned) and the constants
// derived from them; conversions between geographicals and grid.
// Angles are radians, lengths metres.
#pragma once

#include <string>

#include "geodetic/spheroid.h"

enum ProjectionType {
  PROJ_LOCAL_GRID = 0,
  PROJ_UTM = 1,
  PROJ_TRANSVERSE_MERCATOR = 2,
  PROJ_GAUSS_KRUGER = 3,
  PROJ_TM_SOUTH_ORIENTATED = 4,
  PROJ_TM_USA = 5,
  PROJ_MERCATOR = 6,
  PROJ_LAMBERT = 7,
  PROJ_CASSINI = 8,
  PROJ_AZIMUTHAL_EQUIDISTANT = 9,
  PROJ_STEREOGRAPHIC = 10,
  PROJ_POLYCONIC = 11,
  PROJ_RSO = 12,
  PROJ_STATE_PLANE = 13,
  PROJ_NORWEGIAN = 14,
  PROJ_DANISH = 15,
};
inline constexpr int kProjectionTypes = 16;
inline constexpr double kDegToRad = 0.017453292519943;
inline constexpr double kRadToDeg = 57.2957795131;

class CProjection {
 public:
  CProjection();

  // Parameter setters; each recomputes the derived constants unless noted.
  void SetAll(double originLatitude, double originLongitude, double falseEasting, double falseNorthing,
              double scaleFactor);
  void SetParameters(double originLatitudeDeg, double originLongitudeDeg, double falseEasting, double falseNorthing,
                     double scaleFactor);
  void SetOriginLatitude(double v);
  void SetOriginLongitude(double v);
  void SetFalseEasting(double v);
  void SetFalseNorthing(double v);
  void SetScaleFactor(double v);
  void SetStandardParallel1(double radians);   // Lambert constants only
  void SetStandardParallel2(double radians);   // Lambert constants only
  void SetStandardParallels(double firstDeg, double secondDeg);
  void SetLambertTable(const double values[11]);
  void SetTMTable(const double values[6]);
  void SetTableValues(const double values[6]);  // no recompute
  void SetType(int type, int method);           // no recompute
  void SetSpheroid(CSpheroid* spheroid);
  void SetNames(const char* name, const char* country);

  std::string GetName() const { return m_name; }
  std::string GetCountry() const { return m_country; }
  void GetNames(std::string& name, std::string& country) const;
  std::string GetFolder() const { return m_folder; }
  // The folder of the user projection files this projection loads and saves.
  void SetFolder(const std::string& folder) { m_folder = folder; }
  std::string GetDisplayName();
  std::string GetFileTitle() const { return m_fileTitle; }
  int GetIndex() const { return m_index; }
  int GetType() const { return m_type; }
  int GetMethod() const { return m_method; }
  std::string GetTypeName() const { return TypeNameOf(m_type); }
  CSpheroid* GetSpheroid() const { return m_spheroid; }
  double GetOriginLatitude() const { return m_originLatitude; }
  double GetOriginLongitude() const { return m_originLongitude; }
  double GetFalseEasting() const { return m_falseEasting; }
  double GetFalseNorthing() const { return m_falseNorthing; }
  double GetScaleFactor() const { return m_scaleFactor; }
  double GetScaleRatio() const { return m_scaleRatio; }
  double GetStandardParallel(int n) const;
  double GetLambertTableValue(int n) const;
  double GetTMTableValue(int n) const;
  int GetTableInt(int n) const;  // the two integers of the Norwegian and Danish rows (n = 0, 1)
  int GetUTMZone() const { return m_utmZone; }
  std::string GetMercatorMethodName() const;
  std::string GetMethodName() const { return MethodNameOf(m_type, m_method); }
  static std::string MethodNameOf(int type, int method);
  static std::string TypeNameOf(int type);

  // Catalogue and files.
  int SetProjection(int index, int type, int method);
  int SelectByIndex(int index, int type, int method);
  int SelectUserFile(int index, int type);
  int LocateUserFile(int index, int type, std::string* title, std::string* path);
  int SaveFile(const char* title);
  int LoadFile(const char* title, int type);
  int FindByNames(const char* name, const char* country, int type, int keepSpheroid);
  int SetUTM(int zone, int hemisphere);
  int SetNorwegian(int axis, int zone);
  void SaveSettings(const char* suffix);
  // Reads back what SaveSettings wrote, the spheroid first; defaults U.T.M.
  // zone 31 north of the equator. Type 0 (and a projection not found)
  // leaves the projection as it was.
  void LoadSettings(const char* suffix);

  static int GetBuiltInCount(int type);
  static const char* GetFileExtension(int type);
  static double ZoneCentralLongitude(int zone);
  static int ZoneFromLongitude(double longitude);
  static std::string GetUTMZoneName(int zone);

  // Why the values can't be used, naming the value, or empty: the one check
  // of every value set by a file, a dialog or a caller. Latitudes and
  // parallels within 90 degrees, the origin longitude within a turn either
  // way, a set scale factor within 0.5 to 2 (a derived one finite and
  // positive), a Lambert cone constant finite and not zero. A projection
  // that fails it converts nothing and is neither loaded nor saved.
  std::string ValueProblem() const;
  bool HasUsableValues() const { return ValueFault(nullptr) == 0; }

  // Maths. The conversions return false (outputs untouched) when the
  // projection can't convert the point: no spheroid, a zero axis or scale,
  // a latitude beyond 90 degrees, an iteration that does not converge, a
  // type whose maths this library does not carry.
  void ComputeConstants();
  void ComputeLambertConstants();
  bool GeographicalsToGrid(double phi, double lambda, double sinPhi, double cosPhi, double tanPhi, double rho,
                           double nu, double* E, double* N, double* convergence, double* scale) const;
  bool GeographicalsToGridSimple(double phi, double lambda, double* E, double* N, double* convergence,
                                 double* scale) const;
  bool GridToGeographicals(double E, double N, double& phi, double& lambda, double* convergence = nullptr,
                           double* scale = nullptr, double* sinPhi = nullptr, double* cosPhi = nullptr,
                           double* rho = nullptr, double* nu = nullptr) const;

 private:
  friend struct CatalogueAccess;
  bool CanConvert() const;
  // 0 when the values can be used, else which check failed (and the value).
  int ValueFault(double* value) const;
  // Whether the type's forward works from the sine, cosine, tangent and
  // radii the caller hands in (the Transverse Mercator family, Mercator,
  // Cassini-Soldner, azimuthal equidistant and polyconic).
  bool TakesPointTerms() const;
  // `arc`: the meridian arc at phi when the caller has it (the inverse's
  // refining steps sum it their faster way); `nuOverRho` likewise nu / rho
  // (then rho is not read).
  bool TransverseMercatorForward(double phi, double lambda, double sinPhi, double cosPhi, double tanPhi, double rho,
                                 double nu, double& E, double& N, double& convergence, double& scale,
                                 const double* arc = nullptr, const double* nuOverRho = nullptr) const;
  // The series alone; each pointer may be null; `sinCosPhi` receives the
  // answer's sine and cosine.
  bool TransverseMercatorInverse(double E, double N, double& phi, double& lambda, double* convergence,
                                 double* scale, double* sinCosPhi) const;
  // The series with its reach; the inverse refined to undo the forward.
  bool TransverseMercatorGridFromGeographicals(double phi, double lambda, double& E, double& N, double& convergence,
                                               double& scale) const;
  bool TransverseMercatorGeographicalsFromGrid(double E, double N, double& phi, double& lambda, double& convergence,
                                               double& scale) const;
  // Stereographic: the grid alone (scale too when asked), the inverse's
  // latitude and longitude alone, and convergence and scale at a point.
  void ComputeStereographicConstants();
  bool IsPolarAtPole() const;
  // The oblique and equatorial forms (methods 0 and 1) give the point's
  // convergence too, in closed form; the others leave it to
  // StereographicDirection.
  bool StereographicForward(double phi, double lambda, double& E, double& N, double* scale,
                            double* convergence = nullptr) const;
  bool StereographicInverse(double E, double N, double& phi, double& lambda, double* convergence = nullptr,
                            double* scale = nullptr) const;
  bool StereographicDirection(double phi, double lambda, double& convergence, double& scale) const;
  // The national grids. The Norwegian forward records the axis it used.
  bool NorwegianForward(double phi, double lambda, double& E, double& N, double& convergence, double& scale) const;
  bool NorwegianInverse(double E, double N, double& phi, double& lambda, double& convergence, double& scale) const;
  // (beyond: metres the point may lie beyond the part's reach)
  bool DanishForward(double phi, double lambda, double& E, double& N, double& convergence, double& scale,
                     double beyond = 0) const;
  bool DanishInverse(double E, double N, double& phi, double& lambda, double& convergence, double& scale) const;
  bool LambertForward(double phi, double lambda, double& E, double& N, double& convergence, double& scale) const;
  bool LambertInverse(double E, double N, double& phi, double& lambda, double& convergence, double& scale) const;
  bool PolyconicForward(double phi, double lambda, double& E, double& N, double& scale) const;
  bool PolyconicInverse(double E, double N, double& phi, double& lambda, double& scale) const;
  double LambertSeriesScale(double s) const;
  void ComputeRsoConstants();
  bool RsoForward(double phi, double lambda, double& E, double& N, double& convergence, double& scale) const;
  bool RsoInverse(double E, double N, double& phi, double& lambda, double& convergence, double& scale) const;
  // The 1927 state plane table methods (US survey feet inside).
  double StatePlaneLambertRadiusFactor(double s) const;
  bool StatePlaneLambertForward(double phi, double lambda, double& E, double& N, double& convergence,
                                double& scale) const;
  bool StatePlaneLambertInverse(double E, double N, double& phi, double& lambda, double& convergence,
                                double& scale) const;
  bool StatePlaneTMForward(double phi, double lambda, double& E, double& N, double& convergence, double& scale) const;
  bool StatePlaneTMInverse(double E, double N, double& phi, double& lambda, double& convergence, double& scale) const;
  // Newton steps on the forward conversion from a series inverse's answer,
  // so that the inverse undoes the forward to well under a millimetre. The
  // conformal grids also receive the last step's convergence and scale.
  // The Cassini-Soldner series, whatever the longitude.
  void CassiniForward(double phi, double lambda, double cosPhi, double tanPhi, double nu, double& E, double& N) const;
  // `sinCosPhi`: the start's sine and cosine when the caller has them.
  bool RefineInverse(double E, double N, double& phi, double& lambda, double* convergence = nullptr,
                     double* scale = nullptr, const double* sinCosPhi = nullptr) const;
  void ResetParameters(int type);

  std::string m_fileTitle;
  std::string m_folder;
  int m_index = 0;
  std::string m_name;
  // The Norwegian forward conversion sets the axis it used and names it.
  mutable std::string m_country;
  int m_type = 0;
  int m_method = 0;
  double m_originLatitude = 0;
  double m_originLongitude = 0;
  double m_falseEasting = 0;
  double m_falseNorthing = 0;
  double m_scaleFactor = 1;
  double m_standardParallel1 = 0;
  double m_standardParallel2 = 0;
  std::string m_displayName;
  CSpheroid* m_spheroid = nullptr;
  double m_table[11] = {};
  mutable int m_tableInts[2] = {0, 0};
  double m_derived[5] = {};
  double m_arcSecond = 0;
  double m_scaleRatio = 1;
  int m_utmZone = 0;
  // Origin terms.
  double m_sin0 = 0, m_cos0 = 1, m_tan0 = 0, m_nu0 = 0, m_rho0 = 0, m_mo = 0, m_q0 = 0;
};
