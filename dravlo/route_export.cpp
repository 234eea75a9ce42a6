/*
 * Turns a drawing's lines and polylines into the text of a route database, writes it under the
 * install folder and rebuilds that folder's route index. ExportRoutes leads: it passes RouteText
 * to ExportUnderInstall as the maker of the text and, once the file is written, has RouteIndexText
 * read the folder again. The two halves meet in the file format, since the index takes each
 * database's second line, which is where RouteText puts the description.
 */
#include "dravlo/route_export.h"

#include <optional>

#include "common/route_lines.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace Dravlo {

namespace {

// ExportRoutes builds the same two opening lines again to recognise a database without routes, so
// both places must use this one number.
constexpr double kRouteVersion = 2.23;

bool HasRouteExtension(const std::string& name) {
  // The last dot counts: "a.b.rte" is tested on "rte", and a name without a dot never matches.
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && Platform::Fs::WildcardMatch("RTE", name.substr(dot + 1));
}

// The first two lines of a file, CR and LF removed; false when it has fewer.
bool FirstTwoLines(const std::filesystem::path& file, std::string& second) {
  std::string bytes;
  try {
    bytes = Platform::Fs::ReadAll(file);
  } catch (const Platform::VbError&) {
    // One unreadable file costs only its own entry; the rest of the index is still built.
    return false;
  }
  const size_t first = bytes.find('\n');
  if (first == std::string::npos) return false;
  const size_t end = bytes.find('\n', first + 1);
  // Text must follow the first line feed: "a\n" is refused, "a\nb" gives "b", and "a\n\n" gives an
  // empty second line.
  if (end == std::string::npos && first + 1 >= bytes.size()) return false;
  second = bytes.substr(first + 1, end == std::string::npos ? std::string::npos : end - first - 1);
  std::erase_if(second, [](char c) { return c == '\r' || c == '\n'; });
  return true;
}

}  // namespace

std::string RouteText(const DataBase::CDxf& dxf, const std::string& name, const DegreesOf& degrees,
                      const ExportProgress& progress, size_t* failed, bool* cancelled) {
  std::string text = RouteLines::VersionLine(kRouteVersion) + RouteLines::DescriptionLine(name);
  int routes = 0, lines = 0, polylines = 0;
  size_t misses = 0;
  std::vector<GeoPoint> points;
  const bool done = ForEachFigure(dxf, progress, [&](const Figure& figure) {
    if (figure.kind != FigureKind::Line && figure.kind != FigureKind::Polyline) return;
    // Tested before any counter moves, so a figure left out leaves no gap in names or numbers.
    if (!FigureDegrees(figure, degrees, points)) {
      ++misses;
      return;
    }
    RouteLines::RouteLine route;
    // Lines and polylines count apart while route.number runs over both: a line, a polyline and a
    // line become L1, R1, L2 with numbers 1, 2, 3.
    route.name = figure.kind == FigureKind::Line ? "L" + std::to_string(++lines) : "R" + std::to_string(++polylines);
    route.number = ++routes;
    route.points = static_cast<int>(figure.points.size());
    route.legTexts = "#FALSE#";
    route.colour = figure.colour % 16;
    text += RouteLines::RouteLineText(route);
    int number = 0;
    for (const GeoPoint& p : points) {
      RouteLines::PointLine point;
      point.name = route.name;
      point.number = ++number;
      // Degrees to seconds of arc: 52.5 becomes 189000.
      point.lat = p.latitude * 3600;
      point.lon = p.longitude * 3600;
      point.icon = 23;
      point.labelMode = 0;
      point.alarmRange = 0.5;
      point.alarmRangeText = ".5";  // as the main program's own files have it
      point.shiftData = 1;
      point.reserved = 0;
      point.legType = 0;
      text += RouteLines::PointLineText(point, 6);
    }
  });
  if (cancelled) *cancelled = !done;
  // A cancelled run gives no part of the text and leaves the failed count untouched.
  if (!done) return {};
  if (failed) *failed = misses;
  return text;
}

std::string RouteIndexText(const std::filesystem::path& folder) {
  std::string index;
  for (const std::string& name : Platform::Fs::List(folder, "*")) {
    if (!HasRouteExtension(name) || Platform::Fs::WildcardMatch(kRouteIndexName, name)) continue;
    // The file name stands between double quotes: one that holds a quote
    // or a line break could not.
    if (name.find_first_of("\"\r\n") != std::string::npos) continue;
    const std::optional<std::string> listed = Platform::Fs::PathToCp1252(name);
    if (!listed) continue;
    std::string description;
    // The folder comes from the caller and List gives bare names, so the two are joined here.
    if (!FirstTwoLines(folder / name, description)) continue;
    index += description + ",\"" + *listed + "\"\r\n";
  }
  return index;
}

ExportResult ExportRoutes(const ExportSetup& setup, const ExportProgress& progress) {
  // The file is named as the drawing is (the file system's own bytes); the
  // description inside is Windows-1252, as every text of a route file.
  const std::string fileName = setup.drawing ? RouteLines::FieldText(setup.drawing->m_name) : std::string();
  const QString shown = Platform::Text::FromUtf8OrCp1252(fileName);
  const std::string name = Platform::Text::ToCp1252(shown);
  ExportResult result = ExportUnderInstall(
      setup, "routes", fileName + ".RTE",
      [&](const DegreesOf& degrees, const ExportProgress& step, size_t* failed, bool* cancelled) {
        std::string text = RouteText(*setup.drawing, name, degrees, step, failed, cancelled);
        // A route file of no route is nothing to write.
        if (text == RouteLines::VersionLine(kRouteVersion) + RouteLines::DescriptionLine(name)) text.clear();
        return text;
      },
      progress);
  if (!result.ok) return result;
  const auto tell = [&](const std::string& text) {
    result.message += (result.message.empty() ? "" : " ") + text;
  };
  // Converting back and comparing finds any character lost on the way to Windows-1252.
  if (Platform::Text::FromCp1252(name) != shown)
    tell("The description in " + result.file.string() + " shows each character of the drawing's name that " +
         "Windows-1252 can't hold as '?': \"" + Platform::Text::Cp1252ToUtf8(name) + "\".");
  if (!Platform::Fs::PathToCp1252(result.file.filename())) {
    result.unlisted = 1;
    tell("The route index can't list " + result.file.string() +
         ": its name has characters Windows-1252 can't hold; rename the drawing to list it.");
  }
  const std::filesystem::path folder = result.file.parent_path();
  ExportResult index;
  // Done after the database is on disk, so that the index picks it up.
  if (!WriteWhole(Platform::Fs::Resolve(folder, kRouteIndexName), RouteIndexText(folder), index)) {
    result.ok = false;
    // This replaces the notes gathered above; the database itself stays written.
    result.message = result.file.string() + " was written, but the route index was not: " + index.message;
  }
  return result;
}

}  // namespace Dravlo
