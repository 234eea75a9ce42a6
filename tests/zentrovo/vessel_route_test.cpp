// The vessels' route files: written as the main program's route database,
// merged with the file already there, read back by the main program's
// reader (rtedump) and by Python's csv module.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "platform/fs.h"
#include "testenv/test_env.h"
#include "zentrovo/vessel_route.h"

namespace {

namespace fs = std::filesystem;

// Fixture for WriteVesselRoute. Every test starts with its own FileData folder, and a route is
// judged in two ways: Read compares the raw bytes of the file, Dump has the main program's reader
// take it apart.
class VesselRouteTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    folder = MakeDir("FileData");
  }
  // The vessel's name goes into the file name as it is, quotes included, while inside the file the
  // quotes become apostrophes.
  fs::path File(const std::string& name) const { return folder / (name + ".rte"); }
  std::string Read(const std::string& name) const { return Platform::Fs::ReadAll(File(name)); }
  static std::string RouteFixture(const std::string& name) {
    return Platform::Fs::ReadAll(fs::path(TEST_SOURCE_DIR) / "../fixtures/routes" / name);
  }

  // The file as the main program reads it: rtedump's JSON lines, after
  // checking that it read the file whole.
  std::vector<QJsonObject> Dump(const std::string& name) const {
    // Stays empty when RTEDUMP_PATH is not defined at build time; the callers take an empty list
    // as their sign to skip the rest. Otherwise element 0 is the file's header, element 1 the
    // route and the points follow from element 2.
    std::vector<QJsonObject> out;
#if defined(RTEDUMP_PATH)
    QProcess p;
    p.start(RTEDUMP_PATH, {QString::fromStdString(File(name).string())});
    EXPECT_TRUE(p.waitForFinished(30000));
    // The failure message drains the program's output, but gtest evaluates it only when the
    // expectation fails. With exit code 0 the loop below still finds the output complete.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
      if (!line.isEmpty()) out.push_back(QJsonDocument::fromJson(line).object());
#endif
    return out;
  }

  fs::path folder;
};

TEST_F(VesselRouteTest, FirstReportWritesOnePointRoute) {
  // Positions go in as degrees and are stored as seconds of arc: 50.5 * 3600 = 181800 and -1.25 *
  // 3600 = -4500.
  ASSERT_TRUE(WriteVesselRoute(folder, "Sea Star", "18/11/2004 14:53:07", 50.5, -1.25));
  EXPECT_EQ(Read("Sea Star"),
            "\"Ver 2.19\"\r\n\"Sea Star\"\r\n\"Sea Star\",1,\"Ambrevue Tracking Data\",1,-1,#TRUE#,0\r\n"
            "\"18/11/2004 14:53:07\",1,\" \",181800.0000,-4500.0000,23,1,0.00,1,0,\" \",0\r\n");
  const auto dump = Dump("Sea Star");
  if (dump.empty()) GTEST_SKIP() << "no rtedump";
  ASSERT_EQ(dump.size(), 3u);
  EXPECT_EQ(dump[0]["layout"].toString(), "2.25");
  EXPECT_EQ(dump[1]["description"].toString(), "Ambrevue Tracking Data");
  EXPECT_TRUE(dump[1]["showLegText"].toBool());
  EXPECT_EQ(dump[2]["lat"].toDouble(), 181800.0);
  EXPECT_EQ(dump[2]["lon"].toDouble(), -4500.0);
  EXPECT_EQ(dump[2]["icon"].toInt(), 23);
}

// One write per report, so the limit has to hold through the merge with the file already there.
// The 101st write pushes out p1, the oldest point.
TEST_F(VesselRouteTest, KeepsTheNewestHundredPoints) {
  for (int i = 1; i <= 101; ++i)
    ASSERT_TRUE(WriteVesselRoute(folder, "Gull", "p" + std::to_string(i), i / 100.0, -i / 100.0));
  const auto dump = Dump("Gull");
  if (dump.empty()) GTEST_SKIP() << "no rtedump";
  ASSERT_EQ(dump.size(), 102u);
  EXPECT_EQ(dump[1]["pointCount"].toInt(), 100);
  for (int n = 1; n <= 100; ++n) {
    // Point n is at index n + 1, behind the header and the route.
    const QJsonObject& point = dump[static_cast<size_t>(n) + 1];
    EXPECT_EQ(point["number"].toInt(), n);
    // Newest first: n = 1 is p101 and n = 100 is p2. Report i lies at i / 100 degrees, that is i *
    // 36 seconds, so p101 is at 3636.
    EXPECT_EQ(point["name"].toString().toStdString(), "p" + std::to_string(102 - n));
    EXPECT_NEAR(point["lat"].toDouble(), (102 - n) * 36.0, 1e-9);
  }
}

TEST_F(VesselRouteTest, ReportsWrittenTogetherEndAsWrittenOneByOne) {
  // A check writes each vessel's file once for all its reports; the file
  // must be the one that a write per report leaves, over an existing file
  // and past the 100-point limit, empty date/times included.
  for (const size_t count : {3u, 103u}) {
    // Both counts pass the limit with the 98 points already there: 98 + 3 = 101 drops one earlier
    // point, while 103 new reports drop all the earlier ones and the first three of their own.
    SCOPED_TRACE(count);
    const fs::path single = MakeDir("single" + std::to_string(count));
    const fs::path together = MakeDir("together" + std::to_string(count));
    std::vector<RoutePosition> positions;
    // Oldest report first, the order in which the loop below writes them singly. Odd reports have
    // no date/time.
    for (size_t i = 0; i < count; ++i)
      positions.push_back({i % 2 ? "" : "0" + std::to_string(i % 10) + "/01/2005 00:00:00", 50 + i * 0.01, -1.5 - i * 0.01});
    // The same file of 98 earlier points in both folders.
    ASSERT_TRUE(WriteVesselRoute(single, "Sea Star", std::vector<RoutePosition>(98, {"older", 49, -2})));
    // Copied rather than written again, so that both folders start from the same bytes.
    fs::copy_file(single / "Sea Star.rte", together / "Sea Star.rte");
    for (const RoutePosition& p : positions)
      ASSERT_TRUE(WriteVesselRoute(single, "Sea Star", p.dateTime, p.latitude, p.longitude));
    ASSERT_TRUE(WriteVesselRoute(together, "Sea Star", positions));
    EXPECT_EQ(Platform::Fs::ReadAll(together / "Sea Star.rte"), Platform::Fs::ReadAll(single / "Sea Star.rte"));
  }
}

TEST_F(VesselRouteTest, EmptyNamesAndQuotesInNames) {
  // A double quote would end the quoted field early, so the route's names are written with
  // apostrophes instead.
  ASSERT_TRUE(WriteVesselRoute(folder, "Sea \"Star\"", "", 1, 2));
  EXPECT_NE(Read("Sea \"Star\"").find("\r\n\"\",1,\" \",3600.0000,7200.0000"), std::string::npos);
  // This second write has to read the point with the empty name back and move it to number 2.
  ASSERT_TRUE(WriteVesselRoute(folder, "Sea \"Star\"", "02/01/2005 03:04:05", 1, 2));
  const auto dump = Dump("Sea \"Star\"");
  if (dump.empty()) GTEST_SKIP() << "no rtedump";
  ASSERT_EQ(dump.size(), 4u);
  EXPECT_EQ(dump[0]["name"].toString(), "Sea 'Star'");
  EXPECT_EQ(dump[1]["name"].toString(), "Sea 'Star'");
  EXPECT_EQ(dump[2]["name"].toString(), "02/01/2005 03:04:05");
  // The empty name read back as one blank.
  EXPECT_EQ(dump[3]["name"].toString(), " ");
  EXPECT_EQ(dump[3]["number"].toInt(), 2);
}

TEST_F(VesselRouteTest, MergesWithTheFileThere) {
  // One earlier file and what must be left of it after a single new report has been merged in.
  struct Case {
    const char* what;
    std::string before;
    std::vector<std::string> names;  // route name, then the points' names, newest first
    // The count in the route line after the merge, the new point included.
    int pointCount;
  };
  const std::string cut = "\"Ver 2.19\"\r\n\"x\"\r\n\"Kept\",4,\"Mine\",5,0,#FALSE#,7\r\n"
                          "\"a\",1,\" \",1.0,2.0,23,1,0.00,1,0,\" \",0\r\n"
                          "\"b\",2,\" \",oops,2.0,23,1,0.00,1,0,\" \",0\r\n"
                          "\"c\",3,\" \",1.0,2.0,23,1,0.00,1,0,\" \",0\r\n"
                          "\"d\",4,\" \",1.0,2.0,23,1,0.00,1,0,\" \",0";
  const std::vector<Case> cases = {
      {"version 2.18 is replaced", RouteFixture("ver2_18.rte"), {"Boat", "new"}, 1},
      {"several routes keep the first", RouteFixture("ver2_19.rte"), {"Solent", "new", "A1", "A2", "A3"}, 4},
      // Five announced, one line that does not read, the last without its
      // line feed: the count is the points written.
      {"announced five, three readable", cut, {"Kept", "new", "a", "c", "d"}, 4},
      {"a route line that does not read", "\"Ver 2.19\"\r\n\"x\"\r\n\"Kept\",4\r\n\"a\",1,\" \",1,2,23,1,0,1,0,\" \",0\r\n",
       {"Boat", "new"}, 1},
      {"a flag that would break the line", "\"Ver 2.19\"\r\n\"x\"\r\n\"R\",1,\"D\",0,-1,#T\"\r,3\r\n", {"R", "new"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the file wholly, so no case sees what the case before it left.
    Platform::Fs::AtomicWrite(File("Boat"), c.before);
    ASSERT_TRUE(WriteVesselRoute(folder, "Boat", "new", 1, 2));
    const auto dump = Dump("Boat");
    if (dump.empty()) GTEST_SKIP() << "no rtedump";
    // The header takes the vessel's name whatever stood there before ("x" in some cases), while a
    // route line that reads keeps its own name, such as "Kept".
    EXPECT_EQ(dump[0]["name"].toString(), "Boat");
    EXPECT_EQ(dump[1]["pointCount"].toInt(), c.pointCount);
    std::vector<std::string> names;
    // Starts at 1 to leave out the header: the route's name comes first, then the points.
    for (size_t i = 1; i < dump.size(); ++i) names.push_back(dump[i]["name"].toString().toStdString());
    EXPECT_EQ(names, c.names);
  }
  // Each earlier point keeps its own values.
  Platform::Fs::AtomicWrite(File("Boat"), RouteFixture("ver2_19.rte"));
  ASSERT_TRUE(WriteVesselRoute(folder, "Boat", "new", 1, 2));
  // Description and the remaining route fields survive, and the count becomes 4: three earlier
  // points and the new one. A1 moves from first to second place with its own icon and values.
  EXPECT_NE(Read("Boat").find("\r\n\"Solent\",1,\"Harbour run\",4,-1,#TRUE#,4\r\n"), std::string::npos);
  EXPECT_NE(Read("Boat").find("\r\n\"A1\",2,\" \",181800.0000,-5400.0000,0,1,-0.50,1,0,\" \",-1\r\n"), std::string::npos);
}

// The name becomes part of a path, so separators, dots alone, control characters and the empty
// name are refused. The NUL case is built with its length, as a plain literal would end at "a",
// and 300 characters exceed the 255 bytes common file systems allow for a name.
TEST_F(VesselRouteTest, UnsafeNamesWriteNothing) {
  for (const std::string& name : {std::string("a\\b"), std::string("a/b"), std::string("..\\x"), std::string("C:x"),
                                  std::string(".."), std::string("..."), std::string(""), std::string("a\0b", 3),
                                  std::string("a\r\nb"), std::string(300, 'n')}) {
    EXPECT_FALSE(WriteVesselRoute(folder, name, "", 1, 2)) << name;
  }
  // Lists files and folders alike, so a leftover temporary file or a subfolder would show too.
  EXPECT_TRUE(Platform::Fs::List(folder, "*", Platform::Fs::ListKind::Both).empty());
  EXPECT_FALSE(fs::exists(folder.parent_path() / "b.rte"));
  // Where "..\x" would end up if the backslash were taken as a separator.
  EXPECT_FALSE(fs::exists(folder.parent_path() / "x.rte"));
  // A missing folder is simply not written.
  EXPECT_FALSE(WriteVesselRoute(folder / "missing", "Gull", "", 1, 2));
}

TEST_F(VesselRouteTest, PythonCsvReadsTheFields) {
  const std::string python = TestSupport::PythonWith("csv");
  if (python.empty()) GTEST_SKIP() << "no python3 with csv";
  // The comma may stay, since the field is quoted; the quotes turn into apostrophes.
  ASSERT_TRUE(WriteVesselRoute(folder, "Sea, \"Star\"", "", 50.5, -1.25));
  ASSERT_TRUE(WriteVesselRoute(folder, "Sea, \"Star\"", "18/11/2004 14:53:07", 50.5, -1.25));
  QProcess p;
  // newline='' leaves the CR LF line ends to the csv module, and latin-1 decodes any byte. With
  // -c, the file's path arrives as sys.argv[1].
  p.start(QString::fromStdString(python),
          {"-c",
           "import csv,sys\n"
           "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='latin-1')))\n"
           "print('|'.join(str(len(r)) for r in rows))\n"
           "for r in rows: print('|'.join(r))\n",
           QString::fromStdString(File("Sea, \"Star\"").string())});
  ASSERT_TRUE(p.waitForFinished(30000));
  // The first output line gives the fields per row: version, name, route (7) and two points (12
  // each). The later report stands first, and the empty name has become a blank.
  EXPECT_EQ(p.readAllStandardOutput().toStdString(),
            "1|1|7|12|12\n"
            "Ver 2.19\n"
            "Sea, 'Star'\n"
            "Sea, 'Star'|1|Ambrevue Tracking Data|2|-1|#TRUE#|0\n"
            "18/11/2004 14:53:07|1| |181800.0000|-4500.0000|23|1|0.00|1|0| |0\n"
            " |2| |181800.0000|-4500.0000|23|1|0.00|1|0| |0\n");
}

}  // namespace
