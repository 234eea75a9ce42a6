// The datum editor on a temporary folder: the built-in Helmert rows, a user
// datum's columns (trailing zeros stripped, empty rotations and scale), the
// units preference, Edit Datum adding, editing and removing in that folder,
// its saves that must not pass for done, and the Helmert page.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <cctype>
#include <filesystem>

#include "common/settings.h"
#include "common_test.h"
#include "dialog_test_support.h"
#include "geodetic/dialogs/datum_editor.h"
#include "list_editor_test.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/fs.h"

namespace fs = std::filesystem;

namespace {

using DialogTest::Child;
using DialogTest::Type;

class DatumEditorTest : public ListEditorTest<CDatumEditor> {
 protected:
  // A user datum "<title>.DMF" with the given translations and no rotations.
  void SaveDatum(const char* title, double dx, double dy, double dz) {
    CDatum d;
    CSpheroid to;
    d.SetTo(&to, nullptr);
    d.SetFolder(m_folder);
    d.SetNames("User", "Grid", title);
    d.SetDX(dx);
    d.SetDY(dy);
    d.SetDZ(dz);
    d.SetFileName(title);
    ASSERT_TRUE(d.SaveHelmertFile());
  }
  static bool UserButtonsShown(QDialog* d) { return !Child<QWidget>(d, 28270)->isHidden(); }
};

TEST_F(DatumEditorTest, EmptyFolderListsTheHelmertRowsWhichCannotBeEdited) {
  RunEditor([&](CDatumEditor* e) {
    ASSERT_EQ(e->List()->GetItemCount(), 54);
    EXPECT_EQ(e->List()->GetColumnCount(), 12);
    for (int k = 0; k < 54; ++k) {
      if (k > 0) {
        EXPECT_LE(Lower(e->Rows()[k - 1].displayName), Lower(e->Rows()[k].displayName)) << k;
      }
      Choose(e, k);
      EXPECT_FALSE(UserButtonsShown(e)) << k;
    }
    const size_t asked = Prompter().Records().size();
    e->OnEditItem();
    e->OnDblclkList(0);
    EXPECT_EQ(Prompter().Records().size(), asked);
    EXPECT_TRUE(e->grab().toImage().save(QString::fromLatin1(TEST_BINARY_DIR) + "/datum_editor.png"));
  });
}

TEST_F(DatumEditorTest, UserRowStripsZerosFollowsTheUnitAndThePageKeepsMetres) {
  SaveDatum("Plain", 1.5, 2, -3.25);
  RunEditor([&](CDatumEditor* e) {
    ASSERT_EQ(e->List()->GetItemCount(), 55);
    const int row = RowOf(e, "Plain");
    ASSERT_GE(row, 0);
    const char* expected[] = {"User", "Grid", "Plain", "1.5", "2", "-3.25", "", "", "", "", "", ""};
    for (int c = 0; c < 12; ++c) EXPECT_EQ(e->List()->GetItemText(row, c), expected[c]) << c;
  });
  CSettings::WriteInt("Units", "Units Preference", 2);  // international feet
  RunEditor([&](CDatumEditor* e) {
    EXPECT_EQ(e->List()->GetItemText(RowOf(e, "Plain"), 3), "4.921");  // 1.5 / 0.3048
  });
  CDatum d;
  CSpheroid to;
  d.SetTo(&to, nullptr);
  d.SetFolder(m_folder);
  ASSERT_TRUE(d.LoadHelmertFile("Plain"));
  CDatumPP page;
  page.m_pDatum = &d;
  page.OnInitDialog();
  page.OnSetActive();
  EXPECT_EQ(page.findChild<QLabel*>("28015")->text().trimmed(), "+1.500");
  EXPECT_EQ(page.findChild<QLabel*>("28141")->text(), "Position Vector");
  EXPECT_EQ(page.findChild<QLabel*>("28261")->text(), "(European Bursa-Wolf)");
  EXPECT_TRUE(page.grab().toImage().save(QString::fromLatin1(TEST_BINARY_DIR) + "/datum_page.png"));
}

TEST_F(DatumEditorTest, AddEditAndRemoveADatumWhoseTitleHoldsPoints) {
  RunEditor([&](CDatumEditor* e) {
    Prompter().QueueForm([&](QDialog* d) {
      Type(Child<CTextEdit>(d, 28055), "WGS 84");
      Type(Child<CTextEdit>(d, 28177), "E.D. 50");
      Type(Child<CTextEdit>(d, 28027), "North Sea");
      Type(Child<CDistanceEdit>(d, 28030), "-89.5");
      Type(Child<CRealEdit>(d, 28147), "-0.156");
      auto* method = Child<CGeodeticCombo>(d, 28141);
      EXPECT_EQ(method->EntryText(1), "Co-ordinate Frame ( US Dept of Defense)");
      EXPECT_TRUE(method->Choose("Co-ordinate Frame ( US Dept of Defense)"));
      EXPECT_TRUE(d->grab().toImage().save(QString::fromLatin1(TEST_BINARY_DIR) + "/edit_datum.png"));
      // Cancel in the prompt first: back in the dialog, nothing written.
      Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Rejected); });
      Child<QPushButton>(d, 1)->click();
      EXPECT_NE(d->result(), QDialog::Accepted);
      EXPECT_TRUE(Platform::Fs::List(m_folder, "*").empty());
      Prompter().QueueForm([](QDialog* prompt) {
        EXPECT_EQ(prompt->windowTitle(), "Datum File Name");
        EXPECT_EQ(prompt->findChild<QLineEdit*>("FileName")->text(), "WGS_84_E.D._50_North_Sea");
        return static_cast<int>(QDialog::Accepted);
      });
      Child<QPushButton>(d, 1)->click();
      return d->result();
    });
    e->OnAddItem();
    ASSERT_EQ(e->List()->GetItemCount(), 55);
    const int row = RowOf(e, "WGS_84_E.D._50_North_Sea");
    ASSERT_GE(row, 0);
    EXPECT_EQ(e->List()->GetItemText(row, 3), "-89.5");
    EXPECT_EQ(e->List()->GetItemText(row, 8), "-0.156");
    EXPECT_EQ(e->List()->GetItemText(row, 10), "Co-ordinate Frame");

    // A second datum of the same names proposes the existing file: refused,
    // then cancelled, it writes nothing; confirmed, it replaces the file.
    const std::string before = Platform::Fs::ReadAll(fs::path(m_folder) / "WGS_84_E.D._50_North_Sea.DMF");
    for (const int answer : {IDNO, IDYES}) {
      Prompter().QueueForm([&, answer](QDialog* d) -> int {
        Type(Child<CTextEdit>(d, 28055), "WGS 84");
        Type(Child<CTextEdit>(d, 28177), "E.D. 50");
        Type(Child<CTextEdit>(d, 28027), "North Sea");
        Type(Child<CDistanceEdit>(d, 28030), "7");
        Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
        Prompter().QueueMsgBox(answer);
        if (answer == IDNO) Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Rejected); });
        const size_t asked = Prompter().Records().size();
        Child<QPushButton>(d, 1)->click();
        EXPECT_GT(Prompter().Records().size(), asked + 1);
        if (Prompter().Records().size() > asked + 1) {
          EXPECT_NE(Prompter().Records()[asked + 1].text.find("already exists"), std::string::npos);
        }
        if (answer == IDNO) {
          EXPECT_NE(d->result(), QDialog::Accepted);
          EXPECT_EQ(Platform::Fs::ReadAll(fs::path(m_folder) / "WGS_84_E.D._50_North_Sea.DMF"), before);
          return static_cast<int>(QDialog::Rejected);
        }
        return d->result();
      });
      e->OnAddItem();
    }
    ASSERT_EQ(e->List()->GetItemCount(), 55);
    EXPECT_EQ(e->List()->GetItemText(RowOf(e, "WGS_84_E.D._50_North_Sea"), 3), "7");
    Prompter().QueueForm([&](QDialog* d) {  // back to the first values
      Type(Child<CDistanceEdit>(d, 28030), "-89.5");
      Type(Child<CRealEdit>(d, 28147), "-0.156");
      Child<QPushButton>(d, 1)->click();
      return d->result();
    });
    Choose(e, RowOf(e, "WGS_84_E.D._50_North_Sea"));
    e->OnEditItem();
    EXPECT_EQ(RowOf(e, "WGS_84_E.D._50_North_Sea"), row);

    // It opens again with its values; zeroing the rotation empties its columns in place.
    Choose(e, row);
    Prompter().QueueForm([&](QDialog* d) {
      EXPECT_EQ(Child<CTextEdit>(d, 28177)->text(), "E.D. 50");
      EXPECT_NEAR(Child<CDistanceEdit>(d, 28030)->GetDistance(), -89.5, 1e-9);
      Type(Child<CRealEdit>(d, 28147), "0");
      Child<QPushButton>(d, 1)->click();
      return d->result();
    });
    e->OnEditItem();
    EXPECT_EQ(e->List()->GetItemText(row, 8), "");
    EXPECT_EQ(e->List()->GetItemText(row, 10), "");

    // A failed save is said and nothing is lost.
    fs::create_directory(fs::path(m_folder) / "Blocked.DMF");
    Prompter().QueueForm([&](QDialog* d) {
      Prompter().QueueForm([](QDialog* prompt) {
        prompt->findChild<QLineEdit*>("FileName")->setText("Blocked");
        return static_cast<int>(QDialog::Accepted);
      });
      Prompter().QueueMsgBox(IDOK);
      Child<QPushButton>(d, 1)->click();
      EXPECT_NE(Prompter().Last().text.find("could not be written"), std::string::npos);
      return d->result();
    });
    e->OnAddItem();
    EXPECT_EQ(e->List()->GetItemCount(), 55);
    fs::remove(fs::path(m_folder) / "Blocked.DMF");

    Choose(e, RowOf(e, "WGS_84_E.D._50_North_Sea"));
    Prompter().QueueMsgBox(IDYES);
    e->OnRemoveItem();
    EXPECT_EQ(Prompter().Last().text, "Are You sure you want to delete WGS_84_E.D._50_North_Sea");
    EXPECT_EQ(e->List()->GetItemCount(), 54);
    EXPECT_TRUE(Platform::Fs::List(m_folder, "*").empty());
  });
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

}  // namespace

namespace {

// The three export buttons under the list keep one face; a caption wider
// than its button goes on two lines that each fit, a word broken between
// them hyphenated ("Spreadsheet" was once shrunk to half the size of "CSV"
// and "Print" instead, then shown as "Spread" over "sheet").
TEST_F(DatumEditorTest, ExportButtonsShareOneFaceAndShowTheirWholeCaptions) {
  RunEditor([](CDatumEditor* e) {
    const struct {
      int id;
      const char* caption;
    } buttons[] = {{32377, "Spreadsheet"}, {32376, "CSV"}, {32380, "Print"}};
    for (const auto& b : buttons) {
      const auto* button = Child<QPushButton>(e, b.id);
      ASSERT_NE(button, nullptr) << b.caption;
      EXPECT_EQ(button->font(), e->font()) << b.caption;
      const QFontMetrics metrics(button->font());
      for (const QString& line : button->text().split('\n'))
        EXPECT_LT(metrics.horizontalAdvance(line), button->width()) << line.toStdString();
      // A word broken between the lines shows its hyphen.
      const QString shown = button->text();
      for (qsizetype at = shown.indexOf('\n'); at >= 0; at = shown.indexOf('\n', at + 1))
        EXPECT_EQ(shown.mid(at - 1, 1), "-") << shown.toStdString();
      EXPECT_EQ(QString(shown).remove("-\n").toStdString(), b.caption) << shown.toStdString();
    }
  });
}

}  // namespace
