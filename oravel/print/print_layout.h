// The layout of the chart printout's title block, read from "Settings.txt"
// in the program's folder: where the logo, the safety text and the caption
// lie, and the name of the logo picture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Oravel::Print {

// A box as percentages of the title block's width (left, right) and height
// (top, bottom), measured from its left and top edges.
struct LayoutBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const LayoutBox&) const = default;
};

struct PrintLayout {
  LayoutBox logo{0, 0, 30, 100};
  LayoutBox safetyText{30, 0, 65, 50};
  LayoutBox caption{30, 50, 65, 100};
  std::string logoName = "Kestavo";
  bool operator==(const PrintLayout&) const = default;
};

// The layout from the lines of a layout file: lines 1 to 3 the three boxes,
// each four whole numbers in the order left, right, top, bottom separated by
// any run of characters other than digits; line 4 the logo name (at most 79
// characters). Anything short of that (fewer lines, a box with fewer than
// four numbers, an empty name) gives the whole default layout.
PrintLayout ParsePrintLayout(const std::vector<std::string>& lines);

// The layout file of the program's folder, and its layout (defaults when the
// file is missing or unreadable).
std::filesystem::path PrintLayoutFile();
PrintLayout ReadPrintLayout();

// The logo picture of the layout in the program's folder, or empty when the
// name does not stay inside that folder or no such file exists.
std::filesystem::path LogoFile(const PrintLayout& layout);

}  // namespace Oravel::Print
