/*
 * Solves the triangle of ground track, water track and tidal stream with plane vectors split into
 * north and east parts. Typed box texts are read as degrees and knots, combined, and put back as
 * formatted text, or the result goes to the Tides module. UpdateVesselTide is the entry for each
 * update: it refreshes the stream first, then shows it, and in the dead-reckoning modes ends by
 * renewing the dialog's ground track, which is worked out from the boxes and not from the stored
 * stream.
 */
#include "velkar/vessel/tide_track.h"

#include <algorithm>
#include <cmath>

#include "platform/vbnum.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/navcalc/tides.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_bearings.h"
#include "velkar/vessel/vessel_dialog.h"
#include "velkar/vessel/vessel_services.h"

namespace Vessel {

namespace {

VesselDialogBoxes g_boxes;

constexpr float kDegToRad = 0.017453292519944444F;
constexpr float kRadToDeg = 57.29577951307855F;

float Cos(float degrees) { return std::cos(degrees * kDegToRad); }
float Sin(float degrees) { return std::sin(degrees * kDegToRad); }

// A box's number after every "," became "."; no number reads as 0.
float BoxNumber(std::string& box) {
  std::replace(box.begin(), box.end(), ',', '.');
  return static_cast<float>(Vb::Val(box));
}

float BoxKnots(std::string& box) {
  float value = BoxNumber(box);
  return Units::ToNauticalUnits(1, value);
}

// A true set in the program's bearing unit.
float SetInBearingUnit(float set) {
  const float variation = GetVesselVariation();
  switch (Units::GetBearingUnits()) {
    // The result is not wrapped: a set of 5 with variation 10 gives -5. Sine and cosine take that
    // as it is, but a caller that prints the value has to bring it into 0 to 360.
    case 1: return set - variation;
    case 2: {
      const float m = set - variation;
      return m + Deviation::GetDeviation(m);
    }
    default: return set;
  }
}

std::string SpeedBox(float knots) { return Units::FormatInUnits(1, knots, "0.0"); }

}  // namespace

VesselDialogBoxes& DialogBoxes() { return g_boxes; }
void ResetDialogBoxes() { g_boxes = VesselDialogBoxes(); }

float DirectionOf(float north, float east) {
  const float r = std::sqrt(east * east + north * north);
  const float c = north / r;
  float angle = 0.0F;
  // Rounding can push c slightly past 1 or -1, where acos returns NaN, so both ends are set
  // directly. The callers here leave out the zero vector, which would divide 0 by 0.
  if (c >= 1.0F)
    angle = 0.0F;
  else if (c <= -1.0F)
    angle = 180.0F;
  else
    angle = std::acos(c) * kRadToDeg;
  // acos covers only 0 to 180, the eastern half, so a westerly vector is mirrored: north 0, east
  // -1 gives 90 and then 270.
  if (east < 0.0F) angle = 360.0F - angle;
  return angle;
}

void DeriveWaterTrack(float& course, float& speed, float& set, float& drift) {
  set = SetInBearingUnit(set);
  // Both parts must be taken before speed is overwritten. Course 90 at 4 knots with set 0 and
  // drift 3 gives n = -3, e = 4: 5 knots on about 127.
  const float n = speed * Cos(course) - drift * Cos(set);
  const float e = speed * Sin(course) - drift * Sin(set);
  speed = std::sqrt(e * e + n * n);
  if (speed != 0.0F) course = DirectionOf(n, e);
}

void DeriveTideFromTracks(int16_t& fromDialog) {
  float cog = 0, sog = 0, course = 0, speed = 0;
  if (fromDialog != 0) {
    cog = BoxNumber(g_boxes.TxtCogGPS);
    sog = BoxKnots(g_boxes.TxtSogGPS);
    course = BoxNumber(g_boxes.TxtCourseGPS);
    speed = BoxKnots(g_boxes.TxtSpeedGPS);
  } else {
    const OwnVesselRecord& v = S().vessel;
    cog = static_cast<float>(v.CourseOverGround);
    sog = static_cast<float>(v.SpeedOverGround);
    course = static_cast<float>(v.Course);
    speed = static_cast<float>(v.Speed);
  }
  const float n = sog * Cos(cog) - speed * Cos(course);
  const float e = sog * Sin(cog) - speed * Sin(course);
  float drift = std::sqrt(e * e + n * n);
  float set = drift != 0.0F ? DirectionOf(n, e) : 0.0F;
  set = VesselBearingToTrue(set);
  if (fromDialog != 0) {
    g_boxes.TxtSetGPS = Vb::Format(set, "000");
    g_boxes.TxtDriftGPS = SpeedBox(drift);
  } else {
    Tides::SetTideSetDrift(set, drift);
  }
}

void UpdateVesselTide() {
  const OwnVesselRecord& v = S().vessel;
  const bool useTide = Tides::GetUseTideData();
  if (v.Mode == kGps && S().GpsWaterTrackEntered != 0) {
    if (useTide) {
      Tides::UpdateTideAtVessel(v.Position.wgs84);
    } else {
      int16_t fromDialog = kFalse;
      DeriveTideFromTracks(fromDialog);
    }
  }
  const bool dr = v.Mode == kDeadReckoning || v.Mode == kGpsNoFix || v.Mode == kFileDR;
  if (dr && useTide) Tides::UpdateTideAtVessel(v.Position.wgs84);
  auto& h = VesselHooks::H();
  if (h.SetLabTide) {
    h.SetLabTide(0, Vb::Format(Tides::GetTideSet(), "000") + " \xB0T");
    h.SetLabTide(1, SpeedBox(Tides::GetTideDrift()) + " " + Units::UnitsLabel(1));
  }
  if (dr) UpdateDialogGroundTrack();
}

void UpdateDialogGroundTrack() {
  float course = BoxNumber(g_boxes.TxtCourse);
  float speed = BoxKnots(g_boxes.TxtSpeed);
  // Called for its effect on the text: a comma in the set becomes a point even when the drift is 0
  // and the block below is skipped.
  BoxNumber(g_boxes.TxtSet);
  if (BoxNumber(g_boxes.TxtDrift) > 0.0F) {
    float set = SetInBearingUnit(BoxNumber(g_boxes.TxtSet));
    float drift = BoxKnots(g_boxes.TxtDrift);
    Tides::AddTideVector(course, speed, set, drift);
  }
  g_boxes.TxtCOG = Vb::Format(course, "000");
  g_boxes.TxtSOG = SpeedBox(speed);
  // An open dialog shows the new ground track.
  if (Dialog().changed) Dialog().changed();
}

}  // namespace Vessel
