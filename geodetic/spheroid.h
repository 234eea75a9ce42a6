// The reference ellipsoid: names, a, b and 1/f, the constants derived from
// them and the ellipsoid maths every projection and datum works from.
// Angles are radians, lengths metres.
#pragma once

#include <string>

inline constexpr int kBuiltInSpheroids = 35;
inline constexpr double kMilliArcSecond = 4.848136811095278e-9;  // iteration tolerance, radians

class CSpheroid {
 public:
  CSpheroid();

  void SetName(const char* name);
  void SetCountry(const char* country);
  void SetNames(const char* name, const char* country);
  std::string GetName() const { return m_name; }
  std::string GetCountry() const { return m_country; }
  void GetNames(std::string& name, std::string& country) const;
  std::string GetDisplayName();
  std::string GetPath();
  // The folder of the user spheroid files this spheroid loads and saves.
  void SetPath(const std::string& path) { m_path = path; }
  std::string GetFileTitle() const { return m_fileTitle; }

  // Parameters. These keep exactly the values given: copies, table rows and
  // files never pass through the typed-value check below.
  void SetAxisAndFlattening(double a, double invf);
  void SetAxes(double a, double b);
  void SetInverseFlattening(double invf);
  void SetSemiMinorAxis(double b);
  void SetSemiMajorAxis(double a);
  // An inverse flattening the user typed: outside 290 to 310 (or not a
  // number) it becomes 297; then as SetInverseFlattening.
  void SetTypedInverseFlattening(double invf);

  double GetSemiMajorAxis() const { return m_a; }
  double GetSemiMinorAxis() const { return m_b; }
  double GetInverseFlattening() const { return m_invf; }
  double GetE2() const { return m_e2; }
  double GetE() const { return m_e; }
  double GetHalfE() const { return m_halfE; }
  double GetPolarConstant() const { return m_polarConstant; }
  double GetE1() const { return m_e1; }
  double GetOneMinusE2() const { return m_oneMinusE2; }
  double GetSecondE2() const { return m_secondE2; }
  double GetOnePlusSecondE2() const { return m_onePlusSecondE2; }
  double GetM(int n) const { return n >= 0 && n < 4 ? m_M[n] : 0.0; }
  double GetAM0() const { return m_aM0; }
  double GetArcSlopeAtEquator() const { return m_arcSlopeAtEquator; }
  double GetJ(int n) const { return n >= 1 && n <= 4 ? m_J[n - 1] : 0.0; }
  int GetIndex() const { return m_index; }

  // Selection and files.
  bool SetSpheroid(int index);
  bool SelectByIndex(int index);
  bool FindByName(const char* name, const char* country);
  bool SaveFile(const char* name);
  bool LoadFile(const char* name);
  bool IsEqual(const CSpheroid* other) const;
  bool IsEqual(const char* name, const char* country) const;
  void SaveSettings(const char* suffix) const;
  // Reads back what SaveSettings wrote ("WGS 84" and no country when
  // missing) and selects that spheroid; one not found leaves it unchanged.
  void LoadSettings(const char* suffix);

  // Ellipsoid maths.
  void ComputeConstants();
  // Whether the shape can carry a projection: an Earth-sized semi-major
  // axis (6300 to 6400 km), the minor positive and not above the major, and
  // a flattening between 1/310 and 1/290 (the range the flattening edit
  // keeps) unless a sphere. The one rule of the editor, the files and every
  // conversion; ShapeProblem says which part fails, or gives null. With
  // the inverse flattening as well, the stored 1/f must agree with the axes
  // (+infinity for a sphere; else the b it gives within a centimetre of the
  // stored b, which keeps axes rounded to the millimetre).
  bool IsUsable() const { return Problem() == nullptr; }
  const char* Problem() const { return ShapeProblem(m_a, m_b, m_invf); }
  static bool IsUsableShape(double a, double b) { return ShapeProblem(a, b) == nullptr; }
  static const char* ShapeProblem(double a, double b);
  static const char* ShapeProblem(double a, double b, double invf);
  double GetWSquared(double s) const;
  double GetW(double s) const;
  double GetNu(double s) const;
  double GetRho(double s) const;
  double GetScaledRadius(double s, double v) const;
  double GetMeridionalArc(double phi) const;
  // The same summed from the latitude's sine and cosine (Clenshaw): equal
  // to well under a micrometre, without the multiple-angle sines. Serves
  // the iterations, which converge on it; published values keep the plain
  // sum, bit for bit.
  double GetMeridionalArcFast(double phi, double sinPhi, double cosPhi) const;
  double GetMeridionalArcDerivative(double phi) const;
  // The latitude whose meridional arc is m; false (and 0) when it does not converge.
  bool GetLatitudeFromArc(double phi0, double m, double& phi) const;
  double GetIsometricLatitude(double s) const;
  double GetIsometricDerivative(double s) const;
  bool GetLatitudeFromIsometric(double psi, double& phi) const;
  double GetConformalFactor(double s) const;
  double GetConformalT(double phi, double s) const;
  double GetInverseConformalT(double phi, double s) const;
  double GetConformalLatitude(double phi, double s) const;
  double GetFootpointLatitude(double x, double y, double phi, double m0) const;
  void GeographicalsToCartesian(double phi, double lambda, double h, double& X, double& Y, double& Z) const;
  void TermsToCartesian(double sinPhi, double cosPhi, double nu, double sinLambda, double cosLambda, double h,
                        double& X, double& Y, double& Z) const;
  // False on a sphere (nothing written) and when the iteration fails.
  bool CartesianToGeographicals(double X, double Y, double Z, double& phi, double& lambda, double& h,
                                double* sinPhi = nullptr, double* cosPhi = nullptr, double* nu = nullptr,
                                double* sinLambda = nullptr, double* cosLambda = nullptr) const;

 private:
  std::string FilePath() const;  // of the current file title

  std::string m_path;
  std::string m_fileTitle;
  std::string m_name;
  std::string m_country;
  double m_a = 0;
  double m_b = 0;
  double m_invf = 0;
  std::string m_displayName;
  int m_index = 0;
  double m_e2 = 0;
  double m_e = 0;
  double m_halfE = 0;
  double m_polarConstant = 0;
  double m_e1 = 0;
  double m_oneMinusE2 = 0;
  double m_secondE2 = 0;
  double m_onePlusSecondE2 = 0;
  double m_M[4] = {0, 0, 0, 0};
  double m_M4 = 0;  // the e^8 term of sin 8 phi
  double m_aM0 = 0;
  double m_arcSlopeAtEquator = 0;
  double m_e1Copy = 0;
  double m_J[4] = {0, 0, 0, 0};
};

// A file title from a name: only a known extension (the last point) goes,
// so "St. X" stays whole and "WGS84.SPD" becomes "WGS84".
std::string FileTitleOf(const char* name, const char* extension);
