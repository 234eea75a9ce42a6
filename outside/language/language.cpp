/*
 * Counts the calls in one process-wide counter and switches nothing.
 */
#include "outside/language/language.h"

namespace Language {

namespace {
int g_calls = 0;
}

void SelectLanguage() { ++g_calls; }

int Calls() { return g_calls; }

}  // namespace Language
