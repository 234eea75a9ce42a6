/*
 * Passes each call on to a hook that its owner has filled in, or falls back to a neutral answer.
 * The three namespaces each hold their own table, and the hook is looked up at every call, so a
 * replaced one takes effect at once. CourseDistance differs in that its fallback is a real
 * calculation by the navigation engine.
 */
#include "velkar/chartdisplay/options_services.h"

#include <algorithm>
#include <cmath>

#include "platform/vbnum.h"
#include "velkar/chartdisplay/hook_call.h"
#include "velkar/navcalc/course_engine.h"

using HookCall::Ask;
using HookCall::Call;

namespace VesselOptionServices {
HOOK_SERVICE_TABLE
std::string FormatVesselBearing(int16_t flag, float bearing) {
  if (H().FormatVesselBearing) return H().FormatVesselBearing(flag, bearing);
  // Adding 360 before rounding brings small negative bearings round: -0.4 becomes 359.6, then 360,
  // and shows as "000". Halves go to even in the default rounding mode, so 1.5 shows as "002". The
  // second + 360 covers bearings below -360: -400 gives -40, then 320.
  const long whole = std::lround(std::nearbyint(static_cast<double>(bearing) + 360.0));
  return Vb::Format(static_cast<double>(((whole % 360) + 360) % 360), "000");
}
std::string VesselBearingUnit(int16_t count) {
  if (H().VesselBearingUnit) return H().VesselBearingUnit(count);
  // A negative count gives no blanks; cast unchecked, it would become a huge length. The degree
  // sign is the single byte B0, not UTF-8.
  return std::string(static_cast<std::size_t>(std::max<int16_t>(count, 0)), ' ') + "\xB0T";
}
void SetVesselAngleUnit(int16_t unit) { Call(H().SetVesselAngleUnit, unit); }
// The fallback's type is also the type of the answer, so it must be a float: with a plain 0 an
// answer of 2.5 would be cut to 2.
float GetAutoscrollTime() { return Ask(H().GetAutoscrollTime, 0.0f); }
void SetAutoscrollTime(float minutes) { Call(H().SetAutoscrollTime, minutes); }
AlarmSettings GetAlarmSettings() { return Ask(H().GetAlarmSettings, AlarmSettings{}); }
void SaveAlarmSettings(const AlarmSettings& settings) { Call(H().SaveAlarmSettings, settings); }
void CourseDistance(bool greatCircle, const GeoPosition& from, const GeoPosition& to,
                    double& course, double& distance) {
  if (H().CourseDistance)
    H().CourseDistance(greatCircle, from, to, course, distance);
  else
    NavCalc::EngineCourseDistance(greatCircle, from, to, course, distance);
}
}  // namespace VesselOptionServices

namespace RouteWindowServices {
HOOK_SERVICE_TABLE
std::string GetPlanningSpeedText() { return Ask(H().GetPlanningSpeedText, std::string()); }
void SetPlanningSpeedText(const std::string& text) { Call(H().SetPlanningSpeedText, text); }
}  // namespace RouteWindowServices

namespace MainLayoutServices {
HOOK_SERVICE_TABLE
int GetConsoleWidth() { return Ask(H().GetConsoleWidth, 0); }
DockedEdges GetDockedToolbarEdges() { return Ask(H().GetDockedToolbarEdges, DockedEdges{}); }
void ArrangeConsole(int top) { Call(H().ArrangeConsole, top); }
void ArrangeToolbars() { Call(H().ArrangeToolbars); }
void RedrawToolbars() { Call(H().RedrawToolbars); }
void ArrangeMainWindow() { Call(H().ArrangeMainWindow); }
void SetPictureBackColour(uint32_t colour) { Call(H().SetPictureBackColour, colour); }
void SetCursorLabel(int index, const std::string& text) { Call(H().SetCursorLabel, index, text); }
void RefreshCursorLabel() { Call(H().RefreshCursorLabel); }
void ShowZoomRect(int left, int top, int width, int height, uint32_t fillColour) {
  Call(H().ShowZoomRect, left, top, width, height, fillColour);
}
void SetWarningPanel(int panel, const std::string& text, bool shown) {
  Call(H().SetWarningPanel, panel, text, shown);
}
void SetMenuCaption(const std::string& menu, int item, const std::string& caption) {
  Call(H().SetMenuCaption, menu, item, caption);
}
void SetMenuVisible(const std::string& menu, int item, bool visible) {
  Call(H().SetMenuVisible, menu, item, visible);
}
void SetMenuEnabled(const std::string& menu, int item, bool enabled) {
  Call(H().SetMenuEnabled, menu, item, enabled);
}
std::string ShowOptionsForm(OptionsPages& pages) {
  // Written out because Ask passes no arguments to a hook. Without a form the pages stay
  // untouched.
  return H().ShowOptionsForm ? H().ShowOptionsForm(pages) : std::string("Cancel");
}
}  // namespace MainLayoutServices


void ResetOptionServices() {
  VesselOptionServices::Reset();
  RouteWindowServices::Reset();
  MainLayoutServices::Reset();
}
