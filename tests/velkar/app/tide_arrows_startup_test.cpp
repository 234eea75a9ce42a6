// The tidal stream arrows in the started program over the demo chart and its
// tidal region: Tides > "&View Tides" and the tool bar button open the stream
// window, OK draws red arrows through the real stand-in library, a scroll
// recomputes them, closing the window takes them away, and the complete
// chart printed with tidal streams carries them a fifth of an inch long.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTimeZone>

#include <cmath>
#include <filesystem>

#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/passage/frm_tide_stream.h"
#include "velkar/passage/passage_planning.h"
#include "velkar/passage/tide_stream.h"

namespace {

namespace fs = std::filesystem;

bool IsRed(QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; }

class TideArrowsStartup : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  }
  void TearDown() override {
    if (FrmTideStream* form = FrmTideStream::Shown()) delete form;
    StartedProgram::ResetModules();
    TideStream::Reset();
    PassagePlanning::Reset();
    QLocale::setDefault(QLocale::c());
    TestEnv::TearDown();
  }
  static QImage Picture() {
    return QuorvelMain::S().MainWindow->PicMain()->Image().convertToFormat(QImage::Format_RGB32);
  }
  static int RedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xffffff) == 0xff0000;
    return n;
  }
  // The printed page rendered by poppler at `dpi`.
  static QImage Rendered(const fs::path& pdf, int dpi) {
    const fs::path stem = pdf.parent_path() / pdf.stem();
    QProcess render;
    render.start("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", QString::fromStdString(pdf.string()),
                              QString::fromStdString(stem.string())});
    render.waitForFinished(60000);
    return QImage(QString::fromStdString(stem.string() + ".png")).convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(TideArrowsStartup, ViewTidesDrawsScrollsClosesAndPrintsTheArrows) {
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), MakeDir("user")));
  Clock().Set(QDateTime(QDate(2026, 3, 19), QTime(9, 40), QTimeZone::utc()));
  const int chartRed = RedPixels(Picture());

  // Tides > View Tides: the window over the main window, not modal, today.
  EXPECT_EQ(StartedProgram::MenuCaption("MTides", 2), "&View Tides");
  ASSERT_TRUE(StartedProgram::ClickMenu("MTidesMain", "MTides", 2));
  FrmTideStream* form = FrmTideStream::Shown();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->isModal());
  EXPECT_EQ(form->parentWidget(), QuorvelMain::S().MainWindow);
  EXPECT_EQ(form->txt_Date->text(), "19/03/2026");
  EXPECT_EQ(form->txt_Time->text(), "09:40");

  // OK: arrows over the channel from the demo region's model.
  form->ComOK->click();
  QApplication::processEvents();
  ASSERT_TRUE(TideStream::S().TideStreamsShown);
  const int arrowsRed = RedPixels(Picture());
  EXPECT_GT(arrowsRed, chartRed + 200);
  QuorvelMain::S().MainWindow->grab().save(QString(TEST_BINARY_DIR) + "/velkar_tide_streams.png");

  // The full-resolution chart (a re-centre), then a scroll by the user:
  // each recomputes the grid for the new view.
  Toolbars::ToolbarButtonClick("HiRes");
  QApplication::processEvents();
  ASSERT_FALSE(Chart::IsLoResChart());
  ASSERT_TRUE(TideStream::S().TideStreamsShown);
  EXPECT_GT(RedPixels(Picture()), chartRed + 200);
  const TideStream::StreamCellRecord before = TideStream::S().StreamGrid[4][4];
  QScrollBar* bar = QuorvelMain::S().MainWindow->HScroll1();
  ASSERT_GT(bar->maximum(), bar->value());
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_TRUE(TideStream::S().TideStreamsShown);
  EXPECT_NE(TideStream::S().StreamGrid[4][4].position.wgs84.lon, before.position.wgs84.lon);
  EXPECT_GT(RedPixels(Picture()), chartRed + 200);
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  QApplication::processEvents();
  QApplication::processEvents();

  // The chart printed with tidal streams, one arrow kept: its red shaft is
  // a fifth of an inch long on paper.
  auto& grid = TideStream::S().StreamGrid;
  bool kept = false;
  for (auto& column : grid)
    for (auto& cell : column) {
      if (cell.Rate > 0 && !kept && &column >= &grid[5]) {
        kept = true;
        cell.Set = 90;
        continue;
      }
      cell.Rate = 0;
    }
  ASSERT_TRUE(kept);
  const fs::path dir = MakeDir("print");
  ASSERT_FALSE(StartedProgram::PrintCompleteChartText(Prompter(), dir / "with.pdf", "VarnholtData").empty());
  TideStream::S().TideStreamsShown = false;
  ASSERT_FALSE(StartedProgram::PrintCompleteChartText(Prompter(), dir / "without.pdf", "VarnholtData").empty());
  TideStream::S().TideStreamsShown = true;
  constexpr int kDpi = 300;
  const QImage with = Rendered(dir / "with.pdf", kDpi), without = Rendered(dir / "without.pdf", kDpi);
  ASSERT_FALSE(with.isNull());
  ASSERT_EQ(with.size(), without.size());
  int left = with.width(), right = -1, top = with.height(), bottom = -1;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (IsRed(with.pixel(x, y)) && !IsRed(without.pixel(x, y))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left) << "no arrow on the page";
  // East: the shaft's length across, the head's strokes up and down.
  EXPECT_NEAR(right - left + 1, kDpi / 5, 4);
  EXPECT_LT(bottom - top + 1, kDpi / 5);

  // Closing the window takes the arrows away.
  form->close();
  QApplication::processEvents();
  EXPECT_FALSE(TideStream::S().TideStreamsShown);
  EXPECT_EQ(RedPixels(Picture()), chartRed);

  // The tool bar button opens the window again.
  Toolbars::ToolbarButtonClick("TidalStream");
  ASSERT_NE(FrmTideStream::Shown(), nullptr);
  EXPECT_TRUE(FrmTideStream::Shown()->isVisible());
}

}  // namespace
