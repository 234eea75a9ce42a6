/*
 * Fills a control's registered members from a text file and turns window positions into text and
 * back. A control first adds its entries, then calls Load, which reads the file and passes its
 * bytes to LoadText; each line's name is matched to an entry, and Store converts the value by the
 * entry's type and writes it through the raw pointer. Window positions take a separate path
 * through the settings store: Save formats what Get returns, and Restore parses the text before
 * Set touches the window.
 */
#include "common/controls/look_and_feel.h"

#include <QWidget>

#include <climits>
#include <cstring>

#include "common/data_folders.h"
#include "common/settings.h"
#include "common/utilities.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/fs.h"

namespace {

std::string ProgramFolderWithSlash() {
  std::string folder = Platform::Folders::ProgramFolder().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Searching goes on behind the inserted text, so a replacement that contains the searched text
// cannot loop. The searched text must not be empty.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Reads "[blanks][sign]digits" at `at`; false when no digit is there.
bool ScanNumber(std::string_view text, size_t& at, long long& value) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  const size_t first = at;
  long long v = 0;
  // Digits past the limit are consumed but no longer added, so v cannot overflow and `at` still
  // ends behind the whole number.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    if (v <= LLONG_MAX / 100) v = v * 10 + (text[at] - '0');
  value = negative ? -v : v;
  return at > first;
}

int32_t Clamp32(long long v) {
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

}  // namespace

int32_t LookAndFeelDecimal(std::string_view text) {
  size_t at = 0;
  long long value = 0;
  return ScanNumber(text, at, value) ? Clamp32(value) : 0;
}

CLookAndFeelFile::CLookAndFeelFile() : m_folder(ProgramFolderWithSlash()) {}

void CLookAndFeelFile::UseLookAndFeelFolder() { SetFolder("LookAndFeel"); }

void CLookAndFeelFile::SetFolder(std::string_view subFolder) {
  m_folder = ProgramFolderWithSlash() + std::string(subFolder) + "/";
  std::error_code ec;
  // The error_code overload does not throw; a failed check counts as a missing folder.
  if (!std::filesystem::is_directory(m_folder, ec)) CreateFolders(m_folder);
}

int CLookAndFeelFile::FindEntry(std::string_view name) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].name == name) return static_cast<int>(i);
  return -1;
}

// The first registration of a name wins. Null targets are dropped here, so Store can write without
// checking; the pointer itself must stay valid for as long as loading may happen.
void CLookAndFeelFile::Add(std::string_view name, LookAndFeelType type, void* target) {
  if (!target || FindEntry(name) >= 0) return;
  m_entries.push_back({std::string(name), type, target});
}
void CLookAndFeelFile::AddBool(std::string_view name, bool* target) { Add(name, LF_BOOL, target); }
void CLookAndFeelFile::AddInt(std::string_view name, int32_t* target) { Add(name, LF_INT, target); }
void CLookAndFeelFile::AddLong(std::string_view name, int32_t* target) { Add(name, LF_LONG, target); }
void CLookAndFeelFile::AddText(std::string_view name, std::string* target) { Add(name, LF_TEXT, target); }

bool CLookAndFeelFile::Load(const char* title) {
  // Set before the file is looked for, so Title() names the attempted file even when Load returns
  // false.
  m_title = title ? std::string(title) : GetProgramName();
  std::string bytes;
  try {
    const auto file = Platform::Fs::Find(m_folder, m_title + ".INI");
    if (!file || !std::filesystem::is_regular_file(*file)) return false;
    bytes = Platform::Fs::ReadAll(*file);
  } catch (const Platform::VbError&) {
    return false;
  } catch (const std::filesystem::filesystem_error&) {
    return false;
  }
  // Names not registered by now are skipped, and Load still returns true when no line matched.
  LoadText(bytes);
  return true;
}

void CLookAndFeelFile::LoadText(std::string_view text) {
  int previous = -1;
  CCsvLine csv;
  for (const std::string& line : Platform::Fs::SplitLines(text)) {
    csv.SetLine(line);
    const std::string name = csv.NextField();
    int match = -1;
    // A file written in registration order matches on the first comparison each time. With entries
    // A, B, C and lines B, C, the search finds B at 1 and C is then met directly at 2. After an
    // unknown name, previous is -1 and the next guess is entry 0.
    const size_t next = static_cast<size_t>(previous + 1);
    if (next < m_entries.size() && m_entries[next].name == name)
      match = static_cast<int>(next);
    else
      match = FindEntry(name);
    previous = match;
    if (match < 0) continue;
    Store(m_entries[static_cast<size_t>(match)], csv.NextField());
  }
}

void CLookAndFeelFile::Store(const LookAndFeelEntry& entry, const std::string& value) const {
  // Relies on the enum order: the types up to LF_LONG are read as decimal numbers, the later ones
  // from the text itself.
  const int32_t number = entry.type <= LF_LONG ? LookAndFeelDecimal(value) : 0;
  switch (entry.type) {
    // Only a number counts: "true" has no digits, reads 0 and gives false.
    case LF_BOOL: *static_cast<bool*>(entry.target) = number != 0; break;
    // Keeps the low bits instead of clamping: 300 is stored as 44, and 200 as -56.
    case LF_CHAR: *static_cast<int8_t*>(entry.target) = static_cast<int8_t>(number & 0xFF); break;
    case LF_SHORT: *static_cast<int16_t*>(entry.target) = static_cast<int16_t>(number & 0xFFFF); break;
    case LF_INT:
    case LF_LONG: *static_cast<int32_t*>(entry.target) = number; break;
    case LF_FLOAT: HexToBinary(value, entry.target, sizeof(float)); break;
    case LF_DOUBLE: HexToBinary(value, entry.target, sizeof(double)); break;
    case LF_TEXT: {
      std::string text = value;
      // These markers stand for characters that would otherwise end the line or the field. The
      // literals are split because a hex escape takes in every hex digit that follows, so "\xABC"
      // would be read as one escape.
      ReplaceAll(text, "\xAB" "CR\xBB", "\r");
      ReplaceAll(text, "\xAB" "LF\xBB", "\n");
      ReplaceAll(text, "\xAB" "COMMA\xBB", ",");
      *static_cast<std::string*>(entry.target) = std::move(text);
      break;
    }
  }
}

std::string FormatWindowPlacement(const WindowPlacement& p) {
  // Large enough for the longest case: two numbers of 10 characters, eight of 11, nine commas and
  // the ending zero make 118.
  char text[160];
  std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCommand, p.minX, p.minY,
                p.maxX, p.maxY, p.left, p.top, p.right, p.bottom);
  return text;
}

std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text) {
  long long v[10];
  size_t at = 0;
  for (int i = 0; i < 10; ++i) {
    if (i > 0) {
      while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
      // Blanks may stand before a comma, but the comma itself is required. Text behind the tenth
      // number is not looked at.
      if (at >= text.size() || text[at] != ',') return std::nullopt;
      ++at;
    }
    if (!ScanNumber(text, at, v[i])) return std::nullopt;
  }
  WindowPlacement p;
  p.flags = static_cast<unsigned>(v[0]);
  p.showCommand = static_cast<unsigned>(v[1]);
  // The order has to match the one FormatWindowPlacement writes; v[0] and v[1] are already used,
  // hence the offset of 2.
  int* fields[] = {&p.minX, &p.minY, &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom};
  for (int i = 0; i < 8; ++i) *fields[i] = Clamp32(v[i + 2]);
  return p;
}

WindowPlacement GetWindowPlacement(const QWidget& window) {
  WindowPlacement p;
  // For a maximised or minimised window the normal rectangle is saved, so that restoring it later
  // gives back the ordinary size.
  const QRect normal = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
  p.left = normal.left();
  p.top = normal.top();
  // QRect::right() would be one less than this sum. Left 100 and width 400 give 500, from which
  // SetWindowPlacement gets 400 again.
  p.right = normal.left() + normal.width();
  p.bottom = normal.top() + normal.height();
  p.showCommand = window.isMaximized() ? kShowMaximized : window.isMinimized() ? kShowMinimized : kShowNormal;
  if (window.isMaximized()) p.flags |= kPlacementRestoreToMaximized;
  return p;
}

void SetWindowPlacement(QWidget& window, const WindowPlacement& p) {
  const int width = p.right - p.left, height = p.bottom - p.top;
  // An empty or reversed rectangle leaves the geometry alone, while the window state below is
  // still applied. Setting the geometry before the state gives the window its normal rectangle
  // first.
  if (width > 0 && height > 0) window.setGeometry(p.left, p.top, width, height);
  Qt::WindowStates state = Qt::WindowNoState;
  if (p.showCommand == kShowMaximized) state = Qt::WindowMaximized;
  // GetWindowPlacement writes only 1, 2 or 3, but a stored text may hold 6 or 7, and these
  // minimise as well.
  if (p.showCommand == kShowMinimized || p.showCommand == 6 || p.showCommand == 7) state = Qt::WindowMinimized;
  window.setWindowState(state);
}

bool SaveWindowPosition(const QWidget& window, const char* section, const char* name) {
  return CSettings::WriteString(section, name, FormatWindowPlacement(GetWindowPlacement(window)).c_str());
}

bool RestoreWindowPosition(QWidget& window, const char* section, const char* name) {
  const auto placement = ParseWindowPlacement(CSettings::GetString(section, name, ""));
  // Leaves before the window is touched, so a text with only nine numbers moves nothing.
  if (!placement) return false;
  SetWindowPlacement(window, *placement);
  return true;
}
