// Writes a chart's file set: header, palette, tile indexes and rasters, plans, notes.
#include "tools/chartkit/chart_writer.h"

#include "tools/chartkit/georef.h"
#include "tools/chartkit/text_fields.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace ChartKit {

namespace {

// Turns a chart description into its set of files and returns the tile counts, tables and check
// values used. WriteChart leads: it checks the description, derives the overview picture, encodes
// both pictures tile by tile, writes the files, and applies requested faults last. The builders
// for header, palette, plan and notes only return bytes; they share IdentificationLine, whose 38
// columns open each of those files. Tile counts and decoding tables must be settled before header
// and palette are built, because those files carry them. Paths all derive from ChartHeaderPath, so
// folder and file names agree.
const char kSep[] = {'\x0B', '\x0D', '\x0A'};

// kSep holds no terminating zero, so the length has to be passed.
std::string Sep() { return std::string(kSep, 3); }

int RoundHalfAway(double v) { return v <= 0 ? static_cast<int>(v - 0.5) : static_cast<int>(v + 0.5); }

// Gives a sign and six characters, which fill the 7-column shift fields of the zone header. A
// decimal is given up as the value grows: 3.25 gives "+3.2500" and -12.5 gives "-12.500".
std::string ShiftText(double minutes) {
    double a = std::fabs(minutes);
    char buffer[32];
    // The limit lies half a last digit below 10. A value such as 9.99996 would print as "10.0000"
    // with four decimals, one character too wide; it takes the next branch and prints "10.000".
    if (a < 9.99995) std::snprintf(buffer, sizeof buffer, "%.4f", a);
    else if (a < 99.9995) std::snprintf(buffer, sizeof buffer, "%.3f", a);
    else throw std::invalid_argument("datum shift too large for its field");
    return std::string(minutes < 0 ? "-" : "+") + buffer;
}

}  // namespace

// Builds the path from the number without its trailing blanks. Only the group folder uses the
// digits alone; folder and file keep the number as given. "4000" pads to "04000" and lands in
// group 040, while "0123456A" goes to group 123 under its full name.
std::string ChartHeaderPath(const std::string& number) {
    std::string n = number;
    while (!n.empty() && n.back() == ' ') n.pop_back();
    // An empty result marks a number that is empty or all blanks. NativeHeaderPath and WriteChart
    // both test for it and throw.
    if (n.empty()) return "";
    // The number's digits taken as a number (leading zeros drop, also when letters
    // stand between them: "0123456A" gives 123456), at least five digits.
    std::string digits;
    for (char ch : n)
        if (ch >= '0' && ch <= '9' && !(digits.empty() && ch == '0')) digits += ch;
    // A number without any digit also passes here: it becomes "00000" and falls into group 000.
    if (digits.size() < 5) digits = std::string(5 - digits.size(), '0') + digits;
    return "raschts\\" + digits.substr(0, 3) + "\\" + n + "\\" + n + ".HDR";
}

namespace {

// The header's relative path with '/' separators.
std::string NativeHeaderPath(const std::string& number) {
    std::string native = ChartHeaderPath(number);
    if (native.empty()) throw std::invalid_argument("empty chart number");
    for (char& ch : native)
        if (ch == '\\') ch = '/';
    return native;
}

}  // namespace

// Cuts after the last separator and keeps it, so a file name can be appended directly.
std::string NativeChartFolder(const std::string& root, const std::string& number) {
    const std::string native = NativeHeaderPath(number);
    return JoinPath(root, native.substr(0, native.find_last_of('/') + 1));
}

// Drops only the three letters "HDR" and keeps the dot, so callers append a bare suffix such as
// "CHR" or "P01".
std::string NativeFileBase(const std::string& root, const std::string& number) {
    const std::string native = NativeHeaderPath(number);
    return JoinPath(root, native.substr(0, native.size() - 3));
}

// An entry is eight bytes: one each for column and row, two for the length, four for the offset.
// ReadChartPicture steps through the index eight bytes at a time and takes the length at byte 2
// and the offset at byte 4, so order and widths must stay. Column and row are cut to one byte;
// WriteChart's limit of 255 tiles each way keeps them whole.
void AppendIndexEntry(Bytes& index, int column, int row, std::size_t length, std::uint32_t offset) {
    index.push_back(static_cast<std::uint8_t>(column));
    index.push_back(static_cast<std::uint8_t>(row));
    AppendU16(index, static_cast<unsigned>(length));
    AppendU32(index, offset);
}

std::string PlanSuffix(char letter, int index) { return letter + FormatZeroPadded(index, 2); }

// An override wins by being present, even when its date is an empty string. The suffix must match
// the map key exactly.
std::string IssueDateFor(const ChartDescription& chart, const std::string& suffix) {
    auto it = chart.issueDateOverride.find(suffix);
    if (it != chart.issueDateOverride.end()) return it->second;
    return ExpectedIssueDate(chart, suffix);
}

// Ignores overrides on purpose of comparison: IssueDateFor falls back to this value, and the two
// differ only for a suffix with an override. Only notes files can have a date of their own.
std::string ExpectedIssueDate(const ChartDescription& chart, const std::string& suffix) {
    if (suffix.size() == 3 && suffix[0] == 'N') {
        int plan = std::stoi(suffix.substr(1));
        // Plan 0 takes its notes date from the chart itself; a notesIssueDate set on plans[0] is
        // not consulted. Later plans use their own, and an empty one falls back to the chart's
        // file date.
        if (plan == 0) return chart.notesIssueDate.empty() ? chart.fileIssueDate : chart.notesIssueDate;
        if (plan < static_cast<int>(chart.plans.size()) && !chart.plans[plan].notesIssueDate.empty())
            return chart.plans[plan].notesIssueDate;
        return chart.fileIssueDate;
    }
    return chart.fileIssueDate;
}

// The fields cover all 38 columns without a gap. Columns 30-31 hold the highest plan index, not
// the number of plans: one plan gives 0 and twelve give 11. The size is cast to int before the
// subtraction, so an empty list gives -1 instead of wrapping round.
std::string IdentificationLine(const ChartDescription& chart, const std::string& suffix,
                               const std::string& columns37to38) {
    FieldLine line(38);
    line.Left(1, 3, chart.code)
        .Left(4, 2, chart.countryCode)
        .Left(6, 8, chart.number)
        .Left(14, 8, IssueDateFor(chart, suffix))
        .Left(22, 8, chart.editionDate)
        .Right(30, 2, std::to_string(static_cast<int>(chart.plans.size()) - 1))
        .Right(32, 5, FormatReal(chart.identificationReal, 5))
        .Left(37, 2, columns37to38);
    return line.Text();
}

Bytes HeaderFile(const ChartDescription& chart, const WrittenChart& layout) {
    const std::string eol = LineEnd(chart.lfOnly);
    FieldLine line2(150);
    line2.Left(1, 9, chart.headerNine)
        .Left(10, 100, chart.title)
        .Left(110, 5, chart.headerFive)
        .Left(115, 2, chart.headerTwoA)
        .Left(117, 2, chart.headerTwoB)
        .Right(119, 3, std::to_string(chart.lowResDivisor))
        .Right(122, 4, std::to_string(chart.lowResMultiplier))
        .Right(126, 3, std::to_string(layout.fullColumns))
        .Right(129, 3, std::to_string(layout.fullRows))
        .Right(132, 2, std::to_string(layout.lowColumns))
        .Right(134, 2, std::to_string(layout.lowRows))
        .Right(136, 5, FormatReal(chart.transformXOffset, 5))
        .Right(141, 5, FormatReal(chart.transformYOffset, 5))
        .Right(146, 5, FormatReal(chart.transformDivisor, 5));
    Bytes out;
    Append(out, IdentificationLine(chart, "HDR", chart.identificationTwo) + eol);
    Append(out, line2.Text() + eol);
    // The reader keeps line 3 less its last character: the kit adds a blank.
    Append(out, chart.specialWarnings + " " + eol);
    Append(out, chart.line4 + eol);
    return out;
}

// Every record starts with eight bytes: kind, sub-kind, total length including these eight, count,
// and a zero word. A reader finds the next record by the length alone, so it must match the bytes
// that follow.
Bytes PaletteFile(const ChartDescription& chart, const DecodeTable& low, const DecodeTable& full) {
    Bytes out;
    Append(out, IdentificationLine(chart, "PAL", chart.identificationTwo) +
                    LineEnd(chart.lfOnlyIdentificationLines));
    for (int p = 0; p < 3; ++p) {
        // A missing table leaves no gap. The sub-kind p + 1 tells the rest apart, so Night stays 3
        // even when Twilight is absent.
        if (!chart.palettes[p]) continue;
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(p + 1));
        // Each colour takes four bytes, its index and then red, green and blue, so the record is 8
        // + 512 = 520 bytes long.
        AppendU16(out, 8 + 128 * 4);
        AppendU16(out, 128);
        AppendU16(out, 0);
        for (int i = 0; i < 128; ++i) {
            QRgb c = (*chart.palettes[p])[i];
            out.push_back(static_cast<std::uint8_t>(i));
            out.push_back(static_cast<std::uint8_t>(qRed(c)));
            out.push_back(static_cast<std::uint8_t>(qGreen(c)));
            out.push_back(static_cast<std::uint8_t>(qBlue(c)));
        }
    }
    // Writes one decoding table as a record of kind 255. The body is built first because the
    // record's length precedes it. The count stays 0, and the reader stops at the record's end
    // instead.
    auto table = [&](int subKind, const DecodeTable& t) {
        Bytes body;
        // No code number is stored: an entry's place in the list is its code. An undefined entry
        // therefore ends the list, and defined entries after it are not written. The goto is
        // needed because a break would leave only the switch.
        for (const DecodeEntry& e : t) {
            body.push_back(e.type);
            switch (e.type) {
                case 1: body.push_back(e.a); AppendU16(body, e.run); break;
                case 2: body.push_back(e.a); break;
                case 3: body.push_back(e.a); body.push_back(e.b); break;
                case 4: body.push_back(e.a); AppendU16(body, e.run); body.push_back(e.c); break;
                case 5: body.push_back(e.a); body.push_back(e.b); break;
                case 6: body.push_back(e.a); body.push_back(e.b); body.push_back(e.c); break;
                case 7: break;
                default: goto done;  // an undefined code ends the table
            }
        }
    done:
        if (body.size() > 2047) throw std::invalid_argument("decoding table body over 2,047 bytes");
        out.push_back(255);
        out.push_back(static_cast<std::uint8_t>(subKind));
        AppendU16(out, static_cast<unsigned>(8 + body.size()));
        AppendU16(out, 0);
        AppendU16(out, 0);
        out.insert(out.end(), body.begin(), body.end());
    };
    // The sub-kinds, 1 for the overview and 2 for full resolution, are what ReadChartPicture uses
    // to choose its table.
    table(1, low);
    table(2, full);
    // A record header of length 0 ends the records.
    for (int i = 0; i < 8; ++i) out.push_back(0);
    return out;
}

// Falls back to the border of the first zone only; other zones do not contribute. The result is
// empty when the plan has neither outline nor zones, and an index outside the plans throws from
// at().
std::vector<LatLon> PlanOutline(const ChartDescription& chart, int planIndex) {
    const PlanDescription& plan = chart.plans.at(planIndex);
    std::vector<LatLon> outline = plan.outline;
    if (outline.empty() && !plan.zones.empty()) outline = plan.zones[0].border;
    for (auto& p : outline) p = RoundToField(p);
    return outline;
}

// A frame chart gives an empty outline even when chart.outline is set.
std::vector<LatLon> ChartOutline(const ChartDescription& chart) {
    if (chart.firstPlanIsFrame) return {};
    std::vector<LatLon> outline = chart.outline;
    if (outline.empty()) return PlanOutline(chart, 0);
    for (auto& p : outline) p = RoundToField(p);
    return outline;
}

// Writes the zones one after another, each as a header, its coefficient sets, its border and its
// check points. A zone that breaks a limit throws, and no bytes are returned.
Bytes PlanFile(const ChartDescription& chart, int planIndex) {
    const PlanDescription& plan = chart.plans.at(planIndex);
    Bytes out;
    Append(out, IdentificationLine(chart, PlanSuffix('P', planIndex), chart.identificationTwo) +
                    LineEnd(chart.lfOnlyIdentificationLines));
    // Plan 0 of a frame chart is written without georeferencing even when it has zones.
    const bool georeferenced = !plan.zones.empty() && !(planIndex == 0 && chart.firstPlanIsFrame);
    if (!georeferenced) {
        // A plan without georeferencing: exactly 21 bytes after the identification line.
        Append(out, std::string(19, ' ') + "\r\n");
        return out;
    }
    const int zoneCount = static_cast<int>(plan.zones.size());
    if (zoneCount > 6) throw std::invalid_argument("a plan has at most 6 zones");
    for (int z = 0; z < zoneCount; ++z) {
        const ZoneDescription& zone = plan.zones[z];
        // An empty border must be refused here, since the default check point below divides by the
        // number of border points.
        if (zone.border.empty() || zone.border.size() > 30)
            throw std::invalid_argument("a zone border has 1 to 30 points");
        if (zone.checkPoints.size() > 10) throw std::invalid_argument("a zone has at most 10 check points");

        FieldLine header(251);
        header.Left(1, 1, std::to_string(z + 1))
            .Left(2, 1, std::to_string(zoneCount))
            .Left(3, 100, plan.title)
            .Left(216, 3, plan.horizontalDatum)
            .Left(220, 1, plan.depthUnits)
            .Left(221, 2, plan.verticalDatum);
        if (plan.scale > 0) header.Right(160, 8, std::to_string(plan.scale));
        if (plan.skewDegrees != 0) header.Right(204, 12, FormatReal(plan.skewDegrees, 12));
        if (zone.wgs84ShiftMinutes) {
            header.Left(226, 7, ShiftText(zone.wgs84ShiftMinutes->lat))
                .Left(233, 7, ShiftText(zone.wgs84ShiftMinutes->lon));
        } else {
            // Fourteen nines fill both 7-column shift fields, latitude and longitude, in one go.
            header.Left(226, 14, "99999999999999");
        }
        Append(out, header.Text() + Sep());

        // The transforms are fitted to the border as written (rounded to the field).
        ZoneDescription written = zone;
        for (auto& p : written.border) p = RoundToField(p);
        const ZoneTransforms t = MakeZoneTransforms(written);
        for (const CoefficientSet& set : t.sets) {
            std::string block;
            block += NumberField(set.inOffset[0]) + NumberField(set.inOffset[1]);
            block += NumberField(set.outOffset[0]) + NumberField(set.outOffset[1]);
            for (double c : set.firstCoefficients) block += NumberField(c);
            for (double c : set.secondCoefficients) block += NumberField(c);
            Append(out, block + Sep());
        }

        std::string border;
        for (const auto& p : written.border) border += PositionField(p);
        // Only a border short of 30 points gets a separator. A full one is 30 x 17 = 510
        // characters and runs straight into the check points.
        if (written.border.size() < 30) border += Sep();
        Append(out, border);

        std::vector<CheckPoint> checks = zone.checkPoints;
        // The stand-by point is the plain average of the border's points, so a point listed twice
        // weighs twice. Latitudes 50.0, 50.0, 50.2 and 50.2 average to 50.1.
        if (checks.empty()) {
            LatLon mean{0, 0};
            for (const auto& p : written.border) {
                mean.lat += p.lat / written.border.size();
                mean.lon += p.lon / written.border.size();
            }
            checks.push_back({mean, std::nullopt});
        }
        std::string list;
        for (const auto& cp : checks) {
            LatLon pos = RoundToField(cp.position);
            QPoint pixel;
            if (cp.pixel) {
                pixel = *cp.pixel;
            } else {
                // Projects the rounded position, not the original, so that the pixel belongs to
                // the position actually written.
                QPointF f = zone.projection.ToPixel(pos);
                pixel = QPoint(RoundHalfAway(f.x()), RoundHalfAway(f.y()));
            }
            list += PositionField(pos) + FormatInt(pixel.x(), 5) + FormatInt(pixel.y(), 5);
        }
        // The same rule as for the border: ten check points fill the list and need no separator.
        if (checks.size() < 10) list += Sep();
        Append(out, list);
    }
    return out;
}

// A plan without notes still gets a file, holding just the identification line with a count of
// zero. The count stands in columns 37-38, where the header, palette and plan files have
// identificationTwo.
Bytes NotesFile(const ChartDescription& chart, int planIndex) {
    std::vector<NoteDescription> notes;
    if (planIndex < static_cast<int>(chart.notes.size())) notes = chart.notes[planIndex];
    const std::string eol = LineEnd(chart.lfOnly);
    Bytes out;
    Append(out, IdentificationLine(chart, PlanSuffix('N', planIndex), FormatInt(static_cast<long>(notes.size()), 2)) +
                    eol);
    for (const auto& n : notes) {
        FieldLine line(22);
        // QRect's right() and bottom() are the last pixels inside the area, not one beyond. An
        // area at (10, 20) of 100 x 50 is written as 10, 20, 109, 69.
        line.Right(1, 5, std::to_string(n.area.left()))
            .Right(6, 5, std::to_string(n.area.top()))
            .Right(11, 5, std::to_string(n.area.right()))
            .Right(16, 5, std::to_string(n.area.bottom()))
            .Left(21, 2, n.category);
        Append(out, line.Text() + eol);
    }
    return out;
}

// A supplied overview is returned as it is, without comparing its size to the ratio. Otherwise
// each side is divided by multiplier / divisor and rounded up, so a partial block at the edge
// keeps a pixel: 1001 pixels at 4 to 1 give 251.
QImage LowResolutionImage(const ChartDescription& chart) {
    if (!chart.lowImage.isNull()) return chart.lowImage;
    if (chart.lowResDivisor <= 0 || chart.lowResMultiplier <= 0)
        throw std::invalid_argument("low-resolution divisor and multiplier must be positive");
    const double ratio = double(chart.lowResMultiplier) / chart.lowResDivisor;
    const int w = std::max(1, static_cast<int>(std::ceil(chart.image.width() / ratio)));
    const int h = std::max(1, static_cast<int>(std::ceil(chart.image.height() / ratio)));
    QImage low = MakeChartImage(w, h);
    // Each overview pixel takes the colour most used in its block; dark line colours
    // count double so thin lines survive the reduction.
    for (int y = 0; y < h; ++y) {
        uchar* dst = low.scanLine(y);
        for (int x = 0; x < w; ++x) {
            std::array<int, 128> count{};
            // Each block ends where the next begins, also for a fractional ratio: at 2.5 the first
            // three blocks cover columns 0-1, 2-4 and 5-6.
            int x0 = static_cast<int>(x * ratio), x1 = std::min(chart.image.width(), static_cast<int>((x + 1) * ratio));
            int y0 = static_cast<int>(y * ratio), y1 = std::min(chart.image.height(), static_cast<int>((y + 1) * ratio));
            // With a ratio below 1 a block can round to no width at all. At 0.5 the first would
            // run from 0 to 0, so it is widened to one pixel.
            x1 = std::max(x1, x0 + 1);
            y1 = std::max(y1, y0 + 1);
            for (int yy = y0; yy < y1 && yy < chart.image.height(); ++yy) {
                const uchar* src = chart.image.constScanLine(yy);
                for (int xx = x0; xx < x1 && xx < chart.image.width(); ++xx) {
                    // The mask keeps the value inside the 128 counters.
                    int v = src[xx] & 127;
                    // In a 4 x 4 block, six black pixels score 12 and beat ten of a single sea
                    // colour.
                    count[v] += (v == Black || v == Magenta || v == SeaContour) ? 2 : 1;
                }
            }
            // max_element returns the first maximum, so on equal scores the lower colour index
            // wins, for example SeaDeep (1) over Black (2).
            dst[x] = static_cast<uchar>(std::max_element(count.begin(), count.end()) - count.begin());
        }
    }
    return low;
}

namespace {

// The raster is the tiles' streams joined in index order. They are also kept apart so that
// EncodeFullTiles can return them one by one.
struct EncodedRaster {
    Bytes index, raster;
    std::vector<Bytes> tiles;
};

// Goes row by row, so entry number row * columns + column describes that tile; ReadChartPicture
// derives a tile's place from this number alone. Check values are not part of the result;
// WriteChart adds them.
EncodedRaster EncodeRaster(const QImage& image, int columns, int rows, const DecodeTable& table,
                           const std::map<int, TileCoding>& coding, TileCoding defaultCoding,
                           std::array<int, 8>* typesUsed) {
    EncodedRaster r;
    std::uint32_t offset = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int number = row * columns + column;
            auto it = coding.find(number);
            Bytes stream = EncodeTile(CutTile(image, column, row), table,
                                      it == coding.end() ? defaultCoding : it->second, typesUsed);
            // The offset is the sum of the earlier stream lengths: streams of 300 and 120 bytes
            // start at 0 and 300, and the next at 420.
            AppendIndexEntry(r.index, column, row, stream.size(), offset);
            offset += static_cast<std::uint32_t>(stream.size());
            r.raster.insert(r.raster.end(), stream.begin(), stream.end());
            // The move comes last because the stream's size and bytes are still needed above.
            r.tiles.push_back(std::move(stream));
        }
    }
    return r;
}

// Changes a file already on disk. Truncate can also lengthen it, as resize_file fills the extra
// with zeros, and Append creates the file when it is missing.
void ApplyFault(const std::string& path, const FileFault& fault) {
    namespace fs = std::filesystem;
    switch (fault.kind) {
        case FileFault::Kind::Remove:
            fs::remove(path);
            return;
        case FileFault::Kind::Truncate:
            fs::resize_file(path, fault.offset);
            return;
        case FileFault::Kind::Append: {
            std::ofstream out(path, std::ios::binary | std::ios::app);
            out.write(reinterpret_cast<const char*>(fault.data.data()), static_cast<std::streamsize>(fault.data.size()));
            if (!out) throw std::runtime_error("cannot append to " + path);
            return;
        }
        case FileFault::Kind::Corrupt: {
            const auto size = fs::file_size(path);
            // Counting from the end, offset 1 in a 100-byte file means byte 99. The subtraction is
            // unsigned and wraps when the offset exceeds the size, so the check that follows looks
            // at the offset as well as the result.
            std::uint64_t at = fault.fromEnd ? size - fault.offset : fault.offset;
            if ((fault.fromEnd && (fault.offset == 0 || fault.offset > size)) || at >= size)
                throw std::invalid_argument("corrupt offset outside " + path);
            std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
            f.seekg(static_cast<std::streamoff>(at));
            char byte = 0;
            f.read(&byte, 1);
            byte = static_cast<char>(static_cast<std::uint8_t>(byte) ^ fault.xorMask);
            // Reading moved the position on by one. The seek returns to the same byte and is also
            // required when a file stream switches from reading to writing.
            f.seekp(static_cast<std::streamoff>(at));
            f.write(&byte, 1);
            if (!f) throw std::runtime_error("cannot corrupt " + path);
            return;
        }
    }
}

}  // namespace

DecodeTable FullTableOf(const ChartDescription& chart) {
    return chart.fullDecodeTable ? *chart.fullDecodeTable : StandardDecodeTable(ColoursByUse(chart.image));
}

// Sets columns and rows as well as returning the streams. It uses the same tile codings as
// WriteChart, so pass the table of the chart concerned, such as the one from FullTableOf.
std::vector<Bytes> EncodeFullTiles(const ChartDescription& chart, const DecodeTable& table, int& columns, int& rows) {
    columns = TilesFor(chart.image.width());
    rows = TilesFor(chart.image.height());
    return EncodeRaster(chart.image, columns, rows, table, chart.tileCoding, chart.defaultCoding, nullptr).tiles;
}

WrittenChart WriteChart(const ChartDescription& chart, const std::string& root) {
    if (ChartHeaderPath(chart.number).empty() || chart.number.size() > 8)
        throw std::invalid_argument("chart number of 1 to 8 characters");
    if (chart.plans.empty() || chart.plans.size() > 12) throw std::invalid_argument("a chart has 1 to 12 plans");
    if (chart.image.isNull() || chart.image.format() != QImage::Format_Indexed8)
        throw std::invalid_argument("the chart picture must be an Indexed8 image");

    auto checkColours = [](const QImage& image, const char* what) {
        for (int y = 0; y < image.height(); ++y) {
            const uchar* line = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                if (line[x] > 127)
                    throw std::invalid_argument(std::string(what) + " uses a colour index above 127");
        }
    };
    // Runs before the overview is made, because LowResolutionImage masks indexes to 0-127 and
    // would hide a bad one.
    checkColours(chart.image, "the chart picture");

    WrittenChart w;
    w.relativeHeaderPath = ChartHeaderPath(chart.number);
    w.folder = NativeChartFolder(root, chart.number);
    const std::string base = NativeFileBase(root, chart.number);
    w.headerPath = base + "HDR";
    // Always counts two characters for the line end, also when lfOnly writes just one.
    w.headerLineLength = 38 + 2;

    const QImage low = LowResolutionImage(chart);
    if (low.format() != QImage::Format_Indexed8) throw std::invalid_argument("the overview must be an Indexed8 image");
    checkColours(low, "the overview picture");
    w.fullColumns = TilesFor(chart.image.width());
    w.fullRows = TilesFor(chart.image.height());
    w.lowColumns = TilesFor(low.width());
    w.lowRows = TilesFor(low.height());
    // Full-resolution tile numbers must fit the index entry's single bytes, and overview counts
    // the header's two-digit fields. That allows 255 x 128 = 32,640 pixels a side for the picture
    // and 99 x 128 = 12,672 for the overview.
    if (w.fullColumns > 255 || w.fullRows > 255 || w.lowColumns > 99 || w.lowRows > 99)
        throw std::invalid_argument("chart picture too large for the tile layout");

    w.fullTable = FullTableOf(chart);
    w.lowTable = chart.lowDecodeTable ? *chart.lowDecodeTable : StandardDecodeTable(ColoursByUse(low));

    EncodedRaster full = EncodeRaster(chart.image, w.fullColumns, w.fullRows, w.fullTable, chart.tileCoding,
                                      chart.defaultCoding, &w.typesUsed);
    // The chart's tileCoding is keyed by full-resolution tile numbers, so the overview gets no
    // choices from it. Its code types are not counted either.
    EncodedRaster lowRaster = EncodeRaster(low, w.lowColumns, w.lowRows, w.lowTable, {}, TileCoding::Auto, nullptr);
    // Both check values are taken before they are appended, so each covers the entries or streams
    // but not its own four bytes. The overview files get none.
    w.indexCrc = Crc32(full.index);
    w.rasterCrc = Crc32(full.raster);
    AppendU32(full.index, w.indexCrc);
    AppendU32(full.raster, w.rasterCrc);

    // The picture and tile layout have been checked by now. Zone limits are checked later, in
    // PlanFile, when the header, palette and raster files are already on disk.
    std::filesystem::create_directories(w.folder);
    WriteBytes(base + "HDR", HeaderFile(chart, w));
    WriteBytes(base + "PAL", PaletteFile(chart, w.lowTable, w.fullTable));
    WriteBytes(base + "CHI", full.index);
    WriteBytes(base + "CHR", full.raster);
    WriteBytes(base + "LOI", lowRaster.index);
    WriteBytes(base + "LOR", lowRaster.raster);
    for (int i = 0; i < static_cast<int>(chart.plans.size()); ++i) {
        WriteBytes(base + PlanSuffix('P', i), PlanFile(chart, i));
        WriteBytes(base + PlanSuffix('N', i), NotesFile(chart, i));
    }
    // Faults run in list order, so several can act on one file in turn. The check values in the
    // result were taken earlier and still describe the undamaged data.
    for (const FileFault& fault : chart.faults) ApplyFault(base + fault.suffix, fault);
    return w;
}

}  // namespace ChartKit
