// The position file: its records, its time forms, the unusable files, and
// the course and speed estimated from the previous base.
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <fstream>

#include "../navcalc/peer_tools.h"
#include "platform/folders.h"
#include "vessel_env.h"
#include "velkar/vessel/position_file.h"

namespace {

using namespace Vessel;

// Writes small position files into the program data folder and checks what ReadPositionFile makes
// of them. The fixture's fields go in as the previous base, name and track and come back as the
// new ones, so each case has to set them again before it reads. The result is 0 when nothing
// usable was found, 1 for the same vessel and 2 for another one. Times are seconds after midnight
// and depend on the test clock, which has to be set before the read. The estimated track is
// compared with an independent rhumb line solver.
constexpr double kPi = 3.14159265358979323846;

class PositionFile : public VesselTest::VesselEnv {
 protected:
  void SetUp() override {
    VesselEnv::SetUp();
    // Noon is 43200 seconds, the starting point of the expected times below unless a test moves
    // the clock.
    At(12, 0, 0);
  }
  void TearDown() override {
    // The default locale is shared by the whole process, so a German default left here would reach
    // the tests that run afterwards.
    QLocale::setDefault(QLocale::c());
    VesselEnv::TearDown();
  }
  void At(int h, int m, int s) {
    Clock().Set(QDateTime(QDate(2026, 6, 1), QTime(h, m, s), QTimeZone::utc()));
  }
  void Write(const std::string& bytes) {
    const auto folder = Platform::Folders::ProgramData() / "FileData";
    // Binary mode keeps CR, LF and CR LF exactly as the case spells them. The temporary stream
    // closes at the end of the statement, so the bytes are written out before the next read.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Position.dat", std::ios::binary) << bytes;
  }
  // Reads with the record's own base, name and tracks.
  int16_t Read() {
    return ReadPositionFile(lon, lat, time, name, cog, sog);
  }
  // Positions are in seconds of arc, degrees times 3600; the course is in degrees and the speed in
  // knots.
  double lon = 0, lat = 0, cog = 0, sog = 0;
  float time = 0;
  std::string name = "Kestavo";
};

TEST_F(PositionFile, RecordsAndTheirForms) {
  struct Case {
    const char* what;
    std::string file;
    // The name held before the read decides between 1 and 2. A file without an identity counts as
    // "Kestavo", so "Other" gives 2 and is replaced by "Kestavo".
    std::string nameBefore;
    int16_t result;
    double latitude, longitude;  // degrees
    float seconds;
    std::string nameAfter;
  };
  // POS AGE is in minutes before the clock: 2.5 gives 43200 - 150 = 43050. The result is brought
  // into one day: 3000 minutes gives 43200 - 180000 = -136800, and two days more make 36000; -1000
  // gives 103200, less one day 16800. Where a bad time ends the reading, the position read so far
  // still counts but the later identity does not. The cleaned identity loses its quotes, tab and
  // leading blanks and is cut at 32 characters.
  const Case cases[] = {
      {"the four-line example", "VESSEL ID: Sea Spray\r\nLATITUDE: 50.7512\r\nLONGITUDE: -1.2875\r\nPOS AGE: 2.5\r\n",
       "Sea Spray", 1, 50.7512, -1.2875, 43050, "Sea Spray"},
      {"a new vessel", "VESSEL ID: Sea Spray\r\nLATITUDE: 50.7512\r\nLONGITUDE: -1.2875\r\nPOS AGE: 2.5\r\n",
       "Kestavo", 2, 50.7512, -1.2875, 43050, "Sea Spray"},
      {"lower case, LF only", "latitude: 50.5\nlongitude: 1.5\n", "Kestavo", 1, 50.5, 1.5, 43200, "Kestavo"},
      {"CR only", "LATITUDE: -33.25\rLONGITUDE: 151.5\rVESSEL ID:   Tern", "Tern", 1, -33.25, 151.5, 43200, "Tern"},
      {"both keywords in one record", "LONGITUDE: 1.5 LATITUDE: 50.5\r\nLONGITUDE: 2\r\n", "Kestavo", 1, 50.5, 2,
       43200, "Kestavo"},
      {"the last occurrence counts", "LATITUDE: 10\r\nLONGITUDE: 20\r\nLATITUDE: 11\r\nVESSEL ID: A\r\nVESSEL ID: B",
       "B", 1, 11, 20, 43200, "B"},
      {"no identity for another vessel", "LATITUDE: 10\r\nLONGITUDE: 20\r\n", "Other", 2, 10, 20, 43200,
       "Kestavo"},
      {"DATE/TIME then POS AGE: the later counts", "LATITUDE: 10\r\nLONGITUDE: 20\r\nDATE/TIME: 13:45:30\r\nPOS AGE: 1",
       "Kestavo", 1, 10, 20, 43140, "Kestavo"},
      {"a bad DATE/TIME after the position ends the reading",
       "LATITUDE: 10\r\nLONGITUDE: 20\r\nDATE/TIME: yesterday\r\nVESSEL ID: Late\r\n", "Kestavo", 1, 10, 20, 43200,
       "Kestavo"},
      {"an age of more than two days: the time of day it had", "LATITUDE: 10\r\nLONGITUDE: 20\r\nPOS AGE: 3000",
       "Kestavo", 1, 10, 20, 36000, "Kestavo"},
      {"an age ahead of now past midnight", "LATITUDE: 10\r\nLONGITUDE: 20\r\nPOS AGE: -1000", "Kestavo", 1, 10,
       20, 16800, "Kestavo"},
      {"an age beyond any time ends the reading",
       "LATITUDE: 10\r\nLONGITUDE: 20\r\nPOS AGE: 1e307\r\nVESSEL ID: Late\r\n", "Kestavo", 1, 10, 20, 43200,
       "Kestavo"},
      {"ISO date and time", "LATITUDE: 10\r\nLONGITUDE: 20\r\nDATE/TIME: 2004-05-12 13:45:30", "Kestavo", 1, 10, 20,
       49530, "Kestavo"},
      {"identity cleaned and cut",
       "LATITUDE: 1\r\nLONGITUDE: 2\r\nVESSEL ID:  \"Night\tHeron\" of the far northern isles and beyond",
       "Kestavo", 2, 1, 2, 43200, "NightHeron of the far northern i"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.file);
    lon = 0, lat = 0, time = 43200, cog = 0, sog = 0;
    name = c.nameBefore;
    EXPECT_EQ(Read(), c.result);
    EXPECT_NEAR(lat, c.latitude * 3600, 1e-6);
    EXPECT_NEAR(lon, c.longitude * 3600, 1e-6);
    EXPECT_FLOAT_EQ(time, c.seconds);
    EXPECT_EQ(name, c.nameAfter);
    // Another vessel's old base says nothing about this one's movement, so no speed is estimated.
    if (c.result == 2) {
      EXPECT_EQ(sog, 0.0);
    }
  }
}

TEST_F(PositionFile, UnusableFilesChangeNothing) {
  // A position needs both coordinates, each a finite number within its range; one good half is not
  // enough.
  const std::string files[] = {
      "VESSEL ID: Lone\r\n",
      "LATITUDE: 50\r\n",
      "LATITUDE: 999\r\nLONGITUDE: 1\r\n",
      "LATITUDE: 50\r\nLONGITUDE: -180.5\r\n",
      "LATITUDE: 1e999\r\nLONGITUDE: 1\r\n",
      "",
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file);
    Write(file);
    // Distinct nonzero values, so that a write to any one of the outputs shows up.
    lon = 11, lat = 22, time = 33, cog = 44, sog = 55, name = "Kestavo";
    EXPECT_EQ(Read(), 0);
    EXPECT_EQ(lon, 11);
    EXPECT_EQ(lat, 22);
    EXPECT_EQ(time, 33);
    EXPECT_EQ(name, "Kestavo");
    EXPECT_EQ(cog, 44);
    EXPECT_EQ(sog, 55);
  }
  // A file that does not exist gives the same result as an unusable one.
  std::filesystem::remove(Platform::Folders::ProgramData() / "FileData" / "Position.dat");
  EXPECT_EQ(Read(), 0);
}

TEST_F(PositionFile, AgeAcrossMidnight) {
  At(0, 5, 0);
  // Ten minutes before 00:05 is 300 - 600 = -300, which becomes 86100, or 23:55 of the day before.
  Write("LATITUDE: 50\r\nLONGITUDE: 1\r\nPOS AGE: 10\r\n");
  EXPECT_EQ(Read(), 2 - 1);
  EXPECT_FLOAT_EQ(time, 86100);
}

TEST_F(PositionFile, DateTimeUnderEveryLocale) {
  struct Case {
    const char* locale;
    const char* text;
    // No value means the text was refused, which differs from 0: a date without a time is accepted
    // as midnight.
    std::optional<double> seconds;
  };
  const Case cases[] = {
      {"en_GB", "13:45:30", 49530},
      {"de_DE", "13:45:30", 49530},
      {"en_GB", "12/05/2004 13:45:30", 49530},
      {"de_DE", "12.05.2004 13:45:30", 49530},
      {"de_DE", "12.05.04 13:45", 49500},
      {"en_GB", "2004-05-12 13:45:30", 49530},
      {"de_DE", "2004-05-12T13:45:30", 49530},
      {"en_GB", "12/05/2004", 0},
      {"de_DE", "2004-05-12", 0},
      {"en_GB", "1:05:09 PM", 47109},
      {"en_GB", "31/02/2004 13:45:30", std::nullopt},
      {"en_GB", "12/05/2004 25:00:00", std::nullopt},
      {"de_DE", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " '" + c.text + "'");
    QLocale::setDefault(QLocale(c.locale));
    EXPECT_EQ(ParseFileDateTime(c.text), c.seconds);
  }
  QLocale::setDefault(QLocale("de_DE"));
  // The ISO form has to pass through the whole file reader under a German default too, not just
  // through the parser.
  Write("LATITUDE: 50\r\nLONGITUDE: 1\r\nDATE/TIME: 2004-05-12 13:45:30\r\n");
  Read();
  EXPECT_FLOAT_EQ(time, 49530);
}

// The estimated track against the rhumb line of GeographicLib on the chart
// engine's sphere, where one minute of latitude is one nautical mile.
TEST_F(PositionFile, EstimatedTrackAgreesWithRhumbSolve) {
  // Positions in degrees and times in seconds after midnight; index 0 is the previous base, index
  // 1 the file's record.
  struct Run {
    double lat0, lon0, lat1, lon1;
    float t0, t1;
  };
  const Run runs[] = {
      {50.7512, -1.2875, 50.8012, -1.1875, 43000, 43600},
      {-33.5, 151.25, -33.75, 151.0, 86000, 400},       // across midnight
      {10, 20, 10.1, 20, 43200, 43200},                  // the same time: a day
      {60.25, 179.9, 60.0, 179.5, 100, 3700},
      {0.0, -0.5, 0.3, 0.2, 7200, 9000},
  };
  std::vector<std::string> input;
  for (const auto& r : runs) {
    char line[160];
    std::snprintf(line, sizeof line, "%.12f %.12f %.12f %.12f", r.lat0, r.lon0, r.lat1, r.lon1);
    input.push_back(line);
  }
  // The circumference is 360 * 60 nautical miles of 1852 m, and dividing by two pi gives this
  // radius in metres.
  const double sphereRadius = 1852.0 * 60.0 * 180.0 / kPi;
  const auto rows = NavCalcTest::RunPeer(
      "RhumbSolve", {"-i", "-e", QString::number(sphereRadius, 'f', 9), "0", "-p", "12"}, input);
  if (rows.empty()) GTEST_SKIP() << "RhumbSolve not installed";
  ASSERT_EQ(rows.size(), std::size(runs));
  for (size_t i = 0; i < std::size(runs); ++i) {
    const Run& r = runs[i];
    SCOPED_TRACE(i);
    char file[160];
    // The time is written in whole seconds, so t1 must not have a fraction; 400 becomes 00:06:40.
    std::snprintf(file, sizeof file, "LATITUDE: %.12f\r\nLONGITUDE: %.12f\r\nDATE/TIME: %02d:%02d:%02d\r\n",
                  r.lat1, r.lon1, static_cast<int>(r.t1) / 3600, static_cast<int>(r.t1) / 60 % 60,
                  static_cast<int>(r.t1) % 60);
    Write(file);
    // The previous read left its own position and time in these fields, so the old base is set
    // afresh for each run.
    lat = r.lat0 * 3600, lon = r.lon0 * 3600, time = r.t0, name = "Kestavo";
    ASSERT_EQ(Read(), 1);
    // A time not later than the base belongs to the next day: 86000 to 400 is 800 seconds, and
    // equal times are a full 24 hours.
    const double hours = r.t1 > r.t0 ? (r.t1 - r.t0) / 3600.0 : (r.t1 - r.t0 + 86400.0) / 3600.0;
    // The solver gives azimuths from -180 to 180, so -90 becomes 270.
    const double azimuth = std::fmod(rows[i][0] + 360.0, 360.0);
    const double distanceNM = rows[i][1] / 1852.0;
    // The engine gives due north as 360.
    EXPECT_NEAR(std::remainder(cog - azimuth, 360.0), 0.0, 1e-6) << cog << " vs " << azimuth;
    EXPECT_NEAR(sog * hours, distanceNM, 1e-6);
    if (r.t0 == r.t1) {
      // Here 0.1 degree of latitude is 6 nautical miles, over 24 hours 0.25 knots.
      EXPECT_NEAR(sog, distanceNM / 24.0, 1e-9);
    }
    EXPECT_FLOAT_EQ(time, r.t1);
  }
}

TEST_F(PositionFile, StampIsIsoWithMilliseconds) {
  Write("LATITUDE: 50\r\n");
  const auto path = PositionFilePath();
  QFile file(QString::fromStdString(path.string()));
  // Qt sets a file time only through an open file.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QDateTime first(QDate(2026, 6, 1), QTime(12, 0, 0, 100), QTimeZone::utc());
  ASSERT_TRUE(file.setFileTime(first, QFileDevice::FileModificationTime));
  const std::string a = PositionFileStampOf(path.string());
  EXPECT_EQ(a, "2026-06-01T12:00:00.100Z");
  ASSERT_TRUE(file.setFileTime(first.addMSecs(400), QFileDevice::FileModificationTime));
  EXPECT_NE(PositionFileStampOf(path.string()), a);  // two writes within one second
  EXPECT_EQ(PositionFileStampOf((path.parent_path() / "none.dat").string()), "");
}

}  // namespace
