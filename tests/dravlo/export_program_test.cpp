// dravlo-export as a user runs it: drawings that are no drawing refused,
// figures whose points can't be converted left out with a failing status,
// route point lines byte for byte, and grid-shift copies of hatches and
// R2018 MTEXT read back by ezdxf beside cs2cs.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <filesystem>

#include "dravlo_test.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

#if defined(DRAVLO_EXPORT_PATH)

class ExportProgramTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    m_settings = Home() / "settings";
    m_out = Home() / "out";
    fs::create_directories(m_settings / "Vostrel Technology Limited");
    fs::create_directories(m_out);
    // The main program's data folder; drawings in UTM zone 31 on WGS84, no
    // datum shift, copies from zone 30.
    SetProjections(30, 31, 0);
  }
  void SetProjections(int from, int to, int datumType) {
    WriteFile("settings/Vostrel Technology Limited/dravlo.ini",
              "[Paths]\nMain Program Data=" + m_out.string() + "\n[Settings]\nProjection Name (From)=" +
                  CProjection::GetUTMZoneName(from) + "\nProjection Name=" + CProjection::GetUTMZoneName(to) +
                  "\nDatum Type=dword:0000000" + std::to_string(datumType) + "\n");
  }
  struct Run {
    int status = -1;
    std::string out, err;
  };
  Run Export(const std::string& command, const std::vector<std::string>& files) {
    QStringList args{"--settings-home", QString::fromStdString(m_settings.string()), QString::fromStdString(command)};
    for (const std::string& f : files) args << QString::fromStdString(f);
    QProcess p;
    p.start(DRAVLO_EXPORT_PATH, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
  }
  std::string Lines(const std::string& figures) {
    return "0\nSECTION\n2\nENTITIES\n" + figures + "0\nENDSEC\n0\nEOF\n";
  }
  static std::string Line(double e0, double n0, double e1, double n1) {
    return "0\nLINE\n8\n0\n62\n1\n10\n" + std::to_string(e0) + "\n20\n" + std::to_string(n0) + "\n11\n" +
           std::to_string(e1) + "\n21\n" + std::to_string(n1) + "\n";
  }
  fs::path m_settings, m_out;
};

// A file that is no drawing: refused naming it, nothing written, status 1.
TEST_F(ExportProgramTest, NoDrawingIsRefused) {
  const std::string empty = WriteFile("empty.dxf", "").string();
  const Run run = Export("gdd", {empty});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(empty), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("not a DXF file"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(m_out / "AutoCAD" / "empty.GDD"));
}

// A drawing cut short, at a section's end or inside one, ASCII or binary,
// is refused as damaged, naming the file and where it stops; nothing is
// written and the status is 1. The whole drawing exports.
TEST_F(ExportProgramTest, CutDrawingsAreRefusedAsDamaged) {
  const auto pairs = DravloTest::WholeDrawingPairs();
  for (const bool binary : {false, true}) {
    const auto encode = binary ? DravloTest::BinaryDxf : DravloTest::AsciiDxf;
    const std::string whole = WriteFile("whole.dxf", encode(pairs)).string();
    const Run good = Export("gdd", {whole});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_TRUE(fs::exists(m_out / "AutoCAD" / "whole.GDD"));
    std::vector<std::pair<std::string, std::string>> cuts;
    for (const DravloTest::CutPoint& cut : DravloTest::CutPoints())
      cuts.emplace_back(cut.where, encode({pairs.begin(), pairs.begin() + static_cast<long>(cut.pairs)}));
    const std::string full = encode(pairs);
    cuts.emplace_back("inside a value", full.substr(0, full.find(binary ? "Survey" : "450100.0") + 3));
    for (const auto& [where, bytes] : cuts) {
      SCOPED_TRACE(std::string(binary ? "binary, " : "ASCII, ") + where);
      const std::string cut = WriteFile("cut.dxf", bytes).string();
      const Run run = Export("gdd", {cut});
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find(cut + ", " + (binary ? "byte " : "line ")), std::string::npos) << run.err;
      EXPECT_TRUE(run.err.find("damaged") != std::string::npos || run.err.find("never ends") != std::string::npos ||
                  run.err.find("ends inside") != std::string::npos || run.err.find("file ends") != std::string::npos)
          << run.err;
      EXPECT_FALSE(fs::exists(m_out / "AutoCAD" / "cut.GDD"));
    }
  }
}

// A whole drawing with nothing an export writes: it says so, writes no
// empty file and the status is 1.
TEST_F(ExportProgramTest, NothingToWriteWritesNoFile) {
  const std::string circle =
      WriteFile("circle.dxf", Lines("0\nCIRCLE\n8\n0\n10\n450000\n20\n5500000\n40\n5\n")).string();
  const std::string none = WriteFile("none.dxf", Lines("")).string();
  const struct {
    const char* command;
    std::string drawing;
    fs::path file;
  } cases[] = {{"gdd", none, m_out / "AutoCAD" / "none.GDD"},
               {"routes", none, m_out / "routes" / "none.RTE"},
               {"routes", circle, m_out / "routes" / "circle.RTE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.drawing);
    const Run run = Export(c.command, {c.drawing});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("Nothing to write: " + c.drawing), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(c.file));
  }
}

// A line whose points lie far outside the projection's reach is left out
// whole from the GDD and the route database (never written near 0 N 0 E),
// and copied unchanged into the grid-shift copy; the message names the
// count (and the file an export leaves it out of), and the status is 1; the
// good line is written, its route points byte for byte as the main
// program's files have them, and moved in the copy.
TEST_F(ExportProgramTest, FiguresThatFailToConvertAreLeftOut) {
  const std::string far = WriteFile("far.dxf", Lines(Line(450000, 5500000, 450100, 5500100) +
                                                     Line(800000, 9200000, 800100, 9200100)))
                              .string();
  const struct {
    const char* command;
    fs::path file;
    std::string told;
  } cases[] = {
      {"gdd", m_out / "AutoCAD" / "far.GDD", "1 figure was left out of " + (m_out / "AutoCAD" / "far.GDD").string()},
      {"routes", m_out / "routes" / "far.RTE", "1 figure was left out of " + (m_out / "routes" / "far.RTE").string()},
      {"shift", Home() / "_far.DXF", "2 points could not be converted and were copied unchanged."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Run run = Export(c.command, {far});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(far + ": " + c.told), std::string::npos) << run.err;
    const std::string text = Platform::Fs::ReadAll(c.file);
    const QStringList lines = QString::fromStdString(text).split("\r\n", Qt::SkipEmptyParts);
    if (std::string(c.command) == "gdd") {
      // Two lines: the good line's ends, about 49.6 N 2.3 E.
      ASSERT_EQ(lines.size(), 2);
      for (const QString& l : lines) {
        EXPECT_TRUE(l.startsWith("49.")) << l.toStdString();
      }
    } else if (std::string(c.command) == "routes") {
      // The version and description, one route of two points.
      ASSERT_EQ(lines.size(), 5) << text;
      EXPECT_EQ(lines[2], "\"L1\",1,\"\",2,-1,#FALSE#,1");
      const QRegularExpression point(R"(^"L1",[12],"",17\d{4}\.\d{6},8\d{3}\.\d{6},23,0,\.5,1,0,"",0$)");
      EXPECT_TRUE(point.match(lines[3]).hasMatch()) << lines[3].toStdString();
      EXPECT_TRUE(point.match(lines[4]).hasMatch()) << lines[4].toStdString();
    } else {
      // The far line's values as they were, the good line's moved.
      for (const char* kept : {"800000.000000", "9200000.000000", "800100.000000", "9200100.000000"})
        EXPECT_TRUE(lines.contains(kept)) << kept;
      EXPECT_FALSE(lines.contains("450000.000000"));
      const std::string input = Platform::Fs::ReadAll(far);
      EXPECT_EQ(lines.size(), QString::fromStdString(input).split("\n", Qt::SkipEmptyParts).size());
    }
  }
}

// Texts of the route files in Windows-1252, as the main program reads
// them: a drawing's name it can hold is the description, read back by the
// main program's route reader and by iconv, and lists the file in the
// index; one it can't hold becomes '?' for each such character, its file
// is written but left out of the index, both told, and the status is 1.
TEST_F(ExportProgramTest, RouteFilesHoldTheirTextsInWindows1252) {
  const std::string figures = Line(450000, 5500000, 450100, 5500100);
  const struct {
    std::string name;         // of the drawing, UTF-8
    std::string description;  // as the main program shows it, UTF-8
    bool listed;
  } cases[] = {{"Ström_R2018", "Ström_R2018", true}, {"Курс_ß", "????_ß", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string drawing = WriteFile(c.name + ".dxf", Lines(figures)).string();
    const Run run = Export("routes", {drawing});
    EXPECT_EQ(run.status, c.listed ? 0 : 1) << run.err;
    const fs::path file = m_out / "routes" / (c.name + ".RTE");
    const fs::path index = m_out / "routes" / "qlx00000.RTE";
    ASSERT_TRUE(fs::exists(file));
    const std::string bytes = Platform::Fs::ReadAll(file);
    const size_t second = bytes.find("\r\n") + 2;
    EXPECT_EQ(bytes.substr(second, bytes.find("\r\n", second) - second),
              "\"" + Platform::Text::Utf8ToCp1252(c.description) + "\"");
    const auto iconv = [](const fs::path& f) {
      QProcess p;
      p.start("iconv", {"-f", "CP1252", "-t", "UTF-8", QString::fromStdString(f.string())});
      EXPECT_TRUE(p.waitForFinished(10000));
      EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
      return QString::fromUtf8(p.readAllStandardOutput()).split("\r\n", Qt::SkipEmptyParts);
    };
    EXPECT_EQ(iconv(file).at(1), QString::fromStdString("\"" + c.description + "\""));
    const QString line = QString::fromStdString("\"" + c.description + "\",\"" + c.name + ".RTE\"");
    EXPECT_EQ(iconv(index).contains(line), c.listed) << iconv(index).join('|').toStdString();
    if (!c.listed) {
      EXPECT_NE(run.err.find("as '?'"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("The route index can't list " + file.string()), std::string::npos) << run.err;
    }
#if defined(RTEDUMP_PATH)
    QProcess dump;
    dump.start(RTEDUMP_PATH, {QString::fromStdString(file.string())});
    EXPECT_TRUE(dump.waitForFinished(10000));
    const QJsonObject head = QJsonDocument::fromJson(dump.readAllStandardOutput().split('\n').at(0)).object();
    EXPECT_EQ(head["name"].toString(), QString::fromStdString(c.description));
#endif
  }
}

// Leftovers of names shaped as our temporary files ("." target ".XXXXXX").
std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> found;
  const QRegularExpression shape(R"(^\..+\.[A-Za-z0-9]{6}$)");
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (shape.match(QString::fromStdString(e.path().filename().string())).hasMatch())
      found.push_back(e.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

// Each export killed at its rename (strace injecting SIGKILL) keeps the old
// file and leaves its temporary file; the next run removes that leftover
// and writes the file, and leaves alone every other file, the temporary
// files of other kinds among them.
TEST_F(ExportProgramTest, AKilledWriteLeavesNothingAfterTheNextRun) {
  if (QStandardPaths::findExecutable("strace").isEmpty()) GTEST_SKIP() << "strace is needed";
  const std::string drawing = WriteFile("whole.dxf", Lines(Line(450000, 5500000, 450100, 5500100))).string();
  const struct {
    const char* command;
    fs::path file;
    std::vector<std::string> bystanders;  // in the same folder
  } cases[] = {
      {"gdd", m_out / "AutoCAD" / "whole.GDD", {".notes.txt.Ab12Cd", ".whole.GDD.part", "whole.GDD.Ab12Cd"}},
      {"routes", m_out / "routes" / "whole.RTE", {".notes.txt.Ab12Cd", ".whole.RTE.tmp"}},
      {"shift", Home() / "_whole.DXF", {".whole.dxf.Ab12Cd", ".notes.txt.Ab12Cd"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Run first = Export(c.command, {drawing});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string old = Platform::Fs::ReadAll(c.file);
    const fs::path folder = c.file.parent_path();
    for (const std::string& b : c.bystanders) Platform::Fs::AtomicWrite(folder / b, "not ours");
    QProcess killed;
    killed.start("strace", {"-f", "-o", "/dev/null", "-e", "inject=rename:signal=SIGKILL", DRAVLO_EXPORT_PATH,
                            "--settings-home", QString::fromStdString(m_settings.string()), c.command,
                            QString::fromStdString(drawing)});
    ASSERT_TRUE(killed.waitForFinished(30000));
    EXPECT_NE(killed.exitCode(), 0);
    EXPECT_EQ(Platform::Fs::ReadAll(c.file), old);
    std::vector<std::string> left = Leftovers(folder);
    std::erase_if(left, [&](const std::string& n) {
      return std::find(c.bystanders.begin(), c.bystanders.end(), n) != c.bystanders.end();
    });
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].substr(0, left[0].size() - 6), "." + c.file.filename().string() + ".");

    const Run next = Export(c.command, {drawing});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_FALSE(fs::exists(folder / left[0]));
    EXPECT_EQ(Platform::Fs::ReadAll(c.file), old);
    for (const std::string& b : c.bystanders) EXPECT_TRUE(fs::exists(folder / b)) << b;
  }
}

// Runs tests/dravlo/shift_peer.py; an empty array without python3-ezdxf.
QJsonArray ShiftPeer(const QStringList& args) {
  const std::string python = TestSupport::PythonWith("ezdxf");
  if (python.empty()) return {};
  QProcess p;
  p.start(QString::fromStdString(python), QStringList{QString(TEST_SOURCE_DIR) + "/shift_peer.py"} + args);
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// A HATCH with an ellipse edge, a polyline path and a line edge, and an
// R2018 MTEXT in columns (an embedded object): the copy's positions are
// cs2cs's, its vectors (the ellipse's axis, the embedded object's
// direction) unchanged, as ezdxf reads them.
TEST_F(ExportProgramTest, ShiftCopiesMoveHatchEdgesAndEmbeddedObjectsRightly) {
  if (TestSupport::PythonWith("ezdxf").empty()) GTEST_SKIP() << "python3-ezdxf is needed";
  const fs::path drawing = Home() / "hatch.dxf";
  ASSERT_EQ(ShiftPeer({"sample", QString::fromStdString(drawing.string())}).size(), 1);
  const Run run = Export("shift", {drawing.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  QJsonObject job;
  job["input"] = QString::fromStdString(drawing.string());
  job["copy"] = QString::fromStdString((Home() / "_hatch.DXF").string());
  job["cs2cs"] = QJsonArray::fromStringList({"+proj=utm", "+zone=30", "+datum=WGS84", "+to", "+proj=utm", "+zone=31",
                                             "+datum=WGS84"});
  const QJsonArray summaries = ShiftPeer({"compare", QString::fromUtf8(QJsonDocument(QJsonArray{job}).toJson())});
  ASSERT_EQ(summaries.size(), 1);
  const QJsonObject s = summaries[0].toObject();
  EXPECT_TRUE(s["counts_equal"].toBool());
  EXPECT_TRUE(s["pairs_equal"].toBool());
  EXPECT_GE(s["moved"].toInt(), 8);
  EXPECT_LE(s["worst_mm"].toDouble(), 1.0);
  EXPECT_TRUE(s["bad"].toArray().isEmpty()) << QJsonDocument(s["bad"].toArray()).toJson().toStdString();
  EXPECT_EQ(s["ellipse_axes_kept"].toInt(), 1);
}

// Every entity kind ezdxf writes, in an R2018 and an R12 drawing, copied
// through a datum shift within zone 30 that converts every point, however
// far from the drawing: each point of each entity as ezdxf's own
// translation tells it, a position where cs2cs puts it, a vector (a
// MULTILEADER's block scale, text direction and plane axes, an MPOLYGON's
// pattern offset among them) kept exactly, heights kept, paper space kept.
// A kind the copy does not know is copied unchanged, named with its count,
// and the status is 1.
TEST_F(ExportProgramTest, ShiftCopiesMoveEveryKindEzdxfWrites) {
  if (TestSupport::PythonWith("ezdxf").empty()) GTEST_SKIP() << "python3-ezdxf is needed";
  const fs::path r2018 = Home() / "kinds.dxf", r12 = Home() / "kinds12.dxf";
  const QJsonArray written = ShiftPeer({"kinds", QString::fromStdString(r2018.string()),
                                        QString::fromStdString(r12.string())});
  ASSERT_EQ(written.size(), 1);
  SetProjections(30, 30, 1);
  const Run run = Export("shift", {r2018.string(), r12.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonArray zones =
      QJsonArray::fromStringList({"+proj=utm", "+zone=30", "+datum=WGS84", "+to", "+proj=utm", "+zone=30",
                                  "+ellps=intl", "+towgs84=-89.5,-93.8,-123.1,0,0,-0.156,1.2"});
  QJsonArray jobs;
  for (const fs::path& drawing : {r2018, r12}) {
    QJsonObject job;
    job["input"] = QString::fromStdString(drawing.string());
    job["copy"] = QString::fromStdString((Home() / ("_" + drawing.stem().string() + ".DXF")).string());
    job["cs2cs"] = zones;
    jobs.append(job);
  }
  const QJsonArray summaries = ShiftPeer({"points", QString::fromUtf8(QJsonDocument(jobs).toJson())});
  ASSERT_EQ(summaries.size(), 2);
  for (qsizetype i = 0; i < 2; ++i) {
    const QJsonObject s = summaries[i].toObject();
    SCOPED_TRACE(jobs[i].toObject()["input"].toString().toStdString());
    EXPECT_TRUE(s["counts_equal"].toBool());
    // The copy moved exactly the points ezdxf's translation moves and kept
    // exactly those it keeps.
    EXPECT_GT(s["positions"].toInt(), 0);
    EXPECT_EQ(s["moved"].toInt(), s["positions"].toInt());
    EXPECT_EQ(s["kept"].toInt(), s["vectors"].toInt() + s["zero"].toInt());
    EXPECT_LE(s["worst_mm"].toDouble(), 1.0);
    EXPECT_TRUE(s["bad"].toArray().isEmpty()) << QJsonDocument(s["bad"].toArray()).toJson().toStdString();
  }
  // Every kind ezdxf wrote was met.
  const QStringList kinds = summaries[0].toObject()["kinds"].toVariant().toStringList();
  for (const QJsonValue& kind : written[0].toObject()["R2018"].toArray())
    EXPECT_TRUE(kinds.contains(kind.toString())) << kind.toString().toStdString();
  EXPECT_TRUE(kinds.contains("MULTILEADER"));

  // A proxy entity spliced in: copied as it is, named, status 1.
  std::string text = Platform::Fs::ReadAll(r12);
  const std::string proxy = "  0\nACAD_PROXY_ENTITY\n  5\nFFF0\n  8\n0\n 10\n700001.0\n 20\n5600001.0\n";
  const size_t entities = text.find("ENTITIES");
  ASSERT_NE(entities, std::string::npos);
  text.insert(text.find("  0\n", entities), proxy);
  const std::string spliced = WriteFile("proxy.dxf", text).string();
  const Run proxied = Export("shift", {spliced});
  EXPECT_EQ(proxied.status, 1) << proxied.err;
  EXPECT_NE(proxied.err.find("copied unmoved: 1 ACAD_PROXY_ENTITY."), std::string::npos) << proxied.err;
  QJsonObject job;
  job["input"] = QString::fromStdString(spliced);
  job["copy"] = QString::fromStdString((Home() / "_proxy.DXF").string());
  job["cs2cs"] = zones;
  job["expect_unknown"] = QJsonArray{"ACAD_PROXY_ENTITY"};
  const QJsonArray proxySummary = ShiftPeer({"points", QString::fromUtf8(QJsonDocument(QJsonArray{job}).toJson())});
  ASSERT_EQ(proxySummary.size(), 1);
  EXPECT_TRUE(proxySummary[0].toObject()["bad"].toArray().isEmpty())
      << QJsonDocument(proxySummary[0].toObject()["bad"].toArray()).toJson().toStdString();
}

#endif

}  // namespace
