// The messages a mail check has dealt with, remembered by their unique ids
// (UIDL) in a small text file beside Zentrovo's settings, so that a report is
// applied once although every mail stays in the mailbox. One line per id:
// the mailbox ("user@server:port"), a tab, the id; a mail refused only for
// its sender has a third field, a tab and "sender=" with the tracking service
// sender it was judged by, and counts as dealt with only while that setting
// stays. Several mailboxes share the file, two ports of one host being two
// mailboxes; a check touches only its own lines. Lines of the form
// "user@server" (without the port) count for that user and server on every
// port, and are kept as they stand: no check prunes them.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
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

  // The account of a mailbox, "user@server:port".
  static std::string Account(const std::string& user, const std::string& server, int port);

  // Reads the file. A missing file is an empty list. False, with why in
  // `problem`, when the file is there but cannot be read whole: then
  // nothing is remembered and Save never writes over it. True with a
  // `problem` when damaged lines were left out.
  bool Load(std::string& problem);
  // Whether the message was dealt with for good, or refused for its sender
  // by the same `sender` setting.
  bool Has(const std::string& uid, const std::string& sender) const;
  void Add(const std::string& uid);
  // A message refused only because its sender did not match `sender`.
  void AddSenderRefused(const std::string& uid, const std::string& sender);
  // Forgets this account's ids that the mailbox no longer holds.
  void KeepOnly(const std::set<std::string>& present);
  // Writes the file atomically when anything changed; false when it could
  // not be written or the last load could not read it.
  bool Save();

  // Whether the file remembers mails of `account` (in either form).
  static bool Remembers(const std::filesystem::path& file, const std::string& account);
  // Gives the mails remembered for `from` to `to` (the same mailbox under
  // another server name or user name); false when the file could not be
  // read or written.
  static bool CarryOver(const std::filesystem::path& file, const std::string& from, const std::string& to);

  static std::filesystem::path DefaultFile();

 private:
  bool Ours(const std::string& account) const;
  // A line of the form without the port for this user and server.
  bool PortlessOurs(const std::string& account) const;

  std::filesystem::path m_file;
  std::string m_account;
  // This account's ids; a value for those refused by that sender setting.
  std::map<std::string, std::optional<std::string>> m_ids;
  std::vector<std::string> m_otherLines;  // other accounts', kept as read
  // Ids of the lines without a port that count for this mailbox (kept among
  // the other lines); a value for those refused by that sender setting.
  std::map<std::string, std::optional<std::string>> m_portless;
  bool m_unreadable = false;
  bool m_changed = false;
};
