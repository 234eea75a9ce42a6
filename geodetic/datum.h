// A datum: two geodetic set-ups (the from side, this spheroid with its own
// projection, and the caller's to side) and the transformation between them:
// none, seven-parameter Helmert rows or files, the British and Canadian shift
// grids, constant latitude/longitude shifts and affine grid shifts.
// Angles are radians, lengths metres; Helmert rotations and latitude and
// longitude shifts arc seconds, scale changes parts per million.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geodetic/coords.h"
#include "geodetic/ntv2_grid.h"
#include "geodetic/osgb_grid.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"

enum DatumType {
  DATUM_NONE = 0,
  DATUM_WGS84 = 1,
  DATUM_OSGB = 2,
  DATUM_NORWEGIAN = 3,
  DATUM_NADCON = 4,
  DATUM_NTV2 = 5,
  DATUM_OTHER = 6,
  DATUM_USER = 7,
  DATUM_LATLON = 8,
  DATUM_GRID = 9,
};
inline constexpr int kDatumTypes = 10;

enum RotationMethod { ROTATION_POSITION_VECTOR = 0, ROTATION_COORDINATE_FRAME = 1 };

inline constexpr double kArcSecond = 4.848136811095278e-6;  // radians

// Sizes of the blocks behind the seven lines of the datum files.
inline constexpr size_t kHelmertBlock = 64;
inline constexpr size_t kLatLonShiftBlock = 24;
inline constexpr size_t kGridShiftBlock = 184;
// The .GRD block's reserved bytes start with this marker when the file says
// which grid-shift form it holds; the form follows as an int32.
inline constexpr std::string_view kGridFormMarker = "GRDFORM1";
inline constexpr size_t kGridFormMarkerAt = 72;
inline constexpr size_t kGridFormAt = 80;

// The header of a NADCON grid file (.las latitude shifts, .los longitude
// shifts, arc seconds, longitude positive west), little-endian, 96 bytes.
struct NadconHeader {
  std::string identifier, program;  // trailing blanks cut
  int32_t nc = 0, nr = 0, nz = 0;
  float xmin = 0, dx = 0, ymin = 0, dy = 0, angle = 0;
  // Whether the grid description (counts, origin, steps, angle) is the same.
  bool SameGrid(const NadconHeader& o) const {
    return nc == o.nc && nr == o.nr && nz == o.nz && xmin == o.xmin && dx == o.dx && ymin == o.ymin && dy == o.dy &&
           angle == o.angle;
  }
};
inline constexpr size_t kNadconHeaderSize = 96;

// One NADCON region held in memory: the conterminous-and-Alaska record
// (NAD27 to NAD83) or the state (HPGN) record.
struct NadconRecord {
  std::string description;  // of the region loaded, "Not Selected" after a failed search
  std::string regionName;   // base name of the region's files
  NadconHeader header;
  std::vector<float> latitudeShifts, longitudeShifts;  // nc x nr, rows south to north
};

struct NadconRegion {
  const char* name;
  const char* description;
};

class CDatum : public CSpheroid {
 public:
  CDatum();
  // Stops and joins the loaders of both grids before they go.
  ~CDatum();
  CDatum(const CDatum&) = delete;
  CDatum& operator=(const CDatum&) = delete;

  static const char* TypeName(int type);  // "" outside 0-9
  static std::string RotationMethodName(int method);

  // Names and identity.
  void SetNames(const char* from, const char* to);
  void SetNames(const char* from, const char* to, const char* description);
  void SetDescription(const char* description);
  std::string GetFromName() const { return m_fromName; }
  std::string GetToName() const { return m_toName; }
  std::string GetDescription() const { return m_description; }
  std::string GetDisplayName();
  void SetFileName(const char* title);
  std::string GetFileName() const { return m_fileTitle; }
  std::string GetFolder() const { return m_folder; }
  // The folder of the user datum files this datum loads and saves.
  void SetFolder(const std::string& folder) { m_folder = folder; }
  int GetType() const { return m_type; }
  int GetNumber() const { return m_number; }
  void SetNumber(int number) { m_number = number; }
  int GetDirection() const { return m_direction; }

  // Set-ups. The to side belongs to the caller and must outlive the datum.
  void SetTo(CSpheroid* spheroid, CProjection* projection);
  void SetToProjection(CProjection* projection);
  CProjection* GetFromProjection() { return &m_fromProjection; }
  CSpheroid* GetToSpheroid() const { return m_toSpheroid; }
  CProjection* GetToProjection() const { return m_toProjection; }

  // The shift grids and their loaders (started by the owning program with
  // StartOsgbLoader / StartNTv2Loader on these grids).
  COsgbGrid& GetOsgbGrid() { return m_osgbGrid; }
  CNTv2Grid& GetNTv2Grid() { return m_ntv2Grid; }
  void SetOsgbLoader(COsgbThread* loader) { m_osgbLoader = loader; }
  void SetNTv2Loader(CNTv2Thread* loader) { m_ntv2Loader = loader; }
  COsgbThread* GetOsgbLoader() const { return m_osgbLoader; }
  CNTv2Thread* GetNTv2Loader() const { return m_ntv2Loader; }

  // Helmert parameters.
  void SetDX(double v) { m_dx = v; }
  void SetDY(double v) { m_dy = v; }
  void SetDZ(double v) { m_dz = v; }
  void SetRX(double v) { m_rx = v; }
  void SetRY(double v) { m_ry = v; }
  void SetRZ(double v) { m_rz = v; }
  void SetScaleFactor(double v) { m_scale = v; }
  double GetDX() const { return m_dx; }
  double GetDY() const { return m_dy; }
  double GetDZ() const { return m_dz; }
  double GetRX() const { return m_rx; }
  double GetRY() const { return m_ry; }
  double GetRZ() const { return m_rz; }
  double GetScaleFactor() const { return m_scale; }
  void SetHelmert(double dx, double dy, double dz, double rx, double ry, double rz, double scale, int method);
  void SetRotationMethod(int method) { m_rotationMethod = method; }
  int GetRotationMethod() const { return m_rotationMethod; }
  std::string GetRotationMethodName() const { return RotationMethodName(m_rotationMethod); }

  // Latitude/longitude shifts.
  double GetLatitudeShift() const { return m_latitudeShift; }
  double GetLongitudeShift() const { return m_longitudeShift; }
  double GetHeightShift() const { return m_heightShift; }
  void SetLatitudeShift(double v) { m_latitudeShift = v; }
  void SetLongitudeShift(double v) { m_longitudeShift = v; }
  void SetHeightShift(double v) { m_heightShift = v; }

  // Grid shifts.
  double GetOriginEasting() const { return m_dE; }
  double GetOriginNorthing() const { return m_dN; }
  void SetOriginEasting(double v) { m_dE = v; }
  void SetOriginNorthing(double v) { m_dN = v; }
  double GetGridRotation() const { return m_gridRotation; }
  double GetEastingScaleFactor() const { return m_sfE; }
  double GetNorthingScaleFactor() const { return m_sfN; }
  double GetA() const { return m_A; }
  double GetB() const { return m_B; }
  double GetC() const { return m_C; }
  double GetD() const { return m_D; }
  void SetA(double v) { m_A = v; }
  void SetB(double v) { m_B = v; }
  void SetC(double v) { m_C = v; }
  void SetD(double v) { m_D = v; }
  void SetGridShift(double dE, double dN, double rotationDeg, double sfE, double sfN);
  // Whether A to D differ from what R and the two scale factors give (the
  // four-coefficient form).
  bool HasOwnCoefficients() const;

  void ResetParameters();

  // What choosing a datum changes: the from-spheroid and from-projection,
  // names, type, number, direction, parameters and file title. A dialog
  // keeps one when it opens and puts it back when the user cancels. The
  // grids, their loaders and the to side are not part of it.
  struct Choice;
  std::shared_ptr<const Choice> SaveChoice() const;
  void RestoreChoice(const Choice& choice);

  // Selection, transformation, files.
  bool SetDatum(int type, int number, int direction);
  // +1 computes b from a, -1 a from b. False, with the target unchanged,
  // when the type can't transform the point (a grid not loaded, a point
  // outside a grid, a singular grid shift, a direction other than +-1).
  bool Transform(CCoords* a, CCoords* b, int direction);
  void Reverse();
  void Helmert(double X, double Y, double Z, double& outX, double& outY, double& outZ, int direction) const;
  static void HelmertWith(double X, double Y, double Z, double& outX, double& outY, double& outZ, double dx,
                          double dy, double dz, double rx, double ry, double rz, double scale, int method,
                          int direction);

  // NADCON (angles in degrees). Modes 0 and 1 search the conterminous
  // regions, 2 and 3 the state regions. The steps return false, leaving the
  // outputs alone, for a point in no region or an inverse that does not
  // converge.
  static std::span<const NadconRegion> ConterminousRegions();
  static std::span<const NadconRegion> HpgnRegions();
  // Reads one grid file whole: false for a short or malformed file. With
  // `expected` the header must describe the same grid.
  static bool ReadNadconFile(std::string_view bytes, NadconHeader& header, std::vector<float>& values,
                             const NadconHeader* expected = nullptr);
  static void ClearNadconRecord(NadconRecord& record);
  bool LoadNadconRegion(const std::string& baseName, NadconRecord& record) const;
  static bool NadconInGrid(double latitude, double longitude, const NadconRecord& record, double* row = nullptr,
                           double* column = nullptr, int* rowIndex = nullptr, int* columnIndex = nullptr);
  bool FindNadconRegion(double latitude, double longitude, NadconRecord& record) const;
  bool FindHpgnRegion(double latitude, double longitude, NadconRecord& record) const;
  bool NadconForward(double latitude, double longitude, double& outLatitude, double& outLongitude,
                     NadconRecord& record, int mode) const;
  bool NadconInverse(double latitude, double longitude, double& outLatitude, double& outLongitude,
                     NadconRecord& record, int mode) const;
  NadconRecord& GetNadconRecord(int index) { return m_nadcon[index == 0 ? 0 : 1]; }

  // The Norwegian area method (radians, metres); false without a
  // to-spheroid or when a cartesian conversion fails.
  bool StatensKartverk(double phi, double lambda, double h, double& outPhi, double& outLambda, double& outH,
                       int direction) const;
  static void NorwegianPolynomial(double phi, double lambda, double& outPhi, double& outLambda, int sign);

  bool SaveHelmertFile();
  bool SaveLatLonShiftFile();
  bool SaveGridShiftFile();
  // A failed load (no file, a short or malformed one, a spheroid not known
  // by name) returns false and leaves the datum as it was.
  bool LoadHelmertFile(const char* name);
  bool LoadLatLonShiftFile(const char* name);
  bool LoadGridShiftFile(const char* name);
  void SaveSettings();
  // Reads the set-up SaveSettings wrote (type 1, number 2, forward when
  // missing), applies it and starts the grid loaders.
  void LoadSettings();
  // Makes the datum of its type, number, direction and file name: type 0
  // copies the from spheroid to the to side, 7-9 load the datum file, the
  // others take the built-in row.
  bool Apply();
  // Starts the loader of each grid that does not hold its data yet, NTv2
  // first, on the "Global" data folder; a loader still running is stopped
  // and joined before its replacement starts. How many were started.
  int StartGridLoaders();
  // Whether a grid's loader is still running.
  bool IsNTv2Loading() const { return m_ntv2Loading.load(); }
  bool IsOsgbLoading() const { return m_osgbLoading.load(); }
  // One point through the datum: +1 from the from side to the to side, -1
  // back. Angles radians; `h` (optional) in and out. False when the datum
  // could not transform it (the point is then as the datum left it).
  bool TransformPoint(double& phi, double& lambda, double* h, int direction);

 private:
  enum class FileKind { Helmert, LatLonShift, GridShift };
  static const char* Extension(FileKind kind);
  bool SaveFile(FileKind kind);
  bool LoadFile(FileKind kind, const char* name);
  void SetBuiltInRow(int type, int number);
  bool TransformOsgb(const CCoords& source, CCoords& target, int sense);
  bool TransformNTv2(const CCoords& source, CCoords& target, int sense) const;
  bool TransformGridShift(const CCoords& source, CCoords& target, int sense) const;
  bool TransformNadcon(const CCoords& source, CCoords& target, int sense);
  bool TransformNorwegian(const CCoords& source, CCoords& target, int sense);
  CSpheroid& FromSpheroid() { return *this; }

  CProjection m_fromProjection;
  CSpheroid* m_toSpheroid = nullptr;
  CProjection* m_toProjection = nullptr;
  COsgbThread* m_osgbLoader = nullptr;
  CNTv2Thread* m_ntv2Loader = nullptr;
  COsgbGrid m_osgbGrid;
  CNTv2Grid m_ntv2Grid;
  std::atomic<bool> m_osgbLoading{false};
  std::atomic<bool> m_ntv2Loading{false};
  int m_type = DATUM_NONE;
  int m_direction = 1;
  int m_number = 0;
  std::string m_fileTitle = "Default";
  std::string m_folder;
  std::string m_displayName;
  std::string m_fromName, m_toName, m_description;
  double m_dx = 0, m_dy = 0, m_dz = 0, m_rx = 0, m_ry = 0, m_rz = 0, m_scale = 0;
  int m_rotationMethod = ROTATION_POSITION_VECTOR;
  double m_longitudeShift = 0, m_latitudeShift = 0, m_heightShift = 0;
  double m_dE = 0, m_dN = 0, m_gridRotation = 0, m_sfE = 1, m_sfN = 1;
  double m_A = 0, m_B = 0, m_C = 0, m_D = 0;
  char m_reserved[112] = {};
  NadconRecord m_nadcon[2];
  CSpheroid m_workSpheroid;
  CProjection m_workProjection;
};
