// The vessel properties dialog as a model: every control's text, enabled and
// checked state, the chosen tab, option and list items. The fill, check and
// apply procedures and the controls' handlers work on the model; FrmVessel
// only shows it and forwards the user's typing and clicks. The course, speed,
// set and drift boxes live in DialogBoxes() (tide_track.h), which the vessel
// update recomputes while the dialog is open.
//
// As in the forms runtime the old code was written for, setting a box's text
// from code runs its change handler and setting a check box or option button
// runs its click handler; the fill order relies on that.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "velkar/vessel/vessel_records.h"

namespace Vessel {

struct DialogControl {
  std::string text;
  bool enabled = true;
  bool checked = false;
};

struct VesselDialogModel {
  bool loaded = false;
  std::map<std::string, DialogControl> controls;
  int16_t tab = 0;
  int16_t optGPS = -1;      // the selected option button, -1 none
  int16_t colourItem = 0;   // selected items, from 1; 0 none
  int16_t styleItem = 0;
  bool checkingEntries = false;
  std::string tag;
  std::string focus;        // the box a handler put the focus back into
  std::vector<std::string> colourItems, styleItems;
  // The form's refresh after the model changed (none while no form shows it).
  std::function<void()> changed;
};
VesselDialogModel& Dialog();

// The accepted predictor interval, in minutes.
constexpr int kPredictorMinMinutes = 1;
constexpr int kPredictorMaxMinutes = 1440;

// The creation state of every control.
void LoadVesselDialog();
void UnloadVesselDialog();

// Controls by name.
std::string& DialogText(const std::string& name);
bool DialogChecked(const std::string& name);
bool DialogEnabled(const std::string& name);

// Code or user: a text set runs the box's change handler, a check set the
// check box's click handler, an option the option buttons' click handler.
void SetDialogText(const std::string& name, const std::string& text);
void SetDialogCheck(const std::string& name, bool checked);
void ClickOptGPS(int16_t index);
void SelectTrackColour(int16_t item);
void SelectTrackStyle(int16_t item);
// Lost focus: an empty course, speed, set or drift box becomes "0".
void DialogBoxLostFocus(const std::string& name);
// A character typed into TxtName: a double quote becomes an apostrophe.
char FilterNameKey(char typed);
void ClickVesselOK();
void ClickVesselCancel();

// The procedures of the dialog.
void FillVesselGeneralTab();
void FillVesselDRTab();
void FillVesselGPSTab();
void FillVesselTrackTab();
void FillVesselDeviationTab();
bool ValidateVesselEntries();
void ApplyVesselGeneralTab();
void ApplyVesselTrackTab();
void ApplyVesselGPSTab();
void ApplyVesselDRTab();
// Opens the dialog on a tab (0 General ... 4 Deviation); true when it was
// closed with OK and applied.
bool ShowVesselProperties(int16_t tab);

// The colour and line-style names of the track lists, in item order.
const std::vector<std::string>& TrackColourNames();
const std::vector<std::string>& TrackStyleNames();

// Fills the hooks that open the dialog.
void InstallVesselDialog();

}  // namespace Vessel
