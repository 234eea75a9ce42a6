/*
 * Builds shift-grid files as byte strings in memory, leaving it to the caller to store them. The
 * NTv2 writer puts out 16-byte records in a fixed order: overview, then for each sub-grid its
 * header and nodes, then the end record. The NADCON writer uses rows of equal length instead, and
 * its twin function recasts the same grid as a sub-grid layout for the NTv2 writer, so that both
 * formats carry the same shifts. The British text is generated from formulas, node by node.
 */
#include "grid_files.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "geodetic/binary_fields.h"

namespace GridFiles {
namespace {

// Pads with spaces to 8 bytes and cuts anything longer, without a terminator. Sub-grid names that
// share their first 8 characters therefore come out equal.
void Label(std::string& out, const char* label) {
  char field[8];
  std::memset(field, ' ', 8);
  std::memcpy(field, label, std::min<size_t>(8, std::strlen(label)));
  out.append(field, 8);
}

void TextRecord(std::string& out, const char* label, const std::string& text) {
  Label(out, label);
  Label(out, text.c_str());
}

// The four zero bytes fill the record up to 16, which the offset helpers in the header rely on.
void IntRecord(std::string& out, const char* label, int32_t value) {
  Label(out, label);
  GeodeticFiles::PutInt32(out, value);
  out.append(4, '\0');
}

void DoubleRecord(std::string& out, const char* label, double value) {
  Label(out, label);
  GeodeticFiles::PutDouble(out, value);
}

// Shifts put the low byte first whatever the host's order: 1.0f, 0x3F800000, becomes 00 00 80 3F.
void PutFloat(std::string& out, float value) {
  uint32_t u = 0;
  std::memcpy(&u, &value, 4);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

}  // namespace

std::string NTv2File(const std::vector<NTv2SubGridLayout>& subGrids, const std::string& fromSystem,
                     const std::string& toSystem) {
  std::string out;
  IntRecord(out, "NUM_OREC", 11);
  IntRecord(out, "NUM_SREC", 11);
  IntRecord(out, "NUM_FILE", static_cast<int32_t>(subGrids.size()));
  TextRecord(out, "GS_TYPE", "SECONDS");
  TextRecord(out, "VERSION", "TEST1.0");
  TextRecord(out, "SYSTEM_F", fromSystem);
  TextRecord(out, "SYSTEM_T", toSystem);
  DoubleRecord(out, "MAJOR_F", 6378137.0);
  DoubleRecord(out, "MINOR_F", 6356752.314140356);
  DoubleRecord(out, "MAJOR_T", 6378137.0);
  DoubleRecord(out, "MINOR_T", 6356752.314140356);
  for (const NTv2SubGridLayout& g : subGrids) {
    // Both edges carry nodes, hence the added 1: an extent of 3600 at steps of 900 gives 5 rows.
    // Rounding keeps a quotient just under a whole number from losing a row.
    const int rows = static_cast<int>(std::lround((g.nLat - g.sLat) / g.latInc)) + 1;
    const int columns = static_cast<int>(std::lround((g.wLong - g.eLong) / g.longInc)) + 1;
    TextRecord(out, "SUB_NAME", g.name);
    TextRecord(out, "PARENT", g.parent);
    TextRecord(out, "CREATED", "01012024");
    TextRecord(out, "UPDATED", "01012024");
    DoubleRecord(out, "S_LAT", g.sLat);
    DoubleRecord(out, "N_LAT", g.nLat);
    DoubleRecord(out, "E_LONG", g.eLong);
    DoubleRecord(out, "W_LONG", g.wLong);
    DoubleRecord(out, "LAT_INC", g.latInc);
    DoubleRecord(out, "LONG_INC", g.longInc);
    IntRecord(out, "GS_COUNT", rows * columns);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const std::vector<float> v = g.values(r, c);
        // A node always takes four floats; a shorter vector is filled up with zeros and extra
        // values are ignored.
        for (int i = 0; i < 4; ++i) PutFloat(out, i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0.0f);
      }
    }
  }
  Label(out, "END");
  out.append(8, '\0');
  return out;
}

std::string OsgbTextLine(int point, int easting, int northing, double se, double sn, double sg, int flag) {
  char line[128];
  std::snprintf(line, sizeof line, "%d,%d,%d,%.3f,%.3f,%.3f,%d\r\n", point, easting, northing, se, sn, sg, flag);
  return line;
}

std::string OsgbFullText() {
  std::string text;
  text.reserve(876951u * 40);
  int point = 1;
  // The point number runs on across rows as j x 701 + i + 1, reaching 876951 at the last node.
  for (int j = 0; j <= 1250; ++j) {
    for (int i = 0; i <= 700; ++i, ++point) {
      // Land roughly where Great Britain is: a band that moves east going north.
      const bool land = i > 100 + j / 10 && i < 500 + j / 8;
      // Integer division moves the band in whole columns: i runs from 101 to 499 at j = 0 and from
      // 226 to 655 at j = 1250.
      if (land) {
        text += OsgbTextLine(point, i * 1000, j * 1000, 90 + i * 0.01 + std::sin(j * 0.01), -80 + j * 0.03,
                             45 + std::cos(i * 0.02) * 5, 1);
      } else {
        text += OsgbTextLine(point, i * 1000, j * 1000, 0, 0, 0, 0);
      }
    }
  }
  return text;
}

namespace {
void PutWord(std::string& out, const void* p) { out.append(static_cast<const char*>(p), 4); }
}  // namespace

std::string NadconFile(const NadconGrid& g, bool latitude, int nc, int nr) {
  std::string out(56, ' ');
  std::memcpy(out.data(), "NADCON EXTRACTED REGION", 23);
  out += "NADGRD  ";
  // Other counts change the header only; the rows below still follow the grid's own size, so a
  // test can make the two disagree.
  const int32_t ints[3] = {nc == kOwn ? g.nc : nc, nr == kOwn ? g.nr : nr, 1};
  for (const int32_t& i : ints) PutWord(out, &i);
  const float floats[5] = {g.xmin, g.dx, g.ymin, g.dy, 0};
  for (const float& f : floats) PutWord(out, &f);
  // The header takes one whole row record. Its 96 bytes need nc of at least 23, as (23 + 1) x 4 =
  // 96; with fewer columns this would cut it.
  out.resize(static_cast<size_t>(g.nc + 1) * 4, '\0');
  for (int r = 0; r < g.nr; ++r) {
    out.append(4, '\0');
    for (int c = 0; c < g.nc; ++c) {
      const float v = static_cast<float>(latitude ? g.lat(c, r) : g.lon(c, r));
      PutWord(out, &v);
    }
  }
  return out;
}

std::string NTv2Twin(const NadconGrid& g) {
  NTv2SubGridLayout s;
  s.name = "NADCON";
  s.sLat = g.ymin * 3600.0;
  s.nLat = (g.ymin + (g.nr - 1) * static_cast<double>(g.dy)) * 3600.0;
  s.wLong = -static_cast<double>(g.xmin) * 3600.0;
  // West is positive here, so signs flip: xmin -100, dx 0.25 and 41 columns give wLong 360000 and
  // eLong 324000.
  s.eLong = -(g.xmin + (g.nc - 1) * static_cast<double>(g.dx)) * 3600.0;
  s.latInc = g.dy * 3600.0;
  s.longInc = g.dx * 3600.0;
  s.values = [g](int r, int c) {
    // NTv2 columns start in the east and NADCON's in the west: with 41 columns, c = 0 reads column
    // 40.
    const int col = g.nc - 1 - c;
    return std::vector<float>{static_cast<float>(g.lat(col, r)), static_cast<float>(g.lon(col, r)), 0, 0};
  };
  return NTv2File({s});
}

}  // namespace GridFiles
