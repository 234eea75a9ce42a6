// Dimming the application's own system colours for the night palettes.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <QPushButton>

#include "oravel/oravel.h"
#include "oravel/system_colours.h"
#include "testenv/test_env.h"

namespace {

class SystemColoursTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    // The palette belongs to the whole application, so it is kept here and put back in TearDown;
    // otherwise dimmed colours would reach the next test.
    m_palette = QGuiApplication::palette();
    Oravel::ResetSystemColours();
  }
  void TearDown() override {
    QGuiApplication::setPalette(m_palette);
    Oravel::ResetSystemColours();
    TestEnv::TearDown();
  }
  QPalette m_palette;
};

constexpr int kWindow = 5;       // has a counterpart in QPalette (Base)
constexpr int kActiveBorder = 10;  // has none

TEST_F(SystemColoursTest, DimsToTwoThirdsAndOneThirdAndRestores) {
  Oravel::SetSystemColour(kWindow, qRgb(255, 128, 3));
  Oravel::SetSystemColour(kActiveBorder, qRgb(255, 128, 3));
  SaveSystemPalette();
  struct Case { int mode; QRgb expected; };
  // Divisions round down: 128 gives 85 and 42. Mode 2 right after mode 1 must give 85 from 255,
  // not 56 from the dimmed 170, so each mode starts from the saved colours. Mode 7 acts like 0.
  for (Case c : {Case{1, qRgb(170, 85, 2)}, Case{2, qRgb(85, 42, 1)}, Case{0, qRgb(255, 128, 3)},
                 Case{2, qRgb(85, 42, 1)}, Case{7, qRgb(255, 128, 3)}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(ModifySystemPalette(static_cast<int16_t>(c.mode)), 1);
    EXPECT_EQ(Oravel::SystemColour(kWindow), c.expected);
    EXPECT_EQ(Oravel::SystemColour(kActiveBorder), c.expected);
    // The application's own widgets follow.
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Base).rgb(), c.expected);
  }
  // The last case left full colours, so they are dimmed again to give the restore something to
  // undo.
  ModifySystemPalette(2);
  EXPECT_EQ(RestoreSystemPalette(), 1);
  EXPECT_EQ(Oravel::SystemColour(kWindow), qRgb(255, 128, 3));
}

TEST_F(SystemColoursTest, WithoutASavedCopyColoursAreKeptNotBlackened) {
  EXPECT_EQ(RestoreSystemPalette(), 0);
  Oravel::SetSystemColour(kWindow, qRgb(30, 60, 90));
  // No copy was saved, yet dimming works from the current colours, 30 to 20, and mode 0 brings
  // them back.
  EXPECT_EQ(ModifySystemPalette(1), 1);
  EXPECT_EQ(Oravel::SystemColour(kWindow), qRgb(20, 40, 60));
  EXPECT_EQ(ModifySystemPalette(0), 1);
  EXPECT_EQ(Oravel::SystemColour(kWindow), qRgb(30, 60, 90));
}

TEST_F(SystemColoursTest, DisabledControlsStillLookDisabled) {
  SaveSystemPalette();
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    ModifySystemPalette(static_cast<int16_t>(mode));
    const QPalette palette = QGuiApplication::palette();
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText),
              palette.color(QPalette::Active, QPalette::ButtonText));
    // As the style draws them: a disabled button differs from an enabled one.
    QPushButton button("Chart Scale In");
    button.resize(140, 30);
    // Grabbed from the same button at the same size before it is disabled, so only the state can
    // make the pictures differ.
    const QImage enabled = button.grab().toImage();
    button.setEnabled(false);
    EXPECT_NE(button.grab().toImage(), enabled);
  }
}

}  // namespace
