// The stand-in for a DDE server: one conversation topic of a service served
// on a local socket that only the user who runs the program can reach.
//
// Protocol, one request per text line (Windows-1252 bytes, LF; a CR before
// the LF is dropped), each answered by one line:
//   EXECUTE <command>   -> "PROCESSED" or "NOT PROCESSED"
//   REQUEST <item>      -> the item's text
//   ADVISE <item>       -> "ADVISE <item> <text>" with the item's text now,
//                          then the same line at every later setting of it
//   anything else       -> "ERROR unknown request" ("ERROR unknown item" for
//                          an item the topic does not have)
// A request line longer than kMaxLine bytes is answered "ERROR line too long"
// and the connection closed. Requests run on the GUI thread one at a time, in
// the order they arrived: one that arrives while an earlier one is still
// running (a question it asked is open) waits until that one returns.
//
// The socket is <runtime folder>/<service>/<topic>; the folder is made for the
// user alone (0700) and refused when anyone else owns it or may enter it, the
// socket takes user-only access, and a connection whose peer runs as another
// user is closed before any of its lines is read.
#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace Platform::Ipc {

inline constexpr std::size_t kMaxLine = 4096;
inline constexpr int kMaxConnections = 16;
inline constexpr std::size_t kMaxWaiting = 1024;  // waiting requests of one connection
inline constexpr std::size_t kReadBuffer = 64 * 1024;  // read ahead of the requests taken
inline constexpr std::size_t kMaxUnsent = 1 << 20;     // answers a connection has not read

// The socket of a service's topic; the folder is not made here.
std::filesystem::path TopicSocketPath(const std::string& service, const std::string& topic);
// Makes the service's folder below the runtime folder for the user alone, or
// checks the one that is there (a folder, not a link, owned by the user, no
// access for group or others). The reason when it cannot be used.
std::optional<std::string> PrepareUserFolder(const std::filesystem::path& folder);
// True when the peer of a connected local socket runs as this process's user.
bool PeerIsThisUser(int socketDescriptor);

class TopicServer : public QObject {
  Q_OBJECT

 public:
  TopicServer(std::string service, std::string topic, QObject* parent = nullptr);
  ~TopicServer() override;

  // Starts serving; the reason when it cannot.
  std::optional<std::string> Listen();
  void Close();
  bool IsListening() const;
  std::filesystem::path SocketPath() const { return m_path; }

  // An execute command: true when it was processed.
  std::function<bool(const std::string& command)> OnExecute;
  // A client opened a conversation.
  std::function<void()> OnConnect;

  // Sets a data item's text; the connections advising it receive it.
  void SetItem(const std::string& item, const std::string& text);
  std::string Item(const std::string& item) const;

  int Connections() const { return static_cast<int>(m_sockets.size()); }

 private:
  struct Waiting {
    QPointer<QLocalSocket> from;
    std::string line;
  };
  void Accept();
  void Read(QLocalSocket* socket);
  void Drop(QLocalSocket* socket);
  void RunWaiting();
  std::string Answer(QLocalSocket* from, const std::string& line);
  void Send(QLocalSocket* socket, const std::string& line);

  std::string m_service, m_topic;
  std::filesystem::path m_path;
  QLocalServer* m_server = nullptr;
  std::map<QLocalSocket*, std::string> m_sockets;  // with its unfinished line
  std::map<std::string, std::string> m_items;
  std::map<std::string, std::set<QLocalSocket*>> m_advising;
  std::deque<Waiting> m_waiting;
  bool m_running = false;
};

}  // namespace Platform::Ipc
