// The drawing target the engine's drawing exports receive as OravelDc: a
// paint device (a QImage back buffer, a QPixmap or a QPrinter) and, when the
// caller is already painting on it, that painter.
#pragma once

#include "oravel/oravel.h"

class QPaintDevice;
class QPainter;

struct OravelDc {
  QPaintDevice* device = nullptr;  // where the drawing goes
  QPainter* painter = nullptr;     // an active painter on `device`, or null
};
