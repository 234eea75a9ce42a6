/*
 * Turns error numbers into thrown VbErrors and passes caught ones on through a single reporter
 * shared by the whole program. Raise builds the error; ReportToTail later hands it to whatever
 * SetErrorReporter stored, or to Qt's warning log.
 */
#include "platform/errors.h"

#include <QDebug>
#include <QString>

#include "platform/text.h"

namespace Platform {
namespace {
// Built empty on the first call, so it can be used even while other globals are still being
// initialised.
ErrorReporter& Reporter() {
  static ErrorReporter reporter;
  return reporter;
}
}  // namespace

std::string ErrorDescription(int number) {
  switch (number) {
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 48: return "Error in loading DLL";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 71: return "Disk not ready";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 91: return "Object variable or With block variable not set";
    case 380: return "Invalid property value";
    case 453: return "Can't find DLL entry point";
    // An unlisted number, say 10, gets this text, but Raise(10) still carries 10 in the error.
    default: return "Application-defined or object-defined error";
  }
}

void Raise(int number) { throw VbError(number, ErrorDescription(number)); }
void Raise(int number, std::string description) { throw VbError(number, std::move(description)); }

// Replaces the previous reporter; an empty function brings back logging.
void SetErrorReporter(ErrorReporter reporter) { Reporter() = std::move(reporter); }

void ReportToTail(const std::string& procedure, const VbError& error) {
  if (Reporter()) {
    Reporter()(procedure, error);
    return;
  }
  // noquote prints the converted strings without quotation marks or escapes.
  qWarning().noquote() << Text::FromCp1252(procedure) << "error" << error.number
                       << Text::FromCp1252(error.description);
}

}  // namespace Platform
