// The vessel update: the mode steps driven by a scripted GPS, dead reckoning
// across midnight, the age line, the follow-up chain with a failing step, the
// questions and reports shown after the tick, and the first-position chart.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>

#include "platform/errors.h"
#include "platform/folders.h"
#include "velkar/foundation/error_report.h"
#include "velkar/vessel/vessel_update.h"
#include "vessel_env.h"

namespace {

using namespace Vessel;
using Platform::Mb::Result;

class VesselUpdateTest : public VesselTest::VesselEnv {
 protected:
  void SetUp() override {
    VesselEnv::SetUp();
    ErrorReport::Install();
    At(12, 0, 0);
    auto& h = VesselUpdate::H();
    h.GetGPSFix = [this](GpsFix::GpsFixRecord& fix) {
      int16_t status = statuses.empty() ? int16_t{1} : statuses.front();
      if (!statuses.empty()) statuses.pop_front();
      fix = gps;
      fix.Status = status;
    };
    h.GetHeadingData = [](Heading::HeadingRecord& heading) { heading.TrueHeading = 77; };
    h.StopGPSMode = [this] {
      calls.push_back("StopGPSMode");
      int16_t redraw = 0;
      SetVesselMode(kOffLine, redraw);
    };
    auto step = [this](const char* name) {
      return [this, name] {
        calls.push_back(name);
        if (throwing == name) throw Platform::VbError(11, "Division by zero");
      };
    };
    h.ShowVesselConsole = step("ShowVesselConsole");
    h.AddLogEntry = [this](int16_t kind) { calls.push_back("AddLogEntry " + std::to_string(kind)); };
    h.ShowARPAConsole = step("ShowARPAConsole");
    h.ShowTrackingConsole = step("ShowTrackingConsole");
    h.CheckTrackTimeDistance = step("CheckTrackTimeDistance");
    h.ShowActiveWaypointConsole = step("ShowActiveWaypointConsole");
    h.RedrawChartView = step("RedrawChartView");
    h.CheckBoundaries = [this](const PositionRecord&, const PredictorRecord&) { calls.push_back("CheckBoundaries"); };
    h.CheckAnchorAlarm = [this](const PositionRecord&) { calls.push_back("CheckAnchorAlarm"); };
    h.CheckArrivalAlarm = [this](ActiveWaypointRecord& t) {
      calls.push_back("CheckArrivalAlarm");
      if (arrivalClears) t.Kind = kNoTarget;
    };
    h.CheckXTEAlarm = [this](ActiveWaypointRecord&) { calls.push_back("CheckXTEAlarm"); };
    h.ShowCursorPosition = step("ShowCursorPosition");
    h.RefreshVesselVariation = step("RefreshVesselVariation");
    h.CheckAutoLog = step("CheckAutoLog");
    h.UpdateVesselTide = step("UpdateVesselTide");
    h.RefreshSatInfo = step("RefreshSatInfo");
    h.ZoomToChart = [this](const PositionRecord&) { calls.push_back("ZoomToChart"); };
    h.NewChart = [this](const std::string& n) { calls.push_back("NewChart " + n); };
    h.ShowHiResAtPosition = [this](const PositionRecord&) { calls.push_back("ShowHiResAtPosition"); };
    h.ScheduleAfterTick = nullptr;
    gps.Position = {-3600.0, 180000.0};
    gps.COG = 90;
    gps.SOG = 6.5F;
    gps.UtcTime = 0.5;
    gps.UtcDate = 46000;
    gps.FixTime = 43190;  // received ten seconds ago
    S().vessel.TrackMode = kTrue;
    S().vessel.Heading = -1;
  }
  void TearDown() override {
    VesselUpdate::Reset();
    ChartLibraryServices::Reset();
    Platform::SetErrorReporter(nullptr);
    VesselEnv::TearDown();
  }
  void At(int h, int m, double s) {
    Clock().Set(QDateTime(QDate(2026, 6, 1), QTime(h, m, 0), QTimeZone::utc()).addMSecs(qint64(s * 1000)));
  }
  void StartConnecting() {
    int16_t redraw = -1;
    SetVesselMode(kGpsConnecting, redraw);
  }
  // The calls made after `from`, without the label writes.
  std::vector<std::string> ChainCalls() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.find('=') == std::string::npos) out.push_back(c);
    return out;
  }
  std::string LastGenLabel(int index) const {
    const std::string prefix = "GenLabel(" + std::to_string(index) + ")=";
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->rfind(prefix, 0) == 0) return it->substr(prefix.size());
    return "<none>";
  }
  size_t CountPrefix(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  std::deque<int16_t> statuses;
  GpsFix::GpsFixRecord gps;
  std::string throwing;
  bool arrivalClears = false;
};

const std::vector<std::string> kChain = {
    "ShowVesselConsole", "ShowARPAConsole",   "ShowTrackingConsole", "CheckTrackTimeDistance",
    "ShowActiveWaypointConsole", "RedrawChartView", "CheckBoundaries", "CheckAnchorAlarm",
    "ShowCursorPosition", "RefreshVesselVariation", "CheckAutoLog", "UpdateVesselTide", "RefreshSatInfo"};

// A live fix read in the tick it arrived has no age: its stamp and the
// update's reading come from one clock, at instants where the single-precision
// seconds of the day lie below (.001, .002) and above (.003) the milliseconds.
TEST_F(VesselUpdateTest, LiveFixAgeIsNeverADay) {
  VesselUpdate::H().GetGPSFix = [](GpsFix::GpsFixRecord& fix) { GpsFix::GetGPSFix(fix); };
  const std::string rmc = "$GPRMC,100000.00,A,5450.0000,N,00440.0000,E,6.0,90.0,031226,2.7,E,A";
  At(10, 0, 0);
  GpsFix::ParseRMC(rmc, true);
  StartConnecting();
  VesselUpdate::UpdateVesselPos();
  ASSERT_EQ(GetVesselMode(), kGps);
  for (const double second : {0.001, 0.002, 0.003, 1.001, 59.999}) {
    SCOPED_TRACE(second);
    At(10, 0, second);
    GpsFix::ParseRMC(rmc, true);
    calls.clear();
    VesselUpdate::UpdateVesselPos();
    EXPECT_EQ(LastGenLabel(50), "/-1");
    Clock().AdvanceMs(1500);
    calls.clear();
    VesselUpdate::UpdateVesselPos();
    EXPECT_EQ(LastGenLabel(50), "Position Age : 1.5 secs/-1");
  }
}

TEST_F(VesselUpdateTest, GpsModesConnectLoseAndRegainTheFix) {
  StartConnecting();
  // 3 -> 2 on the first fix: "RAW GPS", the chart picker after the tick, no log entry.
  statuses = {1};
  calls.clear();
  EXPECT_EQ(VesselUpdate::UpdateVesselPos(), 1);
  EXPECT_EQ(GetVesselMode(), kGps);
  EXPECT_EQ(LastGenLabel(49), "RAW GPS/2");
  EXPECT_EQ(CountPrefix("AddLogEntry"), 0u);
  EXPECT_EQ(S().vessel.Position.wgs84.lat, 180000.0);
  EXPECT_EQ(S().vessel.CourseOverGround, 90);
  EXPECT_FLOAT_EQ(static_cast<float>(S().vessel.SpeedOverGround), 6.5F);
  EXPECT_EQ(S().vessel.FixTime, 0.5);
  EXPECT_EQ(S().vessel.FixDate, 46000);
  EXPECT_EQ(S().vessel.Heading, -1);  // not taken on the first fix
  EXPECT_EQ(Count("StartTrackSegment"), 1u);
  EXPECT_EQ(Count("ZoomToChart"), 0u);
  VesselUpdate::RunAfterTick();
  EXPECT_EQ(Count("ZoomToChart"), 1u);

  // In GPS mode the heading comes from the heading record and the age line counts.
  calls.clear();
  EXPECT_EQ(VesselUpdate::UpdateVesselPos(), 1);
  EXPECT_EQ(S().vessel.Heading, 77);
  EXPECT_EQ(LastGenLabel(50), "Position Age : 10.0 secs/-1");

  // 2 -> 4: the loss is logged at once (kind 3), the call ends there.
  statuses = {-1};
  calls.clear();
  EXPECT_EQ(VesselUpdate::UpdateVesselPos(), 0);
  EXPECT_EQ(GetVesselMode(), kGpsNoFix);
  EXPECT_EQ(ChainCalls(), (std::vector<std::string>{"AddLogEntry 3"}));
  EXPECT_EQ(LastGenLabel(49), "No GPS Signal/4");
  EXPECT_FLOAT_EQ(S().vessel.DRBaseTime, 43190.0F);
  EXPECT_EQ(S().vessel.DRBaseLatitude, 180000.0);

  // Mode 4 without a fix: DR from the base, the alarm raised, result the status.
  statuses = {-1};
  calls.clear();
  EXPECT_EQ(VesselUpdate::UpdateVesselPos(), -1);
  EXPECT_EQ(S().PendingGPSEvent, 1);
  EXPECT_EQ(LastGenLabel(50), "DR Mode Age : 10.0 secs/-1");

  // 4 -> 2: regained, logged (kind 5) in the chain's second step.
  statuses = {1};
  calls.clear();
  S().GPSLossAcknowledged = kTrue;
  EXPECT_EQ(VesselUpdate::UpdateVesselPos(), 1);
  EXPECT_EQ(GetVesselMode(), kGps);
  EXPECT_EQ(S().PendingGPSEvent, 2);
  const auto chain = ChainCalls();
  ASSERT_GE(chain.size(), 2u);
  EXPECT_EQ(chain[0], "ShowVesselConsole");
  EXPECT_EQ(chain[1], "AddLogEntry 5");

  // 2 -> 4 on a poor fix: kind 4 and "Poor GPS signal".
  statuses = {0};
  calls.clear();
  EXPECT_EQ(VesselUpdate::UpdateVesselPos(), 0);
  EXPECT_EQ(ChainCalls(), (std::vector<std::string>{"AddLogEntry 4"}));
  EXPECT_EQ(LastGenLabel(49), "Poor GPS signal/4");
}

TEST_F(VesselUpdateTest, KeepTryingIsAskedAfterTheTwentiethUpdateOfEachAttempt) {
  StartConnecting();
  for (int i = 1; i <= 19; ++i) {
    statuses = {-1};
    EXPECT_EQ(VesselUpdate::UpdateVesselPos(), 0);
  }
  VesselUpdate::RunAfterTick();
  EXPECT_TRUE(Prompter().Records().empty());
  // The 20th: asked after the tick, not inside it.
  statuses = {-1};
  VesselUpdate::UpdateVesselPos();
  EXPECT_TRUE(Prompter().Records().empty());
  // Updates go on while the question waits; they do not ask again.
  for (int i = 0; i < 25; ++i) {
    statuses = {-1};
    VesselUpdate::UpdateVesselPos();
  }
  Prompter().QueueMsgBox(Result::Yes);
  VesselUpdate::RunAfterTick();
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "No GPS signal is being received,\r\nDo you wish to keep trying.");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::YesNo | Platform::Mb::Information);
  EXPECT_EQ(Prompter().Last().title, "Quorvel");
  EXPECT_EQ(GetVesselMode(), kGpsConnecting);

  // A new attempt counts from 0 again, whatever the last one had counted.
  for (int i = 0; i < 7; ++i) {
    statuses = {0};
    VesselUpdate::UpdateVesselPos();
  }
  int16_t redraw = -1;
  SetVesselMode(kOffLine, redraw);
  StartConnecting();
  for (int i = 1; i <= 19; ++i) {
    statuses = {0};
    VesselUpdate::UpdateVesselPos();
  }
  VesselUpdate::RunAfterTick();
  EXPECT_EQ(Prompter().Records().size(), 1u);
  statuses = {0};
  VesselUpdate::UpdateVesselPos();
  // 3 -> 0: No on the 20th stops GPS mode.
  Prompter().QueueMsgBox(Result::No);
  VesselUpdate::RunAfterTick();
  ASSERT_EQ(Prompter().Records().size(), 2u);
  EXPECT_EQ(Prompter().Last().text, "No valid GPS position is being received,\r\nDo you wish to keep trying.");
  EXPECT_EQ(Count("StopGPSMode"), 1u);
  EXPECT_EQ(GetVesselMode(), kOffLine);
}

TEST_F(VesselUpdateTest, AFixWhileTheQuestionWaitsKeepsGpsModeOnNo) {
  StartConnecting();
  for (int i = 0; i < 20; ++i) {
    statuses = {-1};
    VesselUpdate::UpdateVesselPos();
  }
  statuses = {1};
  VesselUpdate::UpdateVesselPos();
  ASSERT_EQ(GetVesselMode(), kGps);
  Prompter().QueueMsgBox(Result::No);
  VesselUpdate::RunAfterTick();
  EXPECT_EQ(Count("StopGPSMode"), 0u);
  EXPECT_EQ(GetVesselMode(), kGps);
}

TEST_F(VesselUpdateTest, PositionFileSwitchesOffLineToFileDr) {
  const auto folder = Platform::Folders::ProgramData() / "FileData";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Position.dat", std::ios::binary)
      << "VESSEL ID: Sea Spray\r\nLATITUDE: 50.5\r\nLONGITUDE: -1.25\r\nDATE/TIME: 2026-06-01 11:59:00\r\n";
  calls.clear();
  EXPECT_EQ(VesselUpdate::UpdateVesselPos(), 0);
  EXPECT_EQ(GetVesselMode(), kFileDR);
  EXPECT_EQ(S().vessel.Name, "Sea Spray");
  EXPECT_EQ(S().vessel.DRBaseLatitude, 50.5 * 3600);
  EXPECT_EQ(Count("AddLogEntry 8"), 1u);
  EXPECT_EQ(LastGenLabel(50), "DR Mode Age : 1.0 mins/-1");
  EXPECT_EQ(Count("StartTrackSegment"), 1u);  // a new vessel: its first position
  EXPECT_FALSE(Registry::ReadSetting(Registry::Setting::LastFileDataStamp).empty());
  // The same file again: nothing read, nothing logged.
  calls.clear();
  VesselUpdate::UpdateVesselPos();
  EXPECT_EQ(CountPrefix("AddLogEntry"), 0u);
}

TEST_F(VesselUpdateTest, DeadReckoningAcrossMidnight) {
  struct Case {
    int16_t mode;
    bool baseMoves;
  };
  for (const Case c : {Case{kDeadReckoning, true}, Case{kGpsNoFix, false}, Case{kFileDR, false}}) {
    SCOPED_TRACE(c.mode);
    OwnVesselRecord& v = S().vessel;
    v.Mode = c.mode;
    v.DRBaseLongitude = 0;
    v.DRBaseLatitude = 180000;
    v.DRBaseTime = 86300;  // 23:58:20
    v.CourseOverGround = 0;
    v.SpeedOverGround = 36;  // 200 s at 36 knots: 2 NM north, 120 seconds of arc
    At(0, 1, 40);            // 100 s after midnight
    VesselUpdate::ReckonFromBase(Platform::GetClock().Timer());
    EXPECT_NEAR(v.Position.wgs84.lat, 180120.0, 1e-6);
    EXPECT_NEAR(v.Position.wgs84.lon, 0.0, 1e-6);
    EXPECT_EQ(v.DRBaseTime, c.baseMoves ? 100.0F : 86300.0F);
    EXPECT_NEAR(v.DRBaseLatitude, c.baseMoves ? 180120.0 : 180000.0, 1e-6);
  }
}

TEST_F(VesselUpdateTest, AgeLine) {
  EXPECT_EQ(VesselUpdate::AgeText("DR Mode Age : ", 150), "DR Mode Age : 2.5 mins");
  EXPECT_EQ(VesselUpdate::AgeText("", 59.96), "60.0 secs");
  EXPECT_EQ(VesselUpdate::AgeText("", 0), "");
  EXPECT_EQ(VesselUpdate::AgeText("", 7200), "2.0 hours");
  // An age gone negative across midnight counts from the previous day.
  EXPECT_EQ(VesselUpdate::AgeText("", -30), "24.0 hours");
  EXPECT_EQ(VesselUpdate::AgeText("", 90000), "1.0 days");
  // In mode 4 the age counts from the DR base: 150 s ago.
  S().vessel.Mode = kGpsNoFix;
  S().vessel.DRBaseTime = 43050;
  statuses = {-1};
  VesselUpdate::UpdateVesselPos();
  EXPECT_EQ(LastGenLabel(50), "DR Mode Age : 2.5 mins/-1");
}

TEST_F(VesselUpdateTest, ChainRunsInOrderAndGoesOnPastAFailingStep) {
  S().vessel.Mode = kDeadReckoning;
  ActiveWaypointRecord target;
  target.Kind = kWaypoint;
  target.Name = "WP1";
  S().target = target;
  calls.clear();
  VesselUpdate::UpdateVesselPos();
  std::vector<std::string> expected = kChain;
  expected.insert(expected.begin() + 8, {"CheckArrivalAlarm", "CheckXTEAlarm"});
  EXPECT_EQ(ChainCalls(), expected);

  // An arrival that releases the target: no cross-track check.
  arrivalClears = true;
  calls.clear();
  VesselUpdate::UpdateVesselPos();
  EXPECT_EQ(Count("CheckArrivalAlarm"), 1u);
  EXPECT_EQ(Count("CheckXTEAlarm"), 0u);

  // A throwing step: the rest of the chain runs; the error is shown after the
  // tick, once, and only logged while the step keeps failing.
  throwing = "RedrawChartView";
  calls.clear();
  VesselUpdate::UpdateVesselPos();
  EXPECT_EQ(ChainCalls(), kChain);
  EXPECT_TRUE(Prompter().Records().empty());
  Prompter().QueueMsgBox(Result::OK);
  VesselUpdate::RunAfterTick();
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "Error in 'UpdateVesselPos'\r\nDivision by zero");
  for (int i = 0; i < 3; ++i) VesselUpdate::UpdateVesselPos();
  VesselUpdate::RunAfterTick();
  EXPECT_EQ(Prompter().Records().size(), 1u);
  // Once it worked again, a new failure is shown again.
  throwing.clear();
  VesselUpdate::UpdateVesselPos();
  throwing = "RedrawChartView";
  VesselUpdate::UpdateVesselPos();
  Prompter().QueueMsgBox(Result::OK);
  VesselUpdate::RunAfterTick();
  EXPECT_EQ(Prompter().Records().size(), 2u);
}

TEST_F(VesselUpdateTest, OffLineStillRunsTheChainAndPlacingEndsEarly) {
  calls.clear();
  EXPECT_EQ(VesselUpdate::UpdateVesselPos(), 0);
  std::vector<std::string> expected = kChain;
  // Off line the position is empty: no track, boundary or anchor check.
  for (const char* skipped : {"CheckTrackTimeDistance", "CheckBoundaries", "CheckAnchorAlarm"})
    expected.erase(std::find(expected.begin(), expected.end(), skipped));
  EXPECT_EQ(ChainCalls(), expected);

  ChartViewServices::H().GetMouseMode = [] { return int16_t{8}; };
  for (int16_t mode : {kDeadReckoning, kGpsNoFix}) {
    S().vessel.Mode = mode;
    calls.clear();
    statuses = {-1};
    EXPECT_EQ(VesselUpdate::UpdateVesselPos(), 0);
    EXPECT_TRUE(ChainCalls().empty());
    EXPECT_EQ(LastGenLabel(50), "/-1");
  }
  ChartViewServices::H().GetMouseMode = nullptr;
}

TEST_F(VesselUpdateTest, FirstPositionChartChoice) {
  std::map<std::string, std::string> installed;
  std::vector<std::string> covering;
  MainModules::H().ChartSelectFromLL = [&](const GeoPosition&) { return covering; };
  ChartLibraryServices::H().FindChartInSet = [&](const std::string& n, ChartListRecord& r, int16_t filter) {
    EXPECT_EQ(filter, 1);
    auto it = installed.find(n);
    if (it == installed.end()) return int16_t{0};
    r.chartNumber = n;
    r.scaleText = it->second;
    return int16_t{-1};
  };
  struct Case {
    std::vector<std::string> covering;
    std::map<std::string, std::string> installed;
    std::string opened;  // "" : the picker
  };
  const Case cases[] = {
      {{"A", "B", "C"}, {{"A", "1:50000"}, {"B", "1:25000"}}, "B"},
      {{"A", "B"}, {{"A", "1:25000"}, {"B", "1:25000"}}, "B"},
      {{"A", "B"}, {{"A", "1:25000.4"}, {"B", "1:25000.6"}}, "A"},
      {{"A", "B"}, {{"A", "SoP"}, {"B", "1:80000"}}, "B"},
      {{"A"}, {}, ""},
  };
  Registry::WriteSetting(Registry::Setting::AutoStartupChart, "True");
  for (const auto& c : cases) {
    covering = c.covering;
    installed = c.installed;
    calls.clear();
    VesselUpdate::ChooseFirstChart();
    VesselUpdate::RunAfterTick();
    if (c.opened.empty()) {
      EXPECT_EQ(ChainCalls(), (std::vector<std::string>{"ZoomToChart"}));
    } else {
      EXPECT_EQ(ChainCalls(), (std::vector<std::string>{"NewChart " + c.opened, "ShowHiResAtPosition"}));
    }
  }
  // The default "False" always offers the picker.
  Registry::WriteSetting(Registry::Setting::AutoStartupChart, "False");
  covering = {"A"};
  installed = {{"A", "1:50000"}};
  calls.clear();
  VesselUpdate::ChooseFirstChart();
  VesselUpdate::RunAfterTick();
  EXPECT_EQ(ChainCalls(), (std::vector<std::string>{"ZoomToChart"}));
}

}  // namespace

namespace {

TEST_F(VesselUpdateTest, AMessageInsideTheUpdateWaitsUntilAfterTheTick) {
  int answer = 0;
  VesselUpdate::H().RefreshVesselVariation = [&] {
    answer = Platform::GetPrompter().MsgBox("Error reading coefficients file.", Platform::Mb::OKOnly,
                                            "Magnetic Variation");
  };
  VesselUpdate::UpdateVesselPos();
  EXPECT_EQ(answer, Result::OK);
  EXPECT_TRUE(Prompter().Records().empty());
  Prompter().QueueMsgBox(Result::OK);
  VesselUpdate::RunAfterTick();
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().title, "Magnetic Variation");
  // A question is asked where it stands: its answer matters to the caller.
  VesselUpdate::H().RefreshVesselVariation = [&] {
    answer = Platform::GetPrompter().MsgBox("Sure?", Platform::Mb::YesNo, "Quorvel");
  };
  Prompter().QueueMsgBox(Result::No);
  VesselUpdate::UpdateVesselPos();
  EXPECT_EQ(answer, Result::No);
  EXPECT_EQ(Prompter().Records().size(), 2u);
  // The program's prompter is back after the call.
  EXPECT_EQ(&Platform::GetPrompter(), &Prompter());
}

}  // namespace
