// The update merge and the check value test on fuzzed index and raster
// files. Input: chart index, chart raster, update index and update raster,
// separated by "#--#"; then the 8 check value bytes are the last 8 bytes of
// the update raster part (so a seed can carry matching ones).
#include <filesystem>
#include <string>
#include <vector>

#include "oravel/update/update_chart.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a chart checked", "an update merged"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = Fuzz::Fields(Fuzz::Bytes(data, size), "#--#", 4);
  uint8_t checks[8] = {};
  if (parts[3].size() >= 8)
    for (int i = 0; i < 8; ++i) checks[i] = static_cast<uint8_t>(parts[3][parts[3].size() - 8 + i]);

  static const std::filesystem::path folder = Fuzz::Folder() / "update";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  Fuzz::WriteFile(folder / "C.CHI", parts[0]);
  Fuzz::WriteFile(folder / "C.CHR", parts[1]);
  Fuzz::WriteFile(folder / "U.UPI", parts[2]);
  Fuzz::WriteFile(folder / "U.UPR", parts[3]);
  if (Oravel::CheckChartCrc(folder / "C.CHI")) Fuzz::Reached("a chart checked");
  std::string error;
  if (Oravel::MergeChartUpdate(folder / "C.CHI", folder / "U.UPI", checks, checks + 4, &error))
    Fuzz::Reached("an update merged");
  return 0;
}
