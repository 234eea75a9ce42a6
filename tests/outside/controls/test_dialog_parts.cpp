// The parts the tide library and its kin take from the Controls library: the
// folder, speed and colour buttons with their messages, the list pick, the
// country flags, the list's images and column colours, drawing on a print
// job, the file selection, and the about box and option pages (saved as
// pictures in the build folder to be looked at).
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>

#include <filesystem>
#include <set>

#include "common/controls/registered_messages.h"
#include "common_test.h"
#include "outside/controls/about_dlg.h"
#include "outside/controls/buttons.h"
#include "outside/controls/colour_select.h"
#include "outside/controls/country_images.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "outside/controls/file_selection.h"
#include "outside/controls/list_ctrl.h"
#include "outside/controls/list_select.h"
#include "outside/controls/preference_pages.h"
#include "outside/controls/print.h"
#include "outside/controls/property_sheet.h"
#include "platform/printer.h"

namespace fs = std::filesystem;

namespace {

// Exercises the smaller dialog parts through the scripted prompter, which answers each question or
// runs a function on the dialog while it is open. Log collects the messages that buttons post to
// their parent, and these arrive only when the event queue is emptied. Save renders a widget to a
// picture in the build folder. The remaining tests compare pixels, read a printed PDF back as
// text, or check that a caller's list changes only on OK.
class DialogPartsTest : public CommonTest {
 protected:
  void TearDown() override {
    // Undoes the print target set by the print job test, which would otherwise stay in force for
    // later tests.
    Platform::ClearHeadlessPrinting();
    CommonTest::TearDown();
  }
  // Every (wParam, lParam) of `message` posted to `receiver`.
  struct Log {
    std::vector<std::pair<quintptr, qintptr>> seen;
    Log(QObject* receiver, const char* name) {
      // The handler keeps this Log's address, so a Log has to stay where it was made for as long
      // as messages may reach the receiver.
      Platform::Messages::Handle(receiver, Platform::Messages::Register(name),
                                 [this](const Platform::Messages::MessageEvent& e) {
                                   seen.emplace_back(e.WParam(), e.LParam());
                                 });
    }
    const std::vector<std::pair<quintptr, qintptr>>& Delivered() {
      // Empties the whole queue, so the other Logs receive their waiting messages as well; seen
      // can be read directly afterwards.
      QCoreApplication::sendPostedEvents();
      return seen;
    }
  };
  static void Save(QWidget& widget, const char* file) {
    // Lays the widget out at its preferred size first, since it may never have been shown.
    widget.adjustSize();
    const QImage image = widget.grab().toImage();
    EXPECT_TRUE(image.save(QString(TEST_BINARY_DIR) + "/" + file)) << file;
  }
};

TEST_F(DialogPartsTest, ButtonsDeliverTheirMessages) {
  QWidget parent;
  // Three Logs listen on one parent, each registered under its own message name, so one button's
  // messages do not show up in another's list.
  Log paths(&parent, kUmSetPath), speeds(&parent, kUmSpeedPreference), colours(&parent, "UM_COLOUR_SELECT-{5998EEFA-A169-4B72-8DF6-D60806A9D1DA}");

  // The number given here is the control id that comes back as wParam.
  auto* path = new CSetPath(&parent, 32222);
  path->SetPath("/data/old");
  Prompter().QueueText("");  // cancelled: nothing changes, nothing is posted
  EXPECT_FALSE(path->Choose());
  Prompter().QueueText("/data/exports");
  path->click();
  EXPECT_EQ(Prompter().Last().kind, "Folder");
  EXPECT_EQ(Prompter().Last().defaultText, "/data/old");
  EXPECT_EQ(path->GetPath(), "/data/exports");
  // One message after SetPath, a cancelled choice and a real one: only the real choice posts.
  ASSERT_EQ(paths.Delivered().size(), 1u);
  EXPECT_EQ(paths.seen[0].first, 32222u);

  auto* speed = new CNauticalSpeedPreference(&parent, 19750);
  // Setting the check from code posts nothing; the two messages counted below come from the two
  // clicks.
  speed->SetCheck(1);
  EXPECT_EQ(speed->GetCheck(), 1);
  speed->click();  // to metres per second
  speed->click();  // back to knots
  ASSERT_EQ(speeds.Delivered().size(), 2u);
  // lParam carries the state after the click: the button starts at 1, so the first click reports 0
  // and the second 1.
  EXPECT_EQ(speeds.seen[0], std::make_pair(quintptr{19750}, qintptr{0}));
  EXPECT_EQ(speeds.seen[1], std::make_pair(quintptr{19750}, qintptr{1}));
  EXPECT_EQ(speed->text(), "Knots");

  auto* colour = new CColourSelect(&parent, 19801, "Curve");
  // Colours are held as 0x00BBGGRR, the Windows order, so 0x0000FF is pure red and the dialog must
  // open at QColor(0xFF, 0, 0).
  colour->SetColour(0x0000FF);  // silent
  Prompter().QueueForm([](QDialog* dialog) {
    EXPECT_EQ(static_cast<QColorDialog*>(dialog)->currentColor(), QColor(0xFF, 0, 0));  // starts at its colour
    static_cast<QColorDialog*>(dialog)->setCurrentColor(QColor(0x40, 0x80, 0xFF));
    return static_cast<int>(QDialog::Accepted);
  });
  colour->click();
  EXPECT_EQ(Prompter().Last().text, "ColourSelect");
  Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Rejected); });
  EXPECT_FALSE(colour->Ask());  // cancelled: no message
  ASSERT_EQ(colours.Delivered().size(), 1u);
  // Red 0x40, green 0x80 and blue 0xFF from the dialog pack into 0x00FF8040, blue in the high
  // byte.
  EXPECT_EQ(colours.seen[0], std::make_pair(quintptr{19801}, qintptr{0x00FF8040}));
  EXPECT_EQ(colour->GetColour(), 0x00FF8040u);
}

TEST_F(DialogPartsTest, ListSelectAnsweredByThePrompter) {
  const std::vector<std::string> items = {"Buoy", "Beacon", "Light"};
  // The old entry 7 lies outside the three items; finding just {1} afterwards shows the result
  // replaces the list and is not added to it.
  std::vector<int> chosen = {7};
  Prompter().Queue(1);
  EXPECT_EQ(DoListSelect("Select Feature", items, chosen, true), 1);
  EXPECT_EQ(chosen, std::vector<int>{1});
  EXPECT_EQ(Prompter().Last().kind, "ListPick");
  EXPECT_EQ(Prompter().Last().title, "Select Feature");
  EXPECT_EQ(Prompter().Last().items, items);
  // A pick of -1 stands for cancel, which the function reports as 0.
  Prompter().Queue(-1);
  EXPECT_EQ(DoListSelect("Select Feature", items, chosen, true), 0);
  EXPECT_EQ(chosen, std::vector<int>{1});  // left as it was

  // Several: the rows that came in are shown chosen; the user adds one.
  chosen = {2};
  Prompter().QueueForm([](QDialog* dialog) {
    auto* list = dialog->findChild<QListWidget*>("Items");
    EXPECT_TRUE(list->item(2)->isSelected());
    list->item(0)->setSelected(true);
    return static_cast<int>(QDialog::Accepted);
  });
  EXPECT_EQ(DoListSelect("Ports", items, chosen, false), 1);
  // Row 2 was selected before row 0, yet the rows come back in ascending order.
  EXPECT_EQ(chosen, (std::vector<int>{0, 2}));
  // Picking several goes through a form of its own, where the single pick above was recorded as a
  // "ListPick".
  EXPECT_EQ(Prompter().Last().text, "ListSelect");
}

TEST_F(DialogPartsTest, CountryFlagsAndTheListsImagesAndColours) {
  const CCountryImageList flags;
  // Stops the test at once if the count is wrong, as the loops below index up to 95.
  ASSERT_EQ(flags.GetImageCount(), 96);
  EXPECT_EQ(flags.GetImageSize(), QSize(16, 11));
  EXPECT_EQ(CCountryImageList::CountryName(0), "Unknown");
  EXPECT_EQ(CCountryImageList::CountryName(16), "Holland");
  EXPECT_EQ(CCountryImageList::CountryName(95), "Viking");
  // One past the last index gives an empty name instead of failing.
  EXPECT_EQ(CCountryImageList::CountryName(96), "");
  // Neighbours differ, so a list of ports tells its countries apart.
  for (int i = 1; i < 96; ++i) EXPECT_NE(flags.GetImage(i), flags.GetImage(i - 1)) << i;

  CMyListCtrl list;
  list.resize(420, 200);
  list.InsertColumn(0, "Number", 0, 100, -1);
  list.InsertColumn(1, "Name", 0, 140, -1);
  list.InsertColumn(2, "Country", 0, 140, -1);
  for (int i = 0; i < 96; i += 12) {
    // Row -1 appends and the new row's index is returned. The number serves as both text and image
    // index: 0, 12, 24 and so on to 84, eight rows.
    const int row = list.InsertItem(-1, std::to_string(i), i);
    list.SetItemText(row, 1, CCountryImageList::CountryName(i));
  }
  list.SetImageList(flags, CMyListCtrl::LVSIL_SMALL);  // rows already in take their flags
  EXPECT_FALSE(list.topLevelItem(1)->icon(0).isNull());
  // In 0x00BBGGRR order 0x99FFFF has blue 0x99 and full green and red, a light yellow.
  list.SetColumnColour(2, 0x99FFFF);
  list.show();
  const QImage shot = list.viewport()->grab().toImage();
  const QRect row = list.visualItemRect(list.topLevelItem(1));
  // The viewport is what was grabbed, so its column and row positions are valid pixel positions.
  // Column 2 has no text in these rows, so the point 70 pixels in shows bare background.
  EXPECT_EQ(shot.pixelColor(list.columnViewportPosition(2) + 70, row.center().y()), QColor(0xFF, 0xFF, 0x99));
  // The colour must stay within its own column; this point is near the right edge of the 140 pixel
  // name column.
  EXPECT_NE(shot.pixelColor(list.columnViewportPosition(1) + 120, row.center().y()), QColor(0xFF, 0xFF, 0x99));

  QImage sheet(8 * 20, 12 * 15, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  // Eight flags to a row in cells of 20 by 15, which leaves 2 pixels round a 16 by 11 flag. Flag
  // 17 lands in column 1, row 2, at (22, 32).
  for (int i = 0; i < 96; ++i) painter.drawImage((i % 8) * 20 + 2, (i / 8) * 15 + 2, flags.GetImage(i));
  painter.end();
  EXPECT_TRUE(sheet.scaled(sheet.size() * 3).save(QString(TEST_BINARY_DIR) + "/country_flags.png"));
}

TEST_F(DialogPartsTest, PrintJobGivesADeviceContextAndItsRectangle) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no poppler";
  const fs::path pdf = Home() / "drawn.pdf";
  Platform::SetHeadlessPrinting(pdf.string());
  CPrint print;
  // Asking for the context does not start a job; that takes Open.
  EXPECT_EQ(print.GetPrinterDC(), nullptr);  // no job
  EXPECT_TRUE(print.GetDrawingRect().isEmpty());
  print.SetFileName("Tide Tables");
  ASSERT_TRUE(print.Open());
  Platform::Dc* dc = print.GetPrinterDC();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(print.GetPrinterDC(), dc);  // the same document
  const QRect rect = print.GetDrawingRect();
  // A4 less 5 mm at each side, at 600 dpi.
  EXPECT_NEAR(rect.width(), (210.0 - 10.0) / 25.4 * 600, 12);
  EXPECT_NEAR(rect.height(), (297.0 - 10.0) / 25.4 * 600, 12);
  dc->Painter()->drawText(rect.adjusted(200, 200, 0, 0), QStringLiteral("Drawn page one"));
  ASSERT_TRUE(print.NewPage());
  // The context fetched before NewPage stays valid and now draws on the second page.
  dc->Painter()->drawText(rect.adjusted(200, 200, 0, 0), QStringLiteral("Drawn page two"));
  print.OutLF("A line after the drawing");
  // The job has to be closed before the PDF is read back.
  ASSERT_TRUE(print.Close());
  const std::string text = Run("pdftotext", {QString::fromStdString(pdf.string()), "-"});
  const size_t one = text.find("Drawn page one"), two = text.find("Drawn page two"), line = text.find("A line after");
  ASSERT_NE(one, std::string::npos);
  ASSERT_NE(two, std::string::npos);
  ASSERT_NE(line, std::string::npos);
  // pdftotext puts a form feed at the end of each page, so page order can be checked by where the
  // texts lie round them.
  EXPECT_LT(one, text.find('\f'));
  EXPECT_LT(text.find('\f'), two);
  EXPECT_LT(text.find('\f', two), line);  // the lines on a page of their own
  const std::string info = Run("pdfinfo", {QString::fromStdString(pdf.string())});
  // Two drawn pages and one for the printed line make three.
  EXPECT_TRUE(QRegularExpression("Pages:\\s+3\\n").match(QString::fromStdString(info)).hasMatch()) << info;

  CPrint exporter;
  exporter.SetPrintMode(CPrint::ModeExport);
  // In export mode Open asks for a file name, so the answer must be waiting.
  Prompter().QueueText((Home() / "out.txt").string());
  ASSERT_TRUE(exporter.Open());
  EXPECT_EQ(exporter.GetPrinterDC(), nullptr);  // a file has no page
}

TEST_F(DialogPartsTest, FileSelectionEditsTheBoundListOnOkOnly) {
  std::vector<std::string> files = {"/survey/plan.dxf"};
  CFileSelection dialog;
  dialog.AddType("DXF");
  dialog.AddType("CSV");
  dialog.SetFileList(&files);
  Prompter().QueueForm([&](QDialog*) {
    // Queued from inside the form because Add asks for its file while the dialog is still open.
    Prompter().QueueText("/survey/points.csv");
    EXPECT_TRUE(dialog.Add());
    // The filter follows the order of the AddType calls and gives each extension in lower and
    // upper case.
    EXPECT_EQ(Prompter().Last().items[0], "Data Files (*.dxf *.DXF *.csv *.CSV);;All Files (*)");
    Prompter().QueueText("/survey/points.csv");
    EXPECT_FALSE(dialog.Add());  // listed once
    return static_cast<int>(QDialog::Rejected);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The added file lived only in the dialog's working copy, which Cancel drops.
  EXPECT_EQ(files, std::vector<std::string>{"/survey/plan.dxf"});
  Prompter().QueueForm([&](QDialog* d) {
    auto* list = d->findChild<QListWidget*>("Files");
    Prompter().QueueText("/survey/ground.csv");
    dialog.Add();
    // Row 0 is still plan.dxf, as the new file goes after it. The result below also shows that
    // points.csv from the cancelled run did not come back.
    list->item(0)->setSelected(true);
    dialog.Remove();
    return static_cast<int>(QDialog::Accepted);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(files, std::vector<std::string>{"/survey/ground.csv"});
}

TEST_F(DialogPartsTest, AboutBoxAndOptionPagesAsShown) {
  CBaseAboutDlg about(30317, nullptr);
  about.m_ProgramName = "Marivex";
  about.m_Version = "6.1";
  Prompter().QueueForm([](QDialog* dialog) {
    // The picture is taken inside the form function, while the dialog is open.
    Save(*dialog, "about_box.png");
    EXPECT_EQ(dialog->windowTitle(), "About Marivex");
    EXPECT_EQ(dialog->findChild<QLabel*>("Program")->text(), "Marivex Version 6.1");
    EXPECT_EQ(dialog->findChild<QLabel*>("Company")->text(), "Kestavo Lumbrine Limited");
    EXPECT_EQ(dialog->findChild<QWidget*>("OK")->toolTip(), "OK");
    return static_cast<int>(QDialog::Accepted);
  });
  EXPECT_EQ(about.Kestavo(), IDOK);

  // The three pages in an option sheet, as a program adds them; the sheet
  // goes first without a run and leaves the caller's pages to the caller.
  CProgramOptionsClockPP clock;
  CProgramOptionsAnglePP angle;
  CProgramOptionsUnitsPP units;
  CMyPropertySheet sheet("Program Options", 1, nullptr, 0);
  // The order of adding is the order of the tabs, which the title check at the end relies on.
  for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&clock, &angle, &units}) sheet.AddPage(page);
  std::vector<std::string> titles;
  for (int i = 0; i < 3; ++i) {
    // Brings the page to the front first, as a grab shows only the current tab.
    sheet.Tabs()->setCurrentIndex(i);
    titles.push_back(sheet.Tabs()->tabText(i).toStdString());
    Save(sheet, ("option_page_" + std::to_string(i) + ".png").c_str());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Clock", "Geographical", "Units"}));
}

}  // namespace
