// The boundary list window and the boundary properties window, shown as the
// program shows them with the dialogs answered by scripted users: rows with
// gaps, Display/Hide, the keys moving the row the buttons act on, deletion,
// every edit kept by the close box, the quote filter and the marks in both
// datums. Pictures of both windows are saved in the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <string>

#include "boundary_chart_env.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/waypoints/boundary_chart.h"
#include "velkar/waypoints/boundary_windows.h"

namespace {

namespace Mb = Platform::Mb;

std::string OutputPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "tests" / "velkar" / "waypoints";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

void Type(QWidget* box, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
  }
}

class BoundaryWindowsTest : public BoundaryChartEnv {
 protected:
  void SetUp() override {
    BoundaryChartEnv::SetUp();
    auto& h = Boundaries::H();
    h.FillBoundaryList = Boundaries::FillBoundaryList;
    h.EditBoundaryProperties = Boundaries::EditBoundaryProperties;
    h.SelectListRowAbove = Boundaries::SelectBoundaryRowAbove;
    Boundaries::InitBoundaryLists();
  }
  void TearDown() override {
    Boundaries::UnloadBoundaryWindows();
    BoundaryChartEnv::TearDown();
  }
  static std::string Cell(int column, int row) { return Boundaries::BoundaryList().Item(column, row); }
  static std::string Caption(QPushButton* b) { return b->text().toStdString(); }
};

TEST_F(BoundaryWindowsTest, ListRowsTheDisplayButtonAndTheKeysChooseWhatTheButtonsActOn) {
  Put(1, 0, {{1100, 1000}, {1300, 1000}, {1200, 1150}});
  Put(2, 0, {{1100, 1000}, {1300, 1000}, {1200, 1150}});
  Put(3, 0, {{1150, 1000}, {1250, 1000}, {1200, 1100}});
  Boundaries::RemoveBoundarySlot(2);
  B(3).Displayed = 0;
  bool shown = false;
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* f = qobject_cast<Boundaries::FrmBoundaryDB*>(dialog);
    EXPECT_NE(f, nullptr);
    if (!f) return 0;
    shown = true;
    EXPECT_EQ(f->windowTitle().toStdString(), "Boundary Alarms");
    // Rows 001 and 003; row 1 chosen, shown, so "&Hide".
    EXPECT_EQ(Boundaries::BoundaryList().Rows(), 2);
    EXPECT_EQ(Cell(1, 1), "001");
    EXPECT_EQ(Cell(1, 2), "003");
    EXPECT_EQ(Cell(3, 2), "No");
    EXPECT_EQ(Boundaries::S().SelectedBoundary, 1);
    EXPECT_EQ(Caption(f->ComDisplay()), "&Hide");
    f->grab().save(QString::fromStdString(OutputPath("boundary_list_window.png")));
    // Down: the highlighted row 003 is the one the buttons act on.
    Boundaries::BoundaryListKeyDown(40);
    EXPECT_EQ(Boundaries::S().SelectedBoundary, 3);
    EXPECT_EQ(Caption(f->ComDisplay()), "&Display");
    f->ComDisplay()->click();
    EXPECT_EQ(B(3).Displayed, -1);
    EXPECT_EQ(Cell(3, 2), "Yes");
    EXPECT_EQ(Caption(f->ComDisplay()), "&Hide");
    // Keys then "&Properties": the highlighted boundary opens.
    std::string title;
    Prompter().QueueForm([&](QDialog* d) {
      title = d->windowTitle().toStdString();
      d->close();
      return 0;
    });
    f->ComProperties()->click();
    EXPECT_EQ(title, "Boundary 003");
    // Up, then "&Delete" on OK: slot 1 freed, the first remaining row chosen.
    Boundaries::BoundaryListKeyDown(38);
    Prompter().QueueMsgBox(Mb::OK);
    f->ComDelete()->click();
    EXPECT_EQ(B(1).Number, 0);
    EXPECT_EQ(Boundaries::BoundaryList().Rows(), 1);
    EXPECT_EQ(Cell(1, 1), "003");
    EXPECT_EQ(Boundaries::S().SelectedBoundary, 3);
    // The last one deleted: an empty list disables every button.
    Prompter().QueueMsgBox(Mb::OK);
    f->ComDelete()->click();
    EXPECT_EQ(Boundaries::BoundaryList().Rows(), 0);
    EXPECT_FALSE(f->ComProperties()->isEnabled());
    EXPECT_FALSE(f->ComDisplay()->isEnabled());
    EXPECT_FALSE(f->ComDelete()->isEnabled());
    return 0;
  });
  Boundaries::ViewBoundaryDB();
  EXPECT_TRUE(shown);
  EXPECT_EQ(Boundaries::S().SelectedBoundary, 0);
}

TEST_F(BoundaryWindowsTest, TheCloseBoxKeepsEveryEditAndTheMarksShowBothDatums) {
  Boundaries::BoundaryRecord& b = Put(1, 0, {{1100, 1000}, {1300, 1000}, {1200, 1150}});
  b.Filled = 1;
  b.Pattern = 2;
  b.Description = "Shallow";
  b.Marks[1].HasShiftData = 0;
  Boundaries::S().SelectedBoundary = 1;
  std::string wgs84, chart, flagged;
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* f = qobject_cast<Boundaries::FrmBoundary*>(dialog);
    EXPECT_NE(f, nullptr);
    if (!f) return 0;
    EXPECT_EQ(f->windowTitle().toStdString(), "Boundary 001");
    EXPECT_EQ(f->ColourCombo()->count(), 16);
    EXPECT_EQ(f->PatternCombo()->itemText(2).toStdString(), "Up Diagonal");
    EXPECT_EQ(f->PatternCombo()->currentIndex(), 2);
    // The marks: WGS84, then the chart datum.
    const Common::cListBox& marks = Boundaries::BoundaryMarksList();
    EXPECT_EQ(marks.Rows(), 3);
    EXPECT_EQ(marks.Item(1, 2), "002");
    // The keys move the chosen mark with the highlight.
    Boundaries::BoundaryMarksListKeyDown(40);
    EXPECT_EQ(Boundaries::S().SelectedMark, 2);
    wgs84 = marks.Item(3, 1);
    flagged = marks.Item(3, 2);
    f->OptDatum(1)->click();
    chart = Boundaries::BoundaryMarksList().Item(3, 1);
    f->Tabs()->setCurrentIndex(1);
    f->grab().save(QString::fromStdString(OutputPath("boundary_marks_tab.png")));
    f->Tabs()->setCurrentIndex(0);
    // Edits, a quote typed into the name and the description.
    f->TxtName()->clear();
    Type(f->TxtName(), "Reef \"A\"");
    f->TxtDescription()->clear();
    Type(f->TxtDescription(), "Say \"no\"");
    f->ColourCombo()->setCurrentIndex(12);
    f->PatternCombo()->setCurrentIndex(4);
    f->ChkFilled()->setChecked(false);
    f->OptEntryExit(1)->setChecked(true);
    f->grab().save(QString::fromStdString(OutputPath("boundary_properties_window.png")));
    f->close();  // the close box
    return 0;
  });
  Boundaries::EditBoundaryProperties();
  EXPECT_EQ(B(1).Name, "Reef 'A'");
  EXPECT_EQ(B(1).Description, "Say 'no'");
  EXPECT_EQ(B(1).Colour, 12);
  EXPECT_EQ(B(1).Pattern, 4);
  EXPECT_EQ(B(1).Filled, 0);
  EXPECT_EQ(B(1).AlarmType, 1);
  EXPECT_EQ(Boundaries::S().SelectedMark, 0);
  // WGS84 texts are the stored ones; the chart datum's differ by the plan's shift.
  std::string lat, lon;
  GenFuncs::FormatLatLong(lat, lon, B(1).Marks[0].Position, 1, 0);
  EXPECT_EQ(wgs84, lat);
  EXPECT_NE(chart, wgs84);
  EXPECT_EQ(flagged.substr(flagged.size() - 2), " *");  // no shift data: marked in WGS84
}

}  // namespace
