// Runs a fuzzing program's entry point on files, without libFuzzer: the
// empty input first, then every file named or found under a named folder (in
// name order), each whole and cut to its first half. A folder that does not
// exist is passed over. Used by the normal build's tests, so that every
// fuzzing program keeps compiling and its reader keeps ending on its seeds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tools/fuzz/fuzz_support.h"

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Run(const std::string& bytes, size_t size) {
  // libFuzzer hands over a buffer of exactly the input's size.
  std::vector<uint8_t> copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
  LLVMFuzzerTestOneInput(copy.empty() ? reinterpret_cast<const uint8_t*>("") : copy.data(), size);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--help") {
    std::printf("usage: %s [FILE|FOLDER]...\n", argv[0]);
    return 0;
  }
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path arg(argv[i]);
    std::error_code ec;
    if (std::filesystem::is_directory(arg, ec)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(arg, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else if (std::filesystem::is_regular_file(arg, ec)) {
      files.push_back(arg);
    }
  }
  std::sort(files.begin(), files.end());
  Run(std::string(), 0);
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
    std::fflush(stdout);
    Run(bytes, bytes.size());
    Run(bytes, bytes.size() / 2);
  }
  std::printf("%zu inputs replayed\n", files.size());
  std::error_code ec;
  if (!Fuzz::Folder().empty() && Fuzz::Folder() != "/tmp") std::filesystem::remove_all(Fuzz::Folder(), ec);
  return 0;
}
