// Ground track, water track and tidal stream: whichever two are known give
// the third. The vessel dialog's course, speed, set and drift boxes are kept
// in a model here, which the dialog binds to its widgets.
#pragma once

#include <cstdint>
#include <string>

namespace Vessel {

// The texts of the vessel dialog's track boxes, as typed or shown.
struct VesselDialogBoxes {
  // "DR Mode" tab: water track, stream and the derived ground track.
  std::string TxtCourse, TxtSpeed, TxtSet, TxtDrift, TxtCOG, TxtSOG;
  // GPS tab: measured ground track, entered water track, derived stream.
  std::string TxtCogGPS, TxtSogGPS, TxtCourseGPS, TxtSpeedGPS, TxtSetGPS, TxtDriftGPS;
};
VesselDialogBoxes& DialogBoxes();
void ResetDialogBoxes();

// Direction (degrees 0 to 360) of the vector with north and east components.
float DirectionOf(float north, float east);

// On entry course and speed are over the ground; on return through the
// water. The set is left converted into the bearing unit.
void DeriveWaterTrack(float& course, float& speed, float& set, float& drift);
// Set and drift from the ground and water tracks: from the dialog's GPS tab
// into its boxes, or from the vessel record into the tide module.
void DeriveTideFromTracks(int16_t& fromDialog);
// The tide step of each vessel update.
void UpdateVesselTide();
// The "DR Mode" tab's ground track boxes from its water track and stream.
void UpdateDialogGroundTrack();

}  // namespace Vessel
