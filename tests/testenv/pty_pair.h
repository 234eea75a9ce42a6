// A pair of connected pseudo-terminals made by socat: the program under test
// opens one end as its serial device, the test talks through the other as
// the peer. Real bytes through a real tty.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace TestSupport {

class PtyPair {
 public:
  // Makes the pair with its two links in `folder`; Ready() tells whether it worked.
  explicit PtyPair(const std::filesystem::path& folder);
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool Ready() const { return m_peerFd >= 0; }
  // The device the program opens (the real /dev/pts path).
  const std::string& Device() const { return m_device; }
  // The link to the program's end, which names it across an unplug.
  const std::string& Link() const { return m_link; }
  // Unplugs the device: socat ends, both ends and both links go (the
  // program's open end then fails as an unplugged device does).
  void Unplug();
  // Plugs a new pair in under the same links; Ready() tells whether it worked.
  bool Replug();
  // The peer: writes bytes unchanged; reads what arrived within `ms`.
  bool PeerWrite(const std::string& bytes);
  std::string PeerRead(int ms);
  // Reads until `count` bytes arrived or `ms` passed.
  std::string PeerReadCount(size_t count, int ms);

 private:
  // socat is started with posix_spawn, not QProcess: QProcess's clone-based
  // start runs the child's set-up in the parent's memory, which the thread
  // sanitizer cannot follow (it then loses the parent's locks).
  void Plug();

  std::filesystem::path m_folder;
  pid_t m_socat = -1;
  std::string m_link;
  std::string m_device;
  int m_peerFd = -1;
};

// True when socat is installed.
bool HaveSocat();

}  // namespace TestSupport
