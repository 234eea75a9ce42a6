/*
 * Runs PROJ's command line programs as child processes and parses what they print. Both functions
 * build the arguments, write coordinates to the child's standard input, close it and wait at most
 * 30 seconds. No state is kept between calls; a child that cannot start or finish gives an empty
 * vector or NaN.
 */
#include "grid_peer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <sstream>

namespace GridPeer {

std::vector<Point> Cs2cs(const std::string& grid, const std::string& fromEllipsoid,
                         const std::vector<std::pair<double, double>>& points, bool inverse) {
  QStringList args = {"-f", "%.12f"};
  if (inverse) args << "-I";
  args << "+proj=longlat" << QString::fromStdString("+ellps=" + fromEllipsoid)
       << QString::fromStdString("+nadgrids=" + grid) << "+no_defs" << "+to" << "+proj=longlat"
       << "+ellps=GRS80" << "+towgs84=0,0,0" << "+no_defs";
  std::ostringstream in;
  // The default 6 significant digits would send 48.856613 as 48.8566, over a metre off.
  in.precision(15);
  for (const auto& p : points) in << p.first << ' ' << p.second << " 0\n";
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PROJ_NETWORK", "OFF");
  process.setProcessEnvironment(env);
  process.start("cs2cs", args);
  const std::string input = in.str();
  process.write(input.data(), static_cast<qint64>(input.size()));
  // cs2cs reads until end of input, so without this it would not exit and the wait below would
  // time out.
  process.closeWriteChannel();
  if (!process.waitForFinished(30000)) return {};
  std::istringstream out(process.readAllStandardOutput().toStdString());
  std::vector<Point> answers;
  for (std::string x, y, z; out >> x >> y >> z;) {
    Point p;
    // Tested before the conversion because std::stod throws on "*"; such a point keeps its zero
    // coordinates.
    p.outside = x == "*";
    if (!p.outside) {
      p.lon = std::stod(x);
      p.lat = std::stod(y);
    }
    answers.push_back(p);
  }
  return answers;
}

double ProjConvergence(const std::string& definition, double lon, double lat) {
  QProcess process;
  process.start("proj", QStringList{"-V"} + QString::fromStdString(definition).split(' ', Qt::SkipEmptyParts));
  std::ostringstream in;
  in.precision(15);
  in << lon << ' ' << lat << '\n';
  const std::string input = in.str();
  process.write(input.data(), static_cast<qint64>(input.size()));
  process.closeWriteChannel();
  if (!process.waitForFinished(30000)) return NAN;
  // "Convergence : -1d34'34.558" [ -1.57626600 ]"
  const QRegularExpressionMatch m = QRegularExpression(R"(Convergence\s*:.*\[\s*(\S+)\s*\])")
                                        .match(QString::fromUtf8(process.readAllStandardOutput()));
  // Group 1 is the decimal value in brackets, -1.57626600 in the sample, not the degrees, minutes
  // and seconds before it.
  return m.hasMatch() ? m.captured(1).toDouble() : NAN;
}

}  // namespace GridPeer
