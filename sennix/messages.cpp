/*
 * Holds one callback and its context for the process; each SetMessageCallback replaces both, and a
 * null callback brings back the stderr line.
 */
#include "sennix/messages.h"

#include <cstdio>

namespace Sennix {
namespace {
SennixMessageCallback g_callback = nullptr;
void* g_context = nullptr;
}  // namespace

void ShowMessage(const char* text) {
  if (g_callback) {
    g_callback(text, g_context);
  } else {
    std::fprintf(stderr, "Sennix: %s\n", text);
  }
}

void SetMessageCallback(SennixMessageCallback callback, void* context) {
  g_callback = callback;
  g_context = context;
}

}  // namespace Sennix
