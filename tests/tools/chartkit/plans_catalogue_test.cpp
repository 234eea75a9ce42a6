// Chart kit: plan files (checked against PROJ), catalogue, notes, updates, faults
// and the demo set.
#include "tools/chartkit/chartkit.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "kit_files.h"
#include "testenv/test_env.h"

namespace {

using ChartKit::Bytes;
namespace fs = std::filesystem;

using namespace KitFiles;

// The bytes 0x0B 0x0D 0x0A that close a zone's header, each of its coefficient sets, and a border
// or check point list shorter than its maximum. A bare CR LF does not match, since the leading
// 0x0B is part of the mark.
const std::string kSep("\x0B\x0D\x0A", 3);

// A number field read as the format describes it: high part from the sign, nine
// characters and the exponent; low part from the sign, the nine further digits and
// the exponent, times 1e-16.
double FieldValue(const std::string& f) {
    // The 23 characters split as 1 + 9 + 9 + 4. For "+1.2345678901234567E+02" the high part is
    // "+1.2345678E+02" = 123.45678 and the low part "+901234567E+02" times 1e-16 =
    // 0.00000901234567, together 123.45678901234567.
    const double high = std::stod(f.substr(0, 1) + f.substr(1, 9) + f.substr(19, 4));
    // The nine characters of the high part hold seven decimals, and these nine digits carry on
    // from there, so their last one stands at the sixteenth decimal. The sign is repeated here
    // because a negative number's low part must move it further from zero.
    const double low = std::stod(f.substr(0, 1) + f.substr(10, 9) + f.substr(19, 4)) * 1e-16;
    return high + low;
}

// One coordinate transformation: a polynomial of two inputs around an origin. in1 and in2 are
// taken off the inputs first, out1 and out2 are added to the results last, which keeps the powers
// small. ParseZones fills it from 26 number fields in the order of the members here.
struct Set {
    double in1, in2, out1, out2;
    std::vector<double> c;  // 22 coefficients
    // For sets 0 and 2 the inputs are longitude then latitude in seconds of arc and the results
    // pixel x and y; set 1 goes the other way. Swapping the two inputs gives wrong values without
    // an error.
    std::pair<double, double> Apply(double u, double v) const {
        const double X = u - in1, Y = v - in2;
        const double t[12] = {1, X, Y, X * X, X * Y, Y * Y, X * X * X, X * X * Y, X * Y * Y, Y * Y * Y,
                              Y * Y * Y * Y, Y * Y * Y * Y * Y};
        double a = 0, b = 0;
        // The first result uses c[0] to c[9], the full cubic in X and Y. The last two entries of t
        // are not for it.
        for (int k = 0; k < 10; ++k) a += c[k] * t[k];
        // The second result uses c[10] to c[21]: the same ten terms, then the fourth and fifth
        // powers of Y. Those two exist for this result alone, so the loops have different lengths.
        for (int k = 0; k < 12; ++k) b += c[10 + k] * t[k];
        return {a + out1, b + out2};
    }
};

// One zone record of a plan file, cut up but mostly left as text so the tests can check columns.
// border holds 17-character positions, checks 27-character check points, and only the sets are
// turned into numbers.
struct Zone {
    std::string header;
    Set sets[4];
    std::vector<std::string> border, checks;
};

// Splits the zone records after the identification line, as the format lays them out.
std::vector<Zone> ParseZones(const std::string& data) {
    // `data` must start at the first zone header, so callers cut off the identification line with
    // its line end, 38 + 2 = 40 bytes. The layout is walked with one running offset; a wrong step
    // in one part shifts all that follows.
    std::vector<Zone> zones;
    std::size_t at = 0;
    for (;;) {
        Zone z;
        // The search starts behind the fixed 251 characters, so bytes inside the header cannot be
        // taken for the separator. EXPECT is used here instead of ASSERT because a fatal assertion
        // needs a function returning void.
        const std::size_t headerEnd = data.find(kSep, at + 251);
        EXPECT_EQ(headerEnd, at + 251) << "the kit ends the header right after its 251 characters";
        z.header = data.substr(at, 251);
        at = headerEnd + 3;
        for (Set& s : z.sets) {
            std::vector<double> v;
            // 26 fields of 23 characters make the 598 characters that the offset moves by below,
            // before the three separator bytes.
            for (int k = 0; k < 26; ++k) v.push_back(FieldValue(data.substr(at + 23 * k, 23)));
            s = {v[0], v[1], v[2], v[3], std::vector<double>(v.begin() + 4, v.end())};
            EXPECT_EQ(data.substr(at + 598, 3), kSep);
            at += 598 + 3;
        }
        // A border ends at a separator or at 30 positions, whichever comes first. The count is
        // tested before the bytes, so a full list does not look for a separator.
        while (z.border.size() < 30 && data.compare(at, 3, kSep) != 0) {
            z.border.push_back(data.substr(at, 17));
            at += 17;
        }
        // A full list of 30 has no separator of its own, so the three bytes are skipped just for a
        // shorter one. Skipping them in both cases would eat the start of the check points.
        if (z.border.size() < 30) at += 3;
        // Check points follow the same rule as the border, with 27 characters for one entry and a
        // maximum of 10.
        while (z.checks.size() < 10 && data.compare(at, 3, kSep) != 0) {
            z.checks.push_back(data.substr(at, 27));
            at += 27;
        }
        if (z.checks.size() < 10) at += 3;
        zones.push_back(z);
        // The header's first two characters are the zone's number and the number of zones. "12"
        // goes on to a second zone, "22" stops after it, and a plan with a single zone stops at
        // "11".
        if (z.header[0] == z.header[1]) break;
    }
    // The last zone must end exactly at the end of the data; bytes left over mean that a length
    // above or the written file is wrong.
    EXPECT_EQ(at, data.size());
    return zones;
}

// Spherical Mercator through PROJ, in nautical miles (1 minute of arc of the
// sphere's great circle = 1 nm), true scale at latitude latTs. The input goes
// to a file in `folder` (the test's own).
bool ProjMercator(const fs::path& folder, double latTs, const std::vector<ChartKit::LatLon>& in,
                  std::vector<std::pair<double, double>>& out) {
    // False tells the caller that there is nothing to compare with, be it a missing program, a
    // pipe that did not open or a short answer. The shell's `command -v` looks for the program
    // without running it.
    if (std::system("command -v proj >/dev/null 2>&1") != 0) return false;
    const fs::path input = folder / "chartkit_proj_in.txt";
    {
        // The inner block closes the stream, and so flushes it, before proj opens the file.
        // Longitude is written first because proj reads x before y.
        std::ofstream f(input);
        f.precision(15);
        for (const auto& p : in) f << p.lon << " " << p.lat << "\n";
    }
    // The doubled percent sign leaves "%.9f" in the command for proj's own output format. The
    // radius 60 * 180 / pi, about 3437.75, makes one minute of arc one unit long, so the results
    // come out in nautical miles.
    char command[512];
    std::snprintf(command, sizeof command, "proj -f %%.9f +proj=merc +R=%.12f +lat_ts=%.12f %s", 60 * 180 / M_PI,
                  latTs, input.c_str());
    FILE* pipe = popen(command, "r");
    if (!pipe) return false;
    double x, y;
    out.clear();
    while (std::fscanf(pipe, "%lf %lf", &x, &y) == 2) out.push_back({x, y});
    pclose(pipe);
    // Reading stops at the first line that is not two numbers, so a position proj could not
    // convert shows up as a count that is too small.
    return out.size() == in.size();
}

// A zone whose border is given as a pixel rectangle instead of positions. The projection has to be
// filled in before the border, since the corners are converted through it. Its kind is not set, so
// the kit's default applies; the comparison with PROJ's merc needs that to be Mercator.
ChartKit::ZoneDescription MercatorZone(ChartKit::LatLon ref, QPointF pixel, double ppnm, const QRectF& box) {
    ChartKit::ZoneDescription z;
    z.projection.reference = ref;
    z.projection.referencePixel = pixel;
    z.projection.pixelsPerNm = ppnm;
    // The corners run clockwise from the top left, the order other tests rely on when they take
    // border[0] for the north-west and border[2] for the south-east corner.
    z.border = {z.projection.ToLatLon(box.topLeft()), z.projection.ToLatLon(box.topRight()),
                z.projection.ToLatLon(box.bottomRight()), z.projection.ToLatLon(box.bottomLeft())};
    return z;
}

// Three plans: plan 0 only the frame, plan 1 the main panel, plan 2 an inset in two zones.
ChartKit::ChartDescription ThreePlanChart() {
    // The picture is 640 x 512 pixels, that is 5 x 4 tiles, so tile numbers run from 0 to 19, row
    // by row. The number 1234A puts the files in the folder 012.
    ChartKit::ChartDescription c;
    c.number = "1234A";
    c.title = "Three plan chart";
    c.image = ChartKit::MakeChartImage(5 * 128, 4 * 128);
    c.image.fill(ChartKit::SeaDeep);
    c.firstPlanIsFrame = true;
    ChartKit::PlanDescription frame;
    frame.title = "Frame";
    ChartKit::PlanDescription main;
    main.title = "Main panel";
    main.scale = 75000;
    main.zones.push_back(MercatorZone({50.5, -1.5}, {300, 250}, ChartKit::PixelsPerNmForScale(75000),
                                      QRectF(10, 10, 600, 480)));
    // In minutes, positive north and east: chart datum = WGS84 + shift. The inset's zones are left
    // without a shift so that both forms of the header field and of sets 2 and 3 get written.
    main.zones[0].wgs84ShiftMinutes = ChartKit::LatLon{0.1, -0.05};
    ChartKit::PlanDescription inset;
    inset.title = "Inset";
    inset.scale = 20000;
    inset.horizontalDatum = "OGB";
    // Both inset zones use the same reference and scale, so they are one projection cut in two.
    // Their rectangles meet at x = 450 without overlapping.
    ChartKit::ZoneDescription west = MercatorZone({50.45, -1.45}, {450, 380}, ChartKit::PixelsPerNmForScale(20000),
                                           QRectF(400, 300, 50, 180));
    ChartKit::ZoneDescription east = MercatorZone({50.45, -1.45}, {450, 380}, ChartKit::PixelsPerNmForScale(20000),
                                           QRectF(450, 300, 150, 180));
    // The pixel is left out (nullopt) and must be worked out by the kit from the position. The
    // position comes from pixel (500, 350), which is what the plan file test expects to find
    // again.
    east.checkPoints = {{east.projection.ToLatLon({500, 350}), std::nullopt}};
    inset.zones = {west, east};
    c.plans = {frame, main, inset};
    // One list of notes per plan, in plan order. The empty lists for plans 0 and 2 keep the two
    // notes at plan 1, where NotesFilesCountTheirLines looks for them.
    c.notes = {{}, {{QRect(20, 30, 100, 40), "T1"}, {QRect(200, 210, 50, 51), "ZZ"}}, {}};
    return c;
}

class ChartKitPlans : public TestSupport::TestEnv {};

// The polynomials in the written plan files are evaluated by Set::Apply and compared with
// positions projected by an independent program, so an error shared by the kit's own projection
// and its fitting would still show.
TEST_F(ChartKitPlans, PlanFilesHoldZoneRecordsThatAgreeWithProj) {
    const fs::path root = MakeDir("charts");
    ChartKit::ChartDescription chart = ThreePlanChart();
    chart.plans[2].skewDegrees = -2.5;
    const ChartKit::WrittenChart w = ChartKit::WriteChart(chart, root.string());
    const fs::path folder = root / "raschts" / "012" / "1234A";
    ASSERT_TRUE(fs::exists(folder / "1234A.HDR"));

    // Plan 0 is only the frame: the identification line and 21 bytes.
    EXPECT_EQ(fs::file_size(folder / "1234A.P00"), 40u + 21);

    const std::string p1 = ReadText(folder / "1234A.P01");
    // A plan file repeats the header file's identification line. Its 38 characters and CR LF are
    // the 40 bytes cut off before ParseZones.
    EXPECT_EQ(p1.substr(0, 38), CrLfLines(ReadText(folder / "1234A.HDR"))[0].substr(0, 38));
    EXPECT_EQ(Cols(p1.substr(0, 38), 30, 31), " 2");  // highest plan index
    const std::vector<Zone> zones1 = ParseZones(p1.substr(40));
    ASSERT_EQ(zones1.size(), 1u);
    const std::string& h = zones1[0].header;
    // Descriptive record columns, counted from 1 after the identification line.
    EXPECT_EQ(Cols(h, 1, 2), "11");
    EXPECT_EQ(Cols(h, 3, 12), "Main panel");
    EXPECT_EQ(std::stoi(Cols(h, 160, 167)), 75000);
    EXPECT_EQ(Cols(h, 160, 167), "   75000");
    EXPECT_EQ(Cols(h, 204, 215), std::string(12, ' '));  // no skew
    EXPECT_EQ(Cols(h, 216, 218), "WGD");
    EXPECT_EQ(Cols(h, 219, 219), " ");
    EXPECT_EQ(Cols(h, 220, 220), "1");
    EXPECT_EQ(Cols(h, 221, 222), "11");
    EXPECT_EQ(Cols(h, 223, 225), "   ");
    EXPECT_EQ(Cols(h, 226, 232), "+0.1000");
    EXPECT_EQ(Cols(h, 233, 239), "-0.0500");

    // Set 0 against PROJ: chart-datum positions to pixels.
    const ChartKit::Projection& proj = chart.plans[1].zones[0].projection;
    // Twelve positions on all sides of the reference point 50.5 N 1.5 W, since a polynomial can
    // fit well near its origin and drift away from it.
    std::vector<ChartKit::LatLon> probes;
    for (double lat : {50.4, 50.45, 50.5, 50.55})
        for (double lon : {-1.6, -1.5, -1.42}) probes.push_back({lat, lon});
    std::vector<std::pair<double, double>> metres;
    std::vector<std::pair<double, double>> refXY;
    // The second call gives the reference point's own coordinates, needed because PROJ counts from
    // the equator and Greenwich and the chart from its reference pixel. GTEST_SKIP leaves the test
    // at once: without proj the header checks above have run, but the border and inset checks
    // below have not.
    if (!ProjMercator(Home(), 50.5, probes, metres) || !ProjMercator(Home(), 50.5, {{50.5, -1.5}}, refXY))
        GTEST_SKIP() << "PROJ's proj command is not available";
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const double expectX = 300 + (metres[i].first - refXY[0].first) * proj.pixelsPerNm;
        // Northings grow upwards and pixel rows downwards, hence the minus sign.
        const double expectY = 250 - (metres[i].second - refXY[0].second) * proj.pixelsPerNm;
        const auto got = zones1[0].sets[0].Apply(probes[i].lon * 3600, probes[i].lat * 3600);
        EXPECT_NEAR(got.first, expectX, 0.01) << i;
        EXPECT_NEAR(got.second, expectY, 0.01) << i;
        // Set 1 back to the position.
        const auto back = zones1[0].sets[1].Apply(expectX, expectY);
        // The tolerance here is 0.01 seconds of arc, about 0.3 m of latitude, while the pixel
        // comparisons above allow 0.01 pixel.
        EXPECT_NEAR(back.first, probes[i].lon * 3600, 0.01) << i;
        EXPECT_NEAR(back.second, probes[i].lat * 3600, 0.01) << i;
        // Set 2 takes WGS84: chart datum = WGS84 + shift (0.1' N, 0.05' W).
        const auto wgs = zones1[0].sets[2].Apply(probes[i].lon * 3600 + 3, probes[i].lat * 3600 - 6);
        // The input was the probe with the shift taken off: 0.1' north is 6 seconds, so latitude -
        // 6, and 0.05' west is -3 seconds, so longitude + 3. Set 2 has to add it again to land on
        // the same pixel as set 0.
        EXPECT_NEAR(wgs.first, expectX, 0.01) << i;
        EXPECT_NEAR(wgs.second, expectY, 0.01) << i;
    }
    // Border: four 17-character position fields; one check point of 27 characters.
    ASSERT_EQ(zones1[0].border.size(), 4u);
    // ThreePlanChart names no check point for the main panel, yet one is expected in the file.
    EXPECT_EQ(zones1[0].checks.size(), 1u);

    // The inset: two zones numbered 1 and 2 of 2; a zone without shift copies sets 0/1.
    const std::vector<Zone> zones2 = ParseZones(ReadText(folder / "1234A.P02").substr(40));
    ASSERT_EQ(zones2.size(), 2u);
    EXPECT_EQ(Cols(zones2[0].header, 1, 2), "12");
    EXPECT_EQ(Cols(zones2[1].header, 1, 2), "22");
    EXPECT_EQ(Cols(zones2[1].header, 216, 218), "OGB");
    EXPECT_EQ(std::stod(Cols(zones2[0].header, 204, 215)), -2.5);
    EXPECT_EQ(Cols(zones2[1].header, 204, 215), Cols(zones2[0].header, 204, 215));
    // Without a shift both seven-character fields are filled with nines, which is how a reader
    // tells "unknown" from a shift of zero.
    EXPECT_EQ(Cols(zones2[1].header, 226, 239), "99999999999999");
    const auto a = zones2[1].sets[0].Apply(-1.45 * 3600, 50.45 * 3600);
    const auto b = zones2[1].sets[2].Apply(-1.45 * 3600, 50.45 * 3600);
    // The position put in is the zone's reference point, so the result must be its reference pixel
    // (450, 380).
    EXPECT_NEAR(a.first, 450, 0.01);
    EXPECT_NEAR(a.second, 380, 0.01);
    // Exact equality is possible here because set 2 holds the same coefficients as set 0, not a
    // second fit.
    EXPECT_DOUBLE_EQ(a.first, b.first);
    // The check point's pixel is its position's pixel.
    const std::string& cp = zones2[1].checks.at(0);
    // A check point is a 17-character position, then x and y in five characters each: 17 + 5 + 5 =
    // 27.
    EXPECT_EQ(std::stoi(cp.substr(17, 5)), 500);
    EXPECT_EQ(std::stoi(cp.substr(22, 5)), 350);
    (void)w;
}

// The catalogue is checked twice: by line numbers, which fixes the columns, and then by following
// the byte offsets from Chart.PTR to Chart.CAT and on to Plan.CAT, as a reader would.
TEST_F(ChartKitPlans, CatalogueEntriesPointAtTheirCharts) {
    const fs::path root = MakeDir("catalogue");
    ChartKit::ChartDescription small = ThreePlanChart();
    // The second chart differs from the first in having a real plan 0, so the two branches for a
    // frame and for a plan with a scale are both covered. Plans 1 and 2 stay, which gives both
    // charts two plan entries.
    small.firstPlanIsFrame = false;
    small.plans[0] = small.plans[1];
    small.plans[0].title = "Other chart";
    small.number = "2045";
    small.title = "Other chart";
    small.latestNotice = "202600456";
    small.notices = {"202600123", "202600456"};
    const ChartKit::ChartDescription three = ThreePlanChart();
    const auto w1 = ChartKit::WriteChart(three, root.string());
    const auto w2 = ChartKit::WriteChart(small, root.string());
    // The order of this list is the order of the catalogue's entries. The loop over i below
    // depends on it when it picks w1 or w2.
    ChartKit::WriteCatalogue({{three, w1}, {small, w2}}, root.string());

    // The first line of Chart.PTR and the second chart's entry, column by column.
    {
        const std::vector<std::string> cat = CrLfLines(ReadText(root / "ChartCat" / "Chart.CAT"));
        const std::string ptr = ReadText(root / "ChartCat" / "Chart.PTR");
        // A pointer record is 18 bytes: eight for the chart number, seven digits of offset, a
        // blank and CR LF.
        EXPECT_EQ(ptr.substr(0, 18), "1234A   0000000 \r\n");
        // A chart takes four lines: its entry, the outline, the plan groups and the notices. Two
        // charts make eight, with the second chart's entry at index 4.
        ASSERT_EQ(cat.size(), 8u);
        const std::string& l1 = cat[4];
        ASSERT_EQ(l1.size(), 193u);
        EXPECT_EQ(Cols(l1, 1, 2), "GB");
        EXPECT_EQ(Cols(l1, 3, 10), "2045    ");
        EXPECT_EQ(Cols(l1, 35, 47), std::string(13, ' '));
        EXPECT_EQ(Cols(l1, 48, 58), "Other chart");
        EXPECT_EQ(Cols(l1, 148, 156), "202600456");
        EXPECT_EQ(Cols(l1, 157, 158), " 2");
        EXPECT_EQ(Cols(l1, 159, 168), "RC1       ");
        EXPECT_EQ(Cols(l1, 169, 176), "   75000");
        EXPECT_EQ(Cols(l1, 177, 177), "0");
        EXPECT_EQ(Cols(cat[0], 169, 176), "       0");  // plan 0 only a frame: no scale
        // Notice entries: characters 3-4 the year, 5-9 the notice number.
        EXPECT_EQ(cat[7], "202600123202600456");
        // The first nine-character group is "202600123": characters 3-4 are "26" and 5-9 are
        // "00123".
        EXPECT_EQ(Cols(cat[7], 3, 4) + "/" + Cols(cat[7], 5, 9), "26/00123");
        // The first chart has no notices, but its line is still written. Without the empty line
        // the count of four lines per chart would break.
        EXPECT_EQ(cat[3], "");
        // Plan.CAT: plan index in 19-20, scale in 21-28, title from 29.
        const std::vector<std::string> plans = CrLfLines(ReadText(root / "ChartCat" / "Plan.CAT"));
        // Two lines per plan, the entry and its border, for plans 1 and 2 of both charts. Plan 0
        // has no entry here, so index 0 is the first chart's plan 1 and index 2 its plan 2.
        ASSERT_EQ(plans.size(), 8u);
        EXPECT_EQ(plans[0].substr(0, 38), "GB1234A   20261203 1   75000Main panel");
        EXPECT_EQ(plans[2].substr(0, 33), "GB1234A   20261203 2   20000Inset");
        EXPECT_EQ(plans[0].size(), 128u);
        EXPECT_EQ(plans[1].size() % 17, 0u);
    }

    const std::string ptr = ReadText(root / "ChartCat" / "Chart.PTR");
    ASSERT_EQ(ptr.size(), 2u * 18);
    const std::string cat = ReadText(root / "ChartCat" / "Chart.CAT");
    const std::string planCat = ReadText(root / "ChartCat" / "Plan.CAT");
    for (int i = 0; i < 2; ++i) {
        const std::string line = ptr.substr(i * 18, 18);
        EXPECT_EQ(line.substr(16), "\r\n");
        const std::string number = line.substr(0, 8);
        // Read once with the eighth character and once without: equal values show that this
        // character is no further digit.
        const long offset = std::stol(line.substr(8, 8));
        EXPECT_EQ(offset, std::stol(line.substr(8, 7)));
        const std::vector<std::string> entry = CrLfLines(cat.substr(offset));
        EXPECT_EQ(Cols(entry[0], 3, 10), number);
        const auto& w = i == 0 ? w1 : w2;
        // Check values: the last four bytes of the .CHR and .CHI as 8 hex digits.
        const Bytes chr = ReadAll(fs::path(w.folder) / (std::string(i == 0 ? "1234A" : "2045") + ".CHR"));
        const Bytes chi = ReadAll(fs::path(w.folder) / (std::string(i == 0 ? "1234A" : "2045") + ".CHI"));
        char hex[16];
        // The files store the check value with its lowest byte first; Le32 turns it into a number,
        // which the catalogue prints from the highest digit down in upper case.
        std::snprintf(hex, sizeof hex, "%08X", Le32(chr, chr.size() - 4));
        EXPECT_EQ(Cols(entry[0], 178, 185), hex);
        std::snprintf(hex, sizeof hex, "%08X", Le32(chi, chi.size() - 4));
        EXPECT_EQ(Cols(entry[0], 186, 193), hex);
        EXPECT_EQ(std::stoi(Cols(entry[0], 157, 158)), 2);
        // Plan groups: characters 3-9 of each 9-character group point into Plan.CAT.
        ASSERT_EQ(entry[2].size(), 18u);
        for (int g = 0; g < 2; ++g) {
            // Two characters precede the seven digits of the offset, so group g starts its digits
            // at g * 9 + 2.
            const long planOffset = std::stol(entry[2].substr(g * 9 + 2, 7));
            const std::string planLine = CrLfLines(planCat.substr(planOffset))[0];
            EXPECT_EQ(Cols(planLine, 3, 10), number);
            EXPECT_EQ(Cols(planLine, 29, 28 + (g == 0 ? 10 : 5)), g == 0 ? "Main panel" : "Inset");
        }
        // A frame has no outline to list, so the line shrinks to a single character. Otherwise it
        // is made of 17-character positions.
        if (i == 0) EXPECT_EQ(entry[1].size(), 1u);  // plan 0 only a frame
        else EXPECT_EQ(entry[1].size() % 17, 0u);
    }
    // The position index of the charts' square lists both.
    const std::string index = ReadText(root / "ChartCat" / "NW" / "N50W000.PTR");
    // A chart's line in the index is "2" followed by the same seven offset digits that Chart.PTR
    // gives, so those digits are cut out of the pointer file: at 8 for the first chart, at 18 + 8
    // for the second.
    EXPECT_NE(index.find("2" + ptr.substr(8, 7)), std::string::npos);
    EXPECT_NE(index.find("2" + ptr.substr(18 + 8, 7)), std::string::npos);
    EXPECT_EQ(index.substr(0, 1), "0");
}

TEST_F(ChartKitPlans, CatalogueExpectsTheDatesFilesWouldCarryWithoutOverrides) {
    // Overridden file dates make the files disagree with the catalogue; the catalogue
    // keeps the expected ones: chart date, notes date (N00), each plan's notes date.
    const fs::path root = MakeDir("dates");
    ChartKit::ChartDescription c = ThreePlanChart();
    c.notesIssueDate = "20261120";
    c.plans[1].notesIssueDate = "20261101";
    // The keys are file extensions. The dates from 1999 differ from all the expected ones, so a
    // catalogue built from the overridden dates could not pass by chance.
    c.issueDateOverride = {{"HDR", "19990101"}, {"N00", "19990102"}, {"N01", "19990103"}};
    const auto w = ChartKit::WriteChart(c, root.string());
    ChartKit::WriteCatalogue({{c, w}}, root.string());
    const fs::path folder = root / "raschts" / "012" / "1234A";
    // The issue date stands in columns 14 to 21 of the identification line that opens each of
    // these files.
    auto fileDate = [&](const char* name) { return Cols(CrLfLines(ReadText(folder / name))[0], 14, 21); };
    EXPECT_EQ(fileDate("1234A.HDR"), "19990101");
    EXPECT_EQ(fileDate("1234A.N00"), "19990102");
    EXPECT_EQ(fileDate("1234A.N01"), "19990103");
    // N02 has neither an override nor a notes date of its own and falls back to the chart's date.
    EXPECT_EQ(fileDate("1234A.N02"), "20261203");
    EXPECT_EQ(fileDate("1234A.P01"), "20261203");

    const std::vector<std::string> cat = CrLfLines(ReadText(root / "ChartCat" / "Chart.CAT"));
    // The header file says 19990101 and the notes file 19990102, while the catalogue must keep the
    // chart's date and the 20261120 set above.
    EXPECT_EQ(Cols(cat[0], 11, 18), "20261203");
    EXPECT_EQ(Cols(cat[0], 27, 34), "20261120");
    const std::vector<std::string> planCat = CrLfLines(ReadText(root / "ChartCat" / "Plan.CAT"));
    ASSERT_EQ(planCat.size(), 4u);
    EXPECT_EQ(Cols(planCat[0], 11, 18), "20261101");
    EXPECT_EQ(Cols(planCat[0], 19, 20), " 1");
    // Index 2 is plan 2, since a plan takes two lines. It was given no notes date, so the chart's
    // date is expected.
    EXPECT_EQ(Cols(planCat[2], 11, 18), "20261203");
}

TEST_F(ChartKitPlans, SouthernChartIsIndexedWhereItsPositionsAreLookedUp) {
    // A chart from 5°S to 4°30'S, 110°E to 110°30'E: its southern edge at 5°S
    // exactly is looked up in cell 50 of S00E110.PTR, the rest in cell 40.
    const fs::path root = MakeDir("south");
    ChartKit::ChartDescription c;
    c.number = "5001";
    c.image = ChartKit::MakeChartImage(200, 200);
    c.image.fill(ChartKit::SeaDeep);
    ChartKit::PlanDescription p;
    p.title = "South";
    ChartKit::ZoneDescription z;
    z.projection.kind = ChartKit::Projection::Kind::Equirectangular;
    z.projection.reference = {-4.5, 110};
    // Half a degree of latitude is 30 nautical miles, 150 pixels at this scale, which stays inside
    // the 200 pixel picture.
    z.projection.pixelsPerNm = 5;
    z.border = {{-4.5, 110}, {-4.5, 110.5}, {-5, 110.5}, {-5, 110}};
    p.zones.push_back(z);
    c.plans.push_back(p);
    const auto w = ChartKit::WriteChart(c, root.string());
    ChartKit::WriteCatalogue({{c, w}}, root.string());
    const fs::path file = root / fs::path(ChartKit::PositionIndexPath({-5, 110}));
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::vector<std::string> lines = CrLfLines(ReadText(file));
    // Cells follow the whole degrees of the absolute values: 4.5 S gives 4 and 110 E gives 0, so
    // cell 40, and 5 S gives cell 50. Cell 40 comes first, and both cells name the one chart at
    // offset 0000000.
    const std::vector<std::string> expected = {"00000", "14001", "20000000", "15001", "20000000"};
    EXPECT_EQ(lines, expected);
}

TEST_F(ChartKitPlans, NotesFilesCountTheirLines) {
    const fs::path root = MakeDir("notes");
    ChartKit::WriteChart(ThreePlanChart(), root.string());
    const fs::path folder = root / "raschts" / "012" / "1234A";
    const std::vector<std::string> n1 = CrLfLines(ReadText(folder / "1234A.N01"));
    ASSERT_EQ(n1.size(), 3u);
    // Columns 37-38 of the identification line count the notes: two for plan 1, and 0 for plan 0
    // at the end of this test, where the file is written all the same.
    EXPECT_EQ(Cols(n1[0], 37, 38), " 2");
    // Left, top, right and bottom in five characters each, then the text from column 21. The right
    // and bottom edges are the last pixels inside: 20 + 100 - 1 = 119 and 30 + 40 - 1 = 69.
    EXPECT_EQ(n1[1], "   20   30  119   69T1");
    EXPECT_EQ(Cols(n1[2], 21, 22), "ZZ");
    EXPECT_EQ(Cols(CrLfLines(ReadText(folder / "1234A.N00"))[0], 37, 38), " 0");
}

// Merges an update into a chart's index and raster as the merge is described: chart
// entries in index order, each replaced by the update's next entry when that entry
// names the same tile, the update's data read one tile after another.
struct Merged {
    // The merged files without their closing check values, so a CRC over the whole of each can be
    // compared directly.
    Bytes index, raster;
    std::size_t entriesTaken = 0;
};
Merged MergeInOrder(const Bytes& chi, const Bytes& chr, const Bytes& upi, const Bytes& upr) {
    Merged m;
    // Entries are eight bytes long; the integer division ignores a rest shorter than that.
    const std::size_t updates = upi.size() / 8;
    std::size_t next = 0, updateAt = 0;
    // The last four bytes of the chart's index are its check value, not an entry, and must stay
    // out of the loop.
    for (std::size_t e = 0; e + 8 <= chi.size() - 4; e += 8) {
        std::size_t size;
        const std::uint8_t* data;
        // Only the next update entry is looked at. One whose tile has already been passed is never
        // matched again and blocks those behind it: with 5, 5, 14 the second 5 waits until the end
        // and 14 is not reached.
        if (next < updates && upi[next * 8] == chi[e] && upi[next * 8 + 1] == chi[e + 1]) {
            size = upi[next * 8 + 2] | (upi[next * 8 + 3] << 8);
            EXPECT_LE(updateAt + size, upr.size());
            data = upr.data() + updateAt;
            // Moves by the sizes of the entries taken so far; the offsets stored in the update's
            // own index are not used.
            updateAt += size;
            ++next;
        } else {
            size = chi[e + 2] | (chi[e + 3] << 8);
            data = chr.data() + Le32(chi, e + 4);
        }
        // Offsets are worked out anew, because a replaced tile of another size moves all tiles
        // behind it.
        const std::uint32_t offset = static_cast<std::uint32_t>(m.raster.size());
        m.raster.insert(m.raster.end(), data, data + size);
        m.index.insert(m.index.end(), {chi[e], chi[e + 1], static_cast<std::uint8_t>(size & 0xFF),
                                       static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(offset),
                                       static_cast<std::uint8_t>(offset >> 8),
                                       static_cast<std::uint8_t>(offset >> 16),
                                       static_cast<std::uint8_t>(offset >> 24)});
    }
    m.entriesTaken = next;
    return m;
}

TEST_F(ChartKitPlans, UpdateMergedAsTheFormatSaysGivesTheAnnouncedCheckValues) {
    const fs::path root = MakeDir("update");
    ChartKit::ChartDescription before = ThreePlanChart();
    // The pattern gives the tiles some detail, so their data does not consist of one plain colour.
    for (int y = 0; y < before.image.height(); ++y)
        for (int x = 0; x < before.image.width(); ++x)
            if ((x / 7 + y / 5) % 3 == 0) before.image.setPixel(x, y, ChartKit::Land);
    const auto w = ChartKit::WriteChart(before, root.string());
    ChartKit::ChartDescription after = before;
    after.image = before.image.copy();
    // Rows 140-199 lie in tile row 1 and columns 10-59 in tile column 0: 1 * 5 + 0 = 5.
    for (int y = 140; y < 200; ++y)
        for (int x = 10; x < 60; ++x) after.image.setPixel(x, y, ChartKit::Black);  // tile 5
    // Rows 300-309 lie in tile row 2 and columns 600-619 in tile column 4: 2 * 5 + 4 = 14.
    for (int y = 300; y < 310; ++y)
        for (int x = 600; x < 620; ++x) after.image.setPixel(x, y, ChartKit::Red);  // tile 14
    const Bytes chi = ReadAll(fs::path(w.folder) / "1234A.CHI");
    const Bytes chr = ReadAll(fs::path(w.folder) / "1234A.CHR");

    struct Case {
        const char* name;
        std::vector<int> order;         // entries as listed; empty: the changed tiles
        std::vector<int> tiles;         // the update's entries
        std::vector<int> mergedTiles;   // the entries an in-order merge takes
    } cases[] = {
        {"in order", {}, {5, 14}, {5, 14}},
        // Out of order: 14 is taken on the way, 5 has been passed by then.
        {"out of order", {14, 5}, {14, 5}, {14}},
        // A tile listed twice: the second entry never matches.
        {"repeated", {5, 5, 14}, {5, 5, 14}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path updateRoot = MakeDir(std::string("cd-") + c.name);
        const ChartKit::WrittenUpdate u = ChartKit::WriteUpdate(before, after, updateRoot.string(), c.order);
        EXPECT_EQ(u.tiles, c.tiles);
        EXPECT_EQ(u.mergedTiles, c.mergedTiles);
        // The update merges whole when no listed entry is left behind, which holds for the first
        // case alone.
        EXPECT_EQ(u.MergesWhole(), c.tiles == c.mergedTiles);

        const Bytes upi = ReadAll(u.indexPath);
        const Bytes upr = ReadAll(u.rasterPath);
        ASSERT_EQ(upi.size() / 8, c.tiles.size());
        const Merged m = MergeInOrder(chi, chr, upi, upr);
        EXPECT_EQ(m.entriesTaken, c.mergedTiles.size());
        // The kit announces check values for the result of the in-order merge, even where that
        // merge leaves entries out.
        EXPECT_EQ(ZlibCrc(m.raster, m.raster.size()), u.mergedRasterCrc);
        EXPECT_EQ(ZlibCrc(m.index, m.index.size()), u.mergedIndexCrc);
        // Guards against a merge that changes nothing. It holds in all three cases because each of
        // them takes at least one changed tile.
        EXPECT_NE(u.mergedRasterCrc, w.rasterCrc);
    }
}

TEST_F(ChartKitPlans, FaultOptionsDamageOnlyWhatTheyName) {
    const fs::path root = MakeDir("faults");
    ChartKit::ChartDescription c = ThreePlanChart();
    c.lfOnly = true;
    // Extensions pick the files. The checks below pair damaged files with a neighbour that must be
    // unharmed: N02 is gone and N01 is there, P01 has the changed date and P02 the normal one.
    c.faults = {ChartKit::FileFault::Corrupt("CHR", 3), ChartKit::FileFault::Truncate("LOR", 10),
                ChartKit::FileFault::Remove("N02"), ChartKit::FileFault::Corrupt("CHI", 1, true, 0x01),
                ChartKit::FileFault::Append("P01", {0x0B, 0x0D, 0x0A})};
    c.issueDateOverride["P01"] = "19990101";
    ChartKit::WriteChart(c, root.string());
    const fs::path folder = root / "raschts" / "012" / "1234A";
    const std::string hdr = ReadText(folder / "1234A.HDR");
    EXPECT_EQ(hdr.find('\r'), std::string::npos);
    // With LF alone the line end is one byte, directly behind the 38 characters.
    EXPECT_EQ(hdr[38], '\n');
    const Bytes chr = ReadAll(folder / "1234A.CHR");
    // The stored check value and the data no longer agree, which is the damage a reader has to
    // notice.
    EXPECT_NE(Le32(chr, chr.size() - 4), ZlibCrc(chr, chr.size() - 4));
    const Bytes chi = ReadAll(folder / "1234A.CHI");
    EXPECT_NE(Le32(chi, chi.size() - 4), ZlibCrc(chi, chi.size() - 4));
    EXPECT_EQ(fs::file_size(folder / "1234A.LOR"), 10u);
    EXPECT_FALSE(fs::exists(folder / "1234A.N02"));
    EXPECT_TRUE(fs::exists(folder / "1234A.N01"));
    const std::string p01 = ReadText(folder / "1234A.P01");
    EXPECT_EQ(p01.substr(13, 8), "19990101");
    EXPECT_EQ(p01.substr(p01.size() - 3), std::string("\x0B\x0D\x0A", 3));
    EXPECT_EQ(ReadText(folder / "1234A.P02").substr(13, 8), "20261203");
}

TEST_F(ChartKitPlans, DemoSetHasChartCatalogueAndAReplayableLog) {
    const fs::path root = MakeDir("demo");
    const ChartKit::DemoResult r = ChartKit::WriteDemo(root.string());
    ASSERT_EQ(r.charts.size(), 1u);
    EXPECT_TRUE(fs::exists(root / "ChartCat" / "Chart.PTR"));
    EXPECT_TRUE(fs::exists(root / "ChartCat" / "NE" / "N50E000.PTR"));
    EXPECT_TRUE(fs::exists(root / "raschts" / "040" / "4000" / "ReadMe.CDV"));
    const QImage picture = ChartKit::ReadChartPicture(r.charts[0]);
    const ChartKit::ChartDescription demo = ChartKit::DemoChart();
    // Every seventh row is enough to catch a wrong picture. DemoChart is called a second time, so
    // it has to draw the same picture on each call.
    for (int y = 0; y < demo.image.height(); y += 7)
        ASSERT_EQ(0, std::memcmp(picture.constScanLine(y), demo.image.constScanLine(y), demo.image.width())) << y;

    // The log: GGA, RMC, VTG each second, valid checksums, positions on plan 0.
    std::ifstream log(r.nmeaLog, std::ios::binary);
    std::string line;
    int count = 0, previous = -1;
    const auto& border = demo.plans[0].zones[0].border;
    while (std::getline(log, line)) {
        ASSERT_GE(line.size(), 6u);
        // getline removes the LF only, so a line ending in CR LF still has its CR here. It is
        // dropped before the checksum is read.
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        const std::size_t star = line.rfind('*');
        ASSERT_NE(star, std::string::npos);
        unsigned sum = 0;
        // The checksum is the exclusive or of the characters between the first one and the star,
        // both left out.
        for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
        EXPECT_EQ(std::stoul(line.substr(star + 1), nullptr, 16), sum) << line;
        const std::string type = line.substr(3, 3);
        EXPECT_EQ(type, count % 3 == 0 ? "GGA" : (count % 3 == 1 ? "RMC" : "VTG"));
        if (type == "RMC") {
            std::vector<std::string> f;
            std::stringstream ss(line.substr(0, star));
            for (std::string part; std::getline(ss, part, ',');) f.push_back(part);
            // Time of day in seconds from hhmmss. Neighbouring RMC sentences must be one second
            // apart, so the log may not run past midnight, where the value would fall back to 0.
            const int t = std::stoi(f[1].substr(0, 2)) * 3600 + std::stoi(f[1].substr(2, 2)) * 60 +
                          std::stoi(f[1].substr(4, 2));
            if (previous >= 0) {
                EXPECT_EQ(t, previous + 1);
            }
            previous = t;
            // NMEA writes degrees and minutes together, ddmm.mm for latitude and dddmm.mm for
            // longitude: 5030.00 is 50 + 30 / 60 = 50.5. The side letters are not read, so this
            // holds for a chart north of the equator and east of Greenwich.
            const double lat = std::stod(f[3].substr(0, 2)) + std::stod(f[3].substr(2)) / 60;
            const double lon = std::stod(f[5].substr(0, 3)) + std::stod(f[5].substr(3)) / 60;
            EXPECT_GT(lat, border[2].lat);
            EXPECT_LT(lat, border[0].lat);
            EXPECT_GT(lon, border[0].lon);
            EXPECT_LT(lon, border[1].lon);
        }
        ++count;
    }
    EXPECT_GT(count, 300);
}

// The demo traffic as gpsd's decoder reads it: every sentence decodes, each
// ship has its name, the ships lie on the chart and move at the speed they
// send, and the log lasts as long as the passage at a fifth of its rate.
TEST_F(ChartKitPlans, DemoTrafficDecodesInGpsdecode) {
    if (QStandardPaths::findExecutable("gpsdecode").isEmpty()) GTEST_SKIP() << "gpsdecode is not installed";
    const fs::path root = MakeDir("demo");
    const ChartKit::DemoResult r = ChartKit::WriteDemo(root.string());
    const std::vector<std::string> lines = CrLfLines(ReadText(r.aisLog));
    const std::vector<std::string> passage = CrLfLines(ReadText(r.nmeaLog));
    ASSERT_GT(lines.size(), 100u);
    // The tolerance of 30 passage sentences is ten seconds of passage, or six lines of the traffic
    // log.
    EXPECT_NEAR(static_cast<double>(lines.size()) * 5, static_cast<double>(passage.size()), 30);

    QProcess decode;
    decode.setStandardInputFile(QString::fromStdString(r.aisLog));
    decode.start("gpsdecode", {"-j"});
    // The output is read after the program has ended. A decoder that hangs fails the test after 20
    // seconds.
    ASSERT_TRUE(decode.waitForFinished(20000));
    ASSERT_EQ(decode.exitCode(), 0);
    int positions = 0, complete = 0;
    for (const std::string& line : lines) {
        // "!AIVDM,<count>,<number>,..."; a message is whole at its last fragment.
        complete += line.at(7) == line.at(9) ? 1 : 0;
        // Character 14 is the first of the message's payload and encodes its type: '1' stands for
        // type 1 and 'B' for type 18, the two kinds of position report the tracks are built from.
        positions += line.at(7) == '1' && (line.at(14) == '1' || line.at(14) == 'B') ? 1 : 0;
    }
    std::map<int, std::string> names;
    std::map<int, std::vector<QJsonObject>> tracks;
    int messages = 0;
    const auto border = ChartKit::DemoChart().plans[0].zones[0].border;
    for (const QByteArray& text : decode.readAllStandardOutput().split('\n')) {
        if (text.trimmed().isEmpty()) continue;
        const QJsonObject m = QJsonDocument::fromJson(text).object();
        ASSERT_FALSE(m.isEmpty()) << text.toStdString();
        ++messages;
        const int mmsi = m["mmsi"].toInt();
        const int type = m["type"].toInt();
        // Names arrive in other messages than positions, so both are collected by MMSI and joined
        // after the loop.
        if (type == 5 || type == 24) names[mmsi] = m["shipname"].toString().toStdString();
        if (type != 1 && type != 18) continue;
        tracks[mmsi].push_back(m);
        const double lat = m["lat"].toDouble(), lon = m["lon"].toDouble();
        EXPECT_GT(lat, border[2].lat);
        EXPECT_LT(lat, border[0].lat);
        EXPECT_GT(lon, border[0].lon);
        EXPECT_LT(lon, border[1].lon);
    }
    // gpsdecode prints the two parts of a type 24 message as one.
    const auto parts24 = std::count_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.rfind("!AIVDM,1,1,,A,H", 0) == 0; });
    // Both parts of a type 24 message are whole messages in the log, since they have one fragment
    // each. Two parts give one decoded object, so half of them is taken off.
    EXPECT_EQ(messages, complete - static_cast<int>(parts24 / 2));
    EXPECT_EQ(static_cast<int>(tracks.size()), 4);
    int moving = 0;
    for (const auto& [mmsi, track] : tracks) {
        SCOPED_TRACE(mmsi);
        // Looking up a ship without a name message adds an empty string, which fails here as
        // wanted.
        EXPECT_FALSE(names[mmsi].empty());
        // With four ships this demands that all of them send the same number of position reports.
        EXPECT_EQ(static_cast<int>(track.size()) * 4, positions);
        for (size_t i = 1; i < track.size(); ++i) {
            const QJsonObject &a = track[i - 1], &b = track[i];
            if (a["course"] != b["course"]) continue;  // turned back between the two
            // A minute of latitude is a nautical mile. A minute of longitude is shorter by the
            // cosine of the latitude, hence the factor for east.
            const double north = (b["lat"].toDouble() - a["lat"].toDouble()) * 60;
            const double east = (b["lon"].toDouble() - a["lon"].toDouble()) * 60 * std::cos(a["lat"].toDouble() * M_PI / 180);
            // Reports of one ship are ten seconds apart, so knots times 10 / 3600 is the distance
            // in nautical miles: 12 knots give 0.0333.
            ASSERT_NEAR(std::hypot(north, east), b["speed"].toDouble() * 10 / 3600, 0.0005) << i;
        }
        moving += track.front()["lat"] != track.back()["lat"] ? 1 : 0;
    }
    EXPECT_GE(moving, 3);
}

TEST_F(ChartKitPlans, DemoPlansAndNotesAgreeWithTheirGeometry) {
    const ChartKit::ChartDescription demo = ChartKit::DemoChart();
    const fs::path root = MakeDir("demo");
    const ChartKit::DemoResult r = ChartKit::WriteDemo(root.string());
    ASSERT_EQ(r.charts.size(), 1u);
    const std::vector<std::string> planCat = CrLfLines(ReadText(root / "ChartCat" / "Plan.CAT"));
    ASSERT_GE(planCat.size(), 2u);

    // Each plan's scale from its geometry: raster pixels of 0.1 mm (254 dpi)
    // along one nautical mile (1852 m) of meridian at the projection's centre.
    ASSERT_EQ(demo.plans.size(), 2u);
    for (std::size_t i = 0; i < demo.plans.size(); ++i) {
        SCOPED_TRACE(i);
        const ChartKit::PlanDescription& plan = demo.plans[i];
        const ChartKit::Projection& p = plan.zones.at(0).projection;
        // Half a minute (1/120 degree) to either side of the centre spans one nautical mile.
        // Taking the distance with hypot keeps the result right for a turned projection too.
        const QPointF a = p.ToPixel({p.reference.lat - 1.0 / 120, p.reference.lon});
        const QPointF b = p.ToPixel({p.reference.lat + 1.0 / 120, p.reference.lon});
        const double pixelsPerNm = std::hypot(b.x() - a.x(), b.y() - a.y());
        // For example, 370.4 pixels per nautical mile give 1852 / 0.03704 = 50000.
        const double scale = 1852.0 / (pixelsPerNm * 0.0001);
        EXPECT_NEAR(plan.scale, scale, scale * 0.002);
        // The plan file's zone header and the catalogue carry the same scale.
        char suffix[32];
        // Gives P00 for plan 0 and P01 for plan 1, the extensions of the plan files beside the
        // chart's header.
        std::snprintf(suffix, sizeof suffix, "P%02zu", i);
        const std::string planFile = ReadText(fs::path(r.charts[0]).replace_extension(suffix));
        // The zone header starts behind the first line end. Its scale is in columns 160-167, so at
        // offset 159.
        const std::size_t zone = planFile.find('\n') + 1;
        EXPECT_EQ(std::stoi(planFile.substr(zone + 159, 8)), plan.scale);
        if (i > 0) {
            ASSERT_GE(planCat.size(), 2 * i);
            // Plan 0 has no entry in Plan.CAT and a plan takes two lines, so plan i is at 2 * (i -
            // 1).
            EXPECT_EQ(std::stoi(Cols(planCat[2 * (i - 1)], 21, 28)), plan.scale) << planCat[2 * (i - 1)];
        }
    }
    // The inset's printed title gives its plan's scale.
    const ChartKit::DemoTexts texts = ChartKit::DemoChartTexts();
    const std::size_t at = texts.insetTitle.find("Scale 1:");
    ASSERT_NE(at, std::string::npos) << texts.insetTitle;
    // Blanks are dropped because a printed scale may group its digits: "12 500" has to be read as
    // 12500. stoi then stops at the first character that is no digit.
    std::string digits;
    for (char c : texts.insetTitle.substr(at + 8))
        if (c != ' ') digits += c;
    EXPECT_EQ(std::stoi(digits), demo.plans[1].scale) << texts.insetTitle;

    // The datum note moves WGS84 positions by the shift the plans and the log
    // use: chart datum = WGS84 + shift, so a positive shift is north (east).
    const std::string& note = texts.datumNote;
    double latMinutes = 0, lonMinutes = 0;
    char latSide = 0, lonSide = 0;
    const std::size_t move = note.find("move ");
    ASSERT_NE(move, std::string::npos) << note;
    // All four values must be read, two amounts in minutes and two side letters. Changing the
    // wording of the note around them breaks this pattern.
    ASSERT_EQ(std::sscanf(note.c_str() + move, "move %lf' %c and %lf' %c", &latMinutes, &latSide, &lonMinutes,
                          &lonSide),
              4)
        << note;
    for (const ChartKit::PlanDescription& plan : demo.plans) {
        // value() throws when a plan has no shift, so both demo plans must carry one.
        const ChartKit::LatLon shift = plan.zones.at(0).wgs84ShiftMinutes.value();
        EXPECT_EQ(latSide, shift.lat >= 0 ? 'N' : 'S') << note;
        EXPECT_EQ(lonSide, shift.lon >= 0 ? 'E' : 'W') << note;
        // The tolerance leaves room for a note printed with two decimals.
        EXPECT_NEAR(latMinutes, std::fabs(shift.lat), 0.005);
        EXPECT_NEAR(lonMinutes, std::fabs(shift.lon), 0.005);
    }
    // The log's receiver positions, moved as the note says, lie on the
    // passage drawn in chart datum: its first fix is the passage's start.
    std::ifstream log(r.nmeaLog, std::ios::binary);
    std::string gga;
    // The first sentence is a GGA, with latitude in field 2 and longitude in field 4, one place
    // earlier than in RMC.
    ASSERT_TRUE(std::getline(log, gga));
    std::vector<std::string> f;
    std::stringstream ss(gga);
    for (std::string part; std::getline(ss, part, ',');) f.push_back(part);
    ASSERT_GE(f.size(), 6u);
    const double lat = std::stod(f[2].substr(0, 2)) + std::stod(f[2].substr(2)) / 60;
    const double lon = std::stod(f[4].substr(0, 3)) + std::stod(f[4].substr(3)) / 60;
    // The note gives amounts without a sign, so the side letter decides the direction. Minutes are
    // divided by 60 for degrees.
    const double movedLat = lat + (latSide == 'N' ? 1 : -1) * latMinutes / 60;
    const double movedLon = lon + (lonSide == 'E' ? 1 : -1) * lonMinutes / 60;
    const ChartKit::Projection& main = demo.plans[0].zones[0].projection;
    const QPointF start = main.ToPixel({movedLat, movedLon});
    // The passage starts 0.95 nautical miles north and 3.7 west of the main plan's reference
    // point. Dividing by the cosine turns miles into minutes of longitude. These numbers must
    // follow any change of the demo's route.
    const QPointF expected = main.ToPixel({main.reference.lat + 0.95 / 60,
                                           main.reference.lon - 3.7 / (60 * std::cos(main.reference.lat * M_PI / 180))});
    EXPECT_NEAR(start.x(), expected.x(), 2.0);
    EXPECT_NEAR(start.y(), expected.y(), 2.0);
}

}  // namespace
