// The geomagnetic model of the grid library: the models of a coefficient
// file in the published IGRF layout (a header line of 80 characters per
// model, then one line per degree and order), and the declination at a
// position from the published spherical-harmonic synthesis, with secular
// variation or interpolation between models and the annual changes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Plenara {

// The model the build ships in the "Global" data folder; the setting
// "Magnetic Model" / "Name" names another.
inline constexpr const char* kShippedMagneticModel = "IGRF14";
inline constexpr int kMaxModelDegree = 20;

struct MagneticCoefficient {
  int n = 0, m = 0;
  double g = 0, h = 0, gRate = 0, hRate = 0;  // nT, nT a year
};

struct MagneticModelRecord {
  std::string name;
  double epoch = 0, firstYear = 0, lastYear = 0, minAltitude = 0, maxAltitude = 0;
  int mainDegree = 0, svDegree = 0, thirdDegree = 0;
  std::vector<MagneticCoefficient> coefficients;  // n = 1.., m = 0..n, in file order
};

// The field at one moment: declination, inclination (radians), horizontal
// and total intensity, north, east and down components (nT).
struct MagneticField {
  double D = 0, I = 0, H = 0, F = 0, X = 0, Y = 0, Z = 0;
};

class CMagneticModel {
 public:
  explicit CMagneticModel(std::string name = "");
  // Reads every model of the named coefficient file: the "Global" data
  // folder's, else the copy shipped beside the program. True when the file
  // opened and yielded a first line.
  bool Load();
  // Declination (radians, east positive) at a geodetic position (radians,
  // altitude in metres) for today's date on the platform clock. Without a
  // model the last declination (0 at first).
  double GetDeclination(double latitude, double longitude, double altitude);
  // The same for a decimal year.
  double GetDeclinationAt(double year, double latitude, double longitude, double altitude);

  const std::string& Name() const { return m_name; }
  const std::vector<MagneticModelRecord>& Models() const { return m_models; }
  bool HasModel() const { return !m_models.empty(); }
  // The last date asked for lay beyond the last model's valid years: the
  // declination is an extrapolation.
  bool IsExtrapolated() const { return m_extrapolated; }
  // The last computation: the field at the date, a year later, and the
  // annual change (later minus earlier).
  const MagneticField& Field() const { return m_field; }
  const MagneticField& FieldYearLater() const { return m_later; }
  MagneticField AnnualChange() const;

  // Reads models from a text in the file's layout (Load's reader). A header
  // or coefficient line that does not read as numbers (an infinity or NaN
  // among them) is left out.
  void ReadModels(const std::string& text);

 private:
  std::string m_name;
  std::vector<MagneticModelRecord> m_models;
  MagneticField m_field, m_later;
  bool m_extrapolated = false;
};

// The file of a model name: the Global data folder + name + ".COF".
std::filesystem::path MagneticModelFile(const std::string& name);
// The model name setting ("Magnetic Model", "Name"; the shipped model by default).
std::string GetMagneticModelName();
// The library-wide model (made on first use with the model name setting).
CMagneticModel& MagneticModel();
void ResetMagneticModel();

// The file layout written from the IAGA IGRF coefficient table (g/h rows, a
// column per epoch and one of secular variation): one model per epoch, five
// years valid, the last with the secular variation. Empty when the table
// cannot be read, or holds a name, year or value the layout's columns
// cannot hold (the file would not read back).
std::string IgrfTableToModelFile(const std::string& table);
// One header line of the layout, 80 characters.
std::string ModelHeaderLine(const MagneticModelRecord& model);
// One coefficient line of the layout.
std::string CoefficientLine(const MagneticCoefficient& c, const std::string& name, int lineNumber);

}  // namespace Plenara
