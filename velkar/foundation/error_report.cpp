#include "velkar/foundation/error_report.h"

#include <QDebug>
#include <QGuiApplication>

#include "platform/prompter.h"
#include "platform/text.h"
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
    // The log keeps what the user saw, with the error's number.
    qWarning().noquote() << QStringLiteral("Error in '%1': error %2 %3")
                                .arg(Platform::Text::FromCp1252(procedure),
                                     QString::number(error.number),
                                     Platform::Text::FromCp1252(description));
    Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                   Globals::S().ProgramTitle);
  } catch (...) {
    // The report has no failure of its own to report.
  }
}

void Install() { Platform::SetErrorReporter(&ReportError); }

}  // namespace ErrorReport
