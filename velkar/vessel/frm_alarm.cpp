/*
 * Builds the three alarm windows on one shared base, which takes the title, the buttons and the
 * parent. Each is sized before it is centred, because the centred position depends on the size.
 */
#include "velkar/vessel/frm_alarm.h"

#include "velkar/foundation/ui/common.h"

namespace Alarms {

FrmAlarmWP::FrmAlarmWP()
    : AlarmWindow("Waypoint Arrival", {{"ComYes", "Yes", "Yes", true, false}, {"ComNo", "No", "No", false, true}},
                  Common::MainWindow()) {
  setObjectName("FrmAlarmWP");
  adjustSize();
  Common::CentreFormWithIcon(this);
}

FrmAlarmXTE::FrmAlarmXTE()
    : AlarmWindow("XTE Alarm", {{"ComOK", "OK", "OK", true, false}}, Common::MainWindow()) {
  setObjectName("FrmAlarmXTE");
  adjustSize();
  Common::CentreFormWithIcon(this);
}

FrmAlarmAnchor::FrmAlarmAnchor()
    : AlarmWindow("Anchor Alarm", {{"ComOK", "OK", "OK", true, false}}, Common::MainWindow(), true) {
  setObjectName("FrmAlarmAnchor");
  // Set before adjustSize, so that the message is there when the window is sized.
  SetMessage("You have moved outside the area of your anchor alarm");
  adjustSize();
  Common::CentreFormWithIcon(this);
}

}  // namespace Alarms
