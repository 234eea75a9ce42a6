// Tidal set and drift at the vessel, vector sums and the course to steer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <cmath>
#include <stdexcept>

#include "platform/errors.h"
#include "testenv/test_env.h"
#include "velkar/navcalc/frm_tide_options.h"
#include "velkar/navcalc/nav_env.h"
#include "velkar/navcalc/tides.h"

namespace {

// Stands in for the tide model. A test steers it through throws and reads back the time that the
// module passed in.
class FakeStreams : public Tides::TideStreamSource {
 public:
  void SetTideStreamTime(double when) override { time = when; }
  // Positions are in seconds of arc, so 3600 is one degree. Latitude plays no part, and a fault is
  // raised before the region is looked at.
  bool GetTideStream(const GeoPosition& p, float& rate, float& set) override {
    ++calls;
    if (throws) throw std::runtime_error("model fault");
    // One region: longitudes 0 to 1 degree.
    if (p.lon < 0 || p.lon > 3600) {
      rate = 0;
      set = 0;
      return false;
    }
    rate = 2.5f;
    set = 135.0f;
    return true;
  }
  double time = 0;
  int calls = 0;
  bool throws = false;
};

// The source, the hooks and the current set and drift live outside the fixture, so they are put
// back on both sides of a test. TearDown must drop the hooks: the reset hook in OptionsDialog
// holds a reference to a local counter.
class NavCalcTides : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    Tides::Reset();
    Tides::SetTideStreamSource(m_streams);
  }
  void TearDown() override {
    Tides::SetTideStreamSource(nullptr);
    NavCalc::SetVesselBearingConverter(nullptr);
    NavCalc::SetVesselTideReset(nullptr);
    Tides::Reset();
    TestEnv::TearDown();
  }
  // Shared with the module, so a test can still change the stream's behaviour after handing it
  // over.
  std::shared_ptr<FakeStreams> m_streams = std::make_shared<FakeStreams>();
};

// Course and speed go in and come out through the same arguments, the course in whole degrees.
// Across to the right: 4 north and 3 east give speed 5 and atan(3/4) = 36.87, so 37. Starting from
// 350 the sum is 386.87, which wraps to 27.
TEST_F(NavCalcTides, AddTideVectorCases) {
  struct Case {
    const char* name;
    float course, speed, set, drift;
    float outCourse, outSpeed;
  } cases[] = {
      {"with the stream", 90, 5, 90, 1, 90, 6},
      {"against, slower stream", 0, 5, 180, 2, 0, 3},
      {"against, faster stream", 0, 5, 180, 7, 180, 2},
      {"across to the right", 0, 4, 90, 3, 37, 5},
      {"across to the left", 0, 4, 270, 3, 323, 5},
      {"no drift rounds the course", 45.4f, 5, 10, 0, 45, 5},
      {"speed 0 takes the stream", 123, 0, 200, 1.5f, 200, 1.5f},
      {"across north through 360", 350, 4, 80, 3, 27, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float course = c.course, speed = c.speed;
    Tides::AddTideVector(course, speed, c.set, c.drift);
    EXPECT_NEAR(course, c.outCourse, 1e-4);
    EXPECT_NEAR(speed, c.outSpeed, 1e-4);
  }
}

// The vessel heads off the track by asin(drift * sin(set - track) / speed). With set 90, drift 3,
// track 0 and speed 6 that is asin(0.5) = 30 to the left, so 330. There is no answer when nothing
// is left along the track, as with 6 against 7.
TEST_F(NavCalcTides, CalcCourseToSteerCases) {
  struct Case {
    const char* name;
    float set, drift;
    double track, speed;
    bool ok;
    double course;
  } cases[] = {
      {"no drift", 77, 0, 123.4, 6, true, 123},
      {"stream to the right", 90, 3, 0, 6, true, 330},
      {"stream to the left", 270, 3, 0, 6, true, 30},
      {"stream as fast as the vessel across", 90, 6, 0, 6, false, 0},
      {"straight against, slower", 180, 2, 0, 6, true, 0},
      {"straight against, faster", 180, 7, 0, 6, false, 0},
      {"straight behind", 10, 3, 10, 6, true, 10},
      {"stream ahead of the beam", 60, 5, 0, 6, true, 314},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tides::SetTideSetDrift(c.set, c.drift);
    double course = -1;
    EXPECT_EQ(Tides::CalcCourseToSteer(c.track, c.speed, course), c.ok);
    // In the refused cases the course column is only a filler.
    if (c.ok) {
      EXPECT_NEAR(course, c.course, 1e-9);
    }
  }
  // The set goes into the display reference first (here magnetic, 10 W).
  NavCalc::SetVesselBearingConverter([](double t) { return std::fmod(std::round(t - 10 + 360), 360.0); });
  // 100 becomes 90 in the display reference, which gives 330. Left unconverted it would give about
  // 330.501, rounded to 331.
  Tides::SetTideSetDrift(100, 3);
  double course = 0;
  ASSERT_TRUE(Tides::CalcCourseToSteer(0, 6, course));
  EXPECT_NEAR(course, 330, 1e-9);
  // Speed 0 raises an error here instead of returning false.
  EXPECT_THROW(Tides::CalcCourseToSteer(0, 0, course), Platform::VbError);
}

// Outside every stream region the set and drift are cleared and marked
// unknown, so dead reckoning stops applying the last region's stream.
TEST_F(NavCalcTides, UpdateTideAtVessel) {
  // Longitude 1800 is half a degree, inside the region; 7200 is two degrees, outside it.
  Tides::UpdateTideAtVessel({1800, 180000});
  EXPECT_TRUE(Tides::IsTideKnown());
  EXPECT_EQ(Tides::GetTideSet(), 135.0f);
  EXPECT_EQ(Tides::GetTideDrift(), 2.5f);
  EXPECT_DOUBLE_EQ(m_streams->time, Clock().Now());
  Tides::UpdateTideAtVessel({7200, 180000});
  EXPECT_FALSE(Tides::IsTideKnown());
  EXPECT_EQ(Tides::GetTideSet(), 0.0f);
  EXPECT_EQ(Tides::GetTideDrift(), 0.0f);
  // Makes the tide known again, so that the cleared values below can only come from the fault.
  Tides::UpdateTideAtVessel({1800, 180000});
  m_streams->throws = true;
  Tides::UpdateTideAtVessel({1800, 180000});
  EXPECT_FALSE(Tides::IsTideKnown());
  EXPECT_EQ(Tides::GetTideDrift(), 0.0f);
  // A user entry is known again.
  Tides::SetTideSetDrift(45, 1);
  EXPECT_TRUE(Tides::IsTideKnown());
}

TEST_F(NavCalcTides, OptionsDialog) {
  int resets = 0;
  NavCalc::SetVesselTideReset([&] { ++resets; });
  // Tick and OK.
  Prompter().QueueForm([](QDialog* d) {
    auto* f = static_cast<FrmTideOptions*>(d);
    EXPECT_FALSE(f->ChkUseVarnholt->isChecked());
    EXPECT_EQ(f->ChkUseVarnholt->text(), "Use Varnholt data to update tide information");
    f->ChkUseVarnholt->setChecked(true);
    f->ComOK->click();
    return d->result();
  });
  // The form queued above is driven during this call, so it has to be queued first.
  Tides::ShowFrmTideOptions();
  EXPECT_TRUE(Tides::GetUseTideData());
  EXPECT_EQ(resets, 0);
  // Untick and Cancel: nothing changes.
  Prompter().QueueForm([](QDialog* d) {
    auto* f = static_cast<FrmTideOptions*>(d);
    // The box opens with the stored option, here the tick from the first dialog.
    EXPECT_TRUE(f->ChkUseVarnholt->isChecked());
    f->ChkUseVarnholt->setChecked(false);
    f->ComCancel->click();
    return d->result();
  });
  Tides::ShowFrmTideOptions();
  EXPECT_TRUE(Tides::GetUseTideData());
  // The close box and Escape (reject on a shown dialog) count as Cancel too.
  Prompter().QueueForm([](QDialog* d) {
    static_cast<FrmTideOptions*>(d)->ChkUseVarnholt->setChecked(false);
    d->reject();
    return d->result();
  });
  Tides::ShowFrmTideOptions();
  EXPECT_TRUE(Tides::GetUseTideData());
  // Untick and OK: off, and the vessel's tide is reset.
  Prompter().QueueForm([](QDialog* d) {
    static_cast<FrmTideOptions*>(d)->ChkUseVarnholt->setChecked(false);
    static_cast<FrmTideOptions*>(d)->ComOK->click();
    return d->result();
  });
  Tides::ShowFrmTideOptions();
  EXPECT_FALSE(Tides::GetUseTideData());
  // Exactly one: the two cancelled dialogs did not reset the tide either.
  EXPECT_EQ(resets, 1);
  // Without a vessel hook the reset clears set and drift.
  NavCalc::SetVesselTideReset(nullptr);
  // Values other than zero, so that the zeros below show the reset at work.
  Tides::SetTideSetDrift(45, 1);
  NavCalc::ResetVesselTide();
  EXPECT_EQ(Tides::GetTideSet(), 0.0f);
  EXPECT_EQ(Tides::GetTideDrift(), 0.0f);
}

}  // namespace
