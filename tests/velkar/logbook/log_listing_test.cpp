// The Log Listing report printed to PDF and read back with poppler: the
// voyage block beside the forecasts and tides, the entries table, its page
// breaks, and nothing below the footer rule.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <map>

#include "logbook_env.h"
#include "platform/printer.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/foundation/ui/printout.h"
#include "velkar/logbook/frm_log.h"

namespace {

namespace fs = std::filesystem;
using LogbookTest::Serial;

// Gives empty text when the tool is missing, too slow or fails, so the checks on its output fail
// instead of the run stopping.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// One word of pdftotext -bbox: its page (from 1) and box in points.
struct Word {
  // Heights count from the top of the page down, so a larger yMin is further down.
  int page;
  double xMin, yMin, xMax, yMax;
  QString text;
};

// Reads the page tags and words in one pass: each page tag raises the counter, and the words after
// it belong to that page. The text is kept as the tool writes it, without turning entities back
// into characters.
std::vector<Word> Words(const fs::path& pdf) {
  const QString boxes = RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf.string()), "-"});
  std::vector<Word> out;
  int page = 0;
  static const QRegularExpression re(
      QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto it = re.globalMatch(boxes); it.hasNext();) {
    const auto m = it.next();
    // The page half of the pattern captures nothing, so it must be handled before the numbers are
    // read.
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      ++page;
      continue;
    }
    out.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                   m.captured(4).toDouble(), m.captured(5)});
  }
  return out;
}

// Adds to the logbook fixture what the listing needs: an open chart, a dated log and a folder for
// the results.
class LogListingTest : public LogbookTest::LogEnv {
 protected:
  void SetUp() override {
    LogEnv::SetUp();
    // Skipping here leaves SetUp at once and the test body does not run. TearDown still does, so
    // it may rely on nothing set further down.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no poppler";
    Chart::S().rasterPath = "demo.tif";  // a chart is open
    Logs::S().Log.LogDate = Serial(2026, 3, 14);
    folder = fs::path(TEST_BINARY_DIR) / "logbook_images";
    fs::create_directories(folder);
  }
  // The chart path, the headless printing and the report device are shared by the whole program
  // and would carry over into the next test.
  void TearDown() override {
    Chart::S().rasterPath.clear();
    Platform::ClearHeadlessPrinting();
    Printout::SetReportDevice(nullptr);
    LogEnv::TearDown();
  }
  // Prints the open log to the named PDF in the build folder, with its pages
  // as pictures beside it.
  fs::path Print(const std::string& name) {
    const fs::path pdf = folder / (name + ".pdf");
    // A PDF left by an earlier run would otherwise be read as this one's result, or be found where
    // nothing should have been printed.
    fs::remove(pdf);
    auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
    Logs::PrintLogListing();
    // The pictures are only for looking at; no check reads them, and a failure here is ignored.
    RunTool("pdftoppm", {"-r", "40", "-png", QString::fromStdString(pdf.string()),
                     QString::fromStdString((folder / name).string())});
    return pdf;
  }
  // Gives 0 when there is no PDF or pdfinfo fails, which no page check accepts.
  static int Pages(const fs::path& pdf) {
    const QString info = RunTool("pdfinfo", {QString::fromStdString(pdf.string())});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
  }
  // Gives the first match in page order, or nullptr. Only whole single words match, so "Constant
  // Port" has to be looked up as "Constant". The pointer leads into the caller's list and lasts
  // only as long as that list.
  static const Word* Find(const std::vector<Word>& words, const QString& text) {
    for (const Word& w : words)
      if (w.text == text) return &w;
    return nullptr;
  }
  // Every word of every page lies above that page's footer ("Page:" stands
  // just below the rule).
  static void AllAboveTheFooter(const std::vector<Word>& words) {
    // A first pass notes the height of each page's footer, because the words above it come earlier
    // in the list.
    std::map<int, double> footer;
    for (const Word& w : words)
      if (w.text == "Page:") footer[w.page] = w.yMin;
    for (const Word& w : words) {
      // Words within 1 point of the height of "Page:" belong to the footer line itself and are
      // left out.
      if (w.text == "Page:" || std::abs(w.yMin - footer[w.page]) < 1) continue;
      ASSERT_TRUE(footer.count(w.page)) << w.page;
      // The lower edge of the word counts, with 2 points to spare, so a line that only touches the
      // rule fails too.
      EXPECT_LT(w.yMax, footer[w.page] - 2) << w.text.toStdString() << " on page " << w.page;
    }
  }
  fs::path folder;
};

// The chart is checked before the log: with neither open, the one message is about the chart. The
// cases share a file name, which works because Print deletes the file first.
TEST_F(LogListingTest, NothingIsPrintedWithoutAChartOrALog) {
  struct Case {
    bool chart, log;
    const char* caption;
    const char* text;
  } cases[] = {{false, true, "No Chart Selected", "Please select a Chart using the &Chart menu"},
               {false, false, "No Chart Selected", "Please select a Chart using the &Chart menu"},
               {true, false, "No Log In Use", "Please select a Log using the Log menu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Prompter().Clear();
    Chart::S().rasterPath = c.chart ? "demo.tif" : "";
    // A date of 0 means that no log is open.
    Logs::S().Log.LogDate = c.log ? Serial(2026, 3, 14) : 0;
    const fs::path pdf = Print("none");
    ASSERT_EQ(Prompter().Records().size(), 1u);
    EXPECT_EQ(Prompter().Last().title, c.caption);
    EXPECT_EQ(Prompter().Last().text, c.text);
    EXPECT_FALSE(fs::exists(pdf));
  }
}

TEST_F(LogListingTest, VoyageForecastsTidesAndEntries) {
  Logs::LogbookRecord& log = Logs::S().Log;
  log.CurrPort = "Cowes";
  // This text and "##0.0" below have to be printed exactly as entered, not taken as formatting.
  log.DestPort = "~abc";
  log.ETD = "##0.0";
  log.PortTide = {"Portsmouth", "04:12", "16:40", "10:20", "22:51", "Lymington", "04:02", "16:30", "10:10", "22:41"};
  log.Forecasts = {{"06:00", "Wight", "SW5", "W6", "Rain", "Good"}, {"12:00", "Portland", "W4", "NW3", "Fair", "Moderate"}};
  log.NumForecasts = 2;
  Logs::LogEntryRecord e;
  e.Time = "09:15:42";
  e.Latitude = "50 45.000N";
  e.WindSpeed = "12";
  e.WindDirection = "SW";
  e.Barometer = "1012";
  std::string narrative;
  for (int k = 1; k <= 40; ++k) narrative += "word" + std::to_string(k) + " ";
  e.Narrative = narrative;
  // The two entries differ only in their time, so the times tell which page each one landed on.
  log.Entries = {e, e};
  log.Entries[1].Time = "10:30:00";
  log.NumEntries = 2;

  const fs::path pdf = Print("log_listing");
  // The second entry's narrative does not fit below the first: it moves whole.
  EXPECT_EQ(Pages(pdf), 2);
  const QString text = RunTool("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
  for (const char* s : {"Log Listing", "Saturday, 14 March 2026", "Cowes", "~abc", "##0.0", "Weather Forecast",
                        "Visibility", "Portland", "Tides", "Constant Port", "Local Port", "2nd LW", "22:41",
                        "09:15", "10:30", "12 SW", "Spd/Dir", "Next Wp", "Barom", "word40"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.toStdString();
  // The listing shows hours and minutes only: 09:15:42 is printed as 09:15.
  EXPECT_FALSE(text.contains("09:15:42"));

  const std::vector<Word> words = Words(pdf);
  const Word* date = Find(words, "Date");
  const Word* forecast = Find(words, "Weather");
  const Word* tides = Find(words, "Tides");
  const Word* narrativeHeading = Find(words, "Narrative");
  // Find may give nullptr; stopping here keeps the comparisons below from following one.
  ASSERT_TRUE(date && forecast && tides && narrativeHeading);
  // Side by side: the forecast title level with the voyage block's first row,
  // the tides below the forecasts, the entries below both blocks.
  EXPECT_NEAR(forecast->yMin, date->yMin, 2);
  EXPECT_GT(forecast->xMin, date->xMax);
  EXPECT_GT(tides->yMin, Find(words, "Portland")->yMax);
  // The entries must clear both blocks, so the heading is compared with a word low in each:
  // "Hours" in the voyage block and "22:41", the last tide time, on the right.
  EXPECT_GT(narrativeHeading->yMin, Find(words, "Hours")->yMax);
  EXPECT_GT(narrativeHeading->yMin, Find(words, "22:41")->yMax);
  // The narrative wraps inside its column (87/108 to 107/108 of the width).
  const QString info = RunTool("pdfinfo", {QString::fromStdString(pdf.string())});
  const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
  ASSERT_TRUE(size.hasMatch());
  const double width = size.captured(1).toDouble();
  int narrativeWords = 0;
  for (const Word& w : words) {
    if (!w.text.startsWith("word")) continue;
    ++narrativeWords;
    // The left limit is loose, a tenth of the page width before the heading. The right one is
    // strict: on a page 595 points wide it is 595 * 107 / 108, about 589.5.
    EXPECT_GT(w.xMin, narrativeHeading->xMin - 0.1 * width);
    EXPECT_LT(w.xMax, width * 107.0 / 108.0) << w.text.toStdString();
  }
  // 40 words in each of two entries: none lost at a line end or at the page break.
  EXPECT_EQ(narrativeWords, 80);
  EXPECT_EQ(Find(words, "09:15")->page, 1);
  EXPECT_EQ(Find(words, "10:30")->page, 2);
  AllAboveTheFooter(words);

  // No forecasts: the tides stand at the top of the right block.
  log.Forecasts.clear();
  // The count goes to 0 together with the list, since the two are kept apart.
  log.NumForecasts = 0;
  const std::vector<Word> noForecasts = Words(Print("log_listing_no_forecasts"));
  ASSERT_TRUE(Find(noForecasts, "Tides"));
  EXPECT_FALSE(Find(noForecasts, "Weather"));
  EXPECT_NEAR(Find(noForecasts, "Tides")->yMin, Find(noForecasts, "Date")->yMin, 2);
}

// Thirty entries of seven lines each, 210 lines in all, so page breaks fall among them. An entry
// is whole when its first word, its last word and its time share a page.
TEST_F(LogListingTest, EntriesThatDoNotFitMoveWholeToTheNextPage) {
  Logs::LogbookRecord& log = Logs::S().Log;
  // Starting at 10 keeps the minutes at two digits, so the times run from 10:10 to 10:39 and each
  // key is found only in its own entry.
  for (int k = 10; k < 40; ++k) {
    Logs::LogEntryRecord e;
    e.Time = "10:" + std::to_string(k) + ":00";
    for (int j = 1; j <= 6; ++j) e.Narrative += "e" + std::to_string(k) + "w" + std::to_string(j) + "\r\n";
    e.Narrative += "e" + std::to_string(k) + "end";
    log.Entries.push_back(e);
  }
  log.NumEntries = static_cast<int16_t>(log.Entries.size());
  const fs::path pdf = Print("log_listing_pages");
  const int pages = Pages(pdf);
  EXPECT_GE(pages, 3);
  const std::vector<Word> words = Words(pdf);
  for (int k = 10; k < 40; ++k) {
    const std::string key = std::to_string(k);
    const Word* time = Find(words, QString::fromStdString("10:" + key));
    const Word* first = Find(words, QString::fromStdString("e" + key + "w1"));
    const Word* last = Find(words, QString::fromStdString("e" + key + "end"));
    ASSERT_TRUE(time && first && last) << key;
    EXPECT_EQ(first->page, time->page) << key;
    EXPECT_EQ(last->page, time->page) << key;
  }
  // Every page starts with the title and both heading lines.
  for (int page = 1; page <= pages; ++page) {
    // The first two words are the title; the other two stand in different lines of the table's
    // heading, so both lines must be repeated.
    for (const char* s : {"Log", "Listing", "Narrative", "Spd/Dir"}) {
      bool found = false;
      for (const Word& w : words) found = found || (w.page == page && w.text == s);
      EXPECT_TRUE(found) << s << " on page " << page;
    }
  }
  AllAboveTheFooter(words);
}

// One narrative of 200 lines is taller than a page and cannot move whole as shorter ones do; it
// has to be split. The 60 forecasts likewise push the right block over a page.
TEST_F(LogListingTest, LongForecastsAndNarrativesStayAboveTheFooter) {
  Logs::LogbookRecord& log = Logs::S().Log;
  for (int k = 1; k <= 60; ++k)
    log.Forecasts.push_back({"06:00", "area" + std::to_string(k), "SW5", "W6", "Rain", "Good"});
  log.NumForecasts = 60;
  Logs::LogEntryRecord e;
  e.Time = "11:00:00";
  // The last line has no break after it, so the narrative ends with L200 and not with an empty
  // line.
  for (int j = 1; j <= 200; ++j) e.Narrative += "L" + std::to_string(j) + (j < 200 ? "\r\n" : "");
  log.Entries = {e};
  log.NumEntries = 1;
  const fs::path pdf = Print("log_listing_long");
  EXPECT_GE(Pages(pdf), 4);
  const std::vector<Word> words = Words(pdf);
  // Nothing lost: every forecast, every tide row and every narrative line.
  for (int k = 1; k <= 60; ++k) EXPECT_TRUE(Find(words, QString("area%1").arg(k))) << k;
  EXPECT_TRUE(Find(words, "Constant"));
  for (int j = 1; j <= 200; ++j) EXPECT_TRUE(Find(words, QString("L%1").arg(j))) << j;
  // The narrative goes on in order over the pages, with no page left empty
  // of entries after the forecasts.
  const int pages = Pages(pdf);
  // The narrative starts on the page that shows its time and ends on the last page, so nothing is
  // printed after it on a page of its own.
  EXPECT_LT(Find(words, "L1")->page, Find(words, "L200")->page);
  EXPECT_EQ(Find(words, "L1")->page, Find(words, "11:00")->page);
  EXPECT_EQ(Find(words, "L200")->page, pages);
  for (int page = Find(words, "L1")->page; page <= pages; ++page) {
    bool line = false;
    for (const Word& w : words) line = line || (w.page == page && w.text.startsWith("L") && w.text != "Log");
    EXPECT_TRUE(line) << page;
  }
  AllAboveTheFooter(words);
}

}  // namespace
