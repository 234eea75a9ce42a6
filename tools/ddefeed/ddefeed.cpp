// ddefeed: a client of Velkar's DDE target feed. Sends the lines of a file
// (or of standard input) one by one to the topic's socket, waits for each
// answer and prints it. With --listen SECONDS it goes on printing what the
// feed sends (the lines of an advise loop) for that long after the last one.
//
//   ddefeed [--socket PATH] [--listen SECONDS] [FILE]
//
// Exit status: 0 when every request was answered, 1 when the feed could not
// be reached or stopped answering, 2 for a bad argument or file.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/ipc.h"

namespace {

constexpr int kAnswerMs = 30000;  // a question of the feed may be open meanwhile

bool PrintLine(QLocalSocket& socket, int ms) {
  QElapsedTimer t;
  t.start();
  while (!socket.canReadLine()) {
    const int left = ms - static_cast<int>(t.elapsed());
    if (left <= 0 || !socket.waitForReadyRead(left)) return false;
  }
  const QByteArray line = socket.readLine();
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::string socketPath = Platform::Ipc::TopicSocketPath("Velkar", "QXDDE").string();
  std::string file;
  int listenSeconds = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--socket" && i + 1 < argc) {
      socketPath = argv[++i];
    } else if (a == "--listen" && i + 1 < argc) {
      listenSeconds = std::atoi(argv[++i]);
    } else if (!a.empty() && a[0] != '-' && file.empty()) {
      file = a;
    } else {
      std::fprintf(stderr, "usage: ddefeed [--socket PATH] [--listen SECONDS] [FILE]\n");
      return 2;
    }
  }
  std::ifstream in;
  if (!file.empty()) {
    in.open(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "ddefeed: cannot read %s\n", file.c_str());
      return 2;
    }
  }
  std::istream& lines = file.empty() ? std::cin : in;

  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketPath));
  if (!socket.waitForConnected(5000)) {
    std::fprintf(stderr, "ddefeed: cannot reach %s: %s\n", socketPath.c_str(),
                 socket.errorString().toLocal8Bit().constData());
    return 1;
  }
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line += '\n';
    socket.write(line.data(), static_cast<qint64>(line.size()));
    if (!socket.waitForBytesWritten(5000) || !PrintLine(socket, kAnswerMs)) {
      std::fprintf(stderr, "ddefeed: no answer\n");
      return 1;
    }
  }
  if (listenSeconds > 0) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < listenSeconds * 1000LL)
      PrintLine(socket, static_cast<int>(listenSeconds * 1000LL - t.elapsed()));
  }
  return 0;
}
