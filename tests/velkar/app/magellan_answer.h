// The far end of the GPS port as a MAGELLAN receiver: what it gets is kept,
// and each whole $PMGN sentence is answered with its own checksum.
#pragma once

#include <QFile>
#include <QProcess>
#include <filesystem>
#include <mutex>
#include <string>

#include "testenv/pty_pair.h"
#include "velkar/ports/comm.h"

namespace StartedProgram {

// Takes `got`, the bytes just read at the far end: keeps them in `received`
// (under `guard`) and answers each $PMGN sentence completed in `pending`.
inline void AnswerAsMagellan(TestSupport::PtyPair& pair, const std::string& got, std::string& pending,
                             std::mutex& guard, std::string& received) {
  if (got.empty()) return;
  pending += got;
  {
    const std::lock_guard<std::mutex> lock(guard);
    received += got;
  }
  for (std::size_t end = pending.find("\r\n"); end != std::string::npos; end = pending.find("\r\n")) {
    const std::string line = pending.substr(0, end);
    pending.erase(0, end + 2);
    const std::size_t star = line.rfind('*');
    if (line.rfind("$PMGN", 0) != 0 || star == std::string::npos) continue;
    const std::string body = "PMGNCSM," + line.substr(star + 1, 2);
    pair.PeerWrite("$" + body + Comm::NMEAChecksum(body) + "\r\n");
  }
}

// What gpsbabel's reader `format` takes from the file `in`, as unicsv
// (written to `out`); "" when it reads nothing.
inline std::string ReadWithGpsbabel(const char* format, const std::filesystem::path& in,
                                    const std::filesystem::path& out) {
  QProcess babel;
  babel.start("gpsbabel", {"-i", format, "-f", QString::fromStdString(in.string()), "-o", "unicsv", "-F",
                           QString::fromStdString(out.string())});
  babel.waitForFinished(30000);
  QFile csv(QString::fromStdString(out.string()));
  return csv.open(QIODevice::ReadOnly) ? csv.readAll().toStdString() : "";
}

}  // namespace StartedProgram
