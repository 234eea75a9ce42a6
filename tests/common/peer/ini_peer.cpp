// Writes `count` values "<prefix><i>=<i>" into one section of an INI file,
// so that a test can write the same file from two processes at once.
// Usage: ini_peer <folder> <name> <extension> <section> <prefix> <count>
#include <cstdlib>
#include <string>

#include "common/settings.h"

int main(int argc, char** argv) {
  if (argc != 7) return 2;
  CIniFile ini;
  ini.SetLocation(argv[1], argv[2], argv[3]);
  const int count = std::atoi(argv[6]);
  for (int i = 0; i < count; ++i) {
    const std::string name = std::string(argv[5]) + std::to_string(i);
    if (!ini.WriteInt(argv[4], name.c_str(), i)) return 1;
  }
  return 0;
}
