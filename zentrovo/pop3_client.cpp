#include "zentrovo/pop3_client.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <algorithm>

#include "common/text_scan.h"
#include "platform/fs.h"

namespace {

// A wait is cut into slices of this length so that a stop is seen at once.
constexpr int kSliceMs = 50;

// Lines of a multi-line reply lose the dot that the server put before a
// line that starts with one; `bodyStart` is where the first body line
// starts and `terminator` where the closing "." line starts.
std::string Unstuff(const std::string& raw, size_t bodyStart, size_t terminator) {
  std::string out = raw.substr(0, bodyStart);
  out.reserve(raw.size());
  size_t at = bodyStart;
  while (at < terminator) {
    size_t end = raw.find("\r\n", at);
    if (end == std::string::npos || end + 2 > terminator) end = terminator - 2;
    if (raw[at] == '.') ++at;
    out.append(raw, at, end + 2 - at);
    at = end + 2;
  }
  out += ".\r\n";
  return out;
}

// The lines of a multi-line reply between its status line and its closing
// "." line, without their CR LF.
std::vector<std::string> BodyLines(const std::string& reply) {
  std::vector<std::string> lines;
  size_t at = reply.find("\r\n") + 2;
  for (size_t end = reply.find("\r\n", at); end != std::string::npos; at = end + 2, end = reply.find("\r\n", at))
    if (reply.compare(at, end - at, ".") != 0) lines.push_back(reply.substr(at, end - at));
  return lines;
}

bool ValidUid(const std::string& uid) {
  if (uid.empty() || uid.size() > 70) return false;
  return std::all_of(uid.begin(), uid.end(), [](char c) { return c >= 0x21 && c <= 0x7e; });
}

}  // namespace

CPop3Client::CPop3Client() = default;

CPop3Client::~CPop3Client() {
  if (m_socket) Disconnect();
}

void CPop3Client::SetBufferSize(int bytes) { m_bufferSize = std::max(1, bytes); }

void CPop3Client::SetTimeout(int milliseconds) { m_timeoutMs = std::max(1, milliseconds); }

void CPop3Client::GetLastErrorText(std::string& text) const {
  std::lock_guard lock(m_errorMutex);
  if (!m_lastError.empty()) text = m_lastError;
}

void CPop3Client::SetLastErrorText(const std::string& text) {
  std::lock_guard lock(m_errorMutex);
  m_lastError = text;
}

std::string CPop3Client::TlsErrorDetail() const {
  std::lock_guard lock(m_errorMutex);
  return m_tlsDetail;
}

bool CPop3Client::IsEncrypted() const { return m_socket && m_socket->isEncrypted(); }

std::string CPop3Client::Md5Hex(const void* data, size_t length) {
  const QByteArray digest = QCryptographicHash::hash(
      QByteArrayView(static_cast<const char*>(data), static_cast<qsizetype>(length)), QCryptographicHash::Md5);
  return digest.toHex().toStdString();
}

bool CPop3Client::FindHeader(const std::string& message, const std::string& tag, std::string& value) {
  size_t at = 0;
  while (at < message.size()) {
    size_t end = message.find("\r\n", at);
    if (end == std::string::npos) end = message.size();
    if (end == at) return false;  // the blank line that ends the headers
    if (message.compare(at, tag.size(), tag) == 0) {
      size_t from = at + tag.size();
      if (from < end && message[from] == ' ') ++from;
      value = message.substr(from, end - from);
      return true;
    }
    at = end + 2;
  }
  return false;
}

void CPop3Client::Abort() {
  if (m_socket) m_socket->abort();
  m_received.clear();
  m_connected = false;
  m_loggedIn = false;
}

bool CPop3Client::FitsCommandLine(const std::string& value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

bool CPop3Client::Connect(const std::string& host, int port) {
  if (port == kImplicitTlsPort) return Connect(host, port, true);
  // Every wait ends by the Timeout alone: a slow plain server is waited for
  // as long as any reply; TLS from the start follows only a silent one (a
  // POP3S server on another port says nothing until the client's hello).
  if (Open(host, port, false)) return true;
  std::string why;
  GetLastErrorText(why);
  if (why != "No Greeting!") return false;
  if (Open(host, port, true)) return true;
  GetLastErrorText(why);
  // A handshake that found fault with the server's certificate names it;
  // one that got no TLS answer at all means there was no greeting either way.
  if (why == "Secure Connection Fail!" && m_handshakeFault) return false;
  if (why == "Stopped!" || why == "CA File error!" || why == "Hostname Error!") return false;
  SetLastErrorText("No Greeting!");
  return false;
}

bool CPop3Client::Connect(const std::string& host, int port, bool implicitTls) {
  return Open(host, port, implicitTls);
}

bool CPop3Client::Open(const std::string& host, int port, bool implicitTls) {
  if (m_socket) Disconnect();
  m_handshakeFault = false;
  m_connected = false;
  m_loggedIn = false;
  m_received.clear();
  m_timeStamp.clear();
  m_host = host;
  {
    std::lock_guard lock(m_errorMutex);
    m_tlsDetail.clear();
  }
  if (port < 1 || port > 65535) {
    SetLastErrorText("Connect POP3 Server Fail!");
    return false;
  }

  // A dotted address is used as it stands; a name is looked up.
  const QString hostText = QString::fromStdString(host);
  QHostAddress address;
  if (!address.setAddress(hostText)) {
    const QHostInfo info = QHostInfo::fromName(hostText);
    const QList<QHostAddress> found = info.addresses();
    if (info.error() != QHostInfo::NoError || found.isEmpty()) {
      SetLastErrorText("Hostname Error!");
      return false;
    }
    address = found.front();
    for (const QHostAddress& a : found)
      if (a.protocol() == QAbstractSocket::IPv4Protocol) {
        address = a;
        break;
      }
  }

  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setPeerVerifyMode(QSslSocket::VerifyPeer);
  if (!m_caFile.empty()) {
    const QList<QSslCertificate> extra =
        QSslCertificate::fromPath(Platform::Fs::PathToQString(m_caFile), QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    if (extra.isEmpty()) {
      SetLastErrorText("CA File error!");
      return false;
    }
    config.addCaCertificates(extra);
  }
  m_socket = std::make_unique<QSslSocket>();
  m_socket->setSslConfiguration(config);
  m_socket->setPeerVerifyName(hostText);
  // Qt reads the socket into its own buffer only up to this; the rest waits
  // in the system for the next read.
  m_socket->setReadBufferSize(kSocketBuffer);

  if (implicitTls)
    m_socket->connectToHostEncrypted(address.toString(), static_cast<quint16>(port), hostText);
  else
    m_socket->connectToHost(address, static_cast<quint16>(port));
  QElapsedTimer waited;
  waited.start();
  while (m_socket->state() != QAbstractSocket::ConnectedState) {
    if (m_stop.stop_requested()) {
      SetLastErrorText("Stopped!");
      Abort();
      return false;
    }
    if (m_socket->state() == QAbstractSocket::UnconnectedState || waited.elapsed() > m_timeoutMs) {
      SetLastErrorText("Connect POP3 Server Fail!");
      Abort();
      return false;
    }
    m_socket->waitForConnected(kSliceMs);
  }
  if (implicitTls && !WaitForTls()) return false;

  SetLastErrorText("Connect POP3 Server Succeed!");
  m_connected = true;
  std::string greeting;
  if (!WaitForReply(Reply::Single, greeting)) {
    std::string why;
    GetLastErrorText(why);
    if (why == "Connection TimeOut!") SetLastErrorText("No Greeting!");
    return false;
  }
  const size_t open = greeting.find('<');
  const size_t close = open == std::string::npos ? open : greeting.find('>', open);
  if (close != std::string::npos) m_timeStamp = greeting.substr(open, close - open + 1);
  return true;
}

bool CPop3Client::WaitForTls() {
  QElapsedTimer waited;
  waited.start();
  while (!m_socket->isEncrypted()) {
    if (m_stop.stop_requested()) {
      SetLastErrorText("Stopped!");
      Abort();
      return false;
    }
    if (m_socket->state() == QAbstractSocket::UnconnectedState || waited.elapsed() > m_timeoutMs) {
      QStringList why;
      for (const QSslError& e : m_socket->sslHandshakeErrors()) why << e.errorString();
      m_handshakeFault = !why.isEmpty();
      if (why.isEmpty()) why << m_socket->errorString();
      {
        std::lock_guard lock(m_errorMutex);
        m_tlsDetail = why.join("; ").toStdString();
      }
      SetLastErrorText("Secure Connection Fail!");
      Abort();
      return false;
    }
    m_socket->waitForEncrypted(kSliceMs);
  }
  return true;
}

bool CPop3Client::Send(const std::string& text) {
  const qint64 written = m_socket->write(text.data(), static_cast<qint64>(text.size()));
  bool sent = written == static_cast<qint64>(text.size());
  QElapsedTimer waited;
  waited.start();
  while (sent && m_socket->bytesToWrite() > 0) {
    if (m_stop.stop_requested() || waited.elapsed() > m_timeoutMs ||
        m_socket->state() != QAbstractSocket::ConnectedState) {
      sent = false;
      break;
    }
    m_socket->waitForBytesWritten(kSliceMs);
  }
  if (!sent) {
    SetLastErrorText(m_stop.stop_requested() ? "Stopped!" : "Socket error!");
    Abort();
  }
  return sent;
}

bool CPop3Client::WaitForReply(Reply kind, std::string& reply, int silentMs) {
  const int limitMs = silentMs < 0 ? m_timeoutMs : silentMs;
  m_busy = true;
  struct Idle {
    std::atomic<bool>& busy;
    ~Idle() { busy = false; }
  } idle{m_busy};
  QElapsedTimer silent;
  silent.start();
  size_t scanFrom = 0;
  // Past kMaxReply the rest of the reply is read only to find its end: only
  // the last bytes are kept, which may hold the start of the terminator.
  bool discarding = false;
  auto fail = [&](const char* text) {
    SetLastErrorText(text);
    Abort();
    return false;
  };
  for (;;) {
    // A reply is complete when what has arrived holds its terminator,
    // wherever the segments were cut.
    const size_t eol = discarding ? std::string::npos : m_received.find("\r\n");
    if (discarding) {
      const size_t end = m_received.find("\r\n.\r\n");
      if (end != std::string::npos) {
        m_received.erase(0, end + 5);
        SetLastErrorText("Memory Error!");
        return false;
      }
      if (m_received.size() > 4) m_received.erase(0, m_received.size() - 4);
    } else if (eol != std::string::npos) {
      if (eol + 2 > kMaxStatusLine) return fail("Reply line too long!");
      if (kind == Reply::Single || m_received[0] == '-') {
        reply = m_received.substr(0, eol + 2);
        m_received.erase(0, eol + 2);
        return true;
      }
      const size_t end = m_received.find("\r\n.\r\n", std::max(eol, scanFrom));
      if (end != std::string::npos && end + 5 > kMaxReply) {
        // Past the bound however the segments came: a reply that arrived
        // whole in one read is refused as one read piece by piece is.
        m_received.erase(0, end + 5);
        SetLastErrorText("Memory Error!");
        return false;
      }
      if (end != std::string::npos) {
        reply = Unstuff(m_received, eol + 2, end + 2);
        m_received.erase(0, end + 5);
        return true;
      }
      scanFrom = std::max(eol, m_received.size() - 4);
    } else if (m_received.size() >= kMaxStatusLine) {
      return fail("Reply line too long!");
    }
    if (!discarding && m_received.size() > kMaxReply) {
      if (kind != Reply::Multi || eol == std::string::npos) return fail("Memory Error!");
      // The terminator is not in what came so far, save perhaps its start
      // in the last four bytes: only those are kept.
      discarding = true;
      m_received.erase(0, m_received.size() - 4);
      continue;
    }
    if (m_stop.stop_requested()) return fail("Stopped!");

    if (m_socket->bytesAvailable() == 0) {
      if (m_socket->state() != QAbstractSocket::ConnectedState) return fail("Connection Closed!");
      const qint64 left = limitMs - silent.elapsed();
      if (left <= 0) return fail("Connection TimeOut!");
      m_socket->waitForReadyRead(static_cast<int>(std::min<qint64>(left, kSliceMs)));
      continue;
    }
    // Take what is there, a chunk at a time; a read that finds nothing
    // more ends the read.
    while (m_socket->bytesAvailable() > 0 && m_received.size() <= kMaxReply) {
      const size_t before = m_received.size();
      const qint64 want = std::min<qint64>(m_bufferSize, m_socket->bytesAvailable());
      m_received.resize(before + static_cast<size_t>(want));
      const qint64 got = m_socket->read(m_received.data() + before, want);
      m_received.resize(before + static_cast<size_t>(std::max<qint64>(got, 0)));
      if (got < 0) return fail("Socket Read Error!");
      if (got == 0) break;
    }
    silent.restart();
  }
}

bool CPop3Client::Ready() {
  if (!m_socket || !m_connected) {
    SetLastErrorText("Socket not Create!");
    return false;
  }
  if (!m_loggedIn) {
    SetLastErrorText("Not Connected!");
    return false;
  }
  return true;
}

bool CPop3Client::Command(const std::string& text, Reply kind, const char* errorText, std::string* reply) {
  // The last guard: one line, ended by its own CR LF, nothing inside it that
  // a server could read as the end of it.
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0 ||
      !FitsCommandLine(text.substr(0, text.size() - 2))) {
    SetLastErrorText("Bad Character!");
    return false;
  }
  if (!Send(text)) return false;
  std::string answer;
  if (!WaitForReply(kind, answer)) return false;
  if (answer.empty() || answer[0] == '-') {
    SetLastErrorText(errorText);
    return false;
  }
  if (reply) *reply = std::move(answer);
  return true;
}

bool CPop3Client::Capa(std::vector<std::string>& capabilities) {
  capabilities.clear();
  if (!m_socket || !m_connected) {
    SetLastErrorText("Socket not Create!");
    return false;
  }
  std::string reply;
  if (!Command("capa\r\n", Reply::Multi, "Get Capabilities error!", &reply)) return false;
  capabilities = BodyLines(reply);
  return true;
}

bool CPop3Client::StartTls() {
  if (!m_socket || !m_connected) {
    SetLastErrorText("Socket not Create!");
    return false;
  }
  if (!Command("stls\r\n", Reply::Single, "STLS error!", nullptr)) return false;
  // Bytes that came after the server's go-ahead were sent before TLS and
  // could be anyone's: the connection is refused rather than read on.
  if (!m_received.empty() || m_socket->bytesAvailable() > 0) {
    SetLastErrorText("STLS error!");
    Abort();
    return false;
  }
  m_socket->startClientEncryption();
  return WaitForTls();
}

bool CPop3Client::Login(const std::string& user, const std::string& password, bool useApop) {
  m_loggedIn = false;
  if (!m_socket || !m_connected) {
    SetLastErrorText("Socket not Create!");
    return false;
  }
  if (!FitsCommandLine(user) || !FitsCommandLine(password)) {
    SetLastErrorText("Bad Character!");
    return false;
  }
  if (useApop) {
    if (m_timeStamp.empty()) {
      SetLastErrorText("Apop error!");
      return false;
    }
    const std::string secret = m_timeStamp + password;
    if (!Command("apop " + user + " " + Md5Hex(secret.data(), secret.size()) + "\r\n", Reply::Single,
                 "Username or Password error!", nullptr))
      return false;
  } else {
    if (!IsEncrypted() && !m_allowPlainLogin) {
      SetLastErrorText("Login without encryption refused!");
      return false;
    }
    if (!Command("user " + user + "\r\n", Reply::Single, "User Name error!", nullptr)) return false;
    if (!Command("pass " + password + "\r\n", Reply::Single, "User or Password error!", nullptr)) return false;
  }
  m_loggedIn = true;
  return true;
}

bool CPop3Client::Stat(std::string& reply) {
  if (!Ready()) return false;
  std::string answer;
  if (!Command("stat\r\n", Reply::Single, "Get Stat error!", &answer)) return false;
  reply = answer.size() >= 6 ? answer.substr(4, answer.size() - 6) : std::string();
  return true;
}

bool CPop3Client::List(std::vector<std::string>& lines) {
  if (!Ready()) return false;
  std::string reply;
  if (!Command("list\r\n", Reply::Multi, "Get Mail List error!", &reply)) return false;
  lines = BodyLines(reply);
  return true;
}

bool CPop3Client::Uidl(std::map<int, std::string>& ids) {
  ids.clear();
  if (!Ready()) return false;
  std::string reply;
  if (!Command("uidl\r\n", Reply::Multi, "Get Mail Id error!", &reply)) return false;
  for (const std::string& line : BodyLines(reply)) {
    TextScan scan(line);
    int n = 0;
    if (!scan.Int(n) || n < 1) continue;
    const std::string uid(TrimCSpace(std::string_view(line).substr(scan.Position())));
    if (ValidUid(uid)) ids[n] = uid;
  }
  return true;
}

bool CPop3Client::Top(int n, std::string& headers) {
  if (!Ready()) return false;
  return Command("top " + std::to_string(n) + " 1\r\n", Reply::Multi, "Get Mail Header error!", &headers);
}

bool CPop3Client::Retr(int n, std::string& text) {
  if (!Ready()) return false;
  return Command("retr " + std::to_string(n) + "\r\n", Reply::Multi, "Get Mail error!", &text);
}

bool CPop3Client::Dele(int n) {
  if (!Ready()) return false;
  return Command("dele " + std::to_string(n) + "\r\n", Reply::Single, "Delete Mail error!", nullptr);
}

bool CPop3Client::TopHeader(int n, const std::string& tag, const char* missing, std::string& value) {
  std::string headers;
  if (!Top(n, headers)) return false;
  if (!FindHeader(headers.substr(headers.find("\r\n") + 2), tag, value)) {
    SetLastErrorText(missing);
    return false;
  }
  return true;
}

bool CPop3Client::GetSubject(int n, std::string& subject) { return TopHeader(n, "Subject:", "No Subject!", subject); }

bool CPop3Client::GetSender(int n, std::string& sender) { return TopHeader(n, "From:", "No Sender!", sender); }

bool CPop3Client::Quit() {
  if (!Ready()) return false;
  if (!Send("quit\r\n")) return false;
  m_connected = false;
  m_loggedIn = false;
  return true;
}

bool CPop3Client::Disconnect() {
  if (m_connected && m_loggedIn) Quit();
  if (m_socket) {
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
      m_socket->disconnectFromHost();
      if (m_socket->state() != QAbstractSocket::UnconnectedState) m_socket->waitForDisconnected(500);
    }
    m_socket->abort();
    m_socket.reset();
  }
  m_received.clear();
  m_connected = false;
  m_loggedIn = false;
  return true;
}
