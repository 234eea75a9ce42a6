// Loaded into a started program by LD_PRELOAD: ends the process as a kill
// does (no handler, no destructor, status 75) just before or just after the
// rename that puts a file of the given name in place. KILL_AT_RENAME holds
// "before:NAME" or "after:NAME"; without it every rename is passed through.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

using RenameFn = int (*)(const char*, const char*);

// True when `to` names the file KILL_AT_RENAME speaks of at `when`.
bool Matches(const char* to, const char* when) {
  const char* point = std::getenv("KILL_AT_RENAME");
  if (!point) return false;
  const char* colon = std::strchr(point, ':');
  if (!colon || std::strncmp(point, when, static_cast<size_t>(colon - point)) != 0 ||
      std::strlen(when) != static_cast<size_t>(colon - point))
    return false;
  const char* slash = std::strrchr(to, '/');
  return std::strcmp(slash ? slash + 1 : to, colon + 1) == 0;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  static const auto real = reinterpret_cast<RenameFn>(dlsym(RTLD_NEXT, "rename"));
  if (Matches(to, "before")) ::_exit(75);
  const int result = real(from, to);
  if (result == 0 && Matches(to, "after")) ::_exit(75);
  return result;
}
