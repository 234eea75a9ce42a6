// Runs a fuzzing program's entry point on files, without libFuzzer: the
// empty input first, then every file named or found under a named folder (in
// name order), each whole and cut to its first half. A name that is neither
// a file nor a folder, or a folder without a file, fails the run before any
// input is replayed, and so does a run in which no input reached what the
// program declared with Fuzz::Expect. Used by the normal build's tests, so
// that every fuzzing program keeps compiling and its reader keeps ending on
// its seeds.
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
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path arg(argv[i]);
    std::error_code ec;
    if (std::filesystem::is_directory(arg, ec)) {
      size_t found = 0;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(arg, ec))
        if (entry.is_regular_file()) {
          files.push_back(entry.path());
          ++found;
        }
      if (ec || found == 0) {
        std::fprintf(stderr, "%s: the folder %s holds no seed file\n", argv[0], arg.c_str());
        return 2;
      }
    } else if (std::filesystem::is_regular_file(arg, ec)) {
      files.push_back(arg);
    } else {
      std::fprintf(stderr, "%s: no such seed file or folder: %s\n", argv[0], arg.c_str());
      return 2;
    }
  }
  std::sort(files.begin(), files.end());
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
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
  // Seeds that never reach the code the program is for check nothing.
  const std::vector<std::string> missed = files.empty() ? std::vector<std::string>() : Fuzz::Unreached();
  for (const auto& what : missed) std::fprintf(stderr, "%s: no input reached %s\n", argv[0], what.c_str());
  return missed.empty() ? 0 : 1;
}
