/*
 * Checks how a failure reaches the user and the log: the error becomes one message box, with the
 * procedure name and the description under the edition's title, and one log line that also holds
 * the number. StartEdition comes first because the title depends on the edition, and because it
 * requires a prompter without records.
 */
#include <QCursor>
#include <QGuiApplication>

#include "foundation_env.h"

namespace {

class FoundationErrorReport : public FoundationEnv {};

TEST_F(FoundationErrorReport, ShowsTheTwoLinesUnderTheTitleAndRestoresThePointer) {
  StartEdition(4);
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  // Qt stacks override cursors, so with two pushed a single restore would leave one and the null
  // check below would fail.
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  ErrorReport::ReportError("NewChart", Platform::VbError(53, "File not found"));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  const Platform::PromptRecord& r = Prompter().Last();
  EXPECT_EQ(r.kind, "MsgBox");
  EXPECT_EQ(r.text, "Error in 'NewChart'\r\nFile not found");
  EXPECT_EQ(r.title, "Quorvel Lite");
  EXPECT_EQ(r.flags, Platform::Mb::OKOnly | Platform::Mb::Exclamation);
}

TEST_F(FoundationErrorReport, ErrorTailReachesTheReport) {
  StartEdition(1);
  // Created after StartEdition, so that start-up messages cannot add to the two lines expected at
  // the end.
  LogCapture log;
  const bool ok = Platform::ErrorTail("ReadHeaderFile", [] { Platform::Raise(76); });
  EXPECT_FALSE(ok);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text,
            "Error in 'ReadHeaderFile'\r\n" + Platform::ErrorDescription(76));
  EXPECT_EQ(Prompter().Last().title, "Quorvel (Skipper Service)");
  // Written once to the log too, with the name, the number and the description.
  ASSERT_EQ(LogCapture::Count("ReadHeaderFile"), 1u);
  EXPECT_EQ(LogCapture::Count("Error in 'ReadHeaderFile': error 76 " + Platform::ErrorDescription(76)),
            1u);
  // Each report is one line: a second failure is a second line.
  ErrorReport::ReportError("NewChart", Platform::VbError(53, "File not found: /charts/4000.HDR"));
  EXPECT_EQ(LogCapture::Count("Error in 'NewChart': error 53 File not found: /charts/4000.HDR"), 1u);
  EXPECT_EQ(LogCapture::Lines().size(), 2u);
}

}  // namespace
