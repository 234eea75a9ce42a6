// The main window's tooltip box PicToolTip and module ToolTips: a short
// explanation beside the pointer over a console position or a status bar
// panel. The toolbars draw their button tips into the same box.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <string>

class QWidget;

namespace Common {
class PictureBox;
}

namespace ToolTips {

// 0 none, 1 local chart datum, 2 depth units, 3 system time, 4 system date,
// 5 GPS time, 6 GPS date, 8 WGS84 datum (7 is not used).
std::string TipText(int16_t kind);

// The box, the window whose client pixels place it (the box's parent) and
// the status bar InfoLine; set when the main window is built, cleared when
// it goes.
void Attach(Common::PictureBox* box, QWidget* infoLine);
void Detach();
Common::PictureBox* Box();

// Colours of the box: solid fill in the tooltip background, drawing in the
// tooltip text colour.
void InitToolTips();
void ShowToolTip(int16_t kind);
int16_t ShownToolTip();
void Reset();

// The pointer in the box parent's client pixels.
QPoint PointerInClient();
// The size of a tip's text in the box's font plus 3 each way (the longer line
// and every line's height for a text of several lines).
QSize TipBoxSize(const QString& text);
// Moves the box to (x, y) with size `size`, draws its frame and the text
// at (1, 1) and shows it above its siblings.
void PaintTip(const QString& text, QPoint at, QSize size);
void HideBox();

// Tips of the console's captions and labels and of the status bar.
// The position kind of a value label: 8 with the WGS84 display flag or a
// caption ending in "*", else 1.
int16_t PositionKind(const std::string& labelCaption, bool forceWgs84);
// The kind for a status bar x in pixels given the panels' left edges and
// widths (panels numbered from 1), 0 with a button held.
int16_t StatusBarKind(int x, const int* lefts, const int* widths, int panelCount,
                      bool buttonHeld);

}  // namespace ToolTips
