// Reading a chart raster into one picture, its extent, and its BMP copy.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine_test.h"
#include "oravel/chart_raster.h"

namespace {

using ReadChartTest = EngineTest;
namespace fs = std::filesystem;

// A picture with bands, lines and a blank strip, different in every tile.
QImage Patterned(int width, int height) {
  QImage image = MiniChart::Picture(width, height, 1);
  for (int y = 0; y < height; ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      // The bands use indexes 1 to 20 and so hold no blank themselves: x = 80, y = 40 gives (10 +
      // 10) % 20 + 1 = 1. The blank patch is set last so that it also covers the dark line at x =
      // 7.
      int v = ((x / 8 + y / 4) % 20) + 1;
      if (x % 50 == 7) v = 2;                     // one-pixel dark lines
      if (y > height - 20 && x < 30) v = 0;        // some blank
      line[x] = static_cast<uchar>(v);
    }
  }
  return image;
}

void ExpectSamePixels(const QImage& a, const QImage& b) {
  ASSERT_EQ(a.size(), b.size());
  // Compares indexes, not colours, and goes line by line because QImage pads its lines to 4 bytes.
  // It takes one byte a pixel, so both images must be 8-bit. A failed ASSERT leaves this helper,
  // not the calling test.
  for (int y = 0; y < a.height(); ++y)
    ASSERT_EQ(0, std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<size_t>(a.width())))
        << "line " << y;
}

TEST_F(ReadChartTest, BuildsThePictureWithTheChosenPalette) {
  MiniChart::Recipe recipe{Patterned(300, 200)};
  ASSERT_TRUE(OpenAndRead(recipe, 400, 300, 2));
  const Oravel::ChartObject& chart = Oravel::TheChart();
  ASSERT_EQ(chart.m_raster.format(), QImage::Format_Indexed8);
  // Tiles are 128 pixels square: 300 x 200 needs 3 x 2 of them, which makes 384 x 256.
  EXPECT_EQ(chart.m_raster.size(), QSize(384, 256));
  ASSERT_EQ(chart.m_raster.colorTable().size(), 128);
  EXPECT_EQ(chart.m_raster.colorTable()[9], MiniChart::FixtureColour(2, 9));
  EXPECT_EQ(chart.m_palette, 2);
  EXPECT_EQ(chart.m_pixelSize, 128);
  EXPECT_EQ(chart.m_view.clientWidth, 400);
  EXPECT_EQ(chart.m_view.clientHeight, 300);
  EXPECT_EQ(chart.m_tiles.endColumn, 3);
  EXPECT_EQ(chart.m_tiles.endRow, 2);
  // The part of the tiles beyond the 300 x 200 picture is expected to hold index 0.
  QImage expected = MiniChart::Picture(384, 256, 0);
  for (int y = 0; y < 200; ++y) std::memcpy(expected.scanLine(y), recipe.full.constScanLine(y), 300);
  ExpectSamePixels(chart.m_raster, expected);
  EXPECT_EQ(chart.m_chartWidth, 300);
  // Blank under the left column: 56 padding lines and the 19 blank lines of the picture.
  EXPECT_EQ(chart.m_chartHeight, 256 - 56 - 19);
}

TEST_F(ReadChartTest, ExtentDropsTheBlankMargin) {
  // 3 x 2 tiles; the top line ends in 40 blank pixels and the left column in
  // 200: the height loses at most 128.
  QImage picture = MiniChart::Picture(384, 256, 1);
  // The width is measured on the top line alone: the lines below keep index 1 up to column 383,
  // yet the result is 384 - 40 = 344.
  for (int x = 344; x < 384; ++x) picture.scanLine(0)[x] = 0;
  // The left column is blank for 200 lines, but the loss stops at 128, so the height is 256 - 128
  // = 128 and not 56.
  for (int y = 56; y < 256; ++y) picture.scanLine(y)[0] = 0;
  ASSERT_TRUE(OpenAndRead(MiniChart::Recipe{picture}));
  EXPECT_EQ(Oravel::TheChart().m_chartWidth, 344);
  EXPECT_EQ(Oravel::TheChart().m_chartHeight, 128);
  OravelSize size{};
  // The size handed back is the extent times the pixel size over 128: 344 x 64 / 128 = 172 and 128
  // x 64 / 128 = 64.
  SetPixelSize(&m_window, &size, 64);
  EXPECT_EQ(size.width, 172);
  EXPECT_EQ(size.height, 64);
  SetPixelSize(&m_window, &size, 256);
  EXPECT_EQ(size.width, 688);
  EXPECT_EQ(size.height, 256);
}

TEST_F(ReadChartTest, ResolutionComesFromTheFileExtension) {
  MiniChart::Recipe recipe{Patterned(512, 256)};
  recipe.low = Patterned(200, 100);
  MiniChart::Written w;
  ASSERT_EQ(Open(recipe, &w, "CHR/9001"), 1);  // "CHR" in a folder name must not matter
  m_window.resize(100, 100);
  ASSERT_EQ(ReadChart(&m_window, nullptr, w.lowRaster.c_str(), 0), 1);
  // The low raster of 200 x 100 takes 2 x 1 tiles. Had the "CHR" in the folder name decided, the 4
  // x 2 tiles of the full raster would be used.
  EXPECT_EQ(Oravel::TheChart().m_raster.size(), QSize(256, 128));
  EXPECT_EQ(Oravel::TheChart().m_chartWidth, 200);
  // The name now ends in lower case while the file on disk does not, so both the choice of
  // resolution and the file lookup have to ignore case.
  std::string lower = w.fullRaster.substr(0, w.fullRaster.size() - 3) + "chr";
  ASSERT_EQ(ReadChart(&m_window, nullptr, lower.c_str(), 0), 1);
  EXPECT_EQ(Oravel::TheChart().m_raster.size(), QSize(512, 256));
}

TEST_F(ReadChartTest, AFailedReadLeavesTheObjectAsItWas) {
  MiniChart::Written w;
  ASSERT_TRUE(OpenAndRead(MiniChart::Recipe{Patterned(256, 128)}, 320, 200, 0, &w));
  OravelSize size{};
  SetPixelSize(&m_window, &size, 256);
  Oravel::ChartObject& chart = Oravel::TheChart();
  const std::string path = chart.m_path;
  // An equal cache key later means that the image was neither replaced nor modified, which is
  // stricter than comparing its pixels.
  const qint64 raster = chart.m_raster.cacheKey();
  // The window size here, the palette 1 asked for below and the pixel size 256 set above all
  // differ from what a successful read would leave or has left. A read that stored its values
  // before failing would therefore show.
  m_window.resize(999, 999);
  const std::vector<std::string> bad = {
      w.folder.string() + "/9001.TXT",           // neither resolution
      w.folder.string() + "/missing.LOR",        // cannot be opened
      w.folder.string() + "/9001CHR",            // "CHR" without an extension
  };
  for (const std::string& target : bad) {
    SCOPED_TRACE(target);
    EXPECT_EQ(ReadChart(&m_window, nullptr, target.c_str(), 1), 0);
    EXPECT_EQ(chart.m_path, path);
    EXPECT_EQ(chart.m_raster.cacheKey(), raster);
    EXPECT_EQ(chart.m_view.clientWidth, 320);
    EXPECT_EQ(chart.m_tiles.endColumn, 2);
    EXPECT_EQ(chart.m_palette, 0);
    EXPECT_EQ(chart.m_pixelSize, 256);
  }
}

TEST_F(ReadChartTest, DamagedTilesGiveBlankAreasNotFailures) {
  MiniChart::Recipe recipe{MiniChart::Picture(384, 128, 5)};
  MiniChart::Written w;
  ASSERT_EQ(Open(recipe, &w), 1);
  // Tile 1 points past the end of the raster; tile 2 is cut to 3 bytes.
  std::string index;
  {
    std::ifstream in(w.folder / "9001.CHI", std::ios::binary);
    index.assign(std::istreambuf_iterator<char>(in), {});
  }
  // An index entry takes 8 bytes, with a 16-bit length at byte 2 and a 32-bit offset at byte 4.
  // Entry 1 starts at byte 8 and gets the offset 2^30; entry 2 starts at byte 16 and gets the
  // length 3.
  index.replace(8 + 4, 4, MiniChart::U32(1u << 30));
  index.replace(16 + 2, 2, MiniChart::U16(3));
  {
    std::ofstream out(w.folder / "9001.CHI", std::ios::binary | std::ios::trunc);
    out << index;
  }
  // The index is loaded by OpenChart, so the chart must be opened again before the changed bytes
  // count.
  ASSERT_EQ(OpenChart(w.headerPath.c_str(), &w.layout, static_cast<int16_t>(w.headerLineLength)), 1);
  ASSERT_EQ(ReadChart(&m_window, nullptr, w.fullRaster.c_str(), 0), 1);
  const QImage& raster = Oravel::TheChart().m_raster;
  EXPECT_EQ(raster.pixelIndex(10, 10), 5u);
  EXPECT_EQ(raster.pixelIndex(128 + 10, 10), 0u);   // unreadable tile
  EXPECT_EQ(raster.pixelIndex(256 + 127, 127), 0u);  // short tile: the rest is blank
  EXPECT_EQ(raster.pixelIndex(256, 0), 5u);          // its first run survives
}

TEST_F(ReadChartTest, MissingPaletteFallsBackToDay) {
  MiniChart::Recipe recipe{Patterned(256, 128)};
  const std::string decode = MiniChart::FixtureDecodeBody();
  // Colour record 0 is the one palette in the file, and the read below asks for palette 2. Both
  // decoding tables stay in, since the open fails without them. The length field of a record
  // includes its 8-byte header.
  recipe.paletteRecords =
      MiniChart::ColourRecord(0) +
      MiniChart::PaletteRecord(255, 2, static_cast<int>(8 + decode.size()), 0, decode) +
      MiniChart::PaletteRecord(255, 1, static_cast<int>(8 + decode.size()), 0, decode);
  ASSERT_TRUE(OpenAndRead(recipe, 100, 100, 2));
  EXPECT_EQ(Oravel::TheChart().m_raster.colorTable()[9], MiniChart::FixtureColour(0, 9));
}

TEST_F(ReadChartTest, ARasterTooLargeForMemoryShowsTheErrorBoxAndChangesNothing) {
  Oravel::ChartObject chart;
  chart.m_path = "open";
  // 30,000 tiles of 128 pixels are 3,840,000 pixels a side, about 14.7 TB at one byte a pixel. The
  // raster file itself exists, so the failure does not come from opening it.
  chart.m_layout = OravelChartTileLayout{0, 30000, 30000, 1, 1};
  std::string raster = WriteFile("big/9001.CHR", "x").string();
  EXPECT_FALSE(Oravel::ReadChartRaster(chart, 100, 100, raster, 0));
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().title, "ERROR Main Chart Bitmap");
  EXPECT_EQ(Platform::Mb::IconOf(Prompter().Last().flags), Platform::Mb::Information);
  EXPECT_EQ(chart.m_path, "open");
  EXPECT_FALSE(chart.HasRaster());
  EXPECT_EQ(chart.m_view.clientWidth, 0);
}

TEST(BitmapOutputPath, FollowsTheChartPath) {
  std::string folder;
  // Without a target the path loses its file name and three folders (2045, UK and Charts), gains
  // BMPS and keeps its own kind of separator.
  EXPECT_EQ(Oravel::BitmapOutputPath("D:\\Data\\Charts\\UK\\2045\\2045.CHR", "", &folder),
            "D:\\Data\\BMPS\\2045.BMP");
  EXPECT_EQ(folder, "D:\\Data\\BMPS");
  EXPECT_EQ(Oravel::BitmapOutputPath("/h/Data/Charts/UK/2045/2045.CHR", "", &folder),
            "/h/Data/BMPS/2045.BMP");
  EXPECT_EQ(Oravel::BitmapOutputPath("/h/Data/Charts/UK/2045/2045.CHR", "/out/", &folder),
            "/out/2045.BMP");
  // With a target given there is no default folder, and the value left by the call before is
  // cleared.
  EXPECT_EQ(folder, "");
  EXPECT_EQ(Oravel::BitmapOutputPath("/h/c/2045.LOR", "/out/x.bmp", &folder), "/out/x.bmp");
  // This path has fewer than three folders to drop, so BMPS goes below the first one.
  EXPECT_EQ(Oravel::BitmapOutputPath("c/2045.LOR", "", &folder), "c/BMPS/2045.BMP");
}

// Reads a BMP with PIL: width, height, mode, the 256 palette colours and the
// pixel indexes top line first, one item a line.
std::vector<std::string> ReadWithPil(const fs::path& file) {
  // The script prints three lines: the format, 768 palette values (256 x 3) and the pixels. Hex
  // keeps the pixel bytes intact on a text stream.
  const char* script =
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.open(sys.argv[1])\n"
      "print(im.width, im.height, im.mode, im.format)\n"
      "print(' '.join(str(v) for v in im.getpalette()[:768]))\n"
      "print(bytes(im.getdata()).hex())\n";
  QProcess python;
  python.start(ORAVEL_TEST_PYTHON3, {"-c", script, QString::fromStdString(file.string())});
  if (!python.waitForFinished(20000) || python.exitCode() != 0) {
    // FAIL() needs a void function, so the failure is only recorded here; the empty result then
    // stops the caller at its check for three lines.
    ADD_FAILURE() << "python3 with PIL failed: " << python.readAllStandardError().toStdString();
    return {};
  }
  std::vector<std::string> lines;
  std::istringstream in(python.readAllStandardOutput().toStdString());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ReadChartTest, BitmapCopyReadsBackWithPil) {
  MiniChart::Written w;
  ASSERT_TRUE(OpenAndRead(MiniChart::Recipe{Patterned(256, 128)}, 100, 100, 1, &w));
  // With no target the copy goes to BMPS beside the folder three levels up.
  fs::path deep = Home() / "Data" / "Charts" / "UK" / "9001";
  fs::create_directories(deep);
  for (const auto& entry : fs::directory_iterator(w.folder)) fs::copy(entry.path(), deep / entry.path().filename());
  std::string raster = (deep / "9001.CHR").string();
  // The set was opened in charts/9001 but is read from the deep folder, and the place of the copy
  // follows the raster that was read.
  ASSERT_EQ(ReadChart(&m_window, nullptr, raster.c_str(), 1), 1);
  ASSERT_EQ(RealignChart(""), 1);
  fs::path bmp = Home() / "Data" / "BMPS" / "9001.BMP";
  ASSERT_TRUE(fs::exists(bmp));
  // The 1,078 bytes are 14 + 40 for the two BMP headers and 256 x 4 for the colour table.
  EXPECT_EQ(fs::file_size(bmp), 33846u);  // 1,078 + 256 x 128

  std::vector<std::string> pil = ReadWithPil(bmp);
  ASSERT_EQ(pil.size(), 3u);
  EXPECT_EQ(pil[0], "256 128 P BMP");
  std::istringstream palette(pil[1]);
  std::vector<int> rgb;
  for (int v; palette >> v;) rgb.push_back(v);
  ASSERT_EQ(rgb.size(), 768u);
  for (int i = 0; i < 256; ++i) {
    // The chart has 128 colours; the upper half of the BMP's table is filled with black.
    QRgb expected = i < 128 ? MiniChart::FixtureColour(1, i) : qRgb(0, 0, 0);
    ASSERT_EQ(qRgb(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]), expected) << "colour " << i;
  }
  QByteArray pixels = QByteArray::fromHex(QByteArray::fromStdString(pil[2]));
  const QImage& picture = Oravel::TheChart().m_raster;
  ASSERT_EQ(pixels.size(), 256 * 128);
  for (int y = 0; y < 128; ++y)
    ASSERT_EQ(0, std::memcmp(pixels.constData() + y * 256, picture.constScanLine(y), 256)) << y;

  // A folder target ending in a separator, and a file target replacing a file.
  fs::path out = MakeDir("out");
  EXPECT_EQ(RealignChart((out.string() + "/").c_str()), 1);
  EXPECT_TRUE(fs::exists(out / "9001.BMP"));
  std::string file = (out / "copy.bmp").string();
  std::ofstream(file) << "old";
  EXPECT_EQ(RealignChart(file.c_str()), 1);
  EXPECT_EQ(fs::file_size(file), 33846u);
  // Missing folders of a given target are not created and the copy fails, whereas BMPS of the
  // default target is created above.
  EXPECT_EQ(RealignChart((Home() / "no" / "such" / "folder/").string().c_str()), 0);
}

TEST_F(ReadChartTest, BitmapCopyUsesExistingFoldersWhateverTheirCase) {
  fs::path deep = Home() / "Data" / "Charts" / "UK" / "9001";
  MiniChart::Written w = MiniChart::Write(deep, MiniChart::Recipe{Patterned(256, 128)});
  ASSERT_EQ(OpenChart(w.headerPath.c_str(), &w.layout, static_cast<int16_t>(w.headerLineLength)), 1);
  ASSERT_EQ(ReadChart(&m_window, nullptr, w.fullRaster.c_str(), 0), 1);
  fs::create_directories(Home() / "Data" / "bmps");
  // On a case-sensitive file system "BMPS" would become a second folder beside "bmps". The copy
  // has to enter the existing folder and replace 9001.bmp under its present spelling, which the
  // two absent names and the new file size show.
  std::ofstream(Home() / "Data" / "bmps" / "9001.bmp") << "old";
  ASSERT_EQ(RealignChart(""), 1);
  EXPECT_FALSE(fs::exists(Home() / "Data" / "BMPS"));
  EXPECT_FALSE(fs::exists(Home() / "Data" / "bmps" / "9001.BMP"));
  EXPECT_EQ(fs::file_size(Home() / "Data" / "bmps" / "9001.bmp"), 33846u);
  // A folder target spelt in another case.
  fs::create_directories(Home() / "Out");
  ASSERT_EQ(RealignChart((Home() / "OUT").string().append("/").c_str()), 1);
  EXPECT_TRUE(fs::exists(Home() / "Out" / "9001.BMP"));
  EXPECT_FALSE(fs::exists(Home() / "OUT"));
}

}  // namespace
