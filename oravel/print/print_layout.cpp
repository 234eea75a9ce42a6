#include "oravel/print/print_layout.h"

#include <cstdio>
#include <optional>

#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/fs.h"

namespace Oravel::Print {

namespace {

std::optional<LayoutBox> ParseBox(const std::string& line) {
  int left = 0, right = 0, top = 0, bottom = 0;
  if (std::sscanf(line.c_str(), "%d%*[^0-9]%d%*[^0-9]%d%*[^0-9]%d", &left, &right, &top,
                  &bottom) != 4)
    return std::nullopt;
  return LayoutBox{left, top, right, bottom};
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
  const std::filesystem::path folder = Platform::Folders::ProgramFolder();
  return Platform::Fs::Find(folder, "Settings.txt").value_or(folder / "Settings.txt");
}

PrintLayout ReadPrintLayout() {
  try {
    return ParsePrintLayout(Platform::Fs::ReadLines(PrintLayoutFile()));
  } catch (const Platform::VbError&) {
    return PrintLayout{};
  } catch (const std::exception&) {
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
