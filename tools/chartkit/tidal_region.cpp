// Gridded harmonic models of tidal stream regions, written byte by byte in
// the harmonic library's little-endian layout, with the header file the
// tidal data installer copies beside each.
#include "tools/chartkit/chartkit.h"
#include "tools/chartkit/text_fields.h"

#include <bit>
#include <stdexcept>

namespace ChartKit {

namespace {

// A little-endian IEEE double: its low word, then its high word.
void AppendDouble(Bytes& out, double v) {
    const auto u = std::bit_cast<uint64_t>(v);
    AppendU32(out, static_cast<uint32_t>(u));
    AppendU32(out, static_cast<uint32_t>(u >> 32));
}

// A negative amplitude marks a quantity the node does not have.
constexpr double kNoData = -1.0;

}  // namespace

Bytes TidalModelBytes(const TidalGrid& grid) {
    if (grid.rows < 1 || grid.cols < 1 || grid.constituents.empty() || !grid.node)
        throw std::invalid_argument("a tidal grid needs rows, columns, constituents and nodes");
    Bytes out;
    AppendU32(out, static_cast<uint32_t>(grid.rows));
    AppendU32(out, static_cast<uint32_t>(grid.cols));
    for (double v : {grid.north, grid.west, grid.latitudeSpacing, grid.longitudeSpacing}) AppendDouble(out, v);
    AppendU32(out, static_cast<uint32_t>(grid.constituents.size()));
    for (int32_t number : grid.constituents) AppendU32(out, static_cast<uint32_t>(number));
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= grid.cols; ++c) {
            const double latitude = grid.north - (r - 1) * grid.latitudeSpacing;
            const double longitude = grid.west + (c - 1) * grid.longitudeSpacing;
            AppendDouble(out, latitude);
            AppendDouble(out, longitude);
            const auto constants = grid.node(latitude, longitude);
            if (constants && constants->size() != grid.constituents.size())
                throw std::invalid_argument("a tidal node needs one set of constants per constituent");
            for (std::size_t k = 0; k < grid.constituents.size(); ++k) {
                TidalConstants t;
                if (constants) t = (*constants)[k];
                else if (k == 0) t = {kNoData, 0, kNoData, 0, kNoData, 0};
                for (double v : {t.heightAmplitude, t.heightPhase, t.eastAmplitude, t.eastPhase,
                                 t.northAmplitude, t.northPhase})
                    AppendDouble(out, v);
            }
        }
    }
    return out;
}

std::string WriteTidalRegion(const std::string& folder, int number, const TidalGrid& grid) {
    const std::string stem = "REGION" + std::to_string(number);
    const std::string model = JoinPath(folder, stem + ".Hrm");
    WriteBytes(model, TidalModelBytes(grid));
    WriteText(JoinPath(folder, stem + ".Hdr"),
              "Tidal stream region " + std::to_string(number) + "\r\nModel " + stem + ".Hrm\r\n");
    return model;
}

}  // namespace ChartKit
