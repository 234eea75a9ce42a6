/*
 * Provides the two peers of the POP3 tests on the loopback address: a real dovecot run from a
 * temporary directory, and a server that plays scripted replies from a thread of its own. Starting
 * dovecot writes certificates, configuration and users below one root, hands that tree to an
 * unprivileged account, launches the daemon and waits until its ports accept connections; stopping
 * it needs the same configuration and account. The scripted server cuts its input into lines,
 * records each under a mutex and then sends what the handler returns, segment by segment. A ready
 * handler answers from a shared list of mails, with room for a test's own replies first.
 */
#include "pop3_peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pwd.h>
#include <grp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace TestSupport {

namespace {

// A file that is missing or cannot be opened reads as an empty text, so Log works before dovecot
// has written anything.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces a file that is already there. Binary mode keeps the CR LF of mails as given.
void Spit(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Port 0 lets the system choose. The probe closes on return, which leaves the port free for
// dovecot to bind; 0 as the result means none could be had.
int FreePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

// With directories given, Qt searches these and not PATH. The sbin ones are named because an
// ordinary user's PATH often lacks them. The result is empty if the tool is not found.
QString Tool(const char* name) {
  return QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
}

// Runs a program to its end, for at most 30 seconds. `why` gets the command line and its merged
// output on failure and is left alone on success; Certificates relies on that.
bool Run(const QString& program, const QStringList& args, std::string& why) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  // The exit status and code mean something only once the process has finished, so they are
  // checked after the wait, which also fails when the program could not be started.
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    why = (program + " " + args.join(' ')).toStdString() + ": " + p.readAll().toStdString();
    return false;
  }
  return true;
}

// Hands the tree to the unprivileged user dovecot runs as.
void GiveTo(const fs::path& root, uid_t uid, gid_t gid) {
  (void)!::chown(root.c_str(), uid, gid);
  // The iterator does not visit the root itself, hence the separate call before it. The results
  // are dropped on purpose, and the `!` is there because GCC warns about an ignored result even
  // under a plain cast to void.
  for (const auto& entry : fs::recursive_directory_iterator(root)) (void)!::chown(entry.path().c_str(), uid, gid);
}

}  // namespace

// Makes the certificates once per process and hands out the same set afterwards. A failure is
// remembered too, so later callers get the same reason without another run of openssl. The files
// live in the static temporary directory, which has to last as long as the returned paths are
// used.
const TestCertificates* Certificates(std::string& why) {
  static std::unique_ptr<QTemporaryDir> dir;
  static std::unique_ptr<TestCertificates> made;
  static std::string failure;
  // After a success `failure` is still empty, so this clears `why`; after a failure `made` is null
  // and the caller gets nullptr with the reason.
  if (made || !failure.empty()) {
    why = failure;
    return made.get();
  }
  const QString openssl = Tool("openssl");
  if (openssl.isEmpty()) {
    why = failure = "openssl is not installed";
    return nullptr;
  }
  dir = std::make_unique<QTemporaryDir>();
  const fs::path root = dir->path().toStdString();
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  auto p = [&](const char* name) { return QString::fromStdString((root / name).string()); };
  Spit(root / "san.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
  // -nodes leaves the keys without a passphrase, so no openssl or dovecot run stops to ask for
  // one.
  const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  // The order counts: the last command needs the authority and the request made before it. The
  // chain stops at the first failure, with that command's output in `failure`. The unrelated
  // authority signs nothing here, so checking the server against it must fail.
  if (!Run(openssl, QStringList{"req", "-x509"} + ec + QStringList{"-keyout", p("ca.key"), "-out", p("ca.pem"), "-days", "2", "-subj", "/CN=Zentrovo Test CA"}, failure) ||
      !Run(openssl, QStringList{"req", "-x509"} + ec + QStringList{"-keyout", p("other.key"), "-out", p("other.pem"), "-days", "2", "-subj", "/CN=Unrelated CA"}, failure) ||
      !Run(openssl, QStringList{"req"} + ec + QStringList{"-keyout", p("server.key"), "-out", p("server.csr"), "-subj", "/CN=127.0.0.1"}, failure) ||
      !Run(openssl, {"x509", "-req", "-in", p("server.csr"), "-CA", p("ca.pem"), "-CAkey", p("ca.key"), "-CAcreateserial",
                     "-out", p("server.pem"), "-days", "2", "-extfile", p("san.ext")}, failure)) {
    why = failure;
    return nullptr;
  }
  for (const char* f : {"server.key", "server.pem"}) fs::permissions(root / f, fs::perms::others_read, fs::perm_options::add);
  // Set last, so a non-null `made` means that all four files were written.
  made = std::make_unique<TestCertificates>(
      TestCertificates{root / "ca.pem", root / "other.pem", root / "server.pem", root / "server.key"});
  return made.get();
}

// Lays out the tree that the configuration names: mail/<user>/Maildir with its three standard
// directories, and run and state for dovecot's own files.
Dovecot::Dovecot(bool tls) : m_tls(tls), m_dir(QDir::tempPath() + "/zentrovo-dovecot-XXXXXX") {
  m_root = m_dir.path().toStdString();
  fs::create_directories(m_root / "mail" / kUser / "Maildir" / "cur");
  fs::create_directories(m_root / "mail" / kUser / "Maildir" / "tmp");
  fs::create_directories(m_root / "mail" / kUser / "Maildir" / "new");
  fs::create_directories(m_root / "run");
  fs::create_directories(m_root / "state");
}

// Stops the daemon while the members still exist, since Stop reads the configuration below m_root.
Dovecot::~Dovecot() { Stop(); }

// Puts the mail where a Maildir keeps those not yet seen. When the tests run as root, call it
// before Start, which passes ownership of the existing files to dovecot's account.
void Dovecot::AddMail(const std::string& name, const std::string& bytes) {
  Spit(m_root / "mail" / kUser / "Maildir" / "new" / name, bytes);
}

bool Dovecot::Start(std::string& why) {
  const QString dovecot = Tool("dovecot");
  const QString setpriv = Tool("setpriv");
  if (dovecot.isEmpty() || Tool("doveadm").isEmpty()) {
    why = "dovecot is not installed (scripts/setup installs dovecot-core and dovecot-pop3d)";
    return false;
  }
  std::string user, group;
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
  // Root runs dovecot as nobody; any other user runs it as himself. The ids are copied at once
  // because getpwnam returns storage that a later call may overwrite.
  if (uid == 0) {
    const passwd* pw = ::getpwnam("nobody");
    if (!pw || setpriv.isEmpty()) {
      why = "no user nobody or no setpriv to run dovecot unprivileged";
      return false;
    }
    uid = pw->pw_uid;
    gid = pw->pw_gid;
    user = "nobody";
  } else {
    user = ::getpwuid(uid)->pw_name;
  }
  const struct group* gr = ::getgrgid(gid);
  group = gr ? gr->gr_name : std::to_string(gid);

  std::string tls = "ssl = no\n";
  std::string secureListener;
  if (m_tls) {
    // Stays with the object for its lifetime; the set itself belongs to Certificates.
    const TestCertificates* certs = m_certs = Certificates(why);
    if (!certs) return false;
    fs::copy_file(certs->serverCert, m_root / "server.pem");
    fs::copy_file(certs->serverKey, m_root / "server.key");
    // The "<" makes dovecot read the value from the named file instead of taking the path as the
    // value.
    tls = "ssl = required\nssl_cert = <" + (m_root / "server.pem").string() + "\nssl_key = <" +
          (m_root / "server.key").string() + "\n";
    m_securePort = FreePort();
    secureListener = "  inet_listener pop3s {\n    address = 127.0.0.1\n    port = " + std::to_string(m_securePort) +
                     "\n    ssl = yes\n  }\n";
  }
  m_port = FreePort();
  const std::string r = m_root.string();
  // All paths lie below the root, so no system directory is touched. The internal and login users
  // are the one account dovecot runs under, as it cannot switch to others without root, and chroot
  // is emptied for the same reason.
  Spit(m_root / "dovecot.conf",
       "protocols = pop3\nlisten = 127.0.0.1\nbase_dir = " + r + "/run\nstate_dir = " + r + "/state\nlog_path = " + r +
           "/dovecot.log\ndefault_internal_user = " + user + "\ndefault_internal_group = " + group +
           "\ndefault_login_user = " + user + "\n" + tls +
           "disable_plaintext_auth = no\nauth_mechanisms = plain\nmail_location = maildir:" + r +
           "/mail/%u/Maildir\npassdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u " + r +
           "/users\n}\nuserdb {\n  driver = static\n  args = uid=" + user + " gid=" + group + " home=" + r +
           "/mail/%u\n}\nservice pop3-login {\n  chroot =\n  inet_listener pop3 {\n    address = 127.0.0.1\n    port = " +
           std::to_string(m_port) + "\n  }\n" + secureListener + "}\nservice anvil {\n  chroot =\n}\n");
  Spit(m_root / "users", std::string(kUser) + ":{PLAIN}" + kPassword + "::::::\n");
  // The file holds the password, so only its owner may read it. The owner becomes dovecot's
  // account in GiveTo, which therefore has to come after everything written above.
  fs::permissions(m_root / "users", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(m_root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  GiveTo(m_root, uid, gid);
  if (::geteuid() == 0)
    m_runAs = setpriv.toStdString() + " --reuid=nobody --regid=" + std::to_string(gid) + " --clear-groups ";

  QStringList args;
  QString program = dovecot;
  if (!m_runAs.empty()) {
    program = setpriv;
    args << "--reuid=nobody" << ("--regid=" + QString::number(gid)) << "--clear-groups" << dovecot;
  }
  args << "-c" << QString::fromStdString((m_root / "dovecot.conf").string());
  if (!Run(program, args, why)) return false;  // forks into the background
  // Set before the wait below, so that Stop ends the daemon even when it never starts to listen.
  m_started = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Both ports share the one deadline of ten seconds. A port of 0 is not in use and is skipped.
  for (int port : {m_port, m_securePort}) {
    if (!port) continue;
    for (;;) {
      QTcpSocket probe;
      probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
      if (probe.waitForConnected(200)) {
        probe.abort();
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        why = "dovecot did not listen: " + Log();
        return false;
      }
      // A refused connection returns at once, so without this pause the loop would spin.
      QThread::msleep(50);
    }
  }
  return true;
}

void Dovecot::Stop() {
  if (!m_started) return;
  // Cleared first, so a second call, such as the destructor's after an explicit Stop, does
  // nothing.
  m_started = false;
  QStringList args;
  QString program = Tool("doveadm");
  if (!m_runAs.empty()) {
    // Under setpriv doveadm itself becomes an argument, so it is added before `program` is
    // changed. It runs as the account that owns the daemon.
    args << "--reuid=nobody" << ("--regid=" + QString::number(::getpwnam("nobody")->pw_gid)) << "--clear-groups"
         << program;
    program = Tool("setpriv");
  }
  // The configuration's base_dir is how doveadm finds this instance and not another one on the
  // machine.
  args << "-c" << QString::fromStdString((m_root / "dovecot.conf").string()) << "stop";
  std::string why;
  Run(program, args, why);
}

std::string Dovecot::Log() const { return Slurp(m_root / "dovecot.log"); }

std::vector<std::string> Dovecot::Mails() const {
  std::vector<std::string> names;
  for (const char* sub : {"new", "cur"})
    for (const auto& entry : fs::directory_iterator(m_root / "mail" / kUser / "Maildir" / sub)) {
      const std::string name = entry.path().filename().string();
      // Dovecot appends flags after a colon when it moves a mail from new to cur. Cutting there,
      // "1704067200.M1P1.fixture:2,S" gives the name AddMail was called with; a name without a
      // colon stays whole.
      names.push_back(name.substr(0, name.find(':')));
    }
  // Directory order is unspecified, so the names are sorted to compare reliably.
  std::sort(names.begin(), names.end());
  return names;
}

// The socket listens before the constructor returns, so a client may connect at once and waits in
// the queue until the thread accepts it. The port is read back because the system chose it. The
// thread starts last, when the members it uses are set.
ScriptedPop3::ScriptedPop3(std::vector<std::string> greeting, Handler handler)
    : m_greeting(std::move(greeting)), m_handler(std::move(handler)) {
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(m_listen, 4) == 0 &&
      ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    m_port = ntohs(addr.sin_port);
  m_thread = std::thread([this] { Serve(); });
}

ScriptedPop3::~ScriptedPop3() {
  // The thread must be joined before the socket is closed, as it may still be polling it. It looks
  // at m_stop at least every 50 ms while it waits.
  m_stop = true;
  m_thread.join();
  ::close(m_listen);
}

std::vector<std::string> ScriptedPop3::Received() const {
  // The server's thread may be adding a line, so the list is copied under the lock.
  std::lock_guard lock(m_mutex);
  return m_received;
}

// Serves one connection at a time until m_stop is set; others wait in the listen queue. A quit
// does not close the connection from this side: it lasts until the client closes it.
void ScriptedPop3::Serve() {
  auto waitReadable = [this](int fd) {
    pollfd p{fd, POLLIN, 0};
    while (!m_stop) {
      // Short waits let m_stop be noticed. A hang-up counts as readable too, and the recv that
      // follows then ends the connection.
      if (::poll(&p, 1, 50) > 0) return true;
    }
    return false;
  };
  auto sendAll = [this](int fd, const std::vector<std::string>& segments) {
    for (size_t i = 0; i < segments.size() && !m_stop; ++i) {
      // The pause, with TCP_NODELAY set on the socket, lets each segment go out by itself; sent
      // back to back they could reach the client joined, and the cuts would test nothing.
      if (i) std::this_thread::sleep_for(std::chrono::milliseconds(40));
      size_t sent = 0;
      while (sent < segments[i].size()) {
        // MSG_NOSIGNAL turns a client that has gone away into an error return instead of a SIGPIPE
        // that would end the test program. Long segments may be taken in parts, hence the loop.
        const ssize_t n = ::send(fd, segments[i].data() + sent, segments[i].size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
      }
    }
  };
  while (waitReadable(m_listen)) {
    const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Sleeps in steps of 10 ms so that the destructor is not held up. A delay of 25 takes three
    // steps, about 30 ms.
    for (int waited = 0; waited < greetingDelayMs && !m_stop; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sendAll(fd, m_greeting);
    std::string pending;
    char chunk[4096];
    while (waitReadable(fd)) {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      pending.append(chunk, static_cast<size_t>(n));
      // One read may hold several commands or a part of one. From "user a\r\npass b\r\nst" two
      // lines are answered, and "st" stays in `pending` for the next read.
      for (size_t eol = pending.find("\r\n"); eol != std::string::npos; eol = pending.find("\r\n")) {
        const std::string line = pending.substr(0, eol);
        pending.erase(0, eol + 2);
        {
          // Recorded before the answer goes out, so a test that has the reply finds the line in
          // Received. The lock ends before sendAll, which can sleep or block.
          std::lock_guard lock(m_mutex);
          m_received.push_back(line);
        }
        sendAll(fd, m_handler(line));
      }
    }
    ::close(fd);
  }
}

// `override` is asked first, and an empty answer from it means the built-in reply, so it cannot be
// used to script silence. The handler reads `mails` on the server's thread without a lock; change
// the list only while no command is under way.
ScriptedPop3::Handler MailboxHandler(std::shared_ptr<std::vector<std::string>> mails, ScriptedPop3::Handler override) {
  return [mails, override](const std::string& line) -> std::vector<std::string> {
    if (override) {
      std::vector<std::string> answer = override(line);
      if (!answer.empty()) return answer;
    }
    std::string verb = line.substr(0, line.find(' '));
    std::transform(verb.begin(), verb.end(), verb.begin(), [](unsigned char c) { return std::tolower(c); });
    // Takes the number after the first space: "top 3 0" gives 3. A line without an argument or
    // with a word there gives 0, which no message has.
    const int n = line.find(' ') == std::string::npos ? 0 : std::atoi(line.c_str() + line.find(' ') + 1);
    const bool exists = n >= 1 && n <= static_cast<int>(mails->size());
    auto stuffed = [](const std::string& mail, bool headersOnly) {
      std::string out;
      size_t at = 0;
      bool inBody = false;
      int bodyLines = 0;
      while (at < mail.size()) {
        size_t end = mail.find("\r\n", at);
        if (end == std::string::npos) end = mail.size();
        const std::string l = mail.substr(at, end - at);
        // TOP gets the headers, the empty line and at most one body line, whatever count the
        // command asked for.
        if (inBody && headersOnly && ++bodyLines > 1) break;
        // A line that begins with a dot gets a second one, so it cannot be taken for the
        // terminator. A last line without CR LF gets one.
        out += (l.rfind('.', 0) == 0 ? "." : "") + l + "\r\n";
        if (l.empty()) inBody = true;
        at = end + 2;
      }
      return out + ".\r\n";
    };
    if (verb == "user" || verb == "pass" || verb == "quit") return {"+OK\r\n"};
    if (verb == "capa") return {"+OK\r\nUSER\r\nUIDL\r\nTOP\r\n.\r\n"};
    if (verb == "stat") {
      size_t size = 0;
      for (const std::string& m : *mails) size += m.size();
      return {"+OK " + std::to_string(mails->size()) + " " + std::to_string(size) + "\r\n"};
    }
    if (verb == "list" || verb == "uidl") {
      std::string out = "+OK\r\n";
      // Messages count from 1. The uidl ids follow the position, so they shift when a mail is
      // taken out of the list.
      for (size_t i = 0; i < mails->size(); ++i)
        out += std::to_string(i + 1) + " " + (verb == "list" ? std::to_string((*mails)[i].size()) : "id-" + std::to_string(i + 1)) + "\r\n";
      return {out + ".\r\n"};
    }
    if ((verb == "top" || verb == "retr") && exists)
      return {"+OK\r\n" + stuffed((*mails)[static_cast<size_t>(n - 1)], verb == "top")};
    // Reached by unknown verbs and by top or retr with a number outside the mailbox.
    return {"-ERR no such thing\r\n"};
  };
}

}  // namespace TestSupport
