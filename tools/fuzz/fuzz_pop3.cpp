// The mail check against a scripted POP3 server in the same process: the
// server sends the input's first reply as its greeting and one more reply
// for each command line it receives, and closes the connection when the
// replies run out or the client stays silent. The check runs whole, as the
// program runs it (CAPA, USER and PASS without TLS, STAT, LIST, UIDL, TOP,
// RETR, QUIT), into a tracking folder, a processed mail list and a mail log.
// Input: the server's replies, separated by "#--#".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/fuzz/fuzz_support.h"
#include "zentrovo/mail_check.h"
#include "zentrovo/pop3_client.h"

namespace {

constexpr size_t kMaxReplies = 64;
constexpr int kSilentMs = 50;  // a client that sends nothing for this long is done

class ScriptedServer {
 public:
  ScriptedServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listen, 4) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      std::abort();
    m_port = ntohs(address.sin_port);
    std::thread([this] { Serve(); }).detach();  // lives as long as the process
  }
  int Port() const { return m_port; }

  // Waits until the last connection has ended, then takes the replies of the next check.
  void Script(std::vector<std::string> replies) {
    std::unique_lock lock(m_mutex);
    m_idle.wait_for(lock, std::chrono::seconds(5), [this] { return !m_busy; });
    m_replies = std::move(replies);
    m_next = 0;
  }
  // The commands (first word) answered since the last call.
  std::set<std::string> TakeAnswered() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_answered, {});
  }

 private:
  // The next reply; false when there is none left.
  bool NextReply(std::string& reply, const std::string& command) {
    std::lock_guard lock(m_mutex);
    if (m_next >= m_replies.size()) return false;
    reply = m_replies[m_next++];
    if (!command.empty()) {
      std::string word = command.substr(0, command.find(' '));
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      m_answered.insert(word);
    }
    return true;
  }

  void Serve() {
    for (;;) {
      const int peer = ::accept(m_listen, nullptr, nullptr);
      if (peer < 0) continue;
      {
        std::lock_guard lock(m_mutex);
        m_busy = true;
      }
      Converse(peer);
      ::close(peer);
      {
        std::lock_guard lock(m_mutex);
        m_busy = false;
      }
      m_idle.notify_all();
    }
  }

  static bool SendAll(int peer, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(peer, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  void Converse(int peer) {
    std::string reply;
    if (!NextReply(reply, "") || !SendAll(peer, reply)) return;
    std::string received;
    char buffer[4096];
    for (;;) {
      pollfd wait{peer, POLLIN, 0};
      if (::poll(&wait, 1, kSilentMs) <= 0) return;
      const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      received.append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = received.find("\r\n")) != std::string::npos;) {
        const std::string command = received.substr(0, end);
        received.erase(0, end + 2);
        if (!NextReply(reply, command) || !SendAll(peer, reply)) return;
      }
    }
  }

  int m_listen = -1;
  int m_port = 0;
  std::mutex m_mutex;
  std::condition_variable m_idle;
  bool m_busy = false;
  std::vector<std::string> m_replies;
  size_t m_next = 0;
  std::set<std::string> m_answered;
};

ScriptedServer* g_server = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  g_server = new ScriptedServer;
  Fuzz::Expect({"a UIDL reply", "a TOP reply", "a RETR reply", "a header found"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = Fuzz::Fields(Fuzz::Bytes(data, size), "#--#", kMaxReplies);
  std::vector<std::string> replies;
  for (const std::string_view part : parts) {
    std::string value;
    if (CPop3Client::FindHeader(std::string(part), "Subject:", value)) Fuzz::Reached("a header found");
    replies.emplace_back(part);
  }
  while (!replies.empty() && replies.back().empty()) replies.pop_back();
  g_server->Script(std::move(replies));

  const std::filesystem::path folder = Fuzz::Folder() / "mail";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder / "tracking");
  MailCheckSettings settings;
  settings.server = "127.0.0.1";
  settings.port = g_server->Port();
  settings.user = "skipper";
  settings.password = "secret";
  settings.timeoutSeconds = 1;
  settings.allowPlainLogin = true;
  settings.serviceSender = "tracking@example.org";
  settings.trackingFolder = folder / "tracking";
  settings.vesselAutoRemove = (size & 1) != 0;
  settings.generateRoutes = true;
  settings.processedFile = folder / "processed.txt";
  settings.mailLogFolder = folder / "log";
  static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;  // the check's status lines on stderr
  CheckTrailMail(settings, [](const std::string& line) {
    if (verbose) std::fprintf(stderr, "%s", line.c_str());
  });

  const std::set<std::string> answered = g_server->TakeAnswered();
  if (answered.count("UIDL")) Fuzz::Reached("a UIDL reply");
  if (answered.count("TOP")) Fuzz::Reached("a TOP reply");
  if (answered.count("RETR")) Fuzz::Reached("a RETR reply");
  return 0;
}
