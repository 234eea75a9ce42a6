/*
 * Turns an errno value into the system's wording for it, or a fixed sentence when no error is set,
 * and shows that in a message box.
 */
#include "oravel/engine_error.h"

#include <cerrno>
#include <cstring>

#include "platform/prompter.h"

namespace Oravel {

std::string SystemErrorText(int errorNumber) {
  int number = errorNumber != 0 ? errorNumber : errno;
  if (number == 0) return "The operation could not be completed.";
  return std::strerror(number);
}

void ShowEngineError(const std::string& caption, int errorNumber) {
  std::string body = SystemErrorText(errorNumber);
  Platform::GetPrompter().MsgBox(body, Platform::Mb::OKOnly | Platform::Mb::Information, caption);
}

}  // namespace Oravel
