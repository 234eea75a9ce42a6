// Writes gridded harmonic model files byte by byte for the tests: a header,
// one record per node (row 1 is the northernmost) and an extra-data file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace SennixTest {

// Height, east and north: amplitude and phase (degrees) of one constituent.
using Constants = std::array<double, 6>;
constexpr double kAbsent = -1.0;  // a negative amplitude: no data

struct NodeRecord {
  double latitude = 0;
  double longitude = 0;
  std::vector<Constants> constituents;  // header order
};

class GridModel {
 public:
  // Every node gets `fill` for each constituent and its own position.
  GridModel(int rows, int cols, double north, double west, double latitudeSpacing,
            double longitudeSpacing, std::vector<int32_t> numbers, Constants fill);

  NodeRecord& Node(int row, int col);  // both from 1
  const NodeRecord& Node(int row, int col) const;
  // Marks the node as land, or removes its height or its stream data.
  void MakeDry(int row, int col);
  void RemoveStream(int row, int col);
  void RemoveHeight(int row, int col);

  std::string HarmonicsBytes() const;
  // Header fields as they are written; tests may break them.
  int32_t rows, cols;
  double north, west, latitudeSpacing, longitudeSpacing;
  int32_t n;  // written as the count; defaults to numbers.size()
  std::vector<int32_t> numbers;

 private:
  int m_rows, m_cols;
  std::vector<NodeRecord> m_nodes;
};

using ExtraRecord = std::array<double, 16>;
// Sixteen doubles per node in row order, with a blank record 0 in front.
std::string ExtraDataBytes(const std::vector<ExtraRecord>& perNode);
// One record per node: its position, then `level`, `east`, `north`, then
// 105 to 115 as the further values.
std::vector<ExtraRecord> ExtraRecords(const GridModel& model, double level, double east,
                                      double north);

void PutInt(std::string& out, int32_t v);
void PutDouble(std::string& out, double v);

}  // namespace SennixTest
