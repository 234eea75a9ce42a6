/*
 * Tests the Common UI helpers that split paths, pick the larger or smaller value, draw an arrow
 * head, place a form and ask for a folder. Drawing is checked by reading pixels back from an
 * image, placement by arithmetic on the window and screen rectangles. The folder tests queue the
 * prompter's answers first, then call InputFolderPath and read the recorded prompts, so answers
 * must be queued in the order the boxes appear.
 */
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <filesystem>

#include "platform/prompter.h"
#include "ui_test_env.h"
#include "velkar/foundation/ui/common.h"

namespace {

using Platform::Mb::Cancel;
using Platform::Mb::Retry;

class UiCommonTest : public UiTest::UiEnv {};

TEST_F(UiCommonTest, FolderOfPath) {
  EXPECT_EQ(Common::GetFolderOfPath("/data/charts/4000.HDR"), "/data/charts/");
  // Either kind of slash ends a folder and stays in the result; a path with neither gives an empty
  // string.
  EXPECT_EQ(Common::GetFolderOfPath("raschts\\040\\4000.HDR"), "raschts\\040\\");
  EXPECT_EQ(Common::GetFolderOfPath("4000.HDR"), "");
  EXPECT_EQ(Common::GetFolderOfPath(""), "");
}

TEST_F(UiCommonTest, MaxOfAndMinOfTies) {
  EXPECT_EQ(Common::MaxOf(0, -5), 0);
  EXPECT_EQ(Common::MinOf(0, -5), -5);
  // A tie gives b from MaxOf and a from MinOf: visible with -0.0 and 0.0.
  EXPECT_TRUE(std::signbit(Common::MinOf(-0.0, 0.0)));
  // The two zeros compare equal, so EXPECT_EQ could not tell which argument came back; the sign
  // bit can.
  EXPECT_FALSE(std::signbit(Common::MaxOf(-0.0, 0.0)));
}

TEST_F(UiCommonTest, ArrowHeadBarbs) {
  QImage img(41, 41, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    // The painter has its own block so that drawing has ended before the pixels are read.
    QPainter p(&img);
    p.setPen(Qt::black);
    Common::DrawArrowHead(p, 0.0f, 20, 20, 10);  // north
  }
  const QRgb black = qRgb(0, 0, 0);
  // Each barb runs 10 pixels back from the tip at 45 degrees: 10 * 0.707 is about 7, so they end
  // near (27, 27) and (13, 27).
  EXPECT_EQ(img.pixel(27, 27), black);
  EXPECT_EQ(img.pixel(13, 27), black);
  EXPECT_NE(img.pixel(28, 28), black);
  EXPECT_NE(img.pixel(20, 13), black);  // nothing ahead of the tip
  // East: the barbs trail to the west.
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setPen(Qt::black);
    Common::DrawArrowHead(p, 90.0f, 20, 20, 10);
  }
  EXPECT_EQ(img.pixel(13, 13), black);
  EXPECT_EQ(img.pixel(13, 27), black);
}

TEST_F(UiCommonTest, CentreFormOverMainWindowAndScreen) {
  QWidget main;
  main.setGeometry(100, 50, 800, 600);
  QWidget form;
  form.resize(200, 100);
  Common::SetMainWindow(&main);
  main.show();
  Common::CentreForm(&form);
  // Without window decorations, y is 50 + (600 - 100) / 2 = 300, and the icon variant takes a
  // third instead: 50 + 166 = 216.
  const QRect frame = main.frameGeometry();
  EXPECT_EQ(form.x(), frame.x() + (frame.width() - 200) / 2);
  EXPECT_EQ(form.y(), frame.y() + (frame.height() - 100) / 2);
  Common::CentreFormWithIcon(&form);
  EXPECT_EQ(form.y(), frame.y() + (frame.height() - 100) / 3);

  main.showMinimized();
  Common::CentreForm(&form);
  // With the main window minimized the form is placed on its screen instead, a third of the spare
  // height down.
  const QRect screen = form.screen()->geometry();
  EXPECT_EQ(form.x(), screen.x() + (screen.width() - 200) / 2);
  EXPECT_EQ(form.y(), screen.y() + (screen.height() - 100) / 3);
}

TEST_F(UiCommonTest, InputFolderPathAddsOneSeparator) {
  const auto dir = MakeDir("charts");
  const std::string typed = dir.string();
  const std::string cwd = QDir::currentPath().toStdString();
  Prompter().QueueText(typed);
  EXPECT_EQ(Common::InputFolderPath("Enter path", "x"), typed + "/");
  Prompter().QueueText(typed + "/");
  EXPECT_EQ(Common::InputFolderPath("Enter path", "x"), typed + "/");
  EXPECT_EQ(QDir::currentPath().toStdString(), cwd);  // never changes directory
  const auto& ask = Prompter().Records().front();
  EXPECT_EQ(ask.kind, "InputBox");
  EXPECT_EQ(ask.title, "Velkar");
  EXPECT_EQ(ask.text, "Enter path");
  EXPECT_EQ(ask.defaultText, "x");
}

TEST_F(UiCommonTest, InputFolderPathRetriesOnDriveErrors) {
  const auto dir = MakeDir("cd");
  const auto file = WriteFile("cd/readme.txt", "x");
  struct Case {
    std::string typed;
    int error;
  } cases[] = {
      {"E:\\", 68},
      {(Home() / "missing").string(), 76},
      {file.string(), 76},
  };
  for (const Case& c : cases) {
    // Emptied for each case so that r[1] and r[2] below index this case's prompts.
    Prompter().Clear();
    // Retry, then a good folder.
    Prompter().QueueText(c.typed);
    Prompter().QueueMsgBox(Retry);
    Prompter().QueueText(dir.string());
    EXPECT_EQ(Common::InputFolderPath("P", "D"), dir.string() + "/") << c.typed;
    const auto& r = Prompter().Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1].kind, "MsgBox");
    EXPECT_EQ(r[1].text, Platform::ErrorDescription(c.error));
    EXPECT_EQ(r[1].title, UiTest::kTitle);
    EXPECT_EQ(r[1].flags, Platform::Mb::RetryCancel | Platform::Mb::Exclamation);
    EXPECT_EQ(r[2].defaultText, "D");  // asked again with the same default
    // Cancel on the warning gives up.
    Prompter().Clear();
    Prompter().QueueText(c.typed);
    Prompter().QueueMsgBox(Cancel);
    EXPECT_EQ(Common::InputFolderPath("P", "D"), "");
  }
}

// Root enters every folder: the check runs as an unprivileged user.
TEST_F(UiCommonTest, InputFolderPathCannotEnterFolder) {
  const auto dir = MakeDir("locked");
  // Read permission alone lets the owner list the folder but not enter it, which needs the execute
  // bit.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::replace);
  // The lambda returns the first mismatch as text, or an empty string for success.
  const std::string failure = RunUnprivileged([&]() -> std::string {
    Prompter().QueueText(dir.string());
    Prompter().QueueMsgBox(Cancel);
    if (!Common::InputFolderPath("P", "").empty()) return "a folder it cannot enter was taken";
    const auto& r = Prompter().Records();
    if (r.size() != 2) return "expected 2 prompts, got " + std::to_string(r.size());
    if (r[1].text != Platform::ErrorDescription(75)) return "told \"" + r[1].text + "\"";
    return "";
  });
  EXPECT_EQ(failure, "");
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
}

TEST_F(UiCommonTest, InputFolderPathGivesUp) {
  // An empty answer (the input box's Cancel).
  Prompter().QueueText("");
  EXPECT_EQ(Common::InputFolderPath("P", "D"), "");
  EXPECT_EQ(Prompter().Records().size(), 1u);
  // Any other error: one OK box and an empty answer.
  Prompter().Clear();
  // The explicit length of 8 keeps the zero byte and what follows it; without it the string would
  // end at "bad".
  Prompter().QueueText(std::string("bad\0name", 8));
  EXPECT_EQ(Common::InputFolderPath("P", "D"), "");
  // The input box and the warning, with no second question: this error is not retried.
  ASSERT_EQ(Prompter().Records().size(), 2u);
  EXPECT_EQ(Prompter().Records()[1].flags, Platform::Mb::OKOnly | Platform::Mb::Exclamation);
}

}  // namespace
