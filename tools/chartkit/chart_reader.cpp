// Reads a kit-written chart back into a picture, through the kit's own decoder.
#include "tools/chartkit/chartkit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ChartKit {

namespace {

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Field(const std::string& line, int first, int width) {
    if (static_cast<int>(line.size()) < first - 1 + width) throw std::runtime_error("header line too short");
    const std::string text = line.substr(first - 1, width);
    try {
        return std::stoi(text);
    } catch (const std::logic_error&) {
        throw std::runtime_error("header field \"" + text + "\" is not a number");
    }
}

// Length of the identification line that opens a palette or plan file, line end
// included. The file's own line end counts: a set may have been written or copied
// with LF line ends in some files and CR LF in others, so the header file's line
// can be a byte longer or shorter. Only a LF where the line can end is taken (one
// further on belongs to the binary records); without one the header's length holds.
std::size_t IdentificationLineLength(const Bytes& file, std::size_t headerLength) {
    const std::size_t limit = std::min(file.size(), headerLength + 1);
    for (std::size_t i = 0; i < limit; ++i)
        if (file[i] == '\n') return i + 1;
    return headerLength;
}

unsigned U16(const Bytes& b, std::size_t at) {
    if (at + 2 > b.size()) throw std::runtime_error("file ends inside a record");
    return b[at] | (b[at + 1] << 8);
}

std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | (std::uint32_t(U16(b, at + 2)) << 16); }

}  // namespace

std::string FindHeaderFile(const std::string& chartFolderOrHeader) {
    namespace fs = std::filesystem;
    if (fs::is_regular_file(chartFolderOrHeader)) return chartFolderOrHeader;
    if (fs::is_directory(chartFolderOrHeader)) {
        for (const auto& entry : fs::directory_iterator(chartFolderOrHeader)) {
            std::string ext = entry.path().extension().string();
            for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (ext == ".HDR") return entry.path().string();
        }
    }
    throw std::runtime_error("no chart header file in " + chartFolderOrHeader);
}

QImage ReadChartPicture(const std::string& headerPath, bool lowResolution) {
    std::ifstream header(headerPath, std::ios::binary);
    if (!header) throw std::runtime_error("cannot open " + headerPath);
    std::string line1, line2;
    if (!std::getline(header, line1) || !std::getline(header, line2))
        throw std::runtime_error("header file too short: " + headerPath);
    if (!line1.empty() && line1.back() == '\r') line1.pop_back();
    // The header line's length as the chart's readers count it: its text and a CR LF.
    const std::size_t headerLineLength = line1.size() + 2;
    const int columns = lowResolution ? Field(line2, 132, 2) : Field(line2, 126, 3);
    const int rows = lowResolution ? Field(line2, 134, 2) : Field(line2, 129, 3);
    if (columns < 1 || rows < 1 || columns > 255 || rows > 255)
        throw std::runtime_error("header tile layout out of range: " + headerPath);
    const std::string base = headerPath.substr(0, headerPath.size() - 3);

    // Palette file: Day colours and the decoding table of the resolution.
    const Bytes pal = ReadAll(base + "PAL");
    ColourTable day{};
    for (auto& c : day) c = qRgb(0, 0, 0);
    DecodeTable table{};
    std::size_t at = IdentificationLineLength(pal, headerLineLength);
    while (at + 8 <= pal.size()) {
        const int kind = pal[at], sub = pal[at + 1];
        const unsigned length = U16(pal, at + 2), count = U16(pal, at + 4);
        if (length == 0) break;
        if (length < 8 || at + length > pal.size()) throw std::runtime_error("bad palette record");
        const std::size_t body = at + 8, end = at + length;
        if (kind == 0 && sub == 1) {
            for (unsigned i = 0; i < count && body + 4 * i + 4 <= end; ++i) {
                const std::size_t e = body + 4 * i;
                if (pal[e] < 128) day[pal[e]] = qRgb(pal[e + 1], pal[e + 2], pal[e + 3]);
            }
        } else if (kind == 255 && sub == (lowResolution ? 1 : 2)) {
            std::size_t p = body;
            for (int code = 0; code < 256 && p < end; ++code) {
                DecodeEntry& d = table[code];
                const int type = pal[p];
                const int size[8] = {0, 4, 2, 3, 5, 3, 4, 1};
                if (type < 1 || type > 7 || p + size[type] > end) break;
                d.type = static_cast<std::uint8_t>(type);
                if (type != 7) d.a = pal[p + 1];
                if (type == 1 || type == 4) d.run = static_cast<std::uint16_t>(U16(pal, p + 2));
                if (type == 3 || type == 5 || type == 6) d.b = pal[p + 2];
                if (type == 4) d.c = pal[p + 4];
                if (type == 6) d.c = pal[p + 3];
                p += size[type];
            }
        }
        at = end;
    }

    const Bytes index = ReadAll(base + (lowResolution ? "LOI" : "CHI"));
    const Bytes raster = ReadAll(base + (lowResolution ? "LOR" : "CHR"));
    QImage picture(columns * TileSize, rows * TileSize, QImage::Format_Indexed8);
    picture.setColorTable(ToQtColourTable(day));
    picture.fill(0);
    for (int t = 0; t < columns * rows; ++t) {
        const std::size_t e = static_cast<std::size_t>(t) * 8;
        if (e + 8 > index.size()) throw std::runtime_error("tile index too short");
        const unsigned size = U16(index, e + 2);
        const std::uint32_t offset = U32(index, e + 4);
        if (std::size_t(offset) + size > raster.size()) throw std::runtime_error("tile outside the raster file");
        const Bytes stream(raster.begin() + offset, raster.begin() + offset + size);
        const TilePixelsBuffer px = DecodeTileStream(stream, table);
        const int column = t % columns, row = t / columns;
        for (int y = 0; y < TileSize; ++y)
            std::copy(px.begin() + y * TileSize, px.begin() + (y + 1) * TileSize,
                      picture.scanLine(row * TileSize + y) + column * TileSize);
    }
    return picture;
}

}  // namespace ChartKit
