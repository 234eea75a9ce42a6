// The spheroid editor on a temporary folder of its own, driven as a user
// drives it: the built-in rows, a spheroid added, edited and removed through
// Edit Spheroid with the file's bytes checked, the units preference, and the
// saves that must not pass for done (a read-only folder, Cancel in the
// title prompt, an existing file).
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/data_folders.h"
#include "common/settings.h"
#include "common_test.h"
#include "dialog_test_support.h"
#include "geodetic/dialogs/list_editor.h"
#include "geodetic/dialogs/spheroid_editor.h"
#include "list_editor_test.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "outside/controls/property_sheet.h"
#include "platform/fs.h"

namespace fs = std::filesystem;

namespace {

using DialogTest::Child;
using DialogTest::Leave;
using DialogTest::Type;

// The .SPD bytes: the two name lines, then a, b and 1/f as stored doubles.
std::string SpdBytes(const std::string& name, const std::string& country, double a, double b, double invf) {
  std::string bytes = name + "\n" + country + "\n";
  for (double v : {a, b, invf}) bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
  return bytes;
}

class SpheroidEditorTest : public ListEditorTest<CSpheroidEditor> {
 protected:
  // The row of a name in the first column.
  static int RowOfName(CSpheroidEditor* e, const std::string& name) {
    for (int k = 0; k < e->List()->GetItemCount(); ++k)
      if (e->List()->GetItemText(k, 0) == name) return k;
    return -1;
  }
  static bool UserButtonsShown(QDialog* d) {
    return !Child<QWidget>(d, 28255)->isHidden() || !Child<QWidget>(d, 28039)->isHidden();
  }
  std::string Read(const std::string& title) const {
    return Platform::Fs::ReadAll(fs::path(m_folder) / (title + ".SPD"));
  }
};

TEST_F(SpheroidEditorTest, EmptyFolderListsTheBuiltInSpheroidsSortedWithoutUserButtons) {
  RunEditor([&](CSpheroidEditor* e) {
    CMyListCtrl* list = e->List();
    ASSERT_EQ(list->GetItemCount(), 35);
    EXPECT_EQ(list->GetColumnCount(), 8);
    for (int k = 0; k < 35; ++k) {
      Choose(e, k);
      EXPECT_FALSE(UserButtonsShown(e)) << k;
      if (k > 0) {
        EXPECT_LE(Lower(e->Rows()[k - 1].displayName), Lower(e->Rows()[k].displayName)) << k;
      }
    }
    // The sphere of 6371000 m has no flattening to show.
    int sphere = -1;
    for (int k = 0; k < 35; ++k)
      if (e->Rows()[k].index == 34) sphere = k;
    ASSERT_GE(sphere, 0);
    EXPECT_EQ(list->GetItemText(sphere, 2), "6371000.00");
    EXPECT_EQ(list->GetItemText(sphere, 3), "6371000.00");
    for (int c = 4; c <= 6; ++c) EXPECT_EQ(list->GetItemText(sphere, c), "") << c;
    // WGS 84 as PROJ gives it (a 6378137, 1/f 298.257223563, e² 0.006694379990).
    const int wgs = RowOfName(e, "WGS 84");
    ASSERT_GE(wgs, 0);
    EXPECT_EQ(list->GetItemText(wgs, 2), "6378137.00");
    EXPECT_EQ(list->GetItemText(wgs, 3), "6356752.31");
    EXPECT_EQ(list->GetItemText(wgs, 4), "298.2572235630");
    EXPECT_EQ(list->GetItemText(wgs, 5), "0.0066943800");
    EXPECT_EQ(list->GetItemText(wgs, 6), "0.0067394967");
    EXPECT_TRUE(e->grab().toImage().save(QString::fromLatin1(TEST_BINARY_DIR) + "/spheroid_editor.png"));
  });
}

TEST_F(SpheroidEditorTest, AddEditAndRemoveWorkInTheEditorsFolder) {
  fs::create_directories(GetGlobalDataPath());
  RunEditor([&](CSpheroidEditor* e) {
    // Add: a new spheroid starts as WGS 84 and proposes its names as the title.
    Prompter().QueueForm([&](QDialog* d) {
      EXPECT_EQ(Child<CTextEdit>(d, 28172)->text(), "WGS 84");
      EXPECT_EQ(Child<CDistanceEdit>(d, 28161)->GetDistance(), 6378137.0);
      Type(Child<CTextEdit>(d, 28172), "Test Sphere");
      Type(Child<CTextEdit>(d, 28171), "Lab");
      Type(Child<CDistanceEdit>(d, 28161), "6378000");
      Type(Child<CRealEdit>(d, 28051), "250");  // outside 290 to 310
      EXPECT_DOUBLE_EQ(Child<CRealEdit>(d, 28051)->GetValue(), 297.0);
      Prompter().QueueForm([](QDialog* prompt) {
        EXPECT_EQ(prompt->windowTitle(), "Spheroid File Name");
        EXPECT_EQ(prompt->findChild<QLineEdit*>("FileName")->text(), "Test_Sphere_Lab");
        return static_cast<int>(QDialog::Accepted);
      });
      Child<QPushButton>(d, 1)->click();
      return d->result();
    });
    e->OnAddItem();
    ASSERT_EQ(e->List()->GetItemCount(), 36);
    const double b = 6378000.0 - 6378000.0 / 297.0;
    EXPECT_EQ(Read("Test_Sphere_Lab"), SpdBytes("Test Sphere", "Lab", 6378000.0, b, 297.0));
    EXPECT_TRUE(Platform::Fs::List(GetGlobalDataPath(), "*.SPD").empty());
    const int row = RowOfName(e, "Test Sphere");
    ASSERT_GE(row, 0);
    EXPECT_EQ(e->List()->GetItemImage(row), 1);
    Choose(e, row);
    EXPECT_TRUE(UserButtonsShown(e));

    // Edit: the file keeps its title, no prompt, and the row changes in place.
    const size_t asked = Prompter().Records().size();
    Prompter().QueueForm([&](QDialog* d) {
      EXPECT_EQ(Child<CTextEdit>(d, 28172)->text(), "Test Sphere");
      Type(Child<CTextEdit>(d, 28172), "AAA first by name");
      Child<QPushButton>(d, 1)->click();
      return d->result();
    });
    e->OnEditItem();
    EXPECT_EQ(Prompter().Records().size(), asked + 1);
    EXPECT_EQ(e->List()->GetItemText(row, 0), "AAA first by name");
    EXPECT_EQ(e->List()->GetItemCount(), 36);
    EXPECT_EQ(Read("Test_Sphere_Lab").substr(0, 18), "AAA first by name\n");

    // Remove: the question names the file title; No keeps it, Yes removes it.
    Prompter().QueueMsgBox(IDNO);
    e->OnRemoveItem();
    EXPECT_EQ(Prompter().Last().text, "Are You sure you want to delete Test_Sphere_Lab");
    EXPECT_TRUE(fs::exists(fs::path(m_folder) / "Test_Sphere_Lab.SPD"));
    Prompter().QueueMsgBox(IDYES);
    e->OnRemoveItem();
    EXPECT_FALSE(fs::exists(fs::path(m_folder) / "Test_Sphere_Lab.SPD"));
    EXPECT_EQ(e->List()->GetItemCount(), 35);
    EXPECT_FALSE(UserButtonsShown(e));
  });
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

// A file the loader refuses (here a 1/f that disagrees with its axes) is
// listed under its title as one that can't be read, never as the WGS 84 it
// falls back to; the good file beside it lists as itself.
TEST_F(SpheroidEditorTest, AFileThatCannotBeReadIsListedUnderItsTitle) {
  std::ofstream(fs::path(m_folder) / "Apart.SPD", std::ios::binary)
      << SpdBytes("Apart", "Test", 6378137.0, 6356752.314245, 300.0);
  std::ofstream(fs::path(m_folder) / "Whole.SPD", std::ios::binary)
      << SpdBytes("Whole", "Test", 6378137.0, 6378137.0 * (1 - 1 / 300.0), 300.0);
  RunEditor([&](CSpheroidEditor* e) {
    const int apart = RowOfName(e, "Apart");
    ASSERT_GE(apart, 0);
    EXPECT_EQ(e->List()->GetItemText(apart, 1), "(file can not be read)");
    EXPECT_EQ(e->List()->GetItemText(apart, 2), "");
    const int whole = RowOfName(e, "Whole");
    ASSERT_GE(whole, 0);
    EXPECT_EQ(e->List()->GetItemText(whole, 1), "Test");
    EXPECT_EQ(e->List()->GetItemText(whole, 4), "300.0000000000");
    int wgs84 = 0;
    for (int k = 0; k < e->List()->GetItemCount(); ++k) wgs84 += e->List()->GetItemText(k, 0) == "WGS 84";
    EXPECT_EQ(wgs84, 1);  // the built-in row alone
  });
}

TEST_F(SpheroidEditorTest, FeetShowInTheListAndTheDialogWhileTheFileKeepsMetres) {
  CSettings::WriteInt("Units", "Units Preference", 2);  // international feet
  CSpheroid s;
  s.SetPath(m_folder);
  s.SetNames("Feet", "Test");
  s.SetAxisAndFlattening(6378137.0, 298.257223563);
  ASSERT_TRUE(s.SaveFile("Feet"));
  const std::string before = Read("Feet");
  RunEditor([&](CSpheroidEditor* e) {
    const int row = RowOfName(e, "Feet");
    ASSERT_GE(row, 0);
    EXPECT_EQ(e->List()->GetItemText(row, 2), "20925646.33");  // 6378137 / 0.3048
    Choose(e, row);
    Prompter().QueueForm([&](QDialog* d) {
      EXPECT_NEAR(Child<CDistanceEdit>(d, 28161)->text().toDouble(), 20925646.325, 1e-3);
      Child<QPushButton>(d, 1)->click();
      return d->result();
    });
    e->OnEditItem();
  });
  EXPECT_EQ(Read("Feet"), before);
}

TEST_F(SpheroidEditorTest, SavesThatFailOrAreCancelledKeepTheDialogOpenAndWriteNothing) {
  CEditSpheroid dlg;
  dlg.m_Folder = m_folder;
  // An existing file of the proposed title.
  CSpheroid old;
  old.SetPath(m_folder);
  old.SetNames("Old", "");
  old.SetAxisAndFlattening(6378000.0, 300.0);
  ASSERT_TRUE(old.SaveFile("WGS_84_"));
  const std::string oldBytes = Read("WGS_84_");
  Prompter().QueueForm([&](QDialog* d) {
    auto* ok = Child<QPushButton>(d, 1);
    // Cancel in the prompt: back in the dialog, nothing written.
    Prompter().QueueForm([](QDialog* prompt) {
      EXPECT_EQ(prompt->findChild<QLineEdit*>("FileName")->text(), "WGS_84_");
      return static_cast<int>(QDialog::Rejected);
    });
    ok->click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    // The proposal names an existing file: No asks again, and Cancel leaves it.
    Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
    Prompter().QueueMsgBox(IDNO);
    Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Rejected); });
    ok->click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(Read("WGS_84_"), oldBytes);
    // A file that cannot be written (a folder holds its name, which no
    // permission lets a file replace): the failure is said and the dialog stays.
    fs::create_directory(fs::path(m_folder) / "Fresh.SPD");
    Prompter().QueueForm([](QDialog* prompt) {
      prompt->findChild<QLineEdit*>("FileName")->setText("Fresh");
      return static_cast<int>(QDialog::Accepted);
    });
    Prompter().QueueMsgBox(IDOK);
    ok->click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_NE(Prompter().Last().text.find("could not be written"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(fs::path(m_folder) / "Fresh.SPD"));
    return static_cast<int>(QDialog::Rejected);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(Prompter().Unanswered(), 0);
  EXPECT_EQ(Read("WGS_84_"), oldBytes);
  // Yes to replacing writes the new spheroid over the old file.
  CEditSpheroid again;
  again.m_Folder = m_folder;
  Prompter().QueueForm([&](QDialog* d) {
    Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
    Prompter().QueueMsgBox(IDYES);
    Child<QPushButton>(d, 1)->click();
    return d->result();
  });
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(Read("WGS_84_").substr(0, 8), "WGS 84\n\n");
}

// The axes take no minus; a shape no projection can work on (here b = 1 m,
// a flattening of almost 1) is refused by OK with a message, the dialog
// stays and nothing is written; put right, it saves.
TEST_F(SpheroidEditorTest, ANonsenseShapeIsRefused) {
  CEditSpheroid dlg;
  dlg.m_Folder = m_folder;
  Prompter().QueueForm([&](QDialog* d) {
    auto* a = Child<CDistanceEdit>(d, 28161);
    auto* b = Child<CDistanceEdit>(d, 28162);
    // An axis no Earth has, then a flattening none has: each is named and
    // the dialog stays.
    Type(a, "1e300");
    Type(b, "6356000");
    Prompter().QueueMsgBox(IDOK);
    Child<QPushButton>(d, 1)->click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_NE(Prompter().Last().text.find("Earth-sized"), std::string::npos);
    Type(a, "-6378000");
    EXPECT_EQ(a->GetDistance(), 6378000.0);
    Type(b, "1");
    Prompter().QueueMsgBox(IDOK);
    Child<QPushButton>(d, 1)->click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(Prompter().Last().kind, "MsgBox");
    EXPECT_NE(Prompter().Last().text.find("flattening"), std::string::npos);
    Type(b, "6356810.631");  // 1/f 301
    // A semi-major axis typed alone keeps b and 1/f, which then tell two
    // shapes: named, and the dialog stays until b is typed again.
    Type(a, "6378100");
    Prompter().QueueMsgBox(IDOK);
    Child<QPushButton>(d, 1)->click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(Prompter().Last().kind, "MsgBox");
    EXPECT_NE(Prompter().Last().text.find("inverse flattening must agree"), std::string::npos);
    Type(b, "6356810.631");
    Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
    Child<QPushButton>(d, 1)->click();
    return d->result();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(Platform::Fs::List(m_folder, "*.SPD").size(), 1u);
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

TEST_F(SpheroidEditorTest, ProposedTitlesReplaceWhatAFileNameCannotHold) {
  const struct {
    const char* name;
    const char* country;
    const char* title;
  } cases[] = {{"WGS 84", "", "WGS_84_"},
               {"Ordnance Survey", "National Grid", "Ordnance_Survey_National_Grid"},
               {"", "", "_"},
               {"A/B", "C:D", "A_B_C_D"},
               {"St. Kitts", "x", "St._Kitts_x"}};
  for (const auto& c : cases) {
    EXPECT_EQ(GeodeticDialogs::ProposedFileTitle(c.name, c.country), c.title) << c.name;
    EXPECT_TRUE(CEditFileNameDlg::IsSafeFileTitle(c.title)) << c.title;
  }
}

TEST_F(SpheroidEditorTest, PropertiesShowTheSpheroidWithTheLibrarysPages) {
  CSpheroid s;
  s.SetSpheroid(0);
  for (const bool edit : {true, false}) {
    Prompter().QueueForm([&](QDialog* d) {
      auto* sheet = static_cast<CMyPropertySheet*>(d);
      EXPECT_EQ(sheet->windowTitle(), "Properties");
      EXPECT_GE(sheet->GetPageCount(), 2);
      CPropertyPage* page = sheet->GetPage(0);
      EXPECT_EQ(page->Title(), "Spheroid");
      EXPECT_EQ(page->findChild<QGroupBox*>("32155")->title(), "WGS 84");
      EXPECT_EQ(page->findChild<QLabel*>("28051")->text().trimmed(), "298.2572235630");
      if (edit) {
        EXPECT_TRUE(page->grab().toImage().save(QString::fromLatin1(TEST_BINARY_DIR) + "/spheroid_page.png"));
      }
      return static_cast<int>(QDialog::Rejected);
    });
    SpheroidProperties(&s, edit);
  }
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

}  // namespace
