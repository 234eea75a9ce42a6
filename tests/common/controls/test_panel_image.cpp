// A panel of every kind of button and of text boxes in every state, drawn in
// the day, twilight and night palettes and saved as controls_panel.png in
// the build folder for people to look at.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <memory>

#include "common/controls/control_support.h"
#include "common/controls/my_button.h"
#include "common/controls/text_box.h"
#include "common/number_format.h"
#include "common/settings.h"
#include "controls_test.h"

namespace {

class PanelImageTest : public ControlsTest {};

// The text of one box and the three settings that pick its colours.
struct BoxLook {
  const char* text;
  bool night, alarm;
  int state;
};

// The dialog owns the controls as their Qt parent. Ids count up from 101 in order of creation: 101
// to 103 for the text buttons, 104 to 108 for the icon buttons, 109 to 116 for the boxes. The
// test's style files name 102, 103 and 106, so a control added earlier would move those styles to
// others.
std::unique_ptr<QDialog> MakePanel(const char* caption) {
  auto panel = std::make_unique<QDialog>();
  panel->resize(760, 190);
  panel->setAutoFillBackground(true);
  auto* title = new QLabel(caption, panel.get());
  title->setGeometry(10, 4, 300, 18);

  int x = 10, id = 100;
  for (const auto& [caption2, style] : {std::pair{"Push", 0}, std::pair{"Latched", 1}, std::pair{"Held", 2}}) {
    auto* b = new CMyButton(panel.get());
    b->SetControlId(++id);
    b->setText(caption2);
    b->setGeometry(x, 26, 90, 32);
    // Attaching comes after the id is set, since the id is part of the title under which the
    // control's file is found.
    b->PreSubclassWindow();
    if (style == 1) QTest::mouseClick(b, Qt::LeftButton);  // latched: stays down
    if (style == 2) QTest::mousePress(b, Qt::LeftButton);  // momentary: held down
    x += 100;
  }
  // The third icon button, id 106, is the one given a second icon and then clicked, so it is drawn
  // latched.
  for (const auto& [icon, latched] : {std::pair{30568, false}, std::pair{30509, false}, std::pair{29400, true},
                                      std::pair{29418, false}, std::pair{30531, false}}) {
    auto* b = new CIconButton(panel.get());
    b->SetControlId(++id);
    b->SetIconIds(icon, latched ? 30568 : 0);
    b->setGeometry(x, 26, 40, 32);
    b->PreSubclassWindow();
    b->SetIcon();
    if (latched) QTest::mouseClick(b, Qt::LeftButton);
    x += 48;
  }

  const BoxLook looks[] = {{"12.5", false, false, 0}, {"Warn", false, false, 1}, {"Error", false, false, 2},
                           {"State 3", false, false, 3}, {"Night", true, false, 0}, {"Alarm", false, true, 0},
                           {"Both", true, true, 0}, {"12.5\nkn", true, false, 1}};
  int i = 0;
  for (const BoxLook& look : looks) {
    auto* box = new CTextBox(panel.get());
    box->SetControlId(++id);
    // Four boxes to a row: index 5, the alarm box, lands at x = 10 + 186 = 196 and y = 66 + 62 =
    // 128.
    box->setGeometry(10 + (i % 4) * 186, 66 + (i / 4) * 62, 180, 56);
    box->PreSubclassWindow();
    box->SetAutoSize(true);
    box->SetText(look.text);
    box->SetNight(look.night);
    box->SetAlarm(look.alarm);
    box->SetState(look.state);
    ++i;
  }
  return panel;
}

TEST_F(PanelImageTest, EveryStateInEveryPalette) {
  QImage sheet(760, 3 * 190, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  // Stored styles: 102 latching, 103 momentary, the icon button 106 latching.
  WriteLookAndFeel("QDialog  CMyButton 102", "Button Style,1\n");
  WriteLookAndFeel("QDialog  CMyButton 103", "Button Style,2\n");
  WriteLookAndFeel("QDialog  CIconButton 106", "Button Style,1\n");
  QRgb alarm[3] = {};
  int row = 0;
  for (const auto& [mode, name] : {std::pair{PALETTE_DAY, "Day palette"}, std::pair{PALETTE_TWILIGHT, "Twilight"},
                                   std::pair{PALETTE_NIGHT, "Night"}}) {
    // The mode has to be stored before the panel is grabbed, because the colours follow the stored
    // palette.
    CSettings::WriteInt("Colour Palette", "Mode", mode);
    const auto panel = MakePanel(name);
    const QImage picture = panel->grab().toImage();
    painter.drawImage(0, row * 190, picture);
    // The alarm box starts at 196, 128 and is 56 high, so this pixel at 198, 182 lies just inside
    // its corner, away from the text.
    alarm[row] = picture.pixel(10 + 186 + 2, 66 + 62 + 54);  // the alarm box, bottom left corner
    ++row;
  }
  // Painting has to end before the image is saved.
  painter.end();
  const QString file = QString(TEST_BINARY_DIR) + "/controls_panel.png";
  ASSERT_TRUE(sheet.save(file));
  // Reading the file back shows that a usable picture was written.
  EXPECT_EQ(QImage(file).size(), sheet.size());
  // The alarm background dims with the palette: red, then 60 % and 30 % of it.
  EXPECT_EQ(QColor(alarm[0]), QColor(255, 0, 0));
  // A colour number holds red in its low byte, so 0x0000FF is pure red.
  EXPECT_EQ(QColor(alarm[1]), Controls::ToQColor(ScaleColour(0x0000FF, 0.6)));
  EXPECT_EQ(QColor(alarm[2]), Controls::ToQColor(ScaleColour(0x0000FF, 0.3)));
}

}  // namespace
