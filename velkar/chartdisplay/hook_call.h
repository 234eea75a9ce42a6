// Calling through a hook table: an empty hook does nothing or answers the
// fallback. Each table is a Hooks struct reached through H(), emptied by
// Reset().
#pragma once

#include <utility>

namespace HookCall {

// Calls a hook when it is set.
template <class F, class... A>
void Call(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

// The hook's answer, or the fallback when it is not set.
template <class R, class F>
R Ask(const F& hook, R fallback) {
  return hook ? hook() : fallback;
}

}  // namespace HookCall

// The table's H() and Reset(), inside its namespace.
#define HOOK_SERVICE_TABLE   \
  Hooks& H() {               \
    static Hooks hooks;      \
    return hooks;            \
  }                          \
  void Reset() { H() = Hooks{}; }
