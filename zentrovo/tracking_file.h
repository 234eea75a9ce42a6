// Tracking.dat: the list of remotely tracked vessels, one block of seven
// CR LF lines per vessel, the most recently updated last. The whole text is
// kept in memory, changed block by block and written back whole.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

class TrackingFile {
 public:
  enum class LoadResult { Read, Missing, Unreadable };

  // `folder` is the tracking folder; the file is folder / "Tracking.dat".
  explicit TrackingFile(std::filesystem::path folder);

  std::filesystem::path Path() const { return m_folder / "Tracking.dat"; }
  const std::string& Text() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }
  void SetRemoveAfterDays(long days) { m_removeAfterDays = days; }

  // Reads the whole file into the vessel list text; a missing file gives an
  // empty list. A file that is there but cannot be read whole also leaves
  // the list empty, and blocks every save until a load succeeds or the
  // user erases all vessels, so that one check's vessels never replace it.
  LoadResult LoadTrackingFile();
  // Writes the vessel list text atomically (an empty text gives a file of
  // 0 bytes). False when nothing was written: the file could not be
  // written, or the last load found it unreadable.
  bool SaveTrackingFile();
  // Empties the list and writes the empty file, whatever the last load found.
  bool EraseAllVessels();

  // Replaces the vessel's block, or adds it, at the end of the text with the
  // report's values and the current time as its Update Code. A block that
  // already holds exactly these values is that report applied before: it
  // stays where it is with its Update Code, and the result is false.
  bool UpdateVessel(const std::string& name, const std::string& dateTime, double latitude, double longitude,
                    double speed, double heading);
  // Removes the blocks whose Update Code is older than Remove After (Days);
  // true when any was removed.
  bool RemoveStaleVessels();

  // The seam where tests make the file unreadable: reads the whole file or
  // throws Platform::VbError (53 when it is missing).
  std::function<std::string(const std::filesystem::path&)> readFile;

 private:
  std::filesystem::path m_folder;
  std::string m_text;
  long m_removeAfterDays = 7;
  bool m_unreadable = false;
};
