// The datum shift editor on a temporary folder: grid and latitude/longitude
// files listed together with their own columns, Edit Shifts' read-only
// states, the single-scale-factor entry, a change of kind that must not
// lose the old file before the new one is written, the four-coefficient
// form read back as saved, and the height in the preferred unit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "common/controls/registered_messages.h"
#include "common/settings.h"
#include "dialog_test_support.h"
#include "geodetic/dialogs/datum_shift_editor.h"
#include "list_editor_test.h"
#include "platform/fs.h"
#include "platform/messages.h"

namespace fs = std::filesystem;

namespace {

using DialogTest::Child;
using DialogTest::Type;

// Runs the shift editor's list and its edit form against datum files written into the test's own
// folder. The save helpers build each file through CDatum, so the tests read back what the real
// save code produced. A test queues a form callback first and then calls OnEditItem, OnAddItem or
// DoModal, during which the callback types, clicks and checks. Results are then read from the list
// cells, the folder, or a fresh CDatum that loads the file again.
class DatumShiftEditorTest : public ListEditorTest<CDatumShiftEditor> {
 protected:
  // A datum of the folder's with the names "From", "To" and the description.
  void Prepare(CDatum& d, const char* description) {
    d.SetTo(&m_to, nullptr);
    d.SetFolder(m_folder);
    d.SetNames("From", "To", description);
    // The description doubles as the file name, so a datum titled "Plant" ends up as Plant.GRD or
    // Plant.GEO. Tests that only load pass "x" here and name the real file in the load call.
    d.SetFileName(description);
  }
  void SaveGeo(const char* title, double latitude, double longitude, double height) {
    CDatum d;
    Prepare(d, title);
    d.SetLatitudeShift(latitude);
    d.SetLongitudeShift(longitude);
    d.SetHeightShift(height);
    ASSERT_TRUE(d.SaveLatLonShiftFile());
  }
  void SaveGrd(const char* title, double dE, double dN, double rotation, double scale) {
    CDatum d;
    Prepare(d, title);
    d.SetGridShift(dE, dN, rotation, scale, 0);
    ASSERT_TRUE(d.SaveGridShiftFile());
  }
  // True for a directory as well as a file, which matters in the test that puts a directory where
  // a .GEO file belongs.
  bool Exists(const std::string& file) const { return fs::exists(fs::path(m_folder) / file); }
  static std::string Cell(CDatumShiftEditor* e, int row, int column) { return e->List()->GetItemText(row, column); }
  static bool ReadOnly(QDialog* d, int id) { return Child<CMyEdit>(d, id)->ReadOnly(); }
  // The click runs the form's handler before returning. If the form refuses to close, its result
  // is still not Accepted, and the caller can go on using it.
  static int Ok(QDialog* d) {
    Child<QPushButton>(d, 1)->click();
    return d->result();
  }
  CSpheroid m_to;
};

// Saved as bravo, Alpha, charlie, and with the grid file sorting between the two geographical
// ones, so neither save order nor grouping by kind would pass.
TEST_F(DatumShiftEditorTest, GridAndLatLonFilesMixInNameOrderWithTheirOwnColumns) {
  SaveGrd("bravo", 1000.5, -2000, 30, 1.0002);
  SaveGeo("Alpha", 1.25, -2.5, 3);
  SaveGeo("charlie", 0, 0, 0);
  RunEditor([&](CDatumShiftEditor* e) {
    // Stops here on a wrong count, because the loop below indexes three rows.
    ASSERT_EQ(e->List()->GetItemCount(), 3);
    EXPECT_EQ(e->List()->GetColumnCount(), 13);
    const char* order[] = {"Alpha", "bravo", "charlie"};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(e->Rows()[k].fileTitle, order[k]) << k;
    // Columns 3 to 8 belong to grid shifts and 9 to 11 to latitude, longitude and height. Each
    // kind leaves the other's cells blank instead of showing zeros.
    const char* geo[] = {"From", "To", "Alpha", "", "", "", "", "", "", "1.25", "-2.5", "3", ""};
    const char* grd[] = {"From", "To", "bravo", "1000.5", "-2000", "30", "1.0002", "", "", "", "", "", ""};
    for (int c = 0; c < 13; ++c) {
      EXPECT_EQ(Cell(e, 0, c), geo[c]) << c;
      EXPECT_EQ(Cell(e, 1, c), grd[c]) << c;
    }
    // Every row is the user's: choosing one shows Remove and Edit.
    Choose(e, 2);
    // isHidden reports the widget's own state, so the check does not depend on the window being on
    // screen.
    EXPECT_FALSE(Child<QWidget>(e, 28270)->isHidden());
    EXPECT_TRUE(e->grab().toImage().save(QString::fromLatin1(TEST_BINARY_DIR) + "/datum_shift_editor.png"));
  });
}

TEST_F(DatumShiftEditorTest, ReadOnlyStatesFollowTheKindAndTheForm) {
  SaveGeo("Geo", 1, 2, 3);
  SaveGrd("Grid", 0, 0, 0, 1);
  // The fields of the grid formula, then the three geographical shifts.
  const int grid[] = {28023, 28028, 28002, 28007};
  // With a single scale factor these two show values worked out from the rotation, so they open
  // for typing only in the complex solution.
  const int coupled[] = {28005, 28013};  // B and D
  const int geog[] = {32324, 32325, 32387};
  RunEditor([&](CDatumShiftEditor* e) {
    Choose(e, 0);  // Geo
    // Must be queued before OnEditItem, which opens the form and needs the callback ready.
    Prompter().QueueForm([&](QDialog* d) {
      EXPECT_TRUE(Child<QRadioButton>(d, 28275)->isChecked());
      for (int id : grid) EXPECT_TRUE(ReadOnly(d, id)) << id;
      for (int id : coupled) EXPECT_TRUE(ReadOnly(d, id)) << id;
      for (int id : geog) EXPECT_FALSE(ReadOnly(d, id)) << id;
      return static_cast<int>(QDialog::Rejected);
    });
    e->OnEditItem();
    Choose(e, 1);  // Grid, single scale factor, then the complex solution
    Prompter().QueueForm([&](QDialog* d) {
      EXPECT_TRUE(Child<QRadioButton>(d, 28166)->isChecked());
      EXPECT_EQ(Child<QLabel>(d, 28003)->text(), "Rotation =");
      for (int id : grid) EXPECT_FALSE(ReadOnly(d, id)) << id;
      for (int id : coupled) EXPECT_TRUE(ReadOnly(d, id)) << id;
      for (int id : geog) EXPECT_TRUE(ReadOnly(d, id)) << id;
      // Switching form changes the meaning of field 28002 from rotation to A, so its label has to
      // change along with the read-only states.
      Child<QRadioButton>(d, 28010)->click();
      EXPECT_FALSE(Child<QRadioButton>(d, 28166)->isChecked());
      EXPECT_EQ(Child<QLabel>(d, 28052)->text(), "dE + A * X + B * Y");
      EXPECT_EQ(Child<QLabel>(d, 28003)->text(), "A =");
      for (int id : coupled) EXPECT_FALSE(ReadOnly(d, id)) << id;
      EXPECT_TRUE(d->grab().toImage().save(QString::fromLatin1(TEST_BINARY_DIR) + "/edit_shifts.png"));
      return static_cast<int>(QDialog::Rejected);
    });
    e->OnEditItem();
  });
  // Cancel left the files as they were.
  CDatum d;
  Prepare(d, "x");
  ASSERT_TRUE(d.LoadGridShiftFile("Grid"));
  // A saved complex solution reads back as 1, so 0 shows that the radio click in the cancelled
  // form never reached the file.
  EXPECT_EQ(d.GetNumber(), 0);
}

TEST_F(DatumShiftEditorTest, SingleScaleFactorEntryAndAChangeOfKind) {
  SaveGrd("Plant", 10, 20, 0, 1);
  RunEditor([&](CDatumShiftEditor* e) {
    Choose(e, 0);
    Prompter().QueueForm([&](QDialog* d) {
      // The rotation is in degrees: 90 gives sine 1 and cosine 0 in the two read-only fields.
      // Taken as radians it would give about 0.894 for the sine.
      Type(Child<CRealEdit>(d, 28002), "90");
      EXPECT_EQ(Child<CRealEdit>(d, 28005)->text().trimmed(), "1.000000000");  // sin(R)
      EXPECT_EQ(Child<CRealEdit>(d, 28013)->text().trimmed(), "0.000000000");  // cos(R)
      Type(Child<CRealEdit>(d, 28007), "0");
      EXPECT_EQ(Child<CRealEdit>(d, 28007)->text().trimmed(), "1.000000000");  // SF 0 becomes 1
      return Ok(d);
    });
    e->OnEditItem();
    EXPECT_EQ(Cell(e, 0, 5), "90");
    EXPECT_EQ(Cell(e, 0, 6), "1");

    // To latitude/longitude shifts: a failed save keeps the .GRD ...
    fs::create_directory(fs::path(m_folder) / "Plant.GEO");
    // A directory already holds the name Plant.GEO, so the new file cannot be written even after
    // the user agrees to replace it.
    Prompter().QueueForm([&](QDialog* d) {
      Child<QRadioButton>(d, 28275)->click();
      EXPECT_TRUE(ReadOnly(d, 28023));
      Type(Child<CRealEdit>(d, 32324), "2.5");
      // Both answers are queued before the click, in the order the boxes appear, since the boxes
      // open while Ok is still running.
      Prompter().QueueMsgBox(IDYES);  // replace what is there
      Prompter().QueueMsgBox(IDOK);   // the failure
      EXPECT_NE(Ok(d), QDialog::Accepted);
      EXPECT_NE(Prompter().Last().text.find("could not be written"), std::string::npos);
      return static_cast<int>(QDialog::Rejected);
    });
    e->OnEditItem();
    EXPECT_TRUE(Exists("Plant.GRD"));
    // Clears the blocking directory so the second attempt can write, and so the later check for
    // Plant.GEO can only be met by a new file.
    fs::remove(fs::path(m_folder) / "Plant.GEO");

    // ... and a save that works leaves a .GEO of the same title and no .GRD.
    Prompter().QueueForm([&](QDialog* d) {
      Child<QRadioButton>(d, 28275)->click();
      Type(Child<CRealEdit>(d, 32324), "2.5");
      return Ok(d);
    });
    e->OnEditItem();
    EXPECT_TRUE(Exists("Plant.GEO"));
    EXPECT_FALSE(Exists("Plant.GRD"));
    EXPECT_EQ(e->Rows()[0].type, DATUM_LATLON);
    EXPECT_EQ(Cell(e, 0, 9), "2.5");
    // The easting shift of 10 must vanish from the row once its kind has changed.
    EXPECT_EQ(Cell(e, 0, 3), "");
  });
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

TEST_F(DatumShiftEditorTest, ComplexSolutionReadsBackAsSaved) {
  RunEditor([&](CDatumShiftEditor* e) {
    Prompter().QueueForm([&](QDialog* d) {
      Type(Child<CTextEdit>(d, 28055), "Site");
      Type(Child<CTextEdit>(d, 28177), "OS Grid");
      Type(Child<CTextEdit>(d, 28027), "Plant");
      Child<QRadioButton>(d, 28010)->click();
      // Fields 28002, 28005, 28007 and 28013 take A, B, C and D. The radio button is clicked first
      // because B and D are read-only until then.
      const std::pair<int, const char*> values[] = {
          {28023, "1000"}, {28028, "-500"}, {28002, "0.5"}, {28005, "0.25"}, {28007, "-0.125"}, {28013, "2"}};
      for (const auto& [id, text] : values) Type(Child<CRealEdit>(d, id), text);
      // Cancel in the prompt: back in the dialog with nothing written.
      Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Rejected); });
      EXPECT_NE(Ok(d), QDialog::Accepted);
      EXPECT_TRUE(Platform::Fs::List(m_folder, "*").empty());
      Prompter().QueueForm([](QDialog* prompt) {
        // The suggested name joins the three typed names with underscores and also turns the space
        // in "OS Grid" into one.
        EXPECT_EQ(prompt->findChild<QLineEdit*>("FileName")->text(), "Site_OS_Grid_Plant");
        return static_cast<int>(QDialog::Accepted);
      });
      return Ok(d);
    });
    e->OnAddItem();
    ASSERT_EQ(e->List()->GetItemCount(), 1);
    const char* shown[] = {"1000", "-500", "0.5", "0.25", "-0.125", "2"};
    // The six cells from column 3 hold dE, dN, A, B, C and D, in that order.
    for (int c = 0; c < 6; ++c) EXPECT_EQ(Cell(e, 0, 3 + c), shown[c]) << c;
    Choose(e, 0);
    Prompter().QueueForm([&](QDialog* d) {
      EXPECT_TRUE(Child<QRadioButton>(d, 28010)->isChecked());
      EXPECT_NEAR(Child<CRealEdit>(d, 28007)->GetValue(), -0.125, 1e-12);
      EXPECT_NEAR(Child<CRealEdit>(d, 28013)->GetValue(), 2, 1e-12);
      return static_cast<int>(QDialog::Rejected);
    });
    e->OnEditItem();
  });
  CDatum d;
  Prepare(d, "x");
  ASSERT_TRUE(d.LoadGridShiftFile("Site_OS_Grid_Plant"));
  EXPECT_EQ(d.GetNumber(), 1);
  // Exact comparison works because 0.5, 0.25, -0.125 and 2 all have exact binary forms.
  EXPECT_EQ(d.GetA(), 0.5);
  EXPECT_EQ(d.GetB(), 0.25);
  EXPECT_EQ(d.GetC(), -0.125);
  EXPECT_EQ(d.GetD(), 2);
}

TEST_F(DatumShiftEditorTest, HeightFollowsTheUnitAndIsStoredInMetres) {
  // 3.048 m is exactly 10 international feet at 0.3048 m each, the figure expected when the form
  // opens.
  SaveGeo("Lift", 0, 0, 3.048);
  CSettings::WriteInt("Units", "Units Preference", 2);  // international feet
  CEditShifts dlg;
  dlg.m_Folder = m_folder;
  dlg.m_Kind = DATUM_LATLON;
  dlg.m_FileTitle = "Lift";
  Prompter().QueueForm([&](QDialog* d) {
    auto* height = Child<CDistanceEdit>(d, 32387);
    EXPECT_NEAR(height->text().trimmed().toDouble(), 10, 1e-9);
    EXPECT_EQ(Child<QLabel>(d, 28276)->text().trimmed().toStdString().substr(0, 2), "Ft");
    Type(height, "20");
    CSettings::WriteInt("Units", "Units Preference", 0);  // metres
    // The open form learns of the new unit through this message. Posting only queues it, so the
    // events are flushed before the field is read.
    Platform::Messages::Post(d, Platform::Messages::Register(kUmUnitsPreference), 0, 0);
    QCoreApplication::sendPostedEvents();
    // The typed 20 ft is converted, not just relabelled: 20 x 0.3048 = 6.096 m.
    EXPECT_NEAR(height->text().trimmed().toDouble(), 6.096, 1e-9);
    return Ok(d);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  CDatum d;
  Prepare(d, "x");
  ASSERT_TRUE(d.LoadLatLonShiftFile("Lift"));
  EXPECT_NEAR(d.GetHeightShift(), 6.096, 1e-9);
}

}  // namespace
