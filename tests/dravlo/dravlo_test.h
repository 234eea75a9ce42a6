// What Dravlo's export tests share: a temporary home whose settings belong
// to the test program, the frame's geodetic set-up, drawings made by hand,
// and PROJ's cs2cs.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <cstdint>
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

// A whole drawing as group code / value pairs: a header, layer and block
// tables, one block, two lines in the entities and the closing EOF.
inline std::vector<std::pair<int, std::string>> WholeDrawingPairs() {
  std::vector<std::pair<int, std::string>> pairs = {
      {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$INSUNITS"}, {70, "6"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {2, "Survey"},
      {70, "0"}, {62, "3"}, {0, "ENDTAB"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "Mark"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"},
      {0, "LINE"}, {8, "0"}, {10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "1.0"}, {0, "ENDBLK"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"},
      {0, "LINE"}, {8, "Survey"}, {10, "450000.0"}, {20, "5500000.0"}, {11, "450100.0"}, {21, "5500100.0"},
      {0, "LINE"}, {8, "Survey"}, {10, "450100.0"}, {20, "5500000.0"}, {11, "450000.0"}, {21, "5500100.0"},
      {0, "ENDSEC"}, {0, "EOF"}};
  return pairs;
}

// The pairs as an ASCII file.
inline std::string AsciiDxf(const std::vector<std::pair<int, std::string>>& pairs) {
  std::string out;
  for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + value + "\n";
  return out;
}

// The pairs as a binary file (two-byte group codes, values by their code:
// doubles 10-59, 16-bit integers 60-79, texts otherwise).
inline std::string BinaryDxf(const std::vector<std::pair<int, std::string>>& pairs) {
  std::string out("AutoCAD Binary DXF\r\n\x1a\0", 22);
  for (const auto& [code, value] : pairs) {
    out += static_cast<char>(code & 0xFF);
    out += static_cast<char>(code >> 8);
    if (code >= 10 && code <= 59) {
      const double d = std::stod(value);
      out.append(reinterpret_cast<const char*>(&d), sizeof d);
    } else if (code >= 60 && code <= 79) {
      const int16_t i = static_cast<int16_t>(std::stoi(value));
      out.append(reinterpret_cast<const char*>(&i), sizeof i);
    } else {
      out += value;
      out += '\0';
    }
  }
  return out;
}

// Where a whole drawing can be cut short, by the number of its pairs kept:
// after each section's end, inside each section after an object, and (for
// the ASCII form, by bytes) inside a value.
struct CutPoint {
  const char* where;
  size_t pairs;
};
inline std::vector<CutPoint> CutPoints() {
  return {{"after the header", 7},          {"after the tables", 18},   {"after the blocks", 34},
          {"after the entities", 49},       {"inside the tables", 12},  {"inside a block", 26},
          {"inside the entities", 36},      {"after the first entity", 42}};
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
