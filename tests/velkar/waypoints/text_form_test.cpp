// The value-by-value text form and the point line: byte-exact round trips,
// the number forms, the reading rules and Python's csv module reading what
// we write.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

#include "waypoints_env.h"

namespace {

using namespace WaypointTest;

PointRecord ReadLine(const std::string& line) {
  DbText::Reader reader(line);
  PointRecord p;
  ReadPointRecord(reader, p);
  EXPECT_TRUE(reader.AtEnd()) << line;
  return p;
}

std::string WriteLine(const PointRecord& p) {
  DbText::Writer writer;
  WritePointRecord(writer, p);
  return writer.Bytes();
}

TEST(TextForm, NumbersTakeTheShortFormsOfTheFiles) {
  struct Case {
    double value;
    const char* doubleText;
  } cases[] = {
      {0, "0"},          {180000, "180000"},  {181807.38, "181807.38"}, {-5412.6, "-5412.6"},
      {0.5, ".5"},       {-0.5, "-.5"},       {-0.25, "-.25"},          {0.1 + 0.2, ".3"},
      {1e15, "1E+15"},   {1.5e-5, "1.5E-05"}, {-2.5e20, "-2.5E+20"},    {123456789012345.0, "123456789012345"},
      {0.0001, ".0001"}, {1e-300, "1E-300"},
  };
  for (const Case& c : cases) EXPECT_EQ(DbText::FormatDouble(c.value), c.doubleText) << c.value;

  // 32-bit values to 7 significant digits: the float nearest 0.3 is .3, and
  // 0.5 km held in nautical miles is .2699784.
  EXPECT_EQ(DbText::FormatSingle(0.3F), ".3");
  EXPECT_EQ(DbText::FormatSingle(0.5F / 1.852F), ".2699784");
  EXPECT_EQ(DbText::FormatSingle(-0.5F), "-.5");
  EXPECT_EQ(DbText::FormatSingle(12345678.0F), "1.234568E+07");

  DbText::Writer w;
  w.Boolean(true);
  w.Boolean(false);
  w.Integer(-1);
  w.EndLine();
  EXPECT_EQ(w.Bytes(), "#TRUE#,#FALSE#,-1\r\n");
}

// Lines read and written again are byte for byte the same.
TEST(TextForm, PointLinesRoundTripByteExact) {
  const std::string lines[] = {
      "\"WP001\",1,\"\",181807.38,-5412.6,0,1,-.5,1,0,\"\"\r\n",
      "\"\",0,\"\",0,0,0,0,0,0,0,\"\"\r\n",
      "\"WP002\",2,\"Pier head\r\nsecond line\",.5,-.5,36,3,.2699784,0,7,\"/home/u/pics/pier.bmp\"\r\n",
      "\"Far\",32767,\"\",-1.25E-05,1.5E-05,-1,2,1E+07,0,-32768,\"\"\r\n",
  };
  for (const std::string& line : lines) EXPECT_EQ(WriteLine(ReadLine(line)), line);

  const PointRecord first = ReadLine(lines[0]);
  EXPECT_EQ(first.Name, "WP001");
  EXPECT_EQ(first.Number, 1);
  // 50 30.123'N 1 30.210'W in arc-seconds, latitude first on file.
  EXPECT_DOUBLE_EQ(first.Position.wgs84.lat, (50 * 60 + 30.123) * 60);
  EXPECT_DOUBLE_EQ(first.Position.wgs84.lon, -(1 * 60 + 30.210) * 60);
  EXPECT_FLOAT_EQ(first.AlarmRange, -0.5F);
  EXPECT_EQ(first.LabelMode, 1);
  EXPECT_EQ(first.HasShiftData, 1);
  EXPECT_EQ(ReadLine(lines[2]).Description, "Pier head\r\nsecond line");
  EXPECT_EQ(ReadLine(lines[2]).Reserved, 7);

  // Another program's line with six fixed decimals and a leading zero reads
  // into the same record, and is written in the short form.
  const PointRecord other =
      ReadLine("\"WP001\",1,\"\",181807.380000,-5412.600000,0,1,-0.500000,1,0,\"\"\r\n");
  EXPECT_EQ(WriteLine(other), lines[0]);
}

TEST(TextForm, AQuoteInATextCannotShiftTheValuesAfterIt) {
  PointRecord p;
  p.Name = "Bill's \"Rock\"";
  p.Number = 4;
  p.Description = "say \"hi\"";
  p.Icon = 5;
  p.Attachment = "a\"b.bmp";
  const std::string line = WriteLine(p);
  EXPECT_EQ(line, "\"Bill's 'Rock'\",4,\"say 'hi'\",0,0,5,0,0,0,0,\"a'b.bmp\"\r\n");
  const PointRecord back = ReadLine(line);
  EXPECT_EQ(back.Name, "Bill's 'Rock'");
  EXPECT_EQ(back.Icon, 5);
  EXPECT_EQ(back.Attachment, "a'b.bmp");
}

// The reading rules: blanks, empty values, flags, anything after a closing
// quote, any line end; errors for a value that is no number, a number too
// large for its field and the end of the file inside a record.
TEST(TextForm, ReadingRulesAndErrors) {
  PointRecord p = ReadLine("  \"A\"junk, 3 ,\"d\",,#TRUE#,#FALSE#,,  -.25 ,1,0,\"\"");
  EXPECT_EQ(p.Name, "A");
  EXPECT_EQ(p.Number, 3);
  EXPECT_EQ(p.Position.wgs84.lat, 0.0);
  EXPECT_EQ(p.Position.wgs84.lon, -1.0);
  EXPECT_EQ(p.Icon, 0);
  EXPECT_EQ(p.LabelMode, 0);
  EXPECT_FLOAT_EQ(p.AlarmRange, -0.25F);

  // A line end separates like a comma, whichever the line end.
  for (const char* end : {"\r\n", "\n", "\r"}) {
    const std::string text = std::string("\"A\",1") + end + "\"\",2,3" + end + "0,0,0,0,0" + end + "\"x\"" + end;
    p = ReadLine(text);
    EXPECT_EQ(p.Number, 1);
    EXPECT_EQ(p.Position.wgs84.lat, 2.0);
    EXPECT_EQ(p.Attachment, "x");
  }

  struct Bad {
    const char* line;
    int error;
  } bad[] = {
      {"\"A\",x,\"\",0,0,0,0,0,0,0,\"\"", 13},
      {"\"A\",1,\"\",12a,0,0,0,0,0,0,\"\"", 13},
      {"\"A\",1,\"\",0,0,0,0,.,0,0,\"\"", 13},
      {"\"A\",1,\"\",0,0,0,0,1E,0,0,\"\"", 13},
      {"\"A\",40000,\"\",0,0,0,0,0,0,0,\"\"", 6},
      {"\"A\",1,\"\",1E999,0,0,0,0,0,0,\"\"", 6},
      {"\"A\",1,\"\",0,0,0,0,1E39,0,0,\"\"", 6},
      {"\"A\",1,\"\",181807.38", 62},
      // Positions off the globe, in seconds of arc.
      {"\"A\",1,\"\",324000.001,0,0,0,0,0,0,\"\"", 13},
      {"\"A\",1,\"\",-324000.001,0,0,0,0,0,0,\"\"", 13},
      {"\"A\",1,\"\",0,648000.001,0,0,0,0,0,\"\"", 13},
      {"\"A\",1,\"\",0,-648000.001,0,0,0,0,0,\"\"", 13},
      {"\"A\",1,\"\",1e300,-1e300,0,0,0,0,0,\"\"", 13},
      {"\"A\",1,\"\",0,-1E300,0,0,0,0,0,\"\"", 13},
      {"\"A\",1,\"\",999999999,0,0,0,0,0,0,\"\"", 13},
      {"", 62},
  };
  // The poles and the date line themselves are on the globe.
  for (const char* edge : {"324000,648000", "-324000,-648000", "324000,-648000", "-324000,648000"}) {
    const PointRecord e = ReadLine(std::string("\"E\",1,\"\",") + edge + ",0,0,0,0,0,\"\"");
    EXPECT_EQ(std::fabs(e.Position.wgs84.lat), 324000.0) << edge;
    EXPECT_EQ(std::fabs(e.Position.wgs84.lon), 648000.0) << edge;
  }
  for (const Bad& b : bad) {
    DbText::Reader reader(b.line);
    PointRecord untouched = ReadLine("\"keep\",9,\"\",0,0,0,0,0,0,0,\"\"");
    try {
      ReadPointRecord(reader, untouched);
      ADD_FAILURE() << b.line;
    } catch (const Platform::VbError& e) {
      EXPECT_EQ(e.number, b.error) << b.line;
    }
    EXPECT_EQ(untouched.Name, "keep") << "a record cut short leaves the caller's as it was";
  }
}

// Python's csv module, a reader nobody here wrote, gives the same fields as
// our reader for a whole .way file we wrote.
TEST_F(WaypointEnv, PythonCsvReadsTheWrittenFileAsWeDo) {
  std::vector<PointRecord> points = {Point("WP001", 1, 181807.38, -5412.6), PointRecord(),
                                     Point("WP003", 3, 0.5, -0.5)};
  points[0].AlarmRange = -0.5F;
  points[2].Description = "two\r\nlines, with a comma";
  points[2].AlarmRange = 0.5F / 1.852F;
  points[2].Attachment = "/home/u/a b.bmp";
  points[2].Position.wgs84.lat = -1.25e-5;  // exponent form, on the globe
  points[2].Position.wgs84.lon = 1.5e-5;
  const fs::path file = Folder() / "qlx00001.way";
  Write(file, Waypoints::WriteWaypointFile("My \"DB\"", points));

  const auto out = RunPython(
      "import csv,json,sys\n"
      "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
      "  print(json.dumps([row for row in csv.reader(f)]))\n",
      {Platform::Fs::PathToQString(file)});
  if (!out) GTEST_SKIP() << "python3 cannot run";
  const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(*out)).array();
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0].toArray()[0].toString().toStdString(), "Ver 2.25");
  EXPECT_EQ(rows[1].toArray()[0].toString().toStdString(), "My 'DB'");

  Waypoints::WaypointFile ours;
  Platform::VbError error;
  ASSERT_TRUE(Waypoints::ReadWaypointFile(Read(file), ours, error)) << error.description;
  ASSERT_EQ(ours.points.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const QJsonArray row = rows[static_cast<int>(i) + 2].toArray();
    ASSERT_EQ(row.size(), 11) << i;
    auto text = [&](int k) { return row[k].toString().toStdString(); };
    auto number = [&](int k) { return std::stod(text(k)); };
    const PointRecord& p = ours.points[i];
    EXPECT_EQ(text(0), p.Name);
    EXPECT_EQ(number(1), p.Number);
    EXPECT_EQ(text(2), p.Description);
    EXPECT_EQ(number(3), p.Position.wgs84.lat);
    EXPECT_EQ(number(4), p.Position.wgs84.lon);
    EXPECT_EQ(number(5), p.Icon);
    EXPECT_EQ(number(6), p.LabelMode);
    EXPECT_EQ(static_cast<float>(number(7)), p.AlarmRange);
    EXPECT_EQ(number(8), p.HasShiftData);
    EXPECT_EQ(number(9), p.Reserved);
    EXPECT_EQ(text(10), p.Attachment);
    // And our reader gave back what was written.
    EXPECT_EQ(p.Name, points[i].Name);
    EXPECT_EQ(p.Description, points[i].Description);
    EXPECT_EQ(p.Position.wgs84.lat, points[i].Position.wgs84.lat);
  }
}

}  // namespace
