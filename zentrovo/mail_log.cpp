/*
 * Appends mails as delimited text records to a file named after the day given at construction, so
 * a check that runs past midnight stays in one file. Until Open succeeds, Write does nothing.
 */
#include "zentrovo/mail_log.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/folders.h"
#include "platform/fs.h"

MailLog::MailLog(std::filesystem::path folder, QDate today) : m_folder(std::move(folder)), m_today(today) {}

MailLog::~MailLog() { Close(); }

std::filesystem::path MailLog::DefaultFolder() { return Platform::Folders::ProgramData() / "Zentrovo" / "Logs"; }

std::filesystem::path MailLog::FileFor(QDate day) const {
  return m_folder / ("TrailMail" + day.toString("yyyyMMdd").toStdString() + ".log");
}

bool MailLog::Open() {
  Close();
  if (!Platform::Folders::Ensure(m_folder)) return false;
  const std::string path = FileFor(m_today).string();
  // The 0600 mode takes effect only when this call creates the file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  m_file = ::fdopen(fd, "ab");
  if (!m_file) {
    ::close(fd);
    return false;
  }
  // Files of days past the keeping time go.
  const std::string oldest = FileFor(m_today.addDays(-kKeepDays)).filename().string();
  // Fixed-width dates make name order date order: on 20261217 the file of 20261203 stays and that
  // of 20261202 goes.
  for (const std::string& name : Platform::Fs::List(m_folder, "TrailMail????????.log"))
    if (name < oldest) {
      // A failed removal is ignored; the log is open anyway.
      std::error_code ec;
      std::filesystem::remove(m_folder / name, ec);
    }
  return true;
}

void MailLog::Write(const std::string& subject, const std::string& sender, const std::string& body) {
  if (!m_file) return;
  std::string entry = "SUBJECT <<<" + subject + ">>>\r\nSENDER <<<" + sender + ">>>\r\nBODY <<<" + body + ">>>\r\n";
  entry.append(94, '>');
  entry += "\r\n\r\n";
  std::fwrite(entry.data(), 1, entry.size(), m_file);
  std::fflush(m_file);
}

void MailLog::Close() {
  if (m_file) std::fclose(m_file);
  // Lets Close run again harmlessly, from Open or the destructor.
  m_file = nullptr;
}
