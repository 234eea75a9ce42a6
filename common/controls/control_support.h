// What the shared controls have in common: the font made from their font
// properties, Windows colour values on Qt colours, the string table of the
// tool tips and the icons named by their resource ids, and the clock of
// their timings.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>

#include <functional>
#include <string>

#include "common/number_format.h"

class QPainter;
class QRect;
class QWidget;

namespace Controls {

// A font whose cell height (ascent + descent) is `height` pixels and whose
// average character width is `width` pixels (0: the font's own), as the
// controls' font properties give them. A face the machine lacks falls back to
// a sans-serif face.
QFont MakeControlFont(const std::string& faceName, int height, int width, int weight, bool italics);

// The title of a control's look-and-feel file: `format` filled with the C++
// class name of the control's parent window ("" without one), the control's
// own class name and its control id.
std::string ControlFileTitle(const QWidget& control, const char* format, int controlId);

QColor ToQColor(ColourRef colour);
ColourRef FromQColor(const QColor& colour);

// The tool-tip texts by string id; empty for an id nobody supplied. Every
// library that owns texts adds its lookup once (the libraries of a program
// share this one list); an id is asked of the lookups newest first and the
// first text found is taken. SetStringLookup puts one lookup in place of
// all (nullptr: none).
using StringLookup = std::function<std::string(int id)>;
void AddStringLookup(StringLookup lookup);
void SetStringLookup(StringLookup lookup);
std::string LoadResourceString(int id);

// The icons by resource id: the library's own tool-button icons (30568 OK,
// 30509 Cancel, 29400 Add, 29418 Remove, 30531 Edit, the panel icons of
// control_icons.h) and any that a library registers; a null icon for an
// unknown id.
QIcon LoadResourceIcon(int id);
void RegisterIcon(int id, const QIcon& icon);

// The bitmaps by resource id that a library registers, and the dimming
// pattern 30329; a null image for an unknown id.
QImage LoadResourceBitmap(int id);
void RegisterBitmap(int id, const QImage& image);

// Draws a bitmap stretched over `target`: the file `fileName` (a Windows-1252
// path, backslashes allowed) when it loads, else the bitmap resource `id`.
// False, with nothing drawn, when neither gives a picture.
bool DrawWindowBitmap(QPainter& painter, const QRect& target, const std::string& fileName, int id);

// Seconds on a monotonic clock, for the controls' timings (never the wall
// clock, which may step). Tests may replace the source; null restores it.
double ElapsedSeconds();
void SetElapsedSource(std::function<double()> source);

}  // namespace Controls
