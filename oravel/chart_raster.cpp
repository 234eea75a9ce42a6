/*
 * Turns a tiled raster file into one Indexed8 picture and writes that picture out again as a BMP.
 * ReadChart settles the client size and calls ReadChartRaster, which picks the tile index and
 * decoding table by file extension, fetches each tile through TileData, decodes it into a work
 * tile and copies it into place. The shared chart object is changed only after the whole picture
 * is built and measured. RealignChart then works from the stored raster and path: it derives the
 * output name, encodes the file in memory and writes it in one go. The layout, tile indexes and
 * decoding tables must already be in the chart object.
 */
#include "oravel/chart_raster.h"

#include <QFile>
#include <QPaintDevice>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "oravel/draw_target.h"
#include "oravel/engine_error.h"
#include "oravel/file_set.h"
#include "oravel/little_endian.h"
#include "oravel/tile_decoder.h"
#include "platform/errors.h"
#include "platform/fs.h"

namespace Oravel {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string UpperExtension(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t sep = path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder name: "/a.b/chart" has no extension, while
  // "/a.b/chart.lor" gives "LOR".
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

RasterResolution ResolutionOfRasterPath(const std::string& rasterPath) {
  std::string ext = UpperExtension(rasterPath);
  if (ext == "CHR") return RasterResolution::Full;
  if (ext == "LOR") return RasterResolution::Low;
  return RasterResolution::None;
}

int BlankAtRight(const QImage& raster, int limit) {
  if (raster.isNull()) return 0;
  // Only the top line is examined, so the count says nothing about lower lines. It stops at the
  // first non-zero pixel from the right.
  const uchar* line = raster.constScanLine(0);
  int count = 0;
  for (int x = raster.width() - 1; x >= 0 && count < limit && line[x] == 0; --x) ++count;
  return count;
}

int BlankAtBottom(const QImage& raster, int limit) {
  int count = 0;
  // A null raster has height 0, so the loop does not run and the result is 0 without a separate
  // test.
  for (int y = raster.height() - 1; y >= 0 && count < limit && raster.constScanLine(y)[0] == 0; --y)
    ++count;
  return count;
}

void MeasureChartExtent(const QImage& raster, int32_t& width, int32_t& height) {
  // The right margin may take up the whole width, but the bottom margin is limited to one tile. A
  // 1,280-pixel line ending in 40 blank pixels gives a width of 1,240.
  width = raster.width() - BlankAtRight(raster, raster.width());
  height = raster.height() - BlankAtBottom(raster, kTileSize);
}

ChartColours RasterColours(const ChartObject& chart, int palette) {
  if (palette >= 0 && palette < 3 && !chart.m_palettes[static_cast<size_t>(palette)].isEmpty())
    return chart.m_palettes[static_cast<size_t>(palette)];
  if (!chart.m_palettes[0].isEmpty()) return chart.m_palettes[0];
  ChartColours grey(kPaletteEntries);
  // The ramp runs from 255 (white) at index 0 down to 1 at index 127, so two steps of grey
  // separate neighbouring indexes.
  for (int i = 0; i < kPaletteEntries; ++i) grey[i] = qRgb(255 - 2 * i, 255 - 2 * i, 255 - 2 * i);
  return grey;
}

const uint8_t* TileData(QFile& file, qint64 fileSize, const uchar* mapped,
                        const TileIndexEntry* entry, uint8_t* buffer, size_t& size) {
  size = 0;
  if (!entry || entry->offset >= fileSize) return nullptr;
  // A tile that runs past the end of the file is cut short: 500 stored bytes at offset 900 of a
  // 1,200-byte file give 300. The stored size is a 16-bit number, at most 65,535, so it fits the
  // 65,536-byte read buffer.
  const qint64 stored = std::min<qint64>(entry->size, fileSize - entry->offset);
  if (mapped) {
    size = static_cast<size_t>(stored);
    return mapped + entry->offset;
  }
  if (!file.seek(entry->offset)) return nullptr;
  const qint64 got = file.read(reinterpret_cast<char*>(buffer), stored);
  if (got < 0) return nullptr;
  // A short read is not a failure; the caller gets the number of bytes that arrived. Only a
  // negative result counts as unreadable.
  size = static_cast<size_t>(got);
  return buffer;
}

bool ReadChartRaster(ChartObject& chart, int clientWidth, int clientHeight,
                     const std::string& rasterPath, int palette) {
  if (!chart.IsOpen()) return false;
  RasterResolution resolution = ResolutionOfRasterPath(rasterPath);
  if (resolution == RasterResolution::None) return false;
  bool full = resolution == RasterResolution::Full;
  int columns = full ? chart.m_layout.fullColumns : chart.m_layout.lowColumns;
  int rows = full ? chart.m_layout.fullRows : chart.m_layout.lowRows;
  const std::vector<TileIndexEntry>& index = full ? chart.m_fullIndex : chart.m_lowIndex;
  const TileDecodeTable& table = full ? chart.m_fullDecode : chart.m_lowDecode;
  if (columns <= 0 || rows <= 0) return false;

  QFile file(QString::fromStdString(ChartFilePath(rasterPath).string()));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 fileSize = file.size();
  // The whole file is mapped when it can be; otherwise each tile is read.
  const uchar* mapped = fileSize > 0 ? file.map(0, fileSize) : nullptr;

  QImage raster(columns * kTileSize, rows * kTileSize, QImage::Format_Indexed8);
  if (raster.isNull()) {
    ShowEngineError("ERROR Main Chart Bitmap", ENOMEM);
    return false;
  }
  raster.setColorTable(RasterColours(chart, palette));

  // The nothrow form returns null when memory runs out, so the failure can be reported under its
  // own caption instead of leaving as an exception.
  std::unique_ptr<uint8_t[]> work(new (std::nothrow) uint8_t[kTilePixels]);
  if (!work) {
    ShowEngineError("ERROR Tile Bitmap", ENOMEM);
    return false;
  }
  std::unique_ptr<uint8_t[]> buffer;
  if (!mapped) {
    buffer.reset(new (std::nothrow) uint8_t[kTileReadBuffer]);
    if (!buffer) {
      ShowEngineError("ERROR Tile Temp Store", ENOMEM);
      return false;
    }
  }

  // Lines are addressed by the image's own stride, because QImage may pad a line beyond its pixel
  // width.
  const qsizetype stride = raster.bytesPerLine();
  uchar* bits = raster.bits();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Top left byte of the tile's square. With 10 columns the stride is 1,280, so row 2, column
      // 3 starts at 2 * 128 * 1,280 + 3 * 128 = 328,064. The index is asked for tile 2 * 10 + 3 =
      // 23, counted row by row.
      uchar* origin = bits + static_cast<qsizetype>(r) * kTileSize * stride + c * kTileSize;
      size_t size = 0;
      const uint8_t* data =
          TileData(file, fileSize, mapped, LookupTile(index, static_cast<int64_t>(r) * columns + c),
                   buffer.get(), size);
      if (!data) {  // unreadable tile: a blank square
        for (int k = 0; k < kTileSize; ++k) std::memset(origin + k * stride, 0, kTileSize);
        continue;
      }
      DecodeTile(data, size, work.get(), table);
      // The work tile is packed at 128 bytes a line while the picture's lines lie a whole stride
      // apart, so the tile cannot be copied in one block.
      for (int k = 0; k < kTileSize; ++k)
        std::memcpy(origin + k * stride, work.get() + k * kTileSize, kTileSize);
    }
  }

  int32_t extentWidth = 0, extentHeight = 0;
  // Measured while the local raster still owns the pixels; further down it is moved into the chart
  // object.
  MeasureChartExtent(raster, extentWidth, extentHeight);

  // Everything is in place: the object takes the new raster and its view.
  chart.m_palette = static_cast<int16_t>(palette);
  chart.m_pixelSize = 128;
  // The new picture starts at origin 0, 0 and, with the pixel size of 128, at one display pixel
  // per raster pixel.
  chart.m_view = ChartView{0, 0, clientWidth, clientHeight};
  chart.m_tiles = TileRect{0, 0, static_cast<int16_t>(columns), static_cast<int16_t>(rows),
                           static_cast<int16_t>(columns), static_cast<int16_t>(rows)};
  // From here on the path names the raster file instead of the header, and RealignChart derives
  // its output name and folder from it.
  chart.m_path = rasterPath;
  chart.m_raster = std::move(raster);
  chart.m_chartWidth = extentWidth;
  chart.m_chartHeight = extentHeight;
  return true;
}

std::string BitmapOutputPath(const std::string& chartPath, const std::string& target,
                             std::string* folderToCreate) {
  if (folderToCreate) folderToCreate->clear();
  size_t nameStart = chartPath.find_last_of("/\\");
  std::string name = nameStart == std::string::npos ? chartPath : chartPath.substr(nameStart + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  name += ".BMP";

  // A target without a closing separator is taken as the complete file name, and no folder is
  // reported for creation.
  if (!target.empty() && !IsSeparator(target.back())) return target;
  if (!target.empty()) return target + name;

  // The new parts are joined with the separator the chart path uses.
  const char separator = nameStart == std::string::npos ? '/' : chartPath[nameStart];
  std::string folder = chartPath;
  // The first cut removes the file name and the next three remove one folder each:
  // "/charts/A/B/C/X.CHR" leaves "/charts" and gives "/charts/BMPS/X.BMP". A path with fewer
  // separators ends the loop early.
  for (int i = 0; i < 4; ++i) {
    size_t cut = folder.find_last_of("/\\");
    if (cut == std::string::npos) break;
    folder.erase(cut);
  }
  if (folder.empty() || !IsSeparator(folder.back())) folder += separator;
  folder += "BMPS";
  if (folderToCreate) *folderToCreate = folder;
  return folder + separator + name;
}

std::string EncodeChartBitmap(const QImage& raster) {
  const uint32_t width = static_cast<uint32_t>(raster.width());
  const uint32_t height = static_cast<uint32_t>(raster.height());
  const uint64_t pixels = static_cast<uint64_t>(width) * height;
  const uint32_t offset = 14 + 40 + 256 * 4;  // 1,078
  // The string starts zero-filled, so header fields and colour entries that are not written below
  // remain 0.
  std::string out(offset + pixels, '\0');
  out[0] = 'B';
  out[1] = 'M';
  LittleEndian::Put32(out.data() + 2, static_cast<uint32_t>(offset + pixels));
  LittleEndian::Put32(out.data() + 10, offset);
  LittleEndian::Put32(out.data() + 14, 40);
  LittleEndian::Put32(out.data() + 18, width);
  LittleEndian::Put32(out.data() + 22, height);
  LittleEndian::Put16(out.data() + 26, 1);
  LittleEndian::Put16(out.data() + 28, 8);
  // Compression 0, image size 0, resolution 0, colours used and important 0.
  QList<QRgb> colours = raster.colorTable();
  for (int i = 0; i < kPaletteEntries && i < colours.size(); ++i) {
    // The colours begin after the 14-byte and 40-byte headers. Each entry is blue, green, red and
    // a zero byte.
    size_t at = 54 + static_cast<size_t>(i) * 4;
    out[at] = static_cast<char>(qBlue(colours[i]));
    out[at + 1] = static_cast<char>(qGreen(colours[i]));
    out[at + 2] = static_cast<char>(qRed(colours[i]));
  }
  char* rows = out.data() + offset;
  for (uint32_t y = 0; y < height; ++y)
    std::memcpy(rows + static_cast<size_t>(height - 1 - y) * width,
                raster.constScanLine(static_cast<int>(y)), width);
  return out;
}

bool WriteChartBitmap(const ChartObject& chart, const std::string& target) {
  if (!chart.HasRaster()) return false;
  // Multiplied in 64 bits, because the check below has to see a size that no longer fits the
  // 32-bit field of the header.
  const uint64_t fileSize = 1078 + static_cast<uint64_t>(chart.m_raster.width()) *
                                       static_cast<uint64_t>(chart.m_raster.height());
  if (fileSize > 0xFFFFFFFFull) return false;  // too large for the BMP header
  std::string folder;
  std::string output = BitmapOutputPath(chart.m_path, target, &folder);
  try {
    // Folders and files are matched whatever their case, as the chart's own
    // files are: an existing "bmps" folder is the BMPS folder.
    if (!folder.empty()) {
      const std::filesystem::path native = ChartFilePath(folder);
      std::error_code ec;
      // The error code is not examined: the directory test that follows decides, so a folder that
      // already exists passes too. Only the last level is created, and its parent must be there.
      std::filesystem::create_directory(native, ec);
      if (!std::filesystem::is_directory(native)) return false;
    }
    Platform::Fs::AtomicWrite(ChartFilePath(output), EncodeChartBitmap(chart.m_raster));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace Oravel

extern "C" ORAVEL_API int16_t ReadChart(OravelWindow window, OravelDc* dc, const char* rasterPath,
                                        int16_t palette) {
  if (rasterPath == nullptr) return 0;
  // The client size comes from the window; without one, from the device the
  // picture is made for.
  int width = 0, height = 0;
  // `dc` serves only as a source for the size here; nothing is drawn on it. With neither a window
  // nor a device the size stays 0 by 0.
  if (window) {
    width = window->width();
    height = window->height();
  } else if (dc && dc->device) {
    width = dc->device->width();
    height = dc->device->height();
  }
  // Exceptions are stopped here, so they do not cross the C interface; the caller sees 0.
  try {
    return Oravel::ReadChartRaster(Oravel::TheChart(), width, height, rasterPath, palette) ? 1 : 0;
  } catch (const std::exception&) {
    Oravel::ShowEngineError("ERROR Main Chart Bitmap", ENOMEM);
    return 0;
  }
}

extern "C" ORAVEL_API int32_t RealignChart(const char* target) {
  return Oravel::WriteChartBitmap(Oravel::TheChart(), target ? target : "") ? 1 : 0;
}
