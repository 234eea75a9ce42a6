// Language: the outside library that would switch a program's texts to the
// user's language. The suite's programs are English only, so the one call
// a program makes at start-up changes nothing.
#pragma once

namespace Language {

// Called once by a program at start-up, before its first window.
void SelectLanguage();
// How many times it was called (tests).
int Calls();

}  // namespace Language
