// Fixora's pictures, drawn rather than stored: the dialog's banner across the
// top and the program's icon.
#pragma once

#include <QIcon>
#include <QImage>

namespace FixoraArt {
QImage Banner(int width, int height);
QIcon ProgramIcon();
}  // namespace FixoraArt
