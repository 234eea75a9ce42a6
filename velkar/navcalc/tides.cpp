/*
 * Keeps one shared set and drift, filled by hand or from the installed stream source at the
 * vessel's position, and does the vector work with it. CalcCourseToSteer reads that shared stream,
 * so it must be set beforehand; AddTideVector works only on its arguments.
 */
#include "velkar/navcalc/tides.h"

#include <cmath>

#include <QCheckBox>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "velkar/navcalc/frm_tide_options.h"
#include "velkar/navcalc/nav_env.h"

namespace Tides {

using NavCalc::kDegToRad;
using NavCalc::kRadToDeg;
using NavCalc::WholeDegrees360;

namespace {
State g_state;
std::shared_ptr<TideStreamSource> g_source;
}  // namespace

State& S() { return g_state; }
// The stream source is held outside State and survives this.
void Reset() { g_state = State(); }

void SetTideStreamSource(std::shared_ptr<TideStreamSource> source) { g_source = std::move(source); }
TideStreamSource* GetTideStreamSource() { return g_source.get(); }

bool GetUseTideData() { return S().UseTideData; }
void SetUseTideData(bool use) { S().UseTideData = use; }
void SetTideSetDrift(float set, float drift) {
  S().TideSet = set;
  S().TideDrift = drift;
  // A stream given here counts as known even when it is 0, unlike the zeros stored when no stream
  // is found.
  S().TideKnown = true;
}
float GetTideSet() { return S().TideSet; }
float GetTideDrift() { return S().TideDrift; }
bool IsTideKnown() { return S().TideKnown; }

void UpdateTideAtVessel(const GeoPosition& position) {
  float rate = 0.0f, set = 0.0f;
  bool found = false;
  if (TideStreamSource* source = GetTideStreamSource()) {
    try {
      // The time goes in before the query. Results land in locals, so a throw midway leaves no
      // half-written stream in the state.
      source->SetTideStreamTime(Platform::GetClock().Now());
      found = source->GetTideStream(position, rate, set);
    } catch (const std::exception&) {
      found = false;
    }
  }
  if (found) {
    S().TideSet = set;
    S().TideDrift = rate;
    S().TideKnown = true;
  } else {
    // No stream here: the last region's stream must not go on acting on the
    // vessel's dead reckoning.
    S().TideSet = 0.0f;
    S().TideDrift = 0.0f;
    S().TideKnown = false;
  }
}

void AddTideVector(float& course, float& speed, float set, float drift) {
  if (speed == 0.0f) {
    course = set;
    speed = drift;
    return;
  }
  if (set == course) {
    speed = speed + drift;
    return;
  }
  if (std::fabs(set - course) == 180.0f) {
    if (speed > drift) {
      speed = speed - drift;
    } else {
      course = set;
      // Equal rates end here with speed 0 and the course turned to the set.
      speed = drift - speed;
    }
    return;
  }
  const float kc = static_cast<float>(course * kDegToRad);
  const float ks = static_cast<float>(set * kDegToRad);
  const float n = speed * std::cos(kc) + drift * std::cos(ks);
  const float e = speed * std::sin(kc) + drift * std::sin(ks);
  const float r = std::sqrt(n * n + e * e);
  float angle = 0.0f;
  if (r > 0.0f) {
    // Cosine of the angle between course and resultant. Rounding can push it past 1, where the
    // root below would give NaN, hence the limits. Course 0 at 3 with set 90 at 4 gives r = 5, k =
    // 0.6, angle 53.13 and course 53.
    const float k = (n * std::cos(kc) + e * std::sin(kc)) / r;
    if (k >= 1.0f)
      angle = 0.0f;
    else if (k <= -1.0f)
      angle = 180.0f;
    else
      angle = static_cast<float>(
          (std::atan(-k / std::sqrt(1.0f - k * k)) + 2.0 * std::atan(1.0)) * kRadToDeg);
  }
  const bool setToLeft = WholeDegrees360(static_cast<double>(set) - course + 360.0) >= 180.0f;
  const double turned = setToLeft ? static_cast<double>(course) - angle
                                  : static_cast<double>(course) + angle;
  course = static_cast<float>(WholeDegrees360(turned + 360.0));
  speed = r;
}

bool CalcCourseToSteer(double track, double speed, double& course) {
  if (speed == 0.0) Platform::Raise(11);  // Division by zero
  const double a = NavCalc::ConvertVesselBearing(S().TideSet);
  const float drift = S().TideDrift;
  const float x = static_cast<float>(drift / speed * std::sin((a - track) * kDegToRad));
  // The stream's cross-track part equals or exceeds the vessel's speed, so no heading holds the
  // track; `course` stays untouched.
  if (x >= 1.0f || x <= -1.0f) return false;
  const float corr = static_cast<float>(
      std::fabs(std::atan(x / std::sqrt(1.0f - x * x)) * kRadToDeg));
  const float g = static_cast<float>(std::fabs(a - track));
  bool feasible;
  // Dead against the track the cross part is about 0 and x shows nothing, so the speeds decide.
  if (g == 180.0f)
    feasible = speed > drift;
  else if (g > 180.0f)
    feasible = (360.0f - g) + corr < 180.0f;
  else
    feasible = g + corr < 180.0f;
  if (!feasible) return false;
  const bool streamToLeft = WholeDegrees360(a - track + 360.0) >= 180.0f;
  // Steers into the stream: track 0, speed 5, converted set 90, drift 3 give corr 36.87 and course
  // 323.
  const double steered = streamToLeft ? track + corr : track - corr;
  course = WholeDegrees360(steered + 360.0);
  return true;
}

void ShowFrmTideOptions() {
  FrmTideOptions form;
  form.ChkUseVarnholt->setChecked(S().UseTideData);
  Platform::GetPrompter().ShowModal(&form, "FrmTideOptions");
  if (form.Tag() != "Cancel") {
    S().UseTideData = form.ChkUseVarnholt->isChecked();
    // Switching off also clears the stream already acting on the vessel.
    if (!S().UseTideData) NavCalc::ResetVesselTide();
  }
}

}  // namespace Tides
