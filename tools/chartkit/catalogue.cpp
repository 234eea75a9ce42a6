// Writes the chart catalogue: Chart.PTR, Chart.CAT, Plan.CAT and the position indexes.
#include "tools/chartkit/chart_writer.h"
#include "tools/chartkit/text_fields.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

namespace ChartKit {

namespace {

// Eight upper-case hex digits with leading zeros, the width of the check columns in Chart.CAT:
// 0x1A2B gives "00001A2B".
std::string Hex8(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", value);
    return buffer;
}

// Cutting comes first, so the fill count width - t.size() cannot go below zero; the result is
// exactly `width` characters.
std::string Padded(const std::string& text, std::size_t width) {
    std::string t = text.substr(0, width);
    return t + std::string(width - t.size(), ' ');
}

std::string OutlineLine(const std::vector<LatLon>& outline) {
    std::string line;
    for (const auto& p : outline) line += CatalogueVertex(p);
    return line;
}

// One-degree cell of a position: hemisphere letters and whole degrees of the
// absolute values, as the position index names them.
struct Cell {
    char latLetter, lonLetter;
    int latDegrees, lonDegrees;
    // Orders by all four members, so a std::set keeps 0° north and 0° south, or east and west, as
    // separate cells.
    bool operator<(const Cell& o) const {
        return std::tie(latLetter, lonLetter, latDegrees, lonDegrees) <
               std::tie(o.latLetter, o.lonLetter, o.latDegrees, o.lonDegrees);
    }
    std::string Quadrant() const { return std::string{latLetter, lonLetter}; }
    // Names the ten-degree square that holds the cell: 53 N, 127 E gives "N50E120", and 5 S, 7 W
    // gives "S00W000".
    std::string SquareName() const {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%c%d0%c%02d0", latLetter, latDegrees / 10, lonLetter, lonDegrees / 10);
        return buffer;
    }
    // The units digits of latitude and longitude, which SquareName drops: 53 N, 127 E gives "37",
    // so square and key together give back the whole degrees.
    std::string Key() const { return std::to_string(latDegrees % 10) + std::to_string(lonDegrees % 10); }
};

// The band of a latitude or longitude: its hemisphere and the whole degrees of its
// absolute value, as one number that grows with the position (0, 1, ... north or
// east; -1, -2, ... for 0, 1, ... south or west). Readers name a position's cell
// from its hemisphere letter and the whole degrees of the absolute value, so 5°S
// lies in cell 5 of the south: band -6, like 5.5°S.
double BandOf(double degrees) { return degrees >= 0 ? std::floor(degrees) : -std::floor(-degrees) - 1; }

// Undoes BandOf: band 5 is cell 5 N and band -6 is cell 5 S. Bands 0 and -1 both have 0 degrees
// and differ only in the letter.
Cell CellOf(double latBand, double lonBand) {
    Cell c;
    c.latLetter = latBand >= 0 ? 'N' : 'S';
    c.latDegrees = latBand >= 0 ? static_cast<int>(latBand) : static_cast<int>(-latBand - 1);
    c.lonLetter = lonBand >= 0 ? 'E' : 'W';
    c.lonDegrees = lonBand >= 0 ? static_cast<int>(lonBand) : static_cast<int>(-lonBand - 1);
    return c;
}

// Takes the bounding box of each outline, not its shape, so a slanted chart also gets cells that
// its outline does not touch. Cells shared by several outlines count once.
std::set<Cell> CellsOf(const std::vector<std::vector<LatLon>>& outlines) {
    std::set<Cell> cells;
    for (const auto& outline : outlines) {
        if (outline.empty()) continue;
        double minLat = 1e9, maxLat = -1e9, minLon = 1e9, maxLon = -1e9;
        for (const auto& p : outline) {
            minLat = std::min(minLat, p.lat);
            maxLat = std::max(maxLat, p.lat);
            minLon = std::min(minLon, p.lon);
            maxLon = std::max(maxLon, p.lon);
        }
        // Both end bands are included. Latitudes 49.5 to 51.2 give bands 49, 50, 51 and longitudes
        // -1.5 to 0.5 give -2, -1, 0: nine cells.
        for (double a = BandOf(minLat); a <= BandOf(maxLat); a += 1)
            for (double o = BandOf(minLon); o <= BandOf(maxLon); o += 1) cells.insert(CellOf(a, o));
    }
    return cells;
}

}  // namespace

// Uses the same cell naming as WriteCatalogue, so the path, relative to the root, is that of the
// file written there: 50.5, -1.5 gives "ChartCat/NW/N50W000.PTR".
std::string PositionIndexPath(LatLon position) {
    Cell c = CellOf(BandOf(position.lat), BandOf(position.lon));
    return "ChartCat/" + c.Quadrant() + "/" + c.SquareName() + ".PTR";
}

std::string PositionIndexCellKey(LatLon position) {
    return CellOf(BandOf(position.lat), BandOf(position.lon)).Key();
}

// Builds the texts in memory first, as the records refer to each other by offset: Chart.PTR and
// the position indexes point into Chart.CAT, and Chart.CAT points into Plan.CAT. Each chart needs
// at least plan 0, whose scale is read without a check.
void WriteCatalogue(const std::vector<std::pair<ChartDescription, WrittenChart>>& charts, const std::string& root,
                    const CatalogueOptions& options) {
    // Offsets are string sizes that include these line ends, so every record must use the same
    // one.
    const std::string eol = LineEnd(options.lfOnly);
    std::string ptr, cat, planCat;
    // Square file -> (square-wide offsets, cell key -> offsets).
    struct Square {
        std::vector<long> wide;
        std::map<std::string, std::vector<long>> cells;
    };
    std::map<std::string, Square> squares;

    for (const auto& [chart, written] : charts) {
        const int planCount = static_cast<int>(chart.plans.size()) - 1;
        // Plan entries first, so the chart's line 3 can point at them.
        std::string planGroups;
        // The chart's own outline stays at index 0, where its outline line is taken from; plan
        // outlines follow, so that the position index also covers cells reached only by a plan.
        std::vector<std::vector<LatLon>> outlines{ChartOutline(chart)};
        for (int p = 1; p <= planCount; ++p) {
            const PlanDescription& plan = chart.plans[p];
            // Taken before the record is appended, so it is the position of the record's first
            // character.
            const long offset = static_cast<long>(planCat.size());
            FieldLine line(128);
            line.Left(1, 2, chart.prefix)
                .Left(3, 8, chart.number)
                .Left(11, 8, ExpectedIssueDate(chart, PlanSuffix('N', p)))
                .Right(19, 2, std::to_string(p))
                .Left(29, 100, plan.title);
            if (plan.scale > 0) line.Right(21, 8, std::to_string(plan.scale));
            const std::vector<LatLon> outline = PlanOutline(chart, p);
            outlines.push_back(outline);
            planCat += line.Text() + eol + OutlineLine(outline) + eol;
            // Nine digits per plan without a separator: plan 2 at offset 300 gives "020000300".
            planGroups += FormatZeroPadded(p, 2) + FormatZeroPadded(offset, 7);
        }

        const long offset = static_cast<long>(cat.size());
        FieldLine line(193);
        // Columns count from 1 and the last field ends at 193. The check columns prefer the values
        // set in the chart, as WriteUpdateCd does with merged CRCs, and otherwise take the CRCs of
        // the written files.
        line.Left(1, 2, chart.prefix)
            .Left(3, 8, chart.number)
            .Left(11, 8, chart.fileIssueDate)
            .Left(19, 8, chart.editionDate)
            .Left(27, 8, ExpectedIssueDate(chart, "N00"))
            .Left(48, 100, chart.title)
            .Left(148, 9, chart.latestNotice)
            .Right(157, 2, std::to_string(planCount))
            .Left(159, 10, chart.cdIdentifier)
            .Right(169, 8, std::to_string(chart.plans[0].scale))
            .Left(177, 1, std::to_string(chart.catalogueDigit % 10))
            .Left(178, 8, chart.catalogueRasterCheck.value_or(Hex8(written.rasterCrc)))
            .Left(186, 8, chart.catalogueIndexCheck.value_or(Hex8(written.indexCrc)));
        std::string notices;
        for (const auto& n : chart.notices) notices += Padded(n, 9);
        // A chart whose plan 0 is only its frame has an outline line of one character.
        const std::string outlineText = chart.firstPlanIsFrame ? std::string("0") : OutlineLine(outlines[0]);
        // Plan groups and notices get their line end even when empty, so the record keeps its four
        // parts.
        cat += line.Text() + eol + outlineText + eol + planGroups + eol + notices + eol;

        // Padded would silently cut a longer number. Throwing here, before the first WriteText,
        // leaves no catalogue file behind.
        if (chart.number.size() > 8) throw std::invalid_argument("chart number over 8 characters");
        // Entries have a fixed length of 16 characters plus the line end, provided the offset fits
        // its seven digits.
        ptr += Padded(chart.number, 8) + FormatZeroPadded(offset, 7) + " " + eol;

        // Position indexes: charts touching many cells are listed square-wide.
        const std::set<Cell> cells = CellsOf(outlines);
        // A chart with exactly the limit is still listed cell by cell.
        const bool wide = static_cast<int>(cells.size()) > options.squareWideCellLimit;
        std::set<std::string> wideDone;
        for (const Cell& c : cells) {
            const std::string file = c.Quadrant() + "/" + c.SquareName() + ".PTR";
            Square& sq = squares[file];
            if (wide) {
                // Several cells of a wide chart can lie in one square, yet its offset may be
                // listed there only once.
                if (wideDone.insert(file).second) sq.wide.push_back(offset);
            } else {
                sq.cells[c.Key()].push_back(offset);
            }
        }
    }

    // Drops one trailing separator of either kind and adds "/", so "A", "A/" and "A\" all give
    // "A/". An empty name adds no folder level.
    const std::string sub = options.subFolder.empty()
                                ? std::string()
                                : (options.subFolder.back() == '/' || options.subFolder.back() == '\\'
                                       ? options.subFolder.substr(0, options.subFolder.size() - 1)
                                       : options.subFolder) + "/";
    const std::string catFolder = JoinPath(root, "ChartCat/" + sub);
    WriteText(catFolder + "Chart.PTR", ptr);
    WriteText(catFolder + "Chart.CAT", cat);
    WriteText(catFolder + "Plan.CAT", planCat);
    for (const auto& [file, sq] : squares) {
        // The count has two digits in the file, so 99 is the largest that fits.
        if (sq.wide.size() > 99) throw std::invalid_argument("too many charts in one square");
        // Written even when no chart is listed square-wide, then as "00000".
        std::string text = "000" + FormatZeroPadded(static_cast<long>(sq.wide.size()), 2) + eol;
        for (long o : sq.wide) text += "2" + FormatZeroPadded(o, 7) + eol;
        for (const auto& [key, offsets] : sq.cells) {
            if (offsets.size() > 99) throw std::invalid_argument("too many charts in one cell");
            // Two charts in cell "37" give "13702", followed by two offset lines that start with
            // "2".
            text += "1" + key + FormatZeroPadded(static_cast<long>(offsets.size()), 2) + eol;
            for (long o : offsets) text += "2" + FormatZeroPadded(o, 7) + eol;
        }
        // One folder for both: on a case-blind lookup "CHARTCAT" and "ChartCat" are the same.
        WriteText(JoinPath(root, "ChartCat/" + file), text);
    }
}

void WriteCdMarker(const std::string& folder, const std::string& fileName, const std::string& cdName,
                   const std::string& issueDate, const std::string& kind) {
    // The four fields fill the 30 columns without a gap: 2 + 10 + 8 + 10.
    FieldLine line(30);
    line.Left(1, 2, "GB").Left(3, 10, cdName).Left(13, 8, issueDate).Left(21, 10, kind);
    WriteText(JoinPath(folder, fileName), line.Text() + "\r\n");
}

void WriteWeeklyMarker(const std::string& chartFolder, int week, int year2, const std::string& issueDate) {
    // The remainder lets both 26 and 2026 give "26": week 50 becomes "WK50_26", which fits the
    // marker's ten-column name field.
    const std::string name = "WK" + FormatZeroPadded(week, 2) + "_" + FormatZeroPadded(year2 % 100, 2);
    WriteCdMarker(chartFolder, "ReadMe.CDV", name, issueDate, "HCRF_B");
}

}  // namespace ChartKit
