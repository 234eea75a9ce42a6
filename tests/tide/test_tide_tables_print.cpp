// The printed tide tables: a leap year of a tide kit port printed headless
// to PDF and read back by poppler (pages, texts, and the words' places on
// the page for each day's waters), the "I Agree" gate, the refusal without
// a port, the zone texts and which waters belong to a day.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/clock_functions.h"
#include "tide_kit_test.h"
#include "common/utilities.h"
#include "platform/printer.h"
#include "tide/engine/np159.h"
#include "tide/tide_tables_print.h"
#include "tools/tidekit/np159_writer.h"
#include "tools/tidekit/tidekit.h"

namespace fs = std::filesystem;

namespace {

// Tide tables are printed to PDF without a printer, and poppler's tools turn the pages back into
// text and word boxes. The main test locates the month names and the large day numbers on the
// page, measures the grid from them, and compares the waters beside each number with the engine's
// own list. The other tests cover the agreement box, a missing port, and the helpers that format
// the zone, name the weekday and choose a day's waters. Headless printing is set for the whole
// process, so it must be set before a print and cleared after the test. The printed year is a leap
// year.
constexpr int kLeapYear = 2028;

// One word with its box on the page: x0, y0 is the top left corner and x1, y1 the bottom right,
// since y grows downwards. The height tells the large day numbers from the body text.
struct Word {
  double x0, y0, x1, y1;
  std::string text;
  double cx() const { return (x0 + x1) / 2; }
  double cy() const { return (y0 + y1) / 2; }
  double height() const { return y1 - y0; }
};

class TideTablesPrintTest : public TideKitTest {
 protected:
  void SetUp() override {
    TideKitTest::SetUp();
    // Skipping in SetUp returns at once, and the test body does not run.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no poppler";
    Clock().Set(QDateTime(QDate(kLeapYear, 6, 1), QTime(12, 0), QTimeZone::utc()));
  }
  void TearDown() override {
    // Without this a later test would still print into this test's file.
    Platform::ClearHeadlessPrinting();
    CommonTest::TearDown();
  }
  // Called by the tests that need the kit's data. It is not part of SetUp, because one test needs
  // a year without data and another writes its own files.
  void WriteKitYear() { UseKitYear(QDate(kLeapYear, 6, 1), QTime(12, 0)); }
  // Reads the count from pdfinfo's "Pages:" line. Output without that line, as for a file that was
  // not made, gives -1, which fails a comparison with a real count.
  static int Pages(const fs::path& pdf) {
    const QString info = QString::fromStdString(Run("pdfinfo", {QString::fromStdString(pdf.string())}));
    const auto m = QRegularExpression("Pages:\\s+(\\d+)\\n").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
  // Takes one page by using the same number as first and last. The -layout option keeps the
  // columns side by side, and the closing "-" sends the text to the standard output.
  static std::string PageText(const fs::path& pdf, int page) {
    return Run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page),
                             QString::fromStdString(pdf.string()), "-"});
  }
  // The words of one page with their boxes (points, y down).
  static std::vector<Word> PageWords(const fs::path& pdf, int page) {
    // With -bbox the tool writes one markup element per word, holding its box, and the pattern
    // below takes the four coordinates and the text from it.
    const QString html = QString::fromStdString(Run("pdftotext", {"-bbox", "-f", QString::number(page), "-l",
                                                                  QString::number(page),
                                                                  QString::fromStdString(pdf.string()), "-"}));
    std::vector<Word> words;
    static const QRegularExpression re(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    for (auto it = re.globalMatch(html); it.hasNext();) {
      const auto m = it.next();
      words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble(), m.captured(5).toStdString()});
    }
    return words;
  }
  // Prints the tables of the engine's current port into the test's home folder. The box is ticked
  // first because the print command does nothing without it. The path is returned whether or not a
  // file was made, so callers check the pages or the text.
  fs::path PrintTables(CNP159& engine, const std::string& name) {
    const fs::path pdf = Home() / name;
    Platform::SetHeadlessPrinting(pdf.string());
    CTideTablesPrintPreviewDlg dlg(&engine);
    dlg.AgreeCheck()->setChecked(true);
    EXPECT_TRUE(dlg.OnCommand(CPrintPreviewDialog::ID_FILE_PRINT));
    return pdf;
  }
};

// A day number is one or two digits at least one and a half times as high as the body text. With
// text 6 points high a "12" must be 9 points or more, which keeps out small figures such as the
// page number.
bool IsDayNumber(const Word& w, double textHeight) {
  if (w.text.empty() || w.text.size() > 2 || w.height() < 1.5 * textHeight) return false;
  return std::all_of(w.text.begin(), w.text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The times ("hhmm") and heights of one printed day, read off the page: the
// words right of the day's number, within its half column and its row
// (both measured on the page from the numbers of days 1, 2 and 16).
std::vector<std::string> PrintedWaters(const std::vector<Word>& words, const Word& number, double rowHeight,
                                       double halfWidth) {
  std::vector<const Word*> found;
  for (const Word& w : words) {
    // The number is told apart by its address, so it must be an element of words and not a copy. A
    // word counts when its centre lies right of the number and no further than half a column from
    // the number's left edge.
    if (&w == &number || w.cx() <= number.x1 || w.cx() > number.x0 + halfWidth) continue;
    // The band is one row high but begins a twentieth of a row above the number, so bands of
    // neighbouring rows neither overlap nor leave a gap. With a row of 40 points and the number at
    // 100 it runs from 98 up to, not including, 138.
    if (w.cy() < number.y0 - rowHeight * 0.05 || w.cy() >= number.y0 + rowHeight * 0.95) continue;
    // Four digits make a time and a dot marks a height; weekday letters are left out.
    const bool time = w.text.size() == 4 && std::all_of(w.text.begin(), w.text.end(), ::isdigit);
    const bool height = w.text.find('.') != std::string::npos;
    if (time || height) found.push_back(&w);
  }
  // Centres more than a point apart are separate lines, taken from the top down; within a line the
  // order is left to right, so a time comes before its height.
  std::sort(found.begin(), found.end(), [](const Word* a, const Word* b) {
    return std::fabs(a->cy() - b->cy()) > 1 ? a->cy() < b->cy() : a->x0 < b->x0;
  });
  std::vector<std::string> texts;
  for (const Word* w : found) texts.push_back(w->text);
  return texts;
}

TEST_F(TideTablesPrintTest, LeapYearPrintsThreePagesWithEveryDaysWaters) {
  WriteKitYear();
  CNP159 engine;
  ASSERT_EQ(engine.m_Year, kLeapYear);
  int index = 0;
  // FindPort puts the port's place into index, which SelectPort needs.
  ASSERT_TRUE(engine.FindPort("9001", index));
  CTidalPort* port = engine.SelectPort(index);
  ASSERT_TRUE(port);
  ASSERT_FALSE(port->m_HiLow.empty());
  const fs::path pdf = PrintTables(engine, "tables.pdf");
  ASSERT_EQ(Pages(pdf), 3);
  // Leaves pictures of the pages in the build folder for looking at; no check depends on them.
  Run("pdftoppm", {"-png", "-r", "60", QString::fromStdString(pdf.string()), QString(TEST_BINARY_DIR) + "/tide_tables"});

  const char* months[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
                          "OCTOBER", "NOVEMBER", "DECEMBER"};
  int checkedDays = 0;
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::string text = PageText(pdf, page);
    // The three escaped bytes are a long dash in UTF-8.
    EXPECT_NE(text.find("9001 \xE2\x80\x94 WESTHAVEN"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("TIMES AND HEIGHTS OF HIGH AND LOW WATERS"), std::string::npos);
    EXPECT_TRUE(QString::fromStdString(text).contains(QRegularExpression("TIME ZONE\\s+-01:00")));
    EXPECT_TRUE(QString::fromStdString(text).contains(QRegularExpression("YEAR\\s+2028")));
    // The \D+ stands for whatever sign is printed between degrees and minutes.
    EXPECT_TRUE(QString::fromStdString(text).contains(QRegularExpression("LAT 52\\D+30'N\\s+LONG 008\\D+15'W")))
        << text.substr(0, 400);
    // The page's four months, left to right, and no other month.
    const std::vector<Word> words = PageWords(pdf, page);
    std::vector<const Word*> monthWords;
    double textHeight = 0;
    for (const Word& w : words) {
      if (std::find(std::begin(months), std::end(months), w.text) != std::end(months)) monthWords.push_back(&w);
      // The heading word "TIME" gives the height of body text, against which the day numbers are
      // judged.
      if (w.text == "TIME") textHeight = w.height();
    }
    ASSERT_EQ(monthWords.size(), 4u);
    ASSERT_GT(textHeight, 0);
    // The words come in the order of the PDF's text, so the months are sorted by their place
    // before their names are checked.
    std::sort(monthWords.begin(), monthWords.end(), [](const Word* a, const Word* b) { return a->x0 < b->x0; });
    const double columnWidth = monthWords[1]->cx() - monthWords[0]->cx();
    for (int i = 0; i < 4; ++i) {
      // Page 1 holds months 1 to 4, page 2 starts at 4 * 2 - 3 = 5, and page 3 ends with 12.
      const int month = 4 * page - 3 + i;
      EXPECT_EQ(monthWords[i]->text, months[month - 1]);
      // The day numbers under this month's name.
      std::map<int, const Word*> days;
      for (const Word& w : words)
        if (IsDayNumber(w, textHeight) && std::fabs(w.cx() - monthWords[i]->cx()) < columnWidth / 2)
          days[std::stoi(w.text)] = &w;
      // This must stop the test before days 1, 2 and 16 are looked up: the map would insert a null
      // pointer for a missing day, and it would then be followed.
      ASSERT_EQ(static_cast<int>(days.size()), GetDaysInMonth(month, kLeapYear)) << months[month - 1];
      ASSERT_EQ(days.rbegin()->first, GetDaysInMonth(month, kLeapYear));
      const double rowHeight = days[2]->y0 - days[1]->y0;
      // Right edges are compared because the numbers are set flush right, so one digit or two
      // makes no difference.
      const double halfWidth = days[16]->x1 - days[1]->x1;
      ASSERT_GT(rowHeight, 0);
      ASSERT_GT(halfWidth, 0);
      for (const auto& [day, number] : days) {
        // Days 1-15 on the left, 16 on the right, row by row from the top.
        const bool right = day >= 16;
        EXPECT_NEAR(number->x1, days[right ? 16 : 1]->x1, 1.0) << month << "/" << day;
        // Day 20, for instance, must stand four rows below day 16, within a point.
        EXPECT_NEAR(number->y0, days[right ? 16 : 1]->y0 + (right ? day - 16 : day - 1) * rowHeight, 1.0);
        std::vector<std::string> expected;
        const double dayStart = DateToSeconds(DayOfYear(day, month, kLeapYear), kLeapYear, 0);
        for (const HiLowDef& hl : port->m_HiLow) {
          // The day takes in its own midnight but not the next. Eight texts are four waters, a
          // time and a height each, the most one row prints.
          if (hl.time < dayStart || hl.time >= dayStart + 86400 || expected.size() == 8) continue;
          // The small addition keeps a time stored a hair below the minute from dropping to the
          // one before: 629.9999999 becomes 630 and prints as "1030", not "1029".
          const int minutes = static_cast<int>(std::floor((hl.time - dayStart) / 60 + 1e-6));
          char buffer[32];
          std::snprintf(buffer, sizeof buffer, "%02d%02d", minutes / 60, minutes % 60);
          expected.push_back(buffer);
          std::snprintf(buffer, sizeof buffer, "%.1f", hl.height);
          expected.push_back(buffer);
        }
        EXPECT_EQ(PrintedWaters(words, *number, rowHeight, halfWidth), expected) << month << "/" << day;
        ++checkedDays;
      }
    }
    // The page number is the last line.
    EXPECT_TRUE(QString::fromStdString(text).contains(QRegularExpression(QString("\\n\\s+%1\\s*\\f?$").arg(page))));
  }
  // Guards against a loop that passed over days without comparing them.
  EXPECT_EQ(checkedDays, 366);
}

TEST_F(TideTablesPrintTest, PrintAndPreviewWaitForIAgree) {
  WriteKitYear();
  CNP159 engine;
  engine.SelectPort(0);
  const fs::path pdf = Home() / "gate.pdf";
  // Set before the commands, so a print that slipped past the box would leave a file to be found.
  Platform::SetHeadlessPrinting(pdf.string());
  CTideTablesPrintPreviewDlg dlg(&engine);
  EXPECT_TRUE(dlg.PrintButton()->isHidden());
  EXPECT_TRUE(dlg.PreviewButton()->isHidden());
  // The command counts as handled even while the box is unticked; what shows the refusal is that
  // no file and no preview appear.
  EXPECT_TRUE(dlg.OnCommand(CPrintPreviewDialog::ID_FILE_PRINT));
  EXPECT_TRUE(dlg.OnCommand(CPrintPreviewDialog::ID_FILE_PRINT_PREVIEW));
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_EQ(Prompter().Records().size(), 0u);  // no preview was shown

  dlg.AgreeCheck()->setChecked(true);
  EXPECT_FALSE(dlg.PrintButton()->isHidden());
  EXPECT_FALSE(dlg.PreviewButton()->isHidden());
  // The same dialog now prints through its button, all three pages, once the box is ticked.
  dlg.PrintButton()->click();
  EXPECT_EQ(Pages(pdf), 3);

  dlg.AgreeCheck()->setChecked(false);
  EXPECT_TRUE(dlg.PrintButton()->isHidden());
  EXPECT_TRUE(dlg.PreviewButton()->isHidden());
}

// Waters just below the datum (-0.03 to -0.01 m) print as "0.0", never "-0.0".
TEST_F(TideTablesPrintTest, HeightsJustBelowNoughtPrintWithoutASign) {
  std::string taf;
  // 367 daily records, one more than the leap year has days.
  for (int d = 0; d < 367; ++d) taf += Np159Files::Taf({0, 1, 0, 1, 0, 1, 0, 1});
  Np159Files::Write(kLeapYear, "TAF", taf);
  // A level of -0.02 with a swing of 0.01 keeps the waters between -0.03 and -0.01, which plain
  // rounding to one decimal would print with a minus sign.
  Np159Files::Write(kLeapYear, "Part3",
                    Np159Files::Port("0007", "Shallows", "Land", 1, 50, {-0.02, 0, 0.01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0));
  CNP159 engine;
  ASSERT_TRUE(engine.SelectPort(0));
  ASSERT_FALSE(engine.GetPort()->m_HiLow.empty());
  const fs::path pdf = PrintTables(engine, "shallows.pdf");
  const std::string text = PageText(pdf, 1);
  EXPECT_EQ(text.find("-0.0"), std::string::npos) << text.substr(0, 2000);
  // The leading space keeps a figure such as "10.0" from matching.
  EXPECT_NE(text.find(" 0.0"), std::string::npos) << text.substr(0, 2000);
}

TEST_F(TideTablesPrintTest, NoCurrentPortIsRefusedWithAMessage) {
  CNP159 engine;  // no tidal data for the year
  ASSERT_EQ(engine.GetPort(), nullptr);
  const fs::path pdf = Home() / "none.pdf";
  auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
  CTideTablesPrintPreviewDlg dlg(&engine);
  dlg.AgreeCheck()->setChecked(true);
  // The answer to the message box is queued first, since the command shows the box before it
  // returns.
  Prompter().QueueMsgBox(Platform::Mb::OK);
  dlg.OnCommand(CPrintPreviewDialog::ID_FILE_PRINT);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_NE(Prompter().Last().text.find("no tide tables to print"), std::string::npos);
  // No request reached the print dialog: the refusal comes before a printer is asked for.
  EXPECT_TRUE(dialogs->Requests().empty());
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(TideTablesPrintTest, ZoneOffsetPrintsSignedHoursAndMinutes) {
  const struct {
    double offset;
    const char* text;
  } cases[] = {{-18000, "-05:00"}, {19800, "05:30"}, {-3600, "-01:00"}, {-45900, "-12:45"}};
  // The offset is in seconds. -45900 is 12.75 hours and gives "-12:45"; a positive offset such as
  // 19800 prints as "05:30" without a plus sign.
  for (const auto& c : cases) EXPECT_EQ(FormatZoneOffset(c.offset), c.text) << c.offset;

  // On the page: a zone east of UT, and UT itself.
  WriteKitYear();
  CNP159 engine;
  CTidalPort* port = engine.SelectPort(0);
  ASSERT_TRUE(port);
  // The shown text goes into a pattern, so the brackets of "UT(GMT)" are escaped.
  for (const auto& [offset, shown] : {std::pair{-18000.0, "-05:00"}, std::pair{0.0, "UT\\(GMT\\)"}}) {
    // The offset is changed on the engine's own port, which the next print reads; the second round
    // prints over the first file.
    port->m_ZoneOffset = offset;
    const fs::path pdf = PrintTables(engine, "zone.pdf");
    const std::string text = PageText(pdf, 2);
    EXPECT_TRUE(QString::fromStdString(text).contains(QRegularExpression(QString("TIME ZONE\\s+") + shown)))
        << text.substr(0, 600);
  }
}

// Which of a port's waters one day row prints: from 00:00 up to but not
// including 24:00 of the port's zone time, in list order, at most four.
TEST_F(TideTablesPrintTest, WatersOfADay) {
  CTidalPort port;
  // Around 10 March the waters stand one minute before midnight, at 00:00, 06:00, 12:00, 18:00 and
  // 23:59, and at the next midnight. Five of them fall in the day, so the limit of four drops the
  // one at 23:59 with height 6.0.
  const double day = DateToSeconds(DayOfYear(10, 3, kLeapYear), kLeapYear, 0);
  const struct {
    double at;
    double height;
  } waters[] = {{day - 60, 1.0}, {day, 2.0}, {day + 21600, 3.0}, {day + 43200, 4.0}, {day + 64800, 5.0},
                {day + 86340, 6.0}, {day + 86400, 7.0}};
  for (const auto& w : waters) port.m_HiLow.push_back({w.at, w.height, 'H'});
  const HiLowDef* out[CTideTablesPrintPreviewDlg::kMaxWatersPerDay] = {};
  ASSERT_EQ(CTideTablesPrintPreviewDlg::WatersOfDay(port, 10, 3, kLeapYear, out), 4);
  // Heights 2.0 to 5.0 in list order show that the water before midnight was passed over and the
  // earliest four kept.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k]->height, 2.0 + k);
  // The one at 24:00 opens the next day.
  ASSERT_EQ(CTideTablesPrintPreviewDlg::WatersOfDay(port, 11, 3, kLeapYear, out), 1);
  EXPECT_EQ(out[0]->height, 7.0);
  // A day the data do not reach prints its label only.
  EXPECT_EQ(CTideTablesPrintPreviewDlg::WatersOfDay(port, 12, 3, kLeapYear, out), 0);
  // A water whose height is kNoHeight is not counted, although its time falls within the day.
  port.m_HiLow = {{day + 3600, kNoHeight, 'H'}};
  EXPECT_EQ(CTideTablesPrintPreviewDlg::WatersOfDay(port, 10, 3, kLeapYear, out), 0);

  // Days that share an initial take two letters, SA and SU, TU and TH, while Monday is a single M.
  // 2028 begins on a Saturday and, being a leap year, ends on a Sunday.
  const struct {
    int day, month;
    const char* name;
  } weekdays[] = {{1, 1, "SA"}, {29, 2, "TU"}, {3, 1, "M"}, {6, 1, "TH"}, {31, 12, "SU"}};
  for (const auto& w : weekdays)
    EXPECT_EQ(CTideTablesPrintPreviewDlg::WeekdayText(w.day, w.month, kLeapYear), w.name) << w.day << "/" << w.month;
}

}  // namespace
