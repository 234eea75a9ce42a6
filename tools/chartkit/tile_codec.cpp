// Tile code streams: the standard decoding table, the encoder, a decoder and CRC-32.
#include "tools/chartkit/chartkit.h"

#include <algorithm>
#include <stdexcept>

namespace ChartKit {

// Table-driven CRC-32, low bit first. The complement on entry undoes the one on exit, so passing
// an earlier result as crc continues the sum over the next block. Starting from 0, the text
// 123456789 gives CBF43926.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Counts the low seven bits of each 8-bit pixel and lists the colours present, most frequent
// first. Colour 0 goes last when others exist, however common it is: counts 0:900, 5:10, 9:40 give
// 9, 5, 0. Equal counts stay in index order, and an image without pixels yields just 0.
std::vector<std::uint8_t> ColoursByUse(const QImage& image) {
    std::array<long, 256> count{};
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) ++count[line[x] & 127];
    }
    std::vector<std::uint8_t> colours;
    for (int i = 0; i < 128; ++i)
        if (count[i]) colours.push_back(static_cast<std::uint8_t>(i));
    std::stable_sort(colours.begin(), colours.end(), [&](std::uint8_t a, std::uint8_t b) {
        bool blankA = a == 0 && colours.size() > 1, blankB = b == 0 && colours.size() > 1;
        if (blankA != blankB) return blankB;
        return count[a] > count[b];
    });
    if (colours.empty()) colours.push_back(0);
    return colours;
}

// Codes 0-127 give each colour a run with its count in the stream, so 7-bit pixels can be coded
// whatever the list holds. Most of the others pack runs or short patterns of the leading colours
// into fewer bytes, so the list's order decides which colours profit.
DecodeTable StandardDecodeTable(const std::vector<std::uint8_t>& frequentColours) {
    std::vector<std::uint8_t> top = frequentColours;
    if (top.empty()) top.push_back(0);
    // Wraps round a short list: with two colours, T(2) is the first again. That leaves duplicate
    // codes but no empty entries.
    auto T = [&](std::size_t i) { return static_cast<std::uint8_t>(top[i % top.size()] & 127); };

    DecodeTable table{};
    int code = 0;
    for (int c = 0; c < 128; ++c) table[code++] = {2, static_cast<std::uint8_t>(c), 0, 0, 0};
    table[code++] = {7, 0, 0, 0, 0};                                           // 128
    for (int i = 0; i < 16; ++i) table[code++] = {1, T(i), 128, 0, 0};         // 129-144
    for (int i = 0; i < 16; ++i) table[code++] = {1, T(i), 4, 0, 0};           // 145-160
    for (int i = 0; i < 16; ++i) table[code++] = {1, T(i), 16, 0, 0};          // 161-176
    for (int i = 0; i < 16; ++i) table[code++] = {3, T(i / 4), 0, T(i % 4), 0};  // 177-192
    for (int i = 0; i < 16; ++i) table[code++] = {5, T(i / 4), 0, T(i % 4), 0};  // 193-208
    for (int i = 0; i < 16; ++i) table[code++] = {4, T(i / 4), 8, 0, T(i % 4)};  // 209-224
    // i counts in base 3 over the top three colours: code 235 has i = 10 and stands for T(1),
    // T(0), T(1).
    for (int i = 0; i < 27; ++i)                                               // 225-251
        table[code++] = {6, T(i / 9), 0, T((i / 3) % 3), T(i % 3)};
    for (int i = 0; i < 4; ++i) table[code++] = {1, T(i), 512, 0, 0};          // 252-255
    return table;
}

// Pixels beyond the image's right or bottom edge keep colour 0, so edge tiles are full-sized too.
TilePixelsBuffer CutTile(const QImage& image, int column, int row) {
    TilePixelsBuffer tile{};
    for (int y = 0; y < TileSize; ++y) {
        int iy = row * TileSize + y;
        if (iy >= image.height()) break;
        const uchar* line = image.constScanLine(iy);
        for (int x = 0; x < TileSize; ++x) {
            int ix = column * TileSize + x;
            if (ix >= image.width()) break;
            tile[y * TileSize + x] = line[ix] & 127;
        }
    }
    return tile;
}

namespace {

struct Candidate {
    int code = -1;
    int type = 0;
    int pixels = 0;      // pixels the code covers
    int bytes = 0;       // bytes it takes
    int count = 0;       // stream count (types 2, 5, 7)
    // Cross-multiplying avoids a division: 128 pixels in 1 byte beat 200 in 3, since 384 > 200. On
    // a full tie the candidate offered first stays.
    bool Better(const Candidate& other) const {
        if (other.code < 0) return true;
        // More pixels per byte; then more pixels.
        long lhs = long(pixels) * other.bytes, rhs = long(other.pixels) * bytes;
        if (lhs != rhs) return lhs > rhs;
        return pixels > other.pixels;
    }
};

// Must agree with how EncodeTile writes counts, or candidates are compared by wrong sizes.
int RunLengthBytes(int length) { return (length >= 2 && length <= 129) ? 1 : 2; }

}  // namespace

// Greedy coder: at each position it gathers the table codes that match the pixels ahead, writes
// the best one and moves past what it covers. A candidate of the type named by coding wins over
// better ones wherever it fits; elsewhere the best of the other types is used. The reader needs
// the same table.
Bytes EncodeTile(const TilePixelsBuffer& px, const DecodeTable& table, TileCoding coding,
                 std::array<int, 8>* typesUsed) {
    const int forced = static_cast<int>(coding);
    Bytes out;
    out.reserve(2048);
    std::array<int, 8> used{};
    // Codes by their first colour; line repeats apply to any colour.
    std::array<std::vector<int>, 128> byColour;
    std::vector<int> repeats;
    for (int code = 0; code < 256; ++code) {
        const DecodeEntry& e = table[code];
        if (e.type == 7) repeats.push_back(code);
        else if (e.type >= 1 && e.type <= 6 && e.a < 128) byColour[e.a].push_back(code);
    }
    // Lines equal to the line above: codes stop there so a repeat can take them.
    std::array<bool, TileSize> repeatLine{};
    if (!repeats.empty())
        for (int line = 1; line < TileSize; ++line)
            repeatLine[line] = std::equal(px.begin() + line * TileSize, px.begin() + (line + 1) * TileSize,
                                          px.begin() + (line - 1) * TileSize);
    int p = 0;
    while (p < TilePixels) {
        const int a = px[p];
        // Runs and patterns stop before the next line that repeats its predecessor, since crossing
        // into it would leave p mid-line, where a line repeat cannot start. The search begins
        // after the current line, so a repeat line that p already stands on is no barrier.
        int limit = TilePixels;
        for (int line = p / TileSize + 1; line < TileSize; ++line)
            if (repeatLine[line]) {
                limit = line * TileSize;
                break;
            }
        int run = 1;
        while (p + run < limit && px[p + run] == a) ++run;
        const bool toEnd = p + run == TilePixels;
        const int room = limit - p;  // pixels before the next repeatable line

        Candidate best, bestForced;
        auto offer = [&](Candidate c) {
            if (c.Better(best)) best = c;
            if (c.type == forced && c.Better(bestForced)) bestForced = c;
        };
        const std::vector<int>& colourCodes = byColour[a & 127];
        const std::size_t codeCount = colourCodes.size() + repeats.size();
        for (std::size_t i = 0; i < codeCount; ++i) {
            const int code = i < colourCodes.size() ? colourCodes[i] : repeats[i - colourCodes.size()];
            const DecodeEntry& e = table[code];
            switch (e.type) {
                case 1:
                    // With 200 equal pixels left in the tile, a 512-pixel run is accepted and
                    // counted as 200, because decoding stops at the last pixel. Elsewhere the run
                    // must fit whole.
                    if (e.a == a && e.run > 0 && (e.run <= run || toEnd))
                        offer({code, 1, std::min<int>(e.run, run), 1, 0});
                    break;
                case 2:
                    if (e.a == a) offer({code, 2, run, 1 + RunLengthBytes(run), run});
                    break;
                case 3:
                    // The second branch takes a lone last pixel: b would fall outside the tile and
                    // is dropped in decoding.
                    if (e.a == a && room >= 2 && px[p + 1] == e.b) offer({code, 3, 2, 1, 0});
                    else if (e.a == a && p + 1 == TilePixels) offer({code, 3, 1, 1, 0});
                    break;
                case 4:
                    if (e.a == a && e.run > 0 && e.run <= run) {
                        int end = p + e.run;
                        // When the run ends the tile, c is never drawn and need not match.
                        if (end == TilePixels) offer({code, 4, e.run, 1, 0});
                        else if (end < limit && px[end] == e.c) offer({code, 4, e.run + 1, 1, 0});
                    }
                    break;
                case 5:
                    if (e.a == a) {
                        int end = p + run;
                        if (end < limit && px[end] == e.b)
                            offer({code, 5, run + 1, 1 + RunLengthBytes(run), run});
                    }
                    break;
                case 6:
                    if (e.a == a && room >= 3 && px[p + 1] == e.b && px[p + 2] == e.c)
                        offer({code, 6, 3, 1, 0});
                    break;
                case 7:
                    // A repeat needs a line start and a line above. Its count stops at 255 to fit
                    // one byte; further equal lines take another code.
                    if (p % TileSize == 0 && p >= TileSize) {
                        int lines = 0;
                        for (int q = p; q < TilePixels && lines < 255; q += TileSize, ++lines) {
                            if (!std::equal(px.begin() + q, px.begin() + q + TileSize,
                                            px.begin() + q - TileSize))
                                break;
                        }
                        if (lines > 0) offer({code, 7, lines * TileSize, 2, lines});
                    }
                    break;
                default:
                    break;
            }
        }
        const Candidate& c = bestForced.code >= 0 ? bestForced : best;
        // Reached when no code in the table fits colour a at this position.
        if (c.code < 0)
            throw std::runtime_error("tile pixel colour " + std::to_string(a) +
                                     " cannot be written with this decoding table");
        out.push_back(static_cast<std::uint8_t>(c.code));
        if (c.type == 2 || c.type == 5) {
            // Counts 2 to 129 take one byte, from 255 down to 128; others take two, high byte
            // first. So 5 is written as 252, and 300 as 1, 44. The reader tells the forms apart by
            // whether the first byte is at least 128.
            if (c.count >= 2 && c.count <= 129) {
                out.push_back(static_cast<std::uint8_t>(257 - c.count));
            } else {
                out.push_back(static_cast<std::uint8_t>(c.count >> 8));
                out.push_back(static_cast<std::uint8_t>(c.count & 0xFF));
            }
        } else if (c.type == 7) {
            out.push_back(static_cast<std::uint8_t>(c.count));
        }
        ++used[c.type];
        p += c.pixels;
    }
    if (out.size() > 0xFFFF) throw std::runtime_error("tile code stream longer than 65,535 bytes");
    // Adds to the caller's numbers, so one array can gather several tiles but must be initialised
    // first.
    if (typesUsed) {
        for (int i = 0; i < 8; ++i) (*typesUsed)[i] += used[i];
    }
    return out;
}

// Builds the table from this tile alone, ranking colour 0 by its count like the rest, unlike
// ColoursByUse. Decoding needs a table made from the same colour order.
Bytes EncodeTile(const TilePixelsBuffer& pixels, TileCoding coding) {
    std::array<long, 128> count{};
    for (auto v : pixels) ++count[v & 127];
    std::vector<std::uint8_t> colours;
    for (int i = 0; i < 128; ++i)
        if (count[i]) colours.push_back(static_cast<std::uint8_t>(i));
    std::stable_sort(colours.begin(), colours.end(),
                     [&](std::uint8_t a, std::uint8_t b) { return count[a] > count[b]; });
    return EncodeTile(pixels, StandardDecodeTable(colours), coding);
}

// Stops at a full tile or the end of the stream, whichever comes first; pixels not reached stay 0.
// Each round consumes at least one byte, so codes that add no pixels cannot loop forever.
TilePixelsBuffer DecodeTileStream(const Bytes& stream, const DecodeTable& table) {
    TilePixelsBuffer px{};
    std::size_t s = 0;
    int p = 0;
    auto next = [&](int& v) {
        if (s >= stream.size()) return false;
        v = stream[s++];
        return true;
    };
    auto fill = [&](int colour, int length) {
        for (int i = 0; i < length && p < TilePixels; ++i) px[p++] = static_cast<std::uint8_t>(colour);
    };
    while (p < TilePixels) {
        int code;
        if (!next(code)) break;
        const DecodeEntry& e = table[code];
        switch (e.type) {
            case 1:
            case 4:
                // The length is read as signed 16-bit: 0 or a negative value draws nothing, though
                // type 4 still adds c.
                fill(e.a, static_cast<std::int16_t>(e.run) > 0 ? static_cast<std::int16_t>(e.run) : 0);
                if (e.type == 4) fill(e.c, 1);
                break;
            case 2:
            case 5: {
                int m, m2, length;
                if (!next(m)) return px;
                if (m >= 128) {
                    length = 257 - m;
                } else {
                    if (!next(m2)) return px;
                    length = m * 256 + m2;
                }
                fill(e.a, length);
                if (e.type == 5) fill(e.b, 1);
                break;
            }
            case 3:
                fill(e.a, 1);
                fill(e.b, 1);
                break;
            case 6:
                fill(e.a, 1);
                fill(e.b, 1);
                fill(e.c, 1);
                break;
            case 7: {
                int k;
                if (!next(k)) return px;
                for (int i = 0; i < k; ++i) {
                    // Copies the TileSize pixels just before p, wherever p stands in its line.
                    // Without a full line's worth behind and ahead, the repeat is skipped, though
                    // its count byte is already consumed.
                    if (p >= TileSize && p <= TilePixels - TileSize) {
                        std::copy(px.begin() + p - TileSize, px.begin() + p, px.begin() + p);
                        p += TileSize;
                    }
                }
                break;
            }
            default:
                break;
        }
    }
    return px;
}

}  // namespace ChartKit
