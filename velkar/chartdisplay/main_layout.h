// The Display module's main window layout: the places of the chart picture,
// its scroll bars and the status bars around the console and the docked
// toolbars, the separator lines, the safety warnings banner, the database
// menu captions and the Run menu. Namespace ChartDisplay (see display.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkar/chartdisplay/options_services.h"

namespace ChartDisplay {

struct LayoutRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const LayoutRect&) const = default;
};

// Where the parts of the main window go, in pixels of its inner area.
struct MainWindowLayout {
  int top = 0;
  LayoutRect picture, vScroll, hScroll, infoLine, warnings;
  bool warningsShown = false;
};

// The layout for an inner area, the console width (frame + 8, 0 when
// hidden), the docked toolbars, the horizontal scroll bar's height and
// whether the warnings bar is up. A window too small gives the picture 0.
MainWindowLayout ComputeMainWindowLayout(int innerWidth, int innerHeight, int consoleWidth,
                                         const MainLayoutServices::DockedEdges& edges,
                                         int hScrollHeight, bool warningsShown);

// One separator line: from (x1, y1) to (x2, y2) in a system colour.
struct WindowLine {
  enum Colour { Shadow, Highlight, DarkShadow } colour;
  int x1, y1, x2, y2;
  bool operator==(const WindowLine&) const = default;
};
// The 3D lines between the toolbar, the console and the chart area.
std::vector<WindowLine> DrawMainWindowLines(bool topDocked, int innerWidth, int innerHeight,
                                            int consoleWidth);

// The warnings banner: 0 clears it, 1 WGS84, 2 zoomed out, 4 pixel zoomed,
// 5 and above not up to date, -2 and -4 take the zoom warnings off.
void ShowChartWarning(int16_t code);
struct WarningState {
  int16_t count = 0;       // warning panels shown
  int16_t lastCode = 0;    // the last "not up to date" code
  bool wgs84 = false, zoomedOut = false, pixelZoom = false;
  bool panelShown[3] = {false, false, false};  // panels 2, 3, 4
  std::string panelText[3];
};
WarningState& Warnings();
void ResetWarnings();
int16_t WarningCount();

// The "View '<name>' Database" item of the waypoint (0), route (1) or
// boundary (2) menu; hidden with its separator for an empty name.
void SetDBMenuCaptions(int16_t kind, const std::string& name);
// The Run menu's companion programs that are installed.
void EnableRunMenu();

}  // namespace ChartDisplay
