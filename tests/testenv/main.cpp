// One main for every test program: the programs' own application object
// (offscreen, set by CTest) so widget, painter and printer tests can run and
// events are dispatched as in the programs, then GoogleTest.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "platform/application.h"

#if defined(SUITE_SANITIZE)
// Under the sanitizers (-DSUITE_SANITIZE=ON) the test programs carry the run
// options they need, so that test discovery at build time and a test run by
// hand behave as the README's ctest line; ASAN_OPTIONS/UBSAN_OPTIONS still win.
// Qt and fontconfig keep caches until exit that the leak checker reports, and
// a raster too large for memory must fail its allocation as it does without
// the sanitizer.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:allocator_may_return_null=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
#endif

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a runtime folder Qt makes /tmp/runtime-<user> and leaves it; the
  // program gets a private one that goes with it (each test sets its own).
  std::unique_ptr<QTemporaryDir> runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtime = std::make_unique<QTemporaryDir>();
    if (runtime->isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
  }
  Platform::Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
