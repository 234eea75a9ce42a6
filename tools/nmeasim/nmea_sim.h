// The parts of nmeasim: reading a log into sentences, the demo voyage, and
// a pty of its own to write into.
#pragma once

#include <string>
#include <vector>

namespace NmeaSim {

// The "$" and "!" lines of a log, each ending in CR LF; comments ("#") and
// other lines are left out. Throws std::runtime_error when it cannot be read.
std::vector<std::string> ReadLog(const std::string& path);

// The demo voyage: a vessel steaming at 6 knots on 045 degrees true from a
// start some 2 nautical miles south-west of 54°50'N 4°40'E (the demo chart),
// turning through a slow circle once an hour. Sentences for `second` seconds
// after the start, stamped with the UTC time `utcSeconds` (seconds since
// 1970): GGA, RMC, VTG and HDT.
std::vector<std::string> DemoSentences(double second, double utcSeconds);

// "$" + body + "*hh" + CR LF.
std::string WithChecksum(const std::string& body);

// A new pty in raw mode: returns the master's file descriptor and the slave's
// path, keeping the slave open too (in `slaveFd`) so that the line stays up
// while the reader comes and goes. -1 on failure.
int OpenPty(std::string& slavePath, int& slaveFd);

}  // namespace NmeaSim
