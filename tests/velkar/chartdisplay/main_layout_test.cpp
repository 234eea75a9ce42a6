// The main window's layout, its separator lines, the warnings banner and
// the menus the Display module keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "display_env.h"

namespace {

using MainLayoutTest = DisplayEnv;
using ChartDisplay::LayoutRect;
using Edges = MainLayoutServices::DockedEdges;

// The expected numbers follow from fixed sizes: 20 for the information line, 20 for the warnings
// bar, 16 for a scroll bar, 34 for a toolbar docked left or right and 36 for one docked at the top
// or bottom. With everything present the picture is 800 - 16 - 100 - 34 - 34 = 616 wide and 600 -
// 20 - 16 - 20 - 36 - 36 = 472 high.
TEST_F(MainLayoutTest, GeometryTable) {
  struct Case {
    const char* name;
    int width, height, console;
    Edges edges;
    bool warnings;
    LayoutRect picture, vScroll, hScroll;
  };
  // An inner area of 800 x 600 with a horizontal scroll bar 16 high.
  const std::vector<Case> cases = {
      {"plain", 800, 600, 0, {}, false, {0, 2, 784, 564}, {784, 2, 16, 564}, {0, 566, 784, 16}},
      {"console", 800, 600, 208, {}, false, {208, 2, 576, 564}, {784, 2, 16, 564}, {208, 566, 576, 16}},
      {"left", 800, 600, 0, {true, false, false, false}, false,
       {34, 2, 750, 564}, {784, 2, 16, 564}, {34, 566, 750, 16}},
      {"console and left", 800, 600, 208, {true, false, false, false}, false,
       {242, 2, 542, 564}, {784, 2, 16, 564}, {242, 566, 542, 16}},
      {"top", 800, 600, 0, {false, true, false, false}, false,
       {0, 36, 784, 528}, {784, 36, 16, 528}, {0, 564, 784, 16}},
      {"right", 800, 600, 0, {false, false, true, false}, false,
       {0, 2, 750, 564}, {750, 2, 16, 564}, {0, 566, 750, 16}},
      {"bottom", 800, 600, 0, {false, false, false, true}, false,
       {0, 2, 784, 528}, {784, 2, 16, 528}, {0, 530, 784, 16}},
      {"warnings", 800, 600, 0, {}, true, {0, 2, 784, 544}, {784, 2, 16, 544}, {0, 546, 784, 16}},
      {"all edges and warnings", 800, 600, 100, {true, true, true, true}, true,
       {134, 36, 616, 472}, {750, 36, 16, 472}, {134, 508, 616, 16}},
      {"too small", 40, 30, 0, {true, true, false, false}, true,
       {34, 36, 0, 0}, {34, 36, 16, 0}, {34, 36, 0, 16}},
  };
  // The scroll bars are placed from the picture's own edges. In the row with all edges the
  // vertical bar starts at 134 + 616 = 750 and the horizontal one at 36 + 472 = 508. In the row
  // that is too small the picture's size stops at 0 instead of going negative, while the bars keep
  // their thickness of 16.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChartDisplay::MainWindowLayout l =
        ChartDisplay::ComputeMainWindowLayout(c.width, c.height, c.console, c.edges, 16, c.warnings);
    EXPECT_EQ(l.picture, c.picture);
    EXPECT_EQ(l.vScroll, c.vScroll);
    EXPECT_EQ(l.hScroll, c.hScroll);
    EXPECT_EQ(l.infoLine, (LayoutRect{0, c.height - 20, c.width, 20}));
    EXPECT_EQ(l.warningsShown, c.warnings);
    // The bar lies directly above the information line. Its rectangle is checked only when the bar
    // is shown, so its value without warnings is left open.
    if (c.warnings) {
      EXPECT_EQ(l.warnings, (LayoutRect{0, c.height - 40, c.width, 20}));
    }
  }
}

// The lists are compared whole, so the drawing order counts as well as the lines. With the first
// argument false the console width plays no visible part, and two of the four lines have no
// length.
TEST_F(MainLayoutTest, SeparatorLines) {
  using L = ChartDisplay::WindowLine;
  EXPECT_EQ(ChartDisplay::DrawMainWindowLines(false, 800, 600, 0),
            (std::vector<L>{{L::Shadow, 0, 0, 0, 0},
                            {L::Highlight, 0, 1, 0, 1},
                            {L::Shadow, 0, 0, 800, 0},
                            {L::DarkShadow, 0, 1, 800, 1}}));
  // The console's right edge at 208 splits the line pair at 34 and 35, because the two sides use
  // different lower colours. The upright pair lies just inside that edge, at 208 - 2 and 208 - 1.
  EXPECT_EQ(ChartDisplay::DrawMainWindowLines(true, 800, 600, 208),
            (std::vector<L>{{L::Shadow, 0, 0, 800, 0},
                            {L::Highlight, 0, 1, 800, 1},
                            {L::Shadow, 0, 34, 208, 34},
                            {L::Highlight, 0, 35, 208, 35},
                            {L::Shadow, 208, 34, 800, 34},
                            {L::DarkShadow, 208, 35, 800, 35},
                            {L::Shadow, 206, 34, 206, 600},
                            {L::DarkShadow, 207, 34, 207, 600}}));
}

// A positive code shows a warning, its negative takes it off and 0 hides them all. The steps share
// one state, so their order matters and the expected layouts and panel calls are running totals. A
// new layout is asked for when the count leaves 0 and when taking off the last warning brings it
// back to 0, but not for code 0.
TEST_F(MainLayoutTest, WarningBannerStates) {
  const std::string pixelZoom = "Chart Image Has Been Pixel Zoomed ( X ";
  struct Step {
    int16_t code;
    int16_t pixelSize;
    int16_t count;
    int arranged;        // layouts asked for so far
    std::size_t calls;   // panel changes so far
    std::string panel3;  // text of panel 3 afterwards
  };
  const std::string zoomedOut = "Chart image is zoomed out: UNSAFE FOR NAVIGATION";
  // Codes 2 and 4 both write panel 3. Repeating 2 makes no further panel call, but repeating 4
  // with another pixel size does, since its text has changed. Code 9 after 5 changes a panel and
  // leaves the count at 2. Code 0 then makes three calls, from 8 to 11.
  const std::vector<Step> steps = {
      {1, 128, 1, 1, 1, ""},
      {1, 128, 1, 1, 1, ""},                 // shown once
      {-4, 128, 1, 1, 1, ""},                // no pixel-zoom warning to take off
      {2, 128, 2, 1, 2, zoomedOut},
      {2, 128, 2, 1, 2, zoomedOut},
      {-2, 128, 1, 1, 3, ""},
      {-2, 128, 1, 1, 3, ""},
      {4, 256, 2, 1, 4, pixelZoom + " 2 )  :  IT IS UNSAFE FOR NAVIGATION"},
      {4, 512, 2, 1, 5, pixelZoom + " 4 )  :  IT IS UNSAFE FOR NAVIGATION"},  // the newer factor
      {-4, 128, 1, 1, 6, ""},
      {5, 128, 2, 1, 7, ""},
      {9, 128, 2, 1, 8, ""},
      {3, 128, 2, 1, 8, ""},                 // no such warning
      {-1, 128, 2, 1, 8, ""},
      {0, 128, 0, 1, 11, ""},                // every panel hidden, no new layout
      {-1, 128, 0, 1, 11, ""},
      {4, 64, 1, 2, 12, "Chart Image Has Been Pixel Zoomed ( /  2 )  :  IT IS UNSAFE FOR NAVIGATION"},
      {-4, 128, 0, 3, 13, ""},               // the bar goes with the last warning
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.code) + " at " + std::to_string(s.pixelSize));
    // The zoom factor in the text is taken from this size against 128: 256 gives "X  2", 512 gives
    // "X  4", and 64 turns the ratio round to "/  2". It must be set before the call.
    Chart::S().pixelSize = s.pixelSize;
    ChartDisplay::ShowChartWarning(s.code);
    EXPECT_EQ(ChartDisplay::WarningCount(), s.count);
    EXPECT_EQ(arranged, s.arranged);
    EXPECT_EQ(panelCalls.size(), s.calls);
    // The texts are indexed from panel 2 on, so index 1 is panel 3.
    EXPECT_EQ(ChartDisplay::Warnings().panelText[1], s.panel3);
    if (s.code == 9) {
      EXPECT_EQ(ChartDisplay::Warnings().lastCode, 9);
    }
  }
  // The texts of panels 2 and 4 as they were shown.
  EXPECT_EQ(std::get<1>(panelCalls[0]), "WGS84 positions cannot be accurately related to this chart");
  // Entry 6 is the seventh panel call, the one made by the step with code 5.
  EXPECT_EQ(std::get<0>(panelCalls[6]), 4);
  EXPECT_EQ(std::get<1>(panelCalls[6]), " This chart is not up to date: UNSAFE FOR NAVIGATION.");
  EXPECT_EQ(ChartDisplay::Warnings().lastCode, 0);
}

// The three hooks write to one list, which lets the test check the order of calls across captions,
// visibility and enabling.
TEST_F(MainLayoutTest, DatabaseMenuCaptionsAndRunMenu) {
  std::vector<std::string> calls;
  auto& m = MainLayoutServices::H();
  // The hooks hold the local list by reference, so they may be called only while this test body
  // runs.
  m.SetMenuCaption = [&](const std::string& menu, int item, const std::string& caption) {
    calls.push_back(menu + " " + std::to_string(item) + " caption " + caption);
  };
  m.SetMenuVisible = [&](const std::string& menu, int item, bool visible) {
    calls.push_back(menu + " " + std::to_string(item) + (visible ? " shown" : " hidden"));
  };
  m.SetMenuEnabled = [&](const std::string& menu, int item, bool enabled) {
    calls.push_back(menu + " " + std::to_string(item) + (enabled ? " enabled" : " disabled"));
  };
  // Index 1 names the routes menu and index 0 the waypoint menu. An empty name hides both items
  // and leaves the caption alone, while 3 and -1 match no menu and make no call.
  ChartDisplay::SetDBMenuCaptions(1, "Coastal");
  ChartDisplay::SetDBMenuCaptions(0, "");
  ChartDisplay::SetDBMenuCaptions(3, "Other");
  ChartDisplay::SetDBMenuCaptions(-1, "Other");
  EXPECT_EQ(calls, (std::vector<std::string>{"MRoutes 0 caption &View 'Coastal' Database",
                                             "MRoutes 0 shown", "MRoutes 1 shown",
                                             "MWayPts 0 hidden", "MWayPts 1 hidden"}));
  calls.clear();
  // The tide program installed (names in any case), the other not.
  Globals::S().ProgramFolder = MakeDir("program");
  Globals::S().TideProgramFolder = Globals::S().ProgramFolder / "marivex";
  std::filesystem::create_directories(Globals::S().ProgramFolder / "marivex");
  // The unnamed stream is closed at the end of the statement, so the file is on disk before the
  // menu check looks for it.
  std::ofstream(Globals::S().ProgramFolder / "marivex" / "Marivex.exe") << "x";
  ChartDisplay::EnableRunMenu();
  // No call at all is made for the missing program, not even one to disable its item.
  EXPECT_EQ(calls, std::vector<std::string>{"MRun 0 enabled"});
  calls.clear();
  std::filesystem::create_directories(Globals::S().ProgramFolder / "Cirrulan");
  std::ofstream(Globals::S().ProgramFolder / "Cirrulan" / "CIRRULAN.EXE") << "x";
  // The check looks at the disk again on each call, so a program added since the last one is found
  // and item 0 is simply enabled once more.
  ChartDisplay::EnableRunMenu();
  EXPECT_EQ(calls, (std::vector<std::string>{"MRun 0 enabled", "MRun 1 enabled"}));
}

}  // namespace
