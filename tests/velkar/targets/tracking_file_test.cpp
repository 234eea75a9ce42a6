// The tracking file read on the main timer's ticks: crafted files on the
// manual clock, failed readings, the full table, repeated and earlier
// reports, the file deleted and rewritten, and the speed, course and dead
// reckoning against GeographicLib's RhumbSolve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "peer_tools.h"
#include "platform/errors.h"
#include "tracking_env.h"

namespace {

using Targets::ReadTrackingFile;

struct Expected {
  std::string name;
  double lat, lon, speed, heading;
  double reportTime;  // days since 1899-12-30; 0 for the start of the reading
};

struct FileCase {
  std::string fixture;
  std::string relative;  // how the folder and file are spelt on disk
  std::vector<Expected> vessels;
};

const double kSeaWolfTime = Serial(2004, 11, 15, 10, 20, 30);

class TrackingFileTest : public TrackingEnv {};

TEST_F(TrackingFileTest, CraftedFilesAreReadBlockByBlock) {
  const std::vector<Expected> writer = {{"SEA WOLF", 50.5, -1.25, 6.5, 270, kSeaWolfTime},
                                        {"Kittiwake", -33.875, 151.2, -1, -1, Serial(2004, 11, 16, 0, 0, 5)}};
  const FileCase cases[] = {
      {"writer_crlf.dat", "FileData/Tracking.dat", writer},
      {"lf_only.dat", "filedata/TRACKING.DAT", writer},
      // Keys in any case; names differing in case are two vessels.
      {"lower_keys.dat", "FILEDATA/tracking.dat",
       {{"Sea Wolf", 50.5, -1.25, 6.5, 270, kSeaWolfTime},
        {"SEA WOLF", 51, -1, 3, 10, Serial(2004, 11, 15, 11, 0, 0)}}},
      // The block without a latitude is dropped; nothing of it (speed,
      // heading, date) carries over into the next block.
      {"no_latitude.dat", "FileData/Tracking.dat",
       {{"ALPHA", 50, -1, 5, 90, Serial(2004, 11, 15, 10, 0, 0)}, {"CHARLIE", 49, -3, -1, -1, 0}}},
      {"pos_age.dat", "FileData/Tracking.dat", {{"DELTA", 50.1, -1.1, 4, 180, -30}}},
      {"names_51.dat", "FileData/Tracking.dat",
       {{"51", 51, -1, 5, 90, Serial(2004, 11, 15, 10, 0, 0)},
        {"512", 51.2, -1.2, 6, 80, Serial(2004, 11, 15, 10, 5, 0)}}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    Targets::ResetTracking();
    std::filesystem::remove_all(Globals::S().ChartDataFolder);
    WriteTracking(Fixture(c.fixture), c.relative);
    const double start = Now();
    ReadTrackingFile();
    ASSERT_EQ(Targets::Tracking().HighestTracked, static_cast<int>(c.vessels.size()) - 1);
    for (std::size_t i = 0; i < c.vessels.size(); ++i) {
      const Expected& e = c.vessels[i];
      const auto& v = V(static_cast<int>(i));
      EXPECT_EQ(v.VesselID, e.name);
      EXPECT_DOUBLE_EQ(v.Position.wgs84.lat, e.lat * 3600);
      EXPECT_DOUBLE_EQ(v.Position.wgs84.lon, e.lon * 3600);
      EXPECT_FLOAT_EQ(v.Speed, static_cast<float>(e.speed));
      EXPECT_FLOAT_EQ(v.Heading, static_cast<float>(e.heading));
      const double when = e.reportTime > 0 ? e.reportTime : start + e.reportTime / 1440.0;
      EXPECT_NEAR(v.ReportTime, when, 1e-9);
      EXPECT_EQ(v.ReportCount, 1);
      EXPECT_EQ(v.Seen, 1);
      EXPECT_EQ(v.DRSpeed, 0);
      EXPECT_EQ(v.DRCourse, 0);
      EXPECT_DOUBLE_EQ(v.ReadTime, start);
    }
  }
}

TEST_F(TrackingFileTest, LeadingNumbers) {
  const std::pair<const char*, double> cases[] = {
      {" 51.5abc", 51.5}, {"-1.00", -1}, {"+2", 2}, {"abc", 0}, {"", 0}, {".5", 0.5},
      {"\t-.25", -0.25},  {"1.2.3", 1.2}, {"- 5", 0}, {"5e3", 5},  {"7.", 7}, {"-", 0}};
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(Targets::LeadingNumber(text), value) << text;
}

// A reading is complete or changes nothing, and is tried again at the next tick.
TEST_F(TrackingFileTest, AFailedReadingChangesNothingAndIsTriedAgain) {
  WriteTracking(Block("ALPHA", 50, -1, 5, 90, "15/11/2004 10:00:00"));
  ReadTrackingFile();
  WriteTracking(Block("ALPHA", 50.1, -1, 5, 90, "15/11/2004 11:00:00") +
                Block("BRAVO", 49, -2, 3, 0, "15/11/2004 11:00:00"));
  ReadTrackingFile();
  Targets::SetTrackedVesselDR(0);
  Targets::SetActiveTrackedVessel(1);
  ASSERT_EQ(V(0).ReportCount, 2);
  const auto before = Targets::Tracking();

  int reads = 0;
  auto& h = Targets::TrackingFileH();
  const auto check = [&] {
    EXPECT_EQ(Names(), (std::vector<std::string>{"ALPHA", "BRAVO"}));
    EXPECT_EQ(V(0).ReportCount, 2);
    EXPECT_EQ(V(0).DRMode, -1);
    EXPECT_EQ(V(0).LastReport.wgs84.lat, before.Vessels[0].LastReport.wgs84.lat);
    EXPECT_EQ(Targets::GetActiveTrackedVessel(), 1);
    EXPECT_EQ(Targets::Tracking().LastStamp, before.LastStamp);
  };
  // A read error, and a file beyond the size bound: nothing is taken.
  h.ReadFile = [&reads](const std::filesystem::path&) -> std::string {
    ++reads;
    throw Platform::VbError(75, "Path/File access error");
  };
  WriteTracking(Block("CHARLIE", 48, -3, 3, 0, "15/11/2004 12:00:00"));
  ReadTrackingFile();
  check();
  ReadTrackingFile();
  check();
  EXPECT_EQ(reads, 2);
  h.StampOf = [](const std::filesystem::path&) {
    return std::optional<Targets::TrackingFileStamp>{{1, Targets::kMaxTrackingFileBytes + 1}};
  };
  ReadTrackingFile();
  check();
  EXPECT_EQ(reads, 2) << "too large: not even read";
  // Readable again: read at once, without a further change of the file.
  h.ReadFile = nullptr;
  h.StampOf = nullptr;
  ReadTrackingFile();
  // Stored before the others left: the first slot after them.
  EXPECT_EQ(Names(), (std::vector<std::string>{"", "", "CHARLIE"}));
  // The active vessel left the table: no vessel is active any more.
  EXPECT_EQ(Targets::GetActiveTrackedVessel(), -1);
}

// The log lines written while it lives.
class LogLines {
 public:
  LogLines() {
    Lines().clear();
    m_previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { Lines().push_back(text.toStdString()); });
  }
  ~LogLines() { qInstallMessageHandler(m_previous); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }

 private:
  QtMessageHandler m_previous;
};

// A date that is no day, or a span that is no time, costs its own block:
// the others are stored, the vessel keeps its earlier report, the file is
// said to be faulty once and not read again until it changes.
TEST_F(TrackingFileTest, ABadDateOrSpanCostsItsBlockOnly) {
  WriteTracking(Block("BRAVO", 49, -2, 3, 0, "15/11/2004 09:00:00"));
  ReadTrackingFile();
  ASSERT_EQ(Names(), std::vector<std::string>{"BRAVO"});
  const auto earlier = V(0);
  Targets::SetActiveTrackedVessel(0);

  int reads = 0;
  Targets::TrackingFileH().ReadFile = [&reads](const std::filesystem::path& p) {
    ++reads;
    return Platform::Fs::ReadAll(p);
  };
  LogLines log;
  // BRAVO's block (lines 8 to 14) is dated 31/02/2004 on line 13.
  WriteTracking(Fixture("bad_date.dat"));
  const double start = Now();
  ReadTrackingFile();
  EXPECT_EQ(Names(), (std::vector<std::string>{"BRAVO", "ALPHA", "CHARLIE"}));
  EXPECT_EQ(V(0).ReportCount, 1);
  EXPECT_EQ(V(0).ReportTime, earlier.ReportTime);
  EXPECT_EQ(V(0).LastReport.wgs84.lat, 49 * 3600);
  EXPECT_EQ(Targets::GetActiveTrackedVessel(), 0);
  EXPECT_DOUBLE_EQ(V(2).Position.wgs84.lat, 50.2 * 3600);
  EXPECT_NEAR(V(2).ReportTime, Serial(2004, 11, 15, 10, 0, 0), 1e-9);
  EXPECT_DOUBLE_EQ(V(1).ReadTime, start);
  ASSERT_EQ(LogLines::Lines().size(), 1u);
  EXPECT_NE(LogLines::Lines()[0].find("line 13"), std::string::npos) << LogLines::Lines()[0];
  EXPECT_NE(LogLines::Lines()[0].find("BRAVO"), std::string::npos) << LogLines::Lines()[0];
  Clock().AdvanceSeconds(60);
  ReadTrackingFile();
  EXPECT_EQ(reads, 1) << "the stamp was stored";
  EXPECT_EQ(LogLines::Lines().size(), 1u);

  // A span that is no time: the same; a vessel never seen before stays out.
  WriteTracking(Block("DELTA", 50, -1, 5, 90, "15/11/2004 10:00:00") + "POS AGE: half an hour\r\n" +
                Block("ALPHA", 50.5, -1, 5, 90, "15/11/2004 10:30:00"));
  ReadTrackingFile();
  EXPECT_EQ(Names(), (std::vector<std::string>{"", "ALPHA"}));
  EXPECT_EQ(V(1).ReportCount, 2);
  ASSERT_EQ(LogLines::Lines().size(), 2u);
  EXPECT_NE(LogLines::Lines()[1].find("line 8"), std::string::npos) << LogLines::Lines()[1];
  EXPECT_NE(LogLines::Lines()[1].find("DELTA"), std::string::npos) << LogLines::Lines()[1];
}

// The bounds of the DDE feed hold for the file too: a position off the
// globe, a speed below 0 or above 1000 knots, a heading beyond 360 costs
// its block (logged with its line), as an unreadable date does; -1 is the
// writer's "not known" and is taken.
TEST_F(TrackingFileTest, PositionsOffTheGlobeAndAbsurdSpeedsCostTheirBlock) {
  struct Row {
    double lat, lon, speed, heading;
    bool taken;
  } rows[] = {
      {90, 180, 0, 0, true},        {-90, -180, 1000, 360, true}, {95, 10, 5, 90, false},
      {-90.001, 10, 5, 90, false},  {10, 500, 5, 90, false},      {10, -180.5, 5, 90, false},
      {1e300, 10, 5, 90, false},    {10, 10, -2, 90, false},      {10, 10, 1001, 90, false},
      {10, 10, 5, 361, false},      {10, 10, -1, -1, true},       {10, 10, 5, -0.5, false},
  };
  int row = 0;
  for (const Row& r : rows) {
    // A name of its own each time: a vessel left out keeps an earlier report.
    const std::string name = "BRAVO" + std::to_string(++row);
    SCOPED_TRACE(std::to_string(r.lat) + " " + std::to_string(r.lon) + " " + std::to_string(r.speed) + " " +
                 std::to_string(r.heading));
    LogLines log;
    Clock().AdvanceSeconds(60);
    WriteTracking(Block("ALPHA", 50, -1, 5, 90, "15/11/2004 09:00:00") +
                  Block(name, r.lat, r.lon, r.speed, r.heading, "15/11/2004 09:00:00"));
    ReadTrackingFile();
    const std::vector<std::string> names = Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "ALPHA"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), name) != names.end(), r.taken);
    EXPECT_EQ(LogLines::Lines().size(), r.taken ? 0u : 1u);
    if (!r.taken && !LogLines::Lines().empty()) {
      EXPECT_NE(LogLines::Lines()[0].find(name), std::string::npos) << LogLines::Lines()[0];
    }
  }
}

TEST_F(TrackingFileTest, AFullTableDropsTheNewcomerUntilAVesselLeaves) {
  auto file = [](int skip, int last) {
    std::string text;
    for (int i = 0; i <= last; ++i) {
      if (i == skip) continue;
      char name[16];
      std::snprintf(name, sizeof name, "V%03d", i);
      text += Block(name, 50 + i / 1000.0, -1, 5, 90, "15/11/2004 10:00:00");
    }
    return text;
  };
  WriteTracking(file(-1, 100));
  ReadTrackingFile();
  EXPECT_EQ(Targets::Tracking().HighestTracked, 99);
  EXPECT_EQ(V(99).VesselID, "V099");
  EXPECT_TRUE(V(100).VesselID.empty());
  Targets::SetActiveTrackedVessel(5);
  // V005 leaves the file: the table is still full when V100's block comes.
  WriteTracking(file(5, 100));
  ReadTrackingFile();
  EXPECT_TRUE(V(5).VesselID.empty());
  EXPECT_EQ(Targets::GetActiveTrackedVessel(), -1);
  // At the next change of the file V100 takes the free slot, and is not
  // the active one.
  WriteTracking(file(5, 100) + "\r\n");
  ReadTrackingFile();
  EXPECT_EQ(V(5).VesselID, "V100");
  EXPECT_EQ(V(5).ReportCount, 1);
  EXPECT_EQ(Targets::Tracking().HighestTracked, 99);
  EXPECT_EQ(Targets::GetActiveTrackedVessel(), -1);
}

TEST_F(TrackingFileTest, RepeatedAndEarlierReports) {
  WriteTracking(Block("SEA WOLF", 50, -1, 5, 90, "15/11/2004 10:00:00"));
  ReadTrackingFile();
  // The same time again, elsewhere: only Seen.
  V(0).Seen = 0;
  WriteTracking(Block("SEA WOLF", 50.5, -1, 6, 80, "15/11/2004 10:00:00"));
  ReadTrackingFile();
  EXPECT_EQ(V(0).Seen, 1);
  EXPECT_EQ(V(0).ReportCount, 1);
  EXPECT_DOUBLE_EQ(V(0).Position.wgs84.lat, 50 * 3600);
  EXPECT_FLOAT_EQ(V(0).Speed, 5);
  // 30 minutes later, 5 NM north: 10 knots on 000.
  WriteTracking(Block("SEA WOLF", 50 + 5 / 60.0, -1, 6, 80, "15/11/2004 10:30:00"));
  ReadTrackingFile();
  EXPECT_EQ(V(0).ReportCount, 2);
  EXPECT_NEAR(V(0).DRSpeed, 10, 1e-4);
  EXPECT_NEAR(V(0).DRCourse, 0, 1e-9);
  // An earlier report: speed 0, the course still taken (due south).
  WriteTracking(Block("SEA WOLF", 50, -1, 6, 80, "15/11/2004 10:15:00"));
  ReadTrackingFile();
  EXPECT_EQ(V(0).ReportCount, 3);
  EXPECT_EQ(V(0).DRSpeed, 0);
  EXPECT_NEAR(V(0).DRCourse, 180, 0.01);
  EXPECT_DOUBLE_EQ(V(0).ReportTime, Serial(2004, 11, 15, 10, 15, 0));
}

TEST_F(TrackingFileTest, CoursesAreCutToHundredthsWithinACircle) {
  const std::pair<double, float> cases[] = {{359.999, 359.99F}, {-0.004, 359.99F}, {0, 0},
                                            {12.349, 12.34F},   {360, 0},          {-90.001, 269.99F}};
  for (const auto& [course, cut] : cases) EXPECT_FLOAT_EQ(Targets::CutCourse(course), cut) << course;
}

TEST_F(TrackingFileTest, DeletedFileKeepsTheTableAndStopsDeadReckoning) {
  WriteTracking(Block("ALPHA", 50, -1, 5, 90, "15/11/2004 10:00:00"));
  ReadTrackingFile();
  const auto path = WriteTracking(Block("ALPHA", 50, -1 + 1 / 60.0, 5, 90, "15/11/2004 11:00:00"));
  ReadTrackingFile();
  Targets::SetTrackedVesselDR(0);
  Clock().AdvanceSeconds(600);
  ReadTrackingFile();
  const double moved = V(0).Position.wgs84.lon;
  EXPECT_GT(moved, V(0).LastReport.wgs84.lon);
  std::filesystem::remove(path);
  Clock().AdvanceSeconds(600);
  ReadTrackingFile();
  EXPECT_EQ(Names(), (std::vector<std::string>{"ALPHA"}));
  EXPECT_EQ(V(0).Position.wgs84.lon, moved);
  // Back: the vessel moves on from its (new) report.
  WriteTracking(Block("ALPHA", 50, -1 + 1 / 60.0, 5, 90, "15/11/2004 11:00:00"));
  ReadTrackingFile();
  EXPECT_GT(V(0).Position.wgs84.lon, moved);
  // "&Last Update": back at the last report, no longer moved.
  Targets::SetTrackedVesselLastUpdate(0);
  Clock().AdvanceSeconds(600);
  ReadTrackingFile();
  EXPECT_EQ(V(0).DRMode, 0);
  EXPECT_EQ(V(0).Position.wgs84.lon, V(0).LastReport.wgs84.lon);
}

TEST_F(TrackingFileTest, TwoRewritesWithinOneSecondAreBothRead) {
  namespace fs = std::filesystem;
  const auto second = fs::file_time_type::clock::now();
  auto rewrite = [&](const std::string& name, int ns) {
    const auto path = WriteTracking(Block(name, 50, -1, 5, 90, "15/11/2004 10:00:00"));
    fs::last_write_time(path, second + std::chrono::nanoseconds(ns));
    ReadTrackingFile();
  };
  // Same size, same second.
  rewrite("ALPHA", 1000);
  rewrite("BRAVO", 400000000);
  EXPECT_EQ(Names(), (std::vector<std::string>{"", "BRAVO"}));
  // The same time, a different size.
  const auto path = WriteTracking(Block("CHARLIE-2", 50, -1, 5, 90, "15/11/2004 10:00:00"));
  fs::last_write_time(path, second + std::chrono::nanoseconds(400000000));
  ReadTrackingFile();
  EXPECT_EQ(Names(), (std::vector<std::string>{"CHARLIE-2"}));  // slot 0 was free
}

// The speed and course made good against RhumbSolve's inverse problem, and
// the dead-reckoned position after many ticks against its direct problem, on
// the sphere of the engine's rhumb line (one minute of latitude a mile).
TEST_F(TrackingFileTest, SpeedCourseAndDeadReckoningAgreeWithRhumbSolve) {
  struct Leg {
    double lat1, lon1, lat2, lon2, minutes;
  };
  const Leg legs[] = {{50, -1, 50.02, -0.97, 10},   {50, -1, 49.9, -1.3, 60},   {-33.8, 151.2, -34.5, 152.4, 300},
                      {0.5, 179.9, 0.7, -179.8, 90}, {60, 5, 60, 6, 120},        {12.25, -60, 11, -61.5, 600},
                      {45, 10, 45.001, 10, 1},       {-10, -20, -10.5, -20.004, 45}};
  const double sphere = 1852.0 * 60.0 * 180.0 / M_PI;
  const QStringList onSphere = {"-e", QString::number(sphere, 'f', 9), "0", "-p", "12"};
  std::vector<std::string> input;
  for (const Leg& l : legs) {
    char line[128];
    std::snprintf(line, sizeof line, "%.12f %.12f %.12f %.12f", l.lat1, l.lon1, l.lat2, l.lon2);
    input.push_back(line);
  }
  const auto inverse = NavCalcTest::RunPeer("RhumbSolve", QStringList{"-i"} + onSphere, input);
  if (inverse.empty()) GTEST_SKIP() << "RhumbSolve is not installed";
  ASSERT_EQ(inverse.size(), std::size(legs));

  const double t0 = Serial(2004, 11, 15, 6, 0, 0);
  std::vector<std::string> direct;
  for (std::size_t i = 0; i < std::size(legs); ++i) {
    const Leg& l = legs[i];
    SCOPED_TRACE(i);
    Targets::ResetTracking();
    Targets::StoreVesselReport("LEG", {l.lon1 * 3600, l.lat1 * 3600}, 5, 90, t0, t0);
    Targets::StoreVesselReport("LEG", {l.lon2 * 3600, l.lat2 * 3600}, 5, 90, t0 + l.minutes / 1440, t0);
    const double azimuth = std::fmod(inverse[i][0] + 360.0, 360.0);
    const double knots = inverse[i][1] / 1852.0 / (l.minutes / 60.0);
    EXPECT_NEAR(std::remainder(V(0).DRCourse - azimuth, 360.0), 0, 0.01);
    EXPECT_NEAR(V(0).DRSpeed, knots, 0.01);
    char line[128];
    std::snprintf(line, sizeof line, "%.12f %.12f %.12f", l.lat2, l.lon2, static_cast<double>(V(0).DRCourse));
    direct.push_back(line);
  }

  // Dead reckoning from a report, tick after tick for ten minutes, on every leg.
  const double now = Now();
  std::vector<double> distances;
  std::vector<GeoPosition> positions;
  for (std::size_t i = 0; i < std::size(legs); ++i) {
    const Leg& l = legs[i];
    Targets::ResetTracking();
    Targets::StoreVesselReport("LEG", {l.lon1 * 3600, l.lat1 * 3600}, 5, 90, now - l.minutes / 1440, now);
    Targets::StoreVesselReport("LEG", {l.lon2 * 3600, l.lat2 * 3600}, 5, 90, now, now);
    Targets::SetTrackedVesselDR(0);
    Clock().Set(Platform::FromSerialDate(now, Clock().Zone()));
    for (int tick = 0; tick < 6000; ++tick) {
      Clock().AdvanceMs(100);
      Targets::DeadReckonTrackedVessels();
    }
    distances.push_back(static_cast<double>(V(0).DRSpeed) * 600.0 / 3600.0);
    positions.push_back(V(0).Position.wgs84);
    char line[160];
    std::snprintf(line, sizeof line, "%s %.12f", direct[i].c_str(), distances.back() * 1852.0);
    direct[i] = line;
  }
  const auto ahead = NavCalcTest::RunPeer("RhumbSolve", onSphere, direct);
  ASSERT_EQ(ahead.size(), std::size(legs));
  for (std::size_t i = 0; i < std::size(legs); ++i) {
    SCOPED_TRACE(i);
    const double dLat = (positions[i].lat / 3600 - ahead[i][0]) * 60;
    const double dLon = std::remainder(positions[i].lon / 3600 - ahead[i][1], 360.0) * 60 *
                        std::cos(ahead[i][0] * M_PI / 180);
    // The navigation tests' tolerance of dead reckoning: 0.001 NM up to 6 NM, 0.05 NM to 60.
    EXPECT_LT(std::hypot(dLat, dLon), distances[i] <= 6 ? 0.001 : 0.05) << distances[i] << " NM";
  }
}

}  // namespace
