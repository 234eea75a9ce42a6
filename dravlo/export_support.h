// What Dravlo's exports share: the main program's folder they write under,
// the walk over a drawing's figures, one drawing point to WGS84 degrees and
// the wait for a shift grid still loading.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geodetic/datum.h"
#include "outside/database/records.h"

namespace Dravlo {

// Dravlo's own setting of the main program's user data folder, which wins
// over what the main program's store says.
inline constexpr const char* kPathsSection = "Paths";
inline constexpr const char* kMainProgramDataKey = "Main Program Data";

// The folder the exports write under: the main program's user data folder.
// Empty, with `why` set, when neither Dravlo's setting nor the main program
// names one, or the folder named does not exist.
std::filesystem::path FindInstallFolder(std::string* why = nullptr);
// `sub` under the install folder, found whatever its case ("AutoCAD",
// "routes"), made when missing. Empty, with `why` set, when it can't be made.
std::filesystem::path ExportFolder(const std::filesystem::path& install, std::string_view sub, std::string* why);

// Called now and then with the work done and the whole; false cancels.
using ExportProgress = std::function<bool(size_t done, size_t total)>;

// The outcome of one export: the file written or what went wrong.
struct ExportResult {
  bool ok = false;
  std::filesystem::path file;
  std::string message;  // why it failed, or a warning on success
  size_t leftOut = 0;   // figures left out of the file written: a point of each failed to convert
  size_t unmoved = 0;   // entities copied without their conversion: of a kind the copy does not know
  size_t unconverted = 0;  // points copied unchanged: they could not be converted
  size_t unlisted = 0;     // files written that the main program's index can't list
  // Written, but not all of it as asked: a figure left out, something copied
  // unconverted, a file the main program won't list.
  bool Incomplete() const { return ok && (leftOut > 0 || unmoved > 0 || unconverted > 0 || unlisted > 0); }
};

// The three set-up pieces an export dialog takes from the main frame.
struct ExportSetup {
  const DataBase::CDxf* drawing = nullptr;
  CDatum* datum = nullptr;
  CProjection* toProjection = nullptr;
};

// One converted entity: its kind, pen colour and the points in the order
// they are written, closing repeats included.
enum class FigureKind { Line, Circle, Polyline, Face };
struct Figure {
  FigureKind kind = FigureKind::Line;
  int colour = 0;
  std::vector<DataBase::DxfPoint> points;
};
// The figure of an entity, or nullopt for the types that are not converted.
// A circle runs clockwise from north in 361 points (0 and 360 degrees both).
std::optional<Figure> EntityFigure(const DataBase::CDxf& dxf, const DataBase::CDxfEntity& entity);

// Calls `visit` with the figure of each converted entity in entity order,
// telling `progress` the entity's 1-based index before each entity. False
// when `progress` cancels.
bool ForEachFigure(const DataBase::CDxf& dxf, const ExportProgress& progress,
                   const std::function<void(const Figure&)>& visit);

// A drawing point (easting, northing of the TO projection) in WGS84 degrees:
// the projection's inverse, then the datum back to its from side. False
// when either step fails (the outputs are then what the steps left).
bool ToWgs84Degrees(CDatum& datum, const CProjection& to, double easting, double northing, double& latitude,
                    double& longitude);

// A drawing point to WGS84 latitude and longitude in degrees; false when it
// could not be converted.
using DegreesOf = std::function<bool(double easting, double northing, double& latitude, double& longitude)>;

struct GeoPoint {
  double latitude = 0, longitude = 0;
};
// The figure's points in WGS84 degrees; false, as soon as one fails, when
// any point could not be converted: such a figure is left out whole.
bool FigureDegrees(const Figure& figure, const DegreesOf& degrees, std::vector<GeoPoint>& out);

// The text of one export of a drawing, its points converted by `degrees`:
// `failed` counts the figures left out for a point that did not convert;
// empty with `cancelled` set when `progress` cancels. An empty text is
// nothing to write: no file is written and the result is not ok.
using ExportText = std::function<std::string(const DegreesOf& degrees, const ExportProgress& progress,
                                             size_t* failed, bool* cancelled)>;
// Writes the text `make` gives as `fileName` in `sub` under the install
// folder (FindInstallFolder, ExportFolder), after CheckSetup, with the
// drawing's points through ToWgs84Degrees.
ExportResult ExportUnderInstall(const ExportSetup& setup, std::string_view sub, const std::string& fileName,
                                const ExportText& make, const ExportProgress& progress);

// Waits while the shift grid the datum's type needs is loading, telling
// `progress` the loader's count and total (false gives up). False, with
// `why`, when the grid is still loading after that or did not load.
bool AwaitDatumGrid(CDatum& datum, const ExportProgress& progress, std::string* why);

// True when the setup names a drawing, a datum and a TO projection and the
// datum's shift grid is ready (AwaitDatumGrid); else false with the result's
// message set.
bool CheckSetup(const ExportSetup& setup, const ExportProgress& progress, ExportResult& result);
// Writes the file whole (a temporary file renamed over it); false with the
// result's message naming the file and the reason. Sets ok on success.
bool WriteWhole(const std::filesystem::path& file, std::string_view bytes, ExportResult& result);

// The text of a failed file operation for the messages: "<path>: <reason>".
std::string FileProblem(const std::filesystem::path& file, const std::string& reason);

}  // namespace Dravlo
