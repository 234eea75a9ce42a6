// The ways a program is asked to end from outside: SIGTERM (a system
// shutdown, a plain kill), SIGHUP (its terminal closed), SIGINT (Ctrl-C) and
// the desktop session's end (Qt's commit-data request). The signal handler
// only writes the signal's number into a pipe; the pipe's notifier hands the
// request to the program in whatever event loop runs, a message box's too.
#pragma once

#include <functional>
#include <string>

namespace Platform {

// Called once per request, from the event loop, with what asked: "SIGTERM",
// "SIGHUP", "SIGINT" or "session end".
using EndRequestHandler = std::function<void(const std::string& what)>;

// Starts watching (again, with the new handler when already watching).
// Needs the application object; the commit-data request is watched only
// under a QGuiApplication. False when the pipe or a handler could not be
// set up (the signals then keep their earlier handling).
bool WatchEndRequests(EndRequestHandler handler);
// Puts the signals' earlier handling back and stops the notifier.
void StopWatchingEndRequests();
bool WatchingEndRequests();

}  // namespace Platform
