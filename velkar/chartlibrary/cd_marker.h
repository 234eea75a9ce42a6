// readme.cdv, the identification file in the root of every chart CD and
// update CD: one line of fixed columns, the CD's name (3-12), its issue date
// yyyymmdd (13-20) and its kind (21-30). Every installed chart's folder keeps
// a copy of it as "ReadMe.CDV".
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace CdMarker {

inline constexpr const char* kChartCdKind = "HCRF_A    ";
inline constexpr const char* kUpdateCdKind = "HCRF_B    ";
inline constexpr const char* kSecondUpdateKind = "HCRF_Z    ";

struct Marker {
  std::string line;  // the first line, without its line end
  // "GBRC" in columns 1-4: a chart CD; anything else counts as an update CD.
  bool IsChartCd() const { return line.rfind("GBRC", 0) == 0; }
  std::string Name() const;   // columns 3-12, 10 characters (blank-padded)
  std::string Kind() const;   // columns 21-30, 10 characters
  // Columns 5-6 read as a number (the chart CD's number); 0 when they hold none.
  int CdNumber() const;
};

// The first line of the folder's readme.cdv (any letter case); nullopt when
// the folder has no such file. Only the file's first 4 KB are read, so a
// stray large file cannot hold the program up. Read errors throw VbError.
std::optional<Marker> Read(const std::filesystem::path& folder);

}  // namespace CdMarker
