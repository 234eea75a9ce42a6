// Chart notes: the notes list from every plan's notes file, the category
// names, and the list that shows one note after another until cancelled.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "chartdisplay_env.h"
#include "velkar/foundation/ui/frm_list.h"

namespace {

using NotesTest = ChartDisplayEnv;

// The second argument is the number of the last plan to read, so 2 covers plans 0 to 2 and 0
// covers the first plan alone.
TEST_F(NotesTest, ReadsEveryPlanDroppingZZ) {
  ChartKit::WrittenChart w = Write(ThreePlanChart());
  ASSERT_TRUE(ChartNotes::ReadNotesFile(w.headerPath, 2));
  const auto& notes = ChartNotes::S().notes;
  ASSERT_EQ(notes.size(), 3u);
  // Centres rounded halves to even: (21 + 120) / 2 = 70.5 -> 70, (30 + 69) / 2 = 49.5 -> 50.
  EXPECT_EQ(notes[0].plan, 0);
  EXPECT_EQ(notes[0].category, "T1");
  EXPECT_EQ(notes[0].centreX, 70);
  EXPECT_EQ(notes[0].centreY, 50);
  EXPECT_EQ(notes[1].category, "TQ");
  EXPECT_EQ(notes[1].centreY, 110);
  EXPECT_EQ(notes[2].plan, 1);
  EXPECT_EQ(notes[2].centreX, 70);

  // A second reading replaces the list.
  ASSERT_TRUE(ChartNotes::ReadNotesFile(w.headerPath, 0));
  // Two notes from plan 0; had the second reading added to the list there would be five.
  EXPECT_EQ(ChartNotes::S().notes.size(), 2u);
}

// The blanks in front of some names belong to them. The letter of a tidal station is taken from
// the code, and case counts, so "TZ" has a name and "Tz" has none. An unknown code gives an empty
// text.
TEST_F(NotesTest, CategoryNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"B1", "Navaids"},      {"H2", " WGS Shifts"},        {"L1", " Language"},
      {"I2", "CABLES"},       {"S2", "Sources"},            {"T6", "Tidal Streams Table Footnote"},
      {"TA", "Tidal Streams Station A"}, {"TZ", "Tidal Streams Station Z"},
      {"YY", "Miscellaneous"}, {"ZZ", "(do not display)"}, {"Q9", ""}, {"Tz", ""}, {"T7", ""}};
  for (const auto& [code, name] : cases) EXPECT_EQ(ChartNotes::NoteCategoryName(code), name) << code;
}

// One plan's file is missing or cut short, and that fails the whole reading although the other
// plans' files are good.
TEST_F(NotesTest, MissingOrShortNotesFileFails) {
  for (const auto& fault : {ChartKit::FileFault::Remove("N01"), ChartKit::FileFault::Truncate("N00", 70)}) {
    ChartKit::ChartDescription c = ThreePlanChart();
    c.faults.push_back(fault);
    ChartKit::WrittenChart w = Write(c);
    // Clears the report of the pass before, which would otherwise satisfy the check on its own.
    Prompter().Clear();
    EXPECT_FALSE(ChartNotes::ReadNotesFile(w.headerPath, 2)) << fault.suffix;
    EXPECT_TRUE(ReportedUnder("ReadNotesFile")) << fault.suffix;
  }
}

TEST_F(NotesTest, ShowChartNotesWithoutNotes) {
  ChartNotes::ShowChartNotes();  // no chart: nothing at all
  EXPECT_TRUE(Prompter().Records().empty());
  // A path that is not empty is enough to count as an open chart here; the test creates no such
  // file.
  Chart::S().rasterPath = "x.LOR";
  ChartNotes::ShowChartNotes();
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "There are no notes for this chart.");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::Information);
  EXPECT_EQ(Prompter().Last().title, Globals::S().ProgramTitle);
}

TEST_F(NotesTest, ShowChartNotesCentresEachChoiceUntilCancelled) {
  ChartKit::WrittenChart w = Write(ThreePlanChart());
  ASSERT_TRUE(ChartNotes::ReadNotesFile(w.headerPath, 2));
  Chart::S().rasterPath = w.File("LOR");

  std::vector<int16_t> modes;
  std::vector<std::pair<int, int>> centres;
  int refreshes = 0;
  MainWindowServices::H().SetMouseMode = [&](int16_t m) { modes.push_back(m); };
  MainWindowServices::H().CentreHiResChart = [&](const ChartPixelPoint& p) { centres.emplace_back(p.x, p.y); };
  MainWindowServices::H().RefreshMainWindow = [&] { ++refreshes; };
  MainWindowServices::H().MainWindowOrigin = [](int& l, int& t) { l = 100; t = 50; };

  std::vector<std::string> shown;
  std::vector<QPoint> places;
  // Builds the answer to one showing of the list: a row to select, or a negative number to cancel.
  // The row is captured by value because the answer runs after this call has returned.
  auto choose = [&](int row) {
    return [&, row](QDialog* d) {
      auto* form = static_cast<Common::FrmList*>(d);
      // Cleared on each showing, so the list holds the rows of the last form and not all three
      // together.
      shown.clear();
      for (int i = 0; i < form->SelectionList()->count(); ++i)
        shown.push_back(form->SelectionList()->item(i)->text().toStdString());
      places.push_back(form->pos());
      if (row < 0) {
        form->ComCancel()->click();
      } else {
        form->SelectionList()->setCurrentRow(row);
        form->ComSelect()->click();
      }
      return 0;
    };
  };
  Prompter().QueueForm(choose(2));
  Prompter().QueueForm(choose(0));
  // The cancel ends the loop; the list comes back after each selection.
  Prompter().QueueForm(choose(-1));
  ChartNotes::ShowChartNotes();

  // The code of the third note has no category name, so nothing follows the tab in its row.
  EXPECT_EQ(shown, (std::vector<std::string>{"Plan 00:\tTides / Currents",
                                             "Plan 00:\tTidal Streams Station Q", "Plan 01:\t"}));
  // The mouse mode is set once for the whole loop, while centring and refreshing happen once for
  // each selection and not for the cancel.
  EXPECT_EQ(modes, std::vector<int16_t>{1});
  EXPECT_EQ(centres, (std::vector<std::pair<int, int>>{{70, 70}, {70, 50}}));
  EXPECT_EQ(refreshes, 2);
  ASSERT_EQ(places.size(), 3u);
  // The list is placed 10 to the right of and 80 below the main window's origin: 100 + 10 and 50 +
  // 80.
  EXPECT_EQ(places[1], QPoint(110, 130));
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

}  // namespace
