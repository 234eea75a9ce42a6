/*
 * Works out where the parts of the main window go and keeps the state of the warnings bar, passing
 * what must appear on screen to the hooks of MainLayoutServices. The geometry functions only
 * return rectangles and lines and draw nothing. Warnings go from a code through ShowChartWarning
 * to a panel, and the shared WarningState counts the panels shown, so that the window is arranged
 * again when the bar comes up or goes.
 */
#include "velkar/chartdisplay/main_layout.h"

#include <algorithm>

#include "platform/fs.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/tide_program.h"

namespace ChartDisplay {

namespace {

constexpr int kBarHeight = 20;       // the warnings bar and the status line
constexpr int kScrollThickness = 16;
constexpr int kDockedAcross = 36;    // a toolbar docked on top or at the bottom
constexpr int kDockedSide = 34;      // a toolbar docked left or right

// Takes panels 2 to 4 only, as panel - 2 indexes the arrays. The count moves only when a panel
// changes between hidden and shown: a new text on a shown panel leaves it alone. State and count
// are stored before ArrangeMainWindow is called, so a hook that reads them there finds the new
// values.
void SetPanel(int panel, const std::string& text, bool shown) {
  WarningState& w = Warnings();
  const std::size_t i = static_cast<std::size_t>(panel - 2);
  const bool wasShown = w.panelShown[i];
  w.panelText[i] = text;
  w.panelShown[i] = shown;
  MainLayoutServices::SetWarningPanel(panel, text, shown);
  if (shown && !wasShown) {
    if (++w.count == 1) MainLayoutServices::ArrangeMainWindow();
  } else if (!shown && wasShown) {
    if (--w.count == 0) MainLayoutServices::ArrangeMainWindow();
  }
}

// A pixel size of 128 counts as unzoomed: 256 gives a factor of 2 after " X ", 32 gives 4 after "
// / ". The lower limit of 1 prevents a division by zero.
std::string PixelZoomFactor() {
  const int16_t size = Chart::GetPixelSize();
  if (size >= 128) return " X " + Vb::Str(size / 128.0);
  return " / " + Vb::Str(128.0 / std::max<int16_t>(size, 1));
}

}  // namespace

// For an inner area of 800 x 600, console 100, a toolbar on top, scroll height 16 and no warnings,
// the height is 600 - 20 - 16 - 36 = 528 and the width 800 - 100 - 16 = 684. The picture is then
// {100, 36, 684, 528}, and the horizontal bar runs from 564 to 580, where the info line starts.
MainWindowLayout ComputeMainWindowLayout(int innerWidth, int innerHeight, int consoleWidth,
                                         const MainLayoutServices::DockedEdges& edges,
                                         int hScrollHeight, bool warningsShown) {
  MainWindowLayout l;
  l.top = 2;
  int h = innerHeight - kBarHeight - hScrollHeight;
  const int w = innerWidth - consoleWidth - kScrollThickness;
  if (edges.top) {
    l.top = kDockedAcross;
    h -= kDockedAcross;
  }
  if (edges.bottom) h -= kDockedAcross;
  l.warningsShown = warningsShown;
  if (warningsShown) h -= kBarHeight;
  const int width = std::max(0, w - (edges.left ? kDockedSide : 0) - (edges.right ? kDockedSide : 0));
  const int height = std::max(0, h);
  const int left = consoleWidth + (edges.left ? kDockedSide : 0);
  l.vScroll = {left + width, l.top, kScrollThickness, height};
  l.hScroll = {left, l.top + height, width, kScrollThickness};
  l.infoLine = {0, innerHeight - kBarHeight, innerWidth, kBarHeight};
  if (warningsShown) l.warnings = {0, innerHeight - 2 * kBarHeight, innerWidth, kBarHeight};
  l.picture = {left, l.top, width, height};
  return l;
}

std::vector<WindowLine> DrawMainWindowLines(bool topDocked, int innerWidth, int innerHeight,
                                            int consoleWidth) {
  std::vector<WindowLine> lines;
  int y0 = 0, y1 = 1;
  if (topDocked) {
    lines.push_back({WindowLine::Shadow, 0, 0, innerWidth, 0});
    lines.push_back({WindowLine::Highlight, 0, 1, innerWidth, 1});
    // The line pair ends just above the picture, whose top is 36 with a toolbar on top and 2
    // without.
    y0 = 34;
    y1 = 35;
  }
  const int c = consoleWidth;
  lines.push_back({WindowLine::Shadow, 0, y0, c, y0});
  lines.push_back({WindowLine::Highlight, 0, y1, c, y1});
  lines.push_back({WindowLine::Shadow, c, y0, innerWidth, y0});
  lines.push_back({WindowLine::DarkShadow, c, y1, innerWidth, y1});
  if (c > 0) {
    lines.push_back({WindowLine::Shadow, c - 2, y0, c - 2, innerHeight});
    lines.push_back({WindowLine::DarkShadow, c - 1, y0, c - 1, innerHeight});
  }
  return lines;
}

WarningState& Warnings() {
  static WarningState state;
  return state;
}
void ResetWarnings() { Warnings() = WarningState{}; }
int16_t WarningCount() { return Warnings().count; }

void ShowChartWarning(int16_t code) {
  WarningState& w = Warnings();
  switch (code) {
    case 0:
      // Every panel goes; the bar keeps its space until the next layout.
      for (int panel = 2; panel <= 4; ++panel) {
        w.panelText[panel - 2].clear();
        w.panelShown[panel - 2] = false;
        MainLayoutServices::SetWarningPanel(panel, "", false);
      }
      // Set directly, because SetPanel would arrange the window when the last panel went. The next
      // warning shown takes the count to 1 and arranges it again.
      w.count = 0;
      w.lastCode = 0;
      w.wgs84 = w.zoomedOut = w.pixelZoom = false;
      return;
    case 1:
      if (w.wgs84) return;
      SetPanel(2, "WGS84 positions cannot be accurately related to this chart", true);
      w.wgs84 = true;
      return;
    case 2:
      if (w.zoomedOut) return;
      SetPanel(3, "Chart image is zoomed out: UNSAFE FOR NAVIGATION", true);
      w.zoomedOut = true;
      return;
    case 4:
      // Not skipped when already set, since the text carries the current zoom factor. Panel 3 is
      // shared with code 2, so the later text replaces the earlier one.
      SetPanel(3, "Chart Image Has Been Pixel Zoomed (" + PixelZoomFactor() +
                      " )  :  IT IS UNSAFE FOR NAVIGATION",
               true);
      w.pixelZoom = true;
      return;
    case -2:
      // Without this test a -2 with no zoomed-out warning up would wipe a pixel zoom text from the
      // shared panel.
      if (!w.zoomedOut) return;
      SetPanel(3, "", false);
      w.zoomedOut = false;
      return;
    case -4:
      if (!w.pixelZoom) return;
      SetPanel(3, "", false);
      w.pixelZoom = false;
      return;
    default:
      // Codes 3, -1, -3 and those below -4 end here without effect.
      if (code < 5) return;
      SetPanel(4, " This chart is not up to date: UNSAFE FOR NAVIGATION.", true);
      w.lastCode = code;
      return;
  }
}

void SetDBMenuCaptions(int16_t kind, const std::string& name) {
  static constexpr const char* kMenus[3] = {"MWayPts", "MRoutes", "MBoundaries"};
  if (kind < 0 || kind > 2) return;
  const std::string menu = kMenus[kind];
  if (!name.empty()) {
    MainLayoutServices::SetMenuCaption(menu, 0, "&View '" + name + "' Database");
    MainLayoutServices::SetMenuVisible(menu, 0, true);
    MainLayoutServices::SetMenuVisible(menu, 1, true);
  } else {
    MainLayoutServices::SetMenuVisible(menu, 0, false);
    MainLayoutServices::SetMenuVisible(menu, 1, false);
  }
}

// Only switches items on; a program that is not found leaves its item as it was.
void EnableRunMenu() {
  const auto& folder = Globals::S().ProgramFolder;
  if (Globals::FindTideProgram()) MainLayoutServices::SetMenuEnabled("MRun", 0, true);
  if (Platform::Fs::Find(folder, "cirrulan\\cirrulan.exe")) MainLayoutServices::SetMenuEnabled("MRun", 1, true);
}

}  // namespace ChartDisplay
