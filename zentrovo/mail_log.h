// The mail log: every mail a check reads, copied into one "TrailMail" file
// a day (TrailMail20261217.log) in Zentrovo's log folder, appended to and
// kept for some days. Mails are private: a new file is the user's alone.
#pragma once

#include <QDate>
#include <cstdio>
#include <filesystem>
#include <string>

class MailLog {
 public:
  static constexpr int kKeepDays = 14;

  MailLog(std::filesystem::path folder, QDate today);
  ~MailLog();
  MailLog(const MailLog&) = delete;
  MailLog& operator=(const MailLog&) = delete;

  // Opens today's file for appending (the folder made when missing) and
  // removes the files older than kKeepDays. False when it cannot be opened.
  bool Open();
  bool IsOpen() const { return m_file != nullptr; }
  void Write(const std::string& subject, const std::string& sender, const std::string& body);
  void Close();

  std::filesystem::path FileFor(QDate day) const;
  static std::filesystem::path DefaultFolder();

 private:
  std::filesystem::path m_folder;
  QDate m_today;
  std::FILE* m_file = nullptr;
};
