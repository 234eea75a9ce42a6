// An exclusive advisory lock on a folder, held for the lifetime of the object.
// Programs that rewrite a shared file in that folder (settings stores, INI
// files) take it around each read-modify-write cycle, so two writers never
// lose each other's changes.
#pragma once

#include <filesystem>

namespace Platform::Fs {

class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // False when the folder could not be opened (the cycle then runs unlocked).
  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

}  // namespace Platform::Fs
