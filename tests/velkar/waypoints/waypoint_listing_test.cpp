// The printed waypoint listing read back from its PDF with poppler: the
// refusals, every page's title and headings, each used waypoint once in
// WGS84, a tall row near the bottom moved to a new page, a database of free
// slots, and the icon cells' pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "common/icons/waypoint_icon_art.h"
#include "platform/printer.h"
#include "velkar/foundation/ui/printer_object.h"
#include "velkar/foundation/ui/printout.h"
#include "velkar/waypoints/waypoint_list.h"
#include "waypoint_chart_env.h"

namespace {

QString RunTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString Squeezed(QString text) { return text.remove(QRegularExpression("\\s")); }

class WaypointListingTest : public WaypointChartEnv {
 protected:
  void SetUp() override {
    WaypointChartEnv::SetUp();
    for (int i = 0; i <= 35; ++i) Printout::SetWaypointIcon(i, IconArt::WaypointIconOnWhite(i));
    Printout::SetReportDevice(nullptr);
  }
  void TearDown() override {
    Printout::Printer().KillDoc();
    Platform::ClearHeadlessPrinting();
    WaypointChartEnv::TearDown();
  }
  bool HavePoppler() const { return !std::string(WAYPOINTS_PDFTOPPM).empty(); }
  // Prints the listing into `name`.pdf; its text, page by page.
  QStringList PrintListing(const std::string& name) {
    pdf = (Home() / (name + ".pdf")).string();
    auto dialogs = Platform::SetHeadlessPrinting(pdf);
    Waypoints::PrintWaypointDBListing();
    Platform::ClearHeadlessPrinting();
    if (!std::filesystem::exists(pdf)) return {};
    // Kept in the build folder to look at.
    const auto kept = std::filesystem::path(TEST_BINARY_DIR) / "tests" / "velkar" / "waypoints" / ("waypoint_" + name + ".pdf");
    std::filesystem::create_directories(kept.parent_path());
    std::filesystem::copy_file(pdf, kept, std::filesystem::copy_options::overwrite_existing);
    const QString info = RunTool("pdfinfo", {QString::fromStdString(pdf)});
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    pages = m.hasMatch() ? m.captured(1).toInt() : 0;
    QStringList text = RunTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"}).split('\f');
    if (!text.isEmpty() && text.last().trimmed().isEmpty()) text.removeLast();
    return text;
  }
  // A used slot with a one-line description.
  void Add(int16_t slot, const std::string& name, const std::string& description = "Depth 12 m") {
    AddAt(0, 1000 + slot % 50 * 10, 1000 + slot / 50 * 10, slot);
    Table(slot).Name = name;
    Table(slot).Description = description;
  }
  static void ExpectPageTop(const QString& page, int index) {
    EXPECT_TRUE(page.contains("Waypoint Database Listing")) << index;
    for (const char* h : {"Reference", "Icon", "Latitude", "Longitude", "Description"})
      EXPECT_TRUE(page.contains(h)) << h << " on page " << index;
  }
  std::string pdf;
  int pages = 0;
};

TEST_F(WaypointListingTest, RefusedWithoutAChartOrADatabase) {
  Waypoints::S().WaypointDBName.clear();
  Waypoints::PrintWaypointDBListing();
  Chart::S().rasterPath.clear();  // no chart open
  Waypoints::PrintWaypointDBListing();
  const auto& r = Prompter().Records();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].title, "No Waypoint Database In Use");
  EXPECT_EQ(r[0].text, "Please select a waypoint database using the &WayPoint menu");
  EXPECT_EQ(r[1].title, "No Chart Selected");
  EXPECT_EQ(r[1].text, "Please select a Chart using the &Chart menu");
}

TEST_F(WaypointListingTest, EveryPageHasItsHeadingsAndEveryWaypointIsListedOnceInWgs84) {
  if (!HavePoppler()) GTEST_SKIP() << "no poppler";
  // 130 used slots with every fifth slot free between them.
  int used = 0;
  for (int slot = 1; used < 130; ++slot) {
    if (slot % 5 == 0) {
      AddAt(0, 1000, 1000, slot);
      Table(slot).Number = 0;
      Table(slot).Name = "Freed" + std::to_string(slot);
      continue;
    }
    Add(slot, "Buoy" + std::to_string(1000 + slot));
    ++used;
  }
  Table(7).HasShiftData = 1;
  const QStringList text = PrintListing("listing");
  ASSERT_GE(pages, 3);
  ASSERT_EQ(text.size(), pages);
  for (int i = 0; i < pages; ++i) ExpectPageTop(text[i], i);
  const QString all = text.join("\n");
  for (int slot = 1; slot <= Waypoints::S().WaypointCount; ++slot) {
    if (slot % 5 == 0) {
      EXPECT_FALSE(all.contains(QString("Freed%1").arg(slot)));
      continue;
    }
    EXPECT_EQ(all.count(QString("Buoy%1").arg(1000 + slot)), 1) << slot;
  }
  // No gap for free slots: Buoy1004's line is followed by Buoy1006's.
  const QStringList lines = all.split('\n');
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].contains("Buoy1004")) {
      int next = i + 1;
      while (next < lines.size() && lines[next].trimmed().isEmpty()) ++next;
      ASSERT_LT(next, lines.size());
      EXPECT_TRUE(lines[next].contains("Buoy1006")) << lines[next].toStdString();
    }
  // The stored WGS84 texts, not the chart datum's.
  std::string lat, lon, chartLat, chartLon;
  GenFuncs::FormatLatLong(lat, lon, Table(7).Position, 1, 1);
  GenFuncs::FormatLatLong(chartLat, chartLon, Table(7).Position, 0, 1);
  ASSERT_NE(lat, chartLat);
  const QString squeezed = Squeezed(all);
  EXPECT_TRUE(squeezed.contains(Squeezed(QString::fromLatin1("Buoy1007" + lat + lon))));
  EXPECT_FALSE(squeezed.contains(Squeezed(QString::fromLatin1(chartLat + chartLon))));
}

TEST_F(WaypointListingTest, ATallRowNearTheBottomStartsANewPage) {
  if (!HavePoppler()) GTEST_SKIP() << "no poppler";
  // How many one-line rows page 1 holds.
  for (int slot = 1; slot <= 60; ++slot) Add(slot, "Buoy" + std::to_string(1000 + slot));
  QStringList text = PrintListing("rows");
  ASSERT_GE(text.size(), 2);
  int perPage = 0;
  for (int slot = 1; slot <= 60; ++slot)
    if (text[0].contains(QString("Buoy%1").arg(1000 + slot))) perPage = slot;
  ASSERT_GT(perPage, 5);
  // perPage - 2 rows, then one more: a one-line row still fits on page 1,
  // a five-line description goes to page 2 under its own title and headings.
  const int16_t last = static_cast<int16_t>(perPage - 1);
  Waypoints::S().WaypointTable.resize(static_cast<std::size_t>(last));
  Waypoints::S().WaypointCount = last;
  Table(last).Name = "Tall";
  text = PrintListing("one_line");
  EXPECT_EQ(pages, 1);
  Table(last).Description = "Line one\r\nLine two\r\nLine three\r\nLine four\r\nLine five";
  text = PrintListing("five_lines");
  ASSERT_EQ(pages, 2);
  EXPECT_FALSE(text[0].contains("Tall"));
  EXPECT_TRUE(text[1].contains("Tall"));
  EXPECT_TRUE(text[1].contains("Line five"));
  ExpectPageTop(text[1], 1);
}

TEST_F(WaypointListingTest, ADatabaseOfFreeSlotsPrintsOnePageOfHeadings) {
  if (!HavePoppler()) GTEST_SKIP() << "no poppler";
  for (int slot = 1; slot <= 3; ++slot) {
    AddAt(0, 1000, 1000, slot);
    Table(slot).Number = 0;
  }
  const QStringList text = PrintListing("free");
  ASSERT_EQ(pages, 1);
  ExpectPageTop(text[0], 0);
  EXPECT_FALSE(text[0].contains("WP00"));
}

// The icon cells read back at 96 dpi, where a 16 x 16 icon prints 16 x 16:
// each cell matches its own icon's picture better than the others' (35
// comes from the whole icon strip, past the 27 pictures of old).
TEST_F(WaypointListingTest, IconCellsShowTheirOwnPictures) {
  if (!HavePoppler()) GTEST_SKIP() << "no poppler";
  const int icons[] = {0, 26, 35};
  for (int slot = 1; slot <= 3; ++slot) {
    Add(slot, "Icon" + std::to_string(icons[slot - 1]), "");
    Table(slot).Icon = static_cast<int16_t>(icons[slot - 1]);
  }
  ASSERT_EQ(PrintListing("icons").size(), 1);
  const std::string prefix = (std::filesystem::path(TEST_BINARY_DIR) / "tests" / "velkar" / "waypoints" /
                              "waypoint_listing_icons").string();
  RunTool(WAYPOINTS_PDFTOPPM, {"-r", "96", "-png", "-singlefile", QString::fromStdString(pdf), QString::fromStdString(prefix)});
  const QImage page = QImage(QString::fromStdString(prefix + ".png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(page.isNull());
  const QString boxes = RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
  for (int k = 0; k < 3; ++k) {
    const auto m = QRegularExpression(QString("yMin=\"([0-9.]+)\"[^>]*>Icon%1<").arg(icons[k])).match(boxes);
    ASSERT_TRUE(m.hasMatch()) << icons[k];
    const int top = static_cast<int>(m.captured(1).toDouble() * 96 / 72);
    // The lowest difference of each icon over the row's stretch of the icon column.
    auto best = [&](int icon) {
      const QImage want = IconArt::WaypointIconOnWhite(icon).convertToFormat(QImage::Format_RGB32);
      long lowest = std::numeric_limits<long>::max();
      for (int y = top - 6; y <= top + 6; ++y)
        for (int x = page.width() * 20 / 108; x < page.width() * 35 / 108; ++x) {
          long sum = 0;
          for (int j = 0; j < 16 && sum < lowest; ++j)
            for (int i = 0; i < 16; ++i) {
              const QRgb a = page.pixel(x + i, y + j), b = want.pixel(i, j);
              sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
          lowest = std::min(lowest, sum);
        }
      return lowest;
    };
    const long own = best(icons[k]);
    for (int other : icons) {
      if (other == icons[k]) continue;
      EXPECT_LT(own, best(other)) << "row of icon " << icons[k] << " vs " << other;
    }
  }
}

}  // namespace
