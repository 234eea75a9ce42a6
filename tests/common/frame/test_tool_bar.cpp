/*
 * Builds tool bars from BMP bytes made in memory and checks how the palette mode dims their
 * colours. Each test registers a bitmap under kBar, sets the mode in the settings, and then
 * creates the bar or calls UpdatePalette. The bitmap record keeps the colours as loaded beside a
 * working copy, and recolouring fills the copy from the loaded ones. Icons are checked through one
 * pixel of what the bar really shows. The last test saves pictures of a whole frame in each mode.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>

#include "common/frame/ext_tool_bar.h"
#include "common/frame/my_frame_wnd.h"
#include "common/frame/window_placement.h"
#include "common/settings.h"
#include "frame_test.h"

namespace {

constexpr unsigned kBar = 7100;
// The colour traced through the tests. Twilight keeps 60 per cent, (120, 60, 30), and night 30 per
// cent, (60, 30, 15).
const QRgb kRust = qRgb(200, 100, 50);

// Returns nothing because the ASSERT macros work only in void functions.
void SetPalette(int mode) { ASSERT_TRUE(CSettings::WriteInt("Colour Palette", "Mode", mode)); }

// Two 16 x 15 buttons: the first all colour index 1, the second index 0.
QByteArray TwoButtons(int bits, const std::vector<QRgb>& table) {
  // Reads entries 0 and 1 whatever the depth, so the table needs at least two colours. The
  // lambda's references hold, as MakeBmp is done with it on return.
  return MakeBmp(bits, 32, 15, table, [&](int x, int) -> uint32_t {
    if (bits == 24) return x < 16 ? table[1] : table[0];
    return x < 16 ? 1u : 0u;
  });
}

// Takes the pixel at the middle of a 16 x 15 image. The mask drops the alpha byte, so expected
// colours are masked as well.
QRgb IconPixel(const CExtToolBar& bar, int button) {
  const QList<QAction*> actions = bar.actions();
  return actions[button]->icon().pixmap(QSize(16, 15)).toImage().pixel(8, 7) & 0xFFFFFF;
}

class ToolBarTest : public FrameTest {
 protected:
  // Registers only the button size and the two commands. The bitmap is left to each test, since
  // depth and colours are what they vary.
  void SetUp() override {
    FrameTest::SetUp();
    RegisterToolBarResource("", kBar, ToolBarResource{QSize(16, 15), {101, 102}});
  }
};

TEST_F(ToolBarTest, PaletteDimsTheColoursAndTheDayRestoresThem) {
  const std::vector<QRgb> table = {qRgb(0, 0, 0), kRust};
  for (int bits : {1, 4, 8}) {
    std::vector<QRgb> full = table;
    // The 8-bit case gets 16 entries, not 256: a BMP may store a shorter colour table and give its
    // length in the header.
    full.resize(bits == 1 ? 2 : 16, qRgb(0, 0, 0));
    RegisterToolBarBitmap("", kBar, TwoButtons(bits, full));
    SetPalette(0);
    CExtToolBar bar;
    ASSERT_EQ(bar.Create(kBar), 1) << bits;
    EXPECT_EQ(bar.Commands(), (std::vector<int>{101, 102}));
    EXPECT_EQ(IconPixel(bar, 0), kRust & 0xFFFFFF) << bits;

    // Night, twilight, then night and day again: every step starts from the
    // colours as loaded.
    const std::pair<int, QRgb> steps[] = {{2, qRgb(60, 30, 15)}, {1, qRgb(120, 60, 30)},
                                          {2, qRgb(60, 30, 15)}, {0, kRust}};
    for (const auto& [mode, expected] : steps) {
      SetPalette(mode);
      bar.UpdatePalette();
      // The third step tells the two tables apart: night worked out from the twilight colours
      // would give 120 * 0.3 = 36 for red, not 60.
      EXPECT_EQ(bar.m_Bitmap.working[1] & 0xFFFFFF, expected & 0xFFFFFF) << bits << " mode " << mode;
      EXPECT_EQ(IconPixel(bar, 0), expected & 0xFFFFFF) << bits << " mode " << mode;
    }
    EXPECT_EQ(bar.m_Bitmap.working, bar.m_Bitmap.loaded) << bits;
  }
}

TEST_F(ToolBarTest, ColoursInUseCountFromTheLastColourThatIsNotBlack) {
  struct Case {
    int bits;
    std::vector<QRgb> table;
    unsigned expected;
  };
  // The last entry that isn't black is 5, which makes 6 colours. The black ones before it count
  // too, since indices must stay valid.
  std::vector<QRgb> eight(256, qRgb(0, 0, 0));
  eight[1] = kRust;
  eight[5] = qRgb(0, 0, 1);
  std::vector<QRgb> sixteen(16, qRgb(0, 0, 0));
  sixteen[1] = kRust;
  sixteen[15] = qRgb(1, 0, 0);
  std::vector<QRgb> allBlack(16, qRgb(0, 0, 0));
  const Case cases[] = {
      {8, eight, 6},
      {4, sixteen, 16},
      {1, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, 2},
      {4, allBlack, 16},  // all black: the header's own count (16) stays
  };
  for (const Case& c : cases) {
    RegisterToolBarBitmap("", kBar, TwoButtons(c.bits, c.table));
    ToolBarBitmap record;
    ASSERT_EQ(LoadToolBarBitmap(record, kBar, ""), 1) << c.bits;
    EXPECT_EQ(record.header.clrUsed, c.expected) << c.bits;
    // The all-black table is left out because only the used count is fixed for it.
    if (c.table != allBlack) {
      EXPECT_EQ(record.header.clrImportant, c.expected) << c.bits;
    }
  }
  // Entries past the count are left as loaded by a recolouring.
  RegisterToolBarBitmap("", kBar, TwoButtons(8, eight));
  SetPalette(2);
  ToolBarBitmap record;
  ASSERT_EQ(LoadToolBarBitmap(record, kBar, ""), 1);
  // Index 7 lies past the 6 colours in use. Had the recolouring reached it, 250 would have become
  // 75.
  record.loaded[7] = record.working[7] = qRgb(250, 250, 250);
  ASSERT_EQ(RecolourToolBarBitmap(record), 1);
  EXPECT_EQ(record.working[1] & 0xFFFFFF, qRgb(60, 30, 15) & 0xFFFFFF);
  EXPECT_EQ(record.working[7], qRgb(250, 250, 250));
}

TEST_F(ToolBarTest, BitmapsThatCanNotBeRecolouredLeaveTheImagesShown) {
  SetPalette(0);
  RegisterToolBarBitmap("", kBar, TwoButtons(8, {qRgb(0, 0, 0), kRust}));
  CExtToolBar bar;
  ASSERT_EQ(bar.Create(kBar), 1);

  // Changed after the bar was made with good colours, so a recolouring that went through would
  // show up as (60, 30, 15) in the icon.
  SetPalette(2);
  const QByteArray bad[] = {
      TwoButtons(24, {qRgb(0, 0, 0), qRgb(10, 20, 30)}),  // 24 bits
      QByteArray("BM"),                                    // cut short
      QByteArray(),
  };
  for (const QByteArray& bytes : bad) {
    RegisterToolBarBitmap("", kBar, bytes);
    bar.UpdatePalette();
    EXPECT_EQ(IconPixel(bar, 0), kRust & 0xFFFFFF);
  }
  ToolBarBitmap record;
  RegisterToolBarBitmap("", kBar, bad[0]);
  EXPECT_EQ(LoadToolBarBitmap(record, kBar, ""), 0);
  EXPECT_FALSE(record.image.isNull());  // kept, so a new tool bar can still show it
  // The results differ by cause: -1 when an image is held that can't be recoloured, as here with
  // 24 bits, and -10 after the failed lookup below. Success is 1.
  EXPECT_EQ(RecolourToolBarBitmap(record), -1);
  EXPECT_EQ(LoadToolBarBitmap(record, kBar, "other module"), 0);
  EXPECT_EQ(RecolourToolBarBitmap(record), -10);

  CExtToolBar missing;
  // No resource is registered under this number, so no buttons are made.
  EXPECT_EQ(missing.Create(kBar + 1), 0);
  EXPECT_TRUE(missing.actions().isEmpty());
}

TEST_F(ToolBarTest, LastSizeIsTheSizeHandedOut) {
  RegisterToolBarBitmap("", kBar, TwoButtons(8, {qRgb(0, 0, 0), kRust}));
  CMyFrameWnd frame;
  // Made on the heap with the frame as its parent, which then deletes it.
  CExtToolBar* bar = new CExtToolBar(&frame);
  ASSERT_EQ(bar->Create(kBar), 1);
  frame.addToolBar(bar);
  const QSize fixed = bar->CalcFixedLayout(false, true);
  EXPECT_EQ(bar->m_LastSize, fixed);
  // Two buttons of 16 need at least 32; the style may add room around them, so there is no exact
  // width to expect.
  EXPECT_GE(fixed.width(), 32);
  // Stretched and horizontal, the bar takes the width of its frame. The remembered size has to
  // follow each layout call, not just the first.
  const QSize stretched = bar->CalcDynamicLayout(-1, LM_STRETCH | LM_HORZ);
  EXPECT_EQ(stretched.width(), frame.width());
  EXPECT_EQ(bar->m_LastSize, stretched);
}

// A frame with a tool bar of six buttons in each palette, saved beside the
// build for a person to look at.
TEST_F(ToolBarTest, ScreenshotsInTheThreePalettes) {
  const std::vector<QRgb> table = {qRgb(0, 0, 0),     qRgb(192, 192, 192), qRgb(200, 100, 50), qRgb(0, 128, 0),
                                   qRgb(0, 0, 255),   qRgb(255, 255, 0),   qRgb(255, 255, 255), qRgb(128, 0, 128),
                                   qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 0, 0),     qRgb(0, 0, 0),
                                   qRgb(0, 0, 0),     qRgb(0, 0, 0),       qRgb(0, 0, 0),     qRgb(0, 0, 0)};
  // The 0 is a gap without a picture. Seven entries therefore need six images, and 6 * 16 gives
  // the bitmap's width of 96.
  RegisterToolBarResource("", kBar, ToolBarResource{QSize(16, 15), {101, 102, 0, 103, 104, 105, 106}});
  RegisterToolBarBitmap("", kBar, MakeBmp(4, 96, 15, table, [](int x, int y) -> uint32_t {
    // Distances are measured from (8, 7), the pixel IconPixel reads. Squares over 36 are face,
    // those from 26 to 36 the ring, and the rest the button's colour: index 2, rust, for the
    // first.
    const int button = x / 16, cx = x % 16 - 8, cy = y - 7;
    if (cx * cx + cy * cy > 36) return 1;                  // button face grey
    if (cx * cx + cy * cy > 25) return 0;                  // black ring
    return static_cast<uint32_t>(std::vector<int>{2, 3, 4, 5, 7, 9}[static_cast<size_t>(button)]);
  }));
  const QString folder = QString(TEST_BINARY_DIR) + "/frame_screenshots";
  QDir().mkpath(folder);
  // In the order of the mode numbers, as the loop uses the mode for the index.
  const char* names[] = {"day", "twilight", "night"};
  QRgb face[3];
  for (int mode = 0; mode < 3; ++mode) {
    SetPalette(mode);
    // A new frame for each mode, created after the mode is set, so its background brush is made
    // for that palette.
    CMyFrameWnd frame;
    frame.m_ShowOnRestore = SW_SHOW;
    ASSERT_TRUE(frame.Create(nullptr, 0, "Screens"));
    CExtToolBar* bar = new CExtToolBar(&frame);
    ASSERT_EQ(bar->Create(kBar), 1);
    bar->UpdatePalette();
    frame.addToolBar(bar);
    auto* label = new QLabel(QString("Palette: ") + names[mode], frame.ClientArea());
    frame.m_pClient = label;
    frame.m_Margins[0] = frame.m_Margins[1] = frame.m_Margins[2] = frame.m_Margins[3] = 8;
    label->show();
    frame.resize(320, 160);
    // Margins of 8 on each side take 16 from both the width and the height.
    EXPECT_EQ(label->geometry(), QRect(QPoint(8, 8), frame.ClientArea()->size() - QSize(16, 16)));
    QApplication::processEvents();
    const QImage shot = frame.grab().toImage();
    ASSERT_TRUE(shot.save(folder + "/frame_" + names[mode] + ".png"));
    face[mode] = frame.m_Brush.rgb();
    // The centre of the first button is the rust colour, dimmed.
    EXPECT_EQ(IconPixel(*bar, 0), (std::vector<QRgb>{kRust, qRgb(120, 60, 30), qRgb(60, 30, 15)}[
                                       static_cast<size_t>(mode)] & 0xFFFFFF));
  }
  // Only the order of brightness is checked, day over twilight over night, so the exact background
  // colours are free to change.
  EXPECT_GT(qGray(face[0]), qGray(face[1]));
  EXPECT_GT(qGray(face[1]), qGray(face[2]));
}

}  // namespace
