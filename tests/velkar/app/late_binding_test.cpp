// Every library the code binds at run time is built with the program: a
// newcomer who builds only `velkar` gets a program whose ports and chart
// engine find their libraries beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The target names behind every late binding in the suite's sources:
// `LateLibrary name("libX.so")` binds target X.
std::set<std::string> LateBoundTargets() {
  const std::regex binding(R"re(LateLibrary\s+\w+\s*[({]\s*"lib([A-Za-z0-9_]+)\.so")re");
  std::set<std::string> targets;
  const fs::path root(PROJECT_SOURCE_DIR);
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "tests" || name == "build" || name.starts_with("."))) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || (it->path().extension() != ".cpp" && it->path().extension() != ".h")) continue;
    const std::string text = ReadAll(it->path());
    for (std::sregex_iterator m(text.begin(), text.end(), binding), end; m != end; ++m)
      targets.insert((*m)[1].str());
  }
  return targets;
}

TEST(LateBinding, EveryLibraryTheCodeBindsIsADependencyOfTheProgram) {
  const std::string listed = ReadAll(fs::path(TEST_BINARY_DIR) / "velkar_dependencies.txt");
  std::set<std::string> dependencies;
  std::istringstream lines(listed);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) dependencies.insert(line);

  const std::set<std::string> bound = LateBoundTargets();
  // The scan must see the bindings it is there to check.
  ASSERT_TRUE(bound.contains("oravel") && bound.contains("communications"));
  for (const std::string& target : bound)
    EXPECT_TRUE(dependencies.contains(target)) << "lib" << target << ".so is bound at run time but building velkar does not build it";
}

}  // namespace
