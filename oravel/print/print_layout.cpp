#include "oravel/print/print_layout.h"

#include <cctype>
#include <exception>
#include <optional>

#include "platform/folders.h"
#include "platform/fs.h"

namespace Oravel::Print {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whole number at `at` (an optional sign first when `allowSign`); false when
// there is none or it is not a percentage.
bool ReadPercent(const std::string& line, size_t& at, bool allowSign, int& value) {
  bool negative = false;
  if (allowSign && at < line.size() && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
  if (at >= line.size() || !IsDigit(line[at])) return false;
  long long v = 0;
  while (at < line.size() && IsDigit(line[at])) {
    if (v <= 100) v = v * 10 + (line[at] - '0');
    ++at;
  }
  if (negative) v = -v;
  if (v < 0 || v > 100) return false;
  value = static_cast<int>(v);
  return true;
}

// Four numbers, the first after optional blanks and a sign, each later one
// after a run of characters other than digits. Each is a percentage of the
// title block, 0 to 100: anything else would put the box off the block and
// make the text fitting run on for very long.
std::optional<LayoutBox> ParseBox(const std::string& line) {
  int values[4] = {};
  size_t at = 0;
  while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      const size_t start = at;
      while (at < line.size() && !IsDigit(line[at])) ++at;
      if (at == start) return std::nullopt;
    }
    if (!ReadPercent(line, at, i == 0, values[i])) return std::nullopt;
  }
  return LayoutBox{values[0], values[2], values[1], values[3]};
}

}  // namespace

PrintLayout ParsePrintLayout(const std::vector<std::string>& lines) {
  const PrintLayout defaults;
  if (lines.size() < 4) return defaults;
  PrintLayout layout;
  std::optional<LayoutBox> logo = ParseBox(lines[0]);
  std::optional<LayoutBox> safety = ParseBox(lines[1]);
  std::optional<LayoutBox> caption = ParseBox(lines[2]);
  if (!logo || !safety || !caption) return defaults;
  std::string name = lines[3].substr(0, 79);
  while (!name.empty() && (name.back() == '\r' || name.back() == '\n')) name.pop_back();
  if (name.empty()) return defaults;
  layout.logo = *logo;
  layout.safetyText = *safety;
  layout.caption = *caption;
  layout.logoName = name;
  return layout;
}

std::filesystem::path PrintLayoutFile() {
  return Platform::Fs::Resolve(Platform::Folders::ProgramFolder(), "Settings.txt");
}

PrintLayout ReadPrintLayout() {
  try {
    return ParsePrintLayout(Platform::Fs::ReadLines(PrintLayoutFile()));
  } catch (const std::exception&) {  // VbError too
    return PrintLayout{};
  }
}

std::filesystem::path LogoFile(const PrintLayout& layout) {
  const std::string name = layout.logoName + ".bmp";
  if (!Platform::Fs::SafeRelative(name)) return {};
  std::optional<std::filesystem::path> found =
      Platform::Fs::Find(Platform::Folders::ProgramFolder(), name);
  if (!found || !std::filesystem::is_regular_file(*found)) return {};
  return *found;
}

}  // namespace Oravel::Print
