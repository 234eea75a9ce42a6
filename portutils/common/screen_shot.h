// The port utilities' start and screenshot mode: the command line checked
// before any window, and a PNG of the whole screen.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace PortUtils {

// The command line of a window program that takes only --help: the usage
// printed on --help, an unknown argument or a missing display refused with a
// message. The status to end with, or nothing when the program may start.
std::optional<int> CheckStart(int argc, char** argv, const char* program, const char* usage);

// False when there is no screen or the file can't be written.
bool SaveScreen(const QString& file);

// Calls `take` once, `ms` milliseconds in or, while work is under way then
// (Platform::BusyScope: a drawing loading), once it has ended and the
// window has had its paint; never when `context` is gone.
void WhenSettled(QObject* context, int ms, std::function<void()> take);

// Runs the program's event loop; with a file named, saves the screen two
// seconds in (WhenSettled) and closes `window`. The loop's status, or 1 when the picture
// could not be saved.
int ExecWithScreenshot(QWidget* window, const QString& file);

}  // namespace PortUtils
