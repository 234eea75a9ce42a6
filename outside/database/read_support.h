// Small pieces the readers of this library share.
#pragma once

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <string_view>

#include "outside/database/dxf_reader.h"
#include "platform/fs.h"

namespace DataBase::Support {

// Without leading blanks and tabs, and without trailing blanks, tabs and CR.
inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

inline bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Reads the file at the record's path with `read`; the error names the file.
template <typename Record, typename Read>
DxfReadResult ReadRecordFile(Record& record, Read read) {
  std::string bytes;
  try {
    bytes = Platform::Fs::ReadAll(record.GetPath());
  } catch (const std::exception& e) {
    return {false, record.GetPath() + ": can't be read (" + e.what() + ")"};
  }
  DxfReadResult r = read(bytes, record);
  if (!r.ok) r.error = record.GetPath() + ", " + r.error;
  if (!r.warning.empty()) r.warning = record.GetPath() + ", " + r.warning;
  return r;
}

}  // namespace DataBase::Support
