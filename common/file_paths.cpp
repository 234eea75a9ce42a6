/*
 * Splits native paths, turns bytes into checked hex text and back, and builds the company's folder
 * from the shared data folder and the settings' company name.
 */
#include "common/file_paths.h"

#include <cctype>

#include "common/data_folders.h"
#include "common/settings.h"

void SplitPath(std::string_view path, std::string& folder, std::string& name, std::string& extension) {
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  folder = std::string(path.substr(0, nameStart));
  const std::string_view file = path.substr(nameStart);
  // Only the part after the last "/" is searched, so "/a.b/c" gives the name "c" and no extension.
  const size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) {
    name = std::string(file);
    extension.clear();
  } else {
    name = std::string(file.substr(0, dot));
    extension = std::string(file.substr(dot + 1));
  }
}

std::string HexEncodeWithSum(const void* bytes, size_t size) { return BinaryToHex(bytes, size); }

bool HexDecodeWithSum(std::string_view text, std::vector<unsigned char>& bytes) {
  if (text.size() < 2 || text.size() % 2) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  // The last two digits are the sum: "0A0B15" has six digits, so 6 / 2 - 1 = 2 bytes.
  std::vector<unsigned char> buffer(text.size() / 2 - 1);
  if (buffer.empty()) {
    // Only the sum of nothing, which is 00.
    if (text != "00") return false;
    bytes.clear();
    return true;
  }
  // Decoding goes into a buffer of its own, so the caller's bytes stay as they were on failure.
  if (HexToBinary(text, buffer.data(), buffer.size()) != buffer.size()) return false;
  bytes = std::move(buffer);
  return true;
}

std::string GetProgramFileTitle() { return GetProgramName(); }

std::string GetCompanyDataPath() {
  const std::string path = GetDataFolder() + CSettings::GetCompanyName() + "/";
  CreateFolders(path);
  return path;
}
