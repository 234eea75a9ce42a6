// Runs the geodesic programs of GeographicLib (GeodSolve, RhumbSolve) as
// independent references.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <sstream>
#include <string>
#include <vector>

namespace NavCalcTest {

// Feeds `input` lines to `program` with `args` and returns the numbers of
// each output line; empty when the program is missing or fails.
inline std::vector<std::vector<double>> RunPeer(const QString& program, const QStringList& args,
                                                const std::vector<std::string>& input) {
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) return {};
  QProcess process;
  process.start(path, args);
  if (!process.waitForStarted(5000)) return {};
  std::string text;
  for (const auto& line : input) text += line + "\n";
  process.write(text.data(), static_cast<qint64>(text.size()));
  process.closeWriteChannel();
  if (!process.waitForFinished(10000) || process.exitCode() != 0) return {};
  std::vector<std::vector<double>> rows;
  std::istringstream out(process.readAllStandardOutput().toStdString());
  for (std::string line; std::getline(out, line);) {
    std::istringstream fields(line);
    std::vector<double> row;
    for (double v; fields >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace NavCalcTest
