// The fixture every test uses: a temporary home with its own XDG folders, a
// scripted prompter and a manual clock, all put back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/prompter.h"

namespace TestSupport {

class TestEnv : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The temporary home and the folders inside it.
  std::filesystem::path Home() const;
  std::filesystem::path ConfigHome() const;   // $XDG_CONFIG_HOME
  std::filesystem::path DataHome() const;     // $XDG_DATA_HOME
  std::filesystem::path CommonData() const;   // $SUITE_COMMON_DATA
  std::filesystem::path ProgramDir() const;   // $SUITE_PROGRAM_DIR
  // A fresh empty folder under the home.
  std::filesystem::path MakeDir(const std::string& name) const;
  // Writes bytes to a file under the home (folders made as needed) and returns its path.
  std::filesystem::path WriteFile(const std::string& relative, const std::string& bytes) const;

  // Runs `body` as an unprivileged user, so that permission checks hold for
  // root too (CI runs as root): as root in a child process under the user
  // "nobody" (the temporary home is opened to it for the run), otherwise
  // in place. Returns what `body` returns ("" for success by convention), or
  // why the child could not run it.
  std::string RunUnprivileged(const std::function<std::string()>& body) const;

  Platform::ScriptedPrompter& Prompter() { return *m_prompter; }
  Platform::ManualClock& Clock() { return *m_clock; }

 private:
  std::unique_ptr<QTemporaryDir> m_home;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnv;
  std::shared_ptr<Platform::ScriptedPrompter> m_prompter;
  std::shared_ptr<Platform::ManualClock> m_clock;
};

// The shared reference data folder (../shared/data), or "" when absent;
// tests call GTEST_SKIP() when it is empty.
std::filesystem::path SharedData();

// The python3 that imports `module` (the system's own first, then the one
// on the PATH), or "" when there is none; tests skip when it is empty.
std::string PythonWith(const char* module);

// What a script run left: whether it ended in time, its exit code and its
// output (standard output and error together).
struct ScriptResult {
  bool finished = false;
  int exitCode = -1;
  std::string output;
};

// Runs the project's scripts/run (`script`) with `args` over the build at
// `buildDir`, its build step skipped, as the started-program tests do.
ScriptResult RunProjectScript(const std::string& script, const std::string& buildDir,
                              const std::vector<std::string>& args, int timeoutMs);

}  // namespace TestSupport

// Skips the test when the shared reference data are not present.
#define REQUIRE_SHARED_DATA()                                              \
  do {                                                                     \
    if (::TestSupport::SharedData().empty()) GTEST_SKIP() << "no shared data"; \
  } while (0)
