// The port property sheets: which pages a port gets, the constants page's
// marks and phases, the zone of a port east of UT, choosing the current port
// (also when the sheet is cancelled), and the co-tidal page's enabling and
// storing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

#include "common/clock_functions.h"
#include "tide_kit_test.h"
#include "common/controls/clock_edit.h"
#include "outside/controls/property_sheet.h"
#include "platform/text.h"
#include "tide/engine/np159.h"
#include "tide/port_boxes.h"
#include "tide/port_pages.h"
#include "tools/tidekit/tidekit.h"

namespace {

// Checks the port property sheets in two ways. Single pages are given a port, an engine or a
// record, initialised with OnInitDialog and read through their controls. Whole sheets run modally,
// so a callback must be queued before the call that opens the sheet; it records the caption and
// tabs, may act on the sheet, and closes it with a chosen result. What it recorded is read
// afterwards through LastShown.
constexpr int kYear = 2026;

class PortPagesTest : public TideKitTest {
 protected:
  void SetUp() override {
    TideKitTest::SetUp();
    UseKitYear(QDate(kYear, 6, 1), QTime(12, 0));
  }
  // The pages name their edits with the decimal control id, so the id is turned into text for the
  // search. A missing edit fails the check but yields an empty string, which lets the remaining
  // rows of a table still be tested.
  static std::string Text(const QWidget* page, int id) {
    const auto* edit = page->findChild<QLineEdit*>(QString::number(id));
    EXPECT_TRUE(edit) << id;
    return edit ? Platform::Text::ToCp1252(edit->text().trimmed()) : std::string();
  }
  // The sheet the next modal run shows: its caption and tab captions, with
  // `inspect` run on it before it is closed with `result`.
  struct Shown {
    std::string caption;
    std::vector<std::string> tabs;
  };
  // Call this before the code that opens the sheet, since that code blocks until the queued
  // callback has closed it. The return value is an empty record because nothing has been shown
  // yet; use LastShown after the modal call.
  Shown QueueSheet(const std::function<void(CMyPropertySheet&)>& inspect = {}, int result = QDialog::Rejected,
                   const char* shot = nullptr) {
    // Shared ownership keeps the record alive for the queued callback even if a later QueueSheet
    // replaces m_shown first.
    auto shown = std::make_shared<Shown>();
    m_shown = shown;
    Prompter().QueueForm([shown, inspect, result, shot](QDialog* dialog) {
      auto* sheet = qobject_cast<CMyPropertySheet*>(dialog);
      EXPECT_TRUE(sheet);
      // EXPECT_TRUE does not stop the callback, so this return guards the uses of sheet below. The
      // cast gives both returns the type int, which the lambda's deduced return type needs.
      if (!sheet) return static_cast<int>(QDialog::Rejected);
      shown->caption = Platform::Text::ToCp1252(sheet->windowTitle());
      for (int i = 0; i < sheet->Tabs()->count(); ++i)
        shown->tabs.push_back(Platform::Text::ToCp1252(sheet->Tabs()->tabText(i)));
      // Runs after the captions are recorded, so whatever inspect changes does not show in them.
      if (inspect) inspect(*sheet);
      if (shot) {
        EXPECT_TRUE(sheet->grab().save(QString(TEST_BINARY_DIR) + "/" + shot));
      }
      return result;
    });
    return {};
  }
  // Needs an earlier QueueSheet, as m_shown is null until then. The reference refers to the newest
  // record.
  const Shown& LastShown() const { return *m_shown; }

 private:
  std::shared_ptr<Shown> m_shown;
};

TEST_F(PortPagesTest, PagesFollowTheBlocksThePortUses) {
  CNP159 engine;
  int index = 0;
  CTidalPort* plain = engine.FindPort("9001", index);
  CTidalPort* full = engine.FindPort("9002", index);
  ASSERT_TRUE(plain && full);
  // A copy, so that the flags set below do not alter the engine's own port. Two flags add two
  // pages, M2 g and Shallow Water Correction, to the two the plain port has.
  CTidalPort m2AndShallow = *plain;
  m2AndShallow.m_M2gByMonth.found = true;
  m2AndShallow.m_HasTableVI = true;
  const struct {
    CTidalPort* port;
    std::vector<std::string> tabs;
  } cases[] = {
      {plain, {"Details", "Constants"}},
      {&m2AndShallow, {"Details", "Constants", "M2 g", "Shallow Water Correction"}},
      {full, {"Details", "Constants", "Mean Level", "M2 g", "M2 Hm", "S2 g", "S2 Hm", "Shallow Water Correction"}},
  };
  for (const auto& c : cases) {
    QueueSheet({}, QDialog::Rejected, c.port == full ? "port_pages.png" : nullptr);
    ViewTidalPort(c.port);
    EXPECT_EQ(LastShown().caption, c.port->m_Number + " " + c.port->m_Name);
    EXPECT_EQ(LastShown().tabs, c.tabs) << c.port->m_Name;
  }
  // The port list's double click opens the same sheet.
  CListPortsDlg list;
  list.SetData(&engine.m_Ports);
  list.OnInitDialog();
  QueueSheet();
  // The viewer is not replaced here, so the double click goes through the installed one and opens
  // a real sheet, which is why one is queued first.
  list.OnDblclkPorts(1);
  EXPECT_EQ(LastShown().caption, "9002 Greyport");
}

// The page reads the port through the pointer it was given, so the port is declared first and
// outlives the page. M2 g keeps its tenth (297.6), while the other phases lose their fraction
// without rounding: 297.6 gives 297.0 and 359.99 gives 359.0. Heights and factors are rounded, as
// 0.126 to 0.13 and 0.0009 to 0.001.
TEST_F(PortPagesTest, ConstantsShowMarksAndPhases) {
  CTidalPort port;
  port.m_Number = "0001";
  port.m_Name = "Testport";
  port.m_Z0 = 2.345;
  port.m_M2g = 297.6;
  port.m_S2g = 297.6;
  port.m_K1g = 12.9;
  port.m_K1H = 0.126;
  port.m_O1g = 359.99;
  port.m_f4 = 45.5;
  port.m_F4 = 0.0123;
  port.m_f6 = 100.7;
  port.m_F6 = 0.0009;
  CPortConstantsPP page;
  page.SetPort(&port);
  page.OnInitDialog();
  const struct {
    int id;
    const char* text;
  } plain[] = {{19443, "2.35"}, {19440, "297.6"}, {19461, "297.0"}, {19435, "12.0"}, {19436, "0.13"},
               {19449, "359.0"}, {19428, "45.0"}, {19430, "0.012"}, {19429, "100.0"}, {19431, "0.001"}};
  for (const auto& c : plain) EXPECT_EQ(Text(&page, c.id), c.text) << c.id;

  // The blocks in use replace their values with marks.
  port.m_HasTableVI = true;
  port.m_M2gByMonth.found = true;
  port.m_S2HByMonth.found = true;
  // The port changed after OnInitDialog, and activating the page makes it read the port again. M2
  // g and S2 H turn into marks, while S2 g has no monthly block set and stays 297.0.
  page.OnSetActive();
  const struct {
    int id;
    const char* text;
  } marked[] = {{19443, "w"}, {19440, "v"}, {19441, "0.00"}, {19461, "297.0"}, {19462, "v"}};
  for (const auto& c : marked) EXPECT_EQ(Text(&page, c.id), c.text) << c.id;
  EXPECT_TRUE(page.grab().save(QString(TEST_BINARY_DIR) + "/port_constants.png"));
  // A mark stays when the field loses the focus.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  // sendEvent delivers at once, so the edit's own focus handling has finished before the text is
  // read.
  QCoreApplication::sendEvent(page.Edit(19440), &out);
  EXPECT_EQ(Text(&page, 19440), "v");
}

TEST_F(PortPagesTest, ZoneEastOfUtShowsItsSign) {
  CNP159 engine;
  CTidalPort* port = engine.SelectPort(0);
  ASSERT_TRUE(port);
  const struct {
    double offset;
    const char* text;
  } cases[] = {{-18000, "-05:00"}, {19800, "05:30"}, {0, "00:00"}, {-3600, "-01:00"}};
  for (const auto& c : cases) {
    // The port is the engine's selected one, so the change reaches both pages: the first is handed
    // the port, the second finds it through the engine. For example, 19800 seconds are 5 h 30 min
    // and show without a sign, while -18000 shows as -05:00.
    port->m_ZoneOffset = c.offset;
    CTidePortPP details;
    details.SetPort(port);
    details.OnInitDialog();
    EXPECT_EQ(Text(&details, 19715), c.text);
    CSelectPortPP standard;
    standard.SetData(&engine);
    standard.OnInitDialog();
    EXPECT_EQ(Text(&standard, 19715), c.text);
  }
  CTidePortPP details;
  details.SetPort(port);
  details.OnInitDialog();
  EXPECT_EQ(Text(&details, 32155), "Westhaven");
  EXPECT_EQ(Text(&details, 19714), "9001");
  EXPECT_EQ(Text(&details, 32051), "Kitland");
}

TEST_F(PortPagesTest, ChosenPortIsCurrentAtOnceEvenOnCancel) {
  CNP159 engine;
  ASSERT_TRUE(engine.SelectPort(0));
  ASSERT_EQ(engine.m_Ports.size(), 3u);
  // Starts at an index no port has, so a callback that never ran cannot pass for a choice.
  int during = -1;
  std::string shownNumber;
  QueueSheet(
      [&](CMyPropertySheet& sheet) {
        auto* page = sheet.findChild<CSelectPortPP*>();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->NameCombo()->currentIndex(), 0);
        page->NameCombo()->setCurrentIndex(2);
        // Read while the sheet is still open: the index is already 2 here, so the choice takes
        // effect with the box's change and not with the closing result.
        during = engine.m_PortIndex;
        shownNumber = page->NumberCombo()->currentText().toStdString();
      },
      QDialog::Rejected, "select_port.png");
  SelectTidalPort(&engine);
  EXPECT_EQ(LastShown().caption, "Selet Port");
  EXPECT_EQ(LastShown().tabs, std::vector<std::string>{"Standard Port"});
  EXPECT_EQ(during, 2);
  EXPECT_EQ(shownNumber, "9003");
  EXPECT_EQ(engine.m_PortIndex, 2);

  // Through the number box, closed with OK.
  QueueSheet([&](CMyPropertySheet& sheet) { sheet.findChild<CSelectPortPP*>()->NumberCombo()->setCurrentIndex(1); },
             QDialog::Accepted);
  SelectTidalPort(&engine);
  EXPECT_EQ(engine.GetPort()->m_Number, "9002");
}

TEST_F(PortPagesTest, CoTidalEnablingAndStoring) {
  // The low water fields need both flags. With 0 and 1 they stay disabled, because the high water
  // flag also governs the low water check box.
  const struct {
    uint8_t use1, use2;
    bool first, second;
  } cases[] = {{0, 0, false, false}, {0, 1, false, false}, {1, 0, true, false}, {1, 1, true, true}};
  for (const auto& c : cases) {
    CoTidalDef record{c.use1, 3600, 4.5, c.use2, 7200, 2.25};
    CCoTidalPP page;
    page.SetData(&record);
    page.OnInitDialog();
    SCOPED_TRACE(std::to_string(c.use1) + std::to_string(c.use2));
    EXPECT_EQ(page.HighWaterPicker()->isEnabled(), c.first);
    EXPECT_EQ(page.SpringRangeEdit()->isEnabled(), c.first);
    EXPECT_EQ(page.UseLowWater()->isEnabled(), c.first);
    EXPECT_EQ(page.LowWaterPicker()->isEnabled(), c.second);
    EXPECT_EQ(page.NeapRangeEdit()->isEnabled(), c.second);
  }

  // The low water flag is already set while the high water flag is clear, so one click on the
  // latter enables both groups. The times show even while disabled: 3600 seconds as 01:00 and 7200
  // as 02:00.
  CoTidalDef record{0, 3600, 4.5, 1, 7200, 2.25};
  CCoTidalPP page;
  page.SetData(&record);
  page.OnInitDialog();
  EXPECT_EQ(page.HighWaterPicker()->time(), QTime(1, 0));
  EXPECT_EQ(page.HighWaterPicker()->displayFormat(), QStringLiteral("HH:mm"));
  EXPECT_EQ(page.LowWaterPicker()->time(), QTime(2, 0));
  // A "Use" click stores its flag at once and enables what it governs.
  page.UseHighWater()->click();
  EXPECT_EQ(record.useHighWater, 1);
  EXPECT_EQ(Platform::Text::ToCp1252(page.SpringRangeEdit()->text().trimmed()), "4.50");
  EXPECT_TRUE(page.LowWaterPicker()->isEnabled());
  page.UseLowWater()->click();
  EXPECT_EQ(record.useLowWater, 0);
  EXPECT_FALSE(page.NeapRangeEdit()->isEnabled());
  // A picker's change is stored when its message arrives.
  page.HighWaterPicker()->setTime(QTime(2, 30));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(record.mhwi, 9000);
  // An edited range is stored when the edit is left.
  CRealEdit* msr = page.SpringRangeEdit();
  // With the cursor before the 4, the typed 6 overwrites it and 4.50 becomes 6.50; an insertion
  // would have given 64.50. The record keeps 4.5 until the focus leaves.
  msr->setCursorPosition(msr->text().indexOf('4'));
  QTest::keyClicks(msr, "6");
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(record.msr, 4.5);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(msr, &out);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(record.msr, 6.5);
  // Leaving the page stores the times, before their messages arrive.
  page.UseLowWater()->click();
  page.LowWaterPicker()->setTime(QTime(4, 15));
  EXPECT_EQ(record.mlwi, 7200);
  // No posted events are delivered between setting the time and this call, so the stored 15300
  // seconds must come from OnKillActive itself.
  page.OnKillActive();
  EXPECT_EQ(record.mlwi, 4 * 3600 + 15 * 60);
}

}  // namespace
