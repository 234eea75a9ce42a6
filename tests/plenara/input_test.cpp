// The grid view's mouse and keys driven through QTest on a shown view of
// 800 x 600 on a 1024 px / 320 mm screen: reports and the status bar, drag
// pan, the zoom box, the measuring line, the zoom and turn keys, panning
// and the button box's keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <vector>

#include "platform/messages.h"
#include "platform/printer.h"
#include "plenara/grid_frame.h"
#include "plenara/grid_view.h"
#include "testenv/test_env.h"

namespace {

class InputTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    CGridView::SetDeviceMetrics(1024, 320);
    m_window = std::make_unique<QMainWindow>();
    m_view = new CGridView(m_window.get());
    m_window->setCentralWidget(m_view);
    m_status = new CPlenaraStatusBar(m_window.get());
    m_status->Create(m_window.get());
    m_window->setStatusBar(m_status);
    m_view->SetStatusBar(m_status);
    m_view->SetTrackMode(3);
    m_view->SetCentreScreen(1000, 2000);
    m_view->setFixedSize(800, 600);
    m_window->show();
    QApplication::processEvents();
    QImage image(800, 600, QImage::Format_RGB32);
    Platform::Dc dc(&image);
    m_view->Draw(&dc, {0, 0, 800, 600});
    QObject::connect(m_view, &CGridView::MouseReported,
                     [this](int message, GridMouseRecord record) { m_reports.push_back({message, record}); });
  }
  void TearDown() override {
    m_window.reset();
    CGridView::SetDeviceMetrics(0, 0);
    TestEnv::TearDown();
  }
  std::vector<int> Messages() const {
    std::vector<int> out;
    for (const auto& r : m_reports) out.push_back(r.first);
    return out;
  }
  // A move with the left button held and the keys given (QTest's own moves
  // carry no keys).
  void DragTo(QPoint point, Qt::KeyboardModifiers modifiers) {
    QMouseEvent move(QEvent::MouseMove, point, m_view->mapToGlobal(point), Qt::NoButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(m_view, &move);
  }
  void Centre(double& e, double& n) const { m_view->GetCentreScreen(e, n); }

  std::unique_ptr<QMainWindow> m_window;
  CGridView* m_view = nullptr;
  CPlenaraStatusBar* m_status = nullptr;
  std::vector<std::pair<int, GridMouseRecord>> m_reports;
};

TEST_F(InputTest, ClicksReportTheirOwnPosition) {
  QTest::mousePress(m_view, Qt::LeftButton, {}, QPoint(432, 300));
  QTest::mouseRelease(m_view, Qt::LeftButton, {}, QPoint(432, 300));
  ASSERT_EQ(Messages(), (std::vector<int>{513, 514}));
  EXPECT_DOUBLE_EQ(m_reports[0].second.easting, 1010);  // 32 px at 3.2 px/m
  EXPECT_DOUBLE_EQ(m_reports[0].second.northing, 2000);
  EXPECT_EQ(m_reports[0].second.pixel.x, 432);
  EXPECT_EQ(m_reports[0].second.view, m_view);
  EXPECT_EQ(m_status->GetPaneText(2), "1010.000");
  // A later move does not change what the click reported.
  QTest::mouseMove(m_view, QPoint(500, 100));
  EXPECT_DOUBLE_EQ(m_reports[0].second.easting, 1010);
  // Shift and Ctrl clicks report nothing but the button up.
  m_reports.clear();
  for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
    QTest::mousePress(m_view, Qt::LeftButton, modifier, QPoint(400, 300));
    QTest::mouseRelease(m_view, Qt::LeftButton, modifier, QPoint(400, 300));
  }
  EXPECT_EQ(Messages(), (std::vector<int>{514, 514}));
  // Outside the plan: no report but the button up, and the position cleared.
  m_reports.clear();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(900, 300), m_view->mapToGlobal(QPointF(900, 300)),
                    Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(m_view, &press);
  DragTo(QPoint(900, 320), {});
  QTest::mouseRelease(m_view, Qt::LeftButton, {}, QPoint(900, 320));
  EXPECT_EQ(Messages(), (std::vector<int>{514}));
  EXPECT_EQ(m_status->GetPaneText(2), "");
}

TEST_F(InputTest, DragPansZoomBoxZoomsCtrlDragMeasures) {
  // At 1:1000 this screen draws 3.2 px a metre: 32 px right moves the plan
  // 10 m west.
  QTest::mousePress(m_view, Qt::LeftButton, {}, QPoint(400, 300));
  QTest::mouseMove(m_view, QPoint(432, 300));
  QTest::mouseRelease(m_view, Qt::LeftButton, {}, QPoint(432, 300));
  double e = 0, n = 0;
  Centre(e, n);
  EXPECT_DOUBLE_EQ(e, 990);
  EXPECT_DOUBLE_EQ(n, 2000);

  QTest::mousePress(m_view, Qt::LeftButton, Qt::ShiftModifier, QPoint(300, 250));
  DragTo(QPoint(500, 350), Qt::ShiftModifier);
  QTest::mouseRelease(m_view, Qt::LeftButton, Qt::ShiftModifier, QPoint(500, 350));
  EXPECT_EQ(m_view->GetScaleIndex(), 7u) << "applied at the next paint";
  QImage image(800, 600, QImage::Format_RGB32);
  Platform::Dc dc(&image);
  m_view->Draw(&dc, {0, 0, 800, 600});
  EXPECT_EQ(m_view->GetScaleIndex(), 5u);

  QTest::mousePress(m_view, Qt::LeftButton, Qt::ControlModifier, QPoint(400, 300));
  DragTo(QPoint(464, 236), Qt::ControlModifier);
  EXPECT_TRUE(m_view->IsMeasuring());
  EXPECT_EQ(m_status->GetPaneText(8), QString("45") + QChar(0x00B0));
  image.fill(Qt::black);
  m_view->Draw(&dc, {0, 0, 800, 600});
  EXPECT_EQ(image.pixel(432, 268) & 0xFFFFFF, 0x00FF00u) << "the measuring line in the tick colour";
  QTest::mouseRelease(m_view, Qt::LeftButton, Qt::ControlModifier, QPoint(464, 236));
  EXPECT_FALSE(m_view->IsMeasuring());
  EXPECT_EQ(m_status->GetPaneText(8), "");
}

TEST_F(InputTest, KeysZoomTurnAndPan) {
  struct Case {
    unsigned start;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    unsigned expected;
  } cases[] = {{1, Qt::Key_PageUp, {}, 1},  {20, Qt::Key_PageDown, {}, 20}, {7, Qt::Key_PageUp, {}, 6},
               {7, Qt::Key_I, {}, 6},      {7, Qt::Key_9, Qt::KeypadModifier, 6},
               {7, Qt::Key_Slash, Qt::KeypadModifier, 8}, {7, Qt::Key_9, {}, 7}};
  for (const Case& c : cases) {
    m_view->SetScaleIndex(c.start);
    QTest::keyClick(m_view, c.key, c.modifiers);
    EXPECT_EQ(m_view->GetScaleIndex(), c.expected) << c.key;
  }
  QTest::keyClick(m_view, Qt::Key_End);
  EXPECT_EQ(m_view->GetOrientationMode(), 2);
  EXPECT_EQ(m_view->GetAngleOffset(), 0);
  QTest::keyClick(m_view, Qt::Key_End);
  EXPECT_EQ(m_view->GetOrientationMode(), 0);
  EXPECT_EQ(m_view->GetAngleOffset(), 0);

  double e = 0, n = 0;
  m_view->SetScaleIndex(7);
  QTest::keyClick(m_view, Qt::Key_Right);  // the plan moves right: the centre 20 m west
  Centre(e, n);
  EXPECT_DOUBLE_EQ(e, 980);
  m_view->ResetRedraw();
  EXPECT_EQ(m_view->PanScreen(9), 1);
  EXPECT_EQ(m_view->GetRedraw(), 1);
  Centre(e, n);
  EXPECT_DOUBLE_EQ(e, 980);
  EXPECT_DOUBLE_EQ(n, 2000);
}

std::string RunPoppler(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(20000);
  return process.readAllStandardOutput().toStdString();
}

// "P" and F1 print the grid headless: one page carrying the grid's labels
// and its ticks; a cancelled print dialog leaves no file.
TEST_F(InputTest, PAndF1PrintTheGrid) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
    GTEST_SKIP() << "no poppler";
  for (Qt::Key key : {Qt::Key_P, Qt::Key_F1}) {
    const std::filesystem::path pdf = Home() / "grid.pdf";
    std::filesystem::remove(pdf);
    Platform::SetHeadlessPrinting(pdf.string());
    QTest::keyClick(m_view, key);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << key;
    const QString path = QString::fromStdString(pdf.string());
    EXPECT_NE(RunPoppler("pdfinfo", {path}).find("Pages:           1\n"), std::string::npos) << key;
    // At 1:1000 the labels run every 40 m; the centre's northing 2000 is one.
    const std::string text = RunPoppler("pdftotext", {path, "-"});
    EXPECT_NE(text.find("2000N"), std::string::npos) << text;
    EXPECT_NE(text.find("1000E"), std::string::npos) << text;
    const QString prefix = QString::fromStdString((Home() / "grid").string());
    RunPoppler("pdftoppm", {"-png", "-r", "50", "-singlefile", path, prefix});
    const QImage page(prefix + ".png");
    ASSERT_FALSE(page.isNull());
    int green = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        if (c.green() > 100 && c.red() < 100 && c.blue() < 100) ++green;
      }
    EXPECT_GT(green, 0) << "the frame and the ticks in the tick colour";
  }
  const std::filesystem::path refused = Home() / "refused.pdf";
  Platform::PrintChoices cancel;
  cancel.cancel = true;
  Platform::SetHeadlessPrinting(refused.string(), cancel);
  EXPECT_FALSE(m_view->PrintGrid());
  EXPECT_FALSE(std::filesystem::exists(refused));
  Platform::ClearHeadlessPrinting();
}

TEST_F(InputTest, FollowsItsWindowsActivation) {
  // The flag set against the window's state is put right by the next change.
  const int active = m_view->isActiveWindow() ? 1 : 0;
  m_view->OnActivateView(active == 0);
  EXPECT_EQ(m_view->GetActive(), 1 - active);
  QEvent change(QEvent::ActivationChange);
  QApplication::sendEvent(m_view, &change);
  EXPECT_EQ(m_view->GetActive(), active);
}

TEST_F(InputTest, AutoPanNearTheEdges) {
  Platform::Point middle{400, 300};
  EXPECT_FALSE(m_view->AutoPan(&middle));
  Platform::Point edge{790, 300};
  double e = 0, n = 0;
  EXPECT_TRUE(m_view->AutoPan(&edge));
  EXPECT_EQ(edge.x, 780);
  EXPECT_EQ(edge.y, 300);
  Centre(e, n);
  EXPECT_DOUBLE_EQ(e, 1000 + 10 / 3.2);
}

TEST_F(InputTest, ButtonBoxKeys) {
  m_view->PressButtonBoxKey(3);
  EXPECT_EQ(m_view->GetScaleIndex(), 7u);
  // Posted as the poller posts it.
  Platform::Messages::Post(m_view, Platform::Messages::Register(kUmButtonBox), 1, 0);
  QApplication::sendPostedEvents();
  EXPECT_EQ(m_view->GetScaleIndex(), 6u);
  EXPECT_EQ(CGridView::ButtonBoxCodeToKey(15), 121);
  EXPECT_EQ(CGridView::ButtonBoxCodeToKey(7), 0);
}

}  // namespace
