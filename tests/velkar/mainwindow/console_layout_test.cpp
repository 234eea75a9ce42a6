// The console's rows, panel heights, pages and panel tops, worked at 15
// twips to the pixel with a 16-pixel Page button, a 17-pixel horizontal
// scroll bar and a chart picture without border at top 2.
#include <gtest/gtest.h>

#include <set>

#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/console_layout.h"

namespace {

using namespace Console;
namespace S = Registry::Setting;

// Runs all the panels through LayoutPanelRows and turns twips into pixels for AssignPages and
// PlacePanels. Fractions are kept and matter: 852 twips give 56.8 pixels, which is why the second
// panel's top comes out at 77 and not 76 in the 400-pixel test.
std::array<double, kPanelCount> HeightsInPixels(const Choices& choices) {
  std::array<double, kPanelCount> h{};
  for (int p = 0; p < kPanelCount; ++p)
    h[static_cast<std::size_t>(p)] = LayoutPanelRows(p, choices).height / kTwipsPerPixel;
  return h;
}

// A default Choices has every field on, so the panel's own settings are cleared first and the
// wanted ones set afterwards; the other order would wipe them again. Fields of other panels stay
// on.
Choices OnlyOn(int panel, std::initializer_list<int16_t> settings) {
  Choices c;
  for (const FieldGroup& g : FieldGroups()) {
    if (g.panel != panel) continue;
    c.Set(g.setting, false);
    c.Set(g.dateSetting, false);
  }
  for (int16_t s : settings) c.Set(s, true);
  return c;
}

// Labels are searched by their index, not by position in the list. ADD_FAILURE is used because the
// fatal ASSERT macros need a void function; the test is marked failed but carries on with a
// default place.
LabelPlace GenPlace(const PanelRows& rows, int16_t index) {
  for (const auto& [gen, place] : rows.genLabels)
    if (gen == index) return place;
  ADD_FAILURE() << "GenLabel " << index << " not laid out";
  return {};
}

TEST(ConsoleLayout, PanelHeightsWithEveryFieldChosen) {
  const int expected[kPanelCount] = {852, 2460, 1560, 3660, 960, 2760, 1860, 3960, 7660};
  for (int p = 0; p < kPanelCount; ++p)
    EXPECT_EQ(LayoutPanelRows(p, Choices{}).height, expected[p]) << "panel " << p;
}

// Panels fill a page in order until the next would pass 400. The first three take 56.8 + 164 + 104
// = 324.8, and 244 more would make 568.8, so the fourth opens page 1.
TEST(ConsoleLayout, PagesOfA400PixelChart) {
  const auto h = HeightsInPixels(Choices{});
  const Pages pages = AssignPages(h, 400, 0, 0);
  const std::array<int16_t, kPanelCount> expected = {0, 0, 0, 1, 1, 2, 2, 3, 4};
  EXPECT_EQ(pages.framePage, expected);
  EXPECT_EQ(pages.lastPage, 4);
  EXPECT_EQ(pages.currentPage, 0);
  EXPECT_TRUE(pages.pageButtonEnabled);

  // A = 400 - 16 + 17; the frames start 16 below top 2.
  const auto places = PlacePanels(h, pages, 18, 401);
  // Fatal on purpose: the lines below dereference these optionals, which are empty for panels not
  // on the current page.
  ASSERT_TRUE(places[0] && places[1] && places[2]);
  EXPECT_EQ(places[0]->top, 19);
  // One pixel separates neighbours: 19 + 56.8 + 1 = 76.8, rounded to 77.
  EXPECT_EQ(places[1]->top, 77);
  EXPECT_EQ(places[2]->top, 242);
  for (std::size_t i = 3; i < kPanelCount; ++i) EXPECT_FALSE(places[i]) << i;

  // Page 4: the AIS panel (510.7 pixels) is shown, clipped to the chart area.
  Pages last = pages;
  last.currentPage = 4;
  const auto lastPlaces = PlacePanels(h, last, 18, 401);
  ASSERT_TRUE(lastPlaces[8]);
  EXPECT_EQ(lastPlaces[8]->top, 19);
  EXPECT_TRUE(lastPlaces[8]->clipped);
  EXPECT_EQ(lastPlaces[8]->height, 400);
}

// The first seven panels add up to 940.8 pixels; the eighth, at 264, would bring 1204.8, so it
// moves to page 1 with the ninth.
TEST(ConsoleLayout, PagesOfA1200PixelChartAndFewerPagesShowTheNewLast) {
  const auto h = HeightsInPixels(Choices{});
  const Pages pages = AssignPages(h, 1200, 4, 4);
  const std::array<int16_t, kPanelCount> expected = {0, 0, 0, 0, 0, 0, 0, 1, 1};
  EXPECT_EQ(pages.framePage, expected);
  EXPECT_EQ(pages.lastPage, 1);
  EXPECT_EQ(pages.currentPage, 1);  // was 4: the new last page
  const auto places = PlacePanels(h, pages, 18, 1201);
  ASSERT_TRUE(places[7] && places[8]);
  EXPECT_FALSE(places[7]->clipped);
  EXPECT_FALSE(places[8]->clipped);
  EXPECT_EQ(places[7]->top, 19);
  EXPECT_EQ(places[8]->top, 19 + 264 + 1);
  // More pages than before keep the page shown.
  EXPECT_EQ(AssignPages(h, 400, 1, 1).currentPage, 1);
}

TEST(ConsoleLayout, EmptyPanelsTakeNoRoom) {
  Choices c = OnlyOn(Tide, {});
  auto h = HeightsInPixels(c);
  EXPECT_EQ(h[Tide], 0);
  const Pages pages = AssignPages(h, 400, 0, 0);
  EXPECT_EQ(pages.framePage[Tide], pages.framePage[Waypoint]);
  // A zero panel after a panel taller than a page starts a new page, and the
  // zero panels after it share that page.
  std::array<double, kPanelCount> tall{};
  // Panel 0 has no height yet keeps page 0, since 0 + 500 exceeds 400 and sends panel 1 to page 1.
  tall[1] = 500;
  const Pages p2 = AssignPages(tall, 400, 0, 0);
  const std::array<int16_t, kPanelCount> expected = {0, 1, 2, 2, 2, 2, 2, 2, 2};
  EXPECT_EQ(p2.framePage, expected);
  // One page only: the Page button is disabled.
  EXPECT_FALSE(AssignPages(std::array<double, kPanelCount>{}, 400, 0, 0).pageButtonEnabled);
}

TEST(ConsoleLayout, AisNameAndEtaOnly) {
  const PanelRows rows = LayoutPanelRows(Ais, OnlyOn(Ais, {S::ConsoleAISName, S::ConsoleAISEta}));
  EXPECT_EQ(rows.height, 1760);
  EXPECT_EQ(GenPlace(rows, 55).top, 360);
  EXPECT_EQ(GenPlace(rows, 70).top, 860);
  // Label 71 and value 20 share the row at 1360.
  EXPECT_EQ(GenPlace(rows, 71).top, 1360);
  EXPECT_TRUE(rows.values[19].shown);
  EXPECT_EQ(rows.values[20].top, 1360);
  EXPECT_FALSE(GenPlace(rows, 51).shown);
  EXPECT_FALSE(rows.values[0].shown);
}

// Time and date share one caption, which sits beside whichever row comes first. With the time off,
// the date moves up from 660 to 360. Each row adds 300 twips, and with both off the height is 0,
// not an empty frame.
TEST(ConsoleLayout, WaypointEtaTimeAndDate) {
  const struct {
    bool time, date;
    int captionTop;  // -1: hidden
    int timeTop, dateTop, height;
  } cases[] = {
      {false, true, 360, -1, 360, 660},
      {true, false, 360, 360, -1, 660},
      {true, true, 360, 360, 660, 960},
      {false, false, -1, -1, -1, 0},
  };
  for (const auto& c : cases) {
    Choices ch = OnlyOn(Waypoint, {});
    ch.Set(S::ConsoleWaypointETATime, c.time);
    ch.Set(S::ConsoleWaypointETADate, c.date);
    const PanelRows rows = LayoutPanelRows(Waypoint, ch);
    SCOPED_TRACE(testing::Message() << "time " << c.time << " date " << c.date);
    EXPECT_EQ(rows.height, c.height);
    EXPECT_EQ(GenPlace(rows, 18).shown, c.captionTop >= 0);
    if (c.captionTop >= 0) {
      EXPECT_EQ(GenPlace(rows, 18).top, c.captionTop);
    }
    EXPECT_EQ(rows.values[7].shown, c.timeTop >= 0);
    if (c.timeTop >= 0) {
      EXPECT_EQ(rows.values[7].top, c.timeTop);
    }
    EXPECT_EQ(rows.values[8].shown, c.dateTop >= 0);
    if (c.dateTop >= 0) {
      EXPECT_EQ(rows.values[8].top, c.dateTop);
    }
  }
}

TEST(ConsoleLayout, RowsFollowTheChoicesInTableOrder) {
  // Vessel with Position off: Course moves up to the first row.
  Choices c;
  c.Set(S::ConsoleVesselPoistion, false);
  const PanelRows rows = LayoutPanelRows(Vessel, c);
  EXPECT_FALSE(GenPlace(rows, 0).shown);
  EXPECT_FALSE(rows.values[1].shown);
  EXPECT_EQ(GenPlace(rows, 2).top, 360);
  // Course starts at 360, so this is the fifth row, at 1560; its 300 twips end the panel at 1860.
  EXPECT_EQ(rows.values[6].top, 360 + 4 * 300);
  EXPECT_EQ(rows.height, 1860);
  // The tracking panel has no choices.
  EXPECT_EQ(LayoutPanelRows(Tracking, OnlyOn(Tracking, {})).height, 3960);
}

// Surrounding spaces are ignored, but the rest must be exactly "True", with case respected.
TEST(ConsoleLayout, ChoiceTextRule) {
  EXPECT_TRUE(ChoiceFromText("True"));
  EXPECT_TRUE(ChoiceFromText("  True "));
  EXPECT_FALSE(ChoiceFromText("true"));
  EXPECT_FALSE(ChoiceFromText("TRUE"));
  EXPECT_FALSE(ChoiceFromText("-1"));
  EXPECT_FALSE(ChoiceFromText(""));
  EXPECT_FALSE(ChoiceFromText("True False"));
}

// A set drops duplicates, so equal sizes prove that no two fields share a setting. If they did,
// switching one off would hide the other as well.
TEST(ConsoleLayout, EveryChoiceHasASettingOfItsOwn) {
  const auto settings = ChoiceSettings();
  std::set<int16_t> unique(settings.begin(), settings.end());
  EXPECT_EQ(unique.size(), settings.size());
  for (int16_t s : settings) EXPECT_FALSE(Registry::SettingKey(s).empty()) << s;
}

}  // namespace
