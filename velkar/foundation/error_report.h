// The common error report: every procedure's error tail hands its own name
// and the error here; the user sees both under the program title and goes on.
#pragma once

#include <string>

#include "platform/errors.h"

namespace ErrorReport {

// Restores the default mouse pointer and shows
// "Error in '<procedure>'" CR LF <description> with the exclamation icon and
// OK under ProgramTitle; the same report goes once to the log. Never throws.
void ReportError(const std::string& procedure, const Platform::VbError& error);

// Plugs ReportError into the platform's error tail (Platform::ErrorTail).
void Install();

}  // namespace ErrorReport
