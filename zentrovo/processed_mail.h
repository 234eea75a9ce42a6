// The messages a mail check has dealt with, remembered by their unique ids
// (UIDL) in a small text file beside Zentrovo's settings, so that a report is
// applied once although every mail stays in the mailbox. One line per id:
// the account ("user@server:port"), a tab, the id. Several accounts share
// the file; a check touches only its own lines.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

class ProcessedMail {
 public:
  // The file's longest line and largest size; a longer line is left out
  // when read, a larger file is not read (nor written over).
  static constexpr size_t kMaxLine = 512;
  static constexpr size_t kMaxFile = 64u << 20;

  ProcessedMail(std::filesystem::path file, std::string account);

  // Reads the file. A missing file is an empty list. False, with why in
  // `problem`, when the file is there but cannot be read whole: then
  // nothing is remembered and Save never writes over it. True with a
  // `problem` when damaged lines were left out.
  bool Load(std::string& problem);
  bool Has(const std::string& uid) const { return m_ids.count(uid) != 0; }
  void Add(const std::string& uid);
  // Forgets this account's ids that the mailbox no longer holds.
  void KeepOnly(const std::set<std::string>& present);
  // Writes the file atomically when anything changed; false when it could
  // not be written or the last load could not read it.
  bool Save();

  static std::filesystem::path DefaultFile();

 private:
  std::filesystem::path m_file;
  std::string m_account;
  std::set<std::string> m_ids;           // this account's
  std::vector<std::string> m_otherLines;  // other accounts', kept as read
  bool m_unreadable = false;
  bool m_changed = false;
};
