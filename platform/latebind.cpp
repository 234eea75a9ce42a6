/*
 * Opens a shared library when a function is first asked for and remembers the addresses found.
 * Symbol does the work under one lock: it tries the cache, then opens the library if there is no
 * handle yet, then looks the name up. Failures are not remembered, so the next call tries again.
 */
#include "platform/latebind.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "platform/errors.h"

namespace Platform {

namespace {

// The folder of the running program.
std::string ProgramDir() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath().toStdString();
  char buf[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Copies the loader's message at once, since reading it also clears it and later loader calls may
// overwrite it.
std::string LastDlError() {
  const char* e = dlerror();
  return e ? std::string(e) : std::string();
}

}  // namespace

LateLibrary::LateLibrary(std::string fileName) : m_fileName(std::move(fileName)) {}

LateLibrary::~LateLibrary() {
  // This may unload the library, so addresses obtained from Symbol must not be called afterwards.
  if (m_handle) dlclose(m_handle);
}

void* LateLibrary::Symbol(const char* name) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_symbols.find(name);
  if (it != m_symbols.end()) return it->second;

  if (!m_handle) {
    std::string error;
    bool besideExists = false;
    if (m_fileName.find('/') == std::string::npos) {
      const std::string dir = ProgramDir();
      if (!dir.empty()) {
        const std::string beside = dir + "/" + m_fileName;
        besideExists = QFileInfo::exists(QString::fromStdString(beside));
        if (besideExists) {
          m_handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
          // This message is kept even if the search below fails too, because it tells why the copy
          // beside the program did not load.
          if (!m_handle) error = LastDlError();
        }
      }
    }
    if (!m_handle) {
      m_handle = dlopen(m_fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!m_handle && error.empty()) error = LastDlError();
    }
    if (!m_handle) {
      // "File not found" only when the library itself is missing; a library
      // that is there but cannot be loaded (not a library, a missing
      // dependency, an unresolved symbol) is named by the loader's error.
      const bool missing =
          !besideExists && (error.empty() || (error.rfind(m_fileName + ": ", 0) == 0 &&
                                              error.find("No such file or directory") != std::string::npos));
      if (missing) Raise(48, "File not found: " + m_fileName);
      Raise(48, ErrorDescription(48) + ": " + m_fileName + " (" + error + ")");
    }
  }

  // Clears any older message, so that the error text below can only come from this lookup.
  dlerror();
  void* address = dlsym(m_handle, name);
  if (!address) {
    const std::string error = LastDlError();
    Raise(453, "Can't find DLL entry point " + std::string(name) + " in " + m_fileName +
                   (error.empty() ? "" : " (" + error + ")"));
  }
  m_symbols.emplace(name, address);
  return address;
}

}  // namespace Platform
