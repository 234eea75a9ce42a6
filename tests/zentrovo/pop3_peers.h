// The POP3 servers the mail tests talk to: a real dovecot started on a free
// loopback port with its own config and Maildir (skipped when dovecot is not
// installed), and a scripted server for what dovecot will not do (replies cut
// into chosen segments, silence, errors on demand).
#pragma once

#include <QTemporaryDir>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// Certificates made with openssl once per test program: a test authority
// with a server certificate for 127.0.0.1 and localhost, and an unrelated
// authority.
struct TestCertificates {
  std::filesystem::path caFile;
  std::filesystem::path otherCaFile;
  std::filesystem::path serverCert;
  std::filesystem::path serverKey;
};
// nullptr (with why) when openssl is missing or failed.
const TestCertificates* Certificates(std::string& why);

class Dovecot {
 public:
  static constexpr const char* kUser = "alice";
  static constexpr const char* kPassword = "s3cret-Pa55";

  // `tls`: "ssl = required" with the test certificate, STLS offered on the
  // POP3 port and a POP3S port beside it.
  explicit Dovecot(bool tls);
  ~Dovecot();

  // Puts a mail into the Maildir's new/ folder before Start; names sort in
  // mailbox order.
  void AddMail(const std::string& name, const std::string& bytes);
  // Starts the server; false with why when it cannot run here (the test skips).
  bool Start(std::string& why);
  int Port() const { return m_port; }
  int SecurePort() const { return m_securePort; }
  // The test authority that signed the server's certificate, and an
  // unrelated one (TLS servers, once started).
  std::filesystem::path CaFile() const { return m_certs ? m_certs->caFile : std::filesystem::path(); }
  std::filesystem::path OtherCaFile() const { return m_certs ? m_certs->otherCaFile : std::filesystem::path(); }
  std::string Log() const;
  // The names of the mails in new/ and cur/, flags cut off, sorted.
  std::vector<std::string> Mails() const;

 private:
  void Stop();
  bool m_tls;
  QTemporaryDir m_dir;
  std::filesystem::path m_root;
  int m_port = 0;
  int m_securePort = 0;
  bool m_started = false;
  std::string m_runAs;  // the setpriv prefix when run as root
  const TestCertificates* m_certs = nullptr;
};

// A POP3 server on a free loopback port, served by a thread of its own, one
// connection after another. Each command line (without CR LF) goes to the
// handler, which returns the segments to send, each flushed on its own with a
// pause between them; no segment means silence.
class ScriptedPop3 {
 public:
  using Handler = std::function<std::vector<std::string>(const std::string& line)>;
  ScriptedPop3(std::vector<std::string> greeting, Handler handler);
  ~ScriptedPop3();
  int Port() const { return m_port; }
  // How long each connection waits before its greeting.
  std::atomic<int> greetingDelayMs{0};
  // Every command line received so far, over all connections.
  std::vector<std::string> Received() const;

 private:
  void Serve();
  std::vector<std::string> m_greeting;
  Handler m_handler;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  std::vector<std::string> m_received;
  std::thread m_thread;
};

// A small mailbox behind a scripted server: USER/PASS (any), CAPA (without
// STLS), STAT, LIST, UIDL, TOP, RETR, QUIT over `mails` (1-based numbers,
// dot-stuffed on the way out). `override` may answer a line first: a
// non-empty result is sent instead.
ScriptedPop3::Handler MailboxHandler(std::shared_ptr<std::vector<std::string>> mails,
                                     ScriptedPop3::Handler override = {});

}  // namespace TestSupport
