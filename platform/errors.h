// Run-time errors of the main program and the error tail that reports them.
#pragma once

#include <exception>
#include <functional>
#include <new>
#include <string>
#include <utility>

namespace Platform {

// A run-time error as the forms runtime numbers them (6 overflow, 53 file not
// found, 68 device unavailable, 71 disk not ready, 75 path/file access error,
// 76 path not found, 48 error loading library, 453 entry point not found, ...).
struct VbError : std::exception {
  int number = 0;
  std::string description;
  VbError() = default;
  VbError(int n, std::string d) : number(n), description(std::move(d)) {}
  const char* what() const noexcept override { return description.c_str(); }
};

// Standard description for a run-time error number ("Overflow", "File not found", ...).
std::string ErrorDescription(int number);
// Throws VbError with the standard description of `number`.
[[noreturn]] void Raise(int number);
[[noreturn]] void Raise(int number, std::string description);

// Receives errors caught at a procedure boundary: the procedure's own name and
// the error. The main program plugs its common error report in here; until then
// (and in libraries) the error goes to the log.
using ErrorReporter = std::function<void(const std::string& procedure, const VbError& error)>;
void SetErrorReporter(ErrorReporter reporter);
void ReportToTail(const std::string& procedure, const VbError& error);

// Runs `body`; an error it raises goes to `onError` as a VbError: a VbError
// as it is, any std::exception as error 5 with its text, running out of
// memory as error 7. Returns true when the body finished without an error.
template <class F, class E>
bool CatchVbError(F&& body, E&& onError) {
  try {
    std::forward<F>(body)();
    return true;
  } catch (const VbError& e) {
    onError(e);
  } catch (const std::bad_alloc&) {
    onError(VbError(7, ErrorDescription(7)));
  } catch (const std::exception& e) {
    onError(VbError(5, e.what()));
  }
  return false;
}

// The error tail of a procedure: runs `body`; an error (as CatchVbError takes
// it) is handed with `procedure` to the reporter. Returns true when the body
// finished without an error.
template <class F>
bool ErrorTail(const char* procedure, F&& body) {
  return CatchVbError(std::forward<F>(body), [procedure](const VbError& e) { ReportToTail(procedure, e); });
}

// Runs its action on every exit of the scope (busy flags, cursors).
class ScopeGuard {
 public:
  explicit ScopeGuard(std::function<void()> action) : m_action(std::move(action)) {}
  ~ScopeGuard() {
    if (m_action) m_action();
  }
  void Dismiss() { m_action = nullptr; }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

 private:
  std::function<void()> m_action;
};

// Sets a busy flag for the lifetime of the scope and clears it on every exit.
class BusyFlag {
 public:
  explicit BusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
  ~BusyFlag() { m_flag = false; }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

 private:
  bool& m_flag;
};

}  // namespace Platform
