/*
 * Reads the start of a CD's identification file and keeps its first line, from which the Marker
 * methods cut their columns on each call.
 */
#include "velkar/chartlibrary/cd_marker.h"

#include <fstream>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/fixed_fields.h"

namespace CdMarker {

namespace {
constexpr std::streamsize kMostRead = 4096;
}

std::string Marker::Name() const { return ChartFields::Fixed(ChartFields::Mid(line, 3, 10), 10); }
std::string Marker::Kind() const { return ChartFields::Fixed(ChartFields::Mid(line, 21, 10), 10); }
int Marker::CdNumber() const {
  // A line beginning "GBRC05" gives 5. A value outside 0 to 99 gives 0, the same as no number.
  const double n = Vb::Val(ChartFields::Mid(line, 5, 2));
  return n >= 0 && n < 100 ? static_cast<int>(n) : 0;
}

std::optional<Marker> Read(const std::filesystem::path& folder) {
  const auto file = Platform::Fs::Find(folder, "readme.cdv");
  std::error_code ec;
  if (!file || !std::filesystem::is_regular_file(*file, ec)) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) Platform::Raise(75);
  std::string bytes(static_cast<size_t>(kMostRead), '\0');
  in.read(bytes.data(), kMostRead);
  // A file shorter than the buffer sets the end and fail flags, which is normal here; only bad()
  // means a real read error.
  if (in.bad()) Platform::Raise(75);
  bytes.resize(static_cast<size_t>(in.gcount()));
  const std::vector<std::string> lines = Platform::Fs::SplitLines(bytes);
  // An empty file gives a marker with an empty line, not nullopt, so callers can tell it from a
  // missing file.
  return Marker{lines.empty() ? std::string() : lines.front()};
}

}  // namespace CdMarker
