// The port utilities' screenshot mode: a PNG of the whole screen.
#pragma once

#include <QString>

namespace PortUtils {

// False when there is no screen or the file can't be written.
bool SaveScreen(const QString& file);

}  // namespace PortUtils
