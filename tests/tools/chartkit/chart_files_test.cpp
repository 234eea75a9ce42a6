// Chart kit: the files it writes, checked byte by byte against the formats'
// own worked examples and against zlib's CRC-32.
#include "tools/chartkit/chartkit.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <filesystem>

#include "kit_files.h"
#include "testenv/test_env.h"

namespace {

using ChartKit::Bytes;
namespace fs = std::filesystem;

using namespace KitFiles;

// A picture with sea, land, a line and some noise, so every code type finds work.
QImage TestPicture(int width, int height) {
    QImage image = ChartKit::MakeChartImage(width, height);
    for (int row = 0; row < height; ++row) {
        uchar* line = image.scanLine(row);
        const int y = (row >= 150 && row < 180) ? 150 : row;  // a band of repeated lines
        for (int x = 0; x < width; ++x) {
            int v = ChartKit::SeaDeep;
            if (x + y / 2 > width * 0.6) v = ChartKit::Land;
            if (y % 37 == 0) v = ChartKit::Black;
            if ((x * 7 + y * 13) % 97 == 0) v = ChartKit::SeaShallow;
            if (x > 100 && x < 104 && y > 20) v = (x + y) % 3 == 0 ? ChartKit::Magenta : ChartKit::Black;
            line[x] = static_cast<uchar>(v);
        }
    }
    return image;
}

ChartKit::ZoneDescription Zone(double lat0, double lon0, double lat1, double lon1, QPointF pixel0, double ppnm) {
    ChartKit::ZoneDescription z;
    z.projection.kind = ChartKit::Projection::Kind::Mercator;
    z.projection.reference = {lat0, lon0};
    z.projection.referencePixel = pixel0;
    z.projection.pixelsPerNm = ppnm;
    z.border = {{lat0, lon0}, {lat0, lon1}, {lat1, lon1}, {lat1, lon0}};
    return z;
}

// 3 x 2 tiles less a margin; one plan.
ChartKit::ChartDescription SmallChart() {
    ChartKit::ChartDescription c;
    c.number = "4000";
    c.title = "Small test chart";
    c.image = TestPicture(3 * 128 - 40, 2 * 128 - 10);
    ChartKit::PlanDescription p;
    p.title = "Small test chart";
    p.scale = 50000;
    ChartKit::ZoneDescription z = Zone(50.5, -1.5, 50.45, -1.4, {0, 0}, 300);
    // Border in the right order and the picture's top-left at (50.5N, 1.5W).
    p.zones.push_back(z);
    c.plans.push_back(p);
    return c;
}

class ChartKitFiles : public TestSupport::TestEnv {};

TEST_F(ChartKitFiles, HeaderPathsFollowTheWorkedExamples) {
    EXPECT_EQ(ChartKit::ChartHeaderPath("4000"), "raschts\\040\\4000\\4000.HDR");
    EXPECT_EQ(ChartKit::ChartHeaderPath("1234A"), "raschts\\012\\1234A\\1234A.HDR");
    EXPECT_EQ(ChartKit::ChartHeaderPath("12345"), "raschts\\123\\12345\\12345.HDR");
    EXPECT_EQ(ChartKit::ChartHeaderPath("4000    "), "raschts\\040\\4000\\4000.HDR");
    EXPECT_EQ(ChartKit::ChartHeaderPath(""), "");
    // The digits of a number with letters are formatted as a number too: their
    // leading zeros drop before the padding to five.
    EXPECT_EQ(ChartKit::ChartHeaderPath("0123456A"), "raschts\\123\\0123456A\\0123456A.HDR");
    EXPECT_EQ(ChartKit::ChartHeaderPath("0042A"), "raschts\\000\\0042A\\0042A.HDR");
}

TEST_F(ChartKitFiles, FieldFormsFollowTheWorkedExamples) {
    // A 23-character number field: sign, 9 characters, 9 more digits, exponent.
    EXPECT_EQ(ChartKit::NumberField(123.45678901234567), "+1.2345678901234567E+02");
    EXPECT_EQ(ChartKit::NumberField(0.0), "+0.0000000000000000E+00");
    EXPECT_EQ(ChartKit::NumberField(-2.5e-7).substr(0, 1), "-");
    EXPECT_EQ(ChartKit::NumberField(-2.5e-7).size(), 23u);
    // Catalogue vertex: latitude -, 51, 30, 500; longitude +, 001, 45, 250.
    EXPECT_EQ(ChartKit::CatalogueVertex({-(51 + 30.5 / 60), 1 + 45.25 / 60}), "-5130500+00145250");
    EXPECT_EQ(ChartKit::PositionField({50.5, -1.5}), "+5030000-00130000");
    // Position index: 50 30 N 1 30 W lies in NW, N50W000.PTR, cell 01; 5 S 110 E in SE, S00E110, cell 50.
    EXPECT_EQ(ChartKit::PositionIndexPath({50.5, -1.5}), "ChartCat/NW/N50W000.PTR");
    EXPECT_EQ(ChartKit::PositionIndexCellKey({50.5, -1.5}), "01");
    EXPECT_EQ(ChartKit::PositionIndexPath({-5.5, 110.5}), "ChartCat/SE/S00E110.PTR");
    EXPECT_EQ(ChartKit::PositionIndexCellKey({-5.5, 110.5}), "50");
    // The worked examples exactly: 5°S 110°E, the whole degrees of the absolute values.
    EXPECT_EQ(ChartKit::PositionIndexPath({-5, 110}), "ChartCat/SE/S00E110.PTR");
    EXPECT_EQ(ChartKit::PositionIndexCellKey({-5, 110}), "50");
    EXPECT_EQ(ChartKit::PositionIndexPath({0, 0}), "ChartCat/NE/N00E000.PTR");
    EXPECT_EQ(ChartKit::PositionIndexCellKey({0, 0}), "00");
    EXPECT_EQ(ChartKit::PositionIndexPath({-0.5, 0}), "ChartCat/SE/S00E000.PTR");
    EXPECT_EQ(ChartKit::PositionIndexPath({-10, -20}), "ChartCat/SW/S10W020.PTR");
    EXPECT_EQ(ChartKit::PositionIndexCellKey({-10, -20}), "00");
}

TEST_F(ChartKitFiles, ThreeByTwoTileChartHasCheckedIndexAndRaster) {
    const fs::path root = MakeDir("charts");
    const ChartKit::WrittenChart w = ChartKit::WriteChart(SmallChart(), root.string());
    EXPECT_EQ(w.fullColumns, 3);
    EXPECT_EQ(w.fullRows, 2);
    const fs::path folder = root / "raschts" / "040" / "4000";
    for (const char* name : {"4000.HDR", "4000.PAL", "4000.LOI", "4000.LOR", "4000.CHI", "4000.CHR", "4000.P00",
                             "4000.N00"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;

    const Bytes chi = ReadAll(folder / "4000.CHI");
    const Bytes chr = ReadAll(folder / "4000.CHR");
    ASSERT_EQ(chi.size(), 6u * 8 + 4);
    EXPECT_EQ(Le32(chi, chi.size() - 4), ZlibCrc(chi, chi.size() - 4));
    EXPECT_EQ(Le32(chr, chr.size() - 4), ZlibCrc(chr, chr.size() - 4));
    // Entries row by row: column, row, stored size, offset; tiles cover the raster.
    std::uint32_t expectOffset = 0;
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(chi[t * 8], t % 3);
        EXPECT_EQ(chi[t * 8 + 1], t / 3);
        EXPECT_EQ(Le32(chi, t * 8 + 4), expectOffset);
        expectOffset += Le16(chi, t * 8 + 2);
    }
    EXPECT_EQ(expectOffset + 4, chr.size());
    // The picture is 344 pixels wide: the raster's top line ends in 40 pixels of the
    // blank colour index 0 that pad the last tile column.
    const QImage raster = ChartKit::ReadChartPicture(w.headerPath);
    ASSERT_EQ(raster.width(), 3 * 128);
    for (int x = 344; x < 384; ++x) EXPECT_EQ(raster.pixelIndex(x, 0), 0) << x;
    EXPECT_NE(raster.pixelIndex(343, 0), 0);

    // Header: identification line of 38 characters, fixed columns.
    const std::vector<std::string> hdr = CrLfLines(ReadText(folder / "4000.HDR"));
    ASSERT_EQ(hdr.size(), 4u);
    EXPECT_EQ(hdr[0].size(), 38u);
    EXPECT_EQ(Cols(hdr[0], 4, 5), "GB");
    EXPECT_EQ(Cols(hdr[0], 6, 13), "4000    ");
    EXPECT_EQ(Cols(hdr[0], 14, 21), "20261203");
    EXPECT_EQ(Cols(hdr[0], 30, 31), " 0");
    EXPECT_EQ(Cols(hdr[1], 10, 25), "Small test chart");
    EXPECT_EQ(std::stoi(Cols(hdr[1], 119, 121)), 1);
    EXPECT_EQ(std::stoi(Cols(hdr[1], 122, 125)), 4);
    EXPECT_EQ(std::stoi(Cols(hdr[1], 126, 128)), 3);
    EXPECT_EQ(std::stoi(Cols(hdr[1], 129, 131)), 2);
    EXPECT_EQ(std::stoi(Cols(hdr[1], 132, 133)), w.lowColumns);
    EXPECT_EQ(std::stoi(Cols(hdr[1], 134, 135)), w.lowRows);
    EXPECT_EQ(hdr[2], " ");  // no warnings: one character for the reader to drop

    // Palette file: the identification line, then Day, Twilight, Night, two tables.
    const Bytes pal = ReadAll(folder / "4000.PAL");
    std::size_t at = 40;
    ASSERT_EQ(std::string(pal.begin(), pal.begin() + 38), hdr[0]);
    for (int sub = 1; sub <= 3; ++sub) {
        EXPECT_EQ(pal[at], 0);
        EXPECT_EQ(pal[at + 1], sub);
        EXPECT_EQ(Le16(pal, at + 2), 8u + 128 * 4);
        EXPECT_EQ(Le16(pal, at + 4), 128u);
        at += Le16(pal, at + 2);
    }
    // The Day record's header as the record table lays it out: kind 0, sub-kind 1,
    // length 520 (0x0208) and count 128 little-endian, two unused bytes.
    EXPECT_EQ(Bytes(pal.begin() + 40, pal.begin() + 48), (Bytes{0x00, 0x01, 0x08, 0x02, 0x80, 0x00, 0x00, 0x00}));
    // Its first entry: colour index 0, then red, green, blue.
    EXPECT_EQ(pal[48], 0);
    for (int sub = 1; sub <= 2; ++sub) {
        EXPECT_EQ(pal[at], 255);
        EXPECT_EQ(pal[at + 1], sub);
        EXPECT_LE(Le16(pal, at + 2) - 8u, 2047u);
        at += Le16(pal, at + 2);
    }
    EXPECT_EQ(Le16(pal, at + 2), 0u);  // the end record
}

TEST_F(ChartKitFiles, ReadsChartsBackWhateverTheirLineEnds) {
    // Header and palette identification lines ending in CR LF or LF, in every
    // combination: the palette's records start after its own line end.
    struct Case {
        bool lfOnly, lfOnlyIdentificationLines;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    const ChartKit::ChartDescription base = SmallChart();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lfOnly " << c.lfOnly << ", identification lines " << c.lfOnlyIdentificationLines);
        ChartKit::ChartDescription chart = base;
        chart.lfOnly = c.lfOnly;
        chart.lfOnlyIdentificationLines = c.lfOnlyIdentificationLines;
        const fs::path root = MakeDir(std::string("lf") + (c.lfOnly ? "1" : "0") + (c.lfOnlyIdentificationLines ? "1" : "0"));
        const ChartKit::WrittenChart w = ChartKit::WriteChart(chart, root.string());
        const Bytes pal = ReadAll(fs::path(w.folder) / "4000.PAL");
        ASSERT_EQ(pal[38], c.lfOnlyIdentificationLines ? '\n' : '\r');
        QImage back;
        ASSERT_NO_THROW(back = ChartKit::ReadChartPicture(w.headerPath));
        for (int y = 0; y < chart.image.height(); ++y)
            ASSERT_EQ(0, std::memcmp(back.constScanLine(y), chart.image.constScanLine(y), chart.image.width())) << y;
        // The Day colours come from the palette file.
        EXPECT_EQ(back.color(ChartKit::Land), ChartKit::StandardPalette(0)[ChartKit::Land]);
        ASSERT_NO_THROW(back = ChartKit::ReadChartPicture(w.headerPath, true));
        EXPECT_EQ(back.width(), w.lowColumns * 128);
    }
}

TEST_F(ChartKitFiles, MalformedHeaderIsAClearError) {
    const fs::path root = MakeDir("bad");
    ChartKit::ChartDescription chart = SmallChart();
    const ChartKit::WrittenChart w = ChartKit::WriteChart(chart, root.string());
    // Blank out the tile column field (line 2, columns 126-128).
    std::fstream f(w.headerPath, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(40 + 125);
    f.write("   ", 3);
    f.close();
    EXPECT_THROW(ChartKit::ReadChartPicture(w.headerPath), std::runtime_error);
    fs::resize_file(w.headerPath, 20);
    EXPECT_THROW(ChartKit::ReadChartPicture(w.headerPath), std::runtime_error);
}

TEST_F(ChartKitFiles, CdMarkersHoldTheirFieldsInTheirColumns) {
    const fs::path folder = MakeDir("cd");
    ChartKit::WriteWeeklyMarker(folder.string(), 50, 26, "20261210");
    const Bytes weekly = ReadAll(folder / "ReadMe.CDV");
    const std::string line(weekly.begin(), weekly.end());
    EXPECT_EQ(line, "GBWK50_26   20261210HCRF_B    \r\n");
    // Columns 3-4 "WK"; the catalogue sub-folder is columns 8-9, "_", columns 5-6.
    EXPECT_EQ(Cols(line, 3, 4), "WK");
    EXPECT_EQ(Cols(line, 8, 9) + "_" + Cols(line, 5, 6), "26_50");
    EXPECT_EQ(Cols(line, 21, 30), "HCRF_B    ");

    ChartKit::WriteCdMarker(folder.string(), "readme.cdv", "RC7", "20261203", "HCRF_A");
    const Bytes cd = ReadAll(folder / "readme.cdv");
    const std::string chartCd(cd.begin(), cd.end());
    EXPECT_EQ(Cols(chartCd, 1, 4), "GBRC");
    EXPECT_EQ(Cols(chartCd, 5, 6), "7 ");
    EXPECT_EQ(Cols(chartCd, 3, 12), "RC7       ");
    EXPECT_EQ(Cols(chartCd, 13, 20), "20261203");
    EXPECT_EQ(Cols(chartCd, 21, 30), "HCRF_A    ");
}

TEST_F(ChartKitFiles, EveryForcedCodeTypeRoundTripsAndIsUsed) {
    const QImage picture = TestPicture(3 * 128, 2 * 128);
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        ChartKit::ChartDescription c = SmallChart();
        c.image = picture;
        c.defaultCoding = static_cast<ChartKit::TileCoding>(type);
        const fs::path root = MakeDir("t" + std::to_string(type));
        const ChartKit::WrittenChart w = ChartKit::WriteChart(c, root.string());
        EXPECT_GT(w.typesUsed[type], 0);
        const QImage back = ChartKit::ReadChartPicture(w.headerPath);
        ASSERT_EQ(back.size(), picture.size());
        for (int y = 0; y < picture.height(); ++y)
            ASSERT_EQ(0, std::memcmp(back.constScanLine(y), picture.constScanLine(y), picture.width())) << y;
    }
}

TEST_F(ChartKitFiles, KitDecoderFollowsTheCodeTypeCases) {
    ChartKit::DecodeTable t{};
    t[1] = {1, 5, 16384, 0, 0};
    t[2] = {2, 3, 0, 0, 0};
    t[7] = {7, 0, 0, 0, 0};
    auto count = [](const ChartKit::TilePixelsBuffer& px, int colour) {
        return static_cast<int>(std::count(px.begin(), px.end(), colour));
    };
    EXPECT_EQ(count(ChartKit::DecodeTileStream({1}, t), 5), 16384);
    EXPECT_EQ(count(ChartKit::DecodeTileStream({2, 255}, t), 3), 2);
    EXPECT_EQ(count(ChartKit::DecodeTileStream({2, 128}, t), 3), 129);
    EXPECT_EQ(count(ChartKit::DecodeTileStream({2, 0, 200}, t), 3), 200);
    EXPECT_EQ(count(ChartKit::DecodeTileStream({2, 1, 0}, t), 3), 256);
    EXPECT_EQ(count(ChartKit::DecodeTileStream({7, 5, 2, 128}, t), 3), 129);  // type 7 at pixel 0: nothing
    EXPECT_EQ(count(ChartKit::DecodeTileStream({2, 0, 128, 7, 2}, t), 3), 384);
    EXPECT_EQ(count(ChartKit::DecodeTileStream({0, 2, 255}, t), 3), 2);  // an undefined code is skipped
}

}  // namespace
