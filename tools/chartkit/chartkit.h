// Chart kit: writes complete raster chart sets (header, palette, tile indexes and
// rasters, plan, notes and update files), the chart catalogue and CD marker files,
// from a chart described in code. Test and demo tooling: every chart test builds
// the charts it needs with it, and the demo chart comes from it.
//
// Positions are given in degrees (north and east positive); the kit writes them in
// the files' own forms. Pixels are full-resolution raster pixels, x right, y down.
// File layouts are described in tools/chartkit/FORMATS.md.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRgb>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ChartKit {

using Bytes = std::vector<std::uint8_t>;

// ---------------------------------------------------------------- colours

// The 128 colour indexes a chart picture uses, with the kit's standard meanings.
// Index 0 is the blank outside the chart. Indexes 1, 4, 5, 6 are sea and 7, 8 land
// for the engine's sea test; the kit's standard palettes follow that.
enum ChartColour : std::uint8_t {
    Blank = 0,
    SeaDeep = 1,       // sea deeper than the last contour (white-ish)
    Black = 2,         // lines, text, soundings
    Magenta = 3,       // lights, caution lines
    SeaShallow = 4,    // blue tint of shallow water
    SeaMedium = 5,     // lighter blue tint
    SeaContour = 6,    // depth contour lines drawn in the sea
    Land = 7,          // buff land tint
    LandDark = 8,      // built-up area
    Drying = 9,        // green drying area
    Grey = 10,         // frame, graticule
    Red = 11,
    Green = 12,
    Yellow = 13,
    White = 14,        // title block background
    Blue = 15,
};

// A 128-entry colour table (index -> colour); entries beyond those defined are black.
using ColourTable = std::array<QRgb, 128>;

// The kit's standard Day, Twilight and Night tables.
ColourTable StandardPalette(int chartPalette /* 0 Day, 1 Twilight, 2 Night */);
// The same as a QImage colour table (128 entries).
QList<QRgb> ToQtColourTable(const ColourTable& table);

// A blank indexed picture (every pixel Blank) with the Day colour table, ready to
// draw on with QPainter after conversion, or to fill pixel by pixel.
QImage MakeChartImage(int width, int height);

// Draws into an indexed picture with QPainter. The painter works on a grey copy in
// which every colour index i is the grey (i, i, i); draw with Ink(i) and keep
// anti-aliasing off (text too: QFont::NoAntialias), so each pixel stays an index.
QColor Ink(int colourIndex);
void PaintIndexed(QImage& image, const std::function<void(QPainter&)>& paint);

// ---------------------------------------------------------------- tiles

constexpr int TileSize = 128;
constexpr int TilePixels = TileSize * TileSize;

// One code of a tile decoding table (types 1-7; 0 means the code is undefined).
struct DecodeEntry {
    std::uint8_t type = 0;
    std::uint8_t a = 0;
    std::uint16_t run = 0;  // fixed run length of types 1 and 4
    std::uint8_t b = 0;     // second colour of types 3, 5, 6
    std::uint8_t c = 0;     // last colour of types 4 and 6
};
using DecodeTable = std::array<DecodeEntry, 256>;

// The kit's standard table: codes 0-127 are "run of colour n, length in the stream"
// (type 2), code 128 repeats lines (type 7), codes 129-255 hold the other types
// built from the given colours, most used first (at least one; repeated as needed).
DecodeTable StandardDecodeTable(const std::vector<std::uint8_t>& frequentColours);
// The colours of a picture by use, most used first (index 0 last unless only it).
std::vector<std::uint8_t> ColoursByUse(const QImage& image);

// Encoding choice for a tile. Auto picks the shortest greedy coding. Forcing a type
// makes the encoder take a code of that type wherever the table has one that fits
// the pixels at hand, and the cheapest other code elsewhere.
enum class TileCoding { Auto = 0, Type1 = 1, Type2 = 2, Type3 = 3, Type4 = 4, Type5 = 5,
                        Type6 = 6, Type7 = 7 };

// 16,384 colour indexes, row by row from the top-left corner.
using TilePixelsBuffer = std::array<std::uint8_t, TilePixels>;

// Encodes one tile through `table`. Throws std::runtime_error when a pixel cannot be
// expressed by the table. `typesUsed`, when given, receives a count per type 0-7.
Bytes EncodeTile(const TilePixelsBuffer& pixels, const DecodeTable& table,
                 TileCoding coding = TileCoding::Auto,
                 std::array<int, 8>* typesUsed = nullptr);
// Convenience: the tile through the standard table built from the tile's own colours.
Bytes EncodeTile(const TilePixelsBuffer& pixels, TileCoding coding = TileCoding::Auto);

// The kit's own decoder (for `chartkit png` and self-checks; the engine has its own).
// Stops at the end of `stream`; pixels never written stay 0.
TilePixelsBuffer DecodeTileStream(const Bytes& stream, const DecodeTable& table);

// Cuts tile (column, row) out of a picture; pixels outside the picture are Blank.
TilePixelsBuffer CutTile(const QImage& image, int column, int row);

// CRC-32 (reflected, polynomial 0xEDB88320, initial and final complement).
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
inline std::uint32_t Crc32(const Bytes& data) { return Crc32(data.data(), data.size()); }

// ---------------------------------------------------------------- georeferencing

// A position in degrees, north and east positive.
struct LatLon {
    double lat = 0;
    double lon = 0;
};

// A simple projection of chart-datum positions onto the raster, turned by the kit
// into the plan files' polynomial transforms.
struct Projection {
    enum class Kind { Mercator, Equirectangular };
    Kind kind = Kind::Mercator;
    LatLon reference;          // the position that falls on referencePixel
    QPointF referencePixel;    // full-resolution pixel of the reference position
    double pixelsPerNm = 100;  // raster pixels per nautical mile at the reference latitude

    // Chart-datum position -> pixel (unrounded) and back.
    QPointF ToPixel(LatLon p) const;
    LatLon ToLatLon(QPointF pixel) const;
};

// Raster pixels per nautical mile of a chart of natural scale 1:scale printed at
// the given resolution (dots per inch).
double PixelsPerNmForScale(double scale, double dpi = 254.0);

// A check point of a zone: its position; the pixel written is the projection of the
// position unless `pixel` is given (a wrong pixel makes a check point disagree).
struct CheckPoint {
    LatLon position;
    std::optional<QPoint> pixel;
};

// One zone of a plan: its border, its projection and its shift to WGS84.
struct ZoneDescription {
    Projection projection;
    std::vector<LatLon> border;            // 1 to 30 points (chart datum)
    std::vector<CheckPoint> checkPoints;   // 1 to 10 (none: one is made at the border's middle)
    // Chart datum = WGS84 + shift, in minutes of arc. No value: the zone has no
    // shift to WGS84 (the field holds nines and the WGS84 transforms copy the
    // chart-datum ones).
    std::optional<LatLon> wgs84ShiftMinutes;
};

// One plan (panel) of a chart.
struct PlanDescription {
    std::string title;
    int scale = 0;                         // natural scale denominator; 0 none
    std::string horizontalDatum = "WGD";   // three letters
    std::string depthUnits = "1";          // one character ("1" metres)
    std::string verticalDatum = "11";      // two digits
    double skewDegrees = 0;                // written as text; 0 leaves the field blank
    std::vector<ZoneDescription> zones;           // 1 to 6; empty: the plan has no georeferencing
    // Catalogue outline of the plan; empty: the border of its first zone.
    std::vector<LatLon> outline;
    std::string notesIssueDate;            // Plan.CAT columns 11-18; empty: the chart's date
};

// A note area of a plan (full-resolution pixels) with its two-character category.
struct NoteDescription {
    QRect area;
    std::string category;
};

// Faults the kit can put into the files it has written, for fixture charts.
struct FileFault {
    enum class Kind { Truncate, Corrupt, Remove, Append };
    std::string suffix;        // file extension without dot: "CHR", "P01", "HDR"...
    Kind kind = Kind::Corrupt;
    std::uint64_t offset = 0;  // Truncate: the new size; Corrupt: the byte's offset
    bool fromEnd = false;      // Corrupt: offset counts back from the end (1 = last byte)
    std::uint8_t xorMask = 0xFF;  // Corrupt: the byte is xor-ed with this
    Bytes data;                // Append: bytes added at the end

    static FileFault Truncate(std::string suffix, std::uint64_t size) {
        return {std::move(suffix), Kind::Truncate, size, false, 0xFF, {}};
    }
    static FileFault Corrupt(std::string suffix, std::uint64_t offset, bool fromEnd = false,
                             std::uint8_t xorMask = 0xFF) {
        return {std::move(suffix), Kind::Corrupt, offset, fromEnd, xorMask, {}};
    }
    static FileFault Remove(std::string suffix) { return {std::move(suffix), Kind::Remove, 0, false, 0xFF, {}}; }
    static FileFault Append(std::string suffix, Bytes data) {
        return {std::move(suffix), Kind::Append, 0, false, 0xFF, std::move(data)};
    }
};

// A whole chart.
struct ChartDescription {
    // Identification line (header, palette, plan and notes files).
    std::string number = "4000";           // chart number, at most 8 characters
    std::string code = "RAS";              // columns 1-3
    std::string countryCode = "GB";        // columns 4-5
    std::string fileIssueDate = "20261203";   // yyyymmdd
    std::string editionDate = "20260101";     // yyyymmdd
    double identificationReal = 1.0;       // columns 32-36
    std::string identificationTwo = "  ";  // columns 37-38 (header and palette files)
    // Per-file issue date overrides, by extension ("PAL", "P01", "N00", ...); the
    // catalogue keeps the expected dates, so an override makes the file disagree.
    std::map<std::string, std::string> issueDateOverride;

    // Header lines 2-4.
    std::string headerNine = "";           // columns 1-9 of line 2
    std::string title = "Kit chart";
    std::string headerFive = "";           // columns 110-114
    std::string headerTwoA = "";           // columns 115-116
    std::string headerTwoB = "";           // columns 117-118
    int lowResDivisor = 1;                 // overview raster pixel = multiplier / divisor
    int lowResMultiplier = 4;              //   full-resolution pixels
    double transformXOffset = 0, transformYOffset = 0, transformDivisor = 0;
    std::string specialWarnings;           // line 3 (the kit adds the character the reader drops)
    std::string line4 = "END";

    // The picture: Indexed8, colour indexes 0-127. The raster is the picture cut into
    // 128 x 128 tiles; the last column and row of tiles are padded with Blank.
    QImage image;
    // The overview picture; empty: made from `image` by the low-resolution ratio.
    QImage lowImage;

    // Colour tables for Day, Twilight, Night; a missing one is not written.
    std::array<std::optional<ColourTable>, 3> palettes{StandardPalette(0), StandardPalette(1),
                                                       StandardPalette(2)};
    // Decoding tables; empty: the standard table from the picture's colours.
    std::optional<DecodeTable> fullDecodeTable;
    std::optional<DecodeTable> lowDecodeTable;
    // Tile coding by full-resolution tile number (row x columns + column); others Auto.
    std::map<int, TileCoding> tileCoding;
    TileCoding defaultCoding = TileCoding::Auto;

    std::vector<PlanDescription> plans;           // plan 0 first; at least one, at most 12
    // Plan 0 is only the chart frame: its plan file has no georeferencing, its
    // catalogue outline line is one character and the chart's first plan is 1.
    bool firstPlanIsFrame = false;
    std::vector<std::vector<NoteDescription>> notes;   // per plan; missing plans have none

    // Catalogue entry.
    std::string prefix = "GB";
    std::string cdIdentifier = "RC1";
    std::string latestNotice = "";          // 9 characters: year (4) + number (5)
    std::vector<std::string> notices;       // 9-character entries
    std::string notesIssueDate;             // notes file of plan 0; empty: fileIssueDate
    std::vector<LatLon> outline;            // chart outline; empty: plan 0's outline
    int catalogueDigit = 0;                 // column 177
    // Check values written to the catalogue instead of the real ones (8 hex digits).
    std::optional<std::string> catalogueRasterCheck, catalogueIndexCheck;

    // Output options.
    bool lfOnly = false;                   // LF line ends in the text files (HDR, Nnn)
    bool lfOnlyIdentificationLines = false;   // LF after the identification line of PAL/Pnn
    std::vector<FileFault> faults;         // applied after everything is written
};

// What WriteChart wrote, for tests and the catalogue.
struct WrittenChart {
    std::string headerPath;                // full path of the .HDR
    std::string folder;                    // chart folder, ending in '/'
    std::string relativeHeaderPath;        // "raschts\040\4000\4000.HDR"
    int headerLineLength = 0;              // identification line + 2, as the header's reader counts it
    int fullColumns = 0, fullRows = 0, lowColumns = 0, lowRows = 0;
    std::uint32_t rasterCrc = 0;           // check value of the .CHR
    std::uint32_t indexCrc = 0;            // check value of the .CHI
    DecodeTable fullTable, lowTable;
    std::array<int, 8> typesUsed{};        // code types used over all full-resolution tiles

    // The path of another file of the set, by its extension: File("CHR").
    std::string File(const std::string& suffix) const {
        return headerPath.substr(0, headerPath.size() - 3) + suffix;
    }
};

// The relative header path of a chart number, with backslashes, e.g.
// "raschts\040\4000\4000.HDR" (the group folder is the first three characters of the
// number's digits padded to five).
std::string ChartHeaderPath(const std::string& number);
// The chart's folder as a native path below a root folder, ending in '/'.
std::string NativeChartFolder(const std::string& root, const std::string& number);

// Writes the chart's whole file set under root (root/raschts/ddd/number/...).
// Throws std::runtime_error on a bad description or a failed write.
WrittenChart WriteChart(const ChartDescription& chart, const std::string& root);

// Writes the files of the set one by one (used by WriteChart; handy for fixtures).
std::string IdentificationLine(const ChartDescription& chart, const std::string& suffix,
                               const std::string& columns37to38);
Bytes HeaderFile(const ChartDescription& chart, const WrittenChart& layout);
Bytes PaletteFile(const ChartDescription& chart, const DecodeTable& low, const DecodeTable& full);
Bytes PlanFile(const ChartDescription& chart, int planIndex);
Bytes NotesFile(const ChartDescription& chart, int planIndex);

// Field formats of the plan files, exposed for tests.
std::string NumberField(double value);                 // 23 characters
std::string PositionField(LatLon position);            // 17 characters
std::string CatalogueVertex(LatLon position);          // 17 characters (8 + 9)

// ---------------------------------------------------------------- catalogue

struct CatalogueOptions {
    std::string subFolder;       // "" or e.g. "26_50" (catalogue of a weekly issue)
    bool lfOnly = false;
    // Charts listed square-wide in a position index when they touch more than this
    // many one-degree cells of the square; the others are listed per cell.
    int squareWideCellLimit = 4;
};

// Writes root/ChartCat/<sub>/Chart.PTR, Chart.CAT, Plan.CAT and the position indexes
// root/ChartCat/<quadrant>/<square>.PTR (the position indexes; readers match folder
// names without regard to case, so this is also "CHARTCAT\\<quadrant>") for the charts
// with their written check values.
void WriteCatalogue(const std::vector<std::pair<ChartDescription, WrittenChart>>& charts,
                    const std::string& root, const CatalogueOptions& options = {});

// The position index file of a position, relative to the catalogue root
// ("ChartCat/NW/N50W000.PTR"), and its one-degree cell key ("01").
std::string PositionIndexPath(LatLon position);
std::string PositionIndexCellKey(LatLon position);

// ---------------------------------------------------------------- updates and CDs

struct WrittenUpdate {
    std::string indexPath, rasterPath;   // the .UPI and .UPR
    std::vector<int> tiles;              // tile numbers of the update's entries, in file order
    // Check values of the installed chart's .CHR and .CHI after an in-order merge of
    // this update (see WriteUpdate).
    std::uint32_t mergedRasterCrc = 0;
    std::uint32_t mergedIndexCrc = 0;
    // The tiles that merge takes from the update, in index order: all of `tiles` when
    // they are in the chart's index order, fewer when not.
    std::vector<int> mergedTiles;
    bool MergesWhole() const { return mergedTiles.size() == tiles.size(); }
};

// Writes an update set for a chart installed from `before` whose picture changes to
// `after` (same size) into root/raschts/.../<number>.UPI and .UPR: the tiles that
// differ, coded with the installed chart's full-resolution decoding table.
// `order` (optional) lists the tile numbers of the entries in the order to write
// them, for fixtures with out-of-order or extra entries; by default the changed
// tiles in index order.
// The merged check values describe the chart as written from `before` once the
// update is merged in order: walking the chart's index from its first tile, a tile
// is replaced by the update's next entry when that entry names it, and keeps its
// old code stream otherwise; all tiles are then stored contiguously in index order
// from offset 0. An entry listed out of order never matches and holds back the
// entries after it (`mergedTiles` says which were taken); a merge that refuses such
// an update has no expected values, and these are not the chart written afresh
// from `after` either (tiles the update does not carry keep `before`'s coding).
WrittenUpdate WriteUpdate(const ChartDescription& before, const ChartDescription& after, const std::string& root,
                          const std::vector<int>& order = {});

// ReadMe.CDV / readme.cdv: one line, fixed columns (CD name in 3-12, issue date
// yyyymmdd in 13-20, kind in 21-30). Written into `folder`.
// Columns 1-2 hold "GB", so a chart CD named "RC<n>" reads "GBRC<n>".
void WriteCdMarker(const std::string& folder, const std::string& fileName,
                   const std::string& cdName, const std::string& issueDate,
                   const std::string& kind);
// The weekly marker for a chart folder: name "WK<ww>_<yy>", kind "HCRF_B".
void WriteWeeklyMarker(const std::string& chartFolder, int week, int year2, const std::string& issueDate);

// ---------------------------------------------------------------- chart and update CDs

// A chart CD: readme.cdv ("GB" + name, issue date, kind), the raschts tree of
// the charts whose catalogue CD identifier is the CD's name, and a ChartCat
// folder listing every chart of `catalogue` (charts of other CDs too). Every
// name fits ISO 9660 level 1 once upper-cased (8.3, letters, digits, "_").
struct ChartCdDescription {
    std::string name = "RC1";            // "RC" + the CD number
    std::string issueDate = "20260318";
    std::string kind = "HCRF_A";
    std::vector<ChartDescription> catalogue;
};
// An update CD: readme.cdv ("GB" + "WK50_26", kind "HCRF_B" or "HCRF_Z"),
// whole charts (catalogue identifier "UPDATE"), updates of installed charts
// (.UPI/.UPR, the new notes files, ReadMe.CDV in the chart folder; the
// catalogue carries the merged check values), further catalogue entries,
// and notices in Temp_nm with its General sub-folder.
struct ChartUpdateDescription {
    ChartDescription before, after;      // the chart as installed, and as updated
};
struct UpdateCdDescription {
    std::string name = "WK50_26";
    std::string issueDate = "20261210";
    std::string kind = "HCRF_B";
    std::vector<ChartDescription> wholeCharts;
    std::vector<ChartUpdateDescription> updates;
    std::vector<ChartDescription> catalogue;   // listed only
    std::map<std::string, std::string> chartNotices;    // "26_00123.txt" -> text
    std::map<std::string, std::string> generalNotices;
};
// What a CD writer wrote: each chart listed in the CD's catalogue with the
// check values the catalogue holds for it.
struct WrittenCd {
    std::string root;                    // the CD's root folder, ending in '/'
    std::vector<std::pair<ChartDescription, WrittenChart>> catalogue;
    std::vector<WrittenUpdate> updates;
};
WrittenCd WriteChartCd(const ChartCdDescription& cd, const std::string& folder);
WrittenCd WriteUpdateCd(const UpdateCdDescription& cd, const std::string& folder);
// The kit's standard CD set below `folder`: the chart CDs RC1 to RC3 and the
// update CD WK50_26, each in its own sub-folder of that name, with one shared
// catalogue listing every chart. Returns the CDs' root folders.
std::vector<std::string> WriteStandardCds(const std::string& folder);

// ---------------------------------------------------------------- sample chart

// A small plain chart for tests and tools: deep sea, land over the left third, a
// shallow patch below and right of the centre, and black north-south lines every
// 400 pixels from x 64. One plan (1:25,000) per title, each a single Mercator
// zone over the whole picture with 50N 1W at its centre. Callers that need more
// in the picture paint over `image` with PaintIndexed.
ChartDescription SampleChart(const std::string& number, int width, int height,
                             const std::vector<std::string>& planTitles = {"Sample"},
                             double pixelsPerNm = 200);

// ---------------------------------------------------------------- tidal regions

// One constituent at a node of a gridded harmonic model: amplitude and phase
// (degrees) of the height (m) and of the east and north streams (m/s).
struct TidalConstants {
    double heightAmplitude = 0, heightPhase = 0;
    double eastAmplitude = 0, eastPhase = 0;
    double northAmplitude = 0, northPhase = 0;
};
// A tidal stream region's model: a grid of nodes (row 1 the northernmost,
// WGS84 degrees) carrying the constituents of the table numbers given
// (31 M2, 36 S2, 10 O1, 17 K1).
struct TidalGrid {
    int rows = 0, cols = 0;
    double north = 0, west = 0, latitudeSpacing = 0, longitudeSpacing = 0;
    std::vector<int32_t> constituents;
    // The constants of each constituent at a node, in that order; nullopt
    // for a land node (no height and no stream).
    std::function<std::optional<std::vector<TidalConstants>>(double latitude, double longitude)> node;
};
// The model file's bytes: the harmonics header, then one record per node.
Bytes TidalModelBytes(const TidalGrid& grid);
// REGION<n>.Hdr with its model REGION<n>.Hrm in `folder` (made when
// missing), as the tidal data installer copies them; returns the model path.
std::string WriteTidalRegion(const std::string& folder, int number, const TidalGrid& grid);

// ---------------------------------------------------------------- demo

// The demo chart set (chart 4000 and its catalogue), an NMEA log of a passage and
// an AIS log of the traffic about it. Drawing the demo needs a QGuiApplication (fonts).
struct DemoResult {
    std::vector<std::string> charts;     // header paths
    std::string nmeaLog;                 // path of the log
    // AIVDM sentences of a few ships about the passage, six for every ten
    // seconds of it: played at a fifth of the NMEA log's rate it keeps pace.
    std::string aisLog;
    // The tidal stream region over the demo chart's sea (Dat/REGION1.Hrm):
    // M2 and S2 streams of one to three knots along the channel, none on land.
    std::string tidalModel;
};
DemoResult WriteDemo(const std::string& folder);
// The demo region's model grid.
TidalGrid DemoTidalGrid();
// The demo chart's description (for tests and other tools).
ChartDescription DemoChart();
// Texts the demo chart prints in its picture: the datum note of the title block
// and the inset's title with its scale.
struct DemoTexts {
    std::string datumNote;
    std::string insetTitle;
};
DemoTexts DemoChartTexts();

// Reads a written chart folder back into one picture through its own files (the kit's
// decoder), full or low resolution, with the Day colours of its palette file. The
// palette file's identification line is skipped by its own line end, so sets written
// with LF-only options read like CR LF ones.
// Throws std::runtime_error when a file is missing or malformed.
QImage ReadChartPicture(const std::string& headerPath, bool lowResolution = false);
// The .HDR file in a chart folder (or the path itself when it names a file).
std::string FindHeaderFile(const std::string& chartFolderOrHeader);

}  // namespace ChartKit
