// Keeping the own vessel in view: centring on it once, and autoscroll, which
// moves the view (or opens the next chart) before the vessel runs off the
// screen, checking that the look-ahead time suits the chart scale and speed.
#pragma once

#include "velkar/vessel/vessel_records.h"

namespace Vessel {

// Centres the view on the vessel in the first plan that holds it, offers the
// charts that cover it when none does, or offers to place a vessel.
void CentreOnVessel();

// Turns autoscroll on or off. Turning it on checks the look-ahead: it may be
// shortened (with a message) or refused (with a warning). The menu's check
// mark follows, and the toolbar pair unless buttonsSet says the toolbar
// already shows the state; buttonsSet is cleared when the request changed.
void SetAutoscroll(VbBool on, VbBool& buttonsSet);
VbBool IsAutoscrollOn();

// One autoscroll step of the main loop (every 5 s while the vessel is active).
void CheckAutoscroll();

}  // namespace Vessel
