// The route windows' logic: the route list window FrmRoutesDB and the route
// properties window FrmRoute. Everything they show lives in the two panels
// and the four lists below; the forms under ui/ only build their widgets,
// copy the panels in and out and forward their events here, so the windows'
// behaviour runs and is tested without widgets. The passage planner reads
// and writes the route window through the same panel.
#pragma once

#include <cstdint>
#include <string>

#include "velkar/foundation/ui/c_list_box.h"

namespace Routes {

// What the route list window shows besides its list.
struct RouteListPanel {
  bool propertiesEnabled = false, displayEnabled = false, activateEnabled = false, deleteEnabled = false,
       exportEnabled = false;
  std::string displayCaption = "&Display";
  std::string activateCaption = "&Activate";
};

// What the route window shows besides its lists, with the design values.
struct RouteWindowPanel {
  std::string caption = "Route";
  int tab = 0;  // SSTab1
  // General tab
  std::string name, description;
  bool displayLegText = true;
  std::string totalDistance = "0", totalDistanceUnits = "NM";
  std::string totTime, arrDate, arrTime, tidalGain;
  std::string setSpeed = "5", setSpeedUnits = "Kts";
  bool useCurrVesPos = false;
  bool useTides = true, useTidesEnabled = true;
  bool tidalGainVisible = false;  // TxtTidalGain and LabTidGain
  bool bestDepTime = false, bestDepTimeEnabled = true;
  int calcBasis = 0;  // 0 current date and time, 1 a set departure
  bool startEnabled = false;  // TxtStartTime, TxtStartDate and their labels
  std::string startTime, startDate;
  std::string startTimeCaption = "Start Time", startDateCaption = "Start Date", etaCaption = "ETA at last Waypoint";
  int colour = 0;  // the selected entry's colour index, -1 when none is selected
  bool printEnabled = true;
  int progress = 0;
  bool progressVisible = false;
  // Waypoints tab
  int datum = 0;  // OptDatum: 0 WGS84, 1 chart datum
  bool pointButtonsEnabled = false;  // Properties, Activate, Zoom, Delete
  bool exportEnabled = true;
  std::string activateCaption = "&Activate";
  // Scroll ranges (the minimum is 1)
  int pointScrollMax = 1, legScrollMax = 1, passageScrollMax = 1;
  // The passage grid's scroll position, set by the planner after a search.
  int passageScroll = 1;
  // The control the last message sent the focus to ("" none).
  std::string focus;
  bool visible = false;
};

struct WindowState {
  Common::cListBox routeList, pointList, legList, passageList;
  RouteListPanel list;
  RouteWindowPanel window;
  // The route the open route window was set up for (0 while none is open).
  int16_t windowRoute = 0;
};
WindowState& W();
void ResetWindows();
inline RouteWindowPanel& Panel() { return W().window; }

// ---- both windows
// Creates the four lists anew (the canvases they draw on stay).
void CreateRouteLists();

// ---- the route list window
void FillRouteList();
// kind 0 button down, 1 move, 2 button up at (x, y) in the list's pixels.
void RouteListMouseEvent(int16_t kind, int x, int y);
void RouteListKeyDown(int16_t keyCode);
// The buttons, each followed by a refill.
void RouteListProperties();
void RouteListDisplay();
void RouteListActivate();
void RouteListDelete();
void RouteListExport();
// After a deletion from the list: the row above the deleted one (not above
// the first) and the route it shows, 0 when the list is empty.
int16_t RouteListRowAbove();
void ClearRouteList();

// ---- the route window
// Opens the route window for the selected route and stores its four
// properties when it closes.
void EditRouteProperties();
void SetUpRouteWindow();
void RouteWindowLoad();
void FillRoutePointList();
void FillLegList();
void RedrawRoutePointList();
void RedrawLegList();
void RoutePointListMouseEvent(int16_t kind, int x, int y);
void LegListMouseEvent(int16_t kind, int x, int y);
void PassageListMouseEvent(int16_t kind, int x, int y);
void RoutePointListKeyDown(int16_t keyCode);
void LegListKeyDown(int16_t keyCode);
void PassageListKeyDown(int16_t keyCode);
// The Waypoints tab's buttons.
void RouteWindowActivate();
void RouteWindowDelete();
// The passage inputs of the General tab.
void UseTidesClick();
void CalcBasisClick(int index);
void CalcRouteClick();
void PrintPassageClick();
// After a deletion from the window: the point list's row moves up when
// asked, and the point number of its selected row (0 when empty).
int16_t RoutePointListSelection(bool rowUp);
// The character a name or description box takes for a typed one: a double
// quote becomes an apostrophe.
char FilterTypedChar(char c);

// The navigation keys of the lists: Home, End, Page Up, Page Down, Up, Down.
bool IsListKey(int16_t keyCode);

}  // namespace Routes
