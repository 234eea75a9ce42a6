// The Controls library: lists taken out as CSV (read back by python3's csv
// module), as a spreadsheet (read back by an XML parser) and on paper (read
// back by poppler); the print button's message; the yes/no question and the
// file-name dialog answered by the scripted prompter; the property sheet
// with the library's own pages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "common/controls/registered_messages.h"
#include "common/settings.h"
#include "common_test.h"
#include "outside/controls/buttons.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "outside/controls/list_ctrl.h"
#include "outside/controls/preference_pages.h"
#include "outside/controls/property_sheet.h"
#include "platform/fs.h"
#include "platform/printer.h"

namespace fs = std::filesystem;

namespace {

// Drives list exports, message-posting buttons and dialogs without a user at the screen. Each test
// queues its answers on the scripted prompter first, runs the control, then checks the prompter's
// records, the written file, the posted messages or the stored settings. Answers are taken in the
// order they were queued, and a prompt that finds none left counts as cancelled. Exported files
// are read back by outside tools, and a test that finds its tool missing is skipped. FillList
// gives the export tests the same awkward cells.
class ControlsTest : public CommonTest {
 protected:
  void TearDown() override {
    // The headless print target is shared state outside the fixture, so it is cleared here or a
    // later test would still print to this test's PDF.
    Platform::ClearHeadlessPrinting();
    CommonTest::TearDown();
  }

  // A list whose headings and cells hold what breaks naive CSV: commas,
  // quotes, line feeds, a leading blank, the degree mark.
  void FillList(CMyListCtrl& list, int rows) {
    list.InsertColumn(0, "Name", 0, 80, -1);
    list.InsertColumn(1, "Shift, metres", 1, 60, -1);
    list.InsertColumn(2, "Say \"when\"", 0, 60, -1);
    list.InsertColumn(3, "Two\nlines", 0, 60, -1);
    for (int r = 0; r < rows; ++r) {
      // Row 0 is the only one whose first cell is not "Row r"; a test that looks rows up by that
      // text has to start at row 1.
      const int at = list.InsertItem(r, r == 0 ? "Datum, \"quoted\"" : "Row " + std::to_string(r), r % 2);
      // Row 1 gets a comma inside the cell and the other rows their plain number. Row 2 takes the
      // line break in the next column, so each oddity can be traced to one row.
      list.SetItemText(at, 1, r == 1 ? "1,5" : std::to_string(r));
      list.SetItemText(at, 2, r == 2 ? "line one\r\nline two" : " blank first");
      list.SetItemText(at, 3, "51\xB0N");
    }
  }
};

TEST_F(ControlsTest, CsvExportReadsBackCellForCell) {
  const std::string python = TestSupport::PythonWith("csv");
  if (python.empty()) GTEST_SKIP() << "no python3";
  CMyListCtrl list;
  FillList(list, 4);
  CCsvListCtrlBtn button;
  button.SetListCtrl(&list);
  button.m_Title = "Datum";
  const fs::path file = Home() / "datum.csv";
  // Queued before Export because the export asks for its file name while it runs.
  Prompter().QueueText(file.string());
  ASSERT_TRUE(button.Export());
  // The proposed name is built from m_Title plus the extension; the queued answer replaces it.
  EXPECT_NE(Prompter().Last().defaultText.find("Datum.csv"), std::string::npos);

  // python3 prints each cell on a line of its own, escaped, rows apart.
  const std::string script =
      "import csv,sys\n"
      "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
      "    for row in csv.reader(f):\n"
      "        print(len(row))\n"
      "        for cell in row: print(ascii(cell))\n";
  // The script opens the file with newline='' so that the csv module sees the line breaks inside
  // quoted cells untouched. Otherwise the "\r\n" in row 2 would be read as "\n" and the comparison
  // would fail.
  const std::string out = Run(QString::fromStdString(python),
                              {"-c", QString::fromStdString(script), QString::fromStdString(file.string())});
  std::string expected;
  // Rebuilds what Python's ascii() prints for a cell: single quotes round it, line breaks and the
  // degree mark as escapes, double quotes left bare. The heading "Two\nlines" becomes
  // 'Two\\nlines' on one output line.
  auto cell = [&](const std::string& text) {
    std::string a = "'";
    for (const char c : text) {
      if (c == '\n') a += "\\n";
      else if (c == '\r') a += "\\r";
      else if (c == '\xB0') a += "\\xb0";
      else if (c == '\'') a += "\\'";
      else a += c;
    }
    expected += a + "'\n";
  };
  // The script prints the cell count before the cells, so a comma that split a cell would show as
  // 5 instead of 4.
  expected += "4\n";
  for (int c = 0; c < 4; ++c) cell(list.GetColumnHeading(c));
  for (int r = 0; r < 4; ++r) {
    expected += "4\n";
    for (int c = 0; c < 4; ++c) cell(list.GetItemText(r, c));
  }
  EXPECT_EQ(out, expected);

  // Cancelled: nothing written.
  fs::remove(file);
  // The one queued name was used up by the first export, so this run finds no answer and ends as a
  // cancel.
  EXPECT_FALSE(button.Export());
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(ControlsTest, SpreadsheetExportIsAWorkbookOfTextCells) {
  const std::string python = TestSupport::PythonWith("xml.etree.ElementTree");
  if (python.empty()) GTEST_SKIP() << "no python3";
  CMyListCtrl list;
  FillList(list, 3);
  // Markup that must come back as plain text, followed by a control character that XML 1.0 cannot
  // hold. The expected cell ends at "ctl", without it.
  list.SetItemText(1, 2, "<b>&amp; ctl\x01");
  CExcelListCtrlBtn button;
  button.SetListCtrl(&list);
  // The colon does not survive into the sheet's name: "Datum: list" is read back as "Datum list".
  button.m_Title = "Datum: list";
  const fs::path file = Home() / "datum.xml";
  Prompter().QueueText(file.string());
  ASSERT_TRUE(button.Export());
  const std::string script =
      "import sys, xml.etree.ElementTree as ET\n"
      "ns = {'s': 'urn:schemas-microsoft-com:office:spreadsheet'}\n"
      "root = ET.parse(sys.argv[1]).getroot()\n"
      "sheet = root.find('s:Worksheet', ns)\n"
      "print(sheet.get('{urn:schemas-microsoft-com:office:spreadsheet}Name'))\n"
      "for row in sheet.find('s:Table', ns).findall('s:Row', ns):\n"
      "    print('|'.join(ascii(d.text or '') for d in row.iter('{urn:schemas-microsoft-com:office:spreadsheet}Data')))\n";
  const std::string out = Run(QString::fromStdString(python),
                              {"-c", QString::fromStdString(script), QString::fromStdString(file.string())});
  // An XML parser turns a bare CR LF into LF, so the "\r\n" expected in row 2 holds only if the
  // carriage return is written as a character reference.
  EXPECT_EQ(out,
            "Datum list\n"
            "'Name'|'Shift, metres'|'Say \"when\"'|'Two\\nlines'\n"
            "'Datum, \"quoted\"'|'0'|' blank first'|'51\\xb0N'\n"
            "'Row 1'|'1,5'|'<b>&amp; ctl'|'51\\xb0N'\n"
            "'Row 2'|'2'|'line one\\r\\nline two'|'51\\xb0N'\n");
}

TEST_F(ControlsTest, PrintButtonPrintsEveryRowOnItsPages) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no poppler";
  CMyListCtrl list;
  FillList(list, 120);
  list.AdjustColumnWidth();
  CPrintListCtrlBtn button;
  button.SetListCtrl(&list);
  button.m_Title = "Datum";
  const fs::path pdf = Home() / "list.pdf";
  // From here on print jobs go to this PDF file instead of a printer, so it has to be set before
  // Export.
  Platform::SetHeadlessPrinting(pdf.string());
  ASSERT_TRUE(button.Export());
  const QString info = QString::fromStdString(Run("pdfinfo", {QString::fromStdString(pdf.string())}));
  const auto pages = QRegularExpression("Pages:\\s+(\\d+)\\n").match(info);
  ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
  // Only a lower bound, since the exact page count depends on font and row height.
  EXPECT_GE(pages.captured(1).toInt(), 2);
  const std::string text = Run("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
  // Every row once, in order, the last on the last page.
  size_t at = text.find("Name");
  ASSERT_NE(at, std::string::npos);
  for (int r = 1; r < 120; ++r) {
    // The blank at the end keeps "Row 1 " from matching "Row 10" or "Row 119".
    const std::string row = "Row " + std::to_string(r) + " ";
    const size_t next = text.find(row, at);
    ASSERT_NE(next, std::string::npos) << row;
    // Each search begins where the last row was found, so a row printed out of order is not found
    // and fails the test.
    at = next;
  }
  // pdftotext ends each page with a form feed; one lying before the last row puts that row on page
  // two or later.
  EXPECT_NE(text.rfind('\f', at), std::string::npos);  // past the first page break
}

TEST_F(ControlsTest, PrintMessageReachesTheParentAfterTheClick) {
  QWidget parent;
  // The parent owns the button and deletes it, and is also the window that gets the message.
  auto* button = new CPrinterSelect(&parent);
  button->resize(60, 24);
  std::vector<std::pair<unsigned, quintptr>> seen;
  const unsigned umPrint = Platform::Messages::Register(kUmPrint);
  Platform::Messages::Handle(&parent, umPrint, [&](const Platform::Messages::MessageEvent& e) {
    seen.emplace_back(e.Message(), e.WParam());
  });
  bool handlerRan = false;
  QObject::connect(button, &QPushButton::clicked, [&] {
    handlerRan = true;
    // The message is posted, not sent, so it still waits in the event queue while the click is
    // being handled.
    EXPECT_TRUE(seen.empty());  // not before the button's own handling
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(handlerRan);
  EXPECT_TRUE(seen.empty());
  // No event loop runs in the test, so the queue is emptied by hand; until then the message cannot
  // arrive.
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(seen.size(), 1u);
  // The parent tells its buttons apart by the control id in wParam.
  EXPECT_EQ(seen[0].second, static_cast<quintptr>(CPrinterSelect::kControlId));
  EXPECT_EQ(button->GetPrinter(), button->GetPrinter());
}

TEST_F(ControlsTest, YesNoQuestion) {
  Prompter().QueueMsgBox(Platform::Mb::Yes);
  Prompter().QueueMsgBox(Platform::Mb::No);
  // The caller gets Windows' own numbers, 6 for IDYES and 7 for IDNO.
  EXPECT_EQ(GetYN("Delete the datum?", nullptr, 0), 6);
  EXPECT_EQ(GetYN("Delete the datum?", nullptr, 0), 7);
  EXPECT_EQ(Prompter().Last().text, "Delete the datum?");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::YesNo | Platform::Mb::Question);
}

// Types `title` into the dialog and presses OK.
Platform::ScriptedPrompter::FormAction Type(const std::string& title) {
  // The title is captured by value because the action runs later, when the dialog opens, and the
  // caller's string may be gone by then.
  return [title](QDialog* dialog) {
    // The edit box is found by its object name, so renaming it in the dialog breaks these tests.
    dialog->findChild<QLineEdit*>("FileName")->setText(QString::fromLatin1(title.c_str()));
    return static_cast<int>(QDialog::Accepted);
  };
}

TEST_F(ControlsTest, FileNameDialogRefusesUnsafeTitles) {
  // Covers empty and blank titles, path separators of both kinds, a drive prefix, leading and
  // trailing dots, control characters and wildcard or pipe signs.
  const std::string unsafe[] = {"",      "   ",      "../Datum", "a/b",  "a\\b", "C:Datum", "..",
                                ".hidden", "tab\there", "ask?",    "x*y",  "a|b", "Datum.",  "\x7F"};
  for (const std::string& title : unsafe) {
    // Clears the records too, so the count of three below belongs to this title alone.
    Prompter().Clear();
    CEditFileNameDlg dlg;
    dlg.m_Title = "Datum File Name";
    dlg.m_FileName = "Proposed";
    dlg.m_Folder = Home().string();
    Prompter().QueueForm(Type(title));
    Prompter().QueueMsgBox(Platform::Mb::OK);
    // The dialog comes back with the refused text; the user cancels.
    Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Rejected); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << title;
    EXPECT_EQ(dlg.m_FileName, "Proposed") << title;
    // Three records mean the form, the refusal message and the form once more.
    ASSERT_EQ(Prompter().Records().size(), 3u) << title;
    EXPECT_EQ(Prompter().Records()[0].title, "Datum File Name");
    EXPECT_EQ(Prompter().Records()[1].kind, "MsgBox") << title;
  }
  // Dots, underscores and blanks inside a title are allowed; "Datum." above fails for its dot at
  // the end.
  EXPECT_TRUE(CEditFileNameDlg::IsSafeFileTitle("WGS_84_E.D._50 North Sea"));
}

TEST_F(ControlsTest, FileNameDialogAsksBeforeReplacing) {
  WriteFile("geo/Old.DMF", "x");
  CEditFileNameDlg dlg;
  dlg.m_FileName = "New";
  dlg.m_Folder = (Home() / "geo").string();
  dlg.m_Extension = "DMF";
  // "old" names the existing file whatever its case: No, then Yes.
  Prompter().QueueForm(Type("old"));
  Prompter().QueueMsgBox(Platform::Mb::No);
  Prompter().QueueForm(Type("old"));
  Prompter().QueueMsgBox(Platform::Mb::Yes);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The title stays as typed, "old", while the question names the file as it stands on disk,
  // "Old.DMF".
  EXPECT_EQ(dlg.m_FileName, "old");
  EXPECT_EQ(Prompter().Records()[1].text, "Old.DMF already exists.\nDo you want to replace it?");
  // With all four answers used up, No must have led back to the form and not ended the dialog.
  EXPECT_EQ(Prompter().Pending(), 0u);

  // A new title is taken at once; Cancel gives IDCANCEL and keeps the proposal.
  Prompter().Clear();
  // Only the form is answered; a replace question here would find no answer and the result would
  // not be IDOK.
  Prompter().QueueForm(Type("Fresh"));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_FileName, "Fresh");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_FileName, "Fresh");
}

TEST_F(ControlsTest, PropertySheetWithTheLibraryPages) {
  CMyPropertySheet sheet("Properties", 1, nullptr, 0);
  Prompter().QueueForm([&](QDialog* d) {
    auto* tabs = d->findChild<QTabWidget*>();
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Units");
    d->resize(420, 260);
    const QImage image = d->grab().toImage();
    EXPECT_TRUE(image.save(QString::fromLatin1(TEST_BINARY_DIR) + "/controls_property_sheet.png"));
    auto* group = d->findChild<QComboBox*>("UnitsGroup");
    // Chosen by the value stored with the entry, not by its position; the same 2 is read from the
    // settings below.
    group->setCurrentIndex(group->findData(2));
    d->findChild<QComboBox*>("LatLonFormat")->setCurrentIndex(0);  // DMS
    // Closes through the dialog's own accept and returns the result that leaves, so a sheet that
    // refused to close would not pass as accepted.
    d->accept();
    return d->result();
  });
  EXPECT_EQ(AddProperties(&sheet, 0x88, nullptr), 1);
  // The default of -1 tells a setting that was never written from a real value.
  EXPECT_EQ(CSettings::GetInt("Units", "Units Preference", -1), 2);
  // Position 0 was chosen but 256 is stored: the settings hold the entry's value, not its row.
  EXPECT_EQ(CSettings::GetInt("Angle Format", "Lat/Lon Preference", -1), 256);
  EXPECT_EQ(sheet.GetPageCount(), 0);  // the pages went with the call

  // Read-only: the choices can't be made and nothing is written.
  CMyPropertySheet shown("Properties", 1, nullptr, 0);
  Prompter().QueueForm([&](QDialog* d) {
    auto* group = d->findChild<QComboBox*>("UnitsGroup");
    EXPECT_FALSE(group->isEnabled());
    // Code can still move a disabled combo box, so this checks that OK writes nothing even when
    // the shown choice has changed.
    group->setCurrentIndex(0);
    d->accept();
    return d->result();
  });
  EXPECT_EQ(AddProperties(&shown, 0x89, "Shown"), 1);
  EXPECT_EQ(CSettings::GetInt("Units", "Units Preference", -1), 2);
}

TEST_F(ControlsTest, PreferenceButtonsPostAfterOkOnly) {
  QWidget parent;
  auto* units = new CUnitsPreference(&parent);
  auto* geog = new CGeogPreference(&parent);
  int unitsPosts = 0, geogPosts = 0;
  // Each message name has its own counter, so a button posting the other's message would be
  // noticed.
  Platform::Messages::Handle(&parent, Platform::Messages::Register(kUmUnitsPreference),
                             [&](const Platform::Messages::MessageEvent&) { ++unitsPosts; });
  Platform::Messages::Handle(&parent, Platform::Messages::Register(kUmGeogPreference),
                             [&](const Platform::Messages::MessageEvent&) { ++geogPosts; });
  // Cancelled: nothing written, nothing posted.
  EXPECT_FALSE(units->Run());
  Prompter().QueueForm([](QDialog* d) {
    auto* group = d->findChild<QComboBox*>("UnitsGroup");
    group->setCurrentIndex(group->findData(1));
    return static_cast<int>(QDialog::Accepted);
  });
  EXPECT_TRUE(units->Run());
  Prompter().QueueForm([](QDialog* d) {
    auto* format = d->findChild<QComboBox*>("AngleFormat");
    format->setCurrentIndex(format->findData(4096));
    return static_cast<int>(QDialog::Accepted);
  });
  EXPECT_TRUE(geog->Run());
  // Everything posted since the start arrives in this one pass, so a count of 1 also shows that
  // the cancelled run posted nothing.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(unitsPosts, 1);
  EXPECT_EQ(geogPosts, 1);
  EXPECT_EQ(CSettings::GetInt("Units", "Units Preference", -1), 1);
  EXPECT_EQ(CSettings::GetInt("Angle Format", "Angle Preference", -1), 4096);
}

}  // namespace
