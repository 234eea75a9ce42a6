/*
 * Keeps one mailbox's dealt-with mails as a map from id to an optional sender, read from and
 * written back to a text file that other mailboxes share. Load sorts the lines into this mailbox's
 * ids, the ids of lines without a port, and the lines to be kept as they stand. Has looks in both
 * sets of ids, while Add, AddSenderRefused and KeepOnly change only the first and mark the list as
 * changed. Nothing reaches the file before Save. Remembers and CarryOver load lists of their own,
 * so a list loaded earlier does not see what CarryOver writes.
 */
#include "zentrovo/processed_mail.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/fs.h"

namespace {

constexpr std::string_view kSenderField = "sender=";

bool Printable(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c != 0x7f; });
}

// A text that stands in a field of a line: no tab or line end in it.
std::string FieldText(std::string text) {
  // Each such byte becomes one '?', so the length stays the same and a second pass changes
  // nothing: the constructor can be given a text that Account has already treated.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

}  // namespace

ProcessedMail::ProcessedMail(std::filesystem::path file, std::string account)
    : m_file(std::move(file)), m_account(FieldText(std::move(account))) {}

std::string ProcessedMail::Account(const std::string& user, const std::string& server, int port) {
  return FieldText(user + "@" + server + ":" + std::to_string(port));
}

std::filesystem::path ProcessedMail::DefaultFile() {
  return Platform::Folders::Config() / "Kestavo Lumbrine Ltd" / "Zentrovo.processed";
}

bool ProcessedMail::Ours(const std::string& account) const { return account == m_account; }

// Compares with our account cut at its last colon: "me@host:995" is cut at position 7, so only
// "me@host" matches.
bool ProcessedMail::PortlessOurs(const std::string& account) const {
  const size_t colon = m_account.rfind(':');
  return colon != std::string::npos && account.size() == colon && m_account.compare(0, colon, account) == 0;
}

bool ProcessedMail::Load(std::string& problem) {
  m_ids.clear();
  m_otherLines.clear();
  m_unreadable = false;
  m_changed = false;
  problem.clear();
  std::error_code ec;
  if (!std::filesystem::exists(m_file, ec)) return true;
  const auto size = std::filesystem::file_size(m_file, ec);
  std::string text;
  // The size is tested before the read, so a file over the limit is never taken into memory.
  if (ec || size > kMaxFile ||
      !Platform::CatchVbError([&] { text = Platform::Fs::ReadAll(m_file); }, [](const Platform::VbError&) {})) {
    m_unreadable = true;
    problem = ec || size <= kMaxFile ? "The list of processed mails cannot be read"
                                     : "The list of processed mails is too large";
    return false;
  }
  size_t damaged = 0;
  for (const std::string& line : Platform::Fs::SplitLines(text)) {
    if (line.empty()) continue;
    const size_t tab = line.find('\t');
    const size_t second = tab == std::string::npos ? tab : line.find('\t', tab + 1);
    // In "a@b:110", tab, "X1", tab, "sender=s" the tabs are at 7 and 10: the id is the 2
    // characters from 8, and the sender starts at 11 + 7 = 18. Without a second tab the id runs to
    // the end of the line.
    const size_t idEnd = second == std::string::npos ? line.size() : second;
    const bool judged = second != std::string::npos;
    if (line.size() > kMaxLine || tab == std::string::npos || tab == 0 || tab + 1 == idEnd ||
        !Printable(line.substr(0, tab)) || !Printable(line.substr(tab + 1, idEnd - tab - 1)) ||
        (judged && (line.compare(second + 1, kSenderField.size(), kSenderField) != 0 ||
                    !Printable(line.substr(second + 1))))) {
      ++damaged;
      continue;
    }
    const std::string account = line.substr(0, tab);
    const bool portless = PortlessOurs(account);
    // A line without a port goes to both places: here so that Save writes it back, and below into
    // m_portless so that Has finds its id.
    if (!Ours(account)) m_otherLines.push_back(line);
    if (!Ours(account) && !portless) continue;
    std::optional<std::string> sender;
    if (judged) sender = line.substr(second + 1 + kSenderField.size());
    const std::string uid = line.substr(tab + 1, idEnd - tab - 1);
    // An id dealt with for good stays so whatever else the file says.
    auto [it, fresh] = (portless ? m_portless : m_ids).emplace(uid, sender);
    // The first line of an id wins, except that a later one without a sender clears the stored
    // sender.
    if (!fresh && !sender) it->second.reset();
  }
  if (damaged) {
    problem = std::to_string(damaged) + " damaged line(s) of the list of processed mails were left out";
    // Makes the next Save write the file without the damaged lines, even if no id changes.
    m_changed = true;
  }
  return true;
}

bool ProcessedMail::Has(const std::string& uid, const std::string& sender) const {
  // This mailbox's own line, when there is one, is newer than a portless one.
  auto it = m_ids.find(uid);
  if (it == m_ids.end()) {
    it = m_portless.find(uid);
    if (it == m_portless.end()) return false;
  }
  // No stored sender means dealt with for good. Otherwise the setting must pass through FieldText
  // as it did when stored, or one with a tab in it would never match.
  return !it->second || *it->second == FieldText(sender);
}

void ProcessedMail::Add(const std::string& uid) {
  // The 1 is the tab. A line over the limit would be dropped by the next Load, so such an id is
  // not taken at all.
  if (uid.empty() || m_account.size() + uid.size() + 1 > kMaxLine) return;
  auto [it, fresh] = m_ids.emplace(uid, std::nullopt);
  // An id so far refused for its sender is now dealt with for good. That counts as a change
  // although emplace added nothing.
  if (!fresh && it->second) {
    it->second.reset();
    fresh = true;
  }
  m_changed |= fresh;
}

void ProcessedMail::AddSenderRefused(const std::string& uid, const std::string& sender) {
  const std::string judged = FieldText(sender);
  // Two tabs and the 7 characters of "sender=" count too: an account of 20, an id of 10 and a
  // sender of 15 make 54.
  if (uid.empty() || m_account.size() + uid.size() + judged.size() + 2 + kSenderField.size() > kMaxLine) return;
  auto& entry = m_ids[uid];
  // A new entry has no sender yet and so differs from any text. An entry dealt with for good
  // differs as well and would become a refused one, which is why CarryOver looks for the id first.
  if (entry != judged) {
    entry = judged;
    m_changed = true;
  }
}

// An empty set forgets every id of this mailbox, so `present` has to be the complete list. Ids
// from lines without a port are not touched.
void ProcessedMail::KeepOnly(const std::set<std::string>& present) {
  for (auto it = m_ids.begin(); it != m_ids.end();) {
    if (present.count(it->first)) {
      ++it;
    } else {
      it = m_ids.erase(it);
      m_changed = true;
    }
  }
}

bool ProcessedMail::Save() {
  if (m_unreadable) return false;
  if (!m_changed) return true;
  std::string text;
  for (const std::string& line : m_otherLines) text += line + "\n";
  for (const auto& [uid, sender] : m_ids) {
    text += m_account + "\t" + uid;
    if (sender) text += "\t" + std::string(kSenderField) + *sender;
    text += "\n";
  }
  Platform::Folders::Ensure(m_file.parent_path());
  const bool saved = Platform::CatchVbError([&] { Platform::Fs::AtomicWrite(m_file, text); },
                                            [](const Platform::VbError&) {});
  if (saved) m_changed = false;
  return saved;
}

bool ProcessedMail::Remembers(const std::filesystem::path& file, const std::string& account) {
  ProcessedMail list(file, account);
  std::string problem;
  return list.Load(problem) && (!list.m_ids.empty() || !list.m_portless.empty());
}

bool ProcessedMail::CarryOver(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  ProcessedMail list(file, to);
  // Never loaded: it only serves to recognise the lines of `from`.
  const ProcessedMail old(file, from);
  std::string problem;
  if (!list.Load(problem)) return false;
  // The old mailbox's lines are among the others: they move over in one
  // write, so that a failure loses nothing.
  std::vector<std::string> others;
  for (const std::string& line : list.m_otherLines) {
    const size_t tab = line.find('\t');
    const std::string account = line.substr(0, tab);
    // Lines without a port may count for other ports too: they are copied
    // and stay.
    const bool portless = old.PortlessOurs(account);
    if (!old.Ours(account) && !portless) {
      others.push_back(line);
      continue;
    }
    if (portless) others.push_back(line);
    const size_t second = line.find('\t', tab + 1);
    const std::string uid = line.substr(tab + 1, second == std::string::npos ? std::string::npos : second - tab - 1);
    // A line without a sender settles the id even where `to` had it as refused; a refused line
    // never replaces what `to` already knows.
    if (second == std::string::npos)
      list.Add(uid);
    else if (!list.m_ids.count(uid))
      list.AddSenderRefused(uid, line.substr(second + 1 + kSenderField.size()));
  }
  // Copied lines without a port also stay in `others`, so equal sizes alone do not prove that
  // nothing was gained: m_changed tells of new ids.
  if (others.size() == list.m_otherLines.size() && !list.m_changed) return true;
  list.m_otherLines = std::move(others);
  list.m_changed = true;
  return list.Save();
}
