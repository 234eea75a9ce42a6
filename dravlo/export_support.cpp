/*
 * Carries an export from a checked set-up to a finished file. ExportUnderInstall is the main path:
 * it checks the set-up and waits for the shift grid, finds the folder, lets the caller's `make`
 * build the whole text in memory, and only then writes it. `make` is handed a converter built on
 * ToWgs84Degrees, and can walk the drawing with ForEachFigure and FigureDegrees. Failures travel
 * as a message in the ExportResult or through an optional `why` string, and ok stays false until
 * WriteWhole has succeeded.
 */
#include "dravlo/export_support.h"

#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>

#include "common/main_program_settings.h"
#include "common/settings.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/write_leftovers.h"

namespace fs = std::filesystem;

namespace Dravlo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A lone "/" is kept, as the root would otherwise become an empty path; "/data//" becomes "/data".
fs::path WithoutTrailingSeparators(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return fs::path(text);
}

void Tell(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

}  // namespace

std::string FileProblem(const fs::path& file, const std::string& reason) { return file.string() + ": " + reason; }

bool CheckSetup(const ExportSetup& setup, const ExportProgress& progress, ExportResult& result) {
  if (!setup.drawing || !setup.datum || !setup.toProjection) {
    result.message = "No drawing to export.";
    return false;
  }
  return AwaitDatumGrid(*setup.datum, progress, &result.message);
}

bool WriteWhole(const fs::path& file, std::string_view bytes, ExportResult& result) {
  // What an earlier write of this same file left when it was killed before
  // its rename: our temporary shape for this name, nothing else. Other files'
  // temporaries stay: the folder may be the plotter's, saving beside us.
  const std::string name = file.filename().string();
  const size_t dot = name.rfind('.');
  // A name with no extension, or with its only dot in front, gives no shape to search for, so the
  // clean-up is skipped. "plan.v2.GDD" gives the extension "GDD".
  if (dot != std::string::npos && dot > 0) {
    Platform::Fs::LeftoverShapes shapes{{name.substr(dot + 1)}, false, {}, {}};
    shapes.targetStart = name;
    Platform::Fs::RemoveWriteLeftovers(file.parent_path(), shapes);
  }
  try {
    Platform::Fs::AtomicWrite(file, bytes);
  } catch (const Platform::VbError& e) {
    result.message = FileProblem(file, "can't be written (" + e.description + ")");
    return false;
  }
  result.ok = true;
  return true;
}

fs::path FindInstallFolder(std::string* why) {
  std::string text = CSettings::GetString(kPathsSection, kMainProgramDataKey, "");
  // Kept only for the message below, so that the user learns which of the two settings names the
  // bad folder. A folder set in Dravlo that does not exist is an error; it does not fall back to
  // the main program's.
  std::string source = "Dravlo's setting \"" + std::string(kMainProgramDataKey) + "\"";
  if (text.empty()) {
    const MainProgramPath found = ReadMainProgramPath("UserDataPath");
    if (found.path) text = *found.path;
    source = "the main program's \"UserDataPath\"";
  }
  if (text.empty()) {
    Tell(why,
         "The main program's data folder is not known: it has no \"UserDataPath\" setting and Dravlo's \"" +
             std::string(kMainProgramDataKey) + "\" (section \"" + kPathsSection + "\") is not set.");
    return {};
  }
  const fs::path folder = WithoutTrailingSeparators(text);
  std::error_code ec;
  // With the error_code overload, a path that can't be examined counts as missing instead of
  // throwing.
  if (!fs::is_directory(folder, ec)) {
    Tell(why, "The main program's data folder " + folder.string() + " named by " + source + " does not exist.");
    return {};
  }
  return folder;
}

fs::path ExportFolder(const fs::path& install, std::string_view sub, std::string* why) {
  const fs::path folder = Platform::Fs::Resolve(install, sub);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Success is judged by the folder being there; ec only adds the reason to the message.
  if (!fs::is_directory(folder)) {
    Tell(why, FileProblem(folder, "the folder can't be made" + (ec ? " (" + ec.message() + ")" : std::string())));
    return {};
  }
  return folder;
}

std::optional<Figure> EntityFigure(const DataBase::CDxf& dxf, const DataBase::CDxfEntity& entity) {
  Figure f;
  f.colour = entity.GetPenColour(dxf);
  switch (entity.type) {
    case DataBase::kDxfLine:
      f.kind = FigureKind::Line;
      f.points = {entity.p[0], entity.p[1]};
      return f;
    case DataBase::kDxfCircle: {
      f.kind = FigureKind::Circle;
      // A circle an uneven scale made an ellipse holds its 361 points.
      if (!entity.vertices.empty()) {
        for (const DataBase::DxfVertex& v : entity.vertices) f.points.push_back(v.p);
        return f;
      }
      f.points.reserve(361);
      for (int a = 0; a <= 360; ++a) {
        const double r = a * kPi / 180.0;
        // Sine goes with x and cosine with y, so the angle starts at north and runs clockwise:
        // centre (100, 200) and radius 10 give (100, 210) at 0 degrees and (110, 200) at 90.
        f.points.push_back({entity.p[0].x + entity.radius * std::sin(r), entity.p[0].y + entity.radius * std::cos(r),
                            entity.p[0].z});
      }
      return f;
    }
    case DataBase::kDxfPolyline:
    case DataBase::kDxfLwPolyline:
      f.kind = FigureKind::Polyline;
      f.points.reserve(entity.vertices.size() + 1);
      for (const DataBase::DxfVertex& v : entity.vertices) f.points.push_back(v.p);
      // Bit 1 marks a closed polyline: three vertices become four points, the last equal to the
      // first. The empty test guards front().
      if ((entity.flags & 1) && !entity.vertices.empty()) f.points.push_back(entity.vertices.front().p);
      return f;
    case DataBase::kDxfFace:
      f.kind = FigureKind::Face;
      f.points = {entity.p[0], entity.p[1], entity.p[2], entity.p[3], entity.p[0]};
      return f;
    default:
      return std::nullopt;
  }
}

// On false, `out` holds just the points converted before the failure, so a caller must not use it.
// Clearing it first lets one vector serve many figures.
bool FigureDegrees(const Figure& figure, const DegreesOf& degrees, std::vector<GeoPoint>& out) {
  out.clear();
  for (const DataBase::DxfPoint& p : figure.points) {
    GeoPoint g;
    if (!degrees(p.x, p.y, g.latitude, g.longitude)) return false;
    out.push_back(g);
  }
  return true;
}

bool ForEachFigure(const DataBase::CDxf& dxf, const ExportProgress& progress,
                   const std::function<void(const Figure&)>& visit) {
  const size_t total = dxf.m_entities.size();
  for (size_t i = 0; i < total; ++i) {
    // Asked for each entity, even one that yields no figure, so the count reaches the total. A
    // drawing without entities never asks and returns true.
    if (progress && !progress(i + 1, total)) return false;
    if (const std::optional<Figure> figure = EntityFigure(dxf, dxf.m_entities[i])) visit(*figure);
  }
  return true;
}

bool ToWgs84Degrees(CDatum& datum, const CProjection& to, double easting, double northing, double& latitude,
                    double& longitude) {
  double phi = 0, lambda = 0;
  bool ok = to.GridToGeographicals(easting, northing, phi, lambda);
  // The call stands left of && so that it runs even after a failed inverse, while the result still
  // stays false. The direction -1 is the reverse of the 1 that ShiftGridPoint uses. Both steps
  // work on phi and lambda in radians; degrees come last.
  ok = datum.TransformPoint(phi, lambda, nullptr, -1) && ok;
  latitude = phi * kRadToDeg;
  longitude = lambda * kRadToDeg;
  return ok;
}

ExportResult ExportUnderInstall(const ExportSetup& setup, std::string_view sub, const std::string& fileName,
                                const ExportText& make, const ExportProgress& progress) {
  ExportResult result;
  if (!CheckSetup(setup, progress, result)) return result;
  const fs::path install = FindInstallFolder(&result.message);
  if (install.empty()) return result;
  const fs::path folder = ExportFolder(install, sub, &result.message);
  if (folder.empty()) return result;
  result.file = Platform::Fs::Resolve(folder, fileName);
  size_t failed = 0;
  bool cancelled = false;
  const std::string text = make(
      [&](double e, double n, double& latitude, double& longitude) {
        return ToWgs84Degrees(*setup.datum, *setup.toProjection, e, n, latitude, longitude);
      },
      progress, &failed, &cancelled);
  // Tested before the empty text, because a cancelled `make` also returns an empty text and would
  // be reported as nothing to write.
  if (cancelled) {
    result.message = "Cancelled: " + result.file.string() + " was not written.";
    return result;
  }
  // An empty file would read as a drawing of nothing: none is written.
  if (text.empty()) {
    result.message = "Nothing to write: " + setup.drawing->GetPath() + " holds no figure for " +
                     result.file.string() + ", which was not written.";
    return result;
  }
  if (!WriteWhole(result.file, text, result)) return result;
  // Set only once the file is written: leftOut counts what is absent from a file that exists.
  result.leftOut = failed;
  if (failed > 0)
    result.message = std::to_string(failed) + (failed == 1 ? " figure was" : " figures were") + " left out of " +
                     result.file.string() + ": " + (failed == 1 ? "a point of it" : "a point of each") +
                     " could not be converted to WGS84.";
  return result;
}

// Polls the loader of the grid that the datum's type calls for; the other types need no grid and
// pass at once. Without a `progress` the wait can't be given up and lasts until loading ends.
bool AwaitDatumGrid(CDatum& datum, const ExportProgress& progress, std::string* why) {
  const int type = datum.GetType();
  if (type != DATUM_OSGB && type != DATUM_NTV2) return true;
  const bool osgb = type == DATUM_OSGB;
  const char* name = osgb ? "OSTN02" : "NTv2";
  const auto loading = [&] { return osgb ? datum.IsOsgbLoading() : datum.IsNTv2Loading(); };
  const auto loaded = [&] { return osgb ? datum.GetOsgbGrid().IsLoaded() : datum.GetNTv2Grid().IsLoaded(); };
  while (loading() && !loaded()) {
    const CGridLoader* loader = osgb ? static_cast<const CGridLoader*>(datum.GetOsgbGrid().Loader())
                                     : static_cast<const CGridLoader*>(datum.GetNTv2Grid().Loader());
    const int32_t count = loader ? loader->Count() : 0, total = loader ? loader->Total() : 0;
    // Negative counts become 0 before the cast, since -1 as a size_t would be a huge number.
    if (progress && !progress(static_cast<size_t>(count > 0 ? count : 0), static_cast<size_t>(total > 0 ? total : 0))) {
      Tell(why, std::string("The ") + name + " shift grid is still loading; nothing was written.");
      return false;
    }
    // Limits the polling to about 50 rounds a second. In the export dialogs each round's progress
    // call also keeps the window alive.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The loop also ends when loading stops without a grid, so the outcome is checked again here.
  if (loaded()) return true;
  Tell(why, std::string("The ") + name + " shift grid the datum needs could not be loaded from " +
                (osgb ? datum.GetOsgbGrid().GetFolder() : datum.GetNTv2Grid().GetFolder()) + "; nothing was written.");
  return false;
}

}  // namespace Dravlo
