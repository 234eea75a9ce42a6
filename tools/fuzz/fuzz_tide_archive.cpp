// The tide program's import of a zip data archive, as the program runs it:
// the archive in a file, unpacked into the tide data folder, which already
// holds a good year, with the yearly files judged before they replace
// anything. After each archive the good files are untouched, or replaced
// by files that pass the same judgement; a refused archive leaves the
// folder, and everything beside it, as it was.
// Input: 1 byte choice, then (even) the archive's bytes, or (odd) entries
// the program makes a zip of: a name length byte, the name, a 2-byte data
// length (low byte first), the data and a byte of kind (bits 0-1: no
// system, a Unix file, a Unix symbolic link, a Unix folder; bit 2: the
// central directory states one byte more than the data).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/data_folders.h"
#include "outside/controls/data_archives.h"
#include "platform/fs.h"
#include "tide/engine/np159.h"
#include "tide/engine/np159_records.h"
#include "tide/yearcheck/taf_year.h"
#include "tools/fuzz/fuzz_support.h"
#include "tools/tidekit/tidekit.h"

namespace fs = std::filesystem;

namespace {

constexpr int kYear = 2031;
std::map<std::string, std::string> g_good;  // file name -> bytes

uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A stored (uncompressed) zip of the entries the input describes.
std::string MakeZip(std::string_view in) {
  std::string local, central;
  uint16_t count = 0;
  size_t at = 0;
  while (at < in.size() && count < 64) {
    const size_t nameLength = static_cast<unsigned char>(in[at++]);
    if (at + nameLength + 2 > in.size()) break;
    const std::string_view name = in.substr(at, nameLength);
    at += nameLength;
    size_t dataLength = static_cast<unsigned char>(in[at]) | static_cast<size_t>(static_cast<unsigned char>(in[at + 1])) << 8;
    at += 2;
    dataLength = std::min(dataLength, in.size() - at);
    const std::string_view data = in.substr(at, dataLength);
    at += dataLength;
    const unsigned kind = at < in.size() ? static_cast<unsigned char>(in[at++]) : 0;
    static const uint32_t kModes[4] = {0, 0100644, 0120777, 040755};
    const uint32_t crc = Crc32(data);
    const uint32_t offset = static_cast<uint32_t>(local.size());
    Put32(local, 0x04034b50);
    Put16(local, 20);
    Put16(local, 0);
    Put16(local, 0);  // stored
    Put32(local, 0);  // time, date
    Put32(local, crc);
    Put32(local, static_cast<uint32_t>(data.size()));
    Put32(local, static_cast<uint32_t>(data.size()));
    Put16(local, static_cast<uint32_t>(name.size()));
    Put16(local, 0);
    local += name;
    local += data;
    const uint32_t stated = static_cast<uint32_t>(data.size()) + ((kind & 4) ? 1 : 0);
    Put32(central, 0x02014b50);
    Put16(central, (kind & 3) ? (3u << 8) | 20 : 20);  // made by: Unix or MS-DOS
    Put16(central, 20);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, 0);
    Put32(central, crc);
    Put32(central, stated);
    Put32(central, stated);
    Put16(central, static_cast<uint32_t>(name.size()));
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, kModes[kind & 3] << 16);
    Put32(central, offset);
    central += name;
    ++count;
  }
  std::string zip = local + central;
  Put32(zip, 0x06054b50);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, count);
  Put16(zip, count);
  Put32(zip, static_cast<uint32_t>(central.size()));
  Put32(zip, static_cast<uint32_t>(local.size()));
  Put16(zip, 0);
  return zip;
}

// Every file and folder under `root`, with its bytes.
std::map<std::string, std::string> Listing(const fs::path& root) {
  std::map<std::string, std::string> all;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string key = it->path().lexically_relative(root).generic_string();
    all[key] = it->is_regular_file() && !it->is_symlink() ? Platform::Fs::ReadAll(it->path()) : std::string("<other>");
  }
  return all;
}

fs::path TideFolder() { return fs::path(GetTideDataPath()); }

void InstallGoodYear() {
  fs::remove_all(TideFolder());
  fs::create_directories(TideFolder());
  for (const auto& [name, bytes] : g_good) Fuzz::WriteFile(TideFolder() / name, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"an archive installed", "an archive refused"});
  for (const auto& [kind, bytes] : TideKit::MakeYear(kYear))
    g_good[kind + std::to_string(kYear % 100) + ".DAT"] = bytes;
  InstallGoodYear();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view input = Fuzz::Bytes(data + 1, size - 1);
  const fs::path archive = Fuzz::Folder() / "import.TDZ";
  Fuzz::WriteFile(archive, data[0] % 2 == 0 ? std::string(input) : MakeZip(input));

  const fs::path dataFolder = TideFolder().parent_path().parent_path();
  const auto before = Listing(dataFolder);
  Fuzz::ClearPrompts();
  // As the tide program imports a chosen archive.
  const bool installed = UnzipDataFiles(
      archive.string(), "Tide Data", "Tides\\", nullptr,
      [](const std::string& folder, const std::vector<std::string>& names) -> DataArchives::StagedProblem {
        const TideFileProblem found = TideFilesProblem(folder, names, kYear, TafYearProblem);
        return {found.name, found.problem};
      });

  const auto after = Listing(dataFolder);
  Fuzz::Reached(installed ? "an archive installed" : "an archive refused");
  if (!installed) {
    if (after != before) std::abort();  // a refused archive changed the data folder
  } else {
    // Nothing is left beside the tide folder, and each good file is as it
    // was or replaced by one the yearly check takes.
    for (const auto& [name, bytes] : after)
      if (!before.count(name) && name.find('/') == std::string::npos && name != "Tides") std::abort();
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : g_good) {
      const auto now = after.find("Tides/" + name);
      if (now == after.end()) std::abort();  // a good file went
      if (now->second != bytes) changed.push_back(name);
    }
    if (!changed.empty()) {
      // The files that came pass the same judgement once in place, and the
      // good year loads as the program's reload reads it.
      if (!TideFilesProblem(TideFolder().string(), changed, kYear, TafYearProblem).problem.empty()) std::abort();
      CNP159 engine;
      engine.LoadYear(kYear);
      if (!engine.m_LoadProblem.empty()) std::abort();
    }
  }
  if (Listing(TideFolder()) != g_good)
    InstallGoodYear();
  return 0;
}
