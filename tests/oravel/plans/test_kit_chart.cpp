// Georeferencing of whole chart sets written by the chart kit, through the
// engine's exports: every plan converts pixels to positions and back.
#include <gtest/gtest.h>

#ifdef HAVE_CHARTKIT

#include <zlib.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include "oravel/oravel.h"
#include "testenv/test_env.h"
#include "tools/chartkit/chartkit.h"

namespace {

// Seconds of arc in a degree. The kit's positions are in degrees and the engine's in seconds, so a
// kit latitude of 50.2 compares as 180720.
constexpr double kDeg = 3600.0;

// Corner pixels of a zone, y running down. The corners are themselves border vertices, so tests
// that need a point clearly inside start one pixel in.
struct PixelBox {
  int left, top, right, bottom;
};

// Builds a zone whose geographic border is the pixel box run through the zone's own projection, so
// border and projection cannot disagree. Without a shift, both datums are expected to give the
// same position.
ChartKit::ZoneDescription Zone(const ChartKit::Projection& projection, PixelBox box,
                        std::optional<ChartKit::LatLon> shift = std::nullopt) {
  ChartKit::ZoneDescription z;
  z.projection = projection;
  // The corners go round the box in order. Swapping two neighbours would make the border cross
  // itself and leave parts of the box outside.
  for (QPointF p : {QPointF(box.left, box.top), QPointF(box.right, box.top),
                    QPointF(box.right, box.bottom), QPointF(box.left, box.bottom)})
    z.border.push_back(projection.ToLatLon(p));
  // Minutes of arc, unlike the degrees that the same type holds in a border.
  z.wgs84ShiftMinutes = shift;
  return z;
}

// Three plans: a Mercator main plan, an inset of two zones with a shift to
// WGS84 and an equirectangular inset with another shift.
ChartKit::ChartDescription KitChart() {
  // The boxes used here are repeated in kZoneBoxes and kZoneCounts below; a change to a plan's
  // zones has to be made in both places.
  ChartKit::ChartDescription recipe;
  recipe.number = "4000";
  // 640 x 512 pixels, 5 x 4 tiles of 128, so the main plan's box ends on the last pixel, (639,
  // 511).
  recipe.image = ChartKit::MakeChartImage(5 * 128, 4 * 128);
  recipe.image.fill(ChartKit::SeaDeep);

  ChartKit::Projection main;
  main.kind = ChartKit::Projection::Kind::Mercator;
  main.reference = {50.2, -4.3};
  main.referencePixel = QPointF(0, 0);
  main.pixelsPerNm = 20;
  ChartKit::PlanDescription plan0;
  plan0.title = "Main plan";
  plan0.scale = 50000;
  plan0.zones.push_back(Zone(main, {0, 0, 639, 511}));
  recipe.plans.push_back(plan0);

  // The copy keeps the Mercator kind; the reference point, its pixel and the resolution are
  // replaced.
  ChartKit::Projection inset = main;
  inset.reference = {50.05, -4.05};
  inset.referencePixel = QPointF(400, 300);
  inset.pixelsPerNm = 80;
  ChartKit::PlanDescription plan1;
  plan1.title = "Harbour";
  plan1.scale = 12500;
  // The two zones share projection and shift and meet between columns 509 and 510. The shift is 6
  // seconds of latitude and -3 of longitude. At 80 pixels per mile a pixel is 0.75 seconds, so a
  // conversion that ignored the shift would miss the tolerances below.
  plan1.zones.push_back(Zone(inset, {400, 300, 509, 500}, ChartKit::LatLon{0.1, -0.05}));
  plan1.zones.push_back(Zone(inset, {510, 300, 630, 500}, ChartKit::LatLon{0.1, -0.05}));
  recipe.plans.push_back(plan1);

  ChartKit::Projection flat;
  flat.kind = ChartKit::Projection::Kind::Equirectangular;
  flat.reference = {50.4, -4.2};
  flat.referencePixel = QPointF(20, 20);
  flat.pixelsPerNm = 40;
  ChartKit::PlanDescription plan2;
  plan2.title = "Approach";
  plan2.scale = 25000;
  plan2.zones.push_back(Zone(flat, {20, 20, 200, 180}, ChartKit::LatLon{-0.02, 0.08}));
  recipe.plans.push_back(plan2);
  return recipe;
}

// Indexed by plan, then zone. Plans with one zone have an empty second box, which kZoneCounts
// keeps the loops from reaching.
const PixelBox kZoneBoxes[3][2] = {{{0, 0, 639, 511}, {}},
                                   {{400, 300, 509, 500}, {510, 300, 630, 500}},
                                   {{20, 20, 200, 180}, {}}};
const int kZoneCounts[3] = {1, 2, 1};

// The engine's calls take no chart handle, so one open chart serves them all, and the fixture
// closes it after each test whatever the outcome.
class GeoKitChart : public TestSupport::TestEnv {
 protected:
  // Every variant keeps the chart number 4000, so variants that must exist side by side need
  // different folder names.
  ChartKit::WrittenChart Write(const ChartKit::ChartDescription& recipe, const std::string& folder) {
    return ChartKit::WriteChart(recipe, MakeDir(folder).string());
  }
  // The tile layout comes from what the kit wrote, but the header line length is the caller's,
  // because one test deliberately passes another chart's length.
  bool Open(const ChartKit::WrittenChart& w, int headerLineLength) {
    OravelChartTileLayout layout{2, static_cast<int16_t>(w.fullColumns), static_cast<int16_t>(w.fullRows),
                                 static_cast<int16_t>(w.lowColumns), static_cast<int16_t>(w.lowRows)};
    return OpenChart(w.headerPath.c_str(), &layout, static_cast<int16_t>(headerLineLength)) == 1;
  }
  void TearDown() override {
    CloseChart();
    TestEnv::TearDown();
  }
};

TEST_F(GeoKitChart, PixelToPositionToPixelOnEveryPlan) {
  const ChartKit::ChartDescription recipe = KitChart();
  const ChartKit::WrittenChart written = Write(recipe, "crlf");
  ASSERT_TRUE(Open(written, written.headerLineLength));
  EXPECT_TRUE(Prompter().Records().empty()) << "the kit's check points disagree";

  for (int plan = 0; plan < 3; ++plan) {
    const auto& zones = recipe.plans[plan].zones;
    for (int z = 0; z < kZoneCounts[plan]; ++z) {
      const PixelBox b = kZoneBoxes[plan][z];
      const ChartKit::Projection& proj = zones[z].projection;
      int worst = 0;
      // Starting one pixel in and stopping short of the far edge keeps the points off the border.
      // The step for the main plan is 639 / 13 = 49; the minimum of 1 prevents an endless loop on
      // a box under 13 pixels wide.
      for (int x = b.left + 1; x < b.right; x += std::max(1, (b.right - b.left) / 13)) {
        for (int y = b.top + 1; y < b.bottom; y += std::max(1, (b.bottom - b.top) / 11)) {
          for (int16_t datum : {0, 1}) {
            // The smallest x tested is 1, so an answer left at -1 is 2 pixels off and fails the
            // limit of 1 below.
            OravelChartPixelPoint pixel{x, y}, back{-1, -1};
            OravelGeoPosition pos{0, 0};
            GetLatLong(datum, plan, &pos, &pixel);
            GetPixelPt(datum, plan, &pos, &back);
            worst = std::max({worst, std::abs(back.x - x), std::abs(back.y - y)});
            // The position agrees with the projection the chart was made from;
            // a WGS84 answer differs from it by the zone's shift.
            ChartKit::LatLon expected = proj.ToLatLon(QPointF(x, y));
            double lat = expected.lat * kDeg, lon = expected.lon * kDeg;
            // Chart datum is WGS84 plus the shift, so the WGS84 answer is the projected position
            // minus it: 0.1 minutes takes 6 seconds off the latitude.
            if (datum == 1 && zones[z].wgs84ShiftMinutes) {
              lat -= zones[z].wgs84ShiftMinutes->lat * 60.0;
              lon -= zones[z].wgs84ShiftMinutes->lon * 60.0;
            }
            // A nautical mile is 60 seconds of latitude, so this allows one pixel. Longitude gets
            // two, because near 50 degrees north a pixel spans about 1.56 times as many seconds of
            // longitude.
            const double secondsPerPixel = 60.0 / proj.pixelsPerNm;
            EXPECT_NEAR(pos.latitude, lat, secondsPerPixel) << plan << "/" << z << " " << x << "," << y;
            EXPECT_NEAR(pos.longitude, lon, 2 * secondsPerPixel) << plan << "/" << z << " " << x << "," << y;
            OravelChartPixelPoint inside{x, y};
            EXPECT_EQ(IsChartPtInPlan(plan, &inside), 1) << plan << " " << x << "," << y;
            if (datum == 0) {
              EXPECT_EQ(IsLatLongInPlan(0, plan, &pos), 1) << plan << " " << x << "," << y;
            }
          }
        }
      }
      // One pixel is left for rounding to whole pixels on the way back.
      EXPECT_LE(worst, 1) << "plan " << plan << " zone " << z;
    }
    // Pixels per nautical mile near the projection's (Mercator varies with latitude).
    EXPECT_NEAR(GetPixelsPerNM(plan), zones[0].projection.pixelsPerNm, 0.02 * zones[0].projection.pixelsPerNm)
        << plan;
  }
  // On the chart and within the main plan, but right of and above the inset's zones, so plan 1
  // must not claim it.
  OravelChartPixelPoint outside{639, 100};
  EXPECT_EQ(IsChartPtInPlan(1, &outside), 0);
}

TEST_F(GeoKitChart, LfOnlyIdentificationLinesGeoreferenceAlike) {
  ChartKit::ChartDescription recipe = KitChart();
  const ChartKit::WrittenChart crlf = Write(recipe, "crlf");
  // The CR LF chart is already written, so changing the shared recipe affects the second chart
  // alone.
  recipe.lfOnlyIdentificationLines = true;
  recipe.lfOnly = true;
  const ChartKit::WrittenChart lf = Write(recipe, "lf");

  std::vector<OravelGeoPosition> answers;
  for (const auto* w : {&crlf, &lf}) {
    // The main program passes the CR LF length in both cases.
    ASSERT_TRUE(Open(*w, crlf.headerLineLength));
    for (int plan = 0; plan < 3; ++plan) {
      OravelChartPixelPoint pixel{kZoneBoxes[plan][0].left + 7, kZoneBoxes[plan][0].top + 9};
      OravelGeoPosition pos{0, 0};
      // Asking for WGS84 brings the zones' shifts into the comparison as well as their
      // projections.
      GetLatLong(1, plan, &pos, &pixel);
      answers.push_back(pos);
    }
    CloseChart();
  }
  // Answers 0 to 2 come from the CR LF chart and 3 to 5 from the LF one, in plan order.
  for (int plan = 0; plan < 3; ++plan) {
    EXPECT_DOUBLE_EQ(answers[plan].longitude, answers[plan + 3].longitude) << plan;
    EXPECT_DOUBLE_EQ(answers[plan].latitude, answers[plan + 3].latitude) << plan;
  }
}

// Closing with nothing open must be harmless. Conversions then leave the caller's output as it
// was, the scale is 1.0 and the containment tests answer 0.
TEST_F(GeoKitChart, NoChartGivesTheNoChartAnswers) {
  CloseChart();
  OravelChartPixelPoint pixel{5, 5};
  OravelGeoPosition pos{123, 456};
  GetLatLong(0, 0, &pos, &pixel);
  EXPECT_EQ(pos.longitude, 123);
  GetPixelPt(0, 0, &pos, &pixel);
  EXPECT_EQ(pixel.x, 5);
  EXPECT_EQ(GetPixelsPerNM(0), 1.0);
  EXPECT_EQ(IsLatLongInPlan(0, 0, &pos), 0);
  EXPECT_EQ(IsChartPtInPlan(0, &pixel), 0);
}

TEST_F(GeoKitChart, PlanWhoseZonesDoNotNumberOneToNIsRefused) {
  // Plan 2's only zone renumbered "2 of 2": there is no zone 1 to convert
  // through, so the chart does not open (no plan converting to 0, 0).
  ChartKit::ChartDescription recipe = KitChart();
  // The intact chart comes first: it shows that the recipe opens without the faults, and its
  // header line length gives the offset of the digits to change.
  const ChartKit::WrittenChart good = Write(recipe, "good");
  ASSERT_TRUE(Open(good, good.headerLineLength));
  // The mask '1' ^ '2' is 3, which turns '1' into '2'. Applied to the zone number here and to the
  // zone count next, it makes "11" into "22".
  recipe.faults.push_back(ChartKit::FileFault::Corrupt("P02", static_cast<uint64_t>(good.headerLineLength),
                                                       false, '1' ^ '2'));
  recipe.faults.push_back(ChartKit::FileFault::Corrupt("P02", static_cast<uint64_t>(good.headerLineLength) + 1,
                                                       false, '1' ^ '2'));
  const ChartKit::WrittenChart bad = Write(recipe, "renumbered");
  std::ifstream plan(bad.File("P02"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(plan), std::istreambuf_iterator<char>()};
  // Confirms that both digits were hit, so the refusal below has the intended cause.
  ASSERT_EQ(bytes.substr(static_cast<size_t>(bad.headerLineLength), 2), "22");
  EXPECT_FALSE(Open(bad, bad.headerLineLength));
  OravelGeoPosition pos{123, 456};
  OravelChartPixelPoint pixel{100, 100};
  // Pixel (100, 100) lies inside plan 2 of the good chart, so this would change the position if
  // that chart had stayed open after the failed attempt.
  GetLatLong(0, 2, &pos, &pixel);
  EXPECT_EQ(pos.longitude, 123);  // no chart open: nothing converted
}

TEST_F(GeoKitChart, CheckValuesOfKitFilesMatchZlib) {
  const ChartKit::WrittenChart w = Write(KitChart(), "crc");
  const std::string chi = w.folder + "4000.CHI";
  EXPECT_EQ(CheckCRC(chi.c_str()), 1);
  // The kit stores the tiles contiguously in index order, so each check value
  // is zlib's CRC-32 of everything before it.
  for (const char* ext : {"CHI", "CHR"}) {
    std::ifstream in(w.folder + "4000." + ext, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Also keeps the size minus 4 below from wrapping round.
    ASSERT_GT(bytes.size(), 4u);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size() - 4));
    uint32_t stored = 0;
    // The stored value is the last four bytes, lowest first: 78 56 34 12 reads as 0x12345678.
    // Going through unsigned char stops a byte of 0x80 or more from filling the higher bits with
    // ones.
    for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[bytes.size() - 4 + i])) << (8 * i);
    EXPECT_EQ(stored, static_cast<uint32_t>(crc)) << ext;
  }
  // One byte inside the first tile's data.
  const std::string chr = w.folder + "4000.CHR";
  std::FILE* f = std::fopen(chr.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 2, SEEK_SET);
  int c = std::fgetc(f);
  // The read moved the position to 3, and C requires a seek between reading and writing the same
  // stream.
  std::fseek(f, 2, SEEK_SET);
  std::fputc(c ^ 0x20, f);
  std::fclose(f);
  // The call names the index file, yet damage in the raster file must fail it too.
  EXPECT_EQ(CheckCRC(chi.c_str()), 0);
}

TEST_F(GeoKitChart, KitUpdatesMergeToTheirCheckValues) {
  const ChartKit::ChartDescription before = KitChart();
  const std::string root = MakeDir("upd").string();
  const ChartKit::WrittenChart w = ChartKit::WriteChart(before, root);
  ChartKit::ChartDescription after = before;
  // Change tiles 3 (column 3, row 0) and 12 (column 2, row 2) of the 5 x 4.
  for (int y = 10; y < 40; ++y)
    for (int x = 0; x < 30; ++x) {
      // Columns 404 to 433 and rows 10 to 39 stay within tile 3; the next line's columns 306 to
      // 335 and rows 326 to 355 stay within tile 12. Drawing over a tile edge would add tiles to
      // the update.
      after.image.setPixel(3 * 128 + 20 + x, y, ChartKit::Land);
      after.image.setPixel(2 * 128 + 50 + x, 2 * 128 + 60 + y, ChartKit::Land);
    }
  auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // The check values are passed lowest byte first. The temporary arrays live until the end of the
  // calling expression, so their data pointers hold for the whole UpdateChart call.
  auto le32 = [](uint32_t v) {
    std::array<uint8_t, 4> b{};
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  const std::string chi = w.folder + "4000.CHI", chr = w.folder + "4000.CHR";
  const std::string oldIndex = readAll(chi), oldRaster = readAll(chr);

  // Listed out of the chart's order, the second tile cannot be merged: nothing changes.
  const ChartKit::WrittenUpdate backwards = ChartKit::WriteUpdate(before, after, root, {12, 3});
  // The refused update runs before the good one, while the chart is still in its first state. Tile
  // 3 was listed first and belongs after nothing but its own predecessors, so comparing both files
  // whole also shows that no part of the update was kept.
  EXPECT_EQ(UpdateChart(chi.c_str(), backwards.indexPath.c_str(), le32(backwards.mergedRasterCrc).data(),
                        le32(backwards.mergedIndexCrc).data()),
            0);
  EXPECT_EQ(readAll(chi), oldIndex);
  EXPECT_EQ(readAll(chr), oldRaster);

  const ChartKit::WrittenUpdate u = ChartKit::WriteUpdate(before, after, root);
  // With no order given, the kit lists just the changed tiles, in ascending order.
  ASSERT_EQ(u.tiles, (std::vector<int>{3, 12}));
  ASSERT_EQ(UpdateChart(chi.c_str(), u.indexPath.c_str(), le32(u.mergedRasterCrc).data(),
                        le32(u.mergedIndexCrc).data()),
            1);
  EXPECT_EQ(CheckCRC(chi.c_str()), 1);
  EXPECT_NE(readAll(chr), oldRaster);
  // The merged index ends with the kit's value: zlib's CRC-32 of its entries.
  const std::string index = readAll(chi);
  // Merging replaces index entries without adding or dropping any, so the length must hold.
  ASSERT_EQ(index.size(), oldIndex.size());
  EXPECT_EQ(static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(index.data()),
                                        static_cast<uInt>(index.size() - 4))),
            u.mergedIndexCrc);
}

}  // namespace

#endif  // HAVE_CHARTKIT
