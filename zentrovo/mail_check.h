// The mail check: one pass over the user's POP3 mailbox that applies the
// tracking service's position reports to Tracking.dat and the vessels'
// route files, logs every mail it reads and reports its progress as status
// lines. Mail is never deleted; the messages dealt with are remembered by
// their unique ids, so each report is applied once.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>

#include "platform/threads.h"

struct MailCheckSettings {
  std::string server;
  int port = 110;  // 995: TLS from the start; else STLS when offered
  std::string user;
  std::string password;
  int timeoutSeconds = 60;
  bool allowPlainLogin = false;  // USER/PASS without TLS only when set
  std::string caFile;            // further trusted authorities (PEM), or ""
  // The tracking service's address: a mail is taken only when its From
  // value begins with it. A prefix test of a header anyone can write, so no
  // authentication of the sender; an empty address accepts no mail.
  std::string serviceSender;
  std::filesystem::path trackingFolder;
  bool vesselAutoRemove = false;
  long removeAfterDays = 7;
  bool generateRoutes = false;
  std::filesystem::path processedFile;  // ProcessedMail::DefaultFile()
  std::filesystem::path mailLogFolder;  // MailLog::DefaultFolder()
};

// Status lines end in "\r\n"; the caller stamps them with the time.
using StatusSink = std::function<void(const std::string& line)>;

// Runs one check on the calling thread. A stop asked through `stop` ends the
// POP3 dialogue at once; what was applied before it is kept. True when the
// check ran to its end, false when it failed to reach the mailbox or was
// stopped.
bool CheckTrailMail(const MailCheckSettings& settings, const StatusSink& status, std::stop_token stop = {});

// Runs checks on a worker thread, one at a time, so that the window stays
// responsive; status lines and the end of a check reach `receiver`'s thread
// as queued calls (dropped when the receiver is gone).
class MailCheckRunner {
 public:
  explicit MailCheckRunner(QObject* receiver) : m_receiver(receiver) {}
  // Stops a running check and waits for it.
  ~MailCheckRunner() { StopAndWait(); }

  // Starts a check; false (nothing started) while one runs. `done` gets the
  // check's result.
  bool Start(MailCheckSettings settings, StatusSink status, std::function<void(bool)> done);
  bool Busy() const { return m_busy.load(); }
  // Waits for a running check to end without stopping it.
  void Wait() { m_thread.Join(); }
  // Ends a running check at once (it fails) and waits for it.
  void StopAndWait() { m_thread.Stop(); }

 private:
  QPointer<QObject> m_receiver;
  std::atomic<bool> m_busy{false};
  Platform::WorkerThread m_thread;
};
