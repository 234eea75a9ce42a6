// The settings store as plain INI files, one per application:
//
//   [Section/Sub]
//   Name=text as written                  a string (UTF-8 in the file)
//   Count=dword:0000002a                  a 32-bit value, 8 hex digits
//   Blob=hex:01,ff,20                     binary bytes
//   Padded="4000    "                     a string with edge blanks, enclosing
//                                         quotes or a typed value's look
//   Odd=str:line one\x0aline two          a string with control characters
//
// Strings are written as they are whenever they can be, because other
// programs (and people) read these files with ordinary INI readers. Keys keep
// their case in the file and are matched ignoring case, as the registry does.
// The registry's unnamed default value is the key "@".
#include "platform/registry.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/folders.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace Platform::Registry {
namespace fs = std::filesystem;

namespace {

constexpr const char* kVbPrefix = "VB and VBA Program Settings";
constexpr const char* kTopSection = "General";
constexpr const char* kDwordTag = "dword:";
constexpr const char* kHexTag = "hex:";
constexpr const char* kStrTag = "str:";

// Both sides are compared as Unicode text, so letters beyond ASCII also match whatever their case.
// The arguments must be UTF-8.
bool SameText(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                      Qt::CaseInsensitive) == 0;
}

// The prefix length is counted in bytes of the UTF-8 text, and a text shorter than the prefix
// fails before anything is cut.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// Strips spaces and tabs at both ends; other control characters stay, so a text made up of blanks
// gives "".
std::string Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Declared noreturn, so callers can use it as a guard and carry on with checked data without a
// return of their own.
[[noreturn]] void BadArgument(const std::string& what) {
  Raise(5, ErrorDescription(5) + ": " + what);
}

// A registry path component used as a file name.
std::string FileComponent(const std::string& component) {
  std::string name = Text::Cp1252ToUtf8(component);
  // A component must stay one file or folder name. A slash would add a level, ".." would climb out
  // of the settings folder, and a NUL would cut the name short in system calls.
  if (name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    BadArgument("registry key \"" + component + "\"");
  return name;
}

// ---- values ----------------------------------------------------------------

enum class Kind { String, Dword, Binary };
// One decoded setting. `bytes` serves String and Binary, `dword` serves Dword, and `kind` tells
// which one counts. Text stays UTF-8 here; the public functions convert it.
struct Value {
  Kind kind = Kind::String;
  std::string bytes;  // String: the text as the file holds it (UTF-8); Binary: raw bytes
  uint32_t dword = 0;
};

using Platform::Text::HexDigit;

// Control characters cannot stand in a line of the file.
bool NeedsEscape(std::string_view utf8) {
  for (char c : utf8) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // for control characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

// The size test keeps a lone quote mark from counting as both the opening and the closing one.
bool Quoted(std::string_view raw, char quote) {
  return raw.size() >= 2 && raw.front() == quote && raw.back() == quote;
}

// Texts that an INI reader would not give back as written: edge blanks (which
// readers trim), a pair of enclosing quotes (which readers drop) and texts
// that look like a typed value. They are written in double quotes, which
// INI readers (this one too) take off again.
bool NeedsQuotes(std::string_view utf8) {
  if (utf8.empty()) return false;
  if (utf8.front() == ' ' || utf8.front() == '\t' || utf8.back() == ' ' || utf8.back() == '\t')
    return true;
  // The tags are matched ignoring case here, although Decode wants them in lower case. A text such
  // as "DWORD:1" is thus quoted too, which does no harm because Decode takes the quotes off.
  return Quoted(utf8, '"') || Quoted(utf8, '\'') || StartsWithNoCase(utf8, kDwordTag) ||
         StartsWithNoCase(utf8, kHexTag) || StartsWithNoCase(utf8, kStrTag);
}

// Encode calls this for texts with control characters. A tab between a and b followed by a final
// space, for example, becomes str:a\x09b\x20. Unescape is the inverse and must change together
// with it.
std::string Escape(std::string_view utf8) {
  std::string out = kStrTag;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto u = static_cast<unsigned char>(utf8[i]);
    // IsEntry trims the value when it is read back, so a blank at either end has to be written as
    // \x20 or \x09. Blanks inside the text stay readable.
    const bool edgeBlank = (u == ' ' || u == '\t') && (i == 0 || i + 1 == utf8.size());
    // Backslashes are doubled so that a literal \x41 in the text is not turned into "A" by
    // Unescape. Texts that never reach this function, such as an ordinary C:\Temp, keep single
    // backslashes.
    if (u == '\\') {
      out += "\\\\";
    } else if (u < 0x20 || u == 0x7f || edgeBlank) {
      // Room for the backslash, the x, two hex digits and the closing NUL.
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += static_cast<char>(u);
    }
  }
  return out;
}

std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      if (s[i + 1] == '\\') {
        out += '\\';
        ++i;
        continue;
      }
      // The length test comes first, so a \x cut off at the end of the text is not read past its
      // end and falls through as plain characters.
      if (s[i + 1] == 'x' && i + 3 < s.size() && HexDigit(s[i + 2]) >= 0 &&
          HexDigit(s[i + 3]) >= 0) {
        out += static_cast<char>(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3]));
        // Skips the x and the two digits; the loop's own ++i then steps past the last of them.
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// Turns a value into the text after the "=". Decode must read each form back to the same kind and
// content. The result has no line breaks and no blanks at its edges.
std::string Encode(const Value& v) {
  char buf[32];
  switch (v.kind) {
    case Kind::Dword:
      std::snprintf(buf, sizeof buf, "%s%08x", kDwordTag, static_cast<unsigned>(v.dword));
      return buf;
    case Kind::Binary: {
      std::string out = kHexTag;
      for (size_t i = 0; i < v.bytes.size(); ++i) {
        // The comma goes before each byte but the first, because Decode refuses a trailing one.
        // The cast through unsigned char keeps a byte such as ff from being sign-extended to
        // ffffffff.
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x",
                      static_cast<unsigned>(static_cast<unsigned char>(v.bytes[i])));
        out += buf;
      }
      return out;
    }
    case Kind::String:
    default: {
      const std::string& utf8 = v.bytes;
      // Escaping is tested before quoting: the str: form already protects edge blanks, quotes and
      // tag-like beginnings, so a text needing both gets no quotes around it.
      if (NeedsEscape(utf8)) return Escape(utf8);
      return NeedsQuotes(utf8) ? '"' + utf8 + '"' : utf8;
    }
  }
}

// Anything that does not parse as a typed value is read as text, so a
// hand-edited file never loses a value.
Value Decode(const std::string& raw) {
  Value v;
  // Quotes are looked at before the tags. That is what keeps "dword:1" in quotes a text, as
  // NeedsQuotes relies on.
  if (Quoted(raw, '"')) {
    v.bytes = raw.substr(1, raw.size() - 2);
    return v;
  }
  if (raw.rfind(kDwordTag, 0) == 0) {
    const std::string digits = raw.substr(std::string_view(kDwordTag).size());
    // Shorter numbers are accepted, so dword:2a gives 42. The limit of eight hex digits keeps the
    // value within 32 bits, and the digit check means stoul cannot throw.
    if (!digits.empty() && digits.size() <= 8 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return HexDigit(c) >= 0; })) {
      v.kind = Kind::Dword;
      v.dword = static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
      return v;
    }
  } else if (raw.rfind(kHexTag, 0) == 0) {
    const std::string_view body = std::string_view(raw).substr(std::string_view(kHexTag).size());
    std::string bytes;
    bool ok = true;
    size_t i = 0;
    // Reads pairs of hex digits with a comma between them. A bare hex: is a valid empty value,
    // while hex:01, fails because nothing follows the comma, and the whole entry is then read as
    // text.
    while (ok && i < body.size()) {
      if (i + 1 < body.size() && HexDigit(body[i]) >= 0 && HexDigit(body[i + 1]) >= 0) {
        bytes += static_cast<char>(HexDigit(body[i]) * 16 + HexDigit(body[i + 1]));
        i += 2;
        if (i < body.size()) ok = body[i++] == ',' && i < body.size();
      } else {
        ok = false;
      }
    }
    if (ok) {
      v.kind = Kind::Binary;
      v.bytes = std::move(bytes);
      return v;
    }
  } else if (raw.rfind(kStrTag, 0) == 0) {
    v.bytes = Unescape(std::string_view(raw).substr(std::string_view(kStrTag).size()));
    return v;
  }
  // Reached by untagged values and by tagged ones that did not parse; the latter keep their tag as
  // part of the text.
  v.bytes = raw;
  return v;
}

// ---- the INI file ----------------------------------------------------------

std::string KeyName(const std::string& key) {
  if (key.empty()) return "@";
  const std::string name = Text::Cp1252ToUtf8(key);
  const char first = name.front();
  const bool bad = name.find_first_of("=:\r\n") != std::string::npos || first == '[' ||
                   first == ';' || first == '#' || Trim(name) != name;
  if (bad) BadArgument("value name \"" + key + "\"");
  return name;
}

// The file is kept as its lines, not as a parsed tree, so comments, order and lines that are
// neither header nor entry survive a change elsewhere. Indexes from Section and Entry hold until
// `lines` is next changed.
struct IniFile {
  fs::path path;
  std::vector<std::string> lines;

  // "[Name]", blanks around it and a comment after it allowed ("[Name] ; mine").
  static bool IsHeader(const std::string& line, std::string* name) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return false;
    const size_t close = t.find(']');
    if (close == std::string::npos) return false;
    const std::string after = Trim(std::string_view(t).substr(close + 1));
    if (!after.empty() && after.front() != ';' && after.front() != '#') return false;
    // The name runs to the first closing bracket, which is why Locate refuses brackets in section
    // names. Blanks inside the brackets count as part of the name.
    if (name) *name = t.substr(1, close - 1);
    return true;
  }
  // Splits a line at the first "=" or ":", so Path=C:\Temp gives the key Path and the value
  // C:\Temp. An indented line is not an entry, and a comment after a value is taken as part of it.
  // Either output may be null.
  static bool IsEntry(const std::string& line, std::string* key, std::string* value) {
    if (line.empty() || line.front() == ' ' || line.front() == '\t') return false;
    const char first = line.front();
    if (first == ';' || first == '#' || first == '[') return false;
    const size_t eq = line.find_first_of("=:");
    if (eq == std::string::npos) return false;
    if (key) *key = Trim(std::string_view(line).substr(0, eq));
    if (value) *value = Trim(std::string_view(line).substr(eq + 1));
    return true;
  }

  // [header, end) of the section, or nullopt.
  std::optional<std::pair<size_t, size_t>> Section(const std::string& name) const {
    // If a section name occurs twice, the first one is used. The end is the index of the next
    // header or the end of the file, so blank lines before the next header belong to this section.
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string header;
      if (IsHeader(lines[i], &header) && SameText(header, name)) {
        size_t end = i + 1;
        while (end < lines.size() && !IsHeader(lines[end], nullptr)) ++end;
        return std::make_pair(i, end);
      }
    }
    return std::nullopt;
  }

  // Gives the index of the first line in the section whose key matches, or nullopt if the section
  // or the key is absent.
  std::optional<size_t> Entry(const std::string& section, const std::string& key) const {
    auto range = Section(section);
    if (!range) return std::nullopt;
    for (size_t i = range->first + 1; i < range->second; ++i) {
      std::string k;
      if (IsEntry(lines[i], &k, nullptr) && SameText(k, key)) return i;
    }
    return std::nullopt;
  }

  // The value comes back raw, still quoted, escaped or tagged; Decode has to be applied to it.
  std::optional<std::string> Get(const std::string& section, const std::string& key) const {
    auto at = Entry(section, key);
    if (!at) return std::nullopt;
    std::string value;
    IsEntry(lines[*at], nullptr, &value);
    return value;
  }

  // Expects a key checked by KeyName and a value made by Encode, since both go into the line
  // unchecked. It tries three cases: replace the line, add to an existing section, or append a new
  // section.
  void Set(const std::string& section, const std::string& key, const std::string& raw) {
    if (auto at = Entry(section, key)) {
      std::string existingKey;
      IsEntry(lines[*at], &existingKey, nullptr);
      // The spelling already in the file wins: setting "width" over "Width = 5" leaves Width= with
      // the new value, and the blanks around the sign go.
      lines[*at] = existingKey + "=" + raw;
      return;
    }
    if (auto range = Section(section)) {
      // Steps back over the blank lines at the section's end, so the new entry joins the others
      // and the gap before the next header remains. It stops just below the header when the
      // section is empty.
      size_t insertAt = range->second;
      while (insertAt > range->first + 1 && Trim(lines[insertAt - 1]).empty()) --insertAt;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), key + "=" + raw);
      return;
    }
    while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
    // One blank line separates the new section from what precedes it; a new file starts directly
    // with the header.
    if (!lines.empty()) lines.emplace_back();
    lines.push_back("[" + section + "]");
    lines.push_back(key + "=" + raw);
  }

  bool Remove(const std::string& section, const std::string& key) {
    auto at = Entry(section, key);
    if (!at) return false;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
    return true;
  }

  // Removes the section and every "section/..." below it.
  bool RemoveTree(const std::string& section) {
    bool removed = false;
    // Goes through the whole file, so repeated sections and subsections are all removed wherever
    // they stand. The index advances only when nothing was erased, because the following lines
    // move down into its place.
    for (size_t i = 0; i < lines.size();) {
      std::string header;
      // The slash test keeps neighbours apart: removing "Win" takes "Win/Main" but leaves
      // "Window", whose fourth character is "d".
      if (IsHeader(lines[i], &header) &&
          (SameText(header, section) ||
           (header.size() > section.size() && header[section.size()] == '/' &&
            StartsWithNoCase(header, section)))) {
        size_t end = i + 1;
        while (end < lines.size() && !IsHeader(lines[end], nullptr)) ++end;
        // Drop the blank lines that separated it too.
        while (i > 0 && Trim(lines[i - 1]).empty()) --i;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i),
                    lines.begin() + static_cast<std::ptrdiff_t>(end));
        removed = true;
      } else {
        ++i;
      }
    }
    while (!lines.empty() && Trim(lines.front()).empty()) lines.erase(lines.begin());
    return removed;
  }

  // Names come in file order and with the file's spelling; a key written twice is listed twice.
  std::vector<std::string> Keys(const std::string& section) const {
    std::vector<std::string> keys;
    auto range = Section(section);
    if (!range) return keys;
    for (size_t i = range->first + 1; i < range->second; ++i) {
      std::string k;
      if (IsEntry(lines[i], &k, nullptr)) keys.push_back(k);
    }
    return keys;
  }

  std::string Text() const {
    std::string out;
    for (const std::string& line : lines) {
      out += line;
      out += '\n';
    }
    return out;
  }
};

// Reports trouble with the file itself as error 75 and names its path, whereas BadArgument is for
// names the caller passed in.
[[noreturn]] void StoreError(const fs::path& path) {
  Raise(75, ErrorDescription(75) + ": settings store " + path.string());
}

// The file's lines; an absent store is empty, an unreadable one is error 75.
IniFile Load(const fs::path& path) {
  IniFile ini;
  ini.path = path;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    if (fs::is_symlink(path, ec)) StoreError(path);  // a dangling link is not "no store"
    return ini;
  }
  std::string text;
  try {
    text = Fs::ReadAll(path);
  } catch (const VbError&) {
    StoreError(path);
  }
  // Takes off a UTF-8 byte order mark. Left in place it would stand before the first "[" and
  // IsHeader would miss that section. Text() does not put it back.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  ini.lines = Fs::SplitLines(text);
  return ini;
}

void Save(const IniFile& ini) {
  const fs::path folder = ini.path.parent_path();
  if (!Folders::Ensure(folder)) StoreError(ini.path);
  std::error_code ec;
  // A store with nothing but blank lines left is deleted instead of written empty, and Load treats
  // the absent file as an empty store. A file that still holds a comment is kept. Removing a file
  // that is already gone is no error.
  if (ini.lines.empty() || std::all_of(ini.lines.begin(), ini.lines.end(),
                                       [](const std::string& l) { return Trim(l).empty(); })) {
    fs::remove(ini.path, ec);
    if (ec) StoreError(ini.path);
    return;
  }
  try {
    Fs::AtomicWrite(ini.path, ini.Text());
  } catch (const VbError&) {
    StoreError(ini.path);
  }
}

// Does a change as one read, change and write. `change` gets the loaded file and the section name
// and returns whether anything changed; false leaves the file untouched.
template <class F>
void Modify(const std::string& registryPath, F&& change) {
  const IniLocation where = Locate(registryPath);
  const fs::path path(where.file);
  // The folder has to exist before it can be locked, which is why it is made here and not left to
  // Save.
  if (!Folders::Ensure(path.parent_path())) StoreError(path);
  Fs::FolderLock lock(path.parent_path());
  // The file must be loaded after the lock is taken. Lines read earlier could be out of date, and
  // saving them would undo another program's change.
  IniFile ini = Load(path);
  if (change(ini, where.section.empty() ? std::string(kTopSection) : where.section)) Save(ini);
}

// Reads without the folder lock and loads the file afresh on each call. nullopt means the file,
// section or key is absent; a bad path or name raises error 5 even if there is no file.
std::optional<Value> ReadValue(const std::string& registryPath, const std::string& key) {
  const IniLocation where = Locate(registryPath);
  const std::string name = KeyName(key);
  IniFile ini = Load(fs::path(where.file));
  auto raw = ini.Get(where.section.empty() ? kTopSection : where.section, name);
  if (!raw) return std::nullopt;
  return Decode(*raw);
}

void WriteValue(const std::string& registryPath, const std::string& key, const Value& value) {
  // The name is checked and the value encoded before Modify starts, so a refused name creates no
  // folder and takes no lock.
  const std::string name = KeyName(key);
  const std::string raw = Encode(value);
  Modify(registryPath, [&](IniFile& ini, const std::string& section) {
    // A value stored as it is already needs no rewrite of the file.
    if (ini.Get(section, name) == raw) return false;
    ini.Set(section, name, raw);
    return true;
  });
}

}  // namespace

// Maps a registry path to a file and a section. HKCU\Software\Acme\Tool\Window\Main, for instance,
// gives Acme/Tool.ini under the settings folder and the section Window/Main. An empty section
// means the application's top level, which callers read and write as "General".
IniLocation Locate(const std::string& registryPath) {
  std::vector<std::string> parts;
  {
    std::string current;
    for (char c : registryPath) {
      if (c == '\\') {
        // Empty parts are dropped, so doubled, leading and trailing backslashes make no
        // difference.
        if (!current.empty()) parts.push_back(current);
        current.clear();
      } else {
        current += c;
      }
    }
    if (!current.empty()) parts.push_back(current);
  }
  auto dropFront = [&](size_t n) { parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(n)); };
  if (!parts.empty() && (SameText(parts[0], "HKEY_CURRENT_USER") || SameText(parts[0], "HKCU")))
    dropFront(1);

  fs::path relative;
  if (!parts.empty() && SameText(parts[0], kVbPrefix)) {
    dropFront(1);
    // The application name is required because it becomes the file name.
    if (parts.empty()) BadArgument("registry path \"" + registryPath + "\"");
    relative = FileComponent(parts[0]) + ".ini";
    dropFront(1);
  } else {
    // "Software\Company\Program\..."; a path without the leading "Software"
    // is taken as relative to it.
    if (!parts.empty() && SameText(parts[0], "Software")) dropFront(1);
    // Company and program together name the file, so a path with fewer than two parts has no store
    // to point to.
    if (parts.size() < 2) BadArgument("registry path \"" + registryPath + "\"");
    relative = fs::path(FileComponent(parts[0])) / (FileComponent(parts[1]) + ".ini");
    dropFront(2);
  }
  std::string section;
  for (const std::string& p : parts) {
    const std::string name = Text::Cp1252ToUtf8(p);
    // Line breaks or brackets would break the header line that Set writes, so that IsHeader could
    // not give the same name back.
    if (name.find_first_of("\r\n[]") != std::string::npos)
      BadArgument("registry key \"" + p + "\"");
    if (!section.empty()) section += '/';
    section += name;
  }
  // Match an existing file whatever its case, as the registry ignores case.
  const fs::path file = Fs::Resolve(Folders::Config(), relative.string());
  return IniLocation{file.string(), section};
}

// Stored text -> the program's Windows-1252 text. A hand-edited value that is
// not UTF-8 is taken as Windows-1252, as the file layer takes such names.
std::optional<std::string> ReadString(const std::string& registryPath, const std::string& key) {
  auto v = ReadValue(registryPath, key);
  if (!v) return std::nullopt;
  // A number is given in decimal: dword:0000002a reads as "42". Binary values are returned below
  // as their raw bytes.
  if (v->kind == Kind::Dword) return std::to_string(v->dword);
  if (v->kind == Kind::String) return Text::ToCp1252(Text::FromUtf8OrCp1252(v->bytes));
  return v->bytes;
}

// Paths are native: the stored text is the path's own bytes.
std::optional<std::string> ReadPath(const std::string& registryPath, const std::string& key) {
  auto v = ReadValue(registryPath, key);
  if (!v) return std::nullopt;
  if (v->kind == Kind::Dword) return std::to_string(v->dword);
  // Unlike ReadString, this does not narrow the text to Windows-1252, so characters outside that
  // code page survive in file names.
  if (v->kind == Kind::String) return Text::FromUtf8OrCp1252(v->bytes).toStdString();
  return v->bytes;
}

std::optional<uint32_t> ReadDword(const std::string& registryPath, const std::string& key) {
  auto v = ReadValue(registryPath, key);
  if (!v) return std::nullopt;
  if (v->kind == Kind::Dword) return v->dword;
  if (v->kind == Kind::String) {
    // A number stored as text, as older versions of a program may have done.
    const std::string t = Trim(v->bytes);
    // Ten digits are enough for 4294967295, the largest 32-bit value, and keep stoull from
    // overflowing. Signs and hex digits are refused. The check below then turns away 4294967296
    // and above.
    if (t.empty() || t.size() > 10 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    const unsigned long long n = std::stoull(t);
    if (n > 0xffffffffULL) return std::nullopt;
    return static_cast<uint32_t>(n);
  }
  if (v->bytes.size() == 4) {
    uint32_t n = 0;
    // Four raw bytes are read with the lowest first, so 01 02 00 00 gives 513. ReadBinary writes a
    // Dword out in the same order. Other lengths give nullopt.
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(v->bytes[static_cast<size_t>(i)]);
    return n;
  }
  return std::nullopt;
}

std::optional<std::string> ReadBinary(const std::string& registryPath, const std::string& key) {
  auto v = ReadValue(registryPath, key);
  if (!v) return std::nullopt;
  if (v->kind == Kind::Dword) {
    std::string bytes(4, '\0');
    // Lowest byte first, whatever the machine's own order: 42 becomes 2a 00 00 00.
    for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((v->dword >> (8 * i)) & 0xff);
    return bytes;
  }
  if (v->kind == Kind::String) return Text::ToCp1252(Text::FromUtf8OrCp1252(v->bytes));
  return v->bytes;
}

// Reports how the value is stored, not what it could be read as: a text "42" is String here
// although ReadDword accepts it.
std::optional<ValueKind> KindOf(const std::string& registryPath, const std::string& key) {
  auto v = ReadValue(registryPath, key);
  if (!v) return std::nullopt;
  switch (v->kind) {
    case Kind::Dword: return ValueKind::Dword;
    case Kind::Binary: return ValueKind::Binary;
    case Kind::String: default: return ValueKind::String;
  }
}

void WriteString(const std::string& registryPath, const std::string& key, const std::string& value) {
  WriteValue(registryPath, key, Value{Kind::String, Text::Cp1252ToUtf8(value), 0});
}

void WritePath(const std::string& registryPath, const std::string& key, const std::string& path) {
  // The path's bytes are stored without the Windows-1252 conversion that WriteString does;
  // ReadPath is the matching reader.
  WriteValue(registryPath, key, Value{Kind::String, path, 0});
}

void WriteDword(const std::string& registryPath, const std::string& key, uint32_t value) {
  WriteValue(registryPath, key, Value{Kind::Dword, {}, value});
}

void WriteBinary(const std::string& registryPath, const std::string& key, const std::string& bytes) {
  WriteValue(registryPath, key, Value{Kind::Binary, bytes, 0});
}

void DeleteValue(const std::string& registryPath, const std::string& key) {
  const std::string name = KeyName(key);
  const IniLocation where = Locate(registryPath);
  std::error_code ec;
  // Without this check Modify would create the folder and lock it just to find nothing to delete.
  // The name and path are checked before it, so bad ones raise an error even when there is no
  // file.
  if (!fs::exists(fs::path(where.file), ec)) return;
  Modify(registryPath, [&](IniFile& ini, const std::string& section) { return ini.Remove(section, name); });
}

void DeleteKey(const std::string& registryPath) {
  const IniLocation where = Locate(registryPath);
  std::error_code ec;
  if (!fs::exists(fs::path(where.file), ec)) return;
  Modify(registryPath, [&](IniFile& ini, const std::string& section) {
    // Tests the located section, not the lambda's argument, because Modify has already replaced an
    // empty one with "General". Clearing the lines makes Save delete the file.
    if (where.section.empty()) {
      ini.lines.clear();  // the whole application
      return true;
    }
    return ini.RemoveTree(section);
  });
}

// Lists the values directly in this section, not those of its subsections. "@" is handed back as
// "", the form KeyName accepts for the default value. A missing file or section gives an empty
// list.
std::vector<std::string> ValueNames(const std::string& registryPath) {
  const IniLocation where = Locate(registryPath);
  IniFile ini = Load(fs::path(where.file));
  std::vector<std::string> names;
  for (const std::string& k : ini.Keys(where.section.empty() ? kTopSection : where.section))
    names.push_back(k == "@" ? std::string() : Text::Utf8ToCp1252(k));
  return names;
}

namespace {
// An empty section leaves a trailing backslash that Locate drops, so the path then means the
// application's top level.
std::string VbPath(const std::string& app, const std::string& section) {
  return std::string(kVbPrefix) + "\\" + app + "\\" + section;
}
}  // namespace

// The default is for an absent value; one stored as empty text comes back as "".
std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
  return ReadString(VbPath(app, section), key).value_or(defaultValue);
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value) {
  WriteString(VbPath(app, section), key, value);
}

void DeleteSetting(const std::string& app, const std::string& section, const std::string& key) {
  // An empty key means the whole section with its subsections, not the default value "@". With an
  // empty section as well, DeleteKey removes all the application's settings.
  if (key.empty())
    DeleteKey(VbPath(app, section));
  else
    DeleteValue(VbPath(app, section), key);
}

}  // namespace Platform::Registry
