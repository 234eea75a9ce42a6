// Printing to PDF, read back with poppler's pdfinfo, pdftotext and pdftoppm;
// the print dialogs in headless mode and through the prompter; the fake device.
#include <sys/stat.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/printer.h"
#include "tests/testenv/test_env.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Shared helpers for printing a small document into the test's home folder and reading the PDF
// back with external tools. The readers return an empty string or -1 on failure instead of
// throwing, so a test can skip when the tools are absent.
class PrinterTest : public TestSupport::TestEnv {
 protected:
  // Headless printing is set through free functions, outside the fixture, so it is cleared after
  // each test; otherwise a later test that expects the Qt dialogs would get headless answers.
  void TearDown() override {
    ClearHeadlessPrinting();
    TestEnv::TearDown();
  }
  // Runs a poppler tool; "" when it is not installed or failed.
  static std::string Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    // A tool that cannot be started also makes waitForFinished return false, so a missing program
    // and a run over 20 seconds both end here. A successful tool that prints nothing gives an
    // empty string too, so callers of such a tool need another sign of success.
    if (!process.waitForFinished(20000) || process.exitCode() != 0) return {};
    return process.readAllStandardOutput().toStdString();
  }
  static std::string Info(const fs::path& pdf) {
    return Run("pdfinfo", {QString::fromStdString(pdf.string())});
  }
  static std::string Text(const fs::path& pdf) {
    // The final "-" makes pdftotext write to standard output, which is where Run collects the
    // text.
    return Run("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
  }
  static int Pages(const std::string& info) {
    std::smatch m;
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
  }
  static std::pair<double, double> PageSize(const std::string& info) {
    std::smatch m;
    // The pattern reads a line such as "Page size: 595.3 x 841.9 pts" into width and height in
    // points; without a match the result is a pair of -1, which no expected size comes near.
    if (!std::regex_search(info, m, std::regex("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")))
      return {-1, -1};
    return {std::stod(m[1]), std::stod(m[2])};
  }
  // Prints pages of text to `settings`, one page per entry.
  static bool PrintPages(const PrintSettings& settings, const std::vector<std::string>& pages) {
    // The printer is local, so each early return below drops it in the middle of the job. Only the
    // EndDoc at the end completes the document.
    Printer printer(settings);
    if (!printer.StartDoc("Test report")) return false;
    for (const std::string& text : pages) {
      if (!printer.StartPage()) return false;
      Dc* dc = printer.GetDc();
      FontChoice font;
      // By the Windows convention a negative height asks for the character height without internal
      // leading. At 600 dpi this is -120 device units, a fifth of an inch or 14.4 points, and it
      // scales with the resolution.
      font.height = -dc->DpiY() / 5;  // about 14 points
      dc->SetFont(font);
      dc->SetBackMode(BackMode::Transparent);
      // One inch in from the left and top of the page area at any resolution, since the position
      // is given in dots per inch.
      dc->TextOut(dc->DpiX(), dc->DpiY(), text);
      dc->MoveTo(0, 0);
      dc->LineTo(dc->Width(), dc->Height());
      if (!printer.EndPage()) return false;
    }
    return printer.EndDoc();
  }
};

}  // namespace

TEST_F(PrinterTest, TwoPagePdfPrintedHeadless) {
  const fs::path pdf = Home() / "report.pdf";
  auto dialogs = SetHeadlessPrinting(pdf.string());
  PrintSettings settings;
  PrintDialogRequest request;
  request.kind = PrintDialogRequest::Print;
  ASSERT_TRUE(GetPrintDialogs().Ask(request, settings));
  EXPECT_EQ(settings.outputFile, pdf.string());
  // Windows-1252 text: e acute and the degree sign.
  ASSERT_TRUE(PrintPages(settings, {"First page caf\xE9", "Second page 12\xB0"}));

  // Everything above runs without poppler; from here on the checks need its output, so an empty
  // result skips the rest and does not fail.
  const std::string info = Info(pdf);
  if (info.empty()) GTEST_SKIP() << "poppler-utils not installed";
  EXPECT_EQ(Pages(info), 2);
  const auto [w, h] = PageSize(info);
  // A4 is 210 by 297 mm: 210 / 25.4 * 72 gives 595.3 points and 297 / 25.4 * 72 gives 841.9.
  EXPECT_NEAR(w, 595.3, 0.5);  // A4
  EXPECT_NEAR(h, 841.9, 0.5);
  const std::string text = Text(pdf);
  // The Windows-1252 byte E9 that was printed comes back as the UTF-8 pair C3 A9. pdftotext ends
  // each page with a form feed, so finding the feed between the two texts proves that they are on
  // separate pages.
  const size_t first = text.find("First page caf\xC3\xA9");
  const size_t feed = text.find('\f');
  const size_t second = text.find("Second page 12\xC2\xB0");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, feed);
  EXPECT_LT(feed, second);
  ASSERT_EQ(dialogs->Requests().size(), 1u);
  // No temporary file is left beside the output.
  int files = 0;
  // The comparison adds 1 for each entry with the .part extension and 0 for the others.
  for (const auto& entry : fs::directory_iterator(Home())) files += entry.path().extension() == ".part";
  EXPECT_EQ(files, 0);
}

// The PDF gets the user's normal file mode (the umask), or the mode of the
// file it replaces, and names the program that printed it.
TEST_F(PrinterTest, PdfKeepsTheUsersFileModeAndNamesItsCreator) {
  PrintSettings settings;
  settings.outputFile = (Home() / "modes.pdf").string();
  // With umask 027 a file created with the usual 0666 ends up as 0640, the mode checked below. The
  // old umask is put back before the first assertion, because a failed ASSERT returns at once and
  // would leave the whole test process with the changed one.
  const mode_t saved = ::umask(027);
  const bool printed = PrintPages(settings, {"Mode"});
  ::umask(saved);
  ASSERT_TRUE(printed);
  struct stat st {};
  ASSERT_EQ(::stat(settings.outputFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // A rewrite keeps the mode the user gave the file.
  fs::permissions(settings.outputFile, fs::perms(0604), fs::perm_options::replace);
  // Same path as before, now with mode 0604. That mode could not come from the usual creation
  // rules, so finding it afterwards shows it was taken over from the replaced file.
  ASSERT_TRUE(PrintPages(settings, {"Again"}));
  ASSERT_EQ(::stat(settings.outputFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);

  const std::string info = Info(settings.outputFile);
  if (info.empty()) GTEST_SKIP() << "poppler-utils not installed";
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info, m, std::regex("Creator:\\s+(.*)"))) << info;
  EXPECT_EQ(m[1].str(), QCoreApplication::applicationName().toStdString());
  EXPECT_NE(m[1].str(), "Velkar");
}

// Each case gives the paper in portrait millimetres and the size expected in the PDF in points, at
// 72 to the inch. Letter width is 215.9 / 25.4 * 72 = 612. The landscape case passes 210 by 297
// and expects the sides swapped, and the last case is a large sheet of no standard size.
TEST_F(PrinterTest, PaperSizesAndOrientations) {
  struct Case {
    double widthMm, heightMm;
    int orientation;
    double wantW, wantH;  // points
  } cases[] = {
      {210, 297, PrintSettings::Landscape, 841.9, 595.3},
      {215.9, 279.4, PrintSettings::Portrait, 612, 792},  // Letter
      {1000, 1414, PrintSettings::Portrait, 2834.6, 4008.2},
  };
  for (const Case& c : cases) {
    PrintSettings settings;
    settings.outputFile = (Home() / "paper.pdf").string();
    settings.paperWidthMm = c.widthMm;
    settings.paperHeightMm = c.heightMm;
    settings.orientation = c.orientation;
    settings.resolution = 300;
    ASSERT_TRUE(PrintPages(settings, {"Paper"}));
    const std::string info = Info(settings.outputFile);
    if (info.empty()) GTEST_SKIP() << "poppler-utils not installed";
    const auto [w, h] = PageSize(info);
    EXPECT_NEAR(w, c.wantW, 1.0) << c.widthMm;
    EXPECT_NEAR(h, c.wantH, 1.0) << c.widthMm;
  }
}

TEST_F(PrinterTest, CapabilitiesOfThePdfPrinter) {
  PrintSettings settings;  // A4, 600 dpi, 5 mm margins
  Printer printer(settings);
  // The capabilities are asked for with no document started and no output file set, so neither may
  // be required.
  const DeviceCaps caps = printer.Caps();
  EXPECT_TRUE(caps.IsRasterPrinter());
  EXPECT_TRUE(caps.Has(DeviceCaps::BitBlt | DeviceCaps::Bitmap64 | DeviceCaps::DibToDev |
                       DeviceCaps::StretchDib));
  EXPECT_EQ(caps.dpiX, 600);
  EXPECT_EQ(caps.dpiY, 600);
  // The sizes are in dots at 600 dpi: 210 mm is 210 / 25.4 * 600 = 4961. The page area is the
  // paper less a 5 mm margin on each side, so 200 mm gives 4724, and the offset is the margin
  // itself, 5 / 25.4 * 600 = 118.
  EXPECT_NEAR(caps.paperWidth, 4961, 4);   // 210 mm (A4 is 595 points)
  EXPECT_NEAR(caps.paperHeight, 7016, 4);  // 297 mm
  EXPECT_NEAR(caps.pageWidth, 4724, 4);    // 200 mm
  EXPECT_NEAR(caps.pageHeight, 6780, 4);   // 287 mm
  EXPECT_NEAR(caps.offsetX, 118, 1);
  EXPECT_EQ(caps.widthMm, 200);

  // The Dc of a running document has the same size.
  settings.outputFile = (Home() / "caps.pdf").string();
  Printer running(settings);
  ASSERT_TRUE(running.StartDoc("Caps"));
  ASSERT_TRUE(running.StartPage());
  EXPECT_EQ(running.GetDc()->Width(), caps.pageWidth);
  EXPECT_EQ(running.GetDc()->Height(), caps.pageHeight);
  EXPECT_EQ(running.GetDc()->DpiX(), 600);
  // The device counts as a raster printer in its capabilities, yet the Dc of its page says it is
  // not raster; code that asks one must not assume the answer of the other.
  EXPECT_FALSE(running.GetDc()->IsRaster());
  EXPECT_TRUE(running.EndPage());
  EXPECT_TRUE(running.EndDoc());
  // The Dc belongs to the running document, so a pointer kept from before EndDoc must not be used
  // afterwards.
  EXPECT_EQ(running.GetDc(), nullptr);
}

TEST_F(PrinterTest, FailedOrAbortedJobLeavesTheOldFile) {
  // No folder to write to: the document cannot start.
  PrintSettings missing;
  missing.outputFile = (Home() / "no such folder" / "out.pdf").string();
  Printer cannot(missing);
  EXPECT_FALSE(cannot.StartDoc("Report"));
  EXPECT_FALSE(cannot.InDoc());
  PrintSettings none;  // no output file at all
  EXPECT_FALSE(Printer(none).StartDoc("Report"));

  // The output path already holds a file, so its unchanged contents at the end show that neither
  // an aborted nor an abandoned job wrote to it.
  const fs::path pdf = WriteFile("old.pdf", "previous contents");
  PrintSettings settings;
  settings.outputFile = pdf.string();
  {
    Printer printer(settings);
    ASSERT_TRUE(printer.StartDoc("Report"));
    ASSERT_TRUE(printer.StartPage());
    printer.GetDc()->TextOut(100, 100, "lost");
    printer.Abort();
    EXPECT_FALSE(printer.InDoc());
    // Abort has already closed the document, so there is nothing left for EndDoc to finish and it
    // reports failure.
    EXPECT_FALSE(printer.EndDoc());
  }
  {
    // No Abort or EndDoc follows: the end of this scope destroys the printer with a page still
    // open, and the destructor has to discard the job.
    Printer printer(settings);  // dropped in the middle of a job
    ASSERT_TRUE(printer.StartDoc("Report"));
    ASSERT_TRUE(printer.StartPage());
  }
  std::ifstream in(pdf);
  std::string contents((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(contents, "previous contents");
  for (const auto& entry : fs::directory_iterator(Home()))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();

  // Out-of-order calls are refused.
  Printer printer(settings);
  EXPECT_FALSE(printer.StartPage());
  ASSERT_TRUE(printer.StartDoc("Report"));
  // The refused call must not disturb the open document: the StartPage below still succeeds and is
  // page 1.
  EXPECT_FALSE(printer.StartDoc("Again"));
  EXPECT_FALSE(printer.EndPage());
  ASSERT_TRUE(printer.StartPage());
  EXPECT_FALSE(printer.StartPage());
  EXPECT_EQ(printer.PageNumber(), 1);
  EXPECT_TRUE(printer.EndDoc());  // ending the document ends the page too
}

TEST_F(PrinterTest, MaskedIconOnThePrintedPage) {
  // A printer cannot read its page back: the masked picture still comes out
  // as the shape in its colours with the page left white around it.
  PrintSettings settings;
  settings.outputFile = (Home() / "icon.pdf").string();
  // With 100 dpi, no margin and a rendering at 100 dpi further down, one device unit is one pixel
  // of the PNG, so the drawing coordinates can be checked directly.
  settings.resolution = 100;
  settings.marginMm = 0;
  Printer printer(settings);
  ASSERT_TRUE(printer.StartDoc("Icon"));
  ASSERT_TRUE(printer.StartPage());
  QImage mask(4, 4, QImage::Format_RGB32);
  QImage picture(4, 4, QImage::Format_RGB32);
  mask.fill(Qt::white);
  picture.fill(Qt::black);
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) {
      // The mask is black inside the shape and white around it, the picture the other way round:
      // blue inside and black around.
      mask.setPixel(x, y, qRgb(0, 0, 0));
      picture.setPixel(x, y, qRgb(0, 0, 255));
    }
  Dc* dc = printer.GetDc();
  // The order matters. SRCAND first blackens the shape and keeps the page where the mask is white;
  // SRCPAINT then ORs the blue into the black and leaves the rest alone, as OR with black changes
  // nothing. The rectangle runs from 100 to 300, so each source pixel covers 50 units and the
  // shape fills 150 to 250.
  dc->StretchBlt({100, 100, 300, 300}, mask, {0, 0, 4, 4}, SRCAND);
  dc->StretchBlt({100, 100, 300, 300}, picture, {0, 0, 4, 4}, SRCPAINT);
  ASSERT_TRUE(printer.EndDoc());

  const fs::path prefix = Home() / "icon";
  // pdftoppm writes its picture to a file and prints nothing, so an empty result alone does not
  // mean failure. The test is skipped only when the PNG is missing as well.
  if (Run("pdftoppm", {"-r", "100", "-png", "-singlefile",
                       QString::fromStdString(settings.outputFile),
                       QString::fromStdString(prefix.string())}).empty() &&
      !fs::exists(prefix.string() + ".png"))
    GTEST_SKIP() << "poppler-utils not installed";
  QImage page(QString::fromStdString(prefix.string() + ".png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.pixel(200, 200) & 0xFFFFFFu, 0x0000FFu);  // the shape
  EXPECT_EQ(page.pixel(120, 120) & 0xFFFFFFu, 0xFFFFFFu);  // around it
  EXPECT_EQ(page.pixel(280, 200) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(PrinterTest, HeadlessDialogChoices) {
  auto dialogs = SetHeadlessPrinting((Home() / "default.pdf").string());
  EXPECT_TRUE(IsHeadlessPrinting());
  PrintChoices cancel;
  cancel.cancel = true;
  PrintChoices range;
  range.fromPage = 3;
  range.toPage = 99;
  range.outputFile = (Home() / "chosen.pdf").string();
  range.orientation = PrintSettings::Landscape;
  PrintChoices reversed;
  reversed.fromPage = 5;
  reversed.toPage = 2;
  // One queued answer is used up by each Ask, in this order: the cancel, the range for the print
  // dialog, the same range for the set-up dialog, then the reversed range. The fifth Ask finds the
  // queue empty.
  dialogs->Queue(cancel);
  dialogs->Queue(range);
  dialogs->Queue(range);
  dialogs->Queue(reversed);

  PrintSettings settings;
  settings.outputFile = "/kept.pdf";
  PrintDialogRequest print{PrintDialogRequest::Print, true, 1, 10, "Chart"};
  EXPECT_FALSE(GetPrintDialogs().Ask(print, settings));
  EXPECT_EQ(settings.outputFile, "/kept.pdf");  // cancelled: unchanged

  ASSERT_TRUE(GetPrintDialogs().Ask(print, settings));
  EXPECT_EQ(settings.outputFile, range.outputFile);
  EXPECT_EQ(settings.fromPage, 3);
  // The answer asked for pages 3 to 99 but the request offers 1 to 10, so the end is cut to 10.
  // InRange counts both ends as inside.
  EXPECT_EQ(settings.toPage, 10);  // within what the dialog offered
  EXPECT_FALSE(settings.InRange(2));
  EXPECT_TRUE(settings.InRange(3));
  EXPECT_TRUE(settings.InRange(10));
  EXPECT_FALSE(settings.InRange(11));
  EXPECT_EQ(settings.orientation, PrintSettings::Landscape);

  // The set-up dialog offers no page range and leaves it alone.
  PrintDialogRequest setup{PrintDialogRequest::Setup, false, 1, 1, ""};
  // Cleared first because the answer queued for this dialog again carries pages 3 to 99; a value
  // still at 0 shows they were ignored.
  settings.fromPage = settings.toPage = 0;
  ASSERT_TRUE(GetPrintDialogs().Ask(setup, settings));
  EXPECT_EQ(settings.fromPage, 0);

  ASSERT_TRUE(GetPrintDialogs().Ask(print, settings));
  // A range of 5 to 2 becomes 5 to 5: the end is raised to the start and the two are not swapped.
  EXPECT_EQ(settings.fromPage, 5);
  EXPECT_EQ(settings.toPage, 5);

  // Nothing queued: the defaults, with the headless file.
  ASSERT_TRUE(GetPrintDialogs().Ask(print, settings));
  // The 5 left by the previous answer is reset to 0, so a default answer does not inherit an
  // earlier page range.
  EXPECT_EQ(settings.fromPage, 0);
  // All five calls are recorded, including the cancelled one and the one without a queued answer.
  // Index 2 is the set-up dialog, the third call.
  ASSERT_EQ(dialogs->Requests().size(), 5u);
  EXPECT_EQ(dialogs->Requests()[2].kind, PrintDialogRequest::Setup);
  EXPECT_EQ(dialogs->Requests()[0].maxPage, 10);

  ClearHeadlessPrinting();
  EXPECT_FALSE(IsHeadlessPrinting());
}

TEST_F(PrinterTest, QtDialogsGoThroughThePrompter) {
  // Not headless: the Qt dialogs are shown through the prompter, which in
  // tests answers for them (here: not at all, which cancels).
  PrintSettings settings;
  EXPECT_FALSE(GetPrintDialogs().Ask({PrintDialogRequest::Print, true, 1, 5, "Report"}, settings));
  EXPECT_FALSE(GetPrintDialogs().Ask({PrintDialogRequest::Setup, false, 1, 1, ""}, settings));
  ASSERT_EQ(Prompter().Records().size(), 2u);
  EXPECT_EQ(Prompter().Records()[0].kind, "Form");
  EXPECT_EQ(Prompter().Records()[0].text, "PrintDialog");
  EXPECT_EQ(Prompter().Records()[1].text, "PrintSetupDialog");

  // Accepted: the choices made in the dialog come back.
  Prompter().QueueForm([](QDialog*) { return 1; });
  // The queued handler returns 1, which is QDialog::Accepted, without touching a control. What
  // comes back is therefore what the dialog was given, and the file and orientation set here must
  // survive the round trip.
  settings.outputFile = (Home() / "dialog.pdf").string();
  settings.orientation = PrintSettings::Landscape;
  ASSERT_TRUE(GetPrintDialogs().Ask({PrintDialogRequest::Print, false, 1, 1, ""}, settings));
  EXPECT_EQ(settings.printerName, "");
  EXPECT_EQ(settings.outputFile, (Home() / "dialog.pdf").string());
  EXPECT_EQ(settings.orientation, PrintSettings::Landscape);
  EXPECT_NEAR(settings.paperWidthMm, 210, 0.5);
}

// Drives the fake device through a two-page job whose last two steps fail, then checks the
// recorded pages and calls, and finally checks failures at the start on a second device.
TEST_F(PrinterTest, FakeDeviceFailuresAndPages) {
  FakePrintDevice fake;
  EXPECT_TRUE(fake.Caps().IsRasterPrinter());
  EXPECT_EQ(fake.Caps().dpiX, 100);
  ASSERT_TRUE(fake.StartDoc("Doc"));
  ASSERT_TRUE(fake.StartPage());
  fake.GetDc()->FillRect({0, 0, 10, 10}, Rgb(255, 0, 0));
  fake.GetDc()->SetForeColour(Rgb(1, 2, 3));
  // NewPage ends the current page and starts the next, which is why the call list below shows
  // EndPage and StartPage and no entry of its own.
  ASSERT_TRUE(fake.NewPage());
  EXPECT_EQ(fake.GetDc()->ForeColour(), Rgb(1, 2, 3));  // state carries over, as on a printer
  EXPECT_EQ(fake.PageNumber(), 2);
  // A forced failure changes the result but not the record: the failing EndPage and EndDoc are
  // both in the call list, the second page is still kept, and the document is closed even though
  // EndDoc returned false.
  fake.failEndPage = true;
  EXPECT_FALSE(fake.EndPage());
  fake.failEndDoc = true;
  EXPECT_FALSE(fake.EndDoc());
  EXPECT_FALSE(fake.InDoc());
  EXPECT_EQ(fake.GetDc(), nullptr);
  ASSERT_EQ(fake.Pages().size(), 2u);
  // A4 width at the fake's 100 dpi: 210 / 25.4 * 100 = 827 pixels. The red rectangle is on the
  // first page only, so each page starts out white while the Dc settings carry over.
  EXPECT_EQ(fake.Pages()[0].width(), 827);
  EXPECT_EQ(fake.Pages()[0].pixel(5, 5) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(fake.Pages()[1].pixel(5, 5) & 0xFFFFFFu, 0xFFFFFFu);
  const std::vector<std::string> calls = {"StartDoc:Doc", "StartPage", "EndPage", "StartPage",
                                          "EndPage",      "EndDoc"};
  EXPECT_EQ(fake.Calls(), calls);

  FakePrintDevice plotter;
  plotter.caps.technology = DeviceCaps::Plotter;
  // Only one of the two bits asked for below is cleared, and Has must then say no: it requires
  // every requested bit, not just one of them.
  plotter.caps.rasterCaps &= ~DeviceCaps::StretchDib;
  EXPECT_FALSE(plotter.Caps().IsRasterPrinter());
  EXPECT_FALSE(plotter.Caps().Has(DeviceCaps::BitBlt | DeviceCaps::StretchDib));
  plotter.failStartDoc = true;
  EXPECT_FALSE(plotter.StartDoc("Doc"));
  // A failed StartDoc leaves the device usable, so the same object can start a document once the
  // flag is cleared. When StartPage fails instead, there is no Dc to draw on.
  plotter.failStartDoc = false;
  plotter.failStartPage = true;
  ASSERT_TRUE(plotter.StartDoc("Doc"));
  EXPECT_FALSE(plotter.StartPage());
  EXPECT_EQ(plotter.GetDc(), nullptr);
}
