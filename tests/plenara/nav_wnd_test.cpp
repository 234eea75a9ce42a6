// The navigation window on fixed virtual screens: the forwarding of scale
// and zoom, the margins the host's bars give the view, placing the window on
// monitors, the logs folder by the manual clock, and its picture written as
// an RLE8 BMP read back by an independent decoder (Pillow).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTimeZone>
#include <filesystem>

#include "common/data_folders.h"
#include "common/settings.h"
#include "platform/folders.h"
#include "platform/fs.h"
#include "plenara/nav_wnd.h"
#include "plenara/window_bitmap.h"
#include "testenv/test_env.h"

namespace fs = std::filesystem;

namespace {

// Installed on the view as an event filter. Returning false hands each event on, so the view still
// paints as usual while the paints are counted.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Fixes its own size in Create and keeps the style and id it was given, so a test knows how much
// room it takes and what the window passed. The docking side is set in m_dwStyle by the
// constructor, before the window sees the bar.
class TestDisplayBar : public CDisplayBar {
 public:
  explicit TestDisplayBar(int width, unsigned style) : m_width(width) { m_dwStyle = style; }
  int Create(QWidget* parent, unsigned style, unsigned id) override {
    setParent(parent);
    setFixedSize(m_width, 60);
    created = {style, id};
    return 1;
  }
  // Starts at values no test passes, so a Create that was never called cannot match the expected
  // pair.
  std::pair<unsigned, unsigned> created{99, 99};

 private:
  int m_width;
};

// As the display bar above, but its Create takes no style. It is 40 px high, which is the amount
// the view must move down when this bar is docked at the top.
class TestAlphaBar : public CAlphaDialogBar {
 public:
  explicit TestAlphaBar(int width, unsigned style) : m_width(width) { m_dwStyle = style; }
  int Create(QWidget* parent, unsigned id) override {
    setParent(parent);
    setFixedSize(m_width, 40);
    createdId = id;
    return 1;
  }
  unsigned createdId = 0;

 private:
  int m_width;
};

class NavWndTest : public TestSupport::TestEnv {
 protected:
  // One monitor whose work area is 40 px shorter than its full rectangle (960 against 1000), so a
  // result shows which of the two was used.
  void SetUp() override {
    TestEnv::SetUp();
    SetRegistryKey(std::nullopt);
    SetMonitors({QRect(0, 0, 1600, 1000)}, {QRect(0, 0, 1600, 960)});
  }
  // The window goes first, while the monitors and the base environment it ran with are still set
  // up.
  void TearDown() override {
    m_wnd.reset();
    SetMonitors({});
    TestEnv::TearDown();
  }
  // Gives a shown window of 900 x 700 that has handled its first events, so layout and first paint
  // are over before a test measures anything. The window belongs to the fixture and a second call
  // replaces it. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  CNavWnd& Make() {
    m_wnd = std::make_unique<CNavWnd>();
    EXPECT_EQ(m_wnd->Create(nullptr, "Nav Test", &m_mutex), 1);
    m_wnd->setGeometry(100, 100, 900, 700);
    m_wnd->show();
    QApplication::processEvents();
    return *m_wnd;
  }
  // Handles the events at once, so that two calls in a row reach the window as two separate
  // resizes.
  void Resize(int w, int h) {
    m_wnd->resize(w, h);
    QApplication::processEvents();
  }

  // The window is given a pointer to this mutex. It is declared before m_wnd, so it is destroyed
  // after it.
  std::mutex m_mutex;
  std::unique_ptr<CNavWnd> m_wnd;
};

// Valid scales run from 1 to 20, and zooming in lowers the index. A request that changes nothing
// must still repaint the view and put the tool bar right, but must not ask for a new background.
TEST_F(NavWndTest, ScaleAndZoomOutOfRangeOnlyRefreshAndRepaint) {
  struct Case {
    const char* what;
    // Set on the view directly, not through the window, so only the act under test goes through
    // the forwarding.
    int start;
    std::function<void(CNavWnd&)> act;
    unsigned scale;
    int redraw;
  };
  const std::vector<Case> cases = {
      {"scale 0", 7, [](CNavWnd& w) { w.SetScaleIndex(0); }, 7, 0},
      {"scale 21", 7, [](CNavWnd& w) { w.SetScaleIndex(21); }, 7, 0},
      {"same scale", 7, [](CNavWnd& w) { w.SetScaleIndex(7); }, 7, 0},
      {"zoom in at 1", 1, [](CNavWnd& w) { w.Zoom(ZOOM_IN); }, 1, 0},
      {"zoom out at 20", 20, [](CNavWnd& w) { w.Zoom(ZOOM_OUT); }, 20, 0},
      {"no zoom step", 5, [](CNavWnd& w) { w.Zoom(ZOOM_NONE); }, 5, 0},
      {"scale 20", 7, [](CNavWnd& w) { w.SetScaleIndex(20); }, 20, 1},
      {"zoom in at 2", 2, [](CNavWnd& w) { w.Zoom(ZOOM_IN); }, 1, 1},
  };
  CNavWnd& wnd = Make();
  PaintCounter counter;
  wnd.GetView()->installEventFilter(&counter);
  QComboBox* combo = wnd.GetToolBar()->GetScaleCombo();
  // The order matters: the start scale is set and its events are used up, then the redraw mark,
  // the combo and the paint count are reset, and only then does the act run. What is read
  // afterwards comes from the act alone.
  for (const Case& c : cases) {
    wnd.GetView()->SetScaleIndex(static_cast<unsigned>(c.start));
    QApplication::processEvents();
    wnd.GetView()->ResetRedraw();
    // For start 7 the combo is put at 10 while the check below wants 6, so the case passes only if
    // the combo was set again.
    combo->setCurrentIndex(c.start == 10 ? 11 : 10);  // the bar out of step until refreshed
    counter.paints = 0;
    c.act(wnd);
    // Read before the events are handled, so that a paint they deliver cannot change the mark
    // first.
    EXPECT_EQ(wnd.GetView()->GetRedraw(), c.redraw) << c.what << ": background kept unless the scale changed";
    QApplication::processEvents();
    EXPECT_EQ(wnd.GetScaleIndex(), c.scale) << c.what;
    // At least one, not exactly one, since Qt is free to merge paints or to send further ones.
    EXPECT_GE(counter.paints, 1) << c.what << ": repainted";
    EXPECT_EQ(combo->currentIndex(), static_cast<int>(c.scale) - 1) << c.what << ": tool bar refreshed";
  }
}

// Every change to the bars is followed by two resizes to different sizes, because the margins are
// only expected at the second one and Qt sends no resize event for an unchanged size. The bars are
// then docked, hidden and forgotten in turn.
TEST_F(NavWndTest, HostBarsGiveTheViewItsMarginsAtTheSecondResize) {
  CNavWnd& wnd = Make();
  const int top = wnd.GetView()->geometry().top();
  EXPECT_EQ(top, wnd.GetToolBar()->height()) << "the view starts below the tool bar";
  // QRect::bottom() is the last row inside the rectangle, so one is added to reach the status
  // bar's first row. The same holds for right() below.
  EXPECT_EQ(wnd.GetView()->geometry().bottom() + 1, wnd.GetStatusBar()->geometry().top());

  // Both bars are locals that become children of the window. They are destroyed at the end of the
  // test, before TearDown deletes the window, and so leave its child list before it would delete
  // them.
  TestDisplayBar display(120, CBRS_ALIGN_LEFT);
  TestAlphaBar alpha(80, CBRS_ALIGN_LEFT);
  EXPECT_EQ(wnd.CreateBar(&display, 501), 1);
  // The window passes style 0 with the id. The side the bar docks on is read from its own style,
  // as the left margin below shows.
  EXPECT_EQ(display.created, std::make_pair(0u, 501u));
  EXPECT_EQ(wnd.CreateBar(&alpha, 502), 1);
  EXPECT_EQ(alpha.createdId, 502u);
  // A null bar is refused with 0. The cast says which kind of bar the null is.
  EXPECT_EQ(wnd.CreateBar(static_cast<CDisplayBar*>(nullptr), 503), 0);
  Resize(950, 720);
  Resize(1000, 740);
  // Both bars are docked at the left, so their widths add up: 120 + 80 = 200.
  EXPECT_EQ(wnd.m_Margins[2], 200);
  EXPECT_EQ(wnd.GetView()->geometry().left(), 200);
  EXPECT_EQ(wnd.GetView()->geometry().right() + 1, wnd.ClientArea()->width());
  EXPECT_EQ(wnd.GetView()->geometry().top(), top);

  // A bar docked at the top adds its height; a hidden bar adds nothing.
  alpha.SetBarStyle(CBRS_ALIGN_TOP);
  // Leaves only the alpha bar, now at the top: the left margin falls from 200 to 0 and the view
  // starts 40 px lower.
  display.hide();
  Resize(990, 730);
  Resize(1000, 740);
  EXPECT_EQ(wnd.GetView()->geometry().left(), 0);
  EXPECT_EQ(wnd.GetView()->geometry().top(), top + 40);

  // Forgotten bars stay where they are but give no margin.
  display.show();
  // The display bar has just been shown again, so it would give 120 px at the left if the window
  // still counted it.
  wnd.ClearBar();
  EXPECT_EQ(wnd.GetDisplayBar(), nullptr);
  EXPECT_EQ(wnd.GetAlphaBar(), nullptr);
  Resize(990, 730);
  Resize(1000, 740);
  EXPECT_EQ(wnd.GetView()->geometry().left(), 0);
  EXPECT_EQ(wnd.GetView()->geometry().top(), top);
  EXPECT_FALSE(display.isHidden());
}

TEST_F(NavWndTest, CloseOnlyHides) {
  CNavWnd& wnd = Make();
  // False means the window refused the close event, so the object lives on and can be shown again.
  EXPECT_FALSE(wnd.close());
  EXPECT_TRUE(wnd.isHidden());
  wnd.show();
  EXPECT_TRUE(wnd.isVisible());
}

TEST_F(NavWndTest, AdjustScreenOnOneMonitorFillsItsWorkArea) {
  CNavWnd& wnd = Make();
  wnd.AdjustScreen(1);
  // The height is 960, not 1000: the work area is filled, not the whole monitor.
  EXPECT_EQ(wnd.geometry(), QRect(0, 0, 1600, 960));
}

TEST_F(NavWndTest, MonitorsAndMovingBetweenThem) {
  // The primary 1600 x 1000 at the origin, a 1024 x 768 one to its right
  // whose work area loses 40 px at the top.
  SetMonitors({QRect(0, 0, 1600, 1000), QRect(1600, 0, 1024, 768)},
                    {QRect(0, 0, 1600, 960), QRect(1600, 40, 1024, 728)});
  EXPECT_EQ(GetMonitorCount(), 2);
  EXPECT_EQ(GetMonitorRect(1, true), QRect(1600, 0, 1024, 768));
  EXPECT_EQ(GetMonitorRect(1, false), QRect(1600, 40, 1024, 728));
  // An index past the last monitor, or a negative one, gives an empty rectangle.
  EXPECT_TRUE(GetMonitorRect(2, true).isEmpty());
  EXPECT_TRUE(GetMonitorRect(-1, false).isEmpty());

  // Never shown, so no window manager can alter the geometry that is set and read back.
  QWidget window;
  struct Case {
    QRect start;
    int from, to;
    QRect expected;
  };
  // The place is kept relative to the work area, then the size is cut and the window pulled in. In
  // the third case (1300, 700) would land at (2900, 740), but the second work area ends at 2624
  // and 768, so the 400 x 200 window goes to 2624 - 400 = 2224 and 768 - 200 = 568.
  const Case cases[] = {
      // 1200 wide onto the 1024 monitor: 1024 wide at its left edge.
      {QRect(100, 50, 1200, 600), 0, 1, QRect(1600, 90, 1024, 600)},
      // Taller than the work area: its height, at its top.
      {QRect(0, 0, 500, 900), 0, 1, QRect(1600, 40, 500, 728)},
      // Beyond the right and bottom edges: pulled in to end there.
      {QRect(1300, 700, 400, 200), 0, 1, QRect(2224, 568, 400, 200)},
      // Back again keeps the place relative to the work area.
      {QRect(1700, 140, 300, 200), 1, 0, QRect(100, 100, 300, 200)},
      // Same monitor, or one that does not exist: nothing moves.
      {QRect(10, 20, 300, 200), 0, 0, QRect(10, 20, 300, 200)},
      {QRect(10, 20, 300, 200), 0, 2, QRect(10, 20, 300, 200)},
  };
  for (const Case& c : cases) {
    window.setGeometry(c.start);
    MoveWindowToMonitor(c.from, c.to, &window);
    EXPECT_EQ(window.geometry(), c.expected) << c.from << "->" << c.to;
  }
  window.setGeometry(1800, 100, 300, 200);
  EXPECT_EQ(GetWindowMonitorIndex(&window), 1);
  // It spans x 1500 to 1800, with 100 px on the first monitor and 200 on the second.
  window.setGeometry(1500, 100, 300, 200);  // more of it on the second
  EXPECT_EQ(GetWindowMonitorIndex(&window), 1);
  window.setGeometry(-900, 100, 300, 200);  // off every monitor: the nearest
  EXPECT_EQ(GetWindowMonitorIndex(&window), 0);
  // With true the whole monitor is filled, 1000 high and not 960. The window is still off every
  // monitor here, so the nearest one is taken.
  FitWindowToMonitor(&window, true);
  EXPECT_EQ(window.geometry(), QRect(0, 0, 1600, 1000));

  // With one monitor nothing is moved.
  SetMonitors({QRect(0, 0, 1600, 1000)});
  window.setGeometry(100, 50, 1200, 600);
  MoveWindowToMonitor(0, 1, &window);
  EXPECT_EQ(window.geometry(), QRect(100, 50, 1200, 600));
}

TEST_F(NavWndTest, LogFolderByTheUtcDateInEnglish) {
  // With a French default locale, a month name taken from that default would come out in French
  // and fail the checks on "March" and "December".
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  // 01:30 on 1 April at UTC+2 is still March in UTC.
  Clock().Set(QDateTime(QDate(2026, 4, 1), QTime(1, 30), QTimeZone(2 * 3600)));
  const std::string logs = Platform::Folders::UserLogs().string() + "/";
  // Without an argument the bare logs folder is given. An empty name, further down, still adds
  // year and month.
  EXPECT_EQ(GetLogFolder(), logs);
  EXPECT_TRUE(fs::path(logs).is_absolute());
  EXPECT_EQ(GetLogFolder("Snap Shot"), logs + "2026/March/Snap Shot/");
  EXPECT_EQ(GetLogFolder(""), logs + "2026/March/");
  // Asking for the folder also makes it on disk, with its parents.
  EXPECT_TRUE(fs::is_directory(logs + "2026/March/Snap Shot"));

  const fs::path own = Home() / "My Logs";
  // The folder is stored without a closing slash, and the result below has one put in before the
  // year.
  CSettings::WriteString(kPathsSection, kLogsValue, own.string().c_str());
  Clock().Set(QDateTime(QDate(2026, 12, 31), QTime(23, 0), QTimeZone::utc()));
  EXPECT_EQ(GetSnapShotFolder(), own.string() + "/2026/December/Snap Shot/");
  EXPECT_TRUE(fs::is_directory(own / "2026" / "December" / "Snap Shot"));
  // The default locale belongs to the whole process, so French must not be left for the tests that
  // run after this one.
  QLocale::setDefault(QLocale::c());
}

TEST_F(NavWndTest, SavingTwiceInAMonthOverwritesAndANewMonthMakesAFolder) {
  CNavWnd& wnd = Make();
  Clock().Set(QDateTime(QDate(2026, 5, 10), QTime(9, 0), QTimeZone::utc()));
  const fs::path may = Platform::Folders::UserLogs() / "2026" / "May" / "Snap Shot";
  // Two different backgrounds make the two pictures differ. The events must be handled before each
  // save so that the new colour is on the window.
  wnd.SetBackgroundColour(0x000080);
  QApplication::processEvents();
  ASSERT_TRUE(wnd.Save());
  const std::string first = Platform::Fs::ReadAll(may / "NavWnd.BMP");
  wnd.SetBackgroundColour(0x008000);
  QApplication::processEvents();
  ASSERT_TRUE(wnd.Save());
  EXPECT_NE(Platform::Fs::ReadAll(may / "NavWnd.BMP"), first) << "replaced by the second picture";
  // Lists files and folders alike, so a leftover temporary file or a second, numbered picture
  // would fail here.
  EXPECT_EQ(Platform::Fs::List(may, "*", Platform::Fs::ListKind::Both), std::vector<std::string>{"NavWnd.BMP"});

  // Ten minutes into June, with the window unchanged: only the clock decides the new folder.
  Clock().Set(QDateTime(QDate(2026, 6, 1), QTime(0, 10), QTimeZone::utc()));
  ASSERT_TRUE(wnd.Save());
  EXPECT_TRUE(fs::exists(Platform::Folders::UserLogs() / "2026" / "June" / "Snap Shot" / "NavWnd.BMP"));

  // A window entirely off the virtual screen gives no picture and no file.
  wnd.move(5000, 5000);
  QApplication::processEvents();
  // The folder is passed with its closing slash and the name without an extension, to which .BMP
  // is added.
  EXPECT_FALSE(SaveWindowBitmap(Home().string() + "/", "Off", &wnd));
  EXPECT_FALSE(fs::exists(Home() / "Off.BMP"));
}

// Reads a little-endian number of up to 4 bytes. The bytes 36 04 00 00 (hex) give 0x36 + (0x04 <<
// 8) = 1078, which is 14 + 40 + 1024. The cast to uint8_t keeps bytes of 0x80 and above from being
// sign-extended where char is signed. The caller must make sure the bytes are there.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + static_cast<size_t>(i)])) << (8 * i);
  return v;
}

// The picture decoded by Pillow, as RGB rows top down; empty when it failed.
QImage DecodeWithPillow(const std::string& python, const fs::path& bmp, const fs::path& raw) {
  QProcess p;
  // After -c the first extra argument is sys.argv[1]. The pixels come back through the raw file
  // and the size through standard output. A failed Python assert ends with a non-zero exit code.
  p.start(QString::fromStdString(python),
          {"-c",
           "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
           "assert im.format == 'BMP', im.format\nrgb = im.convert('RGB')\n"
           "open(sys.argv[2], 'wb').write(rgb.tobytes())\nprint(rgb.size[0], rgb.size[1])\n",
           QString::fromStdString(bmp.string()), QString::fromStdString(raw.string())});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) {
    ADD_FAILURE() << p.readAllStandardError().toStdString();
    return {};
  }
  // The line reads like "301 7" with a newline, which trimmed() takes off the height.
  const QStringList size = QString::fromLatin1(p.readAllStandardOutput()).split(' ');
  const int w = size.value(0).toInt(), h = size.value(1).trimmed().toInt();
  const std::string bytes = Platform::Fs::ReadAll(raw);
  // Guards the reads below: 301 x 7 pixels must be 6321 bytes. The empty image returned otherwise
  // fails the caller's size check.
  if (bytes.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 3) return {};
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The rows have no padding, so with a width of 301 the pixel (2, 1) starts at byte (301 + 2)
      // * 3 = 909.
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
      image.setPixel(x, y, qRgb(static_cast<uint8_t>(bytes[at]), static_cast<uint8_t>(bytes[at + 1]),
                                static_cast<uint8_t>(bytes[at + 2])));
    }
  return image;
}

// The largest difference on a single channel, not a sum over the three. It walks the size of `a`,
// so `b` must be at least as large; the caller checks that the sizes are equal first.
int LargestError(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

TEST_F(NavWndTest, BmpFileReadBackByPillow) {
  const std::string python = TestSupport::PythonWith("PIL");
  if (python.empty()) GTEST_SKIP() << "no python3 with python3-pil";

  // A grab of the window, and a made picture of every kind of run: a row of
  // one colour longer than 255, single pixels alternating (absolute runs of
  // odd and even length), pairs, a smooth ramp, and widths of 1 and odd.
  CNavWnd& wnd = Make();
  wnd.GetView()->SetCentreScreen(0, 0);
  QApplication::processEvents();
  ASSERT_TRUE(SaveWindowBitmap(Home().string() + "/", "Window", &wnd));
  const fs::path pictureFolder = fs::path(TEST_BINARY_DIR) / "pictures";
  fs::create_directories(pictureFolder);
  // Without overwrite_existing the copy would throw on the second run, when the picture from the
  // first is still there.
  fs::copy_file(Home() / "Window.BMP", pictureFolder / "plenara_nav_wnd.BMP", fs::copy_options::overwrite_existing);
  // No events are handled between the save and this grab, so both show the window in the same
  // state.
  const QImage grab = wnd.grab().toImage().convertToFormat(QImage::Format_RGB32);

  QImage made(301, 7, QImage::Format_RGB32);
  for (int x = 0; x < made.width(); ++x) {
    // An RLE8 count is one byte, so these 301 equal pixels cannot be one run and have to be split,
    // as in 255 + 46.
    made.setPixel(x, 0, qRgb(0, 0, 255));
    made.setPixel(x, 1, x % 2 ? qRgb(255, 255, 0) : qRgb(10, 10, 10));
    made.setPixel(x, 2, (x / 2) % 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    made.setPixel(x, 3, qRgb(x % 256, 255 - x % 256, (x * 7) % 256));
    // Three equal pixels, three dark ones, 294 equal ones and a single last pixel. There x is 300,
    // which qRgb cuts to its low byte, 44.
    made.setPixel(x, 4, x < 3 || (x > 5 && x < 300) ? qRgb(200, 100, 50) : qRgb(x, 0, 0));
    made.setPixel(x, 5, x % 3 ? qRgb(128, 128, 128) : qRgb(1, 2, 3));
    made.setPixel(x, 6, x % 5 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  }
  const std::vector<uint8_t> madeDib = MakePackedDib(made);
  ASSERT_EQ(WriteDibFile(&madeDib, (Home() / "Made.BMP").string()), 0);
  // One pixel per row, the shortest row there can be.
  QImage column(1, 3, QImage::Format_RGB32);
  column.fill(qRgb(0, 255, 0));
  const std::vector<uint8_t> columnDib = MakePackedDib(column);
  ASSERT_EQ(WriteDibFile(&columnDib, (Home() / "Column.BMP").string()), 0);

  const struct {
    const char* name;
    QImage expected;
  } pictures[] = {{"Window", grab}, {"Made", made}, {"Column", column}};
  for (const auto& picture : pictures) {
    const fs::path file = Home() / (std::string(picture.name) + ".BMP");
    const std::string bytes = Platform::Fs::ReadAll(file);
    // An ASSERT, because the field reads below do not check the length. The 1024 bytes are a
    // palette of 256 entries of 4 bytes.
    ASSERT_GT(bytes.size(), 14u + 40u + 1024u) << picture.name;
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Le(bytes, 2, 4), bytes.size()) << picture.name << ": file size";
    EXPECT_EQ(Le(bytes, 10, 4), 14u + 40u + 1024u) << picture.name << ": offset of the bits";
    EXPECT_EQ(Le(bytes, 14, 4), 40u);
    EXPECT_EQ(Le(bytes, 18, 4), static_cast<uint32_t>(picture.expected.width()));
    // A positive height means the rows are stored from the bottom up. Pillow hands them back top
    // down, so the pictures can be compared directly.
    EXPECT_EQ(Le(bytes, 22, 4), static_cast<uint32_t>(picture.expected.height()));
    EXPECT_EQ(Le(bytes, 26, 2), 1u);
    EXPECT_EQ(Le(bytes, 28, 2), 8u);
    EXPECT_EQ(Le(bytes, 30, 4), 1u) << "RLE8";
    EXPECT_EQ(Le(bytes, 34, 4), bytes.size() - 14 - 40 - 1024) << picture.name << ": image size";
    const QImage decoded = DecodeWithPillow(python, file, Home() / "decoded.rgb");
    ASSERT_EQ(decoded.size(), picture.expected.size()) << picture.name;
    // The palette's steps of 51 leave at most half a step on each channel.
    EXPECT_LE(LargestError(decoded, picture.expected), 26) << picture.name;
  }
  // The RLE8 bits are smaller than the plain rows for a window's flat areas.
  EXPECT_LT(Le(Platform::Fs::ReadAll(Home() / "Window.BMP"), 34, 4),
            static_cast<uint32_t>(((grab.width() + 3) / 4 * 4) * grab.height() / 4));
}

// The bad bitmaps share one path and run before any good write, so a file found there can only
// come from a failed one. A missing bitmap gives 20, refused contents 3 and a folder that does not
// exist 4.
TEST_F(NavWndTest, DibFilesThatCannotBeWrittenAreFailures) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  const std::vector<uint8_t> good = MakePackedDib(image);
  std::vector<uint8_t> core = good;
  core[0] = 12;  // the old 12-byte header
  std::vector<uint8_t> shortImage = good;
  shortImage.resize(good.size() - 3);  // the bits end before the image size
  std::vector<uint8_t> huge = good;
  // Bytes 20 to 23 hold the image size. It is at 34 in the file, but a packed bitmap lacks the
  // 14-byte file header, and 34 - 14 = 20.
  huge[20] = huge[21] = huge[22] = huge[23] = 0xFF;
  const std::string file = (Home() / "Pic.BMP").string();
  const struct {
    const char* what;
    const std::vector<uint8_t>* dib;
    std::string path;
    int result;
  } cases[] = {
      {"no bitmap", nullptr, file, 20},
      {"12-byte header", &core, file, 3},
      {"bits cut short", &shortImage, file, 3},
      {"image size beyond the bytes", &huge, file, 3},
      {"missing folder", &good, (Home() / "none" / "Pic.BMP").string(), 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteDibFile(c.dib, c.path), c.result) << c.what;
    EXPECT_FALSE(fs::exists(c.path)) << c.what << ": no file left";
  }
  // A failed write leaves the old picture whole.
  ASSERT_EQ(WriteDibFile(&good, file), 0);
  const std::string before = Platform::Fs::ReadAll(file);
  // The same refused bitmap as above, this time over an existing file, which must keep its exact
  // bytes.
  EXPECT_EQ(WriteDibFile(&shortImage, file), 3);
  EXPECT_EQ(Platform::Fs::ReadAll(file), before);
}

}  // namespace
