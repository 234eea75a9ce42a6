#include "dravlo/gdd_export.h"

#include <cstdio>


namespace Dravlo {

std::string GddText(const DataBase::CDxf& dxf, const DegreesOf& degrees, const ExportProgress& progress,
                    size_t* failed, bool* cancelled) {
  std::string text;
  size_t misses = 0;
  std::vector<GeoPoint> points;
  const bool done = ForEachFigure(dxf, progress, [&](const Figure& figure) {
    if (!FigureDegrees(figure, degrees, points)) {
      ++misses;
      return;
    }
    // Colour 0 is written as 16, the same pen for the reader (|code| mod
    // 16) but with a sign, so the first vertex still starts a new figure.
    const int code = figure.colour == 0 ? 16 : figure.colour;
    bool first = true;
    for (const GeoPoint& p : points) {
      char line[96];
      std::snprintf(line, sizeof line, "%.12lf,%.12lf,%d\r\n", p.latitude, p.longitude, first ? -code : code);
      text += line;
      first = false;
    }
  });
  if (cancelled) *cancelled = !done;
  if (!done) return {};
  if (failed) *failed = misses;
  return text;
}

ExportResult ExportGdd(const ExportSetup& setup, const ExportProgress& progress) {
  const std::string name = setup.drawing ? setup.drawing->m_name : std::string();
  return ExportUnderInstall(
      setup, "AutoCAD", name + ".GDD",
      [&](const DegreesOf& degrees, const ExportProgress& step, size_t* failed, bool* cancelled) {
        return GddText(*setup.drawing, degrees, step, failed, cancelled);
      },
      progress);
}

}  // namespace Dravlo
