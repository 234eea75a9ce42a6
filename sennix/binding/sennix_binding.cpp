/*
 * Joins the late-bound library to the platform prompter through a plain callback.
 */
#include "sennix/binding/sennix_binding.h"

#include "platform/latebind.h"
#include "platform/prompter.h"

namespace Sennix {
namespace {

void ToPrompter(const char* text, void*) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                 "Sennix");
}

}  // namespace

Platform::LateLibrary& HarmonicLibrary() {
  // The function static gives each caller the same library object, made at the first call.
  static Platform::LateLibrary library("libsennix.so");
  return library;
}

void ShowMessagesThroughPrompter() {
  HarmonicLibrary().Fn<decltype(SennixSetMessageCallback)>("SennixSetMessageCallback")(
      &ToPrompter, nullptr);
}

}  // namespace Sennix
