// The topic server over a real local socket: the requests and their answers,
// the advise loop, the line limit, requests waiting for the one that runs,
// the user-only folder, the refusal of another user's process and a peer
// that floods the topic.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/ipc.h"
#include "testenv/flood.h"
#include "testenv/test_env.h"

namespace {

namespace fs = std::filesystem;
using Platform::Ipc::TopicServer;

// A client of the topic on the same event loop as the server.
class Client {
 public:
  explicit Client(const fs::path& path) {
    m_socket.connectToServer(QString::fromStdString(path.string()));
    Pump([this] { return m_socket.state() == QLocalSocket::ConnectedState; });
  }
  bool Connected() const { return m_socket.state() == QLocalSocket::ConnectedState; }
  void Send(const std::string& line) {
    m_socket.write(line.data(), static_cast<qint64>(line.size()));
    m_socket.flush();
  }
  // The next line from the server ("(none)" when none came).
  std::string Line() {
    Pump([this] { return m_socket.canReadLine(); });
    if (!m_socket.canReadLine()) return "(none)";
    return m_socket.readLine().trimmed().toStdString();
  }
  std::string Ask(const std::string& line) {
    Send(line + "\n");
    return Line();
  }
  bool ClosedByServer() {
    Pump([this] { return m_socket.state() == QLocalSocket::UnconnectedState; });
    return m_socket.state() == QLocalSocket::UnconnectedState;
  }
  static void Pump(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

 private:
  QLocalSocket m_socket;
};

class IpcTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    server = std::make_unique<TopicServer>("Velkar", "QXDDE");
    server->SetItem("DataBuffer", "READY");
    server->OnExecute = [this](const std::string& command) {
      executed.push_back(command);
      return command == "YES";
    };
    server->OnConnect = [this] { ++connects; };
    const auto refused = server->Listen();
    ASSERT_FALSE(refused) << *refused;
  }
  void TearDown() override {
    server.reset();
    TestEnv::TearDown();
  }
  std::unique_ptr<TopicServer> server;
  std::vector<std::string> executed;
  int connects = 0;
};

TEST_F(IpcTest, RequestsAndAnswers) {
  EXPECT_EQ(server->SocketPath(), Home() / "run" / "Velkar" / "QXDDE");
  Client c(server->SocketPath());
  ASSERT_TRUE(c.Connected());
  Client::Pump([this] { return connects == 1; });
  EXPECT_EQ(connects, 1);
  const std::pair<const char*, const char*> cases[] = {
      {"REQUEST DataBuffer", "READY"},      {"EXECUTE YES", "PROCESSED"},
      {"EXECUTE no", "NOT PROCESSED"},      {"EXECUTE", "NOT PROCESSED"},
      {"execute YES", "ERROR unknown request"}, {"REQUEST Other", "ERROR unknown item"},
      {"", "ERROR unknown request"},        {"EXECUTE YES\r", "PROCESSED"}};
  for (const auto& [request, answer] : cases) EXPECT_EQ(c.Ask(request), answer) << request;
  EXPECT_EQ(executed, (std::vector<std::string>{"YES", "no", "", "YES"}));
  // Several requests in one write are answered in order.
  c.Send("EXECUTE YES\nREQUEST DataBuffer\nEXECUTE x\n");
  EXPECT_EQ(c.Line(), "PROCESSED");
  EXPECT_EQ(c.Line(), "READY");
  EXPECT_EQ(c.Line(), "NOT PROCESSED");

  // The advise loop: the text now, then every setting.
  Client watcher(server->SocketPath());
  EXPECT_EQ(watcher.Ask("ADVISE DataBuffer"), "ADVISE DataBuffer READY");
  server->SetItem("DataBuffer", "GO");
  EXPECT_EQ(watcher.Line(), "ADVISE DataBuffer GO");
  EXPECT_EQ(c.Ask("REQUEST DataBuffer"), "GO");
}

TEST_F(IpcTest, LongLinesCloseTheConnection) {
  Client c(server->SocketPath());
  EXPECT_EQ(c.Ask("EXECUTE " + std::string(Platform::Ipc::kMaxLine - 8, 'A')), "NOT PROCESSED");
  EXPECT_EQ(c.Ask("EXECUTE " + std::string(Platform::Ipc::kMaxLine, 'A')), "ERROR line too long");
  EXPECT_TRUE(c.ClosedByServer());
  // A line without an end, sent in pieces, is refused as soon as it is too long.
  Client d(server->SocketPath());
  for (int i = 0; i < 5; ++i) d.Send(std::string(1000, 'B'));
  EXPECT_EQ(d.Line(), "ERROR line too long");
  EXPECT_TRUE(d.ClosedByServer());
  // The server goes on.
  Client e(server->SocketPath());
  EXPECT_EQ(e.Ask("REQUEST DataBuffer"), "READY");
}

TEST_F(IpcTest, RequestsWaitForTheOneThatRuns) {
  std::vector<std::string> order;
  std::unique_ptr<Client> second;
  server->OnExecute = [&](const std::string& command) {
    order.push_back(command);
    if (command == "ASK") {
      // A question is open: its event loop runs while the other client's
      // request arrives.
      second->Send("EXECUTE NEXT\n");
      QEventLoop loop;
      QTimer::singleShot(200, &loop, &QEventLoop::quit);
      loop.exec();
      order.push_back("ASK answered");
    }
    return true;
  };
  Client first(server->SocketPath());
  second = std::make_unique<Client>(server->SocketPath());
  EXPECT_EQ(first.Ask("EXECUTE ASK"), "PROCESSED");
  EXPECT_EQ(second->Line(), "PROCESSED");
  EXPECT_EQ(order, (std::vector<std::string>{"ASK", "ASK answered", "NEXT"}));
}

// A peer that floods the topic with requests and never reads the answers
// (a long item's text each): the answers waiting for it stay within their
// bound, so the process does not grow with the flood; the peer is cut off,
// and another peer's request after the flood is answered at once.
TEST_F(IpcTest, AFloodingPeerIsCutOffWithinTheBoundAndTheNextRequestIsAnswered) {
  server->SetItem("DataBuffer", std::string(4000, 'D'));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = server->SocketPath().string();
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const double before = TestSupport::ResidentMiB();
  double most = before;
  {
    TestSupport::Flood flood(
        [fd](const std::string& bytes) {
          // Fifty requests at a time, each lot answered before the next
          // comes, so that none waits behind another: only the answers pile
          // up.
          const size_t lot = 50 * std::strlen("REQUEST DataBuffer\n");
          for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(fd, bytes.data() + sent, std::min(lot, bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) return false;  // cut off
            sent += static_cast<size_t>(n);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          return true;
        },
        "REQUEST DataBuffer\n");
    QElapsedTimer t;
    t.start();
    while (flood.Running() && t.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      most = std::max(most, TestSupport::ResidentMiB());
    }
    // The flood would go on for 1.5 s: it ends early when the peer is cut off.
    EXPECT_LT(t.elapsed(), 1200) << "the flooding peer was not cut off";
  }
  ::close(fd);
  EXPECT_LT(most - before, TestSupport::kFloodGrowthMiB) << "MiB grown in the flood";
  Client next(server->SocketPath());
  EXPECT_EQ(next.Ask("EXECUTE YES"), "PROCESSED");
  EXPECT_EQ(executed, std::vector<std::string>{"YES"});
}

TEST_F(IpcTest, TheFolderIsTheUsersAlone) {
  struct stat st {};
  ASSERT_EQ(::stat(server->SocketPath().parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  server->Close();
  // A folder others may enter, or a link in its place, is refused.
  const fs::path folder = server->SocketPath().parent_path();
  ::chmod(folder.c_str(), 0755);
  EXPECT_TRUE(server->Listen());
  fs::remove_all(folder);
  fs::create_directories(Home() / "elsewhere");
  fs::create_directory_symlink(Home() / "elsewhere", folder);
  EXPECT_TRUE(server->Listen());
  EXPECT_FALSE(server->IsListening());
}

TEST_F(IpcTest, AnotherUsersPeerIsRefused) {
  // A plain socket in a folder everyone may enter, so that only the peer
  // check stands between the other user and the server.
  const fs::path open = MakeDir("open");
  fs::permissions(open, fs::perms::all);
  const fs::path path = open / "probe";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::chmod(path.c_str(), 0777);
  ASSERT_EQ(::listen(listener, 4), 0);
  auto connectAs = [&](bool unprivileged) {
    const std::string result = [&] {
      auto body = [&]() -> std::string {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? "" : "no connection";
      };
      return unprivileged ? RunUnprivileged(body) : body();
    }();
    EXPECT_EQ(result, "");
    const int accepted = ::accept(listener, nullptr, nullptr);
    const bool same = Platform::Ipc::PeerIsThisUser(accepted);
    ::close(accepted);
    return same;
  };
  EXPECT_TRUE(connectAs(false));
  if (::geteuid() == 0) {
    EXPECT_FALSE(connectAs(true));
  }
  ::close(listener);
}

}  // namespace
