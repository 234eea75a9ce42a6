// Binds a shared library by file name at the first call of each function,
// as the main program binds the chart engine and the outside libraries.
// A missing library raises VbError 48 at that call, a missing function 453.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace Platform {

class LateLibrary {
 public:
  // `fileName` is looked up beside the running program first, then by the
  // dynamic loader's own search ("liboravel.so").
  explicit LateLibrary(std::string fileName);
  ~LateLibrary();
  LateLibrary(const LateLibrary&) = delete;
  LateLibrary& operator=(const LateLibrary&) = delete;

  // The function `name` with signature F (e.g. int(const char*)); binds on
  // first use and caches the address. Throws VbError 48 / 453.
  template <class F>
  F* Fn(const char* name) {
    return reinterpret_cast<F*>(Symbol(name));
  }
  void* Symbol(const char* name);
  bool Loaded() const { return m_handle != nullptr; }
  const std::string& FileName() const { return m_fileName; }

 private:
  std::string m_fileName;
  void* m_handle = nullptr;
  std::map<std::string, void*> m_symbols;
  std::mutex m_mutex;
};

}  // namespace Platform

// In a wrapper of the export `name` (declared at global scope): `fn`, the
// export bound from `library` at the first call and kept; a failed bind
// throws and is tried again at the next call.
#define LATEBIND_EXPORT(library, name) \
  static auto* const fn = (library).Fn<decltype(::name)>(#name)
