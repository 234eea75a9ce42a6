#include "dravlo/gdd_export.h"

#include <cstdio>

#include "platform/fs.h"

namespace Dravlo {

std::string GddText(const DataBase::CDxf& dxf, const DegreesOf& degrees, const ExportProgress& progress,
                    size_t* failed, bool* cancelled) {
  std::string text;
  size_t misses = 0;
  const size_t total = dxf.m_entities.size();
  for (size_t i = 0; i < total; ++i) {
    if (progress && !progress(i + 1, total)) {
      if (cancelled) *cancelled = true;
      return {};
    }
    const std::optional<Figure> figure = EntityFigure(dxf, dxf.m_entities[i]);
    if (!figure) continue;
    // Colour 0 is written as 16, the same pen for the reader (|code| mod
    // 16) but with a sign, so the first vertex still starts a new figure.
    const int code = figure->colour == 0 ? 16 : figure->colour;
    bool first = true;
    for (const DataBase::DxfPoint& p : figure->points) {
      double latitude = 0, longitude = 0;
      if (!degrees(p.x, p.y, latitude, longitude)) ++misses;
      char line[96];
      std::snprintf(line, sizeof line, "%.12lf,%.12lf,%d\r\n", latitude, longitude, first ? -code : code);
      text += line;
      first = false;
    }
  }
  if (failed) *failed = misses;
  if (cancelled) *cancelled = false;
  return text;
}

ExportResult ExportGdd(const ExportSetup& setup, const ExportProgress& progress) {
  ExportResult result;
  if (!CheckSetup(setup, progress, result)) return result;
  const DataBase::CDxf& dxf = *setup.drawing;
  const std::filesystem::path install = FindInstallFolder(&result.message);
  if (install.empty()) return result;
  const std::filesystem::path folder = ExportFolder(install, "AutoCAD", &result.message);
  if (folder.empty()) return result;
  result.file = Platform::Fs::Resolve(folder, dxf.m_name + ".GDD");
  size_t failed = 0;
  bool cancelled = false;
  const std::string text = GddText(
      dxf,
      [&](double e, double n, double& latitude, double& longitude) {
        return ToWgs84Degrees(*setup.datum, *setup.toProjection, e, n, latitude, longitude);
      },
      progress, &failed, &cancelled);
  if (cancelled) {
    result.message = "Cancelled: " + result.file.string() + " was not written.";
    return result;
  }
  if (!WriteWhole(result.file, text, result)) return result;
  if (failed > 0) result.message = std::to_string(failed) + " points could not be converted.";
  return result;
}

}  // namespace Dravlo
