// Small helpers shared by the chart library's tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/chartlibrary/chart_manager.h"

namespace LibraryTest {

// A whole file's bytes ("" when it cannot be read).
inline std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The chart manager's list holds one row, the chart's, selected.
inline void ListRow(const std::string& number) {
  Common::cListBox& grid = ChartManager::S().grid;
  grid.ClearRows();
  grid.Item(1, 1, ChartFields::Fixed(number, 8));
  grid.Selected(1);
}

}  // namespace LibraryTest
