// Chart update merge and the check values of the full-resolution files,
// checked against zlib's CRC-32.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "oravel/oravel.h"
#include "oravel/update/crc32.h"
#include "testenv/test_env.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

constexpr int kColumns = 4, kRows = 3, kTiles = kColumns * kRows;

uint32_t ZlibCrc(const Bytes& b) {
  return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size())));
}

// Low byte first whatever the host's byte order: 0xDEADBEEF becomes EF BE AD DE.
Bytes Le32(uint32_t v) {
  Bytes b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(v >> (8 * i));
  return b;
}

// Builds one eight-byte index entry: column, row, 16-bit size and 32-bit offset, the numbers low
// byte first. Tile 7 with 40000 bytes gives column 3, row 1 and size bytes 40 9C. The size must
// stay below 65536, since higher bits are dropped.
Bytes Entry(int tile, size_t size, uint32_t offset) {
  Bytes b(8, '\0');
  b[0] = static_cast<char>(tile % kColumns);
  b[1] = static_cast<char>(tile / kColumns);
  b[2] = static_cast<char>(size & 0xFF);
  b[3] = static_cast<char>(size >> 8);
  b.replace(4, 4, Le32(offset));
  return b;
}

// The same seed and size give the same bytes, so expected values can be rebuilt. The k >> 7 term
// keeps the pattern from repeating every 256 bytes, so data copied from the wrong block shows up.
Bytes TileData(int seed, size_t size) {
  Bytes b(size, '\0');
  for (size_t k = 0; k < size; ++k) b[k] = static_cast<char>((seed * 37 + k * 13 + (k >> 7)) & 0xFF);
  return b;
}

// A file that cannot be opened reads as an empty string, so a comparison with real content fails.
Bytes ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The stream closes on return, so the bytes are on file before the
// library opens it.
void WriteBytes(const fs::path& p, const Bytes& b) {
  std::ofstream f(p, std::ios::binary);
  f.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// A chart of 4 x 3 tiles whose raster holds the tiles in reverse order with
// gaps between them; tile 7 is larger than 16 KiB.
struct Chart {
  std::vector<Bytes> tiles;
  Bytes index, raster;
};

// The raster starts with three filler bytes, then tile 11 (391 bytes) at offset 3 and tile 10 at 3
// + 391 + 3 = 397. Raster order thus differs from index order, and code that ignored the offsets
// would read wrong tiles.
Chart MakeChart() {
  Chart c;
  for (int i = 0; i < kTiles; ++i) c.tiles.push_back(TileData(i, i == 7 ? 40000 : 50 + 31 * i));
  std::vector<uint32_t> offsets(kTiles);
  c.raster = "GAP";
  for (int i = kTiles - 1; i >= 0; --i) {
    offsets[i] = static_cast<uint32_t>(c.raster.size());
    c.raster += c.tiles[i] + "gap";
  }
  Bytes data;  // the tiles in index order: what the raster's check value covers
  for (int i = 0; i < kTiles; ++i) {
    c.index += Entry(i, c.tiles[i].size(), offsets[i]);
    data += c.tiles[i];
  }
  // The check value is computed before it is appended, so it covers the entries but not itself.
  c.index += Le32(ZlibCrc(c.index));
  c.raster += Le32(ZlibCrc(data));
  return c;
}

// What a merge must write: the tiles contiguous in index order.
struct Expected {
  Bytes index, raster;
  uint32_t indexCrc = 0, rasterCrc = 0;
};

Expected Merged(const std::vector<Bytes>& tiles) {
  Expected e;
  Bytes data, entries;
  for (int i = 0; i < kTiles; ++i) {
    // The offset is the data size before this tile is added: with the chart's own tiles, 0, then
    // 50, then 50 + 81 = 131.
    entries += Entry(i, tiles[i].size(), static_cast<uint32_t>(data.size()));
    data += tiles[i];
  }
  e.rasterCrc = ZlibCrc(data);
  e.indexCrc = ZlibCrc(entries);
  e.raster = data + Le32(e.rasterCrc);
  e.index = entries + Le32(e.indexCrc);
  return e;
}

class GeoUpdate : public TestSupport::TestEnv {
 protected:
  // Each test starts from a freshly written index and raster pair, so one test's damage cannot
  // reach the next.
  void SetUp() override {
    TestEnv::SetUp();
    m_dir = MakeDir("chart");
    m_chart = MakeChart();
    WriteBytes(Chi(), m_chart.index);
    WriteBytes(m_dir / "4000.CHR", m_chart.raster);
  }
  fs::path Chi() const { return m_dir / "4000.CHI"; }
  fs::path Upi() const { return m_dir / "4000.UPI"; }

  // Writes an update of (tile, data) pairs in the order given.
  void WriteUpdate(const std::vector<std::pair<int, Bytes>>& update) {
    Bytes index, raster;
    for (const auto& [tile, data] : update) {
      // Offsets count from the start of the update raster, so this must be taken before the data
      // is appended.
      index += Entry(tile, data.size(), static_cast<uint32_t>(raster.size()));
      raster += data;
    }
    index += Le32(0xDEADBEEF);  // a trailing check value is ignored
    WriteBytes(Upi(), index);
    WriteBytes(m_dir / "4000.UPR", raster);
  }

  // Passes the check values wanted of the merged files, as four bytes each. The tests expect 1 for
  // a completed merge and 0 for a refused one. The raster names are not passed, so the library has
  // to derive them from the two index paths.
  int16_t Update(uint32_t rasterCrc, uint32_t indexCrc) {
    const Bytes r = Le32(rasterCrc), i = Le32(indexCrc);
    return UpdateChart(Chi().string().c_str(), Upi().string().c_str(),
                       reinterpret_cast<const uint8_t*>(r.data()), reinterpret_cast<const uint8_t*>(i.data()));
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Also demands that both update files exist, so it suits only cases that have not removed one.
  void ExpectUntouched(const char* why) {
    EXPECT_EQ(ReadBytes(Chi()), m_chart.index) << why;
    EXPECT_EQ(ReadBytes(m_dir / "4000.CHR"), m_chart.raster) << why;
    EXPECT_EQ(Names(), (std::vector<std::string>{"4000.CHI", "4000.CHR", "4000.UPI", "4000.UPR"}))
        << why << ": temporary files left behind";
  }

  fs::path m_dir;
  Chart m_chart;
};

TEST_F(GeoUpdate, EmptyUpdateRewritesTheTilesContiguously) {
  WriteUpdate({});
  Expected e = Merged(m_chart.tiles);
  ASSERT_EQ(Update(e.rasterCrc, e.indexCrc), 1);
  EXPECT_EQ(ReadBytes(Chi()), e.index);
  EXPECT_EQ(ReadBytes(m_dir / "4000.CHR"), e.raster);
  EXPECT_EQ(CheckCRC(Chi().string().c_str()), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"4000.CHI", "4000.CHR", "4000.UPI", "4000.UPR"}));
}

// Tile 5 shrinks from 205 to 100 bytes and tile 9 grows from 329 to 20000, so the offsets of the
// tiles after them must move as well.
TEST_F(GeoUpdate, TilesFiveAndNineAreReplaced) {
  const Bytes five = TileData(105, 100), nine = TileData(109, 20000);
  WriteUpdate({{5, five}, {9, nine}});
  std::vector<Bytes> tiles = m_chart.tiles;
  tiles[5] = five;
  tiles[9] = nine;
  Expected e = Merged(tiles);
  ASSERT_EQ(Update(e.rasterCrc, e.indexCrc), 1);
  EXPECT_EQ(ReadBytes(Chi()), e.index);
  EXPECT_EQ(ReadBytes(m_dir / "4000.CHR"), e.raster);
  EXPECT_EQ(CheckCRC(Chi().string().c_str()), 1);
}

TEST_F(GeoUpdate, UpdatesThatCannotAllBeMergedLeaveTheChartAlone) {
  const Bytes five = TileData(105, 100), nine = TileData(109, 20000);
  // What the out-of-order merge used to make: tile 9 replaced, tile 5 kept.
  std::vector<Bytes> partial = m_chart.tiles;
  partial[9] = nine;
  // These check values fit a chart with only tile 9 replaced, so a merge that dropped tile 5 would
  // not be caught by its check values.
  Expected partialCrc = Merged(partial);
  struct Case {
    const char* name;
    std::vector<std::pair<int, Bytes>> update;
  };
  const Case cases[] = {
      {"entries out of order", {{9, nine}, {5, five}}},
      {"an entry that matches no tile", {{5, five}, {kTiles + 20, nine}}},
  };
  for (const Case& c : cases) {
    WriteUpdate(c.update);
    EXPECT_EQ(Update(partialCrc.rasterCrc, partialCrc.indexCrc), 0) << c.name;
    ExpectUntouched(c.name);
  }
}

TEST_F(GeoUpdate, BadCheckValuesOrShortUpdateFail) {
  const Bytes five = TileData(105, 100);
  std::vector<Bytes> tiles = m_chart.tiles;
  tiles[5] = five;
  Expected e = Merged(tiles);

  WriteUpdate({{5, five}});
  EXPECT_EQ(Update(e.rasterCrc ^ 1, e.indexCrc), 0);
  ExpectUntouched("wrong raster check value");
  EXPECT_EQ(Update(e.rasterCrc, e.indexCrc ^ 0x100), 0);
  ExpectUntouched("wrong index check value");

  WriteBytes(m_dir / "4000.UPR", five.substr(0, 60));  // shorter than its entry says
  EXPECT_EQ(Update(e.rasterCrc, e.indexCrc), 0);
  ExpectUntouched("short update raster");

  // From here an update file is missing, so the index is compared directly instead of through
  // ExpectUntouched.
  fs::remove(m_dir / "4000.UPR");
  EXPECT_EQ(Update(e.rasterCrc, e.indexCrc), 0);
  EXPECT_EQ(ReadBytes(Chi()), m_chart.index);

  WriteUpdate({{5, five}});
  fs::remove(Upi());
  EXPECT_EQ(Update(e.rasterCrc, e.indexCrc), 0);
  EXPECT_EQ(ReadBytes(Chi()), m_chart.index);

  // A chart index pointing past its raster.
  WriteUpdate({});
  Bytes badIndex = m_chart.index;
  // Bytes 4 to 7 hold the offset of the first entry.
  badIndex.replace(4, 4, Le32(0x7FFFFFF0));
  WriteBytes(Chi(), badIndex);
  EXPECT_EQ(Update(e.rasterCrc, e.indexCrc), 0);
  EXPECT_EQ(ReadBytes(Chi()), badIndex);
}

TEST_F(GeoUpdate, CheckCrcMatchesZlibAndSeesOneByte) {
  EXPECT_EQ(Oravel::ComputeCrc32("123456789", 9), 0xCBF43926u);  // the standard check value
  const Bytes sample = TileData(3, 100000);
  EXPECT_EQ(Oravel::ComputeCrc32(sample.data(), sample.size()), ZlibCrc(sample));

  EXPECT_EQ(CheckCRC(Chi().string().c_str()), 1);
  // One byte changed inside tile 7 (the large one).
  Bytes raster = m_chart.raster;
  // Reads the low 16 bits of tile 7's offset from index bytes 60 and 61. That is enough because
  // only tiles 11 to 8 and the fillers precede it: 1378 + 15 = 1393.
  const size_t inTile7 = static_cast<size_t>(static_cast<unsigned char>(m_chart.index[7 * 8 + 4])) |
                         (static_cast<size_t>(static_cast<unsigned char>(m_chart.index[7 * 8 + 5])) << 8);
  // 30000 lies within the tile's 40000 bytes but past its first 16 KiB, so a check that stopped
  // after one such block would miss the change.
  raster[inTile7 + 30000] ^= 0x01;
  WriteBytes(m_dir / "4000.CHR", raster);
  EXPECT_EQ(CheckCRC(Chi().string().c_str()), 0);
  // A byte in a gap that no entry covers is not seen.
  raster = m_chart.raster;
  // Byte 1 belongs to the filler before the first stored tile.
  raster[1] ^= 0x55;
  WriteBytes(m_dir / "4000.CHR", raster);
  EXPECT_EQ(CheckCRC(Chi().string().c_str()), 1);
  // One byte of the index.
  WriteBytes(m_dir / "4000.CHR", m_chart.raster);
  Bytes index = m_chart.index;
  // Byte 10 is the low size byte of the second entry, turning 81 into 80.
  index[10] ^= 0x01;
  WriteBytes(Chi(), index);
  EXPECT_EQ(CheckCRC(Chi().string().c_str()), 0);
  // No entries: the raster's stored value must be 0.
  WriteBytes(Chi(), Le32(0));
  WriteBytes(m_dir / "4000.CHR", Le32(0));
  EXPECT_EQ(CheckCRC(Chi().string().c_str()), 1);
  WriteBytes(m_dir / "4000.CHR", Le32(7));
  EXPECT_EQ(CheckCRC(Chi().string().c_str()), 0);
  // Missing and too-short files.
  EXPECT_EQ(CheckCRC((m_dir / "none.CHI").string().c_str()), 0);
  // Two bytes cannot even hold the four-byte check value.
  WriteBytes(Chi(), "ab");
  EXPECT_EQ(CheckCRC(Chi().string().c_str()), 0);
}

// Only the index path is given, so where file names are case-sensitive the raster must be found
// under a lower-case extension.
TEST_F(GeoUpdate, RasterFoundWhateverTheCaseOfItsExtension) {
  fs::rename(m_dir / "4000.CHR", m_dir / "4000.chr");
  EXPECT_EQ(CheckCRC(Chi().string().c_str()), 1);
}

}  // namespace
