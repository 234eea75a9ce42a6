// Writes NP159 yearly data files from C++ values: little-endian numbers and
// inverted texts, byte by byte, as the tidal data supplier lays them out.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace Np159Files {

using Thirteen = std::array<double, 13>;

struct Phase {
  int year, month, day, hour, minute;
};

std::string Taf(const std::array<double, 8>& values);
std::string Moon(const std::array<Phase, 4>& phases);
std::string Port(const std::string& number, const std::string& name, const std::string& country, double longitude,
                 double latitude, const Thirteen& constants, int zone);
std::string TableVi(const std::string& number, int springsLag, double averageMeanLevel,
                    const std::array<double, 8>& levels);
std::string Seasonal(const std::string& first, const std::string& last, const Thirteen& values);
std::string Monthly(const std::string& number, const std::string& kind, const Thirteen& values);
// Thirteen values start, start + 1, ...
Thirteen Months(double start);

// Writes "<kind><yy>.DAT" into the tide data folder (throws when it cannot).
void Write(int year, const std::string& kind, const std::string& bytes);
// The whole file through a temporary file renamed into place; false when it failed.
bool WriteFile(const std::string& path, const std::string& bytes);
void Remove(int year, const std::string& kind);

}  // namespace Np159Files
