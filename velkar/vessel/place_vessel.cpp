/*
 * Moves the own vessel with the mouse and connects this and the autoscroll commands to the main
 * window's hooks. StartPlaceVessel checks the mode, saves the present position and switches the
 * mouse mode; DragVessel then changes the live position with each move. DropVessel makes the
 * dropped point the dead-reckoning base, while CancelPlaceVessel returns to the saved position.
 * All of them work on the shared vessel record, so the console and chart are refreshed after each
 * change.
 */
#include "velkar/vessel/place_vessel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include "platform/clock.h"
#include "platform/prompter.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/vessel/autoscroll.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_services.h"

namespace Vessel {

namespace {

int Ask(const std::string& text, int flags) {
  return Platform::GetPrompter().MsgBox(text, flags, Globals::S().ProgramTitle);
}

}  // namespace

void MovePointerTo(const ChartPixelPoint& client) {
  // QCursor needs a GUI application; without one, or without a chart window, the pointer is left
  // alone.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  const QWidget* picture = ChartViewServices::PictureWindow();
  if (!picture) return;
  QCursor::setPos(picture->mapToGlobal(QPoint(client.x, client.y)));
}

void StartPlaceVessel() {
  OwnVesselRecord& v = S().vessel;
  if (v.Mode == kGps) {
    Ask("The vessel cannot be dragged while in GPS mode.", Platform::Mb::OKCancel);
    return;
  }
  if (v.Mode == kFileDR) {
    // File DR has to end first; an answer other than Yes leaves both the vessel and the mouse mode
    // as they were.
    if (Ask("Do you wish to cancel FILE DR mode.", Platform::Mb::YesNo) != Platform::Mb::Yes) return;
    int16_t noRedraw = kFalse;
    SetVesselMode(kDeadReckoning, noRedraw);
  }
  if (IsVesselActive() != 0) {
    // Where the pointer was: the question box may move it.
    const ChartPixelPoint pointer = GenFuncs::ChartPixelToScreen(GenFuncs::GetCursorChartPixel());
    if (GenFuncs::ConfirmMove(0) != 0) return;
    // Must be saved before the mouse mode starts, because DragVessel overwrites v.Position and
    // CancelPlaceVessel has only this copy to go back to.
    S().SavedVesselPosition = v.Position;
    MovePointerTo(pointer);
  }
  ChartMouse::SetMouseMode(ChartMouse::kModePlaceVessel);
}

void DragVessel(const CursorRecord& cursor) {
  // Plan -1 means the pointer is off every plan; the vessel then stays where it was last drawn.
  if (cursor.plan == -1) return;
  ChartDisplay::PlaceChartDatumPosition(S().vessel.Position, cursor);
  RefreshVesselConsole();
  RedrawChartView();
}

void DropVessel(const CursorRecord& cursor) {
  OwnVesselRecord& v = S().vessel;
  // The mouse mode ends before anything else, so the properties dialog below does not open while
  // the vessel still follows the pointer.
  ChartMouse::SetMouseMode(ChartMouse::kModeNone);
  if (cursor.plan != -1) ChartDisplay::PlaceChartDatumPosition(v.Position, cursor);
  // The dropped point is the new base, also off every plan: the next update
  // reckons the vessel there.
  v.DRBaseLongitude = cursor.wgs84.lon;
  v.DRBaseLatitude = cursor.wgs84.lat;
  v.DRBaseTime = Platform::GetClock().Timer();
  StartVesselTrackSegment();
  RefreshVesselConsole();
  // These modes are kept and only need a redraw. Any other mode is switched to dead reckoning, and
  // the user is shown the properties.
  if (v.Mode == kDeadReckoning || v.Mode == kGpsNoFix || v.Mode == kFileDR) {
    RedrawChartView();
    return;
  }
  int16_t noRedraw = kFalse;
  SetVesselMode(kDeadReckoning, noRedraw);
  // Course and speed for the new track.
  if (VesselHooks::H().ShowVesselProperties) VesselHooks::H().ShowVesselProperties(1);
}

void CancelPlaceVessel() {
  OwnVesselRecord& v = S().vessel;
  // A vessel placed before goes back, dead reckoning afresh from there.
  if (v.DRBaseTime != 0) {
    v.Position = S().SavedVesselPosition;
    v.DRBaseLongitude = v.Position.wgs84.lon;
    v.DRBaseLatitude = v.Position.wgs84.lat;
    // The clock restarts at the cancel, so the time spent dragging is not reckoned as distance
    // run.
    v.DRBaseTime = Platform::GetClock().Timer();
    v.Mode = kDeadReckoning;
  }
  ChartMouse::SetMouseMode(ChartMouse::kModeNone);
  RedrawChartView();
  RefreshVesselConsole();
}

void InstallVesselView() {
  auto& o = ChartObjects::H();
  o.StartPlaceVessel = [] { StartPlaceVessel(); };
  o.DragVessel = [](const CursorRecord& cursor) { DragVessel(cursor); };
  o.DropVessel = [](const CursorRecord& cursor) { DropVessel(cursor); };
  o.CancelPlaceVessel = [] { CancelPlaceVessel(); };
  auto& links = MainWindowLinks::H();
  links.CentreOnVessel = [] { CentreOnVessel(); };
  links.SetAutoscroll = [](bool on, bool& fromToolbar) {
    // SetAutoscroll takes a VbBool by reference where the link has a bool, so the value is
    // converted, passed and written back. The service below gets its flag by value and drops the
    // result.
    VbBool buttonsSet = ToVb(fromToolbar);
    SetAutoscroll(ToVb(on), buttonsSet);
    fromToolbar = buttonsSet != kFalse;
  };
  VesselViewServices::H().SetAutoscroll = [](bool on, int16_t buttonsSet) {
    VbBool set = buttonsSet;
    SetAutoscroll(ToVb(on), set);
  };
  MainModules::H().CheckAutoscroll = [] { CheckAutoscroll(); };
}

}  // namespace Vessel
