// The vessel and device layers of the grid view, checked by their pixels on
// an 800 x 800 image of a 1024 px / 320 mm screen (3.2 pixels per metre at
// 1:1000, the centre (5000, 7000) at pixel (400, 400)): offsets and cranes,
// clump weights, tugs, trails, the vessel log read as it grows, laser
// stations, transponders and their time-out, the sector sonar, the traffic
// light and bearing lines; and a sheet of them saved for the eye.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include "common/file_paths.h"
#include "common/settings.h"
#include "platform/dc.h"
#include "platform/fs.h"
#include "plenara/grid_view.h"
#include "plenara/vessel.h"
#include "plenara/window_bitmap.h"
#include "testenv/test_env.h"
#include "tests/plenara/pixel_probe.h"

namespace fs = std::filesystem;

namespace {

constexpr double kE = 5000, kN = 7000;
constexpr int kSize = 800;
constexpr COLORREF kBackground = 0x404040;

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
  bool Empty() const { return left > right; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

class VesselLayersTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    SetRegistryKey(std::nullopt);
    CGridView::SetDeviceMetrics(1024, 320);
    m_view = std::make_unique<CGridView>();
    Prepare();
  }
  void TearDown() override {
    m_view.reset();
    m_dc.reset();
    CGridView::SetDeviceMetrics(0, 0);
    TestEnv::TearDown();
  }
  void Prepare(int scaleIndex = 7) {
    m_dc.reset();
    m_image = QImage(kSize, kSize, QImage::Format_RGB32);
    m_image.fill(Rgb(kBackground));
    m_dc = std::make_unique<Platform::Dc>(&m_image);
    m_view->SetTrackMode(3);
    m_view->SetScaleIndex(static_cast<unsigned>(scaleIndex));
    m_view->SetCentreScreen(kE, kN);
    m_view->UpdateNavGraphics(m_dc.get(), {0, 0, kSize, kSize}, 0, 0, 0, 0);
  }
  static QRgb Rgb(COLORREF c) { return PixelProbe::Rgb(c); }
  COLORREF At(int x, int y) const { return PixelProbe::At(m_image, x, y); }
  bool Changed(int x, int y) const { return At(x, y) != kBackground; }
  int ChangedIn(int left, int top, int right, int bottom) const {
    return PixelProbe::ChangedIn(m_image, kBackground, left, top, right, bottom);
  }
  int ChangedAll() const { return ChangedIn(0, 0, kSize, kSize); }
  Box ChangedBox(int left = 0, int top = 0, int right = kSize, int bottom = kSize) const {
    Box b;
    for (int y = std::max(0, top); y < std::min(kSize, bottom); ++y)
      for (int x = std::max(0, left); x < std::min(kSize, right); ++x)
        if (Changed(x, y)) {
          b.left = std::min(b.left, x);
          b.right = std::max(b.right, x);
          b.top = std::min(b.top, y);
          b.bottom = std::max(b.bottom, y);
        }
    return b;
  }
  // Pixels in a small square about (x, y) that have a colour.
  bool Near(int x, int y, COLORREF colour, int r = 2) const {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (At(x + dx, y + dy) == colour) return true;
    return false;
  }
  // (x, y) of the grid position.
  Platform::Point Px(double e, double n) const {
    long x = 0, y = 0;
    m_view->Gxy(e, n, x, y);
    return {static_cast<int>(x), static_cast<int>(y)};
  }

  QImage m_image;
  std::unique_ptr<Platform::Dc> m_dc;
  std::unique_ptr<CGridView> m_view;
};

COffset MakeOffset(double e, double n, int symbolDisplay, int nameDisplay, COLORREF colour = 0x00FF00) {
  COffset o;
  o.m_Use = 1;
  o.m_Name = "Offset";
  o.m_ComputedEasting = e;
  o.m_ComputedNorthing = n;
  o.m_SymbolDisplay = static_cast<uint8_t>(symbolDisplay);
  o.m_NameDisplay = static_cast<uint8_t>(nameDisplay);
  o.m_Colour = colour;
  return o;
}

TEST_F(VesselLayersTest, RecordsDefaults) {
  CVessel vessel;
  for (int kind = 1; kind <= 8; ++kind) {
    ASSERT_NE(vessel.GetOffsets(kind), nullptr);
    EXPECT_EQ(vessel.GetOffsets(kind)->m_Kind, kind);
  }
  EXPECT_EQ(vessel.GetOffsets(0), nullptr);
  EXPECT_EQ(vessel.GetOffsets(9), nullptr);
  EXPECT_EQ(vessel.GetClumpWeight(3).valid, 0);
  const COffset offset;
  EXPECT_EQ(offset.m_Use, 0);
  EXPECT_EQ(offset.m_SymbolDisplay, 1);
  EXPECT_EQ(offset.m_SymbolNumber, 2);
  EXPECT_EQ(offset.m_SymbolSize, 2);
  EXPECT_EQ(offset.m_FontWeight, 400);
  EXPECT_EQ(offset.m_Colour, 0xFFFFFFu);
  const CTrail trail;
  EXPECT_EQ(trail.m_Name, "Vessel");
  EXPECT_EQ(trail.m_Type, "VSL");
  EXPECT_EQ(trail.m_Section, "Trail");
  EXPECT_EQ(trail.m_MaxSize, 1000);
  EXPECT_EQ(trail.m_Colour, 0x00FFFFu);
  EXPECT_EQ(trail.m_Folder, GetLogFolder());
  EXPECT_TRUE(fs::path(trail.m_Folder).is_absolute());
  CTransponder transponder;
  transponder.m_Number = 7;
  EXPECT_EQ(transponder.GetDisplayName(), "TPDR 7");
  transponder.m_LabelName = "Bow";
  EXPECT_EQ(transponder.GetDisplayName(), "Bow");
  EXPECT_EQ(transponder.m_Colour, 65280u);
  EXPECT_EQ(transponder.m_SymbolNumber, 12);
}

TEST_F(VesselLayersTest, OffsetsAndCranes) {
  // A 25 m crane is a circle of 80 px about its position, symbol or not.
  const struct {
    const char* what;
    int kind;
    uint8_t use;
    int symbol;
    bool ring;
    bool centre;
  } cases[] = {
      {"crane, symbol off", OFFSET_CRANE, 1, 0, true, false},
      {"crane, symbol on", OFFSET_CRANE, 1, 1, true, true},
      {"crane not in use", OFFSET_CRANE, 0, 1, false, false},
      {"leg with a radius", OFFSET_LEG, 1, 1, false, true},
  };
  for (const auto& c : cases) {
    Prepare();
    COffsetArray offsets;
    offsets.m_Kind = c.kind;
    COffset o = MakeOffset(kE, kN, c.symbol, 0);
    o.m_Use = c.use;
    o.m_Values[2] = 25;
    offsets.Add(o);
    m_view->DrawOffsets(m_dc.get(), &offsets);
    EXPECT_EQ(Near(480, 400, 0x00FF00, 1) && Near(400, 320, 0x00FF00, 1), c.ring) << c.what;
    EXPECT_EQ(ChangedIn(390, 390, 411, 411) > 0, c.centre) << c.what;
    EXPECT_EQ(ChangedIn(420, 420, 450, 450), 0) << c.what << ": nothing inside the ring but the symbol";
  }
  // An offset outside the view draws no symbol; one with the no-data
  // position draws nothing at all.
  Prepare();
  COffsetArray outside;
  outside.m_Kind = OFFSET_ANTENNA;
  outside.Add(MakeOffset(kE + 1000, kN, 1, 1));
  outside.Add(MakeOffset(DBL_MAX, DBL_MAX, 1, 1));
  m_view->DrawOffsets(m_dc.get(), &outside);
  EXPECT_EQ(ChangedAll(), 0);
}

TEST_F(VesselLayersTest, ClumpWeights) {
  CVessel vessel;
  COffsetArray& weights = *vessel.GetOffsets(OFFSET_CLUMP_WEIGHT);
  weights.Add(MakeOffset(kE - 50, kN, 1, 0));       // record valid: line to it
  weights.Add(MakeOffset(kE, kN + 50, 1, 0));       // record not valid
  weights.Add(MakeOffset(kE + 50, kN - 50, 1, 0));  // no record at all
  tagClumpWeight valid;
  valid.easting = kE - 50;
  valid.northing = kN - 50;
  valid.valid = 1;
  tagClumpWeight invalid = valid;
  invalid.easting = kE + 100;
  invalid.valid = 0;
  vessel.m_ClumpWeights.Add(valid);
  vessel.m_ClumpWeights.Add(invalid);
  m_view->DrawClumpWeights(m_dc.get(), &vessel);
  // The first: a line down from (240, 400) to its record at (240, 560) and
  // the symbol there, none at the offset itself.
  EXPECT_TRUE(Near(240, 480, 0x00FF00, 0));
  EXPECT_GT(ChangedIn(230, 550, 251, 571), 0);
  EXPECT_EQ(ChangedIn(225, 380, 236, 391), 0) << "no symbol at the offset of a valid weight";
  // The second at its own position, without a line towards its record.
  EXPECT_GT(ChangedIn(390, 230, 411, 251), 0);
  EXPECT_EQ(ChangedIn(420, 238, 700, 243), 0);
  EXPECT_EQ(ChangedIn(550, 230, 571, 251), 0);
  // The third at its own position.
  EXPECT_GT(ChangedIn(550, 550, 571, 571), 0);
}

TEST_F(VesselLayersTest, TugSymbols) {
  const struct {
    double heading;
    int result;
  } cases[] = {{0, 1}, {90, 1}, {360, 1}, {-1, 0}, {360.5, 0}};
  Platform::Point pixel, points[5];
  for (const auto& c : cases)
    EXPECT_EQ(m_view->ComputeTugSymbol(kE, kN, c.heading, &pixel, points), c.result) << c.heading;
  EXPECT_EQ(m_view->ComputeTugSymbol(kE + 500, kN, 0, &pixel, points), 0) << "outside the view";
  ASSERT_EQ(m_view->ComputeTugSymbol(kE, kN, 90, &pixel, points), 1);
  EXPECT_EQ(pixel.x, 400);
  EXPECT_EQ(points[2].x, 412) << "heading 90: the point ahead lies east";
  EXPECT_EQ(points[2].y, 400);

  // In a night palette the tug keeps its own colour; its trail is dimmed.
  CSettings::WriteInt("Colour Palette", "Mode", 2);
  const struct {
    double heading;
    Box expected;
  } shapes[] = {
      {0, {394, 388, 406, 412}},    // the pentagon pointing up, 12 wide and 24 long
      {-1, {394, 394, 406, 406}},   // a circle 13 pixels across
      {400, {394, 394, 406, 406}},  // a heading beyond 360 as well
  };
  for (const auto& s : shapes) {
    Prepare();
    CTugs tugs;
    CTug tug;
    tug.m_Use = 1;
    tug.m_NameDisplay = 0;
    tug.m_X = kE;
    tug.m_Y = kN;
    tug.m_Heading = s.heading;
    tug.m_Colour = 0x0080FF;
    tug.m_Trail.m_Enable = 1;
    tug.m_Trail.m_Points.Add({kE + 50, kN});
    tugs.Add(tug);
    m_view->DrawTug(m_dc.get(), &tugs);
    const Box box = ChangedBox(350, 350, 450, 450);
    EXPECT_EQ(box.left, s.expected.left) << s.heading;
    EXPECT_EQ(box.right, s.expected.right) << s.heading;
    EXPECT_EQ(box.top, s.expected.top) << s.heading;
    EXPECT_EQ(box.bottom, s.expected.bottom) << s.heading;
    EXPECT_EQ(At(400, 400), 0x0080FFu) << "filled with the tug's own colour";
    if (s.heading == 0) {
      EXPECT_LE(ChangedIn(390, 388, 411, 389), 3) << "the point at the top";
      EXPECT_GE(ChangedIn(390, 410, 411, 411), 12) << "the full width at the bottom";
    }
    EXPECT_TRUE(Near(560, 400, GetPaletteAdjustedColour(0x00FFFF), 1)) << "the trail in the dimmed colour";
    EXPECT_NE(GetPaletteAdjustedColour(0x00FFFF), 0x00FFFFu);
  }
  CSettings::WriteInt("Colour Palette", "Mode", 0);
}

TEST_F(VesselLayersTest, TrailsShownOnlyWhenEnabledAndShown) {
  const struct {
    uint8_t enable, show;
    bool drawn;
  } cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {0, 0, false}, {1, 7, true}};
  for (const auto& c : cases) {
    Prepare();
    CTrail trail;
    trail.m_Enable = c.enable;
    trail.m_Show = c.show;
    trail.m_Points.Add({kE, kN});
    trail.m_Points.Add({kE + 10, kN + 10});
    trail.m_Points.Add({kE + 5000, kN});  // outside
    m_view->DrawTrail(m_dc.get(), &trail);
    EXPECT_EQ(ChangedAll() > 0, c.drawn) << int(c.enable) << int(c.show);
    if (c.drawn) {
      const Box box = ChangedBox(380, 380, 420, 420);
      EXPECT_EQ(box.Width(), 5);
      EXPECT_EQ(box.Height(), 5);
      EXPECT_EQ(At(430, 368), 0x00FFFFu) << "outlined in the trail's colour";
    }
  }
}

// A log line as the host writes it: fix number, a hex double, a text, two
// hex doubles, five hex doubles (easting, northing, heading first), an
// integer, four hex doubles and three texts.
std::string LogLine(int number, double e, double n, double heading) {
  auto hex = [](double v) { return HexEncodeWithSum(&v, sizeof v); };
  std::string line = std::to_string(number) + "," + hex(45000.5) + ",\"12:00:00\"," + hex(1) + "," + hex(2) + ",";
  line += hex(e) + "," + hex(n) + "," + hex(heading) + "," + hex(0) + "," + hex(0) + ",3,";
  for (int i = 0; i < 4; ++i) line += hex(i) + ",";
  return line + "A,B,\"C, with a comma\"\r\n";
}

TEST_F(VesselLayersTest, LogLabelsTurnWithTheHeading) {
  // Labels to the right of the fix: along the line of text at 360 and
  // upright, down the screen at 270 (heading 90).
  const struct {
    double heading;
    bool across;
  } cases[] = {{0, true}, {-1, true}, {90, false}, {360, true}};
  for (const auto& c : cases) {
    Prepare();
    const fs::path folder = MakeDir("log" + std::to_string(static_cast<int>(c.heading) + 1));
    Platform::Fs::AtomicWrite(folder / "Fixes.LOG", LogLine(1234567, kE, kN, c.heading));
    CVesselLog log;
    log.m_Folder = folder.string() + "/";
    log.m_Name = "Fixes";
    log.m_Enabled = 1;
    log.m_LabelFixes = 1;
    log.m_TextSize = 3;
    m_view->DrawLog(m_dc.get(), &log);
    EXPECT_GT(ChangedIn(395, 395, 406, 406), 0) << c.heading << ": the fix's symbol";
    const Box label = ChangedBox(0, 0, kSize, kSize);
    ASSERT_FALSE(label.Empty());
    EXPECT_EQ(label.Width() > label.Height(), c.across) << c.heading;
  }
  // Fix number -1 has no label: the symbol alone, as with labels off.
  const fs::path folder = MakeDir("unlabelled");
  Platform::Fs::AtomicWrite(folder / "Fixes.LOG", LogLine(-1, kE, kN, 0));
  CVesselLog log;
  log.m_Folder = folder.string() + "/";
  log.m_Name = "Fixes";
  log.m_Enabled = 1;
  Prepare();
  m_view->DrawLog(m_dc.get(), &log);
  const QImage symbolOnly = m_image.copy();
  log.m_LabelFixes = 1;
  Prepare();
  m_view->DrawLog(m_dc.get(), &log);
  EXPECT_EQ(m_image, symbolOnly);
}

TEST_F(VesselLayersTest, LogReadAsItGrowsDrawsEveryFix) {
  const fs::path folder = MakeDir("logs");
  const fs::path file = folder / "Vessel.LOG";
  std::string text;
  for (int i = 0; i < 20; ++i) text += LogLine(i, kE - 100 + i * 10, kN + 50, 45);
  Platform::Fs::AtomicWrite(file, text);
  CVesselLog log;
  log.m_Folder = folder.string() + "/";
  log.m_Name = "Vessel";
  log.m_Enabled = 1;
  log.m_LabelFixes = 1;
  auto paint = [&](const CVesselLog& l) {
    Prepare();
    m_view->DrawLog(m_dc.get(), &l);
    return m_image.copy();
  };
  paint(log);
  const uint64_t firstRead = log.GetBytesRead();
  EXPECT_EQ(firstRead, text.size());

  // Appended lines, the last one not finished yet: every fix is drawn, as
  // a fresh reading of the whole file draws them, and only the new bytes
  // (and a few at the start and before them, to see the file is the same)
  // are read.
  const std::string more = LogLine(20, kE, kN - 60, 90) + LogLine(21, kE + 60, kN - 60, 180);
  const std::string unfinished = LogLine(22, kE + 120, kN - 60, 270);
  {
    std::FILE* f = std::fopen(file.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fwrite(more.data(), 1, more.size(), f);
    std::fwrite(unfinished.data(), 1, unfinished.size() - 2, f);
    std::fclose(f);
  }
  const QImage grown = paint(log);
  EXPECT_LE(log.GetBytesRead() - firstRead, more.size() + unfinished.size() + 128);
  EXPECT_EQ(grown, paint(CVesselLog(log))) << "the picture of a full read";
  EXPECT_GT(ChangedIn(585, 585, 600, 600), 0) << "the unfinished last fix is drawn";
  {
    std::FILE* f = std::fopen(file.c_str(), "ab");
    std::fwrite("\r\n", 1, 2, f);
    std::fclose(f);
  }
  EXPECT_EQ(paint(log), grown);

  // A replaced, shorter file is read again from its start.
  Platform::Fs::AtomicWrite(file, LogLine(99, kE, kN, 0));
  const QImage replaced = paint(log);
  EXPECT_EQ(replaced, paint(CVesselLog(log)));
  EXPECT_EQ(ChangedIn(0, 0, kSize, 380), 0) << "the old fixes are gone";
  // Rewritten in place with other fixes of the same length: read again.
  {
    const std::string other = LogLine(98, kE + 100, kN + 100, 0);
    std::FILE* f = std::fopen(file.c_str(), "r+b");
    std::fwrite(other.data(), 1, other.size(), f);
    std::fclose(f);
  }
  EXPECT_EQ(paint(log), paint(CVesselLog(log)));

  // A disabled log or a missing file draws nothing; garbage lines are skipped.
  log.m_Enabled = 0;
  paint(log);
  EXPECT_EQ(ChangedAll(), 0);
  CVesselLog missing;
  missing.m_Folder = folder.string() + "/";
  missing.m_Name = "None";
  missing.m_Enabled = 1;
  paint(missing);
  EXPECT_EQ(ChangedAll(), 0);
  Platform::Fs::AtomicWrite(folder / "Bad.LOG", "\r\n,,,\r\n?,ZZ,\r\nno numbers here\r\n1,2,3\r\n");
  missing.m_Name = "Bad";
  paint(missing);
  EXPECT_EQ(ChangedAll(), 0);
}

TEST_F(VesselLayersTest, LaserStationsByMode) {
  CLaser laser;
  laser.m_Labels = false;
  auto station = [](int id, uint8_t use, int status, double fixedE, double measuredE) {
    tagLaserStation s;
    s.id = id;
    s.use = use;
    s.status = status;
    s.fixedEasting = fixedE;
    s.fixedNorthing = kN;
    s.measuredEasting = measuredE;
    s.measuredNorthing = kN + 50;
    return s;
  };
  laser.m_Stations.Add(station(1, 1, 9, kE - 100, kE - 100));
  laser.m_Stations.Add(station(2, 1, 8, kE + 100, kE + 100));
  laser.m_Stations.Add(station(3, 0, 9, kE, kE));
  const struct {
    bool mode;
    bool first, second, third;
    int y;
  } cases[] = {{true, true, false, false, 240}, {false, true, true, false, 400}};
  for (const auto& c : cases) {
    Prepare();
    m_view->DrawLaser(m_dc.get(), &laser, c.mode);
    EXPECT_EQ(ChangedIn(70, c.y - 8, 91, c.y + 9) > 0, c.first) << c.mode;
    EXPECT_EQ(ChangedIn(710, c.y - 8, 731, c.y + 9) > 0, c.second) << c.mode;
    EXPECT_EQ(ChangedIn(390, 230, 411, 411) > 0, c.third) << c.mode;
  }
  laser.m_Shown = false;
  Prepare();
  m_view->DrawLaser(m_dc.get(), &laser, false);
  EXPECT_EQ(ChangedAll(), 0);
}

TEST_F(VesselLayersTest, SilentTransponderStaysHiddenUntilReset) {
  CUsbl usbl;
  CTransponder transponder;
  transponder.m_Easting = kE;
  transponder.m_Northing = kN;
  transponder.m_Trail.m_Enable = 1;
  transponder.m_Trail.m_Points.Add({kE + 50, kN + 50});
  transponder.Updated();
  usbl.m_Transponders.Add(transponder);
  CTransponder& t = usbl.m_Transponders[0];
  auto drawn = [&] {
    Prepare();
    m_view->DrawUsbl(m_dc.get(), &usbl);
    return std::make_pair(ChangedIn(390, 390, 411, 411) > 0, ChangedIn(555, 235, 566, 246) > 0);
  };
  Clock().AdvanceSeconds(15);
  EXPECT_EQ(drawn(), std::make_pair(true, true)) << "15 s is not beyond the time-out";
  Clock().AdvanceSeconds(1);
  EXPECT_EQ(drawn(), std::make_pair(false, false)) << "silent 16 s: neither it nor its trail";
  t.Updated();
  EXPECT_EQ(drawn(), std::make_pair(false, false)) << "updates alone do not bring it back";
  t.ResetTimeOut();
  EXPECT_EQ(drawn(), std::make_pair(true, true));
  // A transponder never updated is timed out as soon as time passes.
  CTransponder fresh;
  Clock().AdvanceMs(1);
  EXPECT_TRUE(fresh.IsTimedOut());
}

TEST_F(VesselLayersTest, SectorSonarBeams) {
  CSeaNet sonar;
  sonar.m_Range = 1000;  // 100 m; ten bins put the last at 90 m, 288 px out
  for (int i = 0; i < 256; ++i) sonar.m_Pens[static_cast<size_t>(i)] = tagPen{0, 1, 0x010000u * static_cast<uint32_t>(i) + 0x80, -2};
  // Each head position of a 16-step scan gets a colour of its own (within
  // each half circle); the positions between them one no beam may show.
  auto store = [&](int half) {
    for (int p = 0; p < 6400; p += 4) {
      const uint8_t intensity = p % 16 ? 255 : static_cast<uint8_t>((p / 16) % 200);
      const uint8_t bins[10] = {intensity, intensity, intensity, intensity, intensity,
                                intensity, intensity, intensity, intensity, intensity};
      ASSERT_TRUE(sonar.SetBins(p, bins, 10)) << half;
    }
  };
  // The beams drawn: the distinct colours in the picture.
  auto beams = [&] {
    Prepare();
    m_view->DrawSectorScan(m_dc.get(), &sonar, kE, kN, 0);
    std::set<COLORREF> colours;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (Changed(x, y)) colours.insert(At(x, y));
    EXPECT_EQ(colours.count(0x010000u * 255 + 0x80), 0u) << "a head position the scan does not visit";
    return static_cast<int>(colours.size());
  };
  int total = 0;
  for (int half = 0; half < 2; ++half) {
    store(half);
    sonar.m_LeftLimit = static_cast<uint16_t>(half * 3200);
    sonar.m_RightLimit = static_cast<uint16_t>(half * 3200 + 3200);
    total += beams();
  }
  EXPECT_EQ(total, 400) << "limits 0 to 6400 in steps of 16";
  // A quarter from east to south in steps of 64: 25 beams; the first, at
  // heading 0, lies east.
  sonar.m_LeftLimit = 1600;
  sonar.m_RightLimit = 3200;
  sonar.m_StepSize = 64;
  EXPECT_EQ(beams(), 25);
  EXPECT_TRUE(Changed(650, 400));
  EXPECT_FALSE(Changed(400, 150));
  // Turned by the heading: at 90 the first beam points south.
  Prepare();
  m_view->DrawSectorScan(m_dc.get(), &sonar, kE, kN, 90);
  EXPECT_TRUE(Changed(400, 650));
  // Beams with no bins, or with values the tables cannot hold, draw nothing.
  sonar.m_BinCounts.fill(0);
  EXPECT_EQ(beams(), 0);
  sonar.m_BinCounts.fill(60000);
  EXPECT_EQ(beams(), 0);
  const uint8_t bins[2] = {1, 2};
  EXPECT_FALSE(sonar.SetBins(6400, bins, 2));
  EXPECT_FALSE(sonar.SetBins(-4, bins, 2));
  EXPECT_FALSE(sonar.SetBins(0, bins, CSeaNet::kMaxBins + 1));
  sonar.m_BinCounts.fill(10);
  sonar.m_LeftLimit = 6400;
  sonar.m_RightLimit = 65535;
  sonar.m_StepSize = 1;
  EXPECT_EQ(beams(), 0) << "head positions beyond the table";
  sonar.m_StepSize = 0;
  sonar.m_LeftLimit = 0;
  EXPECT_EQ(beams(), 0);
}

TEST_F(VesselLayersTest, TrafficLightRings) {
  // At 1:2500 (1.28 px a metre) sample east of the centre at 25, 75, 125
  // and 175 m, away from the polygons' seams at north.
  const COLORREF bg = kBackground;
  const struct {
    bool filled;
    double r1, r2;
    COLORREF at[4];
  } cases[] = {
      {true, 50, 100, {65280, 65535, 255, bg}},
      {true, 100, 50, {65280, 65280, bg, bg}},
      {true, 100, 100, {65280, 65280, bg, bg}},
      {true, 0, 100, {bg, bg, bg, bg}},
      {false, 50, 100, {bg, bg, bg, bg}},
  };
  for (const auto& c : cases) {
    Prepare(8);
    CTrafficLight light;
    light.m_Easting = kE;
    light.m_Northing = kN;
    light.m_InnerRadius = c.r1;
    light.m_OuterRadius = c.r2;
    light.m_Filled = c.filled;
    m_view->DrawTrafficLight(m_dc.get(), &light);
    const int metres[4] = {25, 75, 125, 175};
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(At(400 + static_cast<int>(metres[k] * 1.28), 400), c.at[k])
          << c.filled << " " << c.r1 << "/" << c.r2 << " at " << metres[k] << " m";
    if (!c.filled) {
      // Outlines only: a green circle of 50 m and a red one of 100 m, 2 px wide.
      EXPECT_TRUE(Near(464, 400, 65280, 1));
      EXPECT_TRUE(Near(528, 400, 255, 1));
      EXPECT_TRUE(Near(400, 272, 255, 1));
    }
  }
  CTrafficLight hidden;
  hidden.m_Shown = false;
  Prepare(8);
  m_view->DrawTrafficLight(m_dc.get(), &hidden);
  EXPECT_EQ(ChangedAll(), 0);
}

TEST_F(VesselLayersTest, BearingLines) {
  auto line = [](double e1, double n1, double e2, double n2) {
    tagBearingLine l;
    l.startEasting = e1;
    l.startNorthing = n1;
    l.endEasting = e2;
    l.endNorthing = n2;
    l.bearing = std::atan2(e2 - e1, n2 - n1);
    if (l.bearing < 0) l.bearing += 2 * M_PI;
    l.name = "EBL";
    l.forwardText = "000.0";
    l.reverseText = "180.0";
    l.colour = 0x00FF00;
    return l;
  };
  // From a point to itself: only its symbol.
  CEBL single;
  single.m_Lines.Add(line(kE, kN, kE, kN));
  single.m_Lines[0].displayText = true;
  m_view->DrawEBL(m_dc.get(), &single);
  const Box symbol = ChangedBox();
  ASSERT_FALSE(symbol.Empty());
  EXPECT_LE(std::abs((symbol.left + symbol.right) / 2 - 400), 1) << "the symbol about the point, no text";
  EXPECT_LE(std::abs((symbol.top + symbol.bottom) / 2 - 400), 1);
  EXPECT_LE(symbol.Width(), 20);

  // Between two points at bearing 0 with text: arrow heads at both ends
  // (24 px, pointing out) and the text box at the middle.
  Prepare();
  CEBL between;
  between.m_Mode = 2;
  between.m_Lines.Add(line(kE, kN - 50, kE, kN + 50));
  between.m_Lines[0].displayText = true;
  m_view->DrawEBL(m_dc.get(), &between);
  // The far end at (400, 240), its head's base 24 px back and 16 px wide.
  EXPECT_TRUE(Near(405, 262, 0x00FF00, 0)) << "the far end's head";
  EXPECT_TRUE(Near(395, 262, 0x00FF00, 0));
  EXPECT_TRUE(Near(405, 538, 0x00FF00, 0)) << "the near end's head, pointing down";
  EXPECT_FALSE(Near(405, 582, 0x00FF00, 0)) << "no head beyond the near tip";
  EXPECT_GT(ChangedIn(420, 380, 470, 420), 20) << "the text box beside the middle";
  EXPECT_EQ(ChangedIn(420, 300, 470, 340), 0);

  // From a point, with and without its arrow: marked at the far end only.
  for (bool arrow : {true, false}) {
    Prepare();
    CEBL from;
    from.m_Mode = 1;
    from.m_Lines.Add(line(kE, kN, kE + 50, kN));
    from.m_Lines[0].arrow = arrow;
    m_view->DrawEBL(m_dc.get(), &from);
    EXPECT_EQ(Near(538, 405, 0x00FF00, 0) && Near(538, 395, 0x00FF00, 0), arrow) << arrow;
    EXPECT_FALSE(Near(410, 406, 0x00FF00, 0)) << "nothing at the start";
    EXPECT_GT(ChangedIn(550, 390, 570, 411), 0) << arrow;
  }
}

TEST_F(VesselLayersTest, SheetForTheEye) {
  // The vessel's layers in a paint of the view: a vessel with offsets, a
  // crane, clump weights and bearing lines, its trail and log, tugs,
  // tracking points, a laser, transponders, the sonar and the traffic light.
  CVessel vessel;
  vessel.m_Easting = kE;
  vessel.m_Northing = kN;
  vessel.m_Heading = 30.0;
  vessel.m_Trail.m_Enable = 1;
  for (int i = 1; i < 12; ++i) vessel.m_Trail.m_Points.Add({kE - i * 8.0, kN - i * 12.0});
  COffset antenna = MakeOffset(kE + 5, kN + 8, 1, 1, 0x00FFFF);
  antenna.m_Name = "GPS";
  vessel.GetOffsets(OFFSET_ANTENNA)->Add(antenna);
  COffset crane = MakeOffset(kE - 6, kN + 4, 1, 1, 0xFF80FF);
  crane.m_Name = "Crane";
  crane.m_Values[2] = 25;
  vessel.GetOffsets(OFFSET_CRANE)->Add(crane);
  COffset sonar = MakeOffset(kE, kN + 10, 0, 0);
  vessel.GetOffsets(OFFSET_SONAR)->Add(sonar);
  COffset weight = MakeOffset(kE + 8, kN - 8, 1, 1, 0x8080FF);
  weight.m_Name = "CW1";
  vessel.GetOffsets(OFFSET_CLUMP_WEIGHT)->Add(weight);
  tagClumpWeight record;
  record.easting = kE + 40;
  record.northing = kN - 30;
  record.valid = 1;
  vessel.m_ClumpWeights.Add(record);
  tagBearingLine ebl;
  ebl.startEasting = kE;
  ebl.startNorthing = kN;
  ebl.endEasting = kE + 60;
  ebl.endNorthing = kN + 60;
  ebl.bearing = M_PI / 4;
  ebl.name = "Buoy";
  ebl.forwardText = "045.0";
  ebl.displayText = true;
  ebl.arrow = true;
  ebl.colour = 0xFFFF00;
  vessel.m_EBL.m_Lines.Add(ebl);

  const fs::path folder = MakeDir("sheet");
  std::string text;
  for (int i = 0; i < 8; ++i) text += LogLine(100 + i, kE - 90 + i * 12, kN + 80, 90);
  Platform::Fs::AtomicWrite(folder / "Vessel.LOG", text);
  CVesselLog log;
  log.m_Folder = folder.string() + "/";
  log.m_Name = "Vessel";
  log.m_Enabled = 1;
  log.m_LabelFixes = 1;

  CTugs tugs;
  for (int i = 0; i < 2; ++i) {
    CTug tug;
    tug.m_Use = 1;
    tug.m_Name = i ? "Tug 2" : "Tug 1";
    tug.m_X = kE - 80 + i * 160;
    tug.m_Y = kN + 40;
    tug.m_Heading = i ? -1 : 60;
    tug.m_Colour = 0x00C0FF;
    tug.m_Trail.m_Enable = 1;
    tug.m_Trail.m_Colour = 0xFF8000;
    for (int k = 1; k < 6; ++k) tug.m_Trail.m_Points.Add({tug.m_X - k * 5.0, tug.m_Y - k * 5.0});
    tugs.Add(tug);
  }
  std::vector<TrackingPointDef> points(1);
  points[0].easting = kE + 100;
  points[0].northing = kN + 100;
  points[0].symbolNumber = 5;
  points[0].colour = 0x0000FF;
  CLaser laser;
  tagLaserStation station;
  station.use = 1;
  station.status = 9;
  station.name = "ST1";
  station.measuredEasting = kE - 110;
  station.measuredNorthing = kN - 60;
  laser.m_Stations.Add(station);
  CUsbl usbl;
  CTransponder transponder;
  transponder.m_Number = 3;
  transponder.m_Easting = kE + 90;
  transponder.m_Northing = kN - 80;
  transponder.Updated();
  usbl.m_Transponders.Add(transponder);
  CSeaNet seanet;
  seanet.m_Range = 300;
  seanet.m_LeftLimit = 5800;
  seanet.m_RightLimit = 6400;
  uint8_t bins[40];
  for (int p = 0; p < 6400; p += 4) {
    for (int i = 0; i < 40; ++i) bins[i] = static_cast<uint8_t>((i * 6 + p / 8) % 256);
    seanet.SetBins(p, bins, 40);
  }
  CTrafficLight light;
  light.m_Easting = kE - 40;
  light.m_Northing = kN - 110;
  light.m_InnerRadius = 10;
  light.m_OuterRadius = 20;
  light.m_Brush = 4;

  m_view->SetVessel(&vessel, &log);
  m_view->SetTugs(&tugs);
  m_view->SetTrackingPoints(&points);
  m_view->SetLaser(true, &laser, nullptr);
  m_view->SetUsbl(&usbl);
  m_view->SetSeaNet(&seanet);
  m_view->SetTrafficLight(&light);
  m_view->SetBackgroundColour(0x402000);
  m_image.fill(Qt::black);
  m_view->Draw(m_dc.get(), {0, 0, kSize, kSize});
  EXPECT_GT(ChangedAll(), 1000);
  const fs::path pictures = fs::path(TEST_BINARY_DIR) / "pictures";
  fs::create_directories(pictures);
  EXPECT_TRUE(m_image.save(QString::fromStdString((pictures / "plenara_vessel_layers.png").string())));
}

}  // namespace
