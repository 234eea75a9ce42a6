// The vessel and active-waypoint console panels: the label texts byte for
// byte under two locales, the steering values kept as numbers, the rhumb-line
// and great-circle cross-track error against the spherical formula and
// GeographicLib, the velocity made good and time to go, and the log entry.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <map>

#include "../navcalc/peer_tools.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/vessel/vessel_console.h"
#include "vessel_env.h"

namespace {

using namespace Vessel;

constexpr double kPi = 3.14159265358979323846;
// A sphere on which one minute of arc is one nautical mile.
constexpr double kSphereRadius = 1852.0 * 60 * 180 / kPi;

// Fixture that sets up a GPS vessel at 50 N 2 W moving north at 6.1 knots with the clock fixed at
// noon UTC. The console's output is read back from the inherited calls list, which holds entries
// like "LabWP(3)=text", so tests clear that list before a step whose writes they count or expect
// to be absent.
class VesselConsoleTest : public VesselTest::VesselEnv {
 protected:
  void SetUp() override {
    VesselEnv::SetUp();
    Clock().Set(QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc()));
    ChartDisplay::ResetOptions();
    ResetConsoleHooks();
    // These hooks capture the fixture, so they have to go when it does; TearDown calls
    // ResetConsoleHooks for that reason.
    CH().FlashManOverboard = [this] { calls.push_back("FlashManOverboard"); };
    CH().ToggleActiveWaypointFlash = [this] { calls.push_back("ToggleActiveWaypointFlash"); };
    OwnVesselRecord& v = S().vessel;
    v.Mode = kGps;
    // Positions are longitude first, then latitude, in seconds of arc: -2 * 3600 is 2 degrees
    // west.
    v.Position.wgs84 = {-2 * 3600.0, 50 * 3600.0};
    v.CourseOverGround = 0;
    v.SpeedOverGround = 6.1;
  }
  void TearDown() override {
    // The default QLocale belongs to the whole process, so a test that leaves de_DE set would
    // change the texts expected by later tests.
    QLocale::setDefault(QLocale::c());
    ChartDisplay::ResetOptions();
    ResetConsoleHooks();
    VesselEnv::TearDown();
  }
  // The last text written to a label ("LabWP", 3), "<none>" when never.
  std::string Text(const std::string& name, int index) const {
    // The closing ")=" belongs to the prefix so that index 1 does not match "LabWP(10)=".
    const std::string prefix = name + "(" + std::to_string(index) + ")=";
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->rfind(prefix, 0) == 0) return it->substr(prefix.size());
    // Distinct from an empty string, so a label that was cleared can be told from one that was not
    // written.
    return "<none>";
  }
  // A target north of the vessel, the leg starting at the vessel.
  void TargetNorth(double nm) {
    ActiveWaypointRecord t;
    t.Name = "WP7";
    t.Kind = kWaypoint;
    // One mile north is one minute of latitude, 60 seconds of arc. The vessel's position is read
    // here, so it has to be set before this call, and a later move of the vessel leaves target and
    // leg start where they were.
    t.Position.wgs84 = {S().vessel.Position.wgs84.lon, S().vessel.Position.wgs84.lat + nm * 60};
    t.LegStartLongitude = S().vessel.Position.wgs84.lon;
    t.LegStartLatitude = S().vessel.Position.wgs84.lat;
    S().target = t;
  }
};

TEST_F(VesselConsoleTest, ActiveWaypointLabelsUnderTwoLocales) {
  // The hex escape ends at the T, which is no hex digit; the byte 0xB0 is the Latin-1 degree sign,
  // not UTF-8.
  EXPECT_EQ(BearingLabelText(45, kFalse), "045\xB0T  RL");
  EXPECT_EQ(RangeLabelText(10.5, kFalse), "10.500  NM RL");
  EXPECT_EQ(BearingLabelText(45, kTrue), "045\xB0T  GC");
  // German writes a decimal comma, yet distances and speeds must keep the point. The arrival time
  // and date do follow the locale, so their expected texts are built with QLocale.
  for (const char* locale : {"en_GB", "de_DE"}) {
    SCOPED_TRACE(locale);
    QLocale::setDefault(QLocale(locale));
    calls.clear();
    TargetNorth(10.5);
    ShowActiveWaypointConsole();
    EXPECT_EQ(Text("LabWP", 3), "000\xB0T  RL");
    EXPECT_EQ(Text("LabWP", 4), "10.500  NM RL");
    EXPECT_EQ(Text("LabWP", 5), "6.10 Kts");
    EXPECT_EQ(Text("LabWP", 6), "0d 01h 43m");
    // 10.5 NM at 6.1 knots takes 103.28 minutes, the 1 h 43 min of label 6. The arrival is counted
    // from the unrounded time, not from the whole minutes shown.
    const QDateTime eta = Clock().LocalNow().addMSecs(std::llround(10.5 / 6.1 * 60 * 60000));
    EXPECT_EQ(Text("LabWP", 7), QLocale().toString(eta.time(), QLocale::ShortFormat).toStdString());
    EXPECT_EQ(Text("LabWP", 8), "(" + QLocale().toString(eta.date(), QLocale::ShortFormat).toStdString() + ")");
    EXPECT_EQ(Text("LabWP", 9), "0.000 NM");
    EXPECT_EQ(Text("LabWP", 10), ">><<");
    EXPECT_EQ(Count("ToggleActiveWaypointFlash"), 1u);
    // The numbers beside the record, the same whatever the locale.
    const SteeringValues& s = S().steering;
    EXPECT_TRUE(s.Valid);
    EXPECT_NEAR(S().target.Range, 10.5, 1e-9);
    EXPECT_NEAR(std::fmod(S().target.Bearing, 360.0), 0, 1e-9);  // due north (the engine says 360)
    EXPECT_EQ(s.CrossTrackError, 0);
    EXPECT_EQ(s.SteerSide, ' ');
    EXPECT_NEAR(s.VelocityMadeGood, 6.1, 1e-6);
    EXPECT_TRUE(s.TimeToGoKnown);
    EXPECT_NEAR(s.TimeToGoMinutes, 103.28, 0.01);
    EXPECT_NEAR(S().target.Range, 10.5, 1e-9);
  }
}

TEST_F(VesselConsoleTest, VesselFrameInGpsAndDeadReckoning) {
  OwnVesselRecord& v = S().vessel;
  v.CourseOverGround = 123;
  v.SpeedOverGround = 6.5;
  v.Course = 120;
  v.Speed = 6.25;
  v.FixTime = 0.5;
  // FixTime is a fraction of a day, 0.5 being noon, and FixDate counts days from 1899-12-30.
  v.FixDate = 46174;  // 2026-06-01
  QLocale::setDefault(QLocale("de_DE"));
  ShowVesselConsole();
  EXPECT_EQ(Text("LabVessel", 2), "N/A");  // no tidal stream: no water track
  EXPECT_EQ(Text("LabVessel", 3), "N/A");
  EXPECT_EQ(Text("LabVessel", 4), "123\xB0T ");
  EXPECT_EQ(Text("LabVessel", 5), "6.5  Kts");
  EXPECT_EQ(Text("LabVessel", 6), "N/A");  // no heading received
  EXPECT_EQ(Text("Panel", 2), QLocale().toString(QTime(12, 0), QLocale::ShortFormat).toStdString());
  EXPECT_EQ(Text("Panel", 3), QLocale().toString(QDate(2026, 6, 1), QLocale::ShortFormat).toStdString());
  // A fix time of zero reads as no time at all, not as midnight.
  v.FixTime = 0;
  ShowVesselConsole();
  EXPECT_EQ(Text("Panel", 2), "N/A");

  for (int16_t mode : {kDeadReckoning, kGpsNoFix, kFileDR}) {
    calls.clear();
    v.Mode = mode;
    ShowVesselConsole();
    EXPECT_EQ(Text("LabVessel", 2), "120\xB0T ");
    // 6.25 is exact in binary, so this pins halves rounding up; rounding to even would give 6.2.
    EXPECT_EQ(Text("LabVessel", 3), "6.3  Kts");
    EXPECT_EQ(Text("LabVessel", 4), "123\xB0T  DR");
    EXPECT_EQ(Text("LabVessel", 5), "6.5 Kts DR");
    EXPECT_EQ(Text("LabVessel", 6), "N/A");
    EXPECT_EQ(Text("Panel", 2), "<none>");  // the fix panels keep their texts
  }
  // Connecting or off line: nothing changes.
  for (int16_t mode : {kOffLine, kGpsConnecting}) {
    calls.clear();
    v.Mode = mode;
    ShowVesselConsole();
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(VesselConsoleTest, RhumbLineCrossTrackTable) {
  struct Case {
    float legCourse, bearing, range;
    const char* xte;
    const char* steer;
    double value;
  };
  // The error is the range times the sine of the angle between leg course and bearing: 2 * sin(20)
  // = 0.684 NM.
  const double s20 = std::sin(20 * kPi / 180) * 2;
  const Case cases[] = {
      {350, 10, 2, "0.684 NM", "R>>", s20},  // m = 340 > 180, T > B
      {10, 350, 2, "0.684 NM", "L<<", s20},
      {40, 60, 2, "0.684 NM", "R>>", s20},
      {80, 60, 2, "0.684 NM", "L<<", s20},
      {45, 45, 2, "0.000 NM", ">><<", 0},
      {45, 45.2F, 1, "0.000 NM", ">><<", 0},  // 0.0035 NM off: shown as 0
  };
  // Gives the leg a length, since a zero-length leg suppresses the error. Course, bearing and
  // range are then supplied directly by each row.
  TargetNorth(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.legCourse) + " " + std::to_string(c.bearing));
    calls.clear();
    S().target.LegCourse = c.legCourse;
    ShowRhumbLineXTE(c.bearing, c.range);
    EXPECT_EQ(Text("LabWP", 9), c.xte);
    EXPECT_EQ(Text("LabWP", 10), c.steer);
    // For the last row this shows that the stored number is zeroed too, not just the label: 1 *
    // sin(0.2) = 0.0035 would fail the tolerance.
    EXPECT_NEAR(S().steering.CrossTrackError, c.value, 1e-6);
    // An on-track text starts with '>' and goes with a blank side; otherwise the first letter, L
    // or R, is the side.
    EXPECT_EQ(S().steering.SteerSide, c.steer[0] == '>' ? ' ' : c.steer[0]);
  }
  // A leg of zero length (the man-overboard mark): no cross-track error.
  calls.clear();
  S().target.LegStartLongitude = S().target.Position.wgs84.lon;
  S().target.LegStartLatitude = S().target.Position.wgs84.lat;
  // The same course, bearing and range as the first row of the table, which gave 0.684 NM, so the
  // zero here comes from the leg's length alone.
  S().target.LegCourse = 350;
  ShowRhumbLineXTE(10, 2);
  EXPECT_EQ(Text("LabWP", 9), "0.000 NM");
  EXPECT_EQ(Text("LabWP", 10), ">><<");
}

TEST_F(VesselConsoleTest, GreatCircleAgreesWithTheSphereAndGeodSolve) {
  ChartDisplay::Options().greatCircle[1] = true;
  // Leg start, target, vessel (degrees latitude, longitude).
  struct Case {
    double sLat, sLon, dLat, dLon, vLat, vLon;
  };
  // Besides a plain northern leg, the cases cover the southern hemisphere, a crossing of the 180
  // degree meridian, and an equatorial leg with the vessel 0.12 NM and then 0.003 NM to the north.
  // The last case must stay last, because the checks after the loop read its labels.
  const Case cases[] = {
      {50, -2, 50.5, -1, 50.2, -1.7},  {50, -2, 50.5, -1, 50.3, -1.3}, {-33, 151, -34, 152.5, -33.5, 151.9},
      {10, 170, 12, -175, 10.9, 178}, {0, 0, 0, 1, 0.002, 0.5},       {0, 0, 0, 1, 0.00005, 0.5},
  };
  // Three inverse problems per case, in the order start to vessel, start to target, vessel to
  // target; the loop below finds them at 3 * i, 3 * i + 1 and 3 * i + 2.
  std::vector<std::string> input;
  for (const auto& c : cases) {
    char line[200];
    std::snprintf(line, sizeof line, "%.12f %.12f %.12f %.12f", c.sLat, c.sLon, c.vLat, c.vLon);
    input.push_back(line);
    std::snprintf(line, sizeof line, "%.12f %.12f %.12f %.12f", c.sLat, c.sLon, c.dLat, c.dLon);
    input.push_back(line);
    std::snprintf(line, sizeof line, "%.12f %.12f %.12f %.12f", c.vLat, c.vLon, c.dLat, c.dLon);
    input.push_back(line);
  }
  char radius[64];
  std::snprintf(radius, sizeof radius, "%.6f", kSphereRadius);
  // "-i" solves the inverse problem and "-e radius 0" makes the ellipsoid a sphere. Each row holds
  // the azimuth at the first point, the azimuth at the second and the distance in metres.
  const auto rows = NavCalcTest::RunPeer("GeodSolve", {"-i", "-e", radius, "0", "-p", "9"}, input);
  if (rows.size() != input.size()) GTEST_SKIP() << "GeodSolve not installed";
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    const auto& toVessel = rows[3 * i];
    const auto& toTarget = rows[3 * i + 1];
    const auto& vesselToTarget = rows[3 * i + 2];
    const double d13 = toVessel[2] / kSphereRadius;
    // The spherical cross-track formula: asin(sin(d13) * sin(azimuth to vessel - azimuth of leg)).
    // The result in degrees times 60 is minutes of arc, which are nautical miles on this sphere;
    // positive means right of the track.
    const double xte = std::asin(std::sin(d13) * std::sin((toVessel[0] - toTarget[0]) * kPi / 180)) * 180 / kPi * 60;

    S().vessel.Position.wgs84 = {c.vLon * 3600, c.vLat * 3600};
    ActiveWaypointRecord& t = S().target;
    t.Kind = kWaypoint;
    t.Position.wgs84 = {c.dLon * 3600, c.dLat * 3600};
    t.LegStartLongitude = c.sLon * 3600;
    t.LegStartLatitude = c.sLat * 3600;
    calls.clear();
    ShowActiveWaypointConsole();
    const SteeringValues& s = S().steering;
    EXPECT_EQ(S().target.GreatCircle, kTrue);
    EXPECT_NEAR(s.CrossTrackError, std::fabs(xte), 1e-4);
    // Right of the track (positive): steer to port.
    EXPECT_EQ(Text("LabWP", 10), std::fabs(xte) < 0.005 ? ">><<" : xte > 0 ? "L<<" : "R>>");
    EXPECT_NEAR(S().target.Range, vesselToTarget[2] / 1852.0, 1e-3);
    // GeodSolve gives azimuths from -180 to 180, the console bearings from 0 to 360.
    double azimuth = vesselToTarget[0] < 0 ? vesselToTarget[0] + 360 : vesselToTarget[0];
    EXPECT_NEAR(S().target.Bearing, azimuth, 1e-3);
    EXPECT_NE(Text("LabWP", 3).find(" GC"), std::string::npos);
  }
  // 0.0035 NM off the great circle: shown, on the track.
  EXPECT_EQ(Text("LabWP", 10), ">><<");
  // Unlike the rhumb line, the great circle keeps a small error in the distance label while the
  // steering label already reads on track.
  EXPECT_NE(Text("LabWP", 9), "0.000 NM");
}

TEST_F(VesselConsoleTest, OnTheTargetBearingAndRangeAreZero) {
  for (bool greatCircle : {true, false}) {
    SCOPED_TRACE(greatCircle);
    ChartDisplay::Options().greatCircle[1] = greatCircle;
    TargetNorth(2);
    // An arbitrary course that fits no leg here; it must survive, showing that the console does
    // not recompute it when the range is zero.
    S().target.LegCourse = 17;
    // Moves the leg start 10 NM south, so that the zero error is due to the vessel being on the
    // target and not to a leg without length.
    S().target.LegStartLatitude -= 600;
    S().vessel.Position.wgs84 = S().target.Position.wgs84;
    calls.clear();
    ShowActiveWaypointConsole();
    const char* suffix = greatCircle ? " GC" : " RL";
    EXPECT_EQ(Text("LabWP", 3), std::string("000\xB0T ") + suffix);
    EXPECT_EQ(Text("LabWP", 4), std::string("0.000  NM") + suffix);
    EXPECT_EQ(Text("LabWP", 9), "0.000 NM");
    EXPECT_EQ(Text("LabWP", 10), ">><<");
    EXPECT_EQ(S().target.LegCourse, 17);
    EXPECT_EQ(S().target.Range, 0);
  }
}

TEST_F(VesselConsoleTest, VmgTimeToGoAndUnits) {
  TargetNorth(10.5);
  // K/H: 6.1 knots show as 11.30 K/H and count as 6.10 knots for the time to go.
  Units::S().SpeedUnits = 2;
  ShowActiveWaypointConsole();
  EXPECT_EQ(Text("LabWP", 5), "11.30 K/H");
  // 6.1 knots is 11.297 K/H, shown as 11.30, which converts back to 6.1015 knots. The tolerance
  // tells that from 6.1, so the stored value comes from the rounded display.
  EXPECT_NEAR(S().steering.VelocityMadeGood, 11.30 * 1000 / 1852, 1e-4);
  EXPECT_EQ(Text("LabWP", 6), "0d 01h 43m");
  Units::S().SpeedUnits = 0;

  // Heading away: negative VMG, no time to go.
  S().vessel.CourseOverGround = 180;
  calls.clear();
  ShowActiveWaypointConsole();
  EXPECT_EQ(Text("LabWP", 5), "-6.10 Kts");
  for (int i : {6, 7, 8}) EXPECT_EQ(Text("LabWP", i), "N/A");
  EXPECT_FALSE(S().steering.TimeToGoKnown);
  // Days, and whole minutes that never read 60.
  S().vessel.CourseOverGround = 0;
  S().vessel.SpeedOverGround = 0.2;
  TargetNorth(10.5);  // 52.5 hours
  ShowActiveWaypointConsole();
  EXPECT_EQ(Text("LabWP", 6), "2d 04h 30m");
  S().vessel.SpeedOverGround = 5;
  // 119.97 minutes must be rounded to 120 before being split into hours and minutes; splitting
  // first would give 01h 60m.
  TargetNorth(9.9975);  // 119.97 minutes
  ShowActiveWaypointConsole();
  EXPECT_EQ(Text("LabWP", 6), "0d 02h 00m");
  // Not in mode 3: the VMG label keeps its text.
  S().vessel.Mode = kGpsConnecting;
  calls.clear();
  ShowWaypointVMG();
  EXPECT_EQ(Text("LabWP", 5), "<none>");
}

TEST_F(VesselConsoleTest, ManOverboardAndTheLogEntry) {
  LogEntryRecord entry;
  // In this mode the log takes the water track, Course and Speed, and with no target set the
  // waypoint fields get their placeholder texts.
  S().vessel.Mode = kDeadReckoning;
  S().vessel.Course = 45;
  S().vessel.Speed = 5;
  FillLogEntryFromVessel(entry);
  EXPECT_EQ(entry.Time, "12:00:00");
  EXPECT_EQ(entry.Course, "045\xB0T ");
  EXPECT_EQ(entry.Speed, "5.0  Kts");
  EXPECT_EQ(entry.Waypoint, "None");
  EXPECT_EQ(entry.Range, "N/A");
  EXPECT_EQ(entry.Bearing, "N/A");

  TargetNorth(1);
  S().target.Kind = kManOverboard;
  S().target.Name = "MOB";
  // TargetNorth already gave both points the same longitude, so matching the latitude is enough to
  // make the leg zero length.
  S().target.LegStartLatitude = S().target.Position.wgs84.lat;  // the leg starts at the mark
  ShowActiveWaypointConsole();
  EXPECT_EQ(Text("Panel", 1), "MAN OVERBOARD");
  EXPECT_EQ(Count("FlashManOverboard"), 1u);
  EXPECT_EQ(Text("LabWP", 10), ">><<");
  // File DR logs the ground track with the DR suffix instead: course over ground 000, not the
  // Course of 045 still in the record.
  S().vessel.Mode = kFileDR;
  FillLogEntryFromVessel(entry);
  EXPECT_EQ(entry.Waypoint, "MOB");
  EXPECT_EQ(entry.Course, "000\xB0T  DR");
  EXPECT_EQ(entry.Range, "1.000  NM RL");
  EXPECT_EQ(entry.Bearing, "000\xB0T  RL");
}

}  // namespace
