// The DXF reader against the drawings of the shared data and what ezdxf makes
// of them: its dumps for the tables, counts and geometry, and ezdxf itself
// (run here) for the expanded MINSERT, the bulge arcs and binary copies.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <set>

#include "outside/database/dxf_reader.h"
#include "platform/fs.h"
#include "testenv/test_env.h"

using namespace DataBase;

namespace {

constexpr double kTol = 1e-9;

const char* const kDrawings[] = {"2_polylines.dxf", "Leica_Disto_S910.dxf", "POLI-ALL210_12.DXF",
                                 "images_R2000.dxf", "multi_insert_with_attribs.dxf"};

std::string DxfPath(const std::string& name) { return (TestSupport::SharedData() / "dxf" / name).string(); }

QJsonObject Dump(const std::string& name) {
  const std::string text = Platform::Fs::ReadAll(DxfPath(name) + ".ezdxf-0.18.1.json");
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

DxfReadResult Load(const std::string& path, CDxf& dxf) {
  dxf.SetPath(path);
  return ReadDxfFile(dxf);
}

// Runs the ezdxf peer; empty when python3-ezdxf is missing.
QByteArray Peer(const QStringList& args) {
  const std::string python = TestSupport::PythonWith("ezdxf");
  if (python.empty()) return {};
  QProcess p;
  p.start(QString::fromStdString(python), QStringList{QString(TEST_SOURCE_DIR) + "/ezdxf_peer.py"} + args);
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

void ExpectPoint(const DxfPoint& p, const QJsonValue& v, const std::string& what) {
  const QJsonArray a = v.toArray();
  ASSERT_GE(a.size(), 2) << what;
  EXPECT_NEAR(p.x, a[0].toDouble(), kTol) << what;
  EXPECT_NEAR(p.y, a[1].toDouble(), kTol) << what;
  if (a.size() > 2) {
    EXPECT_NEAR(p.z, a[2].toDouble(), kTol) << what;
  }
}

double Distance(const DxfPoint& p, const QJsonArray& c) {
  return std::sqrt(std::pow(p.x - c[0].toDouble(), 2) + std::pow(p.y - c[1].toDouble(), 2) +
                   std::pow(p.z - c[2].toDouble(), 2));
}

std::vector<DxfPoint> FileVertices(const CDxfEntity& e) {
  std::vector<DxfPoint> out;
  for (const DxfVertex& v : e.vertices)
    if (!v.onArc) out.push_back(v.p);
  return out;
}

std::map<std::string, int> Counts(const std::vector<CDxfEntity>& list) {
  std::map<std::string, int> counts;
  for (const CDxfEntity& e : list)
    if (!e.expanded) ++counts[e.name];
  return counts;
}

// The dump's counts less the raster images, which the reader does not keep.
std::map<std::string, int> DumpCounts(const QJsonObject& counts) {
  std::map<std::string, int> out;
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it.key() != "IMAGE") out[it.key().toStdString()] = it.value().toInt();
  return out;
}

// Geometry of one file entity against its dump entry.
// (ezdxf gives R12 entities handles of its own, so those are compared only
// for later versions.)
void ExpectGeometry(const CDxfEntity& e, const QJsonObject& d, bool sameHandles) {
  const std::string what = e.name + " " + e.handle;
  const std::string type = d["type"].toString().toStdString();
  ASSERT_EQ(e.name, type) << what;
  if (sameHandles) {
    EXPECT_EQ(e.handle, d["handle"].toString().toStdString());
  }
  if (type == "LINE") {
    ExpectPoint(e.p[0], d["start"], what);
    ExpectPoint(e.p[1], d["end"], what);
  } else if (type == "POINT") {
    ExpectPoint(e.p[0], d["location"], what);
  } else if (type == "CIRCLE" || type == "ARC") {
    ExpectPoint(e.p[0], d["center"], what);
    EXPECT_NEAR(e.radius, d["radius"].toDouble(), kTol) << what;
    if (type == "ARC") {
      EXPECT_NEAR(e.startAngle, d["start_angle"].toDouble(), kTol) << what;
      EXPECT_NEAR(e.endAngle, d["end_angle"].toDouble(), kTol) << what;
    }
  } else if (type == "TEXT") {
    ExpectPoint(e.p[0], d["insert"], what);
    EXPECT_NEAR(e.height, d["height"].toDouble(), kTol) << what;
    EXPECT_NEAR(e.rotation, d["rotation"].toDouble(), kTol) << what;
    EXPECT_EQ(e.justification, d["halign"].toInt() + 8 * d["valign"].toInt()) << what;
    EXPECT_EQ(QString::fromStdString(e.text), d["text"].toString()) << what;
  } else if (type == "MTEXT") {
    ExpectPoint(e.p[0], d["insert"], what);
    EXPECT_NEAR(e.height, d["char_height"].toDouble(), kTol) << what;
  } else if (type == "LWPOLYLINE") {
    EXPECT_EQ(e.flags & 1, d["closed"].toBool() ? 1 : 0) << what;
    const QJsonArray points = d["points_x_y_bulge"].toArray();
    const auto vertices = FileVertices(e);
    ASSERT_EQ(vertices.size(), static_cast<size_t>(points.size())) << what;
    for (qsizetype i = 0; i < points.size(); ++i) {
      const QJsonArray p = points[i].toArray();
      EXPECT_NEAR(vertices[static_cast<size_t>(i)].x, p[0].toDouble(), kTol) << what;
      EXPECT_NEAR(vertices[static_cast<size_t>(i)].y, p[1].toDouble(), kTol) << what;
      EXPECT_NEAR(vertices[static_cast<size_t>(i)].z, d["elevation"].toDouble(), kTol) << what;
    }
  } else if (type == "POLYLINE" && !d.contains("extrusion")) {
    // Those with an extrusion are checked in world co-ordinates against ezdxf below.
    EXPECT_EQ(e.flags & 1, d["closed"].toBool() ? 1 : 0) << what;
    const QJsonArray points = d["vertices_xyz_bulge"].toArray();
    const auto vertices = FileVertices(e);
    ASSERT_EQ(vertices.size(), static_cast<size_t>(points.size())) << what;
    for (qsizetype i = 0; i < points.size(); ++i) ExpectPoint(vertices[static_cast<size_t>(i)], points[i], what);
  } else if (type == "3DFACE" || type == "SOLID") {
    // A SOLID's corners come as two pairs across: its outline is 1 2 4 3.
    const QJsonArray corners = d["vertices"].toArray();
    const int order[4] = {0, 1, type == "SOLID" ? 3 : 2, type == "SOLID" ? 2 : 3};
    for (int c = 0; c < 4; ++c) ExpectPoint(e.p[static_cast<size_t>(c)], corners[order[c]], what);
  } else if (type == "INSERT") {
    EXPECT_EQ(QString::fromStdString(e.block), d["name"].toString());
    ExpectPoint(e.p[0], d["insert"], what);
    EXPECT_NEAR(e.rotation, d["rotation"].toDouble(), kTol);
    EXPECT_EQ(e.columns, d["column_count"].toInt());
    EXPECT_EQ(e.rows, d["row_count"].toInt());
  }
}

// Every drawing against its dump: version, header extents, layer table,
// block contents, modelspace counts and the geometry entity by entity.
TEST(DxfReader, EachDrawingMatchesItsEzdxfDump) {
  REQUIRE_SHARED_DATA();
  for (const char* name : kDrawings) {
    SCOPED_TRACE(name);
    const QJsonObject dump = Dump(name);
    CDxf dxf;
    const DxfReadResult r = Load(DxfPath(name), dxf);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(QString::fromStdString(dxf.m_version), dump["header_ACADVER"].toString());
    if (dump["header_EXTMIN"].isArray()) {
      ASSERT_TRUE(dxf.m_hasHeaderExtents);
      ExpectPoint(dxf.m_headerExtMin, dump["header_EXTMIN"], "EXTMIN");
      ExpectPoint(dxf.m_headerExtMax, dump["header_EXTMAX"], "EXTMAX");
    } else {
      EXPECT_FALSE(dxf.m_hasHeaderExtents);
    }
    // The same layers, less the two that ezdxf makes when a file lacks them.
    std::set<std::string> layers;
    for (const QJsonValue v : dump["layers"].toArray()) layers.insert(v.toString().toStdString());
    for (const CDxfLayer& layer : dxf.m_layers) EXPECT_EQ(layers.erase(layer.name), 1u) << layer.name;
    layers.erase("0"), layers.erase("Defpoints");
    EXPECT_TRUE(layers.empty());

    const QJsonObject blocks = dump["blocks"].toObject();
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
      const CDxfBlock* block = dxf.FindBlock(it.key().toStdString());
      ASSERT_NE(block, nullptr) << it.key().toStdString();
      EXPECT_EQ(Counts(block->entities), DumpCounts(it.value().toObject())) << it.key().toStdString();
    }
    EXPECT_EQ(Counts(dxf.m_entities), DumpCounts(dump["modelspace_counts"].toObject()));

    std::vector<const CDxfEntity*> own;
    for (const CDxfEntity& e : dxf.m_entities) {
      EXPECT_NE(e.name, "IMAGE");
      if (!e.expanded) own.push_back(&e);
    }
    size_t i = 0;
    for (const QJsonValue v : dump["modelspace"].toArray()) {
      const QJsonObject d = v.toObject();
      if (d["type"].toString() == "IMAGE") continue;
      ASSERT_LT(i, own.size());
      ExpectGeometry(*own[i++], d, dxf.m_version != "AC1009");
    }
    EXPECT_EQ(i, own.size());

    // The extents hold every point drawn.
    EXPECT_LT(dxf.m_minEasting, dxf.m_maxEasting);
    for (const CDxfEntity& e : dxf.m_entities)
      if (e.type == kDxfLine) {
        for (int k = 0; k < 2; ++k) {
          EXPECT_GE(e.p[static_cast<size_t>(k)].x, dxf.m_minEasting);
          EXPECT_LE(e.p[static_cast<size_t>(k)].y, dxf.m_maxNorthing);
        }
      }
  }
}

// The 5 x 5 MINSERT expands, after its INSERT, to ezdxf's virtual entities
// of every placement (the block's ATTDEFs left out).
TEST(DxfReader, MinsertExpandsToEzdxfsVirtualEntities) {
  REQUIRE_SHARED_DATA();
  const std::string path = DxfPath("multi_insert_with_attribs.dxf");
  const QByteArray peer = Peer({"minsert", QString::fromStdString(path)});
  if (peer.isEmpty()) GTEST_SKIP() << "no python3 with python3-ezdxf";
  const QJsonArray expected = QJsonDocument::fromJson(peer).array();
  ASSERT_EQ(expected.size(), 50);  // 25 placements of a POLYLINE and a CIRCLE

  CDxf dxf;
  ASSERT_TRUE(Load(path, dxf).ok);
  ASSERT_EQ(dxf.m_entities.size(), 51u);
  EXPECT_EQ(dxf.m_entities[0].type, kDxfInsert);
  for (qsizetype i = 0; i < expected.size(); ++i) {
    const CDxfEntity& e = dxf.m_entities[static_cast<size_t>(i) + 1];
    const QJsonObject x = expected[i].toObject();
    const std::string what = "virtual entity " + std::to_string(i);
    EXPECT_TRUE(e.expanded);
    ASSERT_EQ(QString::fromStdString(e.name), x["type"].toString()) << what;
    if (e.type == kDxfCircle) {
      ExpectPoint(e.p[0], x["centre"], what);
      EXPECT_NEAR(e.radius, x["radius"].toDouble(), kTol) << what;
    } else {
      const auto vertices = FileVertices(e);
      const QJsonArray points = x["vertices"].toArray();
      ASSERT_EQ(vertices.size(), static_cast<size_t>(points.size())) << what;
      for (qsizetype k = 0; k < points.size(); ++k) ExpectPoint(vertices[static_cast<size_t>(k)], points[k], what);
    }
  }
}

// The POLYLINEs with an extrusion land on ezdxf's world vertices, and the
// points made along each bulged segment on that segment's arc.
TEST(DxfReader, BulgedPolylinesLieOnEzdxfsArcs) {
  REQUIRE_SHARED_DATA();
  const std::string path = DxfPath("POLI-ALL210_12.DXF");
  const QByteArray peer = Peer({"polylines", QString::fromStdString(path)});
  if (peer.isEmpty()) GTEST_SKIP() << "no python3 with python3-ezdxf";
  const QJsonArray expected = QJsonDocument::fromJson(peer).array();
  CDxf dxf;
  ASSERT_TRUE(Load(path, dxf).ok);
  std::vector<const CDxfEntity*> polylines;
  for (const CDxfEntity& e : dxf.m_entities)
    if (e.type == kDxfPolyline) polylines.push_back(&e);
  ASSERT_EQ(polylines.size(), static_cast<size_t>(expected.size()));
  int arcs = 0;
  for (qsizetype i = 0; i < expected.size(); ++i) {
    const QJsonObject x = expected[i].toObject();
    const CDxfEntity& e = *polylines[static_cast<size_t>(i)];
    const std::string what = "POLYLINE " + e.handle;
    const QJsonArray points = x["vertices"].toArray();
    const auto vertices = FileVertices(e);
    ASSERT_EQ(vertices.size(), static_cast<size_t>(points.size())) << what;
    for (qsizetype k = 0; k < points.size(); ++k) ExpectPoint(vertices[static_cast<size_t>(k)], points[k], what);
    // Which file vertex each made point follows.
    std::vector<int> segmentOf;
    int file = -1;
    for (const DxfVertex& v : e.vertices) {
      if (!v.onArc) ++file;
      segmentOf.push_back(v.onArc ? file : -1);
    }
    std::map<int, int> madeOnSegment;
    for (const QJsonValue a : x["arcs"].toArray()) {
      const QJsonObject arc = a.toObject();
      const int from = arc["from"].toInt();
      for (size_t k = 0; k < e.vertices.size(); ++k)
        if (segmentOf[k] == from) {
          ++madeOnSegment[from];
          EXPECT_NEAR(Distance(e.vertices[k].p, arc["centre"].toArray()), arc["radius"].toDouble(), 1e-6) << what;
        }
      EXPECT_GT(madeOnSegment[from], 0) << what << " segment " << from;
      ++arcs;
    }
    // Segments without a bulge get no points of their own.
    for (size_t k = 0; k < e.vertices.size(); ++k)
      if (segmentOf[k] >= 0) {
        EXPECT_TRUE(madeOnSegment.count(segmentOf[k])) << what;
      }
  }
  EXPECT_GT(arcs, 13);
}

// Binary copies written by ezdxf (one-byte group codes for R12, two-byte
// ones after) read the same as the ASCII drawings.
TEST(DxfReader, BinaryCopiesReadTheSame) {
  REQUIRE_SHARED_DATA();
  if (TestSupport::PythonWith("ezdxf").empty()) GTEST_SKIP() << "no python3 with python3-ezdxf";
  QTemporaryDir dir;
  QStringList args{"binary", dir.path()};
  for (const char* name : kDrawings) args << QString::fromStdString(DxfPath(name));
  Peer(args);
  for (const char* name : kDrawings) {
    SCOPED_TRACE(name);
    const QString copy = dir.filePath(QString(name) + ".bin.dxf");
    CDxf ascii, binary;
    ASSERT_TRUE(Load(DxfPath(name), ascii).ok);
    const DxfReadResult r = Load(copy.toStdString(), binary);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(binary.m_version, ascii.m_version);
    ASSERT_EQ(Counts(binary.m_entities), Counts(ascii.m_entities));
    ASSERT_EQ(binary.m_entities.size(), ascii.m_entities.size());
    for (size_t i = 0; i < ascii.m_entities.size(); ++i) {
      const CDxfEntity& a = ascii.m_entities[i];
      const CDxfEntity& b = binary.m_entities[i];
      ASSERT_EQ(b.name, a.name) << i;
      EXPECT_EQ(b.text, a.text) << i;
      EXPECT_NEAR(b.radius, a.radius, kTol) << i;
      for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(b.p[k].x, a.p[k].x, kTol) << i;
        EXPECT_NEAR(b.p[k].y, a.p[k].y, kTol) << i;
      }
      ASSERT_EQ(b.vertices.size(), a.vertices.size()) << i;
      for (size_t k = 0; k < a.vertices.size(); ++k) EXPECT_NEAR(b.vertices[k].p.x, a.vertices[k].p.x, kTol) << i;
    }
    EXPECT_DOUBLE_EQ(binary.m_maxEasting, ascii.m_maxEasting);
  }
}

template <size_t N>
std::string Binary(const char (&records)[N]) {
  return std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string(records, N - 1);
}

std::string Section(const std::string& name, const std::string& body) {
  return "0\nSECTION\n2\n" + name + "\n" + body + "0\nENDSEC\n";
}

// Layer states, by-layer colours, an object-plane circle, a bulge of 1 and
// a nested INSERT with scale and rotation, each with its known answer.
TEST(DxfReader, HandMadeDrawing) {
  const std::string text =
      Section("TABLES", "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nOff\n62\n-3\n70\n0\n0\nLAYER\n2\nIce\n62\n5\n70\n1\n0\nENDTAB\n") +
      Section("BLOCKS",
              "0\nBLOCK\n2\nDOT\n10\n1\n20\n1\n30\n0\n0\nLINE\n8\n0\n62\n0\n10\n1\n20\n1\n30\n0\n11\n2\n21\n1\n31\n0\n0\nENDBLK\n"
              "0\nBLOCK\n2\nTWO\n10\n0\n20\n0\n30\n0\n0\nINSERT\n62\n0\n2\nDOT\n10\n10\n20\n0\n30\n0\n0\nENDBLK\n") +
      Section("ENTITIES",
              "0\nCIRCLE\n8\nOff\n10\n5\n20\n2\n30\n0\n40\n1\n210\n0\n220\n0\n230\n-1\n"
              "0\nLWPOLYLINE\n8\nIce\n90\n2\n70\n0\n10\n0\n20\n0\n42\n1\n10\n2\n20\n0\n"
              "0\nINSERT\n8\nL2\n62\n4\n2\nTWO\n10\n100\n20\n0\n30\n0\n41\n2\n42\n2\n50\n90\n") +
      "0\nEOF\n";
  CDxf dxf;
  const DxfReadResult r = ReadDxf(text, dxf);
  ASSERT_TRUE(r.ok) << r.error;
  // "0" and "L2" are not in the table but exist, in the order they are met.
  ASSERT_EQ(dxf.m_layers.size(), 4u);
  EXPECT_TRUE(dxf.m_layers[0].off);
  EXPECT_EQ(dxf.m_layers[0].colour, 3);
  EXPECT_EQ(dxf.m_layers[0].status, 0);
  EXPECT_TRUE(dxf.m_layers[1].frozen);
  EXPECT_EQ(dxf.m_layers[1].status, 0);
  EXPECT_EQ(dxf.m_layers[3].name, "L2");
  EXPECT_EQ(dxf.m_layers[3].status, 1);

  ASSERT_EQ(dxf.m_entities.size(), 4u);
  // Extrusion (0, 0, -1): the object x axis points west.
  EXPECT_DOUBLE_EQ(dxf.m_entities[0].p[0].x, -5);
  EXPECT_DOUBLE_EQ(dxf.m_entities[0].p[0].y, 2);
  // A bulge of 1 is a half circle about (1, 0) of radius 1, below the chord.
  const CDxfEntity& poly = dxf.m_entities[1];
  ASSERT_GT(poly.vertices.size(), 3u);
  for (const DxfVertex& v : poly.vertices) {
    EXPECT_NEAR(std::hypot(v.p.x - 1, v.p.y), 1, 1e-12);
    EXPECT_LE(v.p.y, 1e-12);
  }
  // DOT's line from its base (1, 1) to (2, 1), at (10, 0) in TWO, which is
  // inserted at (100, 0) twice the size turned a quarter: (100, 20) to (100, 22).
  const CDxfEntity& line = dxf.m_entities[3];
  EXPECT_TRUE(line.expanded);
  EXPECT_NEAR(line.p[0].x, 100, 1e-12);
  EXPECT_NEAR(line.p[0].y, 20, 1e-12);
  EXPECT_NEAR(line.p[1].x, 100, 1e-12);
  EXPECT_NEAR(line.p[1].y, 22, 1e-12);
  // By block on layer "0", in an insert by block on layer "0": the outer
  // insert's colour and layer.
  EXPECT_EQ(line.colour, 4);
  EXPECT_EQ(line.layer, 3);
  EXPECT_DOUBLE_EQ(dxf.m_maxNorthing, 22);
}

// The sections the reader has no use for, as AutoCAD writes them (whose
// contents need not start with an object), are passed over; a drawing far
// beyond any grid is read with a warning.
TEST(DxfReader, UnusedSectionsArePassedOver) {
  const std::string line = Section("ENTITIES", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n9\n21\n9\n");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a preview", Section("THUMBNAILIMAGE", "90\n4\n310\n00000000\n") + line + "0\nEOF\n"},
      {"ACDSDATA", line + Section("ACDSDATA", "70\n2\n71\n6\n0\nACDSSCHEMA\n90\n0\n1\nAcDb3DSolid_ASM_Data\n") +
                       "0\nEOF\n"},
      {"CLASSES and OBJECTS", Section("CLASSES", "0\nCLASS\n1\nX\n") + line +
                                  Section("OBJECTS", "0\nDICTIONARY\n5\nC\n3\nACAD_GROUP\n350\nD\n") + "0\nEOF\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDxf dxf;
    const DxfReadResult r = ReadDxf(c.text, dxf);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.warning.empty());
    ASSERT_EQ(dxf.m_entities.size(), 1u);
    EXPECT_DOUBLE_EQ(dxf.m_maxNorthing, 9);
  }
  CDxf far;
  const DxfReadResult r = ReadDxf(Section("ENTITIES", "0\nLINE\n10\n0\n20\n0\n11\n1e300\n21\n9\n") + "0\nEOF\n", far);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_NE(r.warning.find("1e+300 m"), std::string::npos) << r.warning;
  EXPECT_EQ(far.m_entities.size(), 1u);
}

// Malformed files: an error naming the line, and nothing kept.
TEST(DxfReader, MalformedFilesLoadNothing) {
  const std::string good = Section("ENTITIES", "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n") + "0\nEOF\n";
  const std::string selfInsert =
      Section("BLOCKS", "0\nBLOCK\n2\nA\n0\nINSERT\n2\nA\n0\nENDBLK\n") + Section("ENTITIES", "0\nINSERT\n2\nA\n") +
      "0\nEOF\n";
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"a word for a number", Section("ENTITIES", "0\nLINE\n10\nabc\n"), "line 8: group 10 needs a number"},
      {"a bad group code", Section("ENTITIES", "0\nLINE\nxx\n1\n"), "line 7: \"xx\" is not a group code"},
      {"a value missing at the end", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n", "line 7: the file ends after group code 10"},
      {"no ENDSEC", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n", "the section never ends"},
      {"a vertex count that lies", Section("ENTITIES", "0\nLWPOLYLINE\n90\n3\n10\n0\n20\n0\n"), "declares 3 vertices but holds 1"},
      {"a POLYLINE without SEQEND", Section("ENTITIES", "0\nPOLYLINE\n70\n0\n0\nVERTEX\n10\n0\n20\n0\n"), "without its SEQEND"},
      {"a flag too wide for its group", Section("ENTITIES", "0\nLWPOLYLINE\n70\n4374970000000\n"), "line 8: group 70 value 4374970000000 out of range"},
      {"a colour out of range", Section("ENTITIES", "0\nLINE\n62\n999\n"), "colour 999 out of range"},
      {"an enormous MINSERT", Section("BLOCKS", "0\nBLOCK\n2\nA\n0\nLINE\n0\nENDBLK\n") +
                                  Section("ENTITIES", "0\nINSERT\n2\nA\n70\n30000\n71\n30000\n"),
       "an INSERT array"},
      {"a block inserting itself", selfInsert, "nested more than"},
      {"an empty file", "", "not a DXF file"},
      {"a text file", "0\nEOF\n", "not a DXF file"},
      {"a preview section that never ends", "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n4\n310\n00000000\n",
       "line 1: the section never ends"},
      {"a file cut after a section", Section("ENTITIES", "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"),
       "line 17: the file is damaged: it stops here without its closing \"0 EOF\""},
      {"a binary file cut after a section", Binary("\0\0SECTION\0\x02\0ENTITIES\0\0\0ENDSEC\0"),
       "byte 52: the file is damaged"},
      {"a binary file cut inside a double", Binary("\0\0SECTION\0\x02\0ENTITIES\0\0\0LINE\0\x0a\0\x01\x02"),
       "the file ends inside a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDxf dxf;
    ASSERT_TRUE(ReadDxf(good, dxf).ok);
    const DxfReadResult r = ReadDxf(c.text, dxf);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_TRUE(dxf.m_entities.empty());
    EXPECT_TRUE(dxf.m_layers.empty());
    // And the same record reads a good file again.
    EXPECT_TRUE(ReadDxf(good, dxf).ok);
    EXPECT_EQ(dxf.m_entities.size(), 1u);
  }
}

// Expanding the inserts reports its progress past the reading's four fifths
// and can be cancelled there: a few objects that expand to many entities
// (too few for the reading to report at all).
TEST(DxfReader, ExpandingReportsProgressAndCancels) {
  std::string block = "0\nBLOCK\n2\nMany\n10\n0\n20\n0\n";
  for (int i = 0; i < 200; ++i) block += "0\nLINE\n10\n" + std::to_string(i) + "\n20\n0\n11\n" + std::to_string(i) + "\n21\n1\n";
  std::string inserts;
  for (int i = 0; i < 2000; ++i) inserts += "0\nINSERT\n2\nMany\n10\n" + std::to_string(i * 1000) + "\n20\n0\n";
  const std::string text = Section("BLOCKS", block + "0\nENDBLK\n") + Section("ENTITIES", inserts) + "0\nEOF\n";
  size_t calls = 0, lastDone = 0, lastTotal = 0;
  bool forward = true;
  CDxf dxf;
  DxfReadResult r = ReadDxf(text, dxf, [&](size_t done, size_t total) {
    forward = forward && done >= lastDone && done <= total;
    ++calls, lastDone = done, lastTotal = total;
    return true;
  });
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(dxf.m_entities.size(), 2000u + 2000u * 200u);
  EXPECT_GT(calls, 10u);
  EXPECT_TRUE(forward);
  EXPECT_GT(lastDone * 5, lastTotal * 4);
  calls = 0;
  r = ReadDxf(text, dxf, [&](size_t, size_t) { return ++calls < 3; });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "cancelled");
  EXPECT_EQ(calls, 3u);
  EXPECT_TRUE(dxf.m_entities.empty());
}

// Texts and names in one form, UTF-8, whatever the file's code page: TEXT
// and MTEXT read as ezdxf's plain_text() reads them back ("50°", "±", "Ø",
// "Üß"), a character the code page lacks (written "\U+0416") as itself, and
// the layer and block names found by their UTF-8 names.
TEST(DxfReader, TextsAndNamesReadInEveryCodePage) {
  QTemporaryDir dir;
  const QByteArray json = Peer({"texts", dir.path()});
  if (json.isEmpty()) GTEST_SKIP() << "python3-ezdxf is needed";
  const QJsonArray files = QJsonDocument::fromJson(json).array();
  ASSERT_EQ(files.size(), 4);
  for (const QJsonValue& v : files) {
    const QJsonObject f = v.toObject();
    SCOPED_TRACE(f["file"].toString().toStdString());
    CDxf dxf;
    const DxfReadResult r = Load(f["file"].toString().toStdString(), dxf);
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<std::string> texts;
    for (const CDxfEntity& e : dxf.m_entities)
      if (e.type == kDxfText) texts.push_back(e.text);
    const QJsonArray wanted = f["texts"].toArray();
    ASSERT_EQ(texts.size(), static_cast<size_t>(wanted.size()));
    for (size_t i = 0; i < texts.size(); ++i)
      EXPECT_EQ(texts[i], wanted[static_cast<int>(i)].toString().replace("\\U+0416", "\u0416").toStdString());
    const std::string layer = f["layer"].toString().toStdString(), block = f["block"].toString().toStdString();
    const int found = dxf.FindLayer(layer);
    ASSERT_GE(found, 0) << layer;
    EXPECT_EQ(dxf.m_layers[static_cast<size_t>(found)].name, layer);
    ASSERT_NE(dxf.FindBlock(block), nullptr) << block;
    for (const CDxfEntity& e : dxf.m_entities)
      if (e.type == kDxfInsert) {
        EXPECT_EQ(e.block, block);
        EXPECT_EQ(e.layer, found);
      }
  }
}

// ---- drawings made with ezdxf, compared with what ezdxf draws of them

// Runs the corpus writer into `folder`; the drawings' descriptions, or an
// empty array without python3-ezdxf.
QJsonArray Corpus(const QString& folder) {
  const std::string python = TestSupport::PythonWith("ezdxf");
  if (python.empty()) return {};
  QProcess p;
  p.start(QString::fromStdString(python), {QString(TEST_SOURCE_DIR) + "/ezdxf_corpus.py", folder});
  EXPECT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const std::string text = Platform::Fs::ReadAll((folder + "/corpus.json").toStdString());
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).array();
}

DxfPoint Xy(const QJsonValue& v) {
  const QJsonArray a = v.toArray();
  return {a[0].toDouble(), a[1].toDouble(), 0};
}

bool Near(const DxfPoint& a, const DxfPoint& b, double tolerance = 1e-9) {
  return std::hypot(a.x - b.x, a.y - b.y) <= tolerance;
}

DxfPoint OnCircle(const CDxfEntity& e, double degrees) {
  const double a = degrees * M_PI / 180;
  return {e.p[0].x + e.radius * std::cos(a), e.p[0].y + e.radius * std::sin(a), 0};
}

// How far a point lies off the ellipse, as a fraction of its half axes.
double OffEllipse(const DxfPoint& p, const QJsonObject& ellipse) {
  const DxfPoint c = Xy(ellipse["centre"]), major = Xy(ellipse["major"]);
  const double a = std::hypot(major.x, major.y), b = a * ellipse["ratio"].toDouble();
  const double u = ((p.x - c.x) * major.x + (p.y - c.y) * major.y) / a;
  const double v = (-(p.x - c.x) * major.y + (p.y - c.y) * major.x) / a;
  return std::fabs(std::hypot(u / a, v / b) - 1);
}

// The figure's points as drawn: a face's corners without the repeat a
// triangle has.
std::vector<DxfPoint> Outline(const CDxfEntity& e) {
  std::vector<DxfPoint> out;
  if (e.type == kDxfFace) {
    for (const DxfPoint& p : e.p)
      if (out.empty() || !Near(out.back(), p)) out.push_back(p);
    return out;
  }
  if (e.type == kDxfLine) return {e.p[0], e.p[1]};
  if (e.type == kDxfPoint) return {e.p[0]};
  return FileVertices(e);
}

// One figure of ours against ezdxf's.
void ExpectDrawnAlike(const CDxfEntity& e, const QJsonObject& d) {
  const std::string kind = d["kind"].toString().toStdString();
  const std::string what = e.name + " " + e.handle + " as " + kind;
  if (kind == "CIRCLE") {
    ASSERT_EQ(e.type, kDxfCircle) << what;
    EXPECT_TRUE(e.vertices.empty()) << what;
    EXPECT_TRUE(Near(e.p[0], Xy(d["centre"]))) << what;
    EXPECT_NEAR(e.radius, d["radius"].toDouble(), 1e-9) << what;
  } else if (kind == "ARC") {
    // The same two ends (in either order) and the same middle: the arc lies
    // on the same side.
    ASSERT_EQ(e.type, kDxfArc) << what;
    ASSERT_TRUE(e.vertices.empty()) << what;
    const DxfPoint s = OnCircle(e, e.startAngle), f = OnCircle(e, e.endAngle);
    const DxfPoint a = Xy(d["ends"][0]), b = Xy(d["ends"][1]);
    EXPECT_TRUE((Near(s, a, 1e-6) && Near(f, b, 1e-6)) || (Near(s, b, 1e-6) && Near(f, a, 1e-6)))
        << what << ": ends (" << s.x << "," << s.y << ") (" << f.x << "," << f.y << "), ezdxf (" << a.x << ","
        << a.y << ") (" << b.x << "," << b.y << ")";
    double sweep = std::fmod(e.endAngle - e.startAngle, 360.0);
    if (sweep <= 0) sweep += 360;
    EXPECT_TRUE(Near(OnCircle(e, e.startAngle + sweep / 2), Xy(d["mid"]), 1e-6)) << what;
  } else if (kind == "ELLIPSE") {
    // An unevenly scaled circle or arc: its points on ezdxf's ellipse, from
    // end to end.
    ASSERT_TRUE(e.type == kDxfCircle || e.type == kDxfArc) << what;
    ASSERT_GT(e.vertices.size(), 2u) << what;
    for (const DxfVertex& v : e.vertices) EXPECT_LT(OffEllipse(v.p, d), 1e-9) << what;
    const DxfPoint first = e.vertices.front().p, last = e.vertices.back().p;
    if (d["full"].toBool()) {
      EXPECT_TRUE(Near(first, last)) << what;
    } else {
      const DxfPoint a = Xy(d["ends"][0]), b = Xy(d["ends"][1]);
      EXPECT_TRUE((Near(first, a, 1e-6) && Near(last, b, 1e-6)) || (Near(first, b, 1e-6) && Near(last, a, 1e-6)))
          << what;
    }
  } else if (kind == "TEXT") {
    ASSERT_EQ(e.type, kDxfText) << what;
    EXPECT_TRUE(Near(e.p[0], Xy(d["points"][0]))) << what;
    EXPECT_NEAR(std::remainder(e.rotation - d["rotation"].toDouble(), 360), 0, 1e-9) << what;
    EXPECT_EQ(QString::fromStdString(e.text), d["text"].toString()) << what;
  } else {
    const std::vector<DxfPoint> ours = Outline(e);
    const QJsonArray theirs = d["points"].toArray();
    ASSERT_EQ(ours.size(), static_cast<size_t>(theirs.size())) << what;
    for (size_t i = 0; i < ours.size(); ++i)
      EXPECT_TRUE(Near(ours[i], Xy(theirs[static_cast<qsizetype>(i)]))) << what << " point " << i;
  }
}

// R12 to R2018 drawings, ASCII and binary, with AutoCAD's preview and
// ACDSDATA sections, object planes seen from below, mirrored, unevenly
// scaled and nested inserts, MTEXT with format codes and an embedded
// object, SOLID and TRACE corners and polyface meshes: each figure as ezdxf
// draws it, the counts and the extents.
TEST(DxfReader, CorpusReadsAsEzdxfDrawsIt) {
  QTemporaryDir folder;
  const QJsonArray drawings = Corpus(folder.path());
  if (drawings.isEmpty()) GTEST_SKIP() << "no python3 with python3-ezdxf";
  for (const QJsonValue& value : drawings) {
    const QJsonObject drawing = value.toObject();
    SCOPED_TRACE(drawing["file"].toString().toStdString());
    CDxf dxf;
    const DxfReadResult r = Load((folder.path() + "/" + drawing["file"].toString()).toStdString(), dxf);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.warning.empty()) << r.warning;
    std::vector<const CDxfEntity*> drawn;
    std::map<std::string, std::set<std::string>> handles;
    for (const CDxfEntity& e : dxf.m_entities) {
      if (!e.expanded) handles[e.name].insert(e.handle);
      if (e.type != kDxfInsert && e.type != kDxfOther) drawn.push_back(&e);
    }
    const QJsonArray figures = drawing["figures"].toArray();
    ASSERT_EQ(drawn.size(), static_cast<size_t>(figures.size()));
    for (size_t i = 0; i < drawn.size(); ++i) ExpectDrawnAlike(*drawn[i], figures[static_cast<qsizetype>(i)].toObject());
    const QJsonObject counts = drawing["counts"].toObject();
    for (auto it = counts.begin(); it != counts.end(); ++it)
      EXPECT_EQ(handles[it.key().toStdString()].size(), static_cast<size_t>(it.value().toInt())) << it.key().toStdString();
    const QJsonArray extents = drawing["extents"].toArray();
    EXPECT_TRUE(Near({dxf.m_minEasting, dxf.m_minNorthing, 0}, Xy(extents[0])));
    EXPECT_TRUE(Near({dxf.m_maxEasting, dxf.m_maxNorthing, 0}, Xy(extents[1])));
  }
}

TEST(DxfReader, MissingFileSaysWhich) {
  CDxf dxf;
  const DxfReadResult r = Load("/nonexistent/folder/plan.dxf", dxf);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("/nonexistent/folder/plan.dxf"), std::string::npos);
}

}  // namespace
