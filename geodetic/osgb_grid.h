// The British OSTN02/OSGM02 shift grid: 701 x 1251 nodes 1 km apart carrying
// an easting shift, a northing shift and a geoid height, held whole in memory
// and filled in the background by its loader from the node file of our own
// or, the first time, from the published text file.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "geodetic/grid_loader.h"

class COsgbGrid;
class COsgbThread;

inline constexpr int kOsgbColumns = 701;   // east index 0-700
inline constexpr int kOsgbRows = 1251;     // north index 0-1250
inline constexpr int32_t kOsgbNodes = kOsgbColumns * kOsgbRows;
inline constexpr const char* kOsgbBaseName = "OSTN02_OSGM02_GB";

// Starts filling `grid` from `folder` (ending with "/") unless it is already
// loaded: a loader still running for it is stopped and joined first.
// `running` (optional) is true until the loader ends. True when started.
bool StartOsgbLoader(COsgbGrid& grid, const std::string& folder, std::atomic<bool>* running = nullptr,
                     GridLoadProgress progress = {});

class COsgbGrid {
 public:
  COsgbGrid();
  // Stops and joins a loader still filling the grid, then frees the nodes.
  ~COsgbGrid();
  COsgbGrid(const COsgbGrid&) = delete;
  COsgbGrid& operator=(const COsgbGrid&) = delete;

  // These three first stop and join a running loader: the owner's changes
  // never meet the loader's.
  void Allocate();
  void Free();
  bool SetNode(int eastIndex, int northIndex, double se, double sn, double sg);

  // True once every node has been filled (not merely allocated).
  bool IsLoaded() const { return m_loaded.load(std::memory_order_acquire); }
  // True when neither grid file could be opened.
  bool HasFailed() const { return m_failed.load(std::memory_order_acquire); }
  const std::string& GetFolder() const { return m_folder; }

  // Bilinear value of se (which 0), sn (1) or sg (2) in the cell whose
  // south-west node is (eastIndex, northIndex); 0 when a corner is 0.
  double Interpolate(double fy, double fx, int eastIndex, int northIndex, int which) const;
  // ETRS89 grid co-ordinates and ellipsoidal height to OSGB36 easting,
  // northing and orthometric height. False, with zero outputs, until the grid
  // is loaded, outside the grid or in a cell with a zero node.
  bool Forward(double E, double N, double h, double& outE, double& outN, double* outH = nullptr) const;
  // The reverse, by iteration to 0.001 m; false with zero outputs as above.
  bool Inverse(double E, double N, double H, double& outE, double& outN, double* outh = nullptr) const;

  // The running or last loader; null before the first start.
  const COsgbThread* Loader() const { return m_loader.get(); }
  // Asks a running loader to stop and waits for it.
  void StopLoader();

 private:
  friend class COsgbThread;
  friend bool StartOsgbLoader(COsgbGrid&, const std::string&, std::atomic<bool>*, GridLoadProgress);
  void AllocateNodes();
  void FreeNodes();
  bool StoreNode(int eastIndex, int northIndex, double se, double sn, double sg);
  bool Shifts(double E, double N, double& se, double& sn, double& sg) const;

  std::vector<double> m_nodes;  // se, sn, sg per node; node i + 701 j
  std::string m_folder;
  std::atomic<bool> m_loaded{false};
  std::atomic<bool> m_failed{false};
  std::unique_ptr<COsgbThread> m_loader;
};

// Fills a grid from "OSTN02_OSGM02_GB.bin" in its folder, or from
// "OSTN02_OSGM02_GB.txt", writing the node file from it for the next time.
class COsgbThread : public CGridLoader {
 public:
  COsgbThread(COsgbGrid* grid, std::string folder, std::atomic<bool>* running, GridLoadProgress progress)
      : CGridLoader(std::move(folder), running, std::move(progress)), m_grid(grid) {}
  ~COsgbThread() override { Stop(); }
  int Run(std::stop_token stop) override;

 private:
  bool ReadNodeFile(std::stop_token stop);
  bool ReadTextFile(std::stop_token stop);
  void Step(std::stop_token stop) { Report(stop, Count() + 1, kOsgbNodes); }

  COsgbGrid* m_grid;
};
