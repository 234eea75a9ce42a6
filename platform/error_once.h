// An error tail for procedures that run again and again (each step of the
// main timer's tick, the vessel's drawing and printing): an error is shown to
// the user once per kind (its number) and then only logged, until a run of
// the procedure ends without an error, after which the next one is shown
// again.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "platform/errors.h"

namespace Platform {

class ErrorOnce {
 public:
  // How an error is shown; by default the common error report under the
  // procedure's name.
  using Show = std::function<void(const VbError& error)>;

  explicit ErrorOnce(std::string procedure, Show show = nullptr)
      : m_procedure(std::move(procedure)), m_show(std::move(show)) {}

  // Runs `body`; true when it ended without an error.
  template <class F>
  bool Run(F&& body) {
    if (!CatchVbError(std::forward<F>(body), [this](const VbError& e) { Report(e); }))
      return false;
    m_shown.clear();
    return true;
  }
  // Shows the error the first time its number comes in the present run of
  // errors, else logs it.
  void Report(const VbError& error);
  void Clear() { m_shown.clear(); }

 private:
  std::string m_procedure;
  Show m_show;
  std::set<int> m_shown;
};

}  // namespace Platform
