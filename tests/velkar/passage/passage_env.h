// The fixture of the passage tests: the demo chart open in the recording
// chart view, the recording fake library with one region over the world,
// legs between positions about the chart, and RhumbSolve as the peer.
#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <memory>
#include <vector>

#include "fake_stream_library.h"
#include "navlines_env.h"
#include "peer_tools.h"
#include "platform/clock.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/passage/passage_planning.h"
#include "velkar/passage/tide_stream.h"

namespace PassageTest {

namespace PP = PassagePlanning;
constexpr double kPi = 3.14159265358979323846;
constexpr double kSphere = 1852.0 * 60.0 * 180.0 / kPi;  // the chart engine's sphere, metres

// The demo chart open in the recording chart view, the fake library with one
// region covering the world, and the state put back afterwards.
class PassageLegs : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    SetPictureSize(900, 600);
    Open(ChartKit::DemoChart());
    Globals::S().ProgramDatFolder = MakeDir("program/dat");
    Globals::S().ChartDatFolder = MakeDir("streams");
    WriteFile("streams/REGION1.Hdr", "x");
    fake = PassageTest::InstallFakeLibrary();
    fake->domains[1] = {1800000000, -1800000000, 900000000, -900000000};
    TideStream::InitTideStream();
    ASSERT_EQ(TideStream::GetTideStreamRegionCount(), 1);
    PP::Panel().useTides = true;
  }
  void TearDown() override {
    PP::Reset();
    TideStream::SetLibrary(nullptr);
    TideStream::Reset();
    NavLinesEnv::TearDown();
  }
  // A uniform stream: rate in mm/s, set in tenths of a degree.
  void Uniform(int32_t speed, int32_t direction) {
    fake->field = [=](const StreamRequest&) { return StreamAnswer{0, speed, direction}; };
  }
  static double Hours(const StreamRequest& r) {
    const QDateTime t(QDate(r.year, r.month, r.day), QTime(r.hour, r.minute, r.second), QTimeZone::utc());
    return Platform::ToSerialDate(t) * 24.0;
  }
  // The position `x` nm east and `y` nm north of the demo chart's centre (WGS84).
  static PositionRecord At(double x, double y) {
    PositionRecord p;
    p.wgs84.lat = (54 + 50.0 / 60) * 3600 + y * 60;
    p.wgs84.lon = (4 + 40.0 / 60) * 3600 + x * 60 / std::cos((54 + 50.0 / 60) * kPi / 180);
    PositionServices::PlaceWGS84Position(p);
    return p;
  }
  // RhumbSolve's azimuth and length (NM) from one position to another.
  static std::vector<double> Rhumb(const PositionRecord& a, const PositionRecord& b) {
    char line[160];
    std::snprintf(line, sizeof line, "%.12f %.12f %.12f %.12f", a.wgs84.lat / 3600, a.wgs84.lon / 3600,
                  b.wgs84.lat / 3600, b.wgs84.lon / 3600);
    const auto rows = NavCalcTest::RunPeer("RhumbSolve", {"-i", "-e", QString::number(kSphere, 'f', 9), "0", "-p", "12"},
                                           {line});
    if (rows.empty() || rows[0].size() < 2) return {};
    return {rows[0][0] < 0 ? rows[0][0] + 360 : rows[0][0], rows[0][1] / 1852.0};
  }

  // One leg with its results.
  struct Leg {
    PositionRecord start, end;
    double distance = 0, course = 0;
    float speed = 6;
    double departure = 46100.25;  // a morning in March 2026
    double arrival = -1;
    float courseToSteer = -1;
    int16_t trial = 0, set = -1;
    float drift = -1;
  };
  Leg MakeLeg(const PositionRecord& start, const PositionRecord& end, float speed) {
    Leg leg;
    leg.start = start;
    leg.end = end;
    leg.speed = speed;
    RLGC::CourseDistance(false, start.wgs84, end.wgs84, leg.course, leg.distance);
    return leg;
  }
  void Calc(Leg& leg) {
    PP::CalcPassageLeg(leg.start, leg.end, leg.distance, leg.course, leg.speed, leg.departure, leg.arrival,
                       leg.courseToSteer, leg.trial, leg.set, leg.drift);
  }
  std::shared_ptr<PassageTest::FakeStreamLibrary> fake;
};

}  // namespace PassageTest
