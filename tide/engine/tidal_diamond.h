// Tidal diamonds: a chart point's stream table (direction and spring and
// neap rates by hours from high water at a standard port) turned into the
// set and rate at a moment and an arrow to draw.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CNP159;

struct TidalDiamondRow {
  double hours = 0;       // from high water at the reference port
  int32_t direction = 0;  // degrees true
  double springRate = 0;  // metres per second
  double neapRate = 0;    // metres per second
};

struct TidalDiamondPoint {
  int32_t x = 0, y = 0;
};

inline constexpr int kTidalDiamondRows = 25;

struct TidalDiamondDef {
  std::string letter;
  std::string portNumber;  // the reference standard port
  std::string portName;
  double longitude = 0, latitude = 0;  // radians
  char referenceLetter = 'H';
  int32_t rowCount = 0;  // rows in use, at most 25
  std::array<TidalDiamondRow, kTidalDiamondRows> rows{};
  double set = 0;   // degrees, computed
  double rate = 0;  // metres per second, computed
  std::array<TidalDiamondPoint, 8> arrow{};  // outline, then the centre; computed
  double reserved = 0;
};

class CTidalDiamond {
 public:
  // Set, rate and arrow at a time of the reference port's zone time. Changes
  // nothing without an engine, when the reference port is not loaded or when
  // the table has fewer than two rows.
  void ComputeSetAndRate(int dayOfYear, int year, double secondsOfDay, CNP159* engine, TidalDiamondDef* def);
  // The arrow from the set and rate: an outline pointing along the set
  // (90 degrees towards positive x), all zeros for no stream.
  static void ComputeArrow(TidalDiamondDef* def);

  int32_t m_PortIndex = 0;  // where the reference port was found last
  std::vector<TidalDiamondDef> m_Diamonds;  // the diamonds of one chart or area
};
