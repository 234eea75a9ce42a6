/*
 * Builds the bytes of a model file and its extra-data file in memory, so tests can vary any part
 * before writing them. Numbers go out least significant byte first, whatever the host's byte
 * order. The node grid is laid out once at construction with its own private dimensions. Changing
 * the public header fields afterwards therefore alters what is written in the header, not how many
 * node records follow.
 */
#include "model_writer.h"

#include <bit>

namespace SennixTest {

void PutInt(std::string& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  // -2 becomes fe ff ff ff; shifting the unsigned copy keeps sign bits out of it.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

void PutDouble(std::string& out, double v) {
  const auto u = std::bit_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

// n is declared before numbers, so it takes the size before the vector is moved from.
GridModel::GridModel(int rows_, int cols_, double north_, double west_, double latitudeSpacing_,
                     double longitudeSpacing_, std::vector<int32_t> numbers_, Constants fill)
    : rows(rows_), cols(cols_), north(north_), west(west_), latitudeSpacing(latitudeSpacing_),
      longitudeSpacing(longitudeSpacing_), n(static_cast<int32_t>(numbers_.size())),
      numbers(std::move(numbers_)), m_rows(rows_), m_cols(cols_) {
  for (int r = 1; r <= m_rows; ++r) {
    for (int c = 1; c <= m_cols; ++c) {
      NodeRecord node;
      node.latitude = north - (r - 1) * latitudeSpacing;
      node.longitude = west + (c - 1) * longitudeSpacing;
      node.constituents.assign(numbers.size(), fill);
      m_nodes.push_back(node);
    }
  }
}

// Row-major from 1: with 3 columns, (2, 1) is index 3. A column past the end lands in the next
// row; at() throws only outside the whole grid.
NodeRecord& GridModel::Node(int row, int col) { return m_nodes.at((row - 1) * m_cols + col - 1); }

const NodeRecord& GridModel::Node(int row, int col) const {
  return m_nodes.at((row - 1) * m_cols + col - 1);
}

void GridModel::MakeDry(int row, int col) {
  RemoveHeight(row, col);
  RemoveStream(row, col);
}

void GridModel::RemoveStream(int row, int col) {
  // Slots 2 and 4 are the east and north amplitudes. Only the first constituent is marked, so the
  // model needs at least one.
  Node(row, col).constituents[0][2] = kAbsent;
  Node(row, col).constituents[0][4] = kAbsent;
}

void GridModel::RemoveHeight(int row, int col) { Node(row, col).constituents[0][0] = kAbsent; }

std::string GridModel::HarmonicsBytes() const {
  std::string out;
  PutInt(out, rows);
  PutInt(out, cols);
  PutDouble(out, north);
  PutDouble(out, west);
  PutDouble(out, latitudeSpacing);
  PutDouble(out, longitudeSpacing);
  PutInt(out, n);
  for (int32_t number : numbers) PutInt(out, number);
  for (const NodeRecord& node : m_nodes) {
    PutDouble(out, node.latitude);
    PutDouble(out, node.longitude);
    for (const Constants& c : node.constituents) {
      for (double v : c) PutDouble(out, v);
    }
  }
  return out;
}

std::string ExtraDataBytes(const std::vector<ExtraRecord>& perNode) {
  // 128 zero bytes are one record of 16 doubles, so node k, counted from 1, starts at byte 128 k.
  std::string out(128, '\0');
  for (const auto& record : perNode) {
    for (double v : record) PutDouble(out, v);
  }
  return out;
}

std::vector<ExtraRecord> ExtraRecords(const GridModel& model, double level, double east,
                                      double north) {
  std::vector<ExtraRecord> records;
  for (int r = 1; r <= model.rows; ++r) {
    for (int c = 1; c <= model.cols; ++c) {
      ExtraRecord e{};
      e[0] = model.Node(r, c).latitude;
      e[1] = model.Node(r, c).longitude;
      e[2] = level;
      e[3] = east;
      e[4] = north;
      for (int i = 5; i < 16; ++i) e[i] = 100 + i;
      records.push_back(e);
    }
  }
  return records;
}

}  // namespace SennixTest
