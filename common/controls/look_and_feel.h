// Per-control look-and-feel files: a control registers its properties (name,
// value type, member) and loads a small INI-named text file whose lines
// "name,value" overwrite the registered members. Also the text form of a
// window's position in the settings store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

enum LookAndFeelType {
  LF_BOOL = 0,    // bool: not 0 gives 1
  LF_CHAR = 1,    // int8_t: low 8 bits
  LF_SHORT = 2,   // int16_t: low 16 bits
  LF_INT = 3,     // int32_t
  LF_LONG = 4,    // int32_t (colours, sizes)
  LF_FLOAT = 5,   // float from hex bytes with their sum; unchanged when that fails
  LF_DOUBLE = 6,  // double, the same
  LF_TEXT = 7,    // std::string (Windows-1252 bytes)
};

struct LookAndFeelEntry {
  std::string name;  // as written in the file, compared with case
  LookAndFeelType type = LF_INT;
  void* target = nullptr;  // owned by the control, which outlives the loading
};

class CLookAndFeelFile {
 public:
  CLookAndFeelFile();

  // The "LookAndFeel" folder beside the program (or another sub-folder),
  // created when missing. A folder that cannot be created leaves every Load
  // without a file, so the control keeps its built-in look.
  void UseLookAndFeelFolder();
  void SetFolder(std::string_view subFolder);

  // Index of the first entry of that name, or -1.
  int FindEntry(std::string_view name) const;
  // Appends an entry unless one of the name exists.
  void AddBool(std::string_view name, bool* target);
  void AddInt(std::string_view name, int32_t* target);
  void AddLong(std::string_view name, int32_t* target);
  void AddText(std::string_view name, std::string* target);
  // Any value type; `target` must be of the type's C++ type above.
  void Add(std::string_view name, LookAndFeelType type, void* target);

  // Reads "<folder><title>.INI" (null title: the running program's base name)
  // and sets the registered members; false when the file could not be read.
  bool Load(const char* title);
  // The same on bytes already read (the lines of such a file).
  void LoadText(std::string_view text);

  const std::string& Folder() const { return m_folder; }
  const std::string& Title() const { return m_title; }
  const std::vector<LookAndFeelEntry>& Entries() const { return m_entries; }

 private:
  void Store(const LookAndFeelEntry& entry, const std::string& value) const;

  std::vector<LookAndFeelEntry> m_entries;
  std::string m_folder;  // native, ends with "/"
  std::string m_title;
};

// The leading decimal number of a text after leading blanks (optional sign,
// digits), held to the 32-bit range; 0 when there is none.
int32_t LookAndFeelDecimal(std::string_view text);

// A window's placement as "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d": flags (2: restore
// maximised), show command, minimised x y, maximised x y, then the normal
// rectangle's left, top, right, bottom.
struct WindowPlacement {
  unsigned flags = 0;
  unsigned showCommand = 1;
  int minX = -1, minY = -1, maxX = -1, maxY = -1;
  int left = 0, top = 0, right = 0, bottom = 0;
};
inline constexpr unsigned kPlacementRestoreToMaximized = 2;
inline constexpr unsigned kShowNormal = 1;
inline constexpr unsigned kShowMinimized = 2;
inline constexpr unsigned kShowMaximized = 3;

std::string FormatWindowPlacement(const WindowPlacement& placement);
// nullopt unless the text yields all ten numbers.
std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text);
WindowPlacement GetWindowPlacement(const QWidget& window);
void SetWindowPlacement(QWidget& window, const WindowPlacement& placement);

// The value "Window Position" (by default in section "Settings") of the
// settings store: saved from a window, or applied to one. A value without all
// ten numbers is ignored: false, and the window stays where it is.
bool SaveWindowPosition(const QWidget& window, const char* section = "Settings",
                        const char* name = "Window Position");
bool RestoreWindowPosition(QWidget& window, const char* section = "Settings",
                           const char* name = "Window Position");
