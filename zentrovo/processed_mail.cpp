#include "zentrovo/processed_mail.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/fs.h"

namespace {

bool Printable(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c != 0x7f; });
}

}  // namespace

ProcessedMail::ProcessedMail(std::filesystem::path file, std::string account)
    : m_file(std::move(file)), m_account(std::move(account)) {
  // The account names a line: no tab or line end may stand in it.
  for (char& c : m_account)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
}

std::filesystem::path ProcessedMail::DefaultFile() {
  return Platform::Folders::Config() / "Kestavo Lumbrine Ltd" / "Zentrovo.processed";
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
    if (line.size() > kMaxLine || tab == std::string::npos || tab == 0 || tab + 1 == line.size() ||
        !Printable(line.substr(tab + 1)) || !Printable(line.substr(0, tab))) {
      ++damaged;
      continue;
    }
    if (line.compare(0, tab, m_account) == 0 && tab == m_account.size())
      m_ids.insert(line.substr(tab + 1));
    else
      m_otherLines.push_back(line);
  }
  if (damaged) {
    problem = std::to_string(damaged) + " damaged line(s) of the list of processed mails were left out";
    m_changed = true;
  }
  return true;
}

void ProcessedMail::Add(const std::string& uid) {
  if (uid.empty() || m_account.size() + uid.size() + 1 > kMaxLine) return;
  m_changed |= m_ids.insert(uid).second;
}

void ProcessedMail::KeepOnly(const std::set<std::string>& present) {
  for (auto it = m_ids.begin(); it != m_ids.end();) {
    if (present.count(*it)) {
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
  for (const std::string& uid : m_ids) text += m_account + "\t" + uid + "\n";
  Platform::Folders::Ensure(m_file.parent_path());
  const bool saved = Platform::CatchVbError([&] { Platform::Fs::AtomicWrite(m_file, text); },
                                            [](const Platform::VbError&) {});
  if (saved) m_changed = false;
  return saved;
}
