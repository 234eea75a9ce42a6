/*
 * Turns a log into sentences ready to send and opens the pseudo-terminal they can go to. OpenPty
 * hands back two descriptors on success, and closing both falls to the caller; each failure path
 * closes the master itself.
 */
#include "tools/nmeasim/nmea_sim.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace NmeaSim {

std::vector<std::string> ReadLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty() || (line[0] != '$' && line[0] != '!')) continue;
    out.push_back(line + "\r\n");
  }
  // getline stops the loop at end of file and on a read error alike; only bad() tells them apart.
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return out;
}

int OpenPty(std::string& slavePath, int& slaveFd) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return -1;
  if (grantpt(master) != 0 || unlockpt(master) != 0) {
    close(master);
    return -1;
  }
  char name[128];
  if (ptsname_r(master, name, sizeof name) != 0) {
    close(master);
    return -1;
  }
  slavePath = name;
  slaveFd = open(name, O_RDWR | O_NOCTTY);
  if (slaveFd < 0) {
    close(master);
    return -1;
  }
  termios tio{};
  if (tcgetattr(slaveFd, &tio) == 0) {
    // Raw mode turns off echo and CR/LF translation.
    cfmakeraw(&tio);
    tcsetattr(slaveFd, TCSANOW, &tio);
  }
  return master;
}

}  // namespace NmeaSim
