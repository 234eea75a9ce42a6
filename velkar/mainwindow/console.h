// Module Console: the data console at the main window's left edge. Nine
// framed panels of caption and value labels, filled by other subsystems;
// the field choices and their settings, showing and hiding the console,
// the Page button, the console options flow and the console's layout
// (console_layout.h holds the arithmetic).
#pragma once

#include <array>
#include <cstdint>

#include "velkar/mainwindow/console_layout.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace Common {
class PictureBox;
}

namespace Console {

struct State {
  bool Visible = false;  // until InitConsole reads setting 100
  int16_t CurrentPage = 0;
  int16_t LastPage = 0;
  std::array<int16_t, kPanelCount> FramePage{};
  Choices choices;
  bool menuChecked = true;  // View > "&Console"
  // The panel shown clipped on the current page (-1 none) and how far the
  // mouse wheel has scrolled its rows up, in pixels.
  int16_t clippedPanel = -1;
  int scrollOffset = 0;
  int16_t lastTop = 2;  // the top of the last layout
};
State& S();
void Reset();

// The console's controls on the main window's client area; the chart
// picture, its horizontal scroll bar and the status bar are read by the
// layout and the tips.
void CreateControls(QWidget* client, Common::PictureBox* picMain, QScrollBar* hScroll,
                    QWidget* infoLine);
void DestroyControls();
QGroupBox* FrameConsole(int index);
QLabel* GenLabel(int index);
// A panel's value label: panel 1 LabVessel, 2 LabCursor, 3 LabWP, 4 LabTide,
// 5 LabARPA, 6 LabDDE, 7 LabTarget, 8 LabAIS; nullptr outside the arrays.
QLabel* ValueLabel(int panel, int index);
QPushButton* ComPage();

void InitConsole();
void ToggleConsole();
void ShowConsoleOptions();
void ShowNextConsolePage();
int16_t GetConsoleWidth();
void ArrangeConsole(int16_t top);
void AssignConsolePages();
// Scrolls the rows of the panel shown clipped (the mouse wheel over it):
// positive pixels move them up; kept between its first and last row.
void ScrollClippedPanel(int pixels);

}  // namespace Console
