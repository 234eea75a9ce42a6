// AIS targets over the demo chart: the drawing rules against the engine's
// own symbols on the picture, the labels, the indices asked of the decoder,
// the console, the centring list, the hit test, and a table changing while
// window events run between targets.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

#include "ais_env.h"
#include "oravel/draw_target.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/frm_list.h"
#include "list_choice.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/targets/arpa_targets.h"
#include "velkar/targets/targets.h"

namespace {

using Targets::AisTargetRecord;

// The tests compare pictures: one copy of the plain chart is drawn on by the Targets module,
// another directly by the engine with the symbol the rules call for, and the two must match around
// the target.
class AisTargetsTest : public AisEnv {
 protected:
  // The demo chart comes second because it needs the view that AisEnv prepares. It also fills
  // `plain`, from which the comparisons start.
  void SetUp() override {
    AisEnv::SetUp();
    OpenDemo();
  }
  // The target on the plain picture, as the engine draws the expected symbol.
  enum class Expect { Hull, Circle, Square };
  // Draws the expected symbol without going through Targets; only the position comes from its
  // placing. The colour is in the engine's order, blue in the high byte and red in the low one, so
  // 0x00FFFF is yellow. Direction and dimensions count for the hull alone.
  QImage EngineDrawn(const AisTargetRecord& r, Expect shape, uint32_t colour, float direction) {
    QImage expected = plain.copy();
    OravelDc dc{&expected, nullptr};
    const ChartPixelPoint p = ScreenOf(r, 0);
    const Oravel::DisplayPoint at{p.x, p.y};
    const auto c = static_cast<int32_t>(colour);
    if (shape == Expect::Square) Oravel::DrawSquare(&dc, at, c);
    if (shape == Expect::Circle) Oravel::DrawCircle(&dc, at, c);
    if (shape == Expect::Hull)
      Oravel::DrawAisTarget(&dc, at, direction, r.DimBow, r.DimStern, r.DimPort, r.DimStarboard, c,
                            0, Chart::GetChartPixelScale());
    return expected;
  }
  // Draws one target on a fresh copy of the plain chart. This replaces the decoder table, its
  // count (index + 1) and m_image, so a test that needs its own table must call Hold again
  // afterwards. The active target stays as it was.
  QImage DrawnAlone(const AisTargetRecord& r, int16_t index = 0) {
    m_image = plain.copy();
    Hold({{index, r}});
    Targets::DrawAllAisTargets(&m_dc);
    return m_image.copy();
  }
  // Counts exact matches in a square of 81 by 81 pixels at the default radius, leaving out what
  // lies off the picture.
  static int CountColour(const QImage& image, const ChartPixelPoint& p, QRgb colour, int radius = 40) {
    int n = 0;
    for (int y = p.y - radius; y <= p.y + radius; ++y)
      for (int x = p.x - radius; x <= p.x + radius; ++x)
        if (image.rect().contains(x, y) && image.pixel(x, y) == colour) ++n;
    return n;
  }
  // The changed pixels in the band where a label goes, below the point, and
  // those of them close to a colour (the text is smoothed at its edges).
  struct Band {
    // The limits start crossed, so the first changed pixel sets both, and a band without changes
    // keeps minX above maxX.
    int changed = 0, minX = 1 << 20, maxX = -1;
    int near = 0;
  };
  // The three channel differences together must stay below 90. Black and pure blue are 255 apart,
  // so no pixel can count as near to both, and the tests can tell a black label from a blue one.
  static bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 90;
  }
  // Looks at the rows from 16 to 33 below the point and 80 columns to either side. Only pixels
  // that differ from `before` count, so chart detail and the symbol itself do not disturb the
  // measure.
  Band LabelBand(const QImage& image, const QImage& before, const ChartPixelPoint& p, QRgb colour) const {
    Band b;
    for (int y = p.y + 16; y < p.y + 34; ++y)
      for (int x = p.x - 80; x <= p.x + 80; ++x) {
        if (!image.rect().contains(x, y) || image.pixel(x, y) == before.pixel(x, y)) continue;
        ++b.changed;
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        if (Near(image.pixel(x, y), colour)) ++b.near;
      }
    return b;
  }
  // A named target with real dimensions but, from AtPixel, heading and COG of -1. Until a test
  // sets a direction it is drawn as a circle, not as a hull.
  AisTargetRecord Ship() const {
    AisTargetRecord r = AtPixel(0, 1150, 1000);
    r.Mmsi = "244123456";
    r.Name = "NORDIC STAR";
    r.DimBow = 150;
    r.DimStern = 40;
    r.DimPort = 12;
    r.DimStarboard = 14;
    return r;
  }
};

// Checks shape, colour and direction for each combination of heading, COG, SOG, highlight and
// class.
TEST_F(AisTargetsTest, SymbolRulesDrawTheEnginesSymbols) {
  const ChartPixelPoint p = ScreenOf(Ship(), 0);
  // Near the picture's edge the symbol would be clipped and the comparison would cover less, so
  // the target must lie well inside.
  ASSERT_TRUE(m_image.rect().adjusted(40, 40, -40, -60).contains(p.x, p.y));
  struct Case {
    const char* what;
    double heading, cog, sog;
    int16_t highlight, classCode;
    Expect shape;
    uint32_t colour;
    float direction;
    QRgb rgb;
  };
  // The rows give the order of the rules. Class 88 is a blue square whatever else is set.
  // Otherwise a heading gives a yellow hull, even with another COG; without one, a COG with some
  // speed gives a cyan hull, and the rest are magenta circles. Highlight turns hull and circle red
  // but keeps their shape. Each colour stands twice, as the engine takes it and as the picture
  // holds it: 0xFFFF00 is qRgb(0, 255, 255).
  const Case cases[] = {
      {"heading 45", 45, 200, 5, 0, 'A', Expect::Hull, 0x00FFFF, 45, qRgb(255, 255, 0)},
      {"no heading, COG 120, SOG 3.5", -1, 120, 3.5, 0, 'A', Expect::Hull, 0xFFFF00, 120, qRgb(0, 255, 255)},
      {"no heading, SOG 0", -1, 120, 0, 0, 'B', Expect::Circle, 0xFF00FF, 0, qRgb(255, 0, 255)},
      {"no heading, no COG", -1, -1, 7, 0, 'A', Expect::Circle, 0xFF00FF, 0, qRgb(255, 0, 255)},
      {"highlighted with heading", 45, -1, 0, 1, 'A', Expect::Hull, 0x0000FF, 45, qRgb(255, 0, 0)},
      {"highlighted circle", -1, -1, 0, 1, 'A', Expect::Circle, 0x0000FF, 0, qRgb(255, 0, 0)},
      {"class X", 45, 120, 3.5, 1, 88, Expect::Square, 0xFF0000, 0, qRgb(0, 0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AisTargetRecord r = Ship();
    r.Heading = c.heading;
    r.Cog = c.cog;
    r.Sog = c.sog;
    r.Highlight = c.highlight;
    r.ClassCode = c.classCode;
    const QImage drawn = DrawnAlone(r);
    EXPECT_TRUE(SameAround(drawn, EngineDrawn(r, c.shape, c.colour, c.direction), p));
    // Two pictures without any symbol would also be equal, so the colour must really be there.
    EXPECT_GT(CountColour(drawn, p, c.rgb), 30);
    if (c.shape == Expect::Hull) {  // the hull turns with the direction
      EXPECT_FALSE(SameAround(drawn, EngineDrawn(r, c.shape, c.colour, c.direction + 90), p));
    }
  }
}

// Measures the label as the difference between the drawn target and its symbol alone, first for
// the setting, then for colour and place, and last for the choice of text.
TEST_F(AisTargetsTest, LabelsNameOrMmsiBelowThePointActiveInBlue) {
  AisTargetRecord r = Ship();
  r.Heading = 90;
  const ChartPixelPoint p = ScreenOf(r, 0);
  const QImage symbolOnly = EngineDrawn(r, Expect::Hull, 0x00FFFF, 90);

  Comm::S().settings.AISLabels = 0;
  EXPECT_EQ(DrawnAlone(r), symbolOnly);
  Comm::S().settings.AISLabels = -1;  // only exactly 1 shows them
  EXPECT_EQ(DrawnAlone(r), symbolOnly);

  Comm::S().settings.AISLabels = 1;
  const QImage named = DrawnAlone(r);
  const Band band = LabelBand(named, symbolOnly, p, qRgb(0, 0, 0));
  EXPECT_GT(band.near, 40) << "black by day";
  // The same changed pixels measured against blue: none may be near it, so the label is wholly
  // black.
  EXPECT_EQ(LabelBand(named, symbolOnly, p, qRgb(0, 0, 255)).near, 0);
  EXPECT_LE(std::abs((band.minX + band.maxX) / 2 - p.x), 2) << "centred on the point";
  // Nothing of it above y + 16.
  for (int x = p.x - 80; x <= p.x + 80; ++x)
    for (int y = p.y + 10; y < p.y + 16; ++y)
      if (std::abs(x - p.x) > 20) {
        EXPECT_EQ(named.pixel(x, y), symbolOnly.pixel(x, y));
      }

  // The active target's label is blue.
  Targets::SetActiveAisTarget(3);
  const QImage active = DrawnAlone(r, 3);
  const Band blue = LabelBand(active, symbolOnly, p, qRgb(0, 0, 255));
  EXPECT_GT(blue.near, 40);
  EXPECT_EQ(LabelBand(active, symbolOnly, p, qRgb(0, 0, 0)).near, 0);
  // The same left and right ends as the black label: being active changes the colour, not the text
  // or its place.
  EXPECT_EQ(blue.minX, band.minX);
  EXPECT_EQ(blue.maxX, band.maxX);
  // ... and only that one: the same target at another index is black.
  EXPECT_EQ(DrawnAlone(r, 2), named);

  // A blank name shows the MMSI, trimmed.
  AisTargetRecord byNumber = r, asName = r;
  // The label's text cannot be read from the picture, so it is compared with that of a target
  // whose name is the very number expected.
  byNumber.Name = "";
  byNumber.Mmsi = "244123456";
  asName.Name = "244123456";
  asName.Mmsi = "1";
  EXPECT_EQ(DrawnAlone(byNumber), DrawnAlone(asName));
  EXPECT_NE(DrawnAlone(byNumber), symbolOnly);
  byNumber.Mmsi = "";
  EXPECT_EQ(DrawnAlone(byNumber), symbolOnly) << "nothing when both are blank";
}

// The count is the highest index + 1, yet the callers go on to the count itself, so 3 gives four
// questions. Index 1 answers nothing and must not end the loop.
TEST_F(AisTargetsTest, EveryCallerAsksIndicesZeroToTheCount) {
  AisTargetRecord a = Ship(), b = Ship();
  b.Name = "SECOND";
  Hold({{0, a}, {2, b}});
  ASSERT_EQ(count, 3);
  Targets::DrawAllAisTargets(&m_dc);
  EXPECT_EQ(asked, (std::vector<int16_t>{0, 1, 2, 3}));
  // Only the two targets that answered run events, not the empty indices 1 and 3. With no active
  // target the console adds just its opening run.
  EXPECT_EQ(events, 2 + 1) << "after each target and at the console's start";

  asked.clear();
  Selection::PickRecord pick;
  pick.Cursor.plan = 0;
  // Both targets lie at the same point, so aiming at the second finds the first, at index 0.
  pick.Cursor.pixel = Targets::PlaceAisTarget(b).pixels[0];
  Targets::HitTestAisTargets(pick);
  EXPECT_EQ(asked, (std::vector<int16_t>{0})) << "stops at the first hit";

  asked.clear();
  pick = Selection::PickRecord{};
  pick.Cursor.plan = 0;
  pick.Cursor.pixel = ChartPixelPoint{10, 10};
  Targets::HitTestAisTargets(pick);
  EXPECT_EQ(asked, (std::vector<int16_t>{0, 1, 2, 3}));
  EXPECT_TRUE(pick.AisHits.empty());
  EXPECT_EQ(pick.Kinds, 0);
}

// Targets 1 and 2 share one position, so the lower index must win, while target 0 is too far off
// to be hit.
TEST_F(AisTargetsTest, HitTestTakesTheFirstTargetWithinEightViewPixels) {
  const AisTargetRecord far = AtPixel(0, 300, 1200);
  AisTargetRecord near1 = Ship(), near2 = Ship();
  Hold({{0, far}, {1, near1}, {2, near2}});
  const ChartPixelPoint at = Targets::PlaceAisTarget(near1).pixels[0];
  // Eight pixels of the view, turned into chart pixels. The scale must be above 1, or a reach
  // measured wrongly in chart pixels would pass unnoticed.
  const int32_t reach = Vb::CLng(8 * Chart::GetChartPixelScale());
  ASSERT_GT(reach, 8);
  // Tries a pick at an offset from the target. The vessel bit is set beforehand to show that a hit
  // adds its own bit and keeps those already there.
  auto hit = [&](int dx, int dy, int16_t plan = 0) {
    Selection::PickRecord pick;
    pick.Kinds = Selection::kPickVessel;
    pick.Cursor.plan = plan;
    pick.Cursor.pixel = ChartPixelPoint{at.x + dx, at.y + dy};
    Targets::HitTestAisTargets(pick);
    if (!pick.AisHits.empty()) {
      EXPECT_EQ(pick.Kinds, Selection::kPickVessel | Selection::kPickAis);
    }
    return pick.AisHits;
  };
  EXPECT_EQ(hit(0, 0), (std::vector<int16_t>{1}));
  // Both offsets at their limit still hit, so the reach is a square around the target and not a
  // circle.
  EXPECT_EQ(hit(reach, -reach), (std::vector<int16_t>{1}));
  EXPECT_TRUE(hit(reach + 1, 0).empty());
  EXPECT_TRUE(hit(0, -reach - 1).empty());
  EXPECT_TRUE(hit(0, 0, 1).empty()) << "another plan";
  mouseMode = 1;
  EXPECT_TRUE(hit(0, 0).empty()) << "only in mouse mode 0";
  mouseMode = 0;
  vesselActive = false;
  EXPECT_TRUE(hit(0, 0).empty()) << "only with an active own vessel";
  // With the own vessel inactive the decoder is not even asked.
  asked.clear();
  hit(0, 0);
  EXPECT_TRUE(asked.empty());
}

TEST_F(AisTargetsTest, CentringListsTargetsByIndexAndCentresOnTheChosenOne) {
  AisTargetRecord first = AtPixel(0, 300, 1200), star = Ship();
  // A name of blanks counts as none, so the list shows the MMSI, stripped of its own blanks.
  first.Name = "  ";
  first.Mmsi = " 211000001 ";
  Hold({{0, first}, {2, star}});
  ListSeen seen;
  auto choose = [&](int row) {
    Prompter().QueueForm([&seen, row](QDialog* d) { return AnswerList(d, row, seen); });
  };
  // The answer is queued first because the form opens inside the call. Row 1 is the target at
  // index 2, since index 1 is empty and gets no row: the row must be turned back into the
  // decoder's index.
  choose(1);
  Targets::CentreOnAisTarget();
  EXPECT_EQ(seen.caption, "Select AIS Target To Centre On");
  EXPECT_EQ(seen.entries, (std::vector<std::string>{"0000 - 211000001", "0002 - NORDIC STAR"}));
  ASSERT_EQ(centred.size(), 1u);
  const ChartPixelPoint pixel = Targets::PlaceAisTarget(star).pixels[0];
  EXPECT_EQ(centred[0].x, pixel.x);
  EXPECT_EQ(centred[0].y, pixel.y);
  EXPECT_EQ(Targets::GetActiveAisTarget(), 2);
  // Mouse mode 1 is set for the choice and 0 afterwards, and the same pair must appear when the
  // list is cancelled.
  EXPECT_EQ(mouseModes, (std::vector<int16_t>{1, 0}));
  EXPECT_EQ(refreshes, 1);

  // Cancelled: nothing centred, the active target kept, the mode back to 0.
  mouseModes.clear();
  choose(-1);
  Targets::CentreOnAisTarget();
  EXPECT_EQ(centred.size(), 1u);
  EXPECT_EQ(Targets::GetActiveAisTarget(), 2);
  EXPECT_EQ(mouseModes, (std::vector<int16_t>{1, 0}));
  EXPECT_EQ(refreshes, 2);

  // A target in no plan of the open chart: the charts at its position are offered.
  AisTargetRecord away = Ship();
  away.Latitude = -40;
  away.Longitude = 170;
  Hold({{0, first}, {5, away}});
  choose(1);
  // Two forms open in turn, so their answers are queued in that order: first the list, then the
  // chart selection, which is left without a choice.
  Prompter().QueueForm([](QDialog*) { return 0; });
  Targets::CentreOnAisTarget();
  EXPECT_EQ(Prompter().Last().text, "FrmZoomToChart");
  EXPECT_EQ(centred.size(), 1u);
  // The target becomes active although nothing could be centred.
  EXPECT_EQ(Targets::GetActiveAisTarget(), 5);
}

TEST_F(AisTargetsTest, CentringDoesNothingWithoutTargetsOrChart) {
  // A count of 0 ends the call before any index is asked; otherwise the list checked below would
  // begin with one more 0.
  Targets::CentreOnAisTarget();  // count 0
  table[0] = Ship();
  count = 3;
  table.clear();  // a count, but no index answers
  Targets::CentreOnAisTarget();
  EXPECT_EQ(asked, (std::vector<int16_t>{0, 1, 2, 3}));
  EXPECT_TRUE(Prompter().Records().empty());
  EXPECT_TRUE(mouseModes.empty());
  asked.clear();
  Hold({{0, Ship()}});
  // Without an open chart the call ends before the decoder is asked, even though a target is held.
  Chart::Reset();
  Targets::CentreOnAisTarget();
  EXPECT_TRUE(Prompter().Records().empty());
  EXPECT_TRUE(asked.empty());
}

// Goes through the console with no active target, with one, with one that has vanished and with
// another in its place.
TEST_F(AisTargetsTest, ConsoleShowsTheActiveTargetCutToItsLabels) {
  AisTargetRecord r = Ship();
  r.Latitude = 50.5;
  r.Longitude = -1.25;
  // The blanks go before the text is cut, so all eleven places of the label hold digits:
  // "24412345678".
  r.Mmsi = "  2441234567890 ";
  r.Imo = "IMO 9876543210";
  r.CallSign = "PDAB";
  r.Name = "A NAME LONGER THAN SIXTEEN";
  r.ShipType = std::string(45, 'T');
  r.NavStatus = "Under way using engine";
  r.UpdateText = "12:34:56";
  r.Accuracy = "High";
  r.FixDevice = "GPS";
  r.SogText = "12.3";
  r.CogText = "225.5";
  r.RotText = ">5/30s R";
  r.HeadingText = "224";
  r.LengthText = "190";
  r.WidthText = "26";
  r.DraftText = "7.5";
  r.Destination = "ROTTERDAM EUROPOORT XX";
  r.Eta = "06-15 14:30";
  r.ClassCode = 'A';
  Hold({{1, r}});

  Targets::ShowAISConsole();
  EXPECT_EQ(labels[0], "N\\A") << "no active target: nothing changes";
  EXPECT_TRUE(asked.empty());

  // Shows the position in WGS84, so the expected texts follow directly from the degrees: 50.5 is
  // 50 degrees 30 minutes north, -1.25 is 1 degree 15 minutes west.
  Registry::WriteSetting(Registry::Setting::ForceWGS84Datum, "True");
  Targets::SetActiveAisTarget(1);
  // The call without an active target has already run events, so the count starts anew.
  events = 0;
  Targets::ShowAISConsole();
  EXPECT_EQ(events, 2);
  // The texts in label order, each cut to its own width: 11 characters for the MMSI, 16 for name
  // and destination, 40 for the ship type. The degree sign stands in a literal of its own because
  // its hex escape would otherwise take in the digits that follow.
  const std::array<std::string, 21> want = {
      "24412345678", "A", "IMO 9876543", "PDAB", "A NAME LONGER TH", std::string(40, 'T'),
      "Under way u", "12:34:56", "50\xB0" "30.000\xB4N", "1\xB0" "15.000\xB4W", "High", "GPS",
      "12.3", "225.5", ">5/30s R", "224", "190", "26", "7.5", "ROTTERDAM EUROPO", "06-15 14:30"};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(labels[i], want[i]) << i;

  // Chart datum: the position texts of the chart-datum display.
  Registry::WriteSetting(Registry::Setting::ForceWGS84Datum, "False");
  Targets::ShowAISConsole();
  std::string lat, lon;
  GenFuncs::FormatLatLong(lat, lon, Targets::PlaceAisTarget(r), 0, -1);
  EXPECT_EQ(labels[8], lat);
  EXPECT_EQ(labels[9], lon);

  // The target gone: the panel keeps its texts.
  table.clear();
  // The active index is still 1 but nothing answers there any more.
  Targets::ShowAISConsole();
  EXPECT_EQ(labels[4], "A NAME LONGER TH");
  // Another target: every label follows it, blank texts included.
  AisTargetRecord other = AtPixel(0, 300, 1200);
  other.Mmsi = "211000001";
  other.ClassCode = 'B';
  table[1] = other;
  Targets::ShowAISConsole();
  EXPECT_EQ(labels[0], "211000001");
  EXPECT_EQ(labels[1], "B");
  EXPECT_EQ(labels[4], "");
  EXPECT_EQ(labels[19], "");
}

// Runs the console against the real label widgets instead of the recorded texts.
TEST_F(AisTargetsTest, ConsoleWritesTheMainWindowsAisLabels) {
  QWidget client;
  Common::PictureBox picture(&client);
  QScrollBar scroll(&client);
  QWidget infoLine(&client);
  Console::CreateControls(&client, &picture, &scroll, &infoLine);
  // Without this hook the texts go to the labels of the main window's console, where the AIS
  // values stand in frame 8.
  Targets::AisH().SetAisLabel = nullptr;
  AisTargetRecord r = Ship();
  // The record holds the letter as one cp1252 byte; the label must show it as the proper Unicode
  // character.
  r.Destination = "\xC5LESUND";
  Hold({{0, r}});
  Targets::SetActiveAisTarget(0);
  Targets::ShowAISConsole();
  EXPECT_EQ(Console::FrameConsole(8)->title().toStdString(), "AIS - Active Target");
  EXPECT_EQ(Console::ValueLabel(8, 0)->text().toStdString(), "244123456");
  EXPECT_EQ(Console::ValueLabel(8, 4)->text().toStdString(), "NORDIC STAR");
  EXPECT_EQ(Console::ValueLabel(8, 19)->text(), QString::fromUtf8("\u00c5LESUND"));
  EXPECT_EQ(Console::ValueLabel(8, 2)->text().toStdString(), "");
  Console::DestroyControls();
}

// Events run between targets, and the decoder may change its table in them. These three cases fix
// what is read once and what is read afresh.
TEST_F(AisTargetsTest, EventsBetweenTargetsMayChangeTheTable) {
  AisTargetRecord a = Ship(), b = AtPixel(0, 300, 1200), c = AtPixel(0, 800, 350);
  b.Name = "B";
  c.Name = "C";
  Hold({{0, a}, {1, b}, {2, c}});
  // The decoder drops every target while the first one's events run.
  onEvents = [this] {
    table.clear();
    count = 0;
    // Makes the change happen once. It stands last because the assignment destroys the very lambda
    // that is running, and with it what it has captured.
    onEvents = nullptr;
  };
  Targets::DrawAllAisTargets(&m_dc);
  // The upper end was taken before the loop, so indices up to 3 are still asked though the count
  // is now 0. They answer nothing, and b and c stay undrawn, while a was drawn before its events
  // ran.
  EXPECT_EQ(asked, (std::vector<int16_t>{0, 1, 2, 3})) << "each index checked afresh";
  EXPECT_TRUE(SameAround(m_image, plain, ScreenOf(b, 0)));
  EXPECT_TRUE(SameAround(m_image, plain, ScreenOf(c, 0)));
  EXPECT_FALSE(SameAround(m_image, plain, ScreenOf(a, 0)));

  // The target at index 1 changes while the first one's events run: the new one is drawn.
  m_image = plain.copy();
  asked.clear();
  Hold({{0, a}, {1, b}});
  // The replacement lies where c was, so the old and the new place of index 1 can be checked
  // apart.
  AisTargetRecord moved = c;
  moved.Name = "MOVED";
  onEvents = [&] {
    table[1] = moved;
    onEvents = nullptr;
  };
  Targets::DrawAllAisTargets(&m_dc);
  EXPECT_TRUE(SameAround(m_image, plain, ScreenOf(b, 0)));
  EXPECT_FALSE(SameAround(m_image, plain, ScreenOf(moved, 0)));

  // The console's opening events make another target active: that one is shown.
  Hold({{0, a}, {1, b}});
  Targets::SetActiveAisTarget(0);
  onEvents = [&] {
    Targets::SetActiveAisTarget(1);
    onEvents = nullptr;
  };
  b.Mmsi = "211000001";
  // Hold copied b before its MMSI was set, so the table needs the changed record.
  table[1] = b;
  Targets::ShowAISConsole();
  // The active index is read after the opening events, so the console shows target 1 and not
  // target 0, which was active when the call began.
  EXPECT_EQ(labels[0], "211000001");
}

// An exception from the decoder costs only the target being fetched; the drawing goes on and no
// message box appears.
TEST_F(AisTargetsTest, LibraryFailuresSkipTheTargetOnly) {
  AisTargetRecord a = Ship(), b = AtPixel(0, 300, 1200);
  Hold({{0, a}, {1, b}});
  Targets::AisH().GetAisTarget = [this](int16_t index, Communications::AisRecordBlock& block) -> int16_t {
    asked.push_back(index);
    if (index == 0) throw Platform::VbError(453, "entry point not found");
    // Index 2 is asked too, being the count, and has no entry, so at() throws std::out_of_range
    // there. That exception must be passed over like the VbError.
    Targets::EncodeAisRecord(table.at(index), block);
    return 1;
  };
  Targets::DrawAllAisTargets(&m_dc);
  EXPECT_EQ(asked, (std::vector<int16_t>{0, 1, 2}));
  EXPECT_TRUE(SameAround(m_image, plain, ScreenOf(a, 0)));
  EXPECT_FALSE(SameAround(m_image, plain, ScreenOf(b, 0)));
  Targets::AisH().GetNoAisTargets = []() -> int16_t { throw Platform::VbError(48, "no library"); };
  asked.clear();
  Targets::DrawAllAisTargets(&m_dc);
  // Drawing still asks index 0 when the count is 0, unlike the centring list, which asks nothing.
  EXPECT_EQ(asked, (std::vector<int16_t>{0})) << "the count failing reads as 0";
  EXPECT_TRUE(Prompter().Records().empty()) << "no message";
}

// Calls the functions that Install puts into the other modules' hooks and checks that each reaches
// the target code.
TEST_F(AisTargetsTest, InstallFillsTheRedrawPickAndStartUpHooks) {
  Targets::Install();
  AisTargetRecord a = Ship();
  a.Heading = 10;
  Hold({{4, a}});
  // The full redraw draws the targets only with the AIS feature switch on, which AisEnv sets.
  ChartDisplay::RedrawChartView();
  EXPECT_FALSE(SameAround(m_image, plain, ScreenOf(a, 0)));

  std::string name, mmsi;
  ASSERT_TRUE(ChartObjects::H().GetAisTarget(4, name, mmsi));
  EXPECT_EQ(name, "NORDIC STAR");
  EXPECT_EQ(mmsi, "244123456");
  EXPECT_FALSE(ChartObjects::H().GetAisTarget(3, name, mmsi));
  ChartObjects::H().SetActiveAisTarget(4);
  EXPECT_EQ(Targets::GetActiveAisTarget(), 4);
  // An ARPA target is made active as well, to show that the hook clears both kinds.
  Targets::SetActiveARPATarget(1);
  MainModules::H().ClearActiveTargets();
  EXPECT_EQ(Targets::GetActiveAisTarget(), -1);
  EXPECT_EQ(Targets::GetActiveARPATarget(), -1) << "every source's active target";
  Targets::SetActiveAisTarget(4);
  // The ports have a hook of their own for the same clearing, so the AIS target is made active
  // again before it is tried.
  PortsHooks::H().ClearActiveTargets();
  EXPECT_EQ(Targets::GetActiveAisTarget(), -1);

  // The main window's pick reaches the hit test; its list shows the name.
  Selection::Reset();
  CursorRecord cursor;
  cursor.plan = 0;
  cursor.pixel = Targets::PlaceAisTarget(a).pixels[0];
  // The cursor lies exactly on the target. The hit also needs mouse mode 0 and an active own
  // vessel.
  Selection::PickObjects(1, cursor);
  EXPECT_EQ(Selection::Pick().AisHits, (std::vector<int16_t>{4}));
  const auto rows = Selection::SelectionRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Text, "AIS - NORDIC STAR");
  // ResetTargets does not clear the selection, so the test does it before and after its pick.
  Selection::Reset();
}

}  // namespace
