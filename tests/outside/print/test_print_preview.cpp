// The print-preview dialog base: a two-page document printed headless to
// PDF (read back by poppler) with the five steps called in their order, the
// page range the user chose, a cancelled print dialog, and the preview's
// pages drawn by the same steps.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QStandardPaths>

#include <filesystem>
#include <string>
#include <vector>

#include "common_test.h"
#include "outside/print/print_preview_dialog.h"
#include "platform/printer.h"

namespace fs = std::filesystem;

namespace {

// A dialog that prints "Tide table page N" on each of its two pages and
// records the steps.
class TwoPageDialog : public CPrintPreviewDialog {
 public:
  std::vector<std::string> steps;
  int pages = 2;

 protected:
  bool OnPreparePrinting(CPrintInfo* info) override {
    steps.push_back("prepare");
    // The page count has to be set before the base call, which opens the print dialog: the request
    // recorded there already carries maxPage 2.
    info->SetMaxPage(pages);
    return CPrintPreviewDialog::OnPreparePrinting(info);
  }
  // A missing device context gets a step name of its own, so the comparisons of the step lists
  // fail if printing begins without one.
  void OnBeginPrinting(Platform::Dc* dc, CPrintInfo*) override { steps.push_back(dc ? "begin" : "begin without dc"); }
  void OnPrepareDC(Platform::Dc*, CPrintInfo* info) override {
    steps.push_back("dc " + std::to_string(info->m_nCurPage));
  }
  void OnPrint(Platform::Dc* dc, CPrintInfo* info) override {
    steps.push_back("print " + std::to_string(info->m_nCurPage));
    // The drawing area must be filled in before this step, since the text below is placed relative
    // to its top left corner.
    EXPECT_FALSE(info->m_rectDraw.isEmpty());
    dc->Painter()->drawText(info->m_rectDraw.adjusted(300, 300, 0, 0),
                            QStringLiteral("Tide table page %1").arg(info->m_nCurPage));
  }
  void OnEndPrinting(Platform::Dc*, CPrintInfo*) override { steps.push_back("end"); }
};

class PrintPreviewTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    // Skipping here keeps the test body from running, but TearDown still runs, so the base SetUp
    // has to come first.
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "no poppler";
  }
  void TearDown() override {
    // The headless printing set by a test is not held by the fixture and would otherwise still be
    // in force for the next test.
    Platform::ClearHeadlessPrinting();
    CommonTest::TearDown();
  }
  // Returns -1 when pdfinfo prints no page count, which no expected count equals, so an unreadable
  // PDF fails the comparison.
  int Pages(const fs::path& pdf) {
    const QString info = QString::fromStdString(Run("pdfinfo", {QString::fromStdString(pdf.string())}));
    const auto m = QRegularExpression("Pages:\\s+(\\d+)\\n").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
};

TEST_F(PrintPreviewTest, PrintsTwoPagesThroughTheStepsInOrder) {
  const fs::path pdf = Home() / "tables.pdf";
  auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
  TwoPageDialog dialog;
  dialog.SetDocumentName("Tide Tables");
  EXPECT_TRUE(dialog.OnCommand(CPrintPreviewDialog::ID_FILE_PRINT));
  // The device context is prepared anew before each page, while begin and end enclose the whole
  // job.
  EXPECT_EQ(dialog.steps, (std::vector<std::string>{"prepare", "begin", "dc 1", "print 1", "dc 2", "print 2", "end"}));
  ASSERT_EQ(dialogs->Requests().size(), 1u);
  EXPECT_TRUE(dialogs->Requests()[0].pageRange);
  EXPECT_EQ(dialogs->Requests()[0].maxPage, 2);
  EXPECT_EQ(Pages(pdf), 2);
  const std::string text = Run("pdftotext", {QString::fromStdString(pdf.string()), "-"});
  // pdftotext ends each page with a form feed, so the first one separates the text of page 1 from
  // that of page 2.
  EXPECT_LT(text.find("Tide table page 1"), text.find('\f'));
  EXPECT_GT(text.find("Tide table page 2"), text.find('\f'));
  EXPECT_FALSE(dialog.OnCommand(57600));  // not the dialog's command
}

TEST_F(PrintPreviewTest, PageRangeAndCancel) {
  const fs::path pdf = Home() / "range.pdf";
  auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
  Platform::PrintChoices second;
  second.fromPage = 2;
  second.toPage = 2;
  dialogs->Queue(second);
  TwoPageDialog dialog;
  // With three pages and the range 2 to 2, both the page before and the page after the range must
  // be left out.
  dialog.pages = 3;
  ASSERT_TRUE(dialog.OnFilePrint());
  EXPECT_EQ(dialog.steps, (std::vector<std::string>{"prepare", "begin", "dc 2", "print 2", "end"}));
  EXPECT_EQ(Pages(pdf), 1);
  const std::string text = Run("pdftotext", {QString::fromStdString(pdf.string()), "-"});
  EXPECT_NE(text.find("Tide table page 2"), std::string::npos);

  Platform::PrintChoices cancel;
  cancel.cancel = true;
  dialogs->Queue(cancel);
  dialog.steps.clear();
  // The earlier PDF serves as the witness: an unchanged write time shows that the cancelled job
  // did not write it again.
  const auto written = fs::last_write_time(pdf);
  EXPECT_FALSE(dialog.OnFilePrint());
  // A cancelled dialog ends the job inside the prepare step, so neither begin nor its counterpart
  // end is called.
  EXPECT_EQ(dialog.steps, std::vector<std::string>{"prepare"});
  EXPECT_EQ(fs::last_write_time(pdf), written);
}

TEST_F(PrintPreviewTest, PreviewDrawsThePagesWithTheSameSteps) {
  TwoPageDialog dialog;
  // Stays -1 if the queued form below is not run, so the check for 2 also proves that the preview
  // was opened.
  int previewPages = -1;
  Prompter().QueueForm([&](QDialog* preview) {
    EXPECT_NE(qobject_cast<QPrintPreviewDialog*>(preview), nullptr);
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    // The preview draws its pages on request; updating it here makes them exist before they are
    // counted.
    widget->updatePreview();
    previewPages = widget->pageCount();
    return static_cast<int>(QDialog::Rejected);
  });
  EXPECT_TRUE(dialog.OnCommand(CPrintPreviewDialog::ID_FILE_PRINT_PREVIEW));
  EXPECT_EQ(Prompter().Last().text, "PrintPreview");
  EXPECT_EQ(previewPages, 2);
  // The preview may go through the steps more than once, so only the last pass of seven is
  // compared; this check keeps end() - 7 inside the vector.
  ASSERT_GE(dialog.steps.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(dialog.steps.end() - 7, dialog.steps.end()),
            (std::vector<std::string>{"prepare", "begin", "dc 1", "print 1", "dc 2", "print 2", "end"}));
}

}  // namespace
