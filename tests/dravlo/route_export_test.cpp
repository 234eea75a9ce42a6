// The route database of a drawing: routes by entity, the values of each
// line, the index of the routes folder, and the files read back by the main
// program's reader (rtedump) and by Python's csv module.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>
#include <sstream>

#include "dravlo/route_export.h"
#include "dravlo_test.h"
#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;
using namespace DravloTest;

// Latitude = northing and longitude = easting, in degrees.
const Dravlo::DegreesOf kPlain = [](double e, double n, double& latitude, double& longitude) {
  // Degrees pass through unchanged, so expected values can be worked by hand: northing 50.5 is
  // written as 50.5 x 3600 = 181800.
  latitude = n;
  longitude = e;
  return true;
};

// Splits at CR LF only, so a bare LF stays inside a line and fails the comparison.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  // An unterminated tail leaves `at` short of the end: "a\r\nb" stops at 3 of 4.
  EXPECT_EQ(at, text.size()) << "every line ends in CR LF";
  return lines;
}

DataBase::CDxfEntity Circle() {
  DataBase::CDxfEntity e;
  e.type = DataBase::kDxfCircle;
  e.radius = 5;
  return e;
}

TEST(RouteText, LinesAndPolylinesBecomeRoutesInEntityOrder) {
  const auto dxf = Drawing("/x/Site.dxf", {Line(-1.25, 50.5, -1.5, 50.25, 19), Circle(),
                                           Polyline({{0, 1}, {2, 3}, {4, 1}}, true, 5), Line(1, 2, 3, 4, 7),
                                           Polyline({{5, 5}, {6, 6}}, false, 16)});
  // Lines (L) and polylines (R) are named by separate counts, while the second field numbers
  // routes across both: L1, R1, L2, R2 are 1 to 4, the circle taking none. A closed polyline
  // repeats its first point, so three vertices give four. The last field of a route row agrees
  // with the entity's last argument modulo 16: 19 gives 3 and 16 gives 0.
  EXPECT_EQ(Lines(Dravlo::RouteText(*dxf, "Site", kPlain)),
            (std::vector<std::string>{
                "\"Ver 2.23\"",
                "\"Site\"",
                "\"L1\",1,\"\",2,-1,#FALSE#,3",
                "\"L1\",1,\"\",181800.000000,-4500.000000,23,0,.5,1,0,\"\",0",
                "\"L1\",2,\"\",180900.000000,-5400.000000,23,0,.5,1,0,\"\",0",
                "\"R1\",2,\"\",4,-1,#FALSE#,5",
                "\"R1\",1,\"\",3600.000000,0.000000,23,0,.5,1,0,\"\",0",
                "\"R1\",2,\"\",10800.000000,7200.000000,23,0,.5,1,0,\"\",0",
                "\"R1\",3,\"\",3600.000000,14400.000000,23,0,.5,1,0,\"\",0",
                "\"R1\",4,\"\",3600.000000,0.000000,23,0,.5,1,0,\"\",0",
                "\"L2\",3,\"\",2,-1,#FALSE#,7",
                "\"L2\",1,\"\",7200.000000,3600.000000,23,0,.5,1,0,\"\",0",
                "\"L2\",2,\"\",14400.000000,10800.000000,23,0,.5,1,0,\"\",0",
                "\"R2\",4,\"\",2,-1,#FALSE#,0",
                "\"R2\",1,\"\",18000.000000,18000.000000,23,0,.5,1,0,\"\",0",
                "\"R2\",2,\"\",21600.000000,21600.000000,23,0,.5,1,0,\"\",0",
            }));
  EXPECT_EQ(Dravlo::RouteText(*Drawing("/x/Rings.dxf", {Circle(), Circle()}), "Rings", kPlain),
            "\"Ver 2.23\"\r\n\"Rings\"\r\n");
}

class RouteExportTest : public ExportTest {
 protected:
  fs::path User() { return Home() / "Kestavo User"; }
  // ExportRoutes gets pointers into the local setup, which has to be loaded first and stay alive
  // for the whole call.
  Dravlo::ExportResult Export(const DataBase::CDxf& dxf) {
    Dravlo::CGeodeticSetup setup;
    setup.Load();
    return Dravlo::ExportRoutes({&dxf, &setup.Datum(), &setup.ToProjection()});
  }
  // Arguments go as a list without a shell, so the space in the user folder and the quotes in file
  // names need no escaping.
  static std::string Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().toStdString();
  }
};

// Into the main program's own "Routes" folder; the index lists every
// database there whatever the case of its extension, the new one too, and
// neither itself nor a file too short to be a database; a quote in the
// drawing's name can't end a field.
TEST_F(RouteExportTest, WritesTheDatabaseAndRebuildsTheIndex) {
  fs::create_directories(User() / "Routes");
  SetMainProgramUserData("Pelvoran", User().string());
  // The comma in the title and the other version number must not keep this file out of the index.
  Platform::Fs::AtomicWrite(User() / "Routes" / "harbour.rte", "\"Ver 2.25\"\r\n\"Harbour, inner\"\r\n");
  Platform::Fs::AtomicWrite(User() / "Routes" / "Coast.RTE", "\"Ver 2.23\"\r\n\"Coast\"\r\n\"A\",1,\"\",0,-1,#FALSE#,0\r\n");
  // An index from before: its row for gone.rte must not survive the rebuild.
  Platform::Fs::AtomicWrite(User() / "Routes" / "qlx00000.rte", "stale,\"gone.rte\"\r\n");
  Platform::Fs::AtomicWrite(User() / "Routes" / "short.rte", "\"Ver 2.23\"\r\n");
  Platform::Fs::AtomicWrite(User() / "Routes" / "notes.txt", "\"Ver 2.23\"\r\n\"Notes\"\r\n");
  const auto dxf = Drawing((Home() / "Pier \"B\".dxf").string(), {Line(500000, 5600000, 500100, 5600100)});
  const Dravlo::ExportResult r = Export(*dxf);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.file, User() / "Routes" / "Pier 'B'.RTE");
  EXPECT_EQ(Lines(Platform::Fs::ReadAll(r.file)).at(1), "\"Pier 'B'\"");
  EXPECT_FALSE(fs::exists(User() / "routes"));
  // Rows are title, then file name, and run Coast, Harbour, Pier. Sorting the file names by plain
  // byte order would put harbour.rte last, since capitals come before small letters.
  EXPECT_EQ(Platform::Fs::ReadAll(User() / "Routes" / "qlx00000.rte"),
            "\"Coast\",\"Coast.RTE\"\r\n\"Harbour, inner\",\"harbour.rte\"\r\n\"Pier 'B'\",\"Pier 'B'.RTE\"\r\n");

  // Read back as the main program reads it, and as CSV.
#if defined(RTEDUMP_PATH)
  const std::string dump = Run(RTEDUMP_PATH, {QString::fromStdString(r.file.string())});
  // One JSON object is read per output line. The count is asserted before indexing; rows[1] is the
  // route and rows[3] its second point.
  std::vector<QJsonObject> rows;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) rows.push_back(QJsonDocument::fromJson(line.c_str()).object());
  ASSERT_EQ(rows.size(), 4u) << dump;
  EXPECT_EQ(rows[1]["name"].toString(), "L1");
  EXPECT_EQ(rows[1]["pointCount"].toInt(), 2);
  EXPECT_FALSE(rows[1]["showLegText"].toBool());
  EXPECT_EQ(rows[3]["number"].toInt(), 2);
  EXPECT_EQ(rows[3]["icon"].toInt(), 23);
#endif
  const std::string python = TestSupport::PythonWith("csv");
  if (python.empty()) GTEST_SKIP() << "no python3 with csv";
  // The counts are fields per row: version, name, a route row of 7 and two points of 12. In the
  // index each row has 2, which shows that the comma in "Harbour, inner" stays inside its quotes.
  EXPECT_EQ(Run(QString::fromStdString(python),
                {"-c",
                 "import csv,sys\n"
                 "for f in sys.argv[1:]:\n"
                 "  print([len(r) for r in csv.reader(open(f,newline='',encoding='latin-1'))])\n",
                 QString::fromStdString(r.file.string()),
                 QString::fromStdString((User() / "Routes" / "qlx00000.rte").string())}),
            "[1, 1, 7, 12, 12]\n[2, 2, 2]\n");
}

TEST_F(RouteExportTest, AnIndexThatCantBeWrittenIsTold) {
  // A folder can't be replaced by a file, so only the index fails while the database beside it can
  // still be written.
  fs::create_directories(User() / "routes" / "QLX00000.RTE");  // a folder in the index's place
  SetMainProgramUserData("Pelvoran", User().string());
  const Dravlo::ExportResult r =
      Export(*Drawing((Home() / "Site.dxf").string(), {Line(500000, 5600000, 500010, 5600010)}));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("QLX00000.RTE"), std::string::npos) << r.message;
  // rfind from position 0 tests for a prefix: the route file is there with its first route
  // although the export as a whole reports failure.
  EXPECT_EQ(Platform::Fs::ReadAll(User() / "routes" / "Site.RTE").rfind("\"Ver 2.23\"\r\n\"Site\"\r\n\"L1\",1,", 0), 0u);
}

}  // namespace
