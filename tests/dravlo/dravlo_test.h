// What Dravlo's export tests share: a temporary home whose settings belong
// to the test program, the frame's geodetic set-up, drawings made by hand,
// and PROJ's cs2cs.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/common_test.h"
#include "common/settings.h"
#include "dravlo/geodetic_setup.h"
#include "outside/database/records.h"
#include "platform/registry.h"
#include "testenv/test_env.h"

namespace DravloTest {

class ExportTest : public CommonTest {
 protected:
  // The main program's "UserDataPath" in the store of one of its editions.
  static void SetMainProgramUserData(const std::string& edition, const std::string& path) {
    Platform::Registry::WritePath("VB and VBA Program Settings\\Kestavo\\" + edition, "UserDataPath", path);
  }
  // The FROM and TO projections as U.T.M. zones north of the equator, and
  // the datum type (0: none, both sides WGS84).
  static void SetProjections(int fromZone, int toZone, int datumType) {
    CSettings::WriteString("Settings", "Projection Name (From)", CProjection::GetUTMZoneName(fromZone).c_str());
    CSettings::WriteString("Settings", "Projection Name", CProjection::GetUTMZoneName(toZone).c_str());
    CSettings::WriteInt("Settings", "Datum Type", datumType);
  }
};

// A drawing of hand-made entities, with layers of the given colours.
inline std::unique_ptr<DataBase::CDxf> Drawing(const std::string& path, std::vector<DataBase::CDxfEntity> entities,
                                               std::vector<int> layerColours = {}) {
  auto drawing = std::make_unique<DataBase::CDxf>();
  DataBase::CDxf& dxf = *drawing;
  dxf.SetPath(path);
  for (size_t i = 0; i < layerColours.size(); ++i) {
    DataBase::CDxfLayer layer;
    layer.name = "L" + std::to_string(i);
    layer.colour = layerColours[i];
    dxf.m_layers.push_back(layer);
  }
  dxf.m_entities = std::move(entities);
  return drawing;
}

inline DataBase::CDxfEntity Line(double x1, double y1, double x2, double y2, int colour = 7) {
  DataBase::CDxfEntity e;
  e.type = DataBase::kDxfLine;
  e.name = "LINE";
  e.colour = colour;
  e.p[0] = {x1, y1, 0};
  e.p[1] = {x2, y2, 0};
  return e;
}

inline DataBase::CDxfEntity Polyline(std::vector<std::pair<double, double>> points, bool closed, int colour = 7) {
  DataBase::CDxfEntity e;
  e.type = DataBase::kDxfLwPolyline;
  e.name = "LWPOLYLINE";
  e.colour = colour;
  e.flags = closed ? 1 : 0;
  for (const auto& [x, y] : points) e.vertices.push_back({{x, y, 0}, false});
  return e;
}

// cs2cs on (x, y) points: what it prints, two numbers a line.
inline std::vector<std::pair<double, double>> Cs2cs(const QStringList& args,
                                                    const std::vector<std::pair<double, double>>& points) {
  std::string input;
  char line[80];
  for (const auto& [x, y] : points) {
    std::snprintf(line, sizeof line, "%.6f %.6f\n", x, y);
    input += line;
  }
  QProcess p;
  p.start("cs2cs", QStringList{"-f", "%.12f"} + args);
  if (!p.waitForStarted(10000)) return {};
  p.write(input.data(), static_cast<qint64>(input.size()));
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(20000));
  std::istringstream out(p.readAllStandardOutput().toStdString());
  std::vector<std::pair<double, double>> result;
  double a = 0, b = 0, h = 0;
  while (out >> a >> b >> h) result.emplace_back(a, b);
  return result;
}

}  // namespace DravloTest
