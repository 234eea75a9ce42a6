// A second program on the settings store, for tests that need one process to
// write what another reads:
//   registry_peer write <path> <key> string|dword|binary <value>   (binary as hex)
//   registry_peer read  <path> <key> string|dword|binary           prints the value
// Exits 1 when the value is missing, 2 on a store error, 3 on bad usage.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/errors.h"
#include "platform/registry.h"

namespace {
std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}
std::string ToHex(const std::string& bytes) {
  std::string out;
  char buf[3];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    out += buf;
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  namespace R = Platform::Registry;
  if (argc < 5) return 3;
  const std::string op = argv[1], path = argv[2], key = argv[3], type = argv[4];
  try {
    if (op == "write" && argc == 6) {
      const std::string value = argv[5];
      if (type == "string") R::WriteString(path, key, value);
      else if (type == "dword") R::WriteDword(path, key, static_cast<uint32_t>(std::stoul(value)));
      else if (type == "binary") R::WriteBinary(path, key, FromHex(value));
      else return 3;
      return 0;
    }
    if (op == "read" && argc == 5) {
      if (type == "string") {
        auto v = R::ReadString(path, key);
        if (!v) return 1;
        std::fwrite(v->data(), 1, v->size(), stdout);
      } else if (type == "dword") {
        auto v = R::ReadDword(path, key);
        if (!v) return 1;
        std::printf("%u", static_cast<unsigned>(*v));
      } else if (type == "binary") {
        auto v = R::ReadBinary(path, key);
        if (!v) return 1;
        std::fputs(ToHex(*v).c_str(), stdout);
      } else {
        return 3;
      }
      return 0;
    }
  } catch (const Platform::VbError& e) {
    std::fprintf(stderr, "%d %s\n", e.number, e.description.c_str());
    return 2;
  }
  return 3;
}
