#include "velkar/foundation/error_report.h"

#include <QGuiApplication>

#include "platform/prompter.h"
#include "velkar/foundation/globals.h"

namespace ErrorReport {

void ReportError(const std::string& procedure, const Platform::VbError& error) {
  try {
    // A failing procedure may have left the hourglass on.
    if (QGuiApplication::instance()) {
      while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
    std::string description = error.description;
    if (description.empty()) description = Platform::ErrorDescription(error.number);
    const std::string text = "Error in '" + procedure + "'\r\n" + description;
    Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                   Globals::S().ProgramTitle);
  } catch (...) {
    // The report has no failure of its own to report.
  }
}

void Install() { Platform::SetErrorReporter(&ReportError); }

}  // namespace ErrorReport
