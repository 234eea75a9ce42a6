// Module Toolbars: the main window's view and navigation toolbars, both
// cToolbar objects docked at the top. Builds them, places them whenever the
// main window is laid out, runs each released button's command, shows and
// hides them, enables their buttons once a chart is open and keeps the
// autoscroll and palette radio groups in step with the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "velkar/mainwindow/c_toolbar.h"

class QWidget;

namespace Common {
class PictureBox;
}

namespace Toolbars {

struct DockedToolbarEdges {
  int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // -1 where a shown toolbar is docked
};

// The controls of the main window the toolbars use: created on `client`
// (the window's client area), with the chart picture to place them by.
void CreateControls(QWidget* client, Common::PictureBox* picMain);
void DestroyControls();
Common::PictureBox* PicViewCanvas();
Common::PictureBox* PicNavCanvas();

void CreateToolbars();
cToolbar* ViewToolbar();
cToolbar* NavToolbar();
bool ButtonsEnabledOnce();
// The View > Toolbar items' check marks (0 view, 1 navigation).
bool IsToolbarMenuChecked(int item);

void ToolbarMouseEvent(const std::string& name, int16_t event);
void ToolbarButtonClick(const std::string& key);
void ShowToolbar(const std::string& name);
void HideToolbar(const std::string& name);
void GetDockedToolbarEdges(DockedToolbarEdges& edges);
void ArrangeToolbars();
void RedrawToolbars();
void MarkLeftDockedToolbarsChanged();
void EnableToolbarButtons();
void ShowAutoscrollButtons(bool on);
// Moves the palette radio group to the palette in use (0 Day, 1 Twilight,
// 2 Night) and redraws the view toolbar's buttons.
void ShowPaletteButtons(int16_t palette);
// True when the tide program's file is in its folder.
bool TideProgramPresent();

void Reset();

}  // namespace Toolbars
