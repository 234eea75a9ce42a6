// CPop3Client: a POP3 (RFC 1939) mail client over TCP with TLS, used on one
// thread (the mail check's worker) with blocking waits. Every operation
// reports failure by a false result and leaves a short English error text.
// The server is outside input: every reply is bounded, status lines by
// length, whole replies at 16 MiB; multi-line replies are dot-unstuffed.
#pragma once

#include <QtGlobal>
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

class QSslSocket;

class CPop3Client {
 public:
  // The largest whole reply kept; past it the reply fails with "Memory Error!".
  static constexpr size_t kMaxReply = 16u << 20;
  // The longest status line (the first line of every reply, CR LF included).
  static constexpr size_t kMaxStatusLine = 4096;
  // Port on which the connection is TLS from the start (POP3S).
  static constexpr int kImplicitTlsPort = 995;
  // The most bytes the socket holds of its own between reads.
  static constexpr qint64 kSocketBuffer = 256 * 1024;

  CPop3Client();
  virtual ~CPop3Client();
  CPop3Client(const CPop3Client&) = delete;
  CPop3Client& operator=(const CPop3Client&) = delete;

  // The most bytes taken from the socket in one read.
  void SetBufferSize(int bytes);
  // How long a reply may stay silent, in milliseconds.
  void SetTimeout(int milliseconds);
  // A PEM file of further certificate authorities trusted beside the
  // system's, or "" for the system's alone.
  void SetCaFile(const std::string& path) { m_caFile = path; }
  // USER/PASS on a connection without TLS only when allowed.
  void SetAllowPlainLogin(bool allow) { m_allowPlainLogin = allow; }
  // A stop asked through the token ends every wait at once as a failure.
  void SetStopToken(std::stop_token token) { m_stop = std::move(token); }

  // Opens the connection and reads the greeting, with the server's
  // certificate verified for `host` whenever TLS is used. On port 995 TLS
  // from the start; on any other port plain, and when no greeting came
  // within the Timeout, once more with TLS from the start (never plain
  // again): when that fails too the error is "No Greeting!", unless the TLS
  // handshake itself found fault ("Secure Connection Fail!").
  bool Connect(const std::string& host, int port);
  // TLS from the start exactly when `implicitTls`.
  bool Connect(const std::string& host, int port, bool implicitTls);
  // The server's capabilities, one line each (CAPA).
  bool Capa(std::vector<std::string>& capabilities);
  // Turns the connection into TLS by STLS, the certificate verified.
  bool StartTls();
  // A user name or password holding CR, LF or NUL is refused before
  // anything is sent ("Bad Character!"), as is any such command line.
  bool Login(const std::string& user, const std::string& password, bool useApop);
  // Whether `value` can stand in a command line: no CR, LF or NUL.
  static bool FitsCommandLine(const std::string& value);
  // The STAT reply without its status word: "count size".
  bool Stat(std::string& reply);
  // The lines of the LIST reply, "number size" each.
  bool List(std::vector<std::string>& lines);
  // The unique id of each message by its number (UIDL); ids that are not
  // 1 to 70 printable characters are left out.
  bool Uidl(std::map<int, std::string>& ids);
  // The whole TOP n 1 reply, status line and closing "." line included.
  bool Top(int n, std::string& headers);
  // The whole RETR n reply, status line and closing "." line included; a
  // message past kMaxReply fails with "Memory Error!" on a connection that
  // stays open.
  bool Retr(int n, std::string& text);
  bool Dele(int n);
  // The Subject and From header values of message n, each from its own TOP.
  bool GetSubject(int n, std::string& subject);
  bool GetSender(int n, std::string& sender);
  bool Quit();
  bool Disconnect();

  void GetLastErrorText(std::string& text) const;
  void SetLastErrorText(const std::string& text);
  // The TLS library's words for the last failed secure connection.
  std::string TlsErrorDetail() const;

  bool IsConnected() const { return m_connected.load(); }
  bool IsLoggedIn() const { return m_loggedIn.load(); }
  bool IsEncrypted() const;

  // The MD5 digest (RFC 1321) as 32 lower-case hexadecimal digits.
  static std::string Md5Hex(const void* data, size_t length);
  // A header's value in a message's header block: the text after "Tag: "
  // up to the end of its line, of the first line that starts with the tag
  // (exact case) before the blank line that ends the headers.
  static bool FindHeader(const std::string& message, const std::string& tag, std::string& value);

 private:
  enum class Reply { Single, Multi };
  bool Open(const std::string& host, int port, bool implicitTls);
  bool Command(const std::string& text, Reply kind, const char* errorText, std::string* reply);
  bool Send(const std::string& text);
  // Waits for a whole reply, at most `silentMs` (the time-out when < 0)
  // without a byte. A multi-line reply past kMaxReply is read to its end and
  // thrown away: it fails with "Memory Error!" and the connection stays.
  bool WaitForReply(Reply kind, std::string& reply, int silentMs = -1);
  bool WaitForTls();
  bool Ready();
  bool TopHeader(int n, const std::string& tag, const char* missing, std::string& value);
  void Abort();

  std::unique_ptr<QSslSocket> m_socket;
  std::string m_host;
  std::atomic<bool> m_connected{false};
  std::atomic<bool> m_loggedIn{false};
  std::atomic<bool> m_busy{false};
  qint64 m_bufferSize = 2048;
  int m_timeoutMs = 20000;
  std::string m_received;  // bytes read and not yet handed out as a reply
  std::string m_timeStamp;
  std::string m_caFile;
  bool m_allowPlainLogin = false;
  std::stop_token m_stop;
  mutable std::mutex m_errorMutex;
  std::string m_lastError;
  std::string m_tlsDetail;
  bool m_handshakeFault = false;  // the last TLS handshake found fault with the server
};
