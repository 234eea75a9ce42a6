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
  // The exact name: vessels whose names differ only in case are two
  // vessels with two files.
  const std::filesystem::path file = folder / Platform::Fs::PathFromCp1252(name + ".rte");

  RouteLines::RouteLine route;
  route.name = name;
  route.description = kDescription;
  // The file's points as they read (a line that does not read is left out).
  std::vector<RouteLines::PointLine> kept;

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
      size_t at = AfterLineFeeds(old, routeLine, 1);
      const int wanted = std::min(std::max(read.points, 0), kMaxPoints);
      for (int i = 0; i < wanted && at != std::string::npos && at < old.size(); ++i) {
        RouteLines::PointLine point;
        if (RouteLines::ReadPointLine(std::string_view(old).substr(at), point)) kept.push_back(point);
        at = AfterLineFeeds(old, at, 1);
      }
    }
  }

  // A position whose time and place are already a point, in the file or
  // given before it, is the same report again: it is not added twice, so a
  // report applied again after an interrupted check leaves the file as it was.
  // (An empty name reads back from the file as one blank.)
  auto nameOf = [](const RouteLines::PointLine& p) { return p.name.empty() ? std::string(" ") : p.name; };
  auto same = [&](const RouteLines::PointLine& a, const RouteLines::PointLine& b) {
    return nameOf(a) == nameOf(b) && a.lat == b.lat && a.lon == b.lon;
  };
  auto asRead = [](RouteLines::PointLine point) {
    RouteLines::PointLine read;
    return RouteLines::ReadPointLine(RouteLines::PointLineText(point), read) ? read : point;
  };
  std::vector<RouteLines::PointLine> added, addedRead;  // oldest first; as they read back
  for (size_t i = 0; i < positions.size(); ++i) {
    const RoutePosition& p = positions[i];
    RouteLines::PointLine point;
    // Points that a one-at-a-time write would have read back from the file
    // get its reading of an empty name, one blank.
    point.name = i + 1 < positions.size() && p.dateTime.empty() ? " " : p.dateTime;
    point.description = " ";
    point.lat = p.latitude * 3600.0;
    point.lon = p.longitude * 3600.0;
    point.attachment = " ";
    const RouteLines::PointLine read = asRead(point);
    auto match = [&](const RouteLines::PointLine& q) { return same(q, read); };
    if (std::any_of(kept.begin(), kept.end(), match) || std::any_of(addedRead.begin(), addedRead.end(), match))
      continue;
    added.push_back(point);
    addedRead.push_back(read);
  }
  if (added.empty() && exists) return true;  // nothing new: the file stays as it is

  const int fresh = static_cast<int>(std::min<size_t>(added.size(), kMaxPoints));
  const int copied = std::min(static_cast<int>(kept.size()), kMaxPoints - fresh);
  route.points = fresh + copied;
  std::string newest;
  for (int i = 0; i < fresh; ++i) {
    RouteLines::PointLine point = added[added.size() - 1 - static_cast<size_t>(i)];
    point.number = 1 + i;
    newest += RouteLines::PointLineText(point);
  }
  std::string earlier;
  for (int i = 0; i < copied; ++i) {
    RouteLines::PointLine point = kept[static_cast<size_t>(i)];
    point.number = 1 + fresh + i;
    earlier += RouteLines::PointLineText(point);
  }
  const std::string text = RouteLines::VersionLine(kVersion) + RouteLines::DescriptionLine(name) +
                           RouteLines::RouteLineText(route) + newest + earlier;
  return Platform::CatchVbError([&] { Platform::Fs::AtomicWrite(file, text); }, [](const Platform::VbError&) {});
}
