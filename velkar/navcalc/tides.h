// Tidal set and drift acting on the own vessel, the option to take them from
// the tidal-stream model, and the vector sums on them.
#pragma once

#include <memory>

#include "velkar/navcalc/nav_types.h"

namespace Tides {

using NavCalc::GeoPosition;

// Where the tidal streams come from (the passage and tidal-stream module).
class TideStreamSource {
 public:
  virtual ~TideStreamSource() = default;
  // Sets the time (days since 1899-12-30, local) the next lookups are for.
  virtual void SetTideStreamTime(double when) = 0;
  // Rate (knots) and set (degrees true) at a WGS84 position; false when no
  // stream region holds the position or the prediction has no stream.
  virtual bool GetTideStream(const GeoPosition& position, float& rate, float& set) = 0;
};
// nullptr: no stream source (every lookup finds no stream).
void SetTideStreamSource(std::shared_ptr<TideStreamSource> source);
TideStreamSource* GetTideStreamSource();

struct State {
  float TideSet = 0.0f;     // direction the stream sets towards, degrees true
  float TideDrift = 0.0f;   // rate, knots
  bool UseTideData = false; // take set and drift from the stream model
  // False while the stream at the vessel is unknown (outside every stream
  // region): set and drift are then 0.
  bool TideKnown = true;
};
State& S();
void Reset();

bool GetUseTideData();
void SetUseTideData(bool use);
void SetTideSetDrift(float set, float drift);
float GetTideSet();
float GetTideDrift();
bool IsTideKnown();

// Set and drift from the stream at `position` now; outside every stream
// region they are cleared and marked unknown.
void UpdateTideAtVessel(const GeoPosition& position);

// Replaces course (degrees) and speed (knots) by their sum with the stream
// vector; the course of a true sum is a whole degree.
void AddTideVector(float& course, float& speed, float set, float drift);

// Course to steer to make good `track` (display bearing reference) at
// `speed` knots through the water against the stored set and drift. False
// when the track cannot be made good.
bool CalcCourseToSteer(double track, double speed, double& course);

// The tide options dialog.
void ShowFrmTideOptions();

}  // namespace Tides
