#include "zentrovo/vessel_route.h"

#include <algorithm>
#include <cmath>

#include "common/route_lines.h"
#include "platform/errors.h"
#include "platform/fs.h"

namespace {

constexpr double kVersion = 2.19;
constexpr int kMaxPoints = 100;
constexpr const char* kDescription = "Ambrevue Tracking Data";

// Every empty quoted field "" becomes " ", so that it reads as one blank.
std::string BlankEmptyFields(std::string text) {
  for (size_t at = text.find("\"\""); at != std::string::npos; at = text.find("\"\"", at + 3))
    text.replace(at, 2, "\" \"");
  return text;
}

// The position after the `n`th line feed from `from`, or npos.
size_t AfterLineFeeds(const std::string& text, size_t from, int n) {
  size_t at = from;
  for (int i = 0; i < n; ++i) {
    at = text.find('\n', at);
    if (at == std::string::npos) return at;
    ++at;
  }
  return at;
}

}  // namespace

bool IsSafeRouteFileName(const std::string& name) {
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  // The file system's name limit, in its own bytes, and the temporary name
  // of an atomic write beside it.
  return Platform::Fs::PathFromCp1252(name + ".rte").native().size() <= 200;
}

bool WriteVesselRoute(const std::filesystem::path& folder, const std::string& name, const std::string& dateTime,
                      double latitude, double longitude) {
  return WriteVesselRoute(folder, name, {RoutePosition{dateTime, latitude, longitude}});
}

bool WriteVesselRoute(const std::filesystem::path& folder, const std::string& name,
                      const std::vector<RoutePosition>& positions) {
  if (!IsSafeRouteFileName(name) || positions.empty()) return false;
  for (const RoutePosition& p : positions)
    if (!std::isfinite(p.latitude) || !std::isfinite(p.longitude)) return false;
  const int fresh = static_cast<int>(std::min<size_t>(positions.size(), kMaxPoints));
  // The exact name: vessels whose names differ only in case are two
  // vessels with two files.
  const std::filesystem::path file = folder / Platform::Fs::PathFromCp1252(name + ".rte");

  RouteLines::RouteLine route;
  route.name = name;
  route.description = kDescription;
  std::string earlier;
  int copied = 0;

  std::string old;
  const bool exists = Platform::CatchVbError([&] { old = Platform::Fs::ReadAll(file); }, [](const Platform::VbError&) {});
  if (exists) {
    old = BlankEmptyFields(std::move(old));
    const auto version = RouteLines::ReadVersion(old);
    const size_t routeLine = AfterLineFeeds(old, 0, 2);
    RouteLines::RouteLine read;
    if (version && *version >= kVersion && routeLine != std::string::npos &&
        RouteLines::ReadRouteLine(std::string_view(old).substr(routeLine), read)) {
      route = read;
      // Points lines follow the route line; a line that does not read is
      // left out, the number counts only those written.
      size_t at = AfterLineFeeds(old, routeLine, 1);
      const int wanted = std::min(std::max(read.points, 0), kMaxPoints - fresh);
      for (int i = 0; i < wanted && at != std::string::npos && at < old.size(); ++i) {
        RouteLines::PointLine point;
        if (RouteLines::ReadPointLine(std::string_view(old).substr(at), point)) {
          point.number = 1 + fresh + copied++;
          earlier += RouteLines::PointLineText(point);
        }
        at = AfterLineFeeds(old, at, 1);
      }
    }
  }

  // The newest position first. Points that a one-at-a-time write would have
  // read back from the file get its reading of an empty name, one blank.
  route.points = fresh + copied;
  std::string newest;
  for (int i = 0; i < fresh; ++i) {
    const RoutePosition& p = positions[positions.size() - 1 - static_cast<size_t>(i)];
    RouteLines::PointLine point;
    point.name = i > 0 && p.dateTime.empty() ? " " : p.dateTime;
    point.number = 1 + i;
    point.description = " ";
    point.lat = p.latitude * 3600.0;
    point.lon = p.longitude * 3600.0;
    point.attachment = " ";
    newest += RouteLines::PointLineText(point);
  }
  const std::string text = RouteLines::VersionLine(kVersion) + RouteLines::DescriptionLine(name) +
                           RouteLines::RouteLineText(route) + newest + earlier;
  return Platform::CatchVbError([&] { Platform::Fs::AtomicWrite(file, text); }, [](const Platform::VbError&) {});
}
