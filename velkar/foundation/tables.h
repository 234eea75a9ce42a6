// Names of the short codes of chart header and plan files. Lookups compare
// exactly (case-sensitive, untrimmed); an unknown code gives "".
#pragma once

#include <string>

namespace Tables {

std::string DepthUnitsName(const std::string& code);
std::string VerticalDatumName(const std::string& code);
std::string CountryName(const std::string& code);
std::string HorizontalDatumName(const std::string& code);

}  // namespace Tables
