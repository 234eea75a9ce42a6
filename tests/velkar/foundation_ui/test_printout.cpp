#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>

#include "platform/printer.h"
#include "ui_test_env.h"
#include "velkar/foundation/ui/printer_object.h"
#include "velkar/foundation/ui/printout.h"

namespace {

using Printout::PrintCell;
using Printout::Printer;
using Printout::PrintRow;

// Reports on the fake device: A4 at 100 dpi, drawn into page images.
class UiPrintoutTest : public UiTest::UiEnv {
 protected:
  void SetUp() override {
    UiEnv::SetUp();
    fake = std::make_shared<Platform::FakePrintDevice>();
    Printout::SetReportDevice(fake);
  }
  void TearDown() override {
    Printer().KillDoc();
    Printout::SetReportDevice(nullptr);
    Platform::ClearHeadlessPrinting();
    UiEnv::TearDown();
  }
  std::vector<std::string> Wrap(const std::string& text, double width) {
    std::vector<std::string> lines;
    const int n = Printout::WrapPrintText(text, 100, 100 + width, lines);
    // Lines are counted from 1; no line leaves the vector empty.
    if (n <= 0 || lines.empty()) return {};
    EXPECT_GE(lines.size(), static_cast<size_t>(n) + 1);
    const size_t last = std::min(lines.size(), static_cast<size_t>(n) + 1);
    return std::vector<std::string>(lines.begin() + 1, lines.begin() + static_cast<std::ptrdiff_t>(last));
  }
  double W(const std::string& s) { return Printer().TextWidth(s); }
  std::shared_ptr<Platform::FakePrintDevice> fake;
};

TEST_F(UiPrintoutTest, InitPrintoutPreparesLandscape) {
  ASSERT_TRUE(Printout::InitPrintout());
  auto& pr = Printer();
  EXPECT_GT(pr.ScaleWidth(), pr.ScaleHeight());
  EXPECT_EQ(pr.FontName(), "Arial");
  EXPECT_EQ(pr.FontSize(), 10);
  EXPECT_DOUBLE_EQ(pr.CurrentY, 6 * pr.TextHeight("X"));
  EXPECT_EQ(pr.Page(), 1);
}

TEST_F(UiPrintoutTest, InitPrintoutFailsQuietly) {
  fake->failStartDoc = true;
  EXPECT_FALSE(Printout::InitPrintout());
  EXPECT_TRUE(Prompter().Records().empty());
  // The print dialog cancelled: no report either.
  Printout::SetReportDevice(nullptr);
  Platform::PrintChoices cancel;
  cancel.cancel = true;
  Platform::SetHeadlessPrinting((Home() / "r.pdf").string(), cancel);
  EXPECT_FALSE(Printout::InitPrintout());
  EXPECT_FALSE(std::filesystem::exists(Home() / "r.pdf"));
}

TEST_F(UiPrintoutTest, FailedEndIsAnError) {
  ASSERT_TRUE(Printout::InitPrintout());
  Printout::PrintReportTitle("Route Listing");
  fake->failEndDoc = true;
  try {
    Printer().EndDoc();
    FAIL() << "a document that could not be finished passed as printed";
  } catch (const Platform::VbError& e) {
    EXPECT_EQ(e.number, 482);
  }
}

TEST_F(UiPrintoutTest, WrapAtBreaks) {
  ASSERT_TRUE(Printout::InitPrintout());
  const std::string text = "Anchorage near the harbour entrance";
  EXPECT_EQ(Wrap(text, W("Anchorage near the ") + W("h") / 2),
            (std::vector<std::string>{"Anchorage near the", "harbour entrance"}));
  // A hyphen or a comma at the break is dropped the same way.
  EXPECT_EQ(Wrap("North-eastern", std::max(W("North-"), W("eastern")) + 1),
            (std::vector<std::string>{"North", "eastern"}));
  EXPECT_EQ(Wrap("Buoy,starboard", std::max(W("Buoy,"), W("starboard")) + 1),
            (std::vector<std::string>{"Buoy", "starboard"}));
  // A break that does not fit with no earlier break: the break character
  // begins the rest.
  EXPECT_EQ(Wrap("Fairway buoy", W("Fairway")), (std::vector<std::string>{"Fairway", " buoy"}));
  // Line ends break even when the text would fit; CR LF and a lone LF are dropped.
  EXPECT_EQ(Wrap("One\r\nTwo\nThree", 10000),
            (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(Wrap("Short", 10000), (std::vector<std::string>{"Short"}));
  EXPECT_TRUE(Wrap("", 10000).empty());
}

TEST_F(UiPrintoutTest, WrapCutsLongWordsAndNeverHangs) {
  ASSERT_TRUE(Printout::InitPrintout());
  const std::string word = "Pentlandfirthnavigation";
  const auto cut = Wrap(word, W("Pentland") + 1);
  ASSERT_GE(cut.size(), 3u);
  std::string joined;
  for (const auto& l : cut) {
    EXPECT_LE(W(l), W("Pentland") + 1) << l;
    joined += l;
  }
  EXPECT_EQ(joined, word);  // no hyphen, nothing lost
  // A column narrower than any character still makes progress: one
  // character a line.
  EXPECT_EQ(Wrap("ab cd", 0.001), (std::vector<std::string>{"a", "b", " ", "c", "d"}));
  EXPECT_EQ(Wrap(" x", 0.001).size(), 2u);
  // A word wider than its column and followed by a break is cut where the
  // column ends too; the rest of it goes on with the text.
  const double column = W("Pentland") + 1;
  auto letters = [](std::string t) {
    t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return std::string(" ,\r\n").find(c) != std::string::npos; }), t.end());
    return t;
  };
  for (const std::string& text : {word + " buoy", word + ", buoy", word + "\r\nbuoy"}) {
    const auto lines = Wrap(text, column);
    ASSERT_GE(lines.size(), 3u) << text;
    std::string all;
    for (const auto& l : lines) {
      EXPECT_LE(W(l), column) << text << ": " << l;
      all += l;
    }
    EXPECT_EQ(lines.front(), "Pentland") << text;
    EXPECT_EQ(letters(all), word + "buoy") << text;  // only break characters dropped
  }
  EXPECT_EQ(Wrap("Fairway buoy", W("Fairwa")), (std::vector<std::string>{"Fairwa", "y buoy"}));
  // The array keeps what it held beyond the lines.
  std::vector<std::string> lines(6, "old");
  EXPECT_EQ(Printout::WrapPrintText("a b", 0, 10000, lines), 1);
  EXPECT_EQ(lines[1], "a b");
  EXPECT_EQ(lines[5], "old");
}

// Dark pixels in a small box around (x, y) of the page image.
bool InkNear(const QImage& page, int x, int y, int r = 1) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < page.width() && py < page.height() &&
          qGray(page.pixel(px, py)) < 128)
        return true;
    }
  return false;
}

TEST_F(UiPrintoutTest, RuleKinds) {
  ASSERT_TRUE(Printout::InitPrintout());
  auto& pr = Printer();
  const PrintRow row = {{"", 0, 0, 10}, {"~A", 0, 0, 40}, {"~B", 0, 0, 40}};
  struct Case {
    int16_t kind;
    bool above, below, sides;
  } cases[] = {{5, false, false, false}, {2, false, true, true}, {3, true, true, true}, {1, true, false, true}};
  const double u = pr.ScaleWidth() / 108;
  for (const Case& c : cases) {
    const double top = pr.CurrentY + pr.TextHeight("X");  // a gap between the rows
    pr.CurrentY = top;
    Printout::PrintTableRow(row, c.kind);
    const double bottom = pr.CurrentY;
    const QImage& page = fake->Pages().back();
    const int xMid = static_cast<int>(pr.ToPixelsX(u * 40));  // inside cell 1, right of its text
    const int xLeft = static_cast<int>(pr.ToPixelsX(u * 10));
    const int yTop = static_cast<int>(pr.ToPixelsY(top));
    const int yBottom = static_cast<int>(pr.ToPixelsY(bottom));
    EXPECT_EQ(InkNear(page, xMid, yTop), c.above) << c.kind;
    EXPECT_EQ(InkNear(page, xMid, yBottom), c.below) << c.kind;
    EXPECT_EQ(InkNear(page, xLeft, (yTop + yBottom) / 2), c.sides) << c.kind;
    EXPECT_NEAR(bottom - top, 1.2 * pr.TextHeight("X"), 1e-6);  // one line plus 0.1 T each side
  }
}

TEST_F(UiPrintoutTest, RowHeightFromTallestTextCell) {
  ASSERT_TRUE(Printout::InitPrintout());
  auto& pr = Printer();
  const double t = pr.TextHeight("X");
  const double top = pr.CurrentY;
  // "~" alone still gives one line; the wrapped cell gives three.
  PrintRow row = {{"", 0, 0, 3}, {"~", 0, 0, 10}, {"~one two three", 3, 0, 5}, {"~4", 4, 0, 5},
                  {"##0.0", 3.14159, 0, 10}};
  std::vector<std::string> lines;
  const double l = pr.ScaleWidth() / 108 * 13;
  const int count = Printout::WrapPrintText("one two three", l + W("x"), l + pr.ScaleWidth() / 108 * 5 - W("x"), lines);
  ASSERT_GE(count, 2);
  Printout::PrintTableRow(row, 2);
  EXPECT_NEAR(pr.CurrentY - top, (count + 0.2) * t, 1e-6);
  row.resize(2);
  const double top2 = pr.CurrentY;
  Printout::PrintTableRow(row, 2);
  EXPECT_NEAR(pr.CurrentY - top2, 1.2 * t, 1e-6);
  // A row of number cells only stays where it is (plus its margin).
  const double top3 = pr.CurrentY;
  Printout::PrintTableRow({{"", 0, 0, 3}, {"##0.0", 3.14159, 0, 10}}, 2);
  EXPECT_NEAR(pr.CurrentY - top3, 0.1 * t, 1e-6);
  // An icon number outside the 36 pictures of the icon strip is an error.
  EXPECT_THROW(Printout::PrintTableRow({{"", 0, 0, 3}, {"~36", 4, 0, 5}}, 2), Platform::VbError);
}

TEST_F(UiPrintoutTest, PageNumbersAndLetterheadOnFake) {
  ASSERT_TRUE(Printout::InitPrintout());
  auto& pr = Printer();
  Printout::PrintReportTitle("Waypoint Database Listing");
  EXPECT_EQ(pr.FontSize(), 10);
  EXPECT_FALSE(pr.FontBold());
  EXPECT_TRUE(Printout::PrintPageFrame(true));
  EXPECT_EQ(pr.Page(), 2);
  EXPECT_EQ(pr.ScaleMode(), Printout::PrinterObject::Pixels);  // the letterhead leaves pixels
  Printout::PrintPageFrame(false);
  pr.EndDoc();
  EXPECT_EQ(pr.Page(), 1);
  ASSERT_EQ(fake->Pages().size(), 2u);
  const auto& calls = fake->Calls();
  EXPECT_EQ(calls.front(), "StartDoc:Velkar");
  EXPECT_EQ(calls.back(), "EndDoc");
  // The logo at the top left of both pages.
  for (const QImage& page : fake->Pages()) {
    int dark = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x) dark += qGray(page.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200);
  }
  // Without bit-block transfers: no letterhead at all.
  fake->caps.rasterCaps &= ~Platform::DeviceCaps::BitBlt;
  ASSERT_TRUE(Printout::InitPrintout());
  Printout::PrintPageFrame(false);
  pr.EndDoc();
  ASSERT_EQ(fake->Pages().size(), 1u);
  int dark = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) dark += qGray(fake->Pages()[0].pixel(x, y)) < 100;
  EXPECT_EQ(dark, 0);
}

// ---- the whole road to a PDF, read back with poppler ----

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A device that cannot copy bitmaps (a plotter-like printer).
class NoBitBltPrinter : public Platform::Printer {
 public:
  using Platform::Printer::Printer;
  Platform::DeviceCaps Caps() const override {
    Platform::DeviceCaps c = Platform::Printer::Caps();
    c.rasterCaps &= ~Platform::DeviceCaps::BitBlt;
    return c;
  }
};

// The waypoint listing's layout: margin 3, columns 22, 5, 10, 10 and 57.
void PrintSampleReport(int records) {
  auto& pr = Printer();
  PrintRow row(6);
  const float widths[] = {3, 22, 5, 10, 10, 57};
  for (size_t i = 0; i < row.size(); ++i) row[i].Width = widths[i];
  auto pageTop = [&] {
    Printout::PrintReportTitle("Waypoint Database Listing");
    pr.CurrentY = 6 * pr.TextHeight("X");
    PrintRow head = row;
    const char* titles[] = {"", "~Reference", "~Icon", "~Latitude", "~Longitude", "~Description"};
    for (size_t i = 1; i < head.size(); ++i) head[i] = {titles[i], 1, 1, widths[i]};
    Printout::PrintTableRow(head, 3);
  };
  pageTop();
  std::vector<std::string> lines;
  for (int i = 1; i <= records; ++i) {
    row[1] = {"~WP" + std::to_string(i), 0, 0, 22};
    row[2] = {"~" + std::to_string(i % 27), 4, 0, 5};
    row[3] = {"##0.0", 50 + i / 10.0 + 0.04159, 0, 10};
    row[4] = {"~" + std::to_string(i) + "W", 2, 0, 10};
    const std::string description =
        i == 3 ? "Anchorage near the harbour entrance, keep clear of the ferry berth at all "
                 "states of the tide and watch for the outfall buoy marking the sewer pipe which "
                 "extends well beyond the breakwater light"
               : "Mark " + std::to_string(i);
    row[5] = {"~" + description, 3, 0, 57};
    const double u = pr.ScaleWidth() / 108;
    const double l = u * 53;
    const int n = Printout::WrapPrintText(description, l + pr.TextWidth("x"), l + 57 * u - pr.TextWidth("x"), lines);
    if (pr.CurrentY + 1.2 * pr.TextHeight("X") * n > pr.ScaleHeight() - 2 * pr.TextHeight("X")) {
      Printout::PrintPageFrame(true);
      pageTop();
    }
    Printout::PrintTableRow(row, 2);
  }
  Printout::PrintPageFrame(false);
  pr.EndDoc();
}

class UiPrintoutPdf : public UiPrintoutTest {
 protected:
  void SetUp() override {
    UiPrintoutTest::SetUp();
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no poppler";
  }
  std::string pdf;
};

TEST_F(UiPrintoutPdf, SampleReport) {
  const auto path = Home() / "report.pdf";
  Printout::SetReportDevice(nullptr);  // the default printer: the print dialog chooses the file
  auto dialogs = Platform::SetHeadlessPrinting(path.string());
  ASSERT_TRUE(Printout::InitPrintout());
  PrintSampleReport(40);
  ASSERT_TRUE(std::filesystem::exists(path));

  const QString info = RunTool("pdfinfo", {QString::fromStdString(path.string())});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
  const QRegularExpression size("Page size:\\s+([0-9.]+) x ([0-9.]+)");
  const auto m = size.match(info);
  ASSERT_TRUE(m.hasMatch());
  EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());  // landscape

  const QString text = RunTool("pdftotext", {"-layout", QString::fromStdString(path.string()), "-"});
  const QStringList pages = text.split('\f');
  ASSERT_GE(pages.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const QString& page = pages[i];
    EXPECT_TRUE(page.contains("Waypoint Database Listing")) << i;
    EXPECT_TRUE(page.contains("Reference")) << i;
    EXPECT_TRUE(page.contains("Description")) << i;
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Page:\\s+%1\\s*$").arg(i + 1),
                                                 QRegularExpression::MultilineOption)))
        << page.toStdString();
    EXPECT_TRUE(page.contains(UiTest::kTitle)) << i;
    EXPECT_TRUE(page.contains("Kestavo Lumbrine Ltd")) << i;
  }
  EXPECT_TRUE(pages[0].contains("WP1 ")) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains("50.1"));  // "##0.0" of 50.14159
  EXPECT_TRUE(pages[1].contains("WP40"));
  // The long description is wrapped over several lines of one row.
  const int start = pages[0].indexOf("Anchorage near the");
  ASSERT_GE(start, 0);
  const int end = pages[0].indexOf("WP4");
  ASSERT_GT(end, start);
  EXPECT_GE(pages[0].mid(start, end - start).count('\n'), 3);
  EXPECT_TRUE(pages[0].mid(start, end - start).contains("watch for the outfall"));
}

// Where poppler finds each cell's text: left text one "x" inside the left
// edge, centred text about the middle, right text and numbers one "x" inside
// the right edge.
TEST_F(UiPrintoutPdf, CellAlignmentOnThePage) {
  const auto path = Home() / "cells.pdf";
  Printout::SetReportDevice(nullptr);
  auto dialogs = Platform::SetHeadlessPrinting(path.string());
  ASSERT_TRUE(Printout::InitPrintout());
  auto& pr = Printer();
  const PrintRow row = {{"", 0, 0, 3},          {"~Leftward", 0, 0, 20}, {"~Midway", 1, 0, 20},
                        {"~Rightward", 2, 0, 20}, {"##0.0", 3.14159, 0, 20}};
  Printout::PrintTableRow(row, 3);
  const Platform::DeviceCaps caps = pr.Caps();
  const double u = pr.ScaleWidth() / 108, x = pr.TextWidth("x");
  auto points = [&](double v) { return (caps.offsetX + pr.ToPixelsX(v)) * 72.0 / caps.dpiX; };
  pr.EndDoc();

  const QString boxes = RunTool("pdftotext", {"-bbox", QString::fromStdString(path.string()), "-"});
  auto word = [&](const QString& w) {
    const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>%1</word>")
                                    .arg(QRegularExpression::escape(w)));
    const auto m = re.match(boxes);
    return m.hasMatch() ? std::make_pair(m.captured(1).toDouble(), m.captured(2).toDouble())
                        : std::make_pair(-1.0, -1.0);
  };
  enum Edge { Left, Middle, Right };
  struct Case {
    const char* text;
    Edge edge;
    double expected;  // page units from the page's left
  } cases[] = {{"Leftward", Left, 3 * u + x},
               {"Midway", Middle, 33 * u},
               {"Rightward", Right, 63 * u - x},
               {"3.1", Right, 83 * u - x}};  // "##0.0" of 3.14159
  for (const Case& c : cases) {
    const auto [xMin, xMax] = word(c.text);
    ASSERT_GE(xMin, 0) << c.text << "\n" << boxes.toStdString();
    const double found = c.edge == Left ? xMin : c.edge == Right ? xMax : (xMin + xMax) / 2;
    EXPECT_NEAR(found, points(c.expected), 0.75) << c.text;
  }
}

TEST_F(UiPrintoutPdf, NoLetterheadWithoutBitmaps) {
  const auto path = Home() / "plotter.pdf";
  Platform::PrintSettings settings;
  settings.outputFile = path.string();
  Printout::SetReportDevice(std::make_shared<NoBitBltPrinter>(settings));
  ASSERT_TRUE(Printout::InitPrintout());
  PrintSampleReport(5);
  const QString text = RunTool("pdftotext", {"-layout", QString::fromStdString(path.string()), "-"});
  EXPECT_TRUE(text.contains("Waypoint Database Listing"));
  EXPECT_TRUE(text.contains(QRegularExpression("Page:\\s+1")));
  EXPECT_FALSE(text.contains(UiTest::kTitle));
  EXPECT_FALSE(text.contains("Kestavo Lumbrine Ltd"));
}

}  // namespace
