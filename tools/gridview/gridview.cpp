// gridview: a main window with one grid document in its frame (tool bar,
// view) and the grid status bar, over a sample drawing, the way a host
// program puts a grid view on screen.
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/application.h"
#include "platform/display.h"
#include "plenara/grid_frame.h"
#include "plenara/grid_view.h"

namespace {

// Builds a main window around an MDI area, has a document host open one grid frame in it, and sets
// up that frame's view with a status bar, a tool bar and a drawing callback. The view calls back
// for the sample shapes when it draws, so the callback is registered before the window is shown.
// From there the program either grabs the window into a file and ends, or runs the event loop
// until the user closes it.
void Usage(std::FILE* to) {
  std::fputs(
      "Usage: gridview [--screenshot FILE]\n"
      "Shows a grid view with its tool bar and status bar over a sample drawing.\n"
      "  --screenshot FILE   render the window off screen into FILE (PNG) and end\n",
      to);
}

void SampleDrawing(Platform::Dc* dc, CGridView* view, void*) {
  // Five corners, with the first repeated at the end to close the outline; the count passed below
  // must stay at 6 to match.
  const tagXY quay[] = {{-60, -40}, {-60, 40}, {20, 60}, {70, 10}, {30, -50}, {-60, -40}};
  view->DrawPolygon(dc, quay, 6, {0, 1, 0x808080, 5});
  dc->SetForeColour(0x00FFFF);
  view->DrawCircle(dc, 0, 0, 50);
  // Angles are in radians, so this spans a quarter turn, at radius 90 well outside the circle of
  // 50.
  view->DrawArc(dc, 0, 0, 90, 0, M_PI / 2, CLOCKWISE);
}

}  // namespace

int main(int argc, char** argv) {
  const char* screenshot = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      Usage(stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      Usage(stderr);
      return 2;
    }
  }
  // Qt reads this variable when the application object is constructed, so it must be set before
  // that.
  if (screenshot) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!screenshot && !Platform::HasDisplay()) {
    std::fputs("gridview: no display to show the window on; use --screenshot FILE\n", stderr);
    return 1;
  }
  Platform::Application app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Grid View");
  // Qt's parent ownership frees the area and the status bar with the window, so neither is deleted
  // here.
  auto* area = new QMdiArea(&window);
  window.setCentralWidget(area);
  auto* status = new CPlenaraStatusBar(&window);
  status->Create(&window);
  window.setStatusBar(status);
  // Declared after the window, so it is destroyed first, while the area it was given still exists.
  CGridDocHost host(area);
  CGridFrame* frame = host.OpenDocument();
  if (!frame) {
    std::fputs("gridview: the grid window could not be made\n", stderr);
    return 1;
  }
  CGridView* view = frame->GetView();
  view->SetStatusBar(status);
  view->SetTrackMode(3);
  view->SetCentreScreen(5, 5);
  view->SetScaleIndex(6);
  view->SetTickMode(1);
  view->SetCustomDraw(nullptr, &SampleDrawing);
  view->SetToolBar(1);
  status->DisplayGrid(12.5, -30.25);
  status->DisplayRangeAndBearing(0, 0, 100, 100);
  window.resize(1000, 720);
  frame->showMaximized();
  window.show();
  if (screenshot) {
    // No event loop runs in this mode, so the pending show, resize and layout events are handled
    // here, before the window is grabbed.
    app.processEvents();
    const bool saved = window.grab().save(QString::fromLocal8Bit(screenshot));
    if (!saved) std::fprintf(stderr, "gridview: could not write %s\n", screenshot);
    return saved ? 0 : 1;
  }
  return app.exec();
}
