// The track store and its .trk file: golden files byte for byte (written
// under a comma-decimal locale, read back by Python's float()), the reader's
// cases, and recording that brings today's log in first.
#include <gtest/gtest.h>

#include <QProcess>

#include <cstdio>

#include "logbook_env.h"
#include "platform/errors.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace {

using namespace LogbookTest;

PositionRecord At(double lat, double lon) {
  PositionRecord p;
  p.wgs84.lat = lat;
  p.wgs84.lon = lon;
  return p;
}

std::vector<Tracks::TrackSegment> Store(std::initializer_list<std::vector<std::pair<double, double>>> segments) {
  std::vector<Tracks::TrackSegment> store;
  for (const auto& segment : segments) {
    store.emplace_back();
    for (const auto& [lat, lon] : segment) store.back().push_back(At(lat, lon));
  }
  return store;
}

// Each segment as "lat lon;lat lon" for comparing stores.
std::vector<std::string> Shape(const std::vector<Tracks::TrackSegment>& store) {
  std::vector<std::string> out;
  for (const auto& segment : store) {
    std::string s;
    for (const PositionRecord& p : segment) {
      char t[80];
      std::snprintf(t, sizeof t, "%s%.15g %.15g", s.empty() ? "" : ";", p.wgs84.lat, p.wgs84.lon);
      s += t;
    }
    out.push_back(s);
  }
  return out;
}

class TrackEnv : public LogEnv {
 protected:
  void SetUp() override {
    LogEnv::SetUp();
    Start();
  }
  // The store and the logbook started, the real track file behind the log.
  void Start() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Logs::H().ReadTrackFile = [](const std::string& name) { Tracks::ReadTrackFile(name); };
    Logs::H().SaveTrackFile = [](const std::string& name) { Tracks::SaveTrackFile(name); };
    Tracks::InitTracks();
    Logs::InitLogs();
  }
  fs::path TrackFile(const std::string& digits) const { return Globals::S().UserDataFolder / "Tracks" / (digits + ".trk"); }
  void WriteTrack(const std::string& digits, const std::string& bytes) const {
    Platform::Fs::AtomicWrite(TrackFile(digits), bytes);
  }
};

TEST_F(TrackEnv, TrackFilesAreWrittenByteForByte) {
  struct Case {
    const char* what;
    std::vector<Tracks::TrackSegment> store;
    std::string bytes;
  } cases[] = {
      {"an empty store", {}, "\"2.25\"\r\n"},
      {"segments, one of them empty",
       Store({{{181800, -4500.5}, {0.25, -0.25}}, {}, {{-12.3456789012345, 654321.123456789}}}),
       "\"2.25\"\r\n-999999,-999999\r\n181800,-4500.5\r\n.25,-.25\r\n-999999,-999999\r\n-999999,-999999\r\n"
       "-12.3456789012345,654321.123456789\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Tracks::TrackFileBytes(c.store, "2.25"), c.bytes);
    EXPECT_EQ(Shape(Tracks::ReadTrackBytes(c.bytes)), Shape(c.store));
  }
  // SaveTrackFile writes the program's version and replaces the file whole.
  Tracks::S().TrackStore = cases[1].store;
  Tracks::SaveTrackFile("20260314.trk");
  EXPECT_EQ(Platform::Fs::ReadAll(TrackFile("20260314")),
            Tracks::TrackFileBytes(cases[1].store, QuorvelMain::GetVersionString()));
  Tracks::S().TrackStore.clear();
  Tracks::SaveTrackFile("20260314.trk");
  Tracks::S().TrackStore = cases[1].store;
  Tracks::ReadTrackFile("20260314.trk");
  EXPECT_TRUE(Tracks::S().TrackStore.empty());
}

TEST_F(TrackEnv, PythonReadsThePositionsToFifteenDigits) {
  const std::string python = TestSupport::PythonWith("json");
  if (python.empty()) GTEST_SKIP() << "no python3";
  const auto store = Store({{{181800, -4500.5}, {0.25, -1.0 / 3}}, {{2.0 / 3 * 3600, -1e-5}, {123456.7890123456, 0}}});
  Tracks::S().TrackStore = store;
  Tracks::SaveTrackFile("20260314.trk");
  QProcess p;
  p.start(QString::fromStdString(python),
          {"-c",
           "import sys\n"
           "lines = open(sys.argv[1], newline='').read().split('\\r\\n')\n"
           "for l in lines[1:-1]:\n"
           "  if l != '-999999,-999999': print(' '.join('%.15g' % float(v) for v in l.split(',')))\n",
           Platform::Fs::PathToQString(TrackFile("20260314"))});
  ASSERT_TRUE(p.waitForFinished(30000));
  std::string expected;
  for (const std::string& s : Shape(store)) {
    std::string line = s;
    for (char& ch : line)
      if (ch == ';') ch = '\n';
    expected += line + "\n";
  }
  EXPECT_EQ(p.readAllStandardOutput().toStdString(), expected);
}

TEST_F(TrackEnv, TheReaderTakesMarkersPositionsAndErrorsAsTheFileSays) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> shape;  // empty with `error` set: the store emptied
    int error;
  } cases[] = {
      {"a first item that is no number", "\"track\"\r\n-999999,-999999\r\n1,2\r\n", {}, 0},
      {"-999999,10 is a position", "\"2.25\"\r\n-999999,-999999\r\n-999999,10\r\n", {"-999999 10"}, 0},
      {"positions before the first marker", "\"2.25\"\r\n5,6\r\n-999999,-999999\r\n1,2\r\n", {"1 2"}, 0},
      {"two markers in a row", "\"2.25\"\r\n-999999,-999999\r\n-999999,-999999\r\n1,2\r\n", {"", "1 2"}, 0},
      {"a version with a decimal point in any locale", "\"2.25\"\r\n-999999,-999999\r\n", {""}, 0},
      {"one number on the last line", "\"2.25\"\r\n-999999,-999999\r\n1,2\r\n3\r\n", {}, 62},
      {"a position that is no number", "\"2.25\"\r\n-999999,-999999\r\n1,north\r\n", {}, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tracks::S().TrackStore = Store({{{7, 8}}});
    Tracks::S().UnreadableFiles.clear();
    WriteTrack("20260301", c.bytes);
    int error = 0;
    try {
      Tracks::ReadTrackFile("20260301.trk");
    } catch (const Platform::VbError& e) {
      error = e.number;
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(Shape(Tracks::S().TrackStore), c.shape);
    if (!c.error) continue;
    // Not saved over: the bytes stay as they were.
    Tracks::SaveTrackFile("20260301.trk");
    EXPECT_EQ(Platform::Fs::ReadAll(TrackFile("20260301")), c.bytes);
  }
  // Two markers in a row are saved again as two markers.
  WriteTrack("20260301", "\"2.25\"\r\n-999999,-999999\r\n-999999,-999999\r\n1,2\r\n");
  Tracks::ReadTrackFile("20260301.trk");
  EXPECT_EQ(Tracks::TrackFileBytes(Tracks::S().TrackStore, "2.25"),
            "\"2.25\"\r\n-999999,-999999\r\n-999999,-999999\r\n1,2\r\n");
  // A missing file empties the store.
  Tracks::ReadTrackFile("20200101.trk");
  EXPECT_TRUE(Tracks::S().TrackStore.empty());
}

TEST_F(TrackEnv, RecordingBringsTodaysLogInFirst) {
  struct Case {
    const char* what;
    double openLog;          // 0: none
    bool todaysFiles;        // today's .log and .trk present
    std::vector<std::string> before;
    std::vector<std::string> after;
  } cases[] = {
      {"no log open, no file for today", 0, false, {}, {"1 1"}},
      {"an older log open, today's log and track on disk", Serial(2026, 3, 1), true, {"9 9"}, {"5 5;1 1"}},
      {"yesterday's log open after midnight, no file", Serial(2026, 3, 13), false, {"9 9"}, {"9 9;1 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Start();
    if (c.openLog) Logs::S().Log = SampleLog(c.openLog, "older");
    if (c.todaysFiles) {
      WriteLog("20260314", Logs::LogFileBytes(SampleLog(Serial(2026, 3, 14), "today")));
      WriteTrack("20260314", "\"2.25\"\r\n-999999,-999999\r\n5,5\r\n");
    }
    Tracks::S().TrackStore.clear();
    if (!c.before.empty()) Tracks::S().TrackStore = Store({{{9, 9}}});
    Tracks::AddTrackPoint(At(1, 1));
    EXPECT_EQ(Logs::GetLogDate(), Serial(2026, 3, 14));
    EXPECT_EQ(Shape(Tracks::S().TrackStore), c.after);
    if (c.openLog) {
      EXPECT_TRUE(fs::exists(LogFile(Logs::DateDigits(c.openLog))));
    }
  }
}

TEST_F(TrackEnv, SegmentsAndPositionsGrowUpToTheirLimits) {
  Logs::NewLog();
  Tracks::AddTrackPoint(At(1, 1));
  Tracks::StartTrackSegment(At(2, 2));
  Tracks::AddTrackPoint(At(3, 3));
  EXPECT_EQ(Shape(Tracks::S().TrackStore), (std::vector<std::string>{"1 1", "2 2;3 3"}));

  auto overflow = [](auto&& step) {
    try {
      step();
    } catch (const Platform::VbError& e) {
      return e.number;
    }
    return 0;
  };
  Tracks::S().TrackStore.back().resize(Tracks::kMaxTrackItems);
  EXPECT_EQ(overflow([] { Tracks::AddTrackPoint(At(4, 4)); }), 6);
  EXPECT_EQ(Tracks::S().TrackStore.back().size(), Tracks::kMaxTrackItems);
  Tracks::S().TrackStore.resize(Tracks::kMaxTrackItems);
  EXPECT_EQ(overflow([] { Tracks::StartTrackSegment(At(4, 4)); }), 6);
  EXPECT_EQ(Tracks::S().TrackStore.size(), Tracks::kMaxTrackItems);

  // A failed save of an older log keeps it open: nothing is recorded.
  Tracks::S().TrackStore.clear();
  Logs::S().Log = SampleLog(Serial(2026, 3, 13), "older");
  fs::remove_all(LogsDir());
  Platform::Fs::AtomicWrite(LogsDir(), "not a folder");
  Tracks::AddTrackPoint(At(1, 1));
  EXPECT_TRUE(Tracks::S().TrackStore.empty());
  EXPECT_EQ(Logs::GetLogDate(), Serial(2026, 3, 13));
}

// A track file that does not read: the report names the file, no track of
// another day stays on show, the file is never written over, and the points
// recorded that day go to a side file named in the report at the save.
TEST_F(TrackEnv, AnUnreadableTrackIsNamedAndTheDaysPointsGoToASideFile) {
  const std::string bad = "\"1.0\"\r\n-999999,-999999\r\nabc,def\r\n";
  WriteLog("20260314", Logs::LogFileBytes(SampleLog(Serial(2026, 3, 14), "today")));
  WriteTrack("20260314", bad);
  WriteLog("20200114", Logs::LogFileBytes(SampleLog(Serial(2020, 1, 14), "older")));
  WriteTrack("20200114", bad);
  Prompter().Clear();
  Logs::InitLogs();
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].rfind("Error in 'InitLogs'", 0), 0U);
  EXPECT_NE(Reports()[0].find("The track file " + TrackFile("20260314").string() +
                              " could not be read (Type mismatch); it is kept as it was."),
            std::string::npos)
      << Reports()[0];

  // The run's points, saved at exit: beside the file, not over it.
  Tracks::AddTrackPoint(At(1, 1));
  Tracks::AddTrackPoint(At(2, 2));
  Prompter().Clear();
  EXPECT_TRUE(Logs::SaveLog());
  ASSERT_EQ(Reports().size(), 1u);
  const fs::path side = Globals::S().UserDataFolder / "Tracks" / "20260314-1.trk";
  EXPECT_NE(Reports()[0].find("The points recorded since are in " + side.string() + "."), std::string::npos)
      << Reports()[0];
  EXPECT_EQ(Platform::Fs::ReadAll(TrackFile("20260314")), bad);
  EXPECT_EQ(Shape(Tracks::ReadTrackBytes(Platform::Fs::ReadAll(side))), std::vector<std::string>{"1 1;2 2"});

  // An older log whose track does not read shows no track; then today's log
  // again (brought in by a point), a save and exit: both files as they were,
  // the side file holding every point of the run.
  ASSERT_TRUE(Logs::OpenLog("20200114.log"));
  EXPECT_THROW(Tracks::ReadTrackFile("20200114.trk"), Platform::VbError);
  EXPECT_TRUE(Tracks::S().TrackStore.empty());
  Tracks::AddTrackPoint(At(3, 3));
  EXPECT_EQ(Logs::GetLogDate(), Serial(2026, 3, 14));
  EXPECT_TRUE(Logs::SaveLog());
  EXPECT_EQ(Platform::Fs::ReadAll(TrackFile("20200114")), bad);
  EXPECT_EQ(Platform::Fs::ReadAll(TrackFile("20260314")), bad);
  EXPECT_EQ(Shape(Tracks::ReadTrackBytes(Platform::Fs::ReadAll(side))), std::vector<std::string>{"1 1;2 2;3 3"});
}

}  // namespace
