// The .log file: golden files byte for byte, read back unchanged, read by
// Python's csv module (a reader nobody here wrote), and files that cannot
// be read whole.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <optional>

#include "logbook_env.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace {

using namespace LogbookTest;

// Ends every line with CR LF, the last included. A line break inside an argument passes through as
// it is.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

// Gives the program's output, or nothing if it does not start, runs out of time, crashes or exits
// with a code other than 0. Callers can so tell a missing tool from one that printed nothing.
std::optional<std::string> RunProgram(const QString& program, const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000)) return std::nullopt;
  p.write(input);
  // Ends the program's input. A program that reads to the end, as iconv does here, would otherwise
  // wait until the time limit.
  p.closeWriteChannel();
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return p.readAllStandardOutput().toStdString();
}

// A log with every field used: blanks at the edges, commas, apostrophes, a
// narrative over two lines, two entries and three forecasts.
Logs::LogbookRecord FullLog(const std::string& accented) {
  // Water is not set, which gives the empty fifth text of the file's second line. The accented
  // text comes from the caller, already in Windows-1252 bytes.
  Logs::LogbookRecord log;
  log.LogDate = Serial(2004, 3, 18);
  log.CurrPort = "Cowes";
  log.DestPort = " Poole, Dorset ";
  log.NumCrew = "3";
  log.EngineHours = "1'234";
  log.ETD = "08:30";
  log.Fuel = "120 L";
  log.AutoLog = 1;
  log.AutoInterval = 30;
  // Two groups of five, each a port and its four times; the file gives each group a line.
  log.PortTide = {"Dover", "01:23", "13:45", "07:30", "19:50", "Cowes", "", "", "", ""};
  log.Entries = {
      {"09:00:00", "50 45.123N", "001 17.456W", "090", "5.5", "Fort's Gap", "1.20", "045", "1234.5", "15", "SW",
       "1012", "Left harbour,\r\nwind rising. "},
      {"09:30:00", "N/A", "N/A", "N/A", "N/A", "N/A", "N/A", "N/A", "", "", "", "", accented},
  };
  // The counts are kept apart from the vectors and have to be set to match them.
  log.NumEntries = 2;
  log.Forecasts = {{"0600", "Wight", "SW 4", "W 5", "Rain", "Good"},
                   {"1200", "Portland", "", "", "", ""},
                   {"1800", " Plymouth", "NW 3, 4", "", "Fair", "Moderate "}};
  log.NumForecasts = 3;
  return log;
}

// The layout in full: the date between # signs, texts in double quotes, numbers bare. An entry
// takes four lines of 3, 3, 3 and 4 fields, a forecast six lines of one field each. The two
// narrative lines are ordinary literals because a raw string would not turn \r\n or \xE9 into
// bytes.
const std::string kFullLogBytes = Lines({
    R"(#2004-03-18#,"Cowes"," Poole, Dorset ")",
    R"("3","1'234","08:30","120 L","")",
    R"(1,30)",
    R"("Dover","01:23","13:45","07:30","19:50")",
    R"("Cowes","","","","")",
    R"(2,3)",
    R"("09:00:00","50 45.123N","001 17.456W")",
    R"("090","5.5","Fort's Gap")",
    R"("1.20","045","1234.5")",
    "\"15\",\"SW\",\"1012\",\"Left harbour,\r\nwind rising. \"",
    R"("09:30:00","N/A","N/A")",
    R"("N/A","N/A","N/A")",
    R"("N/A","N/A","")",
    "\"\",\"\",\"\",\"\xE9 \xA3 \x80\"",
    R"("0600")", R"("Wight")", R"("SW 4")", R"("W 5")", R"("Rain")", R"("Good")",
    R"("1200")", R"("Portland")", R"("")", R"("")", R"("")", R"("")",
    R"("1800")", R"(" Plymouth")", R"("NW 3, 4")", R"("")", R"("Fair")", R"("Moderate ")",
});

// The bytes cover the written fields; the counts and narratives are compared again so that a
// difference is easier to place. The size assertion protects the indexing below it, but leaves
// only this function, not the calling test.
void ExpectSameLog(const Logs::LogbookRecord& a, const Logs::LogbookRecord& b) {
  EXPECT_EQ(Logs::LogFileBytes(a), Logs::LogFileBytes(b));
  EXPECT_EQ(a.NumEntries, b.NumEntries);
  EXPECT_EQ(a.NumForecasts, b.NumForecasts);
  ASSERT_EQ(a.Entries.size(), b.Entries.size());
  for (size_t k = 0; k < a.Entries.size(); ++k) EXPECT_EQ(a.Entries[k].Narrative, b.Entries[k].Narrative);
}

TEST_F(LogEnv, AnEmptyLogIsSixLinesEndingInTwoNoughts) {
  Logs::InitLogs();
  Logs::NewLog();
  Logs::SaveLog();
  // "0,60" is automatic logging off with its starting interval, and "0,0" the counts of entries
  // and forecasts.
  const std::string expected = Lines({R"(#2026-03-14#,"","")", R"("","","","","")", "0,60", R"("","","","","")",
                                      R"("","","","","")", "0,0"});
  EXPECT_EQ(Platform::Fs::ReadAll(LogFile("20260314")), expected);
  const Logs::LogbookRecord back = Logs::ReadLogBytes(expected);
  EXPECT_EQ(back.LogDate, Serial(2026, 3, 14));
  EXPECT_TRUE(back.Entries.empty());
  EXPECT_TRUE(back.Forecasts.empty());
}

TEST_F(LogEnv, AFullLogIsWrittenByteForByteAndReadBackUnchanged) {
  // The Windows-1252 bytes of the accented narrative as iconv gives them.
  const auto accented = RunProgram("iconv", {"-f", "UTF-8", "-t", "CP1252"}, QByteArray("\xC3\xA9 \xC2\xA3 \xE2\x82\xAC"));
  if (!accented) GTEST_SKIP() << "no iconv";
  // The expected file has these bytes written into it, so they must agree with iconv before the
  // files are compared.
  ASSERT_EQ(*accented, "\xE9 \xA3 \x80");
  const Logs::LogbookRecord log = FullLog(*accented);
  EXPECT_EQ(Logs::LogFileBytes(log), kFullLogBytes);

  Logs::InitLogs();
  WriteLog("20040318", kFullLogBytes);
  ASSERT_TRUE(Logs::OpenLog("20040318.log"));
  ExpectSameLog(Logs::S().Log, log);
  // Saved again, the file is the same bytes (an older day: no track file).
  Logs::S().SaveTrack = -1;
  // SaveTrack is on, yet no track may be saved, because the log's day is not the clock's. The
  // empty call list below covers the opening as well.
  ASSERT_TRUE(Logs::SaveLog());
  EXPECT_EQ(Platform::Fs::ReadAll(LogFile("20040318")), kFullLogBytes);
  EXPECT_TRUE(calls.empty());
}

// The reader flattens all rows into one list, so this checks the number, order and text of the
// fields, not where the lines break.
TEST_F(LogEnv, PythonCsvReadsEveryFieldBackUnchanged) {
  const std::string python = TestSupport::PythonWith("csv");
  if (python.empty()) GTEST_SKIP() << "no python3";
  WriteLog("20040318", kFullLogBytes);
  // newline='' keeps the CR LF inside the narrative as it is. json.dumps writes accented letters
  // as ASCII escapes, so the output does not depend on the console's encoding.
  const auto out = RunProgram(QString::fromStdString(python),
                       {"-c",
                        "import csv,json,sys\n"
                        "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                        "  print(json.dumps([v for row in csv.reader(f) for v in row]))\n",
                        Platform::Fs::PathToQString(LogFile("20040318"))});
  ASSERT_TRUE(out);
  const QJsonArray fields = QJsonDocument::fromJson(QByteArray::fromStdString(*out)).array();
  const Logs::LogbookRecord log = FullLog("\xE9 \xA3 \x80");
  // To the csv module the date is plain text, # signs included, and the numbers come back as text
  // too.
  std::vector<std::string> expected = {"#2004-03-18#", log.CurrPort, log.DestPort, log.NumCrew, log.EngineHours,
                                       log.ETD, log.Fuel, log.Water, "1", "30"};
  for (const std::string& t : log.PortTide) expected.push_back(t);
  expected.insert(expected.end(), {"2", "3"});
  for (const auto& e : log.Entries)
    for (const std::string* t : {&e.Time, &e.Latitude, &e.Longitude, &e.Course, &e.Speed, &e.NextWaypoint,
                                 &e.Range, &e.Bearing, &e.LogReading, &e.WindSpeed, &e.WindDirection,
                                 &e.Barometer, &e.Narrative})
      expected.push_back(*t);
  for (const auto& f : log.Forecasts)
    for (const std::string* t : {&f.Time, &f.SeaArea, &f.WindNow, &f.WindLater, &f.Weather, &f.Visibility})
      expected.push_back(*t);
  // Checked first, so that a missing field is reported as a wrong count and the loop stays in
  // range.
  ASSERT_EQ(static_cast<size_t>(fields.size()), expected.size());
  // JSON gives Unicode; each field goes back to Windows-1252 to be compared with the record's
  // bytes.
  for (size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(Platform::Text::ToCp1252(fields[static_cast<qsizetype>(k)].toString()), expected[k]) << k;
}

// A file that cannot be read whole is reported, leaves the open log as it
// was and is never written over, the shut-down's save included.
TEST_F(LogEnv, AFileThatFailsToReadIsReportedAndLeftAsItWas) {
  const std::string good = Logs::LogFileBytes(SampleLog(Serial(2026, 3, 14), "kept"));
  // Dropping 4 bytes takes the "t" of "kept", the closing quote and the CR LF, which leaves a text
  // that never closes. The other cases are complete lines with impossible values: 3 entries
  // announced and none there, a count below 0 or above 32,767, 30 February, and a word in place of
  // a number.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut inside an entry", good.substr(0, good.size() - 20)},
      {"cut inside the narrative", good.substr(0, good.size() - 4)},
      {"a count beyond the entries there", Lines({R"(#2026-03-14#,"","")", R"("","","","","")", "0,60",
                                                  R"("","","","","")", R"("","","","","")", "3,0"})},
      {"a negative count", Lines({R"(#2026-03-14#,"","")", R"("","","","","")", "0,60", R"("","","","","")",
                                  R"("","","","","")", "-1,0"})},
      {"a count beyond 16 bits", Lines({R"(#2026-03-14#,"","")", R"("","","","","")", "0,60",
                                        R"("","","","","")", R"("","","","","")", "40000,0"})},
      {"a date that is no date", Lines({R"(#2026-02-30#,"","")"})},
      {"a text for the interval", Lines({R"(#2026-03-14#,"","")", R"("","","","","")", R"(1,"often")"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Logs::InitLogs();
    // A log of another day is open, so a failed read that replaced or emptied it would show.
    Logs::S().Log = SampleLog(Serial(2026, 3, 13), "open before");
    WriteLog("20260314", c.bytes);
    EXPECT_FALSE(Logs::OpenLog("20260314.log"));
    ASSERT_EQ(Reports().size(), 1U) << testing::PrintToString(Reports());
    // rfind with position 0 matches only at the start of the text, so this asks whether the report
    // begins with these words.
    EXPECT_EQ(Reports()[0].rfind("Error in 'OpenLog'", 0), 0U);
    EXPECT_NE(Reports()[0].find("The log file " + LogFile("20260314").string() + " could not be read ("),
              std::string::npos)
        << Reports()[0];
    EXPECT_EQ(Logs::S().Log.Entries.at(0).Narrative, "open before");

    // The log of that day, were it open, is not saved over the file.
    Logs::S().Log = SampleLog(Serial(2026, 3, 14), "in memory");
    // The log in memory is now of the same day as the unreadable file and would be written to that
    // very path. SaveLog has to refuse, and the bytes must stay as they were.
    EXPECT_FALSE(Logs::SaveLog());
    EXPECT_EQ(Platform::Fs::ReadAll(LogFile("20260314")), c.bytes);
  }
}

// The file stops inside its second line. Start-up reports it once and leaves no log open, shown by
// the date 0, so the save at shut-down has nothing to write over it.
TEST_F(LogEnv, StartUpWithAnUnreadableTodaysLogLeavesItAtShutDown) {
  const std::string cut = Lines({R"(#2026-03-14#,"Cowes","")", R"("","")"});
  WriteLog("20260314", cut);
  Logs::InitLogs();
  EXPECT_EQ(Logs::GetLogDate(), 0);
  EXPECT_EQ(Reports().size(), 1U);
  Logs::SaveLog();  // the shut-down's save
  EXPECT_EQ(Platform::Fs::ReadAll(LogFile("20260314")), cut);
}

}  // namespace
