// Zentrovo, the remote tracking program: collects the tracking service's
// position reports by POP3 and keeps Tracking.dat and the vessels' route
// files where the main program reads them.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "platform/application.h"
#include "platform/prompter.h"
#include "portutils/common/screen_shot.h"
#include "zentrovo/zentrovo_dlg.h"

namespace {

constexpr const char* kUsage =
    "usage: zentrovo [--help]\n"
    "Collects position-report mails of the tracking service from a POP3 mailbox\n"
    "every Check Rate minutes after Start, and writes Tracking.dat (and, when\n"
    "asked, one route file per vessel) into the tracking folder, by default the\n"
    "main program's data folder + \"FileData/\". Mail is never deleted; each report\n"
    "is applied once. The settings are kept under Software\\Kestavo Lumbrine Ltd\\\n"
    "Zentrovo, the password in the desktop keyring.\n"
    "\n"
    "ZENTROVO_SCREENSHOT=FILE saves a PNG of the screen two seconds after the\n"
    "window shows, and ends. ZENTROVO_CHECK_ONCE=1 starts, runs one mail check at\n"
    "once and ends: status 0 when the check ran to its end.\n";

// A check run from a script has nobody to answer a message box: its text
// goes to the error output and the box counts as answered with OK.
class ConsolePrompter : public Platform::QtPrompter {
 public:
  int MsgBox(const std::string& text, int /*flags*/, const std::string& title) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return Platform::Mb::OK;
  }
};

// The application object: its dialog is the main window; the program ends
// with it.
class CZentrovoApp {
 public:
  int Run() {
    const bool checkOnce = qEnvironmentVariableIntValue("ZENTROVO_CHECK_ONCE") == 1;
    if (checkOnce) Platform::SetPrompter(std::make_shared<ConsolePrompter>());
    CZentrovoDlg dialog;
    dialog.StartUp();
    int status = 0;
    const QString shot = qEnvironmentVariable("ZENTROVO_SCREENSHOT");
    if (!shot.isEmpty()) {
      PortUtils::WhenSettled(&dialog, 2000, [&] {
        if (!PortUtils::SaveScreen(shot)) status = 1;
        dialog.done(QDialog::Accepted);
      });
    }
    if (checkOnce) {
      QTimer::singleShot(0, &dialog, [&] {
        if (!dialog.Running()) dialog.StartStop();
        if (!dialog.Running()) {
          status = 1;
          dialog.done(QDialog::Rejected);
          return;
        }
        auto done = dialog.startCheck;
        dialog.startCheck = [&, done](MailCheckSettings settings, StatusSink sink, std::function<void(bool)> end) {
          return done(std::move(settings), std::move(sink), [&, end](bool ok) {
            end(ok);
            status = ok ? 0 : 1;
            for (const QString& line : dialog.LogText().split("\r\n", Qt::SkipEmptyParts))
              std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
            if (dialog.Running()) dialog.StartStop();
            dialog.done(QDialog::Accepted);
          });
        };
        dialog.CheckTrailMail();
      });
    }
    dialog.show();
    dialog.exec();
    return status;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = PortUtils::CheckStart(argc, argv, "zentrovo", kUsage)) return *status;
  Platform::Application app(argc, argv);
  QApplication::setApplicationName("Zentrovo");
  return CZentrovoApp().Run();
}
