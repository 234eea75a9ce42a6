// rtedump: reads a route database file (.rte, any of its four layouts) as
// the main program reads it and prints, without a display, one JSON line
// for the file (the layout chosen, the version value, the database name),
// one for each route and one for each point, with the leg type that starts
// there. A file that cannot be read whole prints its complete routes, then
// an "error" line, and exits with 1.
//
//   rtedump FILE
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/fs.h"
#include "platform/text.h"
#include "velkar/routes/route_db.h"

namespace {

std::string Quote(const std::string& cp1252) {
  const std::string text = Platform::Text::Cp1252ToUtf8(cp1252);
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The shortest text that reads back as the same value.
template <class T>
std::string Number(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf("usage: rtedump FILE\nPrints a route database file's layout, header, routes and points as JSON lines.\n");
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: rtedump FILE\n");
    return 2;
  }
  Routes::RouteFile file;
  Platform::VbError error;
  bool whole = false;
  const bool opened = Platform::CatchVbError(
      [&] { whole = Routes::ReadRouteFile(Platform::Fs::ReadAll(std::filesystem::path(argv[1])), file, error); },
      [&](const Platform::VbError& e) { error = e; });
  if (!opened) {
    std::fprintf(stderr, "rtedump: %s\n", error.description.c_str());
    return 1;
  }
  std::printf("{\"layout\":\"%s\",\"version\":%s,\"name\":%s,\"routes\":%zu}\n", Routes::LayoutName(file.layout),
              Quote(file.version).c_str(), Quote(file.name).c_str(), file.routes.size() - 1);
  for (size_t slot = 1; slot < file.routes.size(); ++slot) {
    const RouteRecord& r = file.routes[slot];
    std::printf(
        "{\"route\":%zu,\"name\":%s,\"number\":%d,\"description\":%s,\"pointCount\":%d,\"displayed\":%d,"
        "\"showLegText\":%s,\"colour\":%d,\"legs\":%s}\n",
        slot, Quote(r.Name).c_str(), r.Number, Quote(r.Description).c_str(), r.PointCount, r.Displayed,
        r.ShowLegText ? "true" : "false", r.Colour, r.Legs.empty() ? "false" : "true");
    for (size_t i = 1; i < r.Points.size(); ++i) {
      const PointRecord& p = r.Points[i];
      std::printf(
          "{\"route\":%zu,\"point\":%zu,\"name\":%s,\"number\":%d,\"description\":%s,\"lat\":%s,\"lon\":%s,"
          "\"icon\":%d,\"labelMode\":%d,\"alarmRange\":%s,\"hasShiftData\":%d,\"reserved\":%d,\"attachment\":%s,"
          "\"legType\":%d}\n",
          slot, i, Quote(p.Name).c_str(), p.Number, Quote(p.Description).c_str(),
          Number(p.Position.wgs84.lat).c_str(), Number(p.Position.wgs84.lon).c_str(), p.Icon, p.LabelMode,
          Number(p.AlarmRange).c_str(), p.HasShiftData, p.Reserved, Quote(p.Attachment).c_str(),
          i < r.Legs.size() ? r.Legs[i].LegType : 0);
    }
  }
  if (!whole) {
    std::printf("{\"error\":%d,\"description\":%s}\n", error.number, Quote(error.description).c_str());
    return 1;
  }
  return 0;
}
