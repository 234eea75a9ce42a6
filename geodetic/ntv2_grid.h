// NTv2 grid-shift files: a tree of sub-grids of latitude and longitude shifts
// in arc seconds, held whole in memory and read in the background by its
// loader from "NTV2_0.GSB" in the data folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geodetic/grid_loader.h"

class CNTv2Grid;
class CNTv2Thread;

inline constexpr const char* kNTv2FileName = "NTV2_0.GSB";

// Starts reading "NTV2_0.GSB" in `folder` (ending with "/") into `grid`
// unless it is already loaded: a loader still running for it is stopped and
// joined first. `running` (optional) is true until the loader ends. True
// when started.
bool StartNTv2Loader(CNTv2Grid& grid, const std::string& folder, std::atomic<bool>* running = nullptr,
                     GridLoadProgress progress = {});

// The notice shown with NTv2 grids (a text resource of the library): who
// made the format, and where the licence of the grid in use is found.
std::string GetNTv2Notice();

// One shift record: arc seconds, longitude shift positive west.
struct NTv2Shift {
  float latShift = 0, longShift = 0, latAccuracy = 0, longAccuracy = 0;
};

class CNTv2SubGrid {
 public:
  std::string m_name;    // SUB_NAME, trailing blanks cut
  std::string m_parent;  // PARENT, trailing blanks cut; "NONE" at the top
  std::string m_created, m_updated;
  // Arc seconds, north and west positive.
  double m_sLat = 0, m_eLong = 0, m_nLat = 0, m_wLong = 0, m_latInc = 0, m_longInc = 0;
  // GS_COUNT records from the south-east corner westward along each row,
  // rows northward.
  std::vector<NTv2Shift> m_shifts;

  int32_t Rows() const;
  int32_t Columns() const;
};

class CNTv2Grid {
 public:
  CNTv2Grid();
  // Stops and joins a loader still reading, then deletes every sub-grid.
  ~CNTv2Grid();
  CNTv2Grid(const CNTv2Grid&) = delete;
  CNTv2Grid& operator=(const CNTv2Grid&) = delete;

  // These first stop and join a running loader.
  void RemoveAll();
  void SetFromSystem(const std::string& name, double majorAxis, double minorAxis);
  void SetToSystem(const std::string& name, double majorAxis, double minorAxis);
  // Reads a whole NTv2 file from memory on the caller's thread, in place of
  // what the grid held. False, with the grid empty, when it is malformed.
  bool LoadBytes(std::string_view bytes);

  // True once the whole file has been read; every lookup refuses before.
  bool IsLoaded() const { return m_loaded.load(std::memory_order_acquire); }
  // True once the loader has ended, whatever the outcome.
  bool IsFinished() const { return m_finished.load(std::memory_order_acquire); }

  // What the file holds; empty until loaded. The systems and axes are the
  // owner's to read while no loader runs (the loader sets them with the rest).
  int SubGridCount() const { return IsLoaded() ? static_cast<int>(m_subGrids.size()) : 0; }
  const CNTv2SubGrid* GetSubGrid(int index) const;
  std::string GetVersion() const { return IsLoaded() ? m_version : std::string(); }
  std::string GetFromSystem() const { return m_fromSystem; }
  std::string GetToSystem() const { return m_toSystem; }
  double GetFromMajorAxis() const { return m_fromMajor; }
  double GetFromMinorAxis() const { return m_fromMinor; }
  double GetToMajorAxis() const { return m_toMajor; }
  double GetToMinorAxis() const { return m_toMinor; }
  const std::string& GetFolder() const { return m_folder; }

  // Index of the deepest sub-grid holding the point (arc seconds, latitude
  // north positive, longitude west positive), or -1.
  int FindSubGrid(double latitude, double longitude) const;
  // The shift from the file's from-system to its to-system; radians, north
  // and east positive; accuracies in arc seconds. The sub-grid's index, or
  // -1 with the outputs unchanged.
  int Forward(double phi, double lambda, double* outPhi = nullptr, double* outLambda = nullptr,
              double* latAccuracy = nullptr, double* longAccuracy = nullptr) const;
  // The reverse, by iteration to 0.001 arc second; -1 with the outputs
  // unchanged outside the grids or when ten rounds do not settle.
  int Inverse(double phi, double lambda, double* outPhi = nullptr, double* outLambda = nullptr,
              double* latAccuracy = nullptr, double* longAccuracy = nullptr) const;

  const CNTv2Thread* Loader() const { return m_loader.get(); }
  void StopLoader();

 private:
  friend class CNTv2Thread;
  friend bool StartNTv2Loader(CNTv2Grid&, const std::string&, std::atomic<bool>*, GridLoadProgress);
  bool Read(std::string_view bytes, std::stop_token stop, CNTv2Thread* progress);
  int Find(double latitude, double longitude) const;
  int Shift(double phi, double lambda, double* outPhi, double* outLambda, double* latAccuracy,
            double* longAccuracy) const;
  bool OntoGrid(double& phi, double& lambda, double allowanceSeconds) const;

  std::vector<CNTv2SubGrid> m_subGrids;
  std::string m_folder;
  std::string m_version;
  std::string m_fromSystem;
  double m_fromMajor = 0, m_fromMinor = 0;
  std::string m_toSystem;
  double m_toMajor = 0, m_toMinor = 0;
  std::atomic<bool> m_loaded{false};
  std::atomic<bool> m_finished{false};
  std::unique_ptr<CNTv2Thread> m_loader;
};

// Sub-grids read and their total (NUM_FILE) are its progress counts.
class CNTv2Thread : public CGridLoader {
 public:
  CNTv2Thread(CNTv2Grid* grid, std::string folder, std::atomic<bool>* running, GridLoadProgress progress)
      : CGridLoader(std::move(folder), running, std::move(progress)), m_grid(grid) {}
  ~CNTv2Thread() override { Stop(); }
  int Run(std::stop_token stop) override;

 private:
  friend class CNTv2Grid;
  CNTv2Grid* m_grid;
};
