// The tidal data disclaimer: the notice made of the program's texts, the
// title box, the tide data folder, and OK only while the notices are
// accepted, run through the scripted prompter as a user would answer it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QKeyEvent>

#include <filesystem>
#include <map>

#include "common/common_test.h"
#include "common/controls/my_button.h"
#include "common/controls/text_box.h"
#include "tide/engine/np159.h"
#include "tide/tide_disclaimer.h"

namespace {

// Scripted answers drive the dialog: a lambda queued with Prompter().QueueForm runs while DoModal
// has the form open, checks or clicks its controls, and returns the dialog result. DoModal then
// reports 2 for a rejected form and 1 for an accepted one. The lambda must therefore be queued
// before DoModal is called. The fixture swaps the dialog class's string source for a small fixed
// table, so the expected notice can be written out here.
class TideDisclaimerTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    // The source is set on the class, not on one dialog, so it serves whichever dialog a test
    // builds later. An id absent from the table gives "?", which would show up in the compared
    // texts.
    CTideDisclaimer::SetStringSource([](int id) {
      static const std::map<int, std::string> texts = {
          {40256, "Sources: "}, {41107, "First office"}, {41117, "Second office"}, {41433, "Third office"},
          {41409, "Fourth office"}, {41922, "Fifth office"}, {42055, "Read before use"}};
      const auto it = texts.find(id);
      return it == texts.end() ? std::string("?") : it->second;
    });
  }
  void TearDown() override {
    // The source outlasts the test's dialogs, so it is taken back here before the base fixture
    // ends.
    CTideDisclaimer::SetStringSource(nullptr);
    CommonTest::TearDown();
  }
};

TEST_F(TideDisclaimerTest, TheNoticeTheTitleAndTheFolderShown) {
  // An empty title falls back to "Tides"; a given one is shown as it is.
  struct Case {
    std::string title, shown;
  } cases[] = {{"", "Tides"}, {"Brindell", "Brindell"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    CTideDisclaimer dialog;
    dialog.SetTitle(c.title);
    Prompter().QueueForm([&](QDialog*) {
      EXPECT_EQ(dialog.TitleBox()->text().toStdString(), c.shown);
      EXPECT_EQ(dialog.TitleBox()->GetAlignment(), 1);
      EXPECT_EQ(dialog.TitleBox()->FontHeight(), 48);
      EXPECT_EQ(dialog.TitleBox()->FontWeight(), 700);
      EXPECT_EQ(dialog.ReadCarefully()->text(), "Read before use");
      // The edit hands back its text with bare "\n" line ends while Notice() holds "\r\n", so the
      // carriage returns go before the two are compared.
      EXPECT_EQ(dialog.NoticeEdit()->toPlainText(), QString::fromStdString(dialog.Notice()).remove('\r'));
      return QDialog::Rejected;
    });
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(dialog.windowTitle(), "Tidal Data Disclaimer");
    const std::string& notice = dialog.Notice();
    // A search backwards from position 0 can match at the very start or not at all, which makes
    // this a test of the prefix.
    EXPECT_EQ(notice.rfind(
                  "Sources: and the following authorities:\r\n\r\nFirst office\r\nSecond office\r\nThird office\r\n"
                  "Fourth office\r\nFifth office\r\n\r\n",
                  0),
              0u)
        << notice;
    for (const char* office : {"First office", "Second office", "Fifth office"})
      EXPECT_NE(notice.find("Data of " + std::string(office) + ": "), std::string::npos) << office;
    // The position found here is where the next search starts, so the warranty words must follow
    // the NOTICE heading.
    const size_t paragraph = notice.find("\r\n\r\nNOTICE: ");
    ASSERT_NE(paragraph, std::string::npos);
    EXPECT_NE(notice.find("no warranties or representations, express or implied", paragraph), std::string::npos);
    EXPECT_EQ(notice.substr(notice.size() - 4), "\r\n\r\n");
    // The tide data folder, made when missing.
    EXPECT_EQ(dialog.Folder()->text().toStdString(), GetTideDataPath());
    EXPECT_TRUE(std::filesystem::is_directory(GetTideDataPath()));
  }
}

TEST_F(TideDisclaimerTest, OkOnlyWhileTheNoticesAreAccepted) {
  CTideDisclaimer dialog(CTideDisclaimer::kShowAccept);
  Prompter().QueueForm([&](QDialog*) {
    EXPECT_TRUE(dialog.OkButton()->isHidden());
    // Enter finds no OK to press.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once, so a dialog accepted by the key would already show it in the
    // next line's result.
    QCoreApplication::sendEvent(&dialog, &enter);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Three clicks leave the box ticked after passing through both changes: OK appears, goes
    // again, and is back for its own click.
    dialog.AcceptBox()->click();
    EXPECT_FALSE(dialog.OkButton()->isHidden());
    dialog.AcceptBox()->click();
    EXPECT_TRUE(dialog.OkButton()->isHidden());
    dialog.AcceptBox()->click();
    dialog.OkButton()->click();
    return dialog.result();
  });
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(Prompter().Last().text, "CTideDisclaimer");
}

TEST_F(TideDisclaimerTest, OnlyFlagsOneShowTheAcceptanceAndCancel) {
  for (const int flags : {0, 1, 2, 3}) {
    SCOPED_TRACE(flags);
    CTideDisclaimer dialog(flags);
    Prompter().QueueForm([&](QDialog*) {
      // The value 3 also has the lowest bit set, yet it hides both controls: the flags are
      // compared as a whole number.
      EXPECT_EQ(dialog.CancelButton()->isHidden(), flags != 1);
      EXPECT_EQ(dialog.AcceptBox()->isHidden(), flags != 1);
      EXPECT_TRUE(dialog.OkButton()->isHidden());
      // Closing the window cancels whatever the flags.
      dialog.close();
      return dialog.result();
    });
    EXPECT_EQ(dialog.DoModal(), 2);
  }
}

}  // namespace
