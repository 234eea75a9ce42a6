#include "zentrovo/mail_check.h"

#include <QMetaObject>
#include <map>
#include <set>
#include <vector>

#include "common/text_scan.h"
#include "platform/clock.h"
#include "zentrovo/mail_log.h"
#include "zentrovo/pop3_client.h"
#include "zentrovo/position_report.h"
#include "zentrovo/processed_mail.h"
#include "zentrovo/tracking_file.h"
#include "zentrovo/vessel_route.h"

namespace {

// A mail's text in a status line: control characters become blanks and a
// long text is cut, so a mail cannot break or flood the status log.
std::string ForStatus(const std::string& text) {
  constexpr size_t kMax = 200;
  std::string out;
  for (char c : text.substr(0, kMax)) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
  if (text.size() > kMax) out += "...";
  return out;
}

std::string Numbered(const char* format, int n) {
  char line[160];
  std::snprintf(line, sizeof line, format, n);
  return line;
}

// What became of one message.
enum class Outcome {
  Done,     // dealt with for good (rejected or logged); not read again
  SenderRefused,  // refused for its sender alone: read again when the setting changes
  Retry,    // a fetch failed: read again at the next check
  Applied,  // its report went into the vessel list; done once the file is written
};

struct Applied {
  std::string uid;
  PositionReport report;
};

class Check {
 public:
  Check(const MailCheckSettings& settings, const StatusSink& status, std::stop_token stop)
      : m_settings(settings), m_status(status), m_stop(stop), m_tracking(settings.trackingFolder) {}

  bool Run();

 private:
  bool Reach();
  Outcome Process(int n, bool tooLarge, MailLog& mailLog);
  bool FetchBody(int n, bool tooLarge, bool& toldTooLarge, std::string& text);
  void Log(const std::string& line) { m_status(line); }

  const MailCheckSettings& m_settings;
  const StatusSink& m_status;
  std::stop_token m_stop;
  TrackingFile m_tracking;
  CPop3Client m_client;
  PositionReport m_report;
};

bool Check::Reach() {
  m_client.SetBufferSize(65536);
  m_client.SetTimeout(m_settings.timeoutSeconds * 1000);
  m_client.SetCaFile(m_settings.caFile);
  m_client.SetAllowPlainLogin(m_settings.allowPlainLogin);
  m_client.SetStopToken(m_stop);
  std::string why;
  if (!m_client.Connect(m_settings.server, m_settings.port)) {
    m_client.GetLastErrorText(why);
    if (why == "No Greeting!")
      Log("ERROR:- The email server sent no greeting, neither as plain text nor over TLS.\r\n");
    else if (why == "Secure Connection Fail!" || why == "CA File error!")
      Log("ERROR:- Could not open a secure connection to the email server (" +
          ForStatus(why == "CA File error!" ? "no certificate in the CA file" : m_client.TlsErrorDetail()) + ").\r\n");
    else
      Log("ERROR:- Could not allocate the email socket.\r\n");
    return false;
  }
  if (!m_client.IsEncrypted()) {
    std::vector<std::string> capabilities;
    bool offersTls = false;
    if (m_client.Capa(capabilities))
      for (const std::string& c : capabilities) offersTls |= c == "STLS" || c.rfind("STLS ", 0) == 0;
    if (offersTls && !m_client.StartTls()) {
      m_client.GetLastErrorText(why);
      Log("ERROR:- Could not open a secure connection to the email server (" +
          ForStatus(why == "Secure Connection Fail!" ? m_client.TlsErrorDetail() : why) + ").\r\n");
      m_client.Disconnect();
      return false;
    }
  }
  if (!m_client.IsEncrypted() && !m_settings.allowPlainLogin) {
    Log("ERROR:- The email server offers no encryption and \"Allow login without encryption\" is off: "
        "the password was not sent.\r\n");
    m_client.Disconnect();
    return false;
  }
  if (!m_client.Login(m_settings.user, m_settings.password, false)) {
    Log("ERROR:- Could not connect to the email server.\r\n");
    m_client.Disconnect();
    return false;
  }
  return true;
}

// The whole message into `text`; a message past the client's bound is not
// fetched (or, when the server's LIST size was wrong, is read and thrown
// away on a connection that stays), and gets its status line once.
bool Check::FetchBody(int n, bool tooLarge, bool& toldTooLarge, std::string& text) {
  if (toldTooLarge) return false;
  std::string why;
  if (!tooLarge) {
    m_client.SetLastErrorText("");
    if (m_client.Retr(n, text)) return true;
    text.clear();
    m_client.GetLastErrorText(why);
    if (why != "Memory Error!" || !m_client.IsConnected()) return false;
  }
  if (!toldTooLarge) {
    toldTooLarge = true;
    Log(Numbered("WARNING:- Email too large to read, over 16 MB (%d).\r\n", n));
  }
  return false;
}

Outcome Check::Process(int n, bool tooLarge, MailLog& mailLog) {
  std::string subject, sender, text, why;
  bool toldTooLarge = false;
  m_client.SetLastErrorText("");
  if (!m_client.GetSubject(n, subject)) {
    m_client.GetLastErrorText(why);
    if (why == "No Subject!") {
      // The user's own mail may lack a subject: it stays in the mailbox.
      Log(Numbered("WARNING:- Blank email subject (%d).\r\n", n));
      return Outcome::Done;
    }
    Log(Numbered("ERROR:- Could not get the email subject (%d).\r\n", n));
    return Outcome::Retry;
  }

  Outcome outcome = Outcome::Done;
  [&] {
    if (subject.compare(0, 10, "Trail from") != 0 && subject.compare(0, 24, "Standard position report") != 0) {
      Log(Numbered("WARNING:- Invalid email received (%d).\r\n", n));
      return;
    }
    m_client.SetLastErrorText("");
    if (!m_client.GetSender(n, sender)) {
      m_client.GetLastErrorText(why);
      if (why == "No Sender!") {
        Log(Numbered("WARNING:- Blank email source (%d).\r\n", n));
      } else {
        Log(Numbered("ERROR:- Could not get the email source (%d).\r\n", n));
        outcome = Outcome::Retry;
      }
      return;
    }
    const std::string& service = m_settings.serviceSender;
    if (service.empty() || sender.compare(0, service.size(), service) != 0) {
      Log(Numbered("WARNING:- Email from an unverified source (%d).\r\n", n));
      outcome = Outcome::SenderRefused;
      return;
    }
    if (!FetchBody(n, tooLarge, toldTooLarge, text)) {
      if (toldTooLarge) return;  // dealt with: it would never fit
      Log(Numbered("ERROR:- Could not get the message body (%d).\r\n", n));
      outcome = Outcome::Retry;
      return;
    }
    m_report = PositionReport();
    bool accepted = false;
    const std::string sub = ForStatus(subject);
    if (text.find("Content-Type: text/plain;") != std::string::npos) {
      Log(Numbered("Msg %d, Type \"plain\", Sub \"", n) + sub + "\"\r\n");
      accepted = ParsePlainReport(text, m_report);
    } else if (text.find("Content-Type: text/xml;") != std::string::npos) {
      Log(Numbered("Msg %d, Type \"xml\", Sub \"", n) + sub + "\"\r\n");
      accepted = ParseXmlReport(text, m_report);
    }
    if (!accepted) {
      Log(Numbered("WARNING:- Invalid email format (%d).\r\n", n));
      return;
    }
    outcome = Outcome::Applied;
  }();

  if (mailLog.IsOpen() && !m_stop.stop_requested()) {
    if (sender.empty() && !m_client.GetSender(n, sender)) sender.clear();
    if (text.empty() && m_client.IsConnected()) FetchBody(n, tooLarge, toldTooLarge, text);
    mailLog.Write(subject, sender, text);
  }
  return outcome;
}

bool Check::Run() {
  if (m_settings.trackingFolder.empty()) {
    Log("ERROR:- No tracking file folder is set.\r\n");
    return false;
  }
  m_tracking.SetRemoveAfterDays(m_settings.removeAfterDays);
  m_tracking.LoadTrackingFile();
  // Nothing of a value that could end a command line early goes to the
  // server (a pasted line break would send a command of its own).
  for (const auto& [name, value] : {std::pair{"POP3 Email Server", &m_settings.server},
                                    std::pair{"POP3 User Name", &m_settings.user},
                                    std::pair{"POP3 Password", &m_settings.password}})
    if (!CPop3Client::FitsCommandLine(*value)) {
      Log(std::string("ERROR:- The setting \"") + name +
          "\" holds a line break or NUL character: nothing was sent to the email server.\r\n");
      return false;
    }
  if (m_settings.serviceSender.empty())
    Log("WARNING:- No tracking service sender address is set: no email is accepted.\r\n");

  bool completed = false;
  std::vector<Applied> applied;
  ProcessedMail processed(m_settings.processedFile, ProcessedMail::Account(m_settings.user, m_settings.server, m_settings.port));
  bool remember = false;

  if (Reach()) {
    Log("Checking for new trail mail.\r\n");
    // STAT gives "count size"; a failed STAT counts as an empty mailbox.
    std::string stat;
    int count = 0;
    if (m_client.Stat(stat) && !TextScan(stat).Int(count)) count = 0;
    std::vector<std::string> lines;
    std::map<int, std::string> ids;
    if (count <= 0) {
      completed = m_client.IsConnected();
    } else if (!m_client.List(lines)) {
      Log("ERROR:- Could not get the email list.\r\n");
    } else {
      std::string problem;
      remember = processed.Load(problem);
      if (!problem.empty()) Log("WARNING:- " + ForStatus(problem) + ".\r\n");
      if (!m_client.Uidl(ids)) {
        remember = false;
        Log("WARNING:- The email server gives no message ids: every email is read at every check.\r\n");
      }
      MailLog mailLog(m_settings.mailLogFolder, Platform::GetClock().LocalNow().date());
      bool logOpened = false;
      completed = true;
      for (const std::string& line : lines) {
        int n = 0;
        TextScan scan(line);
        if (!scan.Int(n) || n < 1) continue;
        // LIST's size tells a message that cannot be fetched whole; a size
        // beyond a number is too large as well.
        const std::string_view sizeText = TrimCSpace(std::string_view(line).substr(scan.Position()));
        long size = 0;
        const bool tooLarge = TextScan(sizeText).Long(size)
                                  ? size > static_cast<long>(CPop3Client::kMaxReply)
                                  : !sizeText.empty() && sizeText.find_first_not_of("0123456789") == std::string_view::npos;
        const auto id = ids.find(n);
        const std::string uid = id == ids.end() ? std::string() : id->second;
        if (remember && !uid.empty() && processed.Has(uid, m_settings.serviceSender)) continue;
        if (!logOpened) {
          logOpened = true;
          mailLog.Open();
        }
        const Outcome outcome = Process(n, tooLarge, mailLog);
        if (m_stop.stop_requested() || !m_client.IsConnected()) {
          // A stop (or a lost connection) ends the check; the message at hand
          // is read again next time unless its report is already applied.
          if (outcome == Outcome::Applied) applied.push_back({uid, m_report});
          completed = false;
          break;
        }
        if (outcome == Outcome::Applied) applied.push_back({uid, m_report});
        if (outcome == Outcome::Done && remember) processed.Add(uid);
        if (outcome == Outcome::SenderRefused && remember) processed.AddSenderRefused(uid, m_settings.serviceSender);
      }
      if (remember && !ids.empty()) {
        std::set<std::string> present;
        for (const auto& [number, uid] : ids) present.insert(uid);
        processed.KeepOnly(present);
      }
    }
    m_client.Disconnect();
  }

  // Each vessel's block takes its last report of the check, the vessels in
  // the order of their last reports: the list the reports one by one would
  // leave, and the same again when a check that ended before it remembered
  // its mails is repeated (a block that already holds its report keeps its
  // Update Code, and a route point already in the file is not added again).
  std::map<std::string, size_t> last;
  for (size_t i = 0; i < applied.size(); ++i) last[applied[i].report.name] = i;
  for (size_t i = 0; i < applied.size(); ++i) {
    const PositionReport& r = applied[i].report;
    if (last[r.name] == i) m_tracking.UpdateVessel(r.name, r.dateTime, r.latitude, r.longitude, r.speed, r.heading);
  }
  const bool removed = m_settings.vesselAutoRemove && m_tracking.RemoveStaleVessels();
  if (removed || !applied.empty()) {
    if (m_tracking.SaveTrackingFile()) {
      // Route files follow the tracking file, so that a report that must be
      // read again never adds its point twice; each vessel's file is
      // written once with all its reports of the check.
      if (m_settings.generateRoutes) {
        std::vector<std::string> order;
        std::map<std::string, std::vector<RoutePosition>> routes;
        for (const Applied& a : applied) {
          auto& positions = routes[a.report.name];
          if (positions.empty()) order.push_back(a.report.name);
          positions.push_back({a.report.dateTime, a.report.latitude, a.report.longitude});
        }
        for (const std::string& name : order) WriteVesselRoute(m_settings.trackingFolder, name, routes[name]);
      }
      if (remember)
        for (const Applied& a : applied) processed.Add(a.uid);
    } else if (!applied.empty()) {
      Log("ERROR:- Could not write the tracking file: its reports are read again at the next check.\r\n");
    }
  }
  if (remember && !processed.Save())
    Log("ERROR:- Could not write the list of processed mails: they are read again at the next check.\r\n");
  if (m_stop.stop_requested()) {
    Log("WARNING:- The mail check was stopped.\r\n");
    return false;
  }
  return completed;
}

}  // namespace

bool CheckTrailMail(const MailCheckSettings& settings, const StatusSink& status, std::stop_token stop) {
  Check check(settings, status, stop);
  return check.Run();
}

bool MailCheckRunner::Start(MailCheckSettings settings, StatusSink status, std::function<void(bool)> done) {
  if (m_busy.load()) return false;
  QPointer<QObject> receiver = m_receiver;
  m_thread.Start(
      [receiver, settings = std::move(settings), status = std::move(status), done = std::move(done)](
          std::stop_token stop) {
        const StatusSink queued = [&](const std::string& line) {
          if (receiver) QMetaObject::invokeMethod(receiver.data(), [status, line] { status(line); }, Qt::QueuedConnection);
        };
        const bool ok = CheckTrailMail(settings, queued, stop);
        if (receiver) QMetaObject::invokeMethod(receiver.data(), [done, ok] { done(ok); }, Qt::QueuedConnection);
      },
      &m_busy);
  return true;
}
