// The projection editor on a temporary folder (the catalogue's rows, user
// files of every extension, an unreadable one, add, edit and remove driven
// as a user drives them, the CSV export read back by python3's csv module),
// the picker on a projection with the International spheroid, and the
// property sheet's page for each kind of projection.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <cctype>
#include <filesystem>
#include <map>

#include "common/angle.h"
#include "common/data_folders.h"
#include "common_test.h"
#include "dialog_test_support.h"
#include "geodetic/dialogs/projection_dialogs.h"
#include "geodetic/dialogs/projection_editor.h"
#include "list_editor_test.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "outside/controls/property_sheet.h"
#include "platform/fs.h"

namespace fs = std::filesystem;

namespace {

using DialogTest::Child;
using DialogTest::Type;

// Drives the projection dialogs as a user would and checks what they list, save and show.
// RunEditor hands the open editor to a callable that works on its rows. A dialog opened along the
// way is answered by a callable queued on Prompter(), so an answer has to be queued before the
// call that opens its dialog, and answers are used up in the order they were queued. Controls are
// found by their numeric ids. The picker and the property sheet work on a projection that the test
// owns, so the picker's effect on it can be read while the dialog is still open.
void SaveImage(QWidget* w, const char* name) {
  EXPECT_TRUE(w->grab().toImage().save(QString::fromLatin1(TEST_BINARY_DIR) + "/" + name));
}

class ProjectionEditorTest : public ListEditorTest<CProjectionEditor> {
 protected:
  // A user file of the type in the folder.
  void SaveUser(const char* title, int type, int method, const char* name, double falseEasting) {
    // Declared before the projection, which is given its address, so that it is destroyed after
    // it.
    CSpheroid wgs;
    CProjection p;
    p.SetFolder(m_folder);
    p.SetSpheroid(&wgs);
    p.SetType(type, method);
    p.SetNames(name, "Test");
    // The first value is the origin latitude in degrees; the Lambert check further down expects
    // this 10 in column 4.
    p.SetParameters(10, 3, falseEasting, 0, 0.9996);
    // Method 0 gets no parallels, so its row has only the origin latitude to show; with any other
    // method the 33 and 45 fill columns 4 and 5.
    if (type == PROJ_LAMBERT && method != 0) p.SetStandardParallels(33, 45);
    // A fatal assertion in a helper leaves only the helper, so the calling test still runs on; the
    // title tells which file failed.
    ASSERT_EQ(p.SaveFile(title), 1) << title;
  }
  // One button stands for the group. isHidden() asks whether the button itself was hidden,
  // whatever the state of its parents.
  static bool UserButtonsShown(QDialog* d) { return !Child<QWidget>(d, 28256)->isHidden(); }
  // Filled by the page callable in the property sheet test, because the sheet is gone by the time
  // the checks run. Each entry is "label=value", or empty for a hidden label, and the list is
  // renewed only when a CStatePlanesPP page is shown.
  std::vector<std::string> m_labels;
  std::string m_caption;
};

TEST_F(ProjectionEditorTest, EmptyFolderListsTheCatalogueSortedWithoutUserButtons) {
  RunEditor([&](CProjectionEditor* e) {
    ASSERT_EQ(e->List()->GetItemCount(), 219);
    EXPECT_EQ(e->List()->GetColumnCount(), 11);
    std::map<int, int> perType;
    for (int k = 0; k < 219; ++k) {
      ++perType[e->Rows()[k].type];
      // Neighbours are compared without regard to case, and equal names may stand side by side.
      if (k > 0) {
        EXPECT_LE(Lower(e->Rows()[k - 1].displayName), Lower(e->Rows()[k].displayName)) << k;
      }
      Choose(e, k);
      EXPECT_FALSE(UserButtonsShown(e)) << k;
    }
    // The counts add up to the 219 rows. Comparing whole maps also fails on a row of any type not
    // named here, since counting it would have added a key.
    const std::map<int, int> expected{{2, 34}, {3, 32}, {4, 10}, {5, 54}, {6, 4}, {7, 74},
                                      {8, 2},  {9, 1},  {10, 3}, {11, 1}, {12, 4}};
    EXPECT_EQ(perType, expected);
    SaveImage(e, "projection_editor.png");
  });
}

TEST_F(ProjectionEditorTest, UserFilesAreListedEditedAndRemovedByType) {
  SaveUser("Tm", 2, 0, "Tm user", 500000);
  SaveUser("Usa", 5, 0, "Usa user", 500000);
  SaveUser("Merc", 6, 0, "Merc user", 0);
  SaveUser("Lam0", 7, 0, "Lam0 user", 0);
  SaveUser("Lam1", 7, 1, "Lam1 user", 0);
  SaveUser("Cass", 8, 0, "Cass user", 0);
  SaveUser("Azeq", 9, 0, "Azeq user", 0);
  SaveUser("Stereo", 10, 0, "Stereo user", 0);
  // Written before the editor opens, like the eight saved files, and counted as a row all the
  // same: 8 + 1 gives the 9 on top of the catalogue.
  Platform::Fs::AtomicWrite(fs::path(m_folder) / "Broken.~TM", "not a projection");
  RunEditor([&](CProjectionEditor* e) {
    CMyListCtrl* list = e->List();
    ASSERT_EQ(list->GetItemCount(), 219 + 9);
    // A file that cannot be read shows its own title, marked.
    const int broken = RowOf(e, "Broken");
    ASSERT_GE(broken, 0);
    EXPECT_EQ(list->GetItemText(broken, 0), "Broken");
    EXPECT_EQ(list->GetItemImage(broken), 2);
    // Lambert columns 4 and 5 by method.
    const int lam0 = RowOf(e, "Lam0"), lam1 = RowOf(e, "Lam1");
    EXPECT_EQ(list->GetItemText(lam0, 4), FormatAngleShort(10 * kDegToRad, ANGLE_LATITUDE));
    EXPECT_EQ(list->GetItemText(lam0, 5), "");
    EXPECT_EQ(list->GetItemText(lam1, 4), FormatAngleShort(33 * kDegToRad, ANGLE_LATITUDE));
    EXPECT_EQ(list->GetItemText(lam1, 5), FormatAngleShort(45 * kDegToRad, ANGLE_LATITUDE));
    const int tm = RowOf(e, "Tm");
    // Both values come from SaveUser: the false easting is printed without decimals and the scale
    // factor 0.9996 with nine.
    EXPECT_EQ(list->GetItemText(tm, 7), "500000");
    EXPECT_EQ(list->GetItemText(tm, 9), "0.999600000");

    // A T.M. (USA) file has no editing dialog: Edit and double-click do nothing.
    const size_t asked = Prompter().Records().size();
    const int usa = RowOf(e, "Usa");
    Choose(e, usa);
    // The buttons belong to user files of every type saved here, even one without an editing
    // dialog, since such a file can still be removed, as is done below.
    EXPECT_TRUE(UserButtonsShown(e));
    e->OnEditItem();
    e->OnDblclkList(usa);
    EXPECT_EQ(Prompter().Records().size(), asked);

    // Edit in place, also when the name changes: false easting 0 shows empty.
    Choose(e, tm);
    Prompter().QueueForm([&](QDialog* d) {
      Type(Child<CTextEdit>(d, 28116), "zzz renamed");
      Type(Child<CDistanceEdit>(d, 28109), "0");
      Child<QPushButton>(d, 1)->click();
      return d->result();
    });
    e->OnEditItem();
    // RowOf finds a row by its file title, which a change of name leaves alone. The row also keeps
    // its index, though "zzz renamed" would sort elsewhere.
    EXPECT_EQ(RowOf(e, "Tm"), tm);
    EXPECT_EQ(list->GetItemText(tm, 0), "zzz renamed");
    EXPECT_EQ(list->GetItemText(tm, 7), "");

    // Cancel in the type chooser adds nothing; a chosen type adds a sorted row.
    Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Rejected); });
    e->OnAddItem();
    EXPECT_EQ(list->GetItemCount(), 219 + 9);
    // Adding takes a chain of dialogs: this answers the type chooser, and the next one queued
    // answers the editing dialog that follows it.
    Prompter().QueueForm([](QDialog* d) {
      EXPECT_EQ(Child<QPushButton>(d, 28265)->text(), "Mercator");
      Child<QPushButton>(d, 28265)->click();
      return d->result();
    });
    Prompter().QueueForm([this](QDialog* d) {
      EXPECT_EQ(d->windowTitle(), "Edit Mercator");
      Type(Child<CTextEdit>(d, 28116), "AAAA added");
      // Queued from inside the editing dialog, just before the click on OK that brings up one more
      // form. That form is accepted as it stands, so the file gets the title it proposed.
      Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
      Child<QPushButton>(d, 1)->click();
      return d->result();
    });
    e->OnAddItem();
    ASSERT_EQ(list->GetItemCount(), 219 + 10);
    // The title is not the typed name: "AAAA added" became "AAAA_added_", while column 0 still
    // shows the name.
    const int added = RowOf(e, "AAAA_added_");
    ASSERT_GE(added, 0);
    EXPECT_EQ(list->GetItemText(added, 0), "AAAA added");
    EXPECT_EQ(e->Rows()[added].type, PROJ_MERCATOR);
    // This takes in the T.M. row renamed above, which the edit had left in its old place, so the
    // order has to hold for the whole list after an addition.
    for (int k = 1; k < list->GetItemCount(); ++k) {
      EXPECT_LE(Lower(e->Rows()[k - 1].displayName), Lower(e->Rows()[k].displayName)) << k;
    }

    // Remove the T.M. (USA) file: the question names its title.
    Choose(e, RowOf(e, "Usa"));
    Prompter().QueueMsgBox(IDYES);
    e->OnRemoveItem();
    EXPECT_EQ(Prompter().Last().text, "Are You sure you want to delete Usa");
    EXPECT_FALSE(fs::exists(fs::path(m_folder) / "Usa.~MC"));
    EXPECT_EQ(list->GetItemCount(), 219 + 9);

    // The CSV export reads back with one row per list row and every field.
    const std::string csv = m_folder + "list.csv";
    // Answers the export's question for a file name.
    Prompter().QueueText(csv);
    EXPECT_TRUE(Child<CCsvListCtrlBtn>(e, 32376)->Export());
    const std::string out =
        Run("python3", {"-c",
                        "import csv,sys\n"
                        "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='cp1252')))\n"
                        "print(len(rows), {len(r) for r in rows}, repr(rows[0][0]), sum(r[0] == 'AAAA added' for r in rows))",
                        QString::fromStdString(csv)});
    // 229 records are the header and the 228 rows left after the removal, and {11} means that no
    // record has another field count. The first heading starts with a line break, which repr
    // prints as a backslash and an n. The last 1 is the added row, found once.
    EXPECT_EQ(out, "229 {11} '\\nName' 1\n");
  });
  // An answer left in the queue means that an expected dialog never opened.
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

TEST_F(ProjectionEditorTest, PickerOffersTheSpheroidsProjectionsAndOnlyOkKeepsTheChoice) {
  CSpheroid intl;
  intl.SetSpheroid(2);
  ASSERT_EQ(intl.GetName(), "International");
  CProjection projection;
  projection.SetSpheroid(&intl);
  projection.SetUTM(31, 0);
  // The types whose catalogue rows use the International spheroid.
  std::map<int, bool> expected;
  // SetProjection writes each row's spheroid into s through the pointer and returns false past the
  // last row, which ends the inner loop. Types without a match get no entry in the map.
  for (int type = 2; type < kProjectionTypes; ++type) {
    CSpheroid s;
    CProjection scratch;
    scratch.SetSpheroid(&s);
    for (int i = 0; scratch.SetProjection(i, type, 0); ++i)
      if (s.GetName() == "International" && s.GetCountry() == intl.GetCountry()) expected[type] = true;
  }
  const CProjection before = projection;
  // Cancel goes first: it has to bring back the UTM projection, which is compared with the copy
  // taken above and is also where the OK pass starts. The other way round, the accepted choice
  // would already have replaced it.
  for (const bool ok : {false, true}) {
    CSelectProjection picker;
    picker.SetProjection(&projection);
    Prompter().QueueForm([&](QDialog* d) {
      auto* types = Child<CGeodeticCombo>(d, 28136);
      EXPECT_GE(types->FindStringExact("U.T.M"), 0);
      for (int type = 2; type < kProjectionTypes; ++type) {
        if (type == PROJ_NORWEGIAN) continue;
        // Looking up a type that has no entry gives false, so such a type must be absent from the
        // combo.
        EXPECT_EQ(types->FindStringExact(CProjection::TypeNameOf(type)) >= 0, expected[type]) << type;
      }
      EXPECT_TRUE(types->Choose("Transverse Mercator"));
      // The choice reaches the caller's projection while the dialog is still open, which is why
      // Cancel has something to undo. The spheroid behind it must stay the same while rows are
      // tried.
      EXPECT_EQ(projection.GetType(), 2);
      EXPECT_EQ(intl.GetName(), "International");
      auto* rows = Child<CGeodeticCombo>(d, 28282);
      EXPECT_GT(rows->count(), 0);
      EXPECT_TRUE(rows->Choose(rows->EntryText(rows->count() - 1)));
      EXPECT_EQ(Child<CAngleStatic>(d, 28102)->Angle().Radians(), projection.GetOriginLongitude());
      EXPECT_EQ(Child<CScaleFactorStatic>(d, 28150)->text().isEmpty(), false);
      if (ok) SaveImage(d, "select_projection.png");
      return static_cast<int>(ok ? QDialog::Accepted : QDialog::Rejected);
    });
    const CProjection chosen = [&] {
      EXPECT_EQ(picker.DoModal(), ok ? IDOK : IDCANCEL);
      return projection;
    }();
    if (!ok) {
      EXPECT_EQ(projection.GetType(), before.GetType());
      EXPECT_EQ(projection.GetMethod(), before.GetMethod());
      EXPECT_EQ(projection.GetName(), before.GetName());
      EXPECT_EQ(projection.GetOriginLongitude(), before.GetOriginLongitude());
      EXPECT_EQ(projection.GetFalseEasting(), before.GetFalseEasting());
      EXPECT_EQ(projection.GetScaleFactor(), before.GetScaleFactor());
      EXPECT_EQ(projection.GetUTMZone(), 31);
      // The projection must still point at the caller's own spheroid object, and that object must
      // still hold the International values; either check could fail without the other.
      EXPECT_EQ(projection.GetSpheroid(), &intl);
      EXPECT_EQ(intl.GetName(), "International");
    } else {
      EXPECT_EQ(projection.GetType(), 2);
    }
  }
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

// Choosing a State Plane table row after a projection with an origin and a
// scale factor shows the origin and scale empty: the tables hold them, and
// the earlier projection's values once stayed on show.
TEST_F(ProjectionEditorTest, PickerShowsNoOriginOrScaleForAStatePlaneTableRow) {
  CSpheroid clarke;
  CProjection projection;
  projection.SetSpheroid(&clarke);
  ASSERT_TRUE(projection.SetProjection(0, PROJ_STATE_PLANE, 0));  // Clarke 1866, the tables' spheroid
  ASSERT_TRUE(projection.SetProjection(4, PROJ_LAMBERT, 0));      // "Puerto Rico", on the same spheroid
  // The starting origin must not be zero, and the labels must be filled at first, or finding them
  // empty later would prove nothing about the choice.
  ASSERT_NE(projection.GetOriginLatitude(), 0);
  CSelectProjection picker;
  picker.SetProjection(&projection);
  Prompter().QueueForm([&](QDialog* d) {
    EXPECT_FALSE(Child<QLabel>(d, 28096)->text().isEmpty());
    EXPECT_FALSE(Child<QLabel>(d, 28150)->text().isEmpty());
    EXPECT_TRUE(Child<CGeodeticCombo>(d, 28136)->Choose(CProjection::TypeNameOf(PROJ_STATE_PLANE)));
    EXPECT_EQ(projection.GetType(), PROJ_STATE_PLANE);
    for (int id : {28096, 28102, 28150, 28152}) EXPECT_TRUE(Child<QLabel>(d, id)->text().isEmpty()) << id;
    return static_cast<int>(QDialog::Rejected);
  });
  EXPECT_EQ(picker.DoModal(), IDCANCEL);
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

TEST_F(ProjectionEditorTest, PropertySheetChoosesThePageByTypeAndMethod) {
  CSpheroid s;
  CProjection p;
  p.SetSpheroid(&s);
  // Opens the property sheet on p, notes what its second page shows, cancels it and returns that
  // page's object name. Passing nullptr skips the picture.
  auto page = [&](const char* image) {
    std::string name;
    Prompter().QueueForm([&](QDialog* d) {
      auto* sheet = static_cast<CMyPropertySheet*>(d);
      EXPECT_EQ(sheet->GetPage(0)->objectName(), "CSpheroidPP");
      CPropertyPage* second = sheet->GetPage(1);
      EXPECT_EQ(second->Title(), "Projection");
      name = second->objectName().toStdString();
      if (image) SaveImage(second, image);
      if (name == "CStatePlanesPP") {
        m_labels.clear();
        // Labels and values have parallel ids: slot i pairs 28077 + i with 28196 + i, so the last
        // slot, 10, pairs 28087 with 28206.
        for (int i = 0; i < 11; ++i) {
          auto* label = second->findChild<QLabel*>(QString::number(28077 + i));
          auto* value = second->findChild<QLabel*>(QString::number(28196 + i));
          m_labels.push_back(label->isHidden() ? "" : label->text().toStdString() + "=" + value->text().toStdString());
        }
      }
      if (name == "CProjectionPP") m_caption = second->findChild<QGroupBox*>("28252")->title().toStdString();
      return static_cast<int>(QDialog::Rejected);
    });
    ProjectionProperties(&p, true);
    return name;
  };
  ASSERT_TRUE(p.SetProjection(11, PROJ_STATE_PLANE, 0));
  ASSERT_EQ(p.GetMethod(), 1);
  EXPECT_EQ(page("state_planes_lambert.png"), "CStatePlanesPP");
  ASSERT_EQ(m_labels.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(m_labels[i].substr(0, m_labels[i].find('=')), "L" + std::to_string(i + 1));
  // Counts the digits after the point: in "L5=0.1234567890" the size is 15 and the point is at 4,
  // so 15 - 4 - 1 = 10.
  EXPECT_EQ(m_labels[4].size() - m_labels[4].find('.') - 1, 10u);  // L5 "%.10lf"
  EXPECT_EQ(m_labels[6].find('.'), std::string::npos);             // L7 "%.0lf"
  ASSERT_TRUE(p.SetProjection(0, PROJ_STATE_PLANE, 0));
  ASSERT_EQ(p.GetMethod(), 2);
  EXPECT_EQ(page("state_planes_tm.png"), "CStatePlanesPP");
  // The Transverse Mercator constants use slots 0 to 2 and 6 to 8 and the rest are hidden. A
  // hidden slot is an empty string without '=', so substr returns it whole and it matches "".
  const char* tm[] = {"T1", "T3", "T5", "", "", "", "T2", "T4", "T6", "", ""};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(m_labels[i].substr(0, m_labels[i].find('=')), tm[i]) << i;
  // A State Plane row whose method is neither 1 nor 2 falls back to the general page, so the type
  // alone does not decide the page.
  for (const int row : {2, 3}) {
    ASSERT_TRUE(p.SetProjection(row, PROJ_STATE_PLANE, 0));
    EXPECT_TRUE(p.GetMethod() == 0 || p.GetMethod() == 3);
    EXPECT_EQ(page(nullptr), "CProjectionPP");
  }
  ASSERT_TRUE(p.SetProjection(0, PROJ_MERCATOR, 0));
  EXPECT_EQ(page(nullptr), "CMercatorPP");
  ASSERT_TRUE(p.SetProjection(0, PROJ_LAMBERT, 0));
  EXPECT_EQ(page(nullptr), "CLambertPP");
  ASSERT_TRUE(p.SetProjection(0, PROJ_STEREOGRAPHIC, 0));
  EXPECT_EQ(page("projection_page.png"), "CProjectionPP");
  EXPECT_EQ(m_caption, "Stereographic (" + p.GetMethodName() + ")");
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

}  // namespace
