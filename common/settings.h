// The settings store of the C++ deliverables: typed values by section and
// name, kept in the per-user settings store (Platform::Registry, under
// "Software\<company>\<program>\<section>") or, for a program that is file
// based, in an INI file named after the program in the program's folder.
//
// Section, name and text arguments are C strings because a null section
// (the program's own key) and a null text (delete the value) mean something
// different from the empty text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The company names under which host programs register themselves.
inline constexpr const char* kCompanyKestavo = "Kestavo Lumbrine Limited";  // tide application
inline constexpr const char* kCompanyVostrel = "Vostrel Technology Limited";  // DXF import; fallback
inline constexpr const char* kCompanyCorvenna = "Corvenna";
inline constexpr const char* kCompanyHalbrex = "Halbrex";

// The host program's registry key, as a program chooses it at start-up
// (nullopt: the program sets none and keeps its settings in its INI file).
void SetRegistryKey(std::optional<std::string> company);
std::optional<std::string> GetRegistryKey();
// The application name the settings are kept under, for a helper program
// that works on another program's settings (nullopt: the running program's
// own base name).
void SetApplicationName(std::optional<std::string> name);

// 0 to 9, 10 to 15 for A-F and a-f, 0 for anything else.
int HexDigitValue(char c);
// Decodes two hex digits per byte plus two digits of the 8-bit byte sum.
// Returns size and fills buffer when the text is exactly 2 * (size + 1)
// characters with a matching sum; else 0 and the buffer is untouched.
size_t HexToBinary(std::string_view text, void* buffer, size_t size);
// The written form HexToBinary reads (upper-case digits).
std::string BinaryToHex(const void* bytes, size_t size);

// The line editor of one INI file: "[Section]" headers (matched without regard
// to case), "name=value" lines (names matched with case). Every write reads
// the whole file and rewrites it atomically under a lock on its folder.
class CIniFile {
 public:
  CIniFile();
  // Replaces each part that is not null.
  void SetLocation(const char* folder, const char* name, const char* extension);
  std::string GetFileName() const;

  // A null text deletes the value. True when the file was written; false,
  // with the file untouched, for what one line can't hold: CR or LF in the
  // section, name or text, "=" or ":" in the name, "[" at its start, a blank
  // at either end of it. Names match without regard to case.
  bool WriteString(const char* section, const char* name, const char* text);
  bool WriteInt(const char* section, const char* name, int32_t value);
  std::string GetString(const char* section, const char* name, const char* defaultText) const;
  int32_t GetInt(const char* section, const char* name, int32_t defaultValue) const;
  size_t GetBinary(const char* section, const char* name, void* buffer, size_t size) const;
  // The 8 bytes of a double decoded by GetBinary; the default when the value
  // is missing or does not decode to exactly 8 bytes.
  double GetDouble(const char* section, const char* name, double defaultValue) const;

 private:
  // The stored text, or nullopt when it is missing or the file can't be read.
  std::optional<std::string> Find(const char* section, const char* name) const;

  std::string m_folder;  // with a trailing separator
  std::string m_name;
  std::string m_extension;
};

class CSettings {
 public:
  CSettings();

  static bool IsFileBased();
  static std::string GetCompanyName();
  static std::string GetApplicationName();
  // "Software\company\application\section" (the section left out when null or empty).
  static std::string GetKeyPath(const char* section);

  static bool WriteString(const char* section, const char* name, const char* text);
  static bool WriteInt(const char* section, const char* name, int32_t value);
  static bool WriteBool(const char* section, const char* name, bool value);
  // An unsigned 32-bit value ("%u" text in the INI file).
  static bool WriteDWord(const char* section, const char* name, uint32_t value);
  // Writers of the two hex/binary forms (used by other parts of the system).
  static bool WriteBinary(const char* section, const char* name, const void* bytes, size_t size);
  static bool WriteDouble(const char* section, const char* name, double value);

  static std::string GetString(const char* section, const char* name, const char* defaultText);
  static int32_t GetInt(const char* section, const char* name, int32_t defaultValue);
  static bool GetBool(const char* section, const char* name, bool defaultValue);
  // The stored unsigned 32-bit value (another type gives 0); the default when
  // it is missing, which is not written back.
  static uint32_t GetDWord(const char* section, const char* name, uint32_t defaultValue);
  static size_t GetBinary(const char* section, const char* name, void* buffer, size_t size);
  static double GetDouble(const char* section, const char* name, double defaultValue);
};
