// The parts of nmeasim: reading a log into sentences and a pty of its own
// to write into.
#pragma once

#include <string>
#include <vector>

namespace NmeaSim {

// The "$" and "!" lines of a log, each ending in CR LF; comments ("#") and
// other lines are left out. Throws std::runtime_error when it cannot be read.
std::vector<std::string> ReadLog(const std::string& path);

// A new pty in raw mode: returns the master's file descriptor and the slave's
// path, keeping the slave open too (in `slaveFd`) so that the line stays up
// while the reader comes and goes. -1 on failure.
int OpenPty(std::string& slavePath, int& slaveFd);

}  // namespace NmeaSim
