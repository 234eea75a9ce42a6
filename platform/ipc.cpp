/*
 * Serves text requests over a local socket and pushes item changes to the connections that advise
 * them. Accept admits a connection, Read cuts its bytes into lines and queues them, and RunWaiting
 * takes them from the shared queue, has Answer work out the reply and passes it to Send. The
 * connection map decides who is still served: code that may run after a disconnect looks a socket
 * up there before using it. Drop takes a socket out, and Close ends all conversations but keeps
 * the items' texts.
 */
#include "platform/ipc.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>

#include "platform/folders.h"

namespace Platform::Ipc {

std::filesystem::path TopicSocketPath(const std::string& service, const std::string& topic) {
  return Folders::Runtime() / service / topic;
}

std::optional<std::string> PrepareUserFolder(const std::filesystem::path& folder) {
  const std::filesystem::path parent = folder.parent_path();
  if (!parent.empty() && !Folders::Ensure(parent)) return "cannot make " + parent.string();
  // An existing folder is accepted here because the checks below judge it just like a new one.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return "cannot make " + folder.string() + ": " + std::strerror(errno);
  struct stat st {};
  // lstat does not follow a link, so a link to a suitable folder still fails the folder test.
  if (::lstat(folder.c_str(), &st) != 0) return "cannot examine " + folder.string();
  if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder";
  if (st.st_uid != ::geteuid()) return folder.string() + " belongs to another user";
  // Any permission bit for group or others is enough to refuse: mode 0750 leaves 050 here, mode
  // 0700 leaves 0.
  if ((st.st_mode & 077) != 0) return folder.string() + " may be entered by other users";
  return std::nullopt;
}

bool PeerIsThisUser(int socketDescriptor) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  // The kernel reports the peer's user, so nothing the peer sends can influence it; a failed or
  // short answer counts as another user.
  if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
    return false;
  return peer.uid == ::geteuid();
}

TopicServer::TopicServer(std::string service, std::string topic, QObject* parent)
    : QObject(parent),
      m_service(std::move(service)),
      m_topic(std::move(topic)),
      m_path(TopicSocketPath(m_service, m_topic)) {}

TopicServer::~TopicServer() { Close(); }

std::optional<std::string> TopicServer::Listen() {
  Close();
  // The folder is checked before the old socket is removed and the new one made inside it.
  if (auto refused = PrepareUserFolder(m_path.parent_path())) return refused;
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  m_server->setMaxPendingConnections(kMaxConnections);
  const QString name = QString::fromStdString(m_path.string());
  // A socket left by a program that ended without closing it.
  QLocalServer::removeServer(name);
  if (!m_server->listen(name)) {
    const std::string reason = m_server->errorString().toStdString();
    delete m_server;
    m_server = nullptr;
    return reason;
  }
  connect(m_server, &QLocalServer::newConnection, this, [this] { Accept(); });
  return std::nullopt;
}

void TopicServer::Close() {
  for (auto& [socket, rest] : m_sockets) {
    // Signals are cut before the abort; otherwise the disconnected signal would call Drop, which
    // erases from the map this loop is walking.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
  m_sockets.clear();
  m_advising.clear();
  m_waiting.clear();
  if (m_server) {
    m_server->close();
    delete m_server;
    m_server = nullptr;
  }
}

bool TopicServer::IsListening() const { return m_server && m_server->isListening(); }

void TopicServer::Accept() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    // Another user's process, or one too many: closed before a line is read.
    if (!PeerIsThisUser(static_cast<int>(socket->socketDescriptor())) ||
        static_cast<int>(m_sockets.size()) >= kMaxConnections) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // Creates the entry with an empty unfinished line; from here on the connection counts towards
    // the limit and Read accepts its bytes.
    m_sockets[socket];
    // Qt takes in no more than this ahead of the reads; the rest waits in
    // the system, which holds back the sender.
    socket->setReadBufferSize(static_cast<qint64>(kReadBuffer));
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
    if (OnConnect) OnConnect();
  }
}

void TopicServer::Drop(QLocalSocket* socket) {
  // A second call for the same socket ends here, as when the abort in Send has already led to Drop
  // through the disconnected signal. Requests still queued stay behind and are skipped by
  // RunWaiting.
  if (m_sockets.erase(socket) == 0) return;
  for (auto& [item, sockets] : m_advising) sockets.erase(socket);
  socket->disconnect(this);
  // Deletion is deferred because this may run inside one of the socket's own signals.
  socket->deleteLater();
}

void TopicServer::Send(QLocalSocket* socket, const std::string& line) {
  const std::string bytes = line + "\n";
  socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
  socket->flush();
  // A peer that asks and never reads the answers would have them pile up
  // here: past the bound it is cut off.
  if (socket->bytesToWrite() > static_cast<qint64>(kMaxUnsent)) {
    socket->abort();
    Drop(socket);
  }
}

void TopicServer::Read(QLocalSocket* socket) {
  auto found = m_sockets.find(socket);
  if (found == m_sockets.end()) return;
  std::string& rest = found->second;
  const QByteArray bytes = socket->readAll();
  // Requests left from earlier reads count too, so the bound holds across reads while a long
  // request blocks the queue.
  std::size_t waiting = 0;
  for (const Waiting& w : m_waiting)
    if (w.from == socket) ++waiting;
  for (char c : bytes) {
    if (c != '\n') {
      rest.push_back(c);
      // A line of 4096 bytes passes and the 4097th byte ends the conversation. A CR counts as
      // well, since it is removed only when the LF arrives.
      if (rest.size() <= kMaxLine) continue;
      Send(socket, "ERROR line too long");
      socket->disconnectFromServer();
      Drop(socket);
      // Drop has erased the map entry that `rest` refers to, so the loop must not go on.
      return;
    }
    if (!rest.empty() && rest.back() == '\r') rest.pop_back();
    if (++waiting > kMaxWaiting) {
      Send(socket, "ERROR too many requests");
      socket->disconnectFromServer();
      Drop(socket);
      return;
    }
    m_waiting.push_back({socket, rest});
    rest.clear();
  }
  RunWaiting();
}

void TopicServer::RunWaiting() {
  // One request at a time: a request read while another runs (inside the
  // event loop of a question it asked) waits for it.
  if (m_running) return;
  m_running = true;
  while (!m_waiting.empty()) {
    // The request leaves the queue before it runs, because a nested event loop may let Read append
    // or Close clear the queue meanwhile.
    Waiting w = std::move(m_waiting.front());
    m_waiting.pop_front();
    // The weak pointer catches a deleted socket, the map lookup one that was dropped but still
    // awaits deletion.
    if (!w.from || !m_sockets.count(w.from.data())) continue;
    const std::string answer = Answer(w.from.data(), w.line);
    // The connection may have closed while the request ran.
    if (w.from && m_sockets.count(w.from.data())) Send(w.from.data(), answer);
  }
  m_running = false;
}

// Splits at the first blank, so "EXECUTE open 5" gives the verb "EXECUTE" and the argument "open
// 5". Verbs are case-sensitive, and a line without a blank has an empty argument.
std::string TopicServer::Answer(QLocalSocket* from, const std::string& line) {
  const std::size_t blank = line.find(' ');
  const std::string verb = line.substr(0, blank);
  const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  if (verb == "EXECUTE") return OnExecute && OnExecute(rest) ? "PROCESSED" : "NOT PROCESSED";
  if (verb == "REQUEST" || verb == "ADVISE") {
    const auto item = m_items.find(rest);
    if (item == m_items.end()) return "ERROR unknown item";
    if (verb == "REQUEST") return item->second;
    // An item must have been set once before it can be advised. The set keeps a repeated ADVISE
    // from doubling later notices.
    m_advising[rest].insert(from);
    return "ADVISE " + rest + " " + item->second;
  }
  return "ERROR unknown request";
}

void TopicServer::SetItem(const std::string& item, const std::string& text) {
  // Stored even when nobody advises it, so a later REQUEST or ADVISE finds the text.
  m_items[item] = text;
  const auto advising = m_advising.find(item);
  if (advising == m_advising.end()) return;
  // A copy: a connection that has stopped reading is dropped by Send.
  const auto sockets = advising->second;
  for (QLocalSocket* socket : sockets)
    if (m_sockets.count(socket)) Send(socket, "ADVISE " + item + " " + text);
}

std::string TopicServer::Item(const std::string& item) const {
  const auto found = m_items.find(item);
  return found == m_items.end() ? std::string() : found->second;
}

}  // namespace Platform::Ipc
