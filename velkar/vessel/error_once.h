// An error tail for procedures that run again and again (the vessel's
// drawing and printing): an error is shown to the user once per kind (its
// number) and then only logged, until a run of the procedure ends without an
// error, after which the next one is shown again.
#pragma once

#include <exception>
#include <new>
#include <set>
#include <string>
#include <utility>

#include "platform/errors.h"

namespace Vessel {

class ErrorOnce {
 public:
  explicit ErrorOnce(std::string procedure) : m_procedure(std::move(procedure)) {}

  // Runs `body`; true when it ended without an error.
  template <class F>
  bool Run(F&& body) {
    try {
      std::forward<F>(body)();
      m_shown.clear();
      return true;
    } catch (const Platform::VbError& e) {
      Report(e);
    } catch (const std::bad_alloc&) {
      Report(Platform::VbError(7, Platform::ErrorDescription(7)));
    } catch (const std::exception& e) {
      Report(Platform::VbError(5, e.what()));
    }
    return false;
  }
  // Shows the error (the common error report) the first time its number
  // comes in the present run of errors, else logs it.
  void Report(const Platform::VbError& error);
  void Clear() { m_shown.clear(); }

 private:
  std::string m_procedure;
  std::set<int> m_shown;
};

}  // namespace Vessel
