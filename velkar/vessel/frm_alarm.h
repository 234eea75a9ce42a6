// The alarm windows of the vessel's arrival, cross-track and anchor alarms.
#pragma once

#include "platform/alarm_window.h"

namespace Alarms {

// "Waypoint Arrival": Yes / No.
class FrmAlarmWP : public Platform::AlarmWindow {
 public:
  FrmAlarmWP();
};

// "XTE Alarm": OK.
class FrmAlarmXTE : public Platform::AlarmWindow {
 public:
  FrmAlarmXTE();
};

// "Anchor Alarm": OK, with a close box that does not acknowledge.
class FrmAlarmAnchor : public Platform::AlarmWindow {
 public:
  FrmAlarmAnchor();
};

}  // namespace Alarms
