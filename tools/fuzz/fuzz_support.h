// Shared pieces of the fuzzing programs: the Qt application, a silent
// prompter, a private temporary folder and writing an input to a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Fuzz {

// Makes the application object (the default a QGuiApplication; programs
// that need widgets pass one that makes a QApplication).
using AppMaker = void (*)(int& argc, char** argv);

// Makes the offscreen Qt application, installs a prompter that answers
// every question with its default, and points the XDG folders and the
// program folder into a temporary folder. Called once, from
// LLVMFuzzerInitialize.
void Init(int* argc, char*** argv, AppMaker makeApp = nullptr);

// The private temporary folder made by Init.
const std::filesystem::path& Folder();

// Writes `bytes` to `file` (replacing it).
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// Forgets what the silent prompter recorded (call once per input).
void ClearPrompts();

// What the program's inputs are meant to reach (its reader's main steps, by
// name): the seed replay fails when no input of a run reached one of them.
void Expect(std::initializer_list<const char*> steps);
// Marks a step named to Expect as reached.
void Reached(const char* step);
// The steps named to Expect that no input has reached yet.
std::vector<std::string> Unreached();

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut at `separator` into exactly `count` fields: the last one holds
// the rest of the input, separators and all; fields the input lacks are empty.
std::vector<std::string_view> Fields(std::string_view input, std::string_view separator, size_t count);

}  // namespace Fuzz
