// The two alarm windows of the vessel's arrival and cross-track alarms.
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

}  // namespace Alarms
