/*
 * Builds chart file sets on disk from a picture, putting the bytes of each file together by hand.
 * Write works out the tile layout, then writes the header, palette, index, raster and plan files,
 * and returns the paths, layout and header line length that a caller needs to open the set. The
 * tile encoder and the decoding table body must agree: codes 0-127 start a run and code 128
 * repeats lines, so a change to one needs the same change in the other.
 */
#include "mini_chart.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace MiniChart {

namespace fs = std::filesystem;

// Red is 2 * index + 1, different for each index below 128, so a wrong index shows as a wrong
// colour in palette 0. Index 10 gives (21, 245, 125) there and, divided by 3, (7, 81, 41) in
// palette 2.
QRgb FixtureColour(int palette, int index) {
  int r = (index * 2 + 1) & 0xFF;
  int g = (255 - index) & 0xFF;
  int b = (index * 37 + 11) & 0xFF;
  return qRgb(r / (palette + 1), g / (palette + 1), b / (palette + 1));
}

QImage Picture(int width, int height, int fill) {
  QImage image(width, height, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (int i = 0; i < 128; ++i) table.append(FixtureColour(0, i));
  image.setColorTable(table);
  // In an Indexed8 picture this sets the raw index, which must stay below the 128 entries of the
  // table.
  image.fill(static_cast<uint>(fill));
  return image;
}

// Low byte first: 300 becomes 0x2C 0x01. Bits above the lowest 16 are dropped.
std::string U16(unsigned v) {
  std::string s(2, '\0');
  s[0] = static_cast<char>(v & 0xFF);
  s[1] = static_cast<char>((v >> 8) & 0xFF);
  return s;
}

std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// The length is written as given and not checked against the body. The callers here count the 8
// bytes of the record head too, so a colour record has 8 + 128 * 4 = 520.
std::string PaletteRecord(int kind, int subKind, int length, int count, const std::string& body) {
  std::string r;
  r += static_cast<char>(kind);
  r += static_cast<char>(subKind);
  r += U16(static_cast<unsigned>(length));
  r += U16(static_cast<unsigned>(count));
  r += std::string(2, '\0');
  return r + body;
}

std::string ColourRecord(int palette) {
  std::string body;
  for (int i = 0; i < 128; ++i) {
    QRgb c = FixtureColour(palette, i);
    body += static_cast<char>(i);
    body += static_cast<char>(qRed(c));
    body += static_cast<char>(qGreen(c));
    body += static_cast<char>(qBlue(c));
  }
  return PaletteRecord(0, palette + 1, static_cast<int>(8 + body.size()), 128, body);
}

std::string FixtureDecodeBody() {
  std::string body;
  for (int code = 0; code < 128; ++code) {
    body += '\x02';
    body += static_cast<char>(code);
  }
  // Codes are numbered by their place in the table, so this entry, after 128 pairs, is code 128.
  // Type 7 takes no colour byte.
  body += '\x07';
  body += '\0';  // type 0 ends the table
  return body;
}

namespace {

uint8_t PixelAt(const QImage& picture, int x, int y) {
  // Tiles that reach past the right or bottom edge are filled up with colour 0.
  if (x >= picture.width() || y >= picture.height()) return 0;
  return picture.constScanLine(y)[x];
}

void PutRun(std::string& out, int colour, int length) {
  out += static_cast<char>(colour);
  // Lengths 2 to 129 fit one byte of 128 to 255: 64 gives 193. A length of 1 would need 256, so it
  // takes the two-byte form 0, 1, high byte first, like lengths from 130 up.
  if (length >= 2 && length <= 129) {
    out += static_cast<char>(257 - length);
  } else {
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xFF);
  }
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::string EncodeTile(const QImage& picture, int column, int row) {
  std::string out;
  std::vector<uint8_t> previous;
  int line = 0;
  while (line < 128) {
    std::vector<uint8_t> pixels(128);
    for (int x = 0; x < 128; ++x) pixels[x] = PixelAt(picture, column * 128 + x, row * 128 + line);
    if (line > 0 && pixels == previous) {
      int repeat = 0;
      while (line < 128 && repeat < 255) {
        std::vector<uint8_t> next(128);
        for (int x = 0; x < 128; ++x) next[x] = PixelAt(picture, column * 128 + x, row * 128 + line);
        if (next != previous) break;
        ++repeat;
        ++line;
      }
      out += static_cast<char>(128);
      out += static_cast<char>(repeat);
      // The inner loop has already moved past the repeated lines, at least one of them, so the
      // line must not be advanced again.
      continue;
    }
    int x = 0;
    while (x < 128) {
      int end = x;
      while (end < 128 && pixels[end] == pixels[x]) ++end;
      PutRun(out, pixels[x], end - x);
      x = end;
    }
    previous = pixels;
    ++line;
  }
  return out;
}

Written Write(const fs::path& folder, const Recipe& recipe) {
  fs::create_directories(folder);
  Written w;
  w.folder = folder;
  const std::string line = recipe.headerLine + "\r\n";
  w.headerLineLength = static_cast<int>(line.size());
  const fs::path base = folder / recipe.number;
  auto file = [&](const std::string& suffix) { return base.string() + "." + suffix; };
  w.headerPath = file("HDR");
  w.fullRaster = file("CHR");
  w.lowRaster = file("LOR");

  // At least one pixel each way, so the low raster has a tile even when the full picture is tiny
  // or null.
  QImage low = recipe.low.isNull() ? Picture(std::max(1, recipe.full.width() / 4),
                                           std::max(1, recipe.full.height() / 4))
                                 : recipe.low;
  // Rounded up, so a part tile counts: 300 pixels need 3 columns.
  const int fullColumns = (recipe.full.width() + 127) / 128;
  const int fullRows = (recipe.full.height() + 127) / 128;
  const int lowColumns = (low.width() + 127) / 128;
  const int lowRows = (low.height() + 127) / 128;
  w.layout = OravelChartTileLayout{static_cast<int16_t>(recipe.lastPlan),
                                   static_cast<int16_t>(fullColumns),
                                   static_cast<int16_t>(fullRows),
                                   static_cast<int16_t>(lowColumns), static_cast<int16_t>(lowRows)};

  WriteBytes(w.headerPath, line + "second line\r\n");

  if (recipe.writePalette) {
    std::string records;
    if (recipe.paletteRecords) {
      records = *recipe.paletteRecords;
    } else {
      for (int p = 0; p < 3; ++p) records += ColourRecord(p);
      std::string decode = FixtureDecodeBody();
      records += PaletteRecord(255, 1, static_cast<int>(8 + decode.size()), 0, decode);
      records += PaletteRecord(255, 2, static_cast<int>(8 + decode.size()), 0, decode);
      records += std::string(8, '\0');
    }
    WriteBytes(file("PAL"), line + records);
  }

  auto writeRaster = [&](const QImage& picture, int columns, int rows, const std::string& index,
                         const std::string& raster, int64_t entries, bool checkValue) {
    std::string indexBytes, rasterBytes;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        std::string tile = EncodeTile(picture, c, r);
        indexBytes += static_cast<char>(c);
        indexBytes += static_cast<char>(r);
        // The size fits 16 bits even when no two neighbouring pixels match: 128 lines of 128
        // three-byte runs make 49,152.
        indexBytes += U16(static_cast<unsigned>(tile.size()));
        // The offset is where this tile starts, so it is taken before the tile is appended.
        indexBytes += U32(static_cast<uint32_t>(rasterBytes.size()));
        rasterBytes += tile;
      }
    }
    // Cuts the index to the wanted entries, 8 bytes each, or pads it with zeros; the raster stays
    // whole. It must come before the check value, which would otherwise be cut off.
    if (entries >= 0) indexBytes.resize(static_cast<size_t>(entries) * 8);
    if (checkValue) {
      indexBytes += U32(0);
      rasterBytes += U32(0);
    }
    WriteBytes(index, indexBytes);
    WriteBytes(raster, rasterBytes);
  };
  writeRaster(recipe.full, fullColumns, fullRows, file("CHI"), w.fullRaster, recipe.fullIndexEntries,
              true);
  writeRaster(low, lowColumns, lowRows, file("LOI"), w.lowRaster, -1, false);

  // The last index is included, and a skipped plan leaves the layout's last plan unchanged.
  for (int i = 0; i <= recipe.lastPlan; ++i) {
    if (std::find(recipe.missingPlans.begin(), recipe.missingPlans.end(), i) != recipe.missingPlans.end())
      continue;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "P%02d", i);
    WriteBytes(file(suffix), line + std::string(21, ' '));  // a plan without georeferencing
  }
  return w;
}

}  // namespace MiniChart
