#include "tools/fuzz/fuzz_support.h"

#include <QGuiApplication>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/prompter.h"

namespace Fuzz {

namespace {
std::filesystem::path g_folder;
std::shared_ptr<Platform::ScriptedPrompter> g_prompter;
std::vector<std::pair<std::string, bool>> g_steps;
}  // namespace

void Init(int* argc, char*** argv, AppMaker makeApp) {
  // Under TMPDIR when set (a memory file system spares the many saves'
  // waits for the disk).
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/suite-fuzz-XXXXXX";
  const char* made = ::mkdtemp(pattern.data());
  g_folder = made ? made : "/tmp";
  // A run ended by its time limit or its run count leaves through exit(): the
  // folder goes with it (a run stopped by a finding keeps it for a look).
  if (made)
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(g_folder, ec);
    });
  for (const char* sub : {"config", "data", "docs", "runtime", "program", "program/dat"})
    std::filesystem::create_directories(g_folder / sub);
  // Qt takes a runtime folder only when its owner alone may use it.
  std::filesystem::permissions(g_folder / "runtime", std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("XDG_CONFIG_HOME", (g_folder / "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (g_folder / "data").c_str(), 1);
  ::setenv("XDG_DOCUMENTS_DIR", (g_folder / "docs").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (g_folder / "runtime").c_str(), 1);
  ::setenv("SUITE_PROGRAM_DIR", (g_folder / "program").c_str(), 1);
  static int qtArgc = 1;
  static char name[] = "fuzz";
  static char* qtArgv[] = {name, nullptr};
  (void)argc;
  (void)argv;
  // The application lives as long as the process.
  if (makeApp)
    makeApp(qtArgc, qtArgv);
  else
    new QGuiApplication(qtArgc, qtArgv);
  g_prompter = std::make_shared<Platform::ScriptedPrompter>();
  Platform::SetPrompter(g_prompter);
}

const std::filesystem::path& Folder() { return g_folder; }

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string_view> Fields(std::string_view input, std::string_view separator, size_t count) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (fields.size() + 1 < count) {
    const size_t at = input.find(separator, start);
    if (at == std::string_view::npos) break;
    fields.push_back(input.substr(start, at - start));
    start = at + separator.size();
  }
  fields.push_back(input.substr(start));
  fields.resize(count);
  return fields;
}

void Expect(std::initializer_list<const char*> steps) {
  for (const char* step : steps) g_steps.emplace_back(step, false);
}

void Reached(const char* step) {
  for (auto& [name, reached] : g_steps)
    if (!reached && name == step) reached = true;
}

std::vector<std::string> Unreached() {
  std::vector<std::string> missed;
  for (const auto& [name, reached] : g_steps)
    if (!reached) missed.push_back(name);
  return missed;
}

void ClearPrompts() {
  if (g_prompter) g_prompter->Clear();
}

}  // namespace Fuzz

// Qt's font lookup keeps blocks inside fontconfig that the leak checker
// cannot see as reachable: fontconfig's, not the programs'.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
